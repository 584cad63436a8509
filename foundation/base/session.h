// The session records that every layer works with.
//
// `KeldoSession` is the per-script-context work area whose address is the
// first argument of nearly every function of the library: the error word the
// method dispatchers raise, the shared text buffers, and the pointer to
// `SessionState`, the large per-session record of caches and buffers.
//
// Only the data lives here, so that every layer can reach it. The script
// layer owns the session's lifecycle: it creates the session object for a
// context, calls SessionInit at set-up and SessionTeardown at the end (after
// freeing what it holds itself: objects, package archive, match state,
// render context, named buffers), and adds the working fields of its own
// methods where marked below.
//
// The shared buffers are used all over the system: never keep a pointer into
// one of them across a call that may use the same buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/base/memory.h"
#include "platform/core/ids.h"
#include "platform/core/status.h"
#include "platform/text/converter.h"
#include "platform/text/xlate.h"

namespace vorta {

struct MatchState;
struct RenderContext;
struct ZipStorage;
struct NamedBufferBlock;

constexpr std::size_t kConvertTextSize = 65342;  // conversion work buffer
constexpr std::size_t kSessionTextSize = 4096;   // message, option value and third buffers
constexpr std::size_t kWorkBufferSize = 65406;   // record, text and output buffers of the state
constexpr std::size_t kTableLevels = 10;        // nested tables the geometry holds
constexpr std::size_t kTableColumns = 64;

struct SessionState {
  // Translation between the platform set and host text; every text
  // conversion of the library passes it.
  XlateHandle translationHandle;
  // Converter of the current output (renderer, exports); owned by its user.
  CharsetConverter* outputConverter = nullptr;
  MatchState* matchState = nullptr;  // cached matching state, kept between calls
  std::uint32_t linkMatchingLock = 0;
  RenderContext* renderContext = nullptr;  // the current rendering run
  std::uint8_t recordBuffer[kWorkBufferSize] = {};  // the record writer's work buffer
  char textBuffer[kWorkBufferSize] = {};            // a second text work area
  std::uint8_t outputBuffer[kWorkBufferSize] = {};  // the renderer back end's buffer
  KeldoPool pool;                                   // the tracked allocator's state
  NamedBufferBlock* namedBuffers = nullptr;         // head of the named text buffers
  ZipStorage* packageArchive = nullptr;             // the open package archive
  const char* designOptions = nullptr;              // options of the design connect in progress
  char nameCache[262] = {};                         // the session's internet domain
  // What the next raised script error adds to its text (the file and the
  // platform's reason of a failed file service); cleared when raised.
  std::string errorDetail;
  // Table geometry per nesting level (index level - 1): the table width and
  // its column widths and column flags in twips, which the HTML table import
  // computes; and the cell option texts per column that the table-making
  // operations keep while they run (not owned here).
  std::uint16_t tableWidthAtLevel[kTableLevels] = {};
  std::uint16_t columnWidthAtLevel[kTableLevels][kTableColumns] = {};
  std::uint16_t columnFixedAtLevel[kTableLevels][kTableColumns] = {};
  const char* columnCellOptions[kTableColumns] = {};
  // The script layer adds the further working fields of its methods here.
};

struct KeldoSession {
  // The script object that owns this session (the session class of the
  // script layer); null for sessions made by tests.
  void* rsx = nullptr;
  std::uint16_t errorCode = 0;     // script error the running method wants raised
  std::uint16_t statusWord = 0;    // platform status of the last backend operation
  std::uint16_t resultLength = 0;  // length of the text in ConvertText
  char ConvertText[kConvertTextSize] = {};   // conversion work buffer and string results
  char importMessage[512] = {};              // HTML import messages
  char OptionText[kSessionTextSize] = {};    // message buffer: texts for the log and the user
  char WorkText[kSessionTextSize] = {};      // option value buffer
  char ScratchText[kSessionTextSize] = {};   // third text buffer
  char productName[32] = {};                 // "Vorta": the "%s" of many log lines
  std::uint32_t reserved[2] = {};
  // The script layer adds the lists of live objects and the batch item here.
  SessionState* state = nullptr;
};

// Set-up: makes the state when there is none, opens the translation handle,
// names the product and sets the pool up (memory settings, one warm block).
// lib::kNoMemory when the state cannot be allocated.
Status SessionInit(KeldoSession* session);

// Keeps `text` as the detail of the error the running method raises; the
// first failure of a call is the one kept.
void NoteErrorDetail(KeldoSession* session, std::string_view text);
// Keeps "'<path>': <status text>" as that detail. The path may be an item
// or a document id as well as a file.
void NoteFileError(KeldoSession* session, std::string_view path, Status status);
// The same with a reason in the library's own words.
void NoteFailure(KeldoSession* session, std::string_view name, std::string_view reason);
// Keeps "'<database path>': <status text> (note <id>)" for a note that
// would not save.
void NoteSaveError(KeldoSession* session, NoteHandle note, Status status);
// The kept detail, cleared.
std::string TakeErrorDetail(KeldoSession* session);
// True when the running method has noted a failure (NoteFileError).
bool FileErrorNoted(const KeldoSession* session);

// End: frees every pooled block (logging those still held), closes the
// translation handle and frees the state.
void SessionTeardown(KeldoSession* session);

// The session's translation handle; null without a session or its state.
inline const XlateHandle* SessionTranslation(const KeldoSession* session) {
  return session != nullptr && session->state != nullptr ? &session->state->translationHandle : nullptr;
}

}  // namespace vorta
