// The text cases of the processor: the target's text read, joined and
// written, its lengths and digests, its direction and its paragraph style.
#include "richtext/engine/text/text_cases.h"

#include <cstring>

#include "files/attach/md5.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/session_channels.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/walk/insert_steps.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/para/pab_definition.h"

namespace vorta {

namespace {

// Joined text never grows past this, so it keeps its NUL in the buffer.
constexpr std::uint32_t kJoinedTextMaximum = 65340;
constexpr std::uint32_t kTextOffset = 8;

bool HoldsText(const ProcessorFrame& frame) {
  return IsTextRunSignature(frame.signature) && frame.length > kTextOffset;
}

std::uint32_t TextLength(const ProcessorFrame& frame) {
  const std::uint32_t word = GetU16(frame.record, 2);
  const std::uint32_t length = word < frame.length ? word : frame.length;
  return length > kTextOffset ? length - kTextOffset : 0;
}

// Records the rich-text length and digest leave out with their switch.
bool IsDefinitionRecord(std::uint16_t signature) {
  return signature == SigPabDefinition || signature == SigStyleName;
}

void SetConversionLength(KeldoSession* session, std::uint32_t length) {
  session->resultLength = static_cast<std::uint16_t>(length);
  session->ConvertText[length] = '\0';
}

// One run added to the joined text: the separator only between runs.
void JoinText(ProcessorFrame& frame, OperationState* state) {
  KeldoSession* session = state->session;
  const std::uint32_t current = session->resultLength;
  const std::uint32_t separator = state->text1 != nullptr ? static_cast<std::uint32_t>(std::strlen(state->text1)) : 0;
  std::uint32_t length = TextLength(frame);
  if (separator > 0 && current + separator > kJoinedTextMaximum) {
    state->targetDone = 1;
    return;
  }
  if (current + length + separator > kJoinedTextMaximum) {
    length = kJoinedTextMaximum - current - separator;
    state->targetDone = 1;
  }
  if (length == 0) return;
  std::uint32_t at = current;
  if (current > 0 && separator > 0) {
    std::memcpy(session->ConvertText + at, state->text1, separator);
    at += separator;
  }
  std::memcpy(session->ConvertText + at, frame.record + kTextOffset, length);
  SetConversionLength(session, at + length);
}

std::uint32_t* NumericResult(OperationState* state) {
  ChunkSessionState* cs = ChunkSessionOf(state->session);
  return cs != nullptr ? &cs->numericResult : nullptr;
}

}  // namespace

// op::kTextGet: the first run's text, or every run's joined.
Status CaseTextGet(ProcessorFrame& frame, OperationState* state) {
  if (state->targetDone != 0 || !HoldsText(frame) || TextLength(frame) == 0) return 0;
  if (state->arg2 != 0) {
    JoinText(frame, state);
    return 0;
  }
  const std::uint32_t length = TextLength(frame);
  std::memcpy(state->session->ConvertText, frame.record + kTextOffset, length);
  SetConversionLength(state->session, length);
  state->targetDone = 1;
  return 0;
}

// op::kTextLength: the bytes of text of every run.
Status CaseTextLen(ProcessorFrame& frame, OperationState* state) {
  std::uint32_t* result = NumericResult(state);
  if (result != nullptr && HoldsText(frame)) *result += TextLength(frame);
  return 0;
}

// op::kRichTextLength: the bytes of every record; with arg2 the definitions are left out.
Status CaseRichTextLen(ProcessorFrame& frame, OperationState* state) {
  std::uint32_t* result = NumericResult(state);
  if (result == nullptr || (state->arg2 != 0 && IsDefinitionRecord(frame.signature))) return 0;
  *result += state->current != nullptr ? state->current->length : frame.length;
  return 0;
}

// op::kTextDigest: the text of every run into the digest.
Status CaseTextMd5(ProcessorFrame& frame, OperationState* state) {
  if (state->md5Context == nullptr || !HoldsText(frame)) return 0;
  return Md5Update(static_cast<Md5Context*>(state->md5Context), frame.record + kTextOffset, TextLength(frame));
}

// op::kRichTextDigest: every record into the digest but the definitions; records that
// name a definition go in with its id cleared, so that renumbering the
// definitions leaves the digest as it was.
Status CaseRichTextMd5(ProcessorFrame& frame, OperationState* state) {
  if (state->md5Context == nullptr || IsDefinitionRecord(frame.signature)) return 0;
  const std::uint32_t length = state->current != nullptr ? state->current->length : frame.length;
  const std::uint8_t* whole = state->current != nullptr ? state->current->data : frame.record;
  std::uint32_t idOffsets[2] = {0, 0};
  if (frame.signature == SigPabReference) idOffsets[0] = 2;
  if (frame.signature == SigPabHideFormula) idOffsets[0] = 4;
  if (frame.signature == SigPabFormulaRef) idOffsets[0] = 2, idOffsets[1] = 4;
  if (idOffsets[0] == 0 || length > kResultTextSize) return Md5Update(static_cast<Md5Context*>(state->md5Context), whole, length);
  auto* copy = reinterpret_cast<std::uint8_t*>(state->session->WorkText);
  std::memcpy(copy, whole, length);
  for (std::uint32_t offset : idOffsets)
    if (offset != 0 && offset + 2 <= length) PutU16(copy, offset, 0);
  return Md5Update(static_cast<Md5Context*>(state->md5Context), copy, length);
}

// op::kTextSet: the first run is replaced by the new text; later runs that hold text
// are dropped, empty ones stay.
Status CaseTextSet(ProcessorFrame& frame, OperationState* state) {
  if (!IsTextRunSignature(frame.signature)) return 0;
  if (state->targetDone != 0) {
    if (frame.length > kTextOffset) frame.length = 0;
    return 0;
  }
  const bool applyFont = PermanentPenOn(state) || state->text2 != nullptr;
  TextHeader header = MakeTextHeader(state, applyFont);
  if (!applyFont) header.rgb = 0, header.effect = 0;
  state->targetDone = 1;
  const bool emptyFirst = frame.length <= kTextOffset;
  frame.length = 0;
  RecordWriter* w = &state->writer;
  Status status = 0;
  if (emptyFirst) status = AppendTextRun(nullptr, 0, header.bytes, w);
  if (status == 0 && w->afterTableEnd != 0) {
    status = WriteParagraphStart(state);
    if (status == 0) status = WritePabReference(state);
    w->afterTableEnd = 0;
  }
  if (status != 0) return status;
  const bool colored = header.rgb != 0 || header.effect != 0;
  if (colored) status = AppendBeginRecord(SigTextRun, 0, w);
  if (status == 0) status = AppendTextRun(state->text1, state->text1 != nullptr ? state->arg2 : 0, header.bytes, w);
  MarkItemModified(state);
  if (status == 0 && colored) status = AppendColorRecord(static_cast<std::uint8_t>(SigTextColor), header.rgb, header.effect, w);
  if (status == 0 && colored) status = AppendEndRecord(SigTextRun, 0, w);
  return status;
}

// op::kTextDirectionGet: "rtl" or "ltr" by the first run's kind.
Status CaseTextDirection(ProcessorFrame& frame, OperationState* state) {
  if (state->targetDone != 0 || !IsTextRunSignature(frame.signature)) return 0;
  SetResultText(ResultText3(state->session), frame.signature == SigAltTextRun ? "rtl" : "ltr");
  state->targetDone = 1;
  return 0;
}

// op::kParagraphStyleGet: the first definition, or the one a reference names, described.
Status CaseParagraphStyleGet(ProcessorFrame& frame, OperationState* state) {
  if (state->targetDone != 0) return 0;
  PabDefinition& holder = state->foundPab();
  if (frame.signature == SigPabDefinition) {
    holder = PabFromBytes(frame.record, frame.length);
  } else if (frame.signature == SigPabReference && frame.length >= 4) {
    const std::uint16_t id = GetU16(frame.record, 2);
    for (const RecordNode* n = state->current; n != nullptr; n = PreviousRecord(state->records, n)) {
      if (n->signature == SigPabDefinition && n->length >= 6 && GetU16(n->data, 4) == id) {
        holder = PabFromBytes(n->data, n->length);
        break;
      }
    }
  } else {
    return 0;
  }
  char* out = ResultText3(state->session);
  out[0] = '\0';
  PabDescribe(holder, out, state->arg2 != 0, state->arg1);
  state->targetDone = 1;
  return 0;
}

}  // namespace vorta
