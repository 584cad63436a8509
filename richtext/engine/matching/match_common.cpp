// The shared pieces of the matching cases.
#include "richtext/engine/matching/match_common.h"

#include <cstdio>
#include <cstring>

#include "foundation/base/le_bytes.h"
#include "foundation/base/memory.h"
#include "foundation/base/options.h"
#include "foundation/data/formula_value.h"
#include "foundation/elements/fonts/fontspec.h"
#include "platform/core/memory.h"
#include "platform/formula/formula.h"
#include "platform/text/ascii_case.h"
#include "platform/text/xlate.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/walk/build_link.h"
#include "richtext/engine/builders/popup_text.h"
#include "richtext/records/chain/writeback/record_session.h"
#include "richtext/records/chain/writer/record_writer.h"

namespace vorta {

namespace {

bool IsTextRunGroupMark(const RecordNode* node, std::uint16_t signature) {
  return node != nullptr && node->signature == signature && GroupSignatureOf(node->data, node->length) == SigTextRun;
}

// The held group's text run, and whether a BEGIN opens the group (so that
// its records after the run, through the END, belong to it).
const RecordNode* HeldRun(const RecordNode* head, bool* hasBegin) {
  *hasBegin = false;
  for (const RecordNode* n = head; n != nullptr; n = n->next) {
    if (n->signature == SigTextRun) return n;
    if (n->signature == SigBegin) *hasBegin = true;
    if (n->signature == SigEnd) return nullptr;
  }
  return nullptr;
}

void Hold(OperationState* state, const RecordNode* head) {
  state->templateNode = head;
  state->writer.templateRecords = head;
}

void Release(OperationState* state) { Hold(state, nullptr); }

// The record follows the held group's text run inside that group.
bool AfterHeldRun(const OperationState* state) {
  bool hasBegin = false;
  const RecordNode* run = HeldRun(state->templateNode, &hasBegin);
  return hasBegin && run != nullptr && state->current != nullptr &&
         state->current->recordNumber > run->recordNumber;
}

void ClearFrame(ProcessorFrame& frame) { frame.length = 0; }

}  // namespace

Status MatchGroupRecord(ProcessorFrame& frame, OperationState* state) {
  const RecordNode* node = state->current;
  if (node == nullptr || CurrentMatched(state)) return 0;
  const std::uint16_t sig = frame.signature;
  if (sig == SigBegin && IsTextRunGroupMark(node, SigBegin)) {
    const RecordNode* held = state->templateNode;
    const bool runNext = node->next != nullptr && node->next->signature == SigTextRun;
    // A font override followed by this BEGIN: one group from the override.
    if (held != nullptr && held->signature == SigTextFontEx && held->next == node && runNext) {
      ClearFrame(frame);
      return 0;
    }
    if (held == nullptr && runNext) {
      Hold(state, node);
      ClearFrame(frame);
      return 0;
    }
    Release(state);
    return 0;  // a group the match does not replay keeps its BEGIN
  }
  if (sig == SigTextFontEx) {
    const RecordNode* next = node->next;
    if (next != nullptr && (next->signature == SigTextRun || IsTextRunGroupMark(next, SigBegin))) {
      Hold(state, node);
      ClearFrame(frame);
    }
    return 0;
  }
  if (sig == SigEnd && IsTextRunGroupMark(node, SigEnd)) {
    bool hasBegin = false;
    if (state->templateNode != nullptr && HeldRun(state->templateNode, &hasBegin) != nullptr && hasBegin) {
      Release(state);
      ClearFrame(frame);
    }
    return 0;
  }
  if (sig == SigTextRun) return KeepCandidateRun(frame, state);
  if (state->templateNode != nullptr && AfterHeldRun(state)) ClearFrame(frame);
  return 0;
}

Status KeepCandidateRun(ProcessorFrame& frame, OperationState* state) {
  if (state->templateNode == nullptr) return 0;
  bool hasBegin = false;
  if (HeldRun(state->templateNode, &hasBegin) != state->current) {
    Release(state);  // not the held group's run: it stands alone
    return 0;
  }
  Status status = 0;
  if (state->modifies != 0) {
    status = AppendTemplateRecords(&state->writer);
    ClearFrame(frame);
  }
  if (!hasBegin) Release(state);
  return status;
}

Status WriteRunPiece(OperationState* state, const std::uint8_t* header, std::string_view text) {
  if (state->modifies == 0 || text.empty()) return 0;
  state->writer.templateRecords = state->templateNode;
  // Without a held group the text goes out as its text runs, cut as below.
  if (state->templateNode == nullptr)
    return AppendTextRun(text.data(), static_cast<std::uint32_t>(text.size()), header, &state->writer);
  std::uint32_t at = 0;
  Status status = 0;
  // Template pieces take at most a record's text each.
  do {
    const std::uint32_t piece = TextRunPiece(text.data() + at, static_cast<std::uint32_t>(text.size()) - at);
    status = AppendTextInTemplate(text.data() + at, static_cast<std::uint16_t>(piece), header, &state->writer);
    at += piece;
  } while (status == 0 && at < text.size());
  return status;
}

Status WriteHighlightPiece(OperationState* state, const std::uint8_t* header, std::string_view text) {
  std::uint8_t changed[kRunHeaderSize];
  std::memcpy(changed, header, kRunHeaderSize);
  FontId font = ReadFontId(changed + 4);
  std::uint32_t rgb = 0;
  std::uint16_t effect = 0;
  ApplyFontSpec(font, &rgb, &effect, state->fontSpec[0], state->fontExtra[0]);
  WriteFontId(changed + 4, font);
  MarkItemModified(state);
  return WriteRunPiece(state, changed, text);
}

void EndMatchedRun(ProcessorFrame& frame, OperationState* state) {
  ClearFrame(frame);
  bool hasBegin = false;
  if (state->templateNode != nullptr && (HeldRun(state->templateNode, &hasBegin) != state->current || !hasBegin))
    Release(state);
}

void MatchOptionsScope::Set(OperationState* state, const std::string& options) {
  ChunkSessionState* s = ChunkSessionOf(state->session);
  if (s == nullptr) return;
  slot_ = &s->matchProperties;
  saved_ = *slot_;
  host_ = FromPlatform(options);
  *slot_ = host_.empty() ? nullptr : host_.c_str();
}

std::uint32_t LinkDataComputation(const OperationState* state) {
  const ChunkSessionState* s = ChunkSessionOf(state->session);
  return s != nullptr ? s->linkDataComputation : 0;
}

const char* LinkDataSource(const OperationState* state) {
  const ChunkSessionState* s = ChunkSessionOf(state->session);
  return s != nullptr ? s->linkDataSource : nullptr;
}



std::string ComputationText(std::uint32_t computation, NoteHandle note) {
  std::string text;
  EvaluateToText(computation, note, &text);
  return text;
}

bool IsScriptingUrl(std::string_view url) {
  // Browsers skip leading blanks and controls, and tabs and line ends
  // anywhere in the scheme.
  constexpr std::size_t kSchemeMax = 16;
  char scheme[kSchemeMax + 1];
  std::size_t length = 0;
  bool colon = false;
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 && length == 0) continue;
    if (c == '\t' || c == '\r' || c == '\n') continue;
    // Each refused scheme starts with one of these: most links stop here.
    const char lower = AsciiLower(c);
    if (length == 0 && lower != 'j' && lower != 'v' && lower != 'd') return false;
    if (c == ':') {
      colon = true;
      break;
    }
    if (length == kSchemeMax) return false;
    scheme[length++] = lower;
  }
  if (!colon) return false;
  const std::string_view s(scheme, length);
  return s == "javascript" || s == "vbscript" || s == "data";
}

bool HotspotKindIsUrl(const char* options) {
  if (options == nullptr || options[0] == '\0') return true;
  char kind[kOptionValueMax + 1];
  if (GetOption(options, "Hotspot=", kind) == 0) return true;
  return AsciiEqualNoCase(kind, "URL");
}

Status WriteMatchHotspot(OperationState* state, std::string_view matched, std::string_view data, bool popup) {
  const char* options = MatchOptions(state);
  if (!popup && HotspotKindIsUrl(options)) {
    if (IsScriptingUrl(data)) return lib::kRefused;
    return AppendUrlHotspot(matched, data, state);
  }
  // NUL-ended copies for the pop-up builder, kept from match to match so
  // that a run of pop-ups does not allocate for each.
  thread_local std::string m;
  thread_local std::string d;
  m.assign(matched);
  d.assign(data);
  return AppendPopupTextAndEnd(m.c_str(), d.c_str(), options, state);
}

void AddMatchKeyword(OperationState* state, std::string_view text) {
  // The caller hands a writable buffer of kKeywordListSize bytes as text2.
  char* list = const_cast<char*>(state->text2);
  if (list == nullptr) return;
  std::size_t used = strnlen(list, kKeywordListSize - 1);
  if (used >= kKeywordListFull) return;
  auto add = [&](std::string_view part) {
    const std::size_t room = kKeywordListSize - 1 - used;
    const std::size_t n = std::min(room, part.size());
    std::memcpy(list + used, part.data(), n);
    used += n;
    list[used] = '\0';
  };
  if (used != 0) {
    char separator[kOptionValueMax + 1] = {};
    const char* options = MatchOptions(state);
    add(options != nullptr && GetOption(options, "Separator=", separator) != 0 ? separator : ",");
  }
  add(text);
}

}  // namespace vorta
