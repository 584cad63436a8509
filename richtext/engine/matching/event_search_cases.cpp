// Text searches that ask the running script: UserActOnText raises
// ActOnText for every occurrence of the search text (the item stays as it
// is), LinkByData raises QueryLinkData for each and puts a document link
// from the handler's answer around it. MakeLinkByData asks the same
// question before a link it begins at a target.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/base/session_channels.h"
#include "richtext/chunk/object/chunk_events.h"
#include "richtext/chunk/object/chunk_props.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/matching/match_common.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/text/textrun_search.h"
#include "richtext/engine/walk/build_link.h"
#include "richtext/engine/walk/insert_steps.h"
#include "richtext/engine/matching/matching_cases.h"

namespace vorta {

namespace {

constexpr int kLinkAnswerSlots = 5;  // address, view, note, pop-up, server

struct Occurrence {
  std::uint32_t start = 0;
  std::uint32_t length = 0;
};

class RunSearch {
 public:
  RunSearch(const OperationState* state, std::string_view text)
      : state_(state), text_(text), settings_(ChunkSearchSettings(state)), pattern_(SearchTextLength(state)) {}

  // The next occurrence at or after `from`; false when there is none.
  bool Next(std::uint32_t from, Occurrence* found) const {
    while (from < text_.size()) {
      std::uint16_t length = static_cast<std::uint16_t>(pattern_);
      const std::int32_t at = FindTextWildcard(
          text_.data() + from, static_cast<std::uint16_t>(text_.size() - from), state_->text2,
          static_cast<std::uint16_t>(pattern_), state_->wildcards, settings_.caseSensitive, settings_.accentSensitive,
          settings_.wordBoundaries, settings_.regularExpression, &length, SessionTranslation(state_->session));
      if (at < 0) return false;
      found->start = from + static_cast<std::uint32_t>(at);
      found->length = length;
      if (length != 0) return true;
      from = found->start + 1;  // an empty match says nothing
    }
    return false;
  }

 private:
  const OperationState* state_;
  std::string_view text_;
  TextSearchSettings settings_;
  std::uint32_t pattern_;
};

// The found text, for the handler, in the first result text (cut to fit).
std::string_view Found(OperationState* state, std::string_view text, const Occurrence& o) {
  std::uint32_t length = o.length;
  if (length >= kResultTextSize) length = kResultTextSize - 1;
  char* channel = ResultText1(state->session);
  std::memcpy(channel, text.data() + o.start, length);
  channel[length] = '\0';
  return std::string_view(channel, length);
}

// A chunk whose events reach a script (or, for ActOnText, its native
// callback); a chunk made without the runtime has no handler to ask.
bool CanAsk(const KeldoRTChunk* chunk, bool callbackAnswers) {
  if (chunk == nullptr || chunk->side == nullptr) return false;
  return chunk->context() != nullptr || (callbackAnswers && chunk->side->eventCallback != nullptr);
}

bool Searchable(const ProcessorFrame& frame, const OperationState* state, bool callbackAnswers) {
  const KeldoRTChunk* chunk = state->chunk;
  return frame.signature == SigTextRun && FrameRunText(frame).length != 0 && state->text2 != nullptr &&
         SearchTextLength(state) >= 1 && CanAsk(chunk, callbackAnswers) && chunk->eventRetShort2 == 0;
}

// The handler reads the text and answers in the script's set, and the
// link is built from records in the platform's: the found text goes over
// translated, and the answers (address, ids, pop-up, server) come back so.
void AskLinkData(OperationState* state, std::string_view found) {
  KeldoRTChunk* chunk = state->chunk;
  KeldoSession* session = state->session;
  const std::string text = TranslatedCopy(session, found.data(), found.size(), true);
  RaiseQueryLinkData(chunk, text.c_str(), static_cast<std::uint16_t>(std::min<std::size_t>(text.size(), 65535)), 0,
                     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  for (int slot = 1; slot <= kLinkAnswerSlots; ++slot) {
    const char* answer = chunk->eventRetStrings[slot - 1];
    if (answer == nullptr || answer[0] == '\0') continue;
    const std::string platform = TranslatedCopy(session, answer, std::strlen(answer), false);
    SetResultSlot(chunk, slot, platform.data(), static_cast<std::uint32_t>(platform.size()));
  }
}

}  // namespace

Status CaseUserActOnText(ProcessorFrame& frame, OperationState* state) {
  if (!Searchable(frame, state, true)) return 0;
  const RunText run = FrameRunText(frame);
  const std::string text(run.text, run.length);
  const RunSearch search(state, text);
  Occurrence o;
  for (std::uint32_t from = 0; state->chunk->eventRetShort2 == 0 && search.Next(from, &o);) {
    const std::string_view found = Found(state, text, o);
    if (Status s = RaiseActOnText(state->chunk, found.data(), static_cast<std::uint16_t>(found.size())); s != 0)
      return s;
    from = o.start + o.length;
  }
  return 0;
}

Status CaseLinkByData(ProcessorFrame& frame, OperationState* state) {
  if (!Searchable(frame, state, false) || OutputLinkOpen(state)) return 0;
  const RunText run = FrameRunText(frame);
  const std::string text(run.text, run.length);
  std::uint8_t header[kRunHeaderSize];
  std::memcpy(header, frame.record, kRunHeaderSize);
  const RunSearch search(state, text);
  Status status = 0;
  std::uint32_t at = 0;
  Occurrence o;
  bool pending = search.Next(at, &o);
  if (pending) {
    AskLinkData(state, Found(state, text, o));
    MarkItemModified(state);
  }
  while (pending) {
    if (o.start > at) status = AppendTextRun(text.data() + at, o.start - at, header, &state->writer);
    if (status != 0) break;
    at = o.start;
    // The link's text: the occurrence itself (the handler may have used
    // the first result text).
    const std::string found = text.substr(o.start, o.length);
    status = AppendDocLinkHotspot(found.c_str(), static_cast<std::uint32_t>(found.size()), state);
    if (status != 0) break;
    at = o.start + o.length;
    pending = at < text.size() && search.Next(at, &o);
    if (pending) AskLinkData(state, Found(state, text, o));
  }
  // The rest is written also after a failed link, so that no text is lost.
  const Status rest = at < text.size() ? AppendTextRun(text.data() + at, static_cast<std::uint32_t>(text.size()) - at,
                                                       header, &state->writer)
                                       : 0;
  frame.length = 0;
  return status != 0 ? status : rest;
}

Status MakeLinkByDataBefore(const BoundaryAt&, OperationState* state) {
  if (!CanAsk(state->chunk, false)) return lib::kMissing;
  const char* text = state->text1 != nullptr ? state->text1 : "";
  AskLinkData(state, std::string_view(text, std::min<std::size_t>(state->arg2, std::strlen(text))));
  return BeginDocLinkHotspot(state->text1, state->arg1, state, 1);
}

}  // namespace vorta
