// richtext/chunk/insert/:
// Content insertion at the chunk's target: elements, bodies, graphics,
// layers and hotspots, tables, text and form fields with their hand-over,
// the script wrappers of those methods and the ActOnField exchange.
//
// What the element and body insertions of the chunk share: the option
// text an operation reads from the hand-over while it runs, the option
// switches of the attachment methods, note ids written as text and the
// opening of the note whose content is brought in.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

class KeldoRTChunk;
struct KeldoSession;
struct ChunkSessionState;

// A tracked copy of an option text as the running operation's options
// (MatchProperties) for as long as the object lives; an empty or absent
// text leaves the hand-over as it is. ok() is false when the copy could
// not be made (the operation is then not to run: lib::kNoMemory).
class OptionHandOver {
 public:
  OptionHandOver(KeldoSession* session, const char* options);
  ~OptionHandOver();
  OptionHandOver(const OptionHandOver&) = delete;
  OptionHandOver& operator=(const OptionHandOver&) = delete;
  bool ok() const { return ok_; }

 private:
  KeldoSession* session_;
  ChunkSessionState* state_ = nullptr;
  char* copy_ = nullptr;
  bool ok_ = true;
};

// The option reads "yes" (any case); the value goes through the session's
// option value buffer.
bool OptionIsYes(KeldoSession* session, const char* options, const char* name);
// The icon flag of the attachment methods: 0 with "HorizIcon=yes", else 1.
std::uint32_t AttachmentIconFlag(KeldoSession* session, const char* options);

// Where the content of another note comes from: the chunk's own note, a
// note of the chunk's database, or a note of another database. Open()
// fills the hand-over's source database and note; the destructor closes
// what Open() opened (and clears the source note it opened).
class SourceNoteOpen {
 public:
  explicit SourceNoteOpen(KeldoRTChunk* chunk) : chunk_(chunk) {}
  ~SourceNoteOpen();
  SourceNoteOpen(const SourceNoteOpen&) = delete;
  SourceNoteOpen& operator=(const SourceNoteOpen&) = delete;
  // 0, or the status of the open that failed.
  Status Open(const char* server, const char* path, NoteId id);
  NoteHandle note() const { return note_; }

 private:
  KeldoRTChunk* chunk_;
  DbHandle db_ = 0;
  NoteHandle note_ = 0;
  bool closeDb_ = false;
  bool closeNote_ = false;
};

// The item `itemName` of a note named by server, path and id brought in
// by operation `opCode` (the item copy or the MIME part): the open's
// status, lib::kMissing when the note has no such item, else the run's
// (a failed run also sets the script error 20014 unless one is set).
// The status is also left in the chunk's.
Status BringInFromNote(KeldoRTChunk* chunk, const char* server, const char* path, NoteId noteId,
                       const char* itemName, std::uint16_t opCode);

// The source item name of the hand-over becomes an owned copy of `name`
// (null clears it); false when memory is short.
bool SetSourceItemName(ChunkSessionState* state, const char* name);

// Releases result slots 1 to 6.
void ReleaseResultSlots(KeldoRTChunk* chunk);

// The end of a content wrapper: an element whose builder is not built
// yet is raised as a feature not available (20030) unless the call set
// its own script error; answers the chunk's status.
Status FinishContentCall(KeldoRTChunk* chunk);
// The same for a wrapper that adds one element (a section, a row): one its
// record or table cannot hold (lib::kRefused: a title too long, a table
// at its last row) is not added, and the call says so as structural
// integrity (20022) rather than succeeding.
Status FinishElementCall(KeldoRTChunk* chunk);

// A kind word the method does not know (lib::kMissing): the call fails as
// an invalid argument naming the word and the kinds it takes, rather than
// succeeding with nothing made.
Status RefuseUnknownKind(KeldoRTChunk* chunk, const char* kind, std::string_view kinds);
// A kind the method takes but does not build (lib::kNotBuilt): the call
// fails as a feature not available, naming the kind.
Status RefuseUnbuiltKind(KeldoRTChunk* chunk, const char* kind);

// After a content call that read the file `path` and failed: a file the
// platform's file services cannot reach (missing, or outside their roots)
// is raised as "File to import not found" (20029), naming the file and the
// platform's reason. A file that is there leaves the failure as it is.
void ReportUnreadableSource(KeldoRTChunk* chunk, const char* path);

// A layer's position (`name` top, left, height or width) holds a blank or
// a semicolon, which would end it in the layer's style text: the refusal
// is logged and noted for the error the call raises, naming the text.
bool LayerPositionRefused(KeldoSession* session, const char* text, const char* name);

// Hotspot kinds from a type text (words found without regard to case):
// the kind (0: none named) and the kind of its value. The script methods
// know the view and editor words besides.
struct HotspotKinds {
  std::uint16_t kind = 0;
  std::uint32_t valueKind = 16;
};
HotspotKinds HotspotKindsOf(const char* type, bool scriptWords);
// Whether the kinds are refused on the chunk's item; `message` gets the
// refusal's own message (null for a refused value kind of a pop-up).
bool HotspotRefused(const KeldoRTChunk* chunk, HotspotKinds kinds, const char** message);
// Names the type and why it is refused (no kind named, or the refusal and
// its message) as the detail of the method's error.
void NoteHotspotRefusal(KeldoSession* session, const char* type, HotspotKinds kinds, const char* message);
// The value into the conversion buffer as the hotspot builder reads it: a
// compiled formula, the Click module of a script, or the bytes. No value
// empties the buffer. 0; lib::kMissing for a formula that compiles to
// nothing; else the compiler's status.
Status FillHotspotValue(KeldoSession* session, std::uint32_t valueKind, const char* value, std::uint16_t length);
constexpr char kHotspotArgumentMessage[] = "Vorta: Error in argument #1";
constexpr char kDefaultHotspotLabel[] = "Action Hotspot";

}  // namespace vorta
