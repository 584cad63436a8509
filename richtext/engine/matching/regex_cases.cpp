// Regular-expression matching (RegexHighlight, RegexKeywords, RegexLink,
// RegexPopup, RegexReplace): every match of the chunk's compiled pattern
// in a text run is highlighted, collected, linked, turned into a pop-up or
// replaced by the data the method's template makes of it.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/member_ids.h"
#include "foundation/base/session_channels.h"
#include "platform/text/icu_util.h"
#include "platform/text/platform_set.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/matching/match_common.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/walk/build_link.h"
#include "richtext/engine/matching/matching_cases.h"
#include "richtext/records/scan/regex_pattern.h"
#include "richtext/records/scan/text_search.h"

namespace vorta {

namespace {

using chunk_member::kRegexHighlight;
using chunk_member::kRegexKeywords;
using chunk_member::kRegexLink;
using chunk_member::kRegexPopup;
using chunk_member::kRegexReplace;
constexpr std::uint32_t kMaxRegexMatch = 255;  // matches this long or longer are not acted on

MatchPattern* ChunkPattern(const OperationState* state) {
  const KeldoRTChunk* chunk = state->chunk;
  return chunk != nullptr && chunk->side != nullptr ? static_cast<MatchPattern*>(chunk->side->compiledRegex)
                                                    : nullptr;
}

void SetPassActed(OperationState* state) {
  if (state->chunk != nullptr && state->chunk->side != nullptr) state->chunk->side->repeatPass = 1;
}

Status Act(OperationState* state, const std::uint8_t* header, std::string_view matched, std::string_view data) {
  switch (state->arg1) {
    case kRegexHighlight:
      return WriteHighlightPiece(state, header, data);
    case kRegexKeywords:
      AddMatchKeyword(state, data);
      return 0;
    case kRegexLink:
      return WriteMatchHotspot(state, matched, data, false);
    case kRegexPopup:
      return WriteMatchHotspot(state, matched, data, true);
    case kRegexReplace:
      MarkItemModified(state);
      return WriteRunPiece(state, header, data);
    default:
      return 0;
  }
}

// What the URL links take from the operation's options, item and import
// context: read at its first match and kept for its other runs (nothing an
// operation without an options formula does changes them), and read again
// at each match when an options formula gives each match its options.
struct RunLinks {
  bool read = false;
  bool url = false;  // the method makes URL links under the run's options
  UrlLinkStyle style;
};

void ReadRunLinks(const OperationState* state, RunLinks& links) {
  links.read = true;
  links.url = state->arg1 == kRegexLink && HotspotKindIsUrl(MatchOptions(state));
  if (links.url) ReadUrlLinkStyle(state, &links.style);
}

// What MatchRun keeps from run to run of one operation: the links, and
// the template taken at the operation's first match (no action writes the
// buffer it comes from). Both are read again when another operation (one
// nested in it too) was the last to use them.
struct OperationKept {
  std::uint64_t serial = 0;
  RunLinks links;
  bool templateTaken = false;
  RegexReplacement replacement;
};

OperationKept& KeptFor(const OperationState* state) {
  thread_local OperationKept kept;
  if (kept.serial != state->serial) {
    kept.serial = state->serial;
    kept.links.read = false;
    kept.templateTaken = false;
  }
  return kept;
}

// Whether the texts beside a URL link go in the link's own sequence: only
// where WriteRunPiece would write each as one run and no record is being
// marked, so that they come out as it writes them.
bool NeighboursWithLink(const OperationState* state, const LinkNeighbours& around) {
  if (state->modifies == 0 || state->templateNode != nullptr) return false;
  if (around.before.size() > kMaxTextRunText || around.after.size() > kMaxTextRunText) return false;
  const RecordSessionState* marks = RecordSessionOf(state->session);
  return marks != nullptr && marks->markNewRecords == 0;
}

// The run's text as UTF-8, the set the script wrote its expression in,
// with the platform offset of each of its byte offsets (and of its end):
// matches are found in the copy and cut from the run. A run of plain bytes
// is its own copy.
class Utf8Run {
 public:
  explicit Utf8Run(std::string_view text) : text_(text) {
    plain_ = PlainPrefixLength(text) == text.size();
    if (plain_) return;
    std::uint32_t at = 0;
    while (at < text.size()) {
      std::uint32_t length = 0;
      TextCodePoint(text.substr(at), &length);  // a surrogate pair is one character
      if (length == 0) length = 1;
      const std::size_t before = utf8_.size();
      AppendPlatformAsUtf8(text.substr(at, length), &utf8_);
      offsets_.insert(offsets_.end(), utf8_.size() - before, at);
      at += length;
    }
    offsets_.push_back(static_cast<std::uint32_t>(text.size()));
  }
  std::string_view Subject() const { return plain_ ? text_ : std::string_view(utf8_); }
  std::uint32_t InRun(std::int32_t offset) const {
    return plain_ ? static_cast<std::uint32_t>(offset) : offsets_[static_cast<std::size_t>(offset)];
  }
  // The offset of the character after the one at `offset` in the copy.
  std::uint32_t NextChar(std::uint32_t offset) const {
    const std::string_view subject = Subject();
    if (offset >= subject.size()) return offset + 1;
    return offset + std::max<std::uint32_t>(1, Utf8CharLength(subject.substr(offset)));
  }

 private:
  std::string_view text_;
  bool plain_ = true;
  std::string utf8_;
  std::vector<std::uint32_t> offsets_;
};

// Every match of the pattern in a run of text (not empty).
Status MatchRun(ProcessorFrame& frame, OperationState* state, const RunText& run, MatchPattern* pattern) {
  std::uint8_t header[kRunHeaderSize];
  std::memcpy(header, frame.record, kRunHeaderSize);
  // The run's text stays in its node while the pieces are written.
  const std::string_view text(run.text, run.length);
  const Utf8Run copy(text);
  const std::string_view subject = copy.Subject();
  const auto subjectLength = static_cast<std::uint32_t>(subject.size());
  OperationKept& kept = KeptFor(state);
  RunLinks& links = kept.links;
  std::int32_t offsets[kPatternOffsets];
  // The data of each match; its room is taken once per thread.
  thread_local std::string data;
  if (data.size() != kMatchDataMax) data.resize(kMatchDataMax);
  thread_local std::string options;
  bool acted = false;
  std::uint32_t unwritten = 0;
  std::uint32_t search = 0;
  const std::uint32_t computation = OptionsComputation(state);
  // The text left after a match is often shorter than any match.
  const std::uint32_t shortest = ShortestPatternMatch(pattern);
  while (search < subjectLength && subjectLength - search >= shortest) {
    int pairs = 0;
    if (Status s = MatchPatternAt(pattern, subject.data(), subjectLength, search, offsets, &pairs); s != 0) return s;
    if (pairs == 0) break;
    const auto subjectEnd = static_cast<std::uint32_t>(offsets[1]);
    for (std::int32_t& o : offsets)
      if (o >= 0) o = static_cast<std::int32_t>(copy.InRun(o));
    const auto start = static_cast<std::uint32_t>(offsets[0]);
    const auto end = static_cast<std::uint32_t>(offsets[1]);
    if (end == start || end - start >= kMaxRegexMatch) {
      search = copy.NextChar(subjectEnd);
      continue;
    }
    const std::string_view matched(text.data() + start, end - start);
    if (!kept.templateTaken) {
      kept.replacement.Take(ResultText3(state->session));
      kept.templateTaken = true;
    }
    const std::string_view expanded(data.data(), kept.replacement.Expand(data.data(), kMatchDataMax, text.data(),
                                                                     static_cast<std::uint16_t>(run.length), offsets,
                                                                     pairs));
    // The options formula gives each match its options.
    if (computation != 0) options = ComputationText(computation, state->itemNote);
    MatchOptionsScope optionsScope(state, computation != 0 ? &options : nullptr);
    if (!links.read || computation != 0) ReadRunLinks(state, links);
    // A link to script or inline content is not made: the text stays.
    if (links.url && IsScriptingUrl(expanded)) {
      search = subjectEnd;
      continue;
    }
    const std::string_view before = text.substr(unwritten, start - unwritten);
    unwritten = end;
    search = subjectEnd;
    // Past the last match the rest of the run goes with its link.
    const std::string_view after = subjectLength - subjectEnd < shortest ? text.substr(end) : std::string_view();
    const LinkNeighbours around{header, before, after};
    const bool beside = links.url && NeighboursWithLink(state, around);
    if (!beside) {
      if (!before.empty())
        if (Status s = WriteRunPiece(state, header, before); s != 0) return s;
    } else if (!before.empty() || !after.empty()) {
      // As WriteRunPiece leaves it.
      state->writer.templateRecords = nullptr;
    }
    Status status = 0;
    {
      MatchedMarkScope mark(state);
      // A URL link's kind and data were looked at above.
      if (links.url) {
        bool afterWritten = false;
        status = AppendUrlHotspot(matched, expanded, state, links.style, beside ? &around : nullptr, &afterWritten);
        if (afterWritten) unwritten = run.length;
      } else {
        status = Act(state, header, matched, expanded);
      }
    }
    if (status != 0) return status;
    acted = true;
    if (state->arg1 != kRegexKeywords) SetPassActed(state);
  }
  if (!acted) return KeepCandidateRun(frame, state);
  if (unwritten < run.length) {
    if (Status s = WriteRunPiece(state, header, text.substr(unwritten)); s != 0) return s;
  }
  SetPassActed(state);
  EndMatchedRun(frame, state);
  return 0;
}

}  // namespace

Status CaseRegexLink(ProcessorFrame& frame, OperationState* state) {
  if (frame.signature != SigTextRun || CurrentMatched(state) || OutputHotspotOpen(state))
    return MatchGroupRecord(frame, state);
  const RunText run = FrameRunText(frame);
  if (run.length == 0) return MatchGroupRecord(frame, state);
  MatchPattern* pattern = ChunkPattern(state);
  if (pattern == nullptr) return lib::kMissing;
  return MatchRun(frame, state, run, pattern);
}

}  // namespace vorta
