// What a chunk operation hands to the engine and the element builders
// besides the executor's argument words, and what the engine hands back:
// the per-session hand-over fields, and the two per-thread table flags.
//
// The fields are filled by the operation layer right before a run and read
// by the engine during it; they keep their last values until the next
// operation that sets them. Kept beside the session (made on first use,
// freed when the session ends).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/ids.h"

namespace vorta {

class KeldoRTChunk;
struct KeldoSession;
struct RecordNode;

constexpr int kTableLayoutColumns = 64;
constexpr int kTableLayoutRows = 255;  // the rows a table holds
constexpr int kTableArgumentColumns = 20;  // columns a script or caller can give texts for

// The column layout of the table being made.
struct TableColumnLayout {
  std::uint16_t totalWidth = 0;                        // twips
  std::uint16_t columnWidth[kTableLayoutColumns] = {};  // twips
  std::uint16_t fixedWidth[kTableLayoutColumns] = {};   // the column was given as 0 or negative
  char* columnText[kTableLayoutColumns] = {};           // tracked (KeldoAllocate) cell options, or null
};

struct SectionBorderColorValue {
  std::uint16_t paletteIndex = 0;
  std::uint32_t color = 0;
};

struct ChunkSessionState {
  ChunkSessionState() = default;
  ChunkSessionState(const ChunkSessionState&) = delete;
  ChunkSessionState& operator=(const ChunkSessionState&) = delete;
  // The item name is the state's own: a state that outlives its session's
  // end (the table of states goes at process exit) still frees it.
  ~ChunkSessionState();

  std::uint32_t perCallFlag = 0;  // cleared at every chunk dispatch; the engine and writer set it
  // Answers of the locate and property operations.
  std::uint32_t foundFlag = 0;
  std::uint32_t foundTarget[2] = {};  // first and last record of the target; [0] 0 = nothing found
  std::uint16_t recordType = 0;
  std::uint16_t paragraphId = 0;
  std::uint16_t flagWord = 0;
  TimeDate fileDate{};
  // Option text of the running operation (tracked copy), or null.
  const char* matchProperties = nullptr;
  // Set by the matching methods for their run: the started computations
  // (platform compute handles, 0 none) of the options formula and of the
  // link-data formula, and the link-data argument's text.
  std::uint32_t optionsComputation = 0;
  std::uint32_t linkDataComputation = 0;
  const char* linkDataSource = nullptr;
  // The key database of a matching run, for the links it makes: its
  // handle (0 none), replica id and the view's universal id (stored
  // words).
  DbHandle lookupDatabase = 0;
  std::uint8_t lookupReplica[8] = {};
  std::uint8_t lookupView[16] = {};
  std::uint16_t paragraphIdBase = 0;  // left by internal operation 37
  std::uint16_t hotspotKind = 0;
  std::uint32_t hotspotValueKind = 0;
  std::uint32_t hotspotWork = 0;
  // Click code a ReplaceHTMLScripting handler let through during an HTML
  // import: hotspot type, code, properties and coordinates, made image
  // hotspots once the import has written its records (an edit of the item
  // inside the import's run would lose the content before it).
  struct ClickCode {
    std::string type, code, properties, coordinates;
  };
  std::vector<ClickCode> clickCodes;
  SectionBorderColorValue sectionBorderColor;
  SectionBorderColorValue sectionBorderColor2;
  TableColumnLayout tableLayout;
  // The cells' own texts of the table being made, row by row (a view
  // table's, set around its run), or null.
  const std::vector<std::string>* tableCellTexts = nullptr;
  std::uint32_t linkChangeWords[20] = {};
  DbHandle sourceDatabase = 0;
  NoteHandle sourceNote = 0;
  char* sourceItemName = nullptr;  // malloc'd copy
  // Left by the boundary steps: targets inside a hotspot (InsideHotspot), and
  // the cell colour that SetCellColor hands to its run.
  std::uint32_t hotspotTargetCount = 0;
  std::uint16_t cellColorIndex = 0;
  std::uint32_t cellColorRgb = 0;
  std::uint16_t cellColorFlags = 0;
  // Answers of the counting reads: the number the length reads add to, and
  // how many records answered a yes-or-no question (the getter clears both).
  std::uint32_t numericResult = 0;
  std::uint16_t answerCount = 0;
  // The first and last node of the target that operations 2419 and 89
  // marked for the rendering after their walk (null before).
  const RecordNode* markedStart = nullptr;
  const RecordNode* markedEnd = nullptr;
  // The manifest text of the package an export is writing (kManifestSize
  // bytes, NUL-terminated; owned by the export), or null.
  char* packageManifest = nullptr;
  // Where WriteExportText puts a document export's output, both set and
  // cleared by the export: the chunk that receives it, else the name of
  // the text items it becomes in the chunk's note (the export's text);
  // null when unset.
  KeldoRTChunk* exportOutputChunk = nullptr;
  const char* exportItemName = nullptr;
  // While set (by the export, for its render), WriteExportText keeps each
  // piece here instead: the output may replace the very field rendered.
  std::vector<std::string>* heldExportText = nullptr;
};
constexpr std::size_t kManifestSize = 4096;

// The doclink change that ChangeDoclinks and the link property writes
// hand to operation 2362: per part a change and a match switch ('Y' or
// 'N') and, for the three text parts, the new and the match text (the
// caller's texts, valid during the run only; null afterwards). The ids go
// in ChunkSessionState::linkChangeWords: replica id (2 words, digits 9-16
// then 1-8), view and note universal ids (4 words each, digits 9-16, 1-8,
// 25-32, 17-24), then the three match ids in the same layout.
enum LinkPart : int { kLinkReplica, kLinkView, kLinkNote, kLinkPopup, kLinkHint, kLinkAnchor, kLinkPartCount };
constexpr int kLinkIdWordOffset[3] = {0, 2, 6};
constexpr int kLinkIdWordCount[3] = {2, 4, 4};
constexpr int kLinkMatchWordBase = 10;
struct LinkChangeRequest {
  char change[kLinkPartCount] = {'N', 'N', 'N', 'N', 'N', 'N'};
  char match[kLinkPartCount] = {'N', 'N', 'N', 'N', 'N', 'N'};
  const char* text[kLinkPartCount] = {};       // kLinkPopup, kLinkHint, kLinkAnchor
  const char* matchText[kLinkPartCount] = {};
};
extern thread_local LinkChangeRequest LinkChange;

// The view a view table shows and the selection of its documents (the
// caller's texts, valid during the call only).
struct ViewTableSource {
  const char* server = "";
  const char* path = "";
  const char* view = "";
  const char* selection = "";
};

// The session this thread asked for last and its state (a run asks for
// the same session several times per record). Good while no state was
// released since: every release moves the generation on.
struct LastChunkSession {
  const KeldoSession* session = nullptr;
  ChunkSessionState* state = nullptr;
  std::uint32_t generation = 0;
};
inline constinit thread_local LastChunkSession LastAskedChunkSession{};
inline constinit std::atomic<std::uint32_t> ChunkSessionGeneration{0};
// The state of a session, found or made (see ChunkSessionOf).
ChunkSessionState* FindChunkSession(KeldoSession* session);

// The state of a session; null for a null session or when memory is short.
inline ChunkSessionState* ChunkSessionOf(KeldoSession* session) {
  const LastChunkSession& last = LastAskedChunkSession;
  if (session != nullptr && session == last.session &&
      last.generation == ChunkSessionGeneration.load(std::memory_order_relaxed))
    return last.state;
  return FindChunkSession(session);
}
// Frees the session's state and what it owns.
void ReleaseChunkSession(KeldoSession* session);

// Set by the table methods around the table operation, read by the table builder.
extern thread_local std::uint32_t TableFitFlag;
extern thread_local std::uint32_t TableHideFormulaFlag;
// Raised by SetImageHotspot while the session's conversion buffer holds the
// code of the region it makes; the region builder then writes it as the
// region's click event.
extern thread_local std::uint32_t HotspotFlag;

}  // namespace vorta
