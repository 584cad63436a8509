// richtext/engine/matching/:
// Matching: key lists, wiki references, regular expressions, the text
// searches that raise the chunk's events, and pass-through HTML and image
// hotspots.
//
// What the matching cases share (key lists, wiki references, regular
// expressions): the text of a run, the facts that keep a run out of the
// match, the text groups held as templates around matched runs, the
// options and data of one match, and the pieces a match writes.
//
// A matched run is replaced by pieces written here; a run that nothing
// changed goes out as it came, through its held group when it has one, so
// that no text is written twice.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/base/le_bytes.h"
#include "foundation/base/options.h"  // QuoteOptionValue
#include "platform/core/ids.h"
#include "platform/core/status.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/records/chain/writeback/record_session.h"
#include "richtext/engine/walk/op_processor.h"

namespace vorta {

constexpr std::uint32_t kRunHeaderSize = 8;
constexpr std::uint32_t kMaxMatchText = 254;        // a key or match of 255 characters or more
constexpr std::uint32_t kKeywordListSize = 65406;   // the keyword list buffer in text2
constexpr std::uint32_t kKeywordListFull = 64906;   // no keyword is added past this many characters
constexpr std::uint32_t kMatchDataMax = 65342;      // the conversion buffer's text

// The text of the frame's text run (after its 8-byte header, up to its
// length word).
struct RunText {
  const char* text = nullptr;
  std::uint32_t length = 0;
};
inline RunText FrameRunText(const ProcessorFrame& frame) {
  RunText t;
  if (frame.record == nullptr || frame.length < kRunHeaderSize) return t;
  std::uint32_t length = frame.length;
  const std::uint32_t word = GetU16(frame.record, 2);
  if (word >= kRunHeaderSize && word < length) length = word;
  t.text = reinterpret_cast<const char*>(frame.record + kRunHeaderSize);
  t.length = length - kRunHeaderSize;
  return t;
}

// The current record's node carries the matched mark of an earlier match.
inline bool CurrentMatched(const OperationState* state) {
  return state->current != nullptr && (state->current->flags & NodeMarkedNew) != 0;
}
// The output has a link hotspot (kind 11) open; or one of kind 11, 1 or 22.
inline bool OutputLinkOpen(const OperationState* state) { return state->writer.hotspotKind11Open != 0; }
inline bool OutputHotspotOpen(const OperationState* state) {
  return state->writer.hotspotKind11Open != 0 || state->writer.popupHotspotOpen != 0;
}

// The records around text runs while matching: BEGIN and END of a text
// run's group and font overrides (0xFFC3) become or release the held group
// and are dropped; a text run that is not a candidate goes out through the
// held group; the records of a held group after its run are dropped (the
// group wrote them). Every other record is kept (MatchLeavesRecord, in
// op_processor.h, names the ones it keeps without looking further).
Status MatchGroupRecord(ProcessorFrame& frame, OperationState* state);
// A candidate run that no match changed: as it came.
Status KeepCandidateRun(ProcessorFrame& frame, OperationState* state);
// Text in the run's font (`header`), wrapped in copies of the held group.
Status WriteRunPiece(OperationState* state, const std::uint8_t* header, std::string_view text);
// Text in the run's font changed by the operation's font (the highlight).
Status WriteHighlightPiece(OperationState* state, const std::uint8_t* header, std::string_view text);
// After the last piece of a matched run: the run is dropped, and a held
// font-override group ends with it.
void EndMatchedRun(ProcessorFrame& frame, OperationState* state);

// While it lives, every record the writer appends carries the matched mark.
class MatchedMarkScope {
 public:
  explicit MatchedMarkScope(OperationState* state) {
    RecordSessionState* marks = RecordSessionOf(state->session);
    if (marks != nullptr) {
      flag_ = &marks->markNewRecords;
      *flag_ = 1;
    }
  }
  ~MatchedMarkScope() {
    if (flag_ != nullptr) *flag_ = 0;
  }
  MatchedMarkScope(const MatchedMarkScope&) = delete;
  MatchedMarkScope& operator=(const MatchedMarkScope&) = delete;

 private:
  std::uint32_t* flag_ = nullptr;
};

// The run's option string (null when none).
inline const char* MatchOptions(const OperationState* state) {
  const ChunkSessionState* s = ChunkSessionOf(state->session);
  return s != nullptr ? s->matchProperties : nullptr;
}
// While it lives the run's options are `options` (empty: none); the
// caller's options come back afterwards. `options` are computed from a
// document, in the platform's set its items are in; the run reads them in
// the host's, as it reads a script's.
class MatchOptionsScope {
 public:
  MatchOptionsScope(OperationState* state, const std::string* options) {
    if (options != nullptr) Set(state, *options);
  }
  ~MatchOptionsScope() {
    if (slot_ != nullptr) *slot_ = saved_;
  }
  MatchOptionsScope(const MatchOptionsScope&) = delete;
  MatchOptionsScope& operator=(const MatchOptionsScope&) = delete;

 private:
  void Set(OperationState* state, const std::string& options);
  const char** slot_ = nullptr;
  const char* saved_ = nullptr;
  std::string host_;
};

// The started computations of the run (0 none) and the link-data text.
inline std::uint32_t OptionsComputation(const OperationState* state) {
  const ChunkSessionState* s = ChunkSessionOf(state->session);
  return s != nullptr ? s->optionsComputation : 0;
}
std::uint32_t LinkDataComputation(const OperationState* state);
const char* LinkDataSource(const OperationState* state);
// The result of a computation against `note` (0: none) as text: a text,
// text-list entries joined by ";", the first number by "%g", time-dates in
// the platform's text form. A failed evaluation gives the empty text.
std::string ComputationText(std::uint32_t computation, NoteHandle note);

// A URL that runs script or carries its content inline (javascript:,
// vbscript:, data:): never linked from document or computed data.
bool IsScriptingUrl(std::string_view url);
// "Hotspot=" of the options names a URL link (absent: it does).
bool HotspotKindIsUrl(const char* options);
// A URL link around the matched text, or a pop-up with the data text when
// "Hotspot=" names another kind (or `popup` is set).
Status WriteMatchHotspot(OperationState* state, std::string_view matched, std::string_view data, bool popup);
// Adds the data text to the keyword list in text2 (with "Separator=", by
// default ",", before it when the list is not empty); the list stays
// within its buffer and takes nothing once it holds kKeywordListFull
// characters.
void AddMatchKeyword(OperationState* state, std::string_view text);


}  // namespace vorta
