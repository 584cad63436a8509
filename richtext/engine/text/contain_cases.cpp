// The yes-or-no reads of the processor: a record that answers adds to the
// session's answer counter and ends the walk.
#include "foundation/base/le_bytes.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/text/text_cases.h"

namespace vorta {

namespace {

constexpr std::uint16_t kStandardMargin = 1440;
constexpr std::uint16_t kComplexPabFlags = 0x1400;
constexpr std::uint32_t kContainedAttachmentKinds[] = {4, 10};

Status Answer(OperationState* state) {
  if (ChunkSessionState* cs = ChunkSessionOf(state->session)) ++cs->answerCount;
  return walk::kEnd;
}

// Structure that carries no content.
bool IsStructure(const ProcessorFrame& frame) {
  switch (frame.signature) {
    case SigTextRun:
      return frame.length == 8;
    case SigParagraph:
    case SigBegin:
    case SigEnd:
    case SigTextColor:
    case SigPabReference:
    case SigPabDefinition:
    case SigPabHideFormula:
    case SigPabFormulaRef:
      return true;
    default:
      return false;
  }
}

bool IsAttachmentHotspotBegin(const ProcessorFrame& frame) {
  if ((frame.signature != SigHotspotBegin && frame.signature != SigHotspotBeginOld) || frame.length < 6) return false;
  const std::uint16_t kind = GetU16(frame.record, 4);
  for (std::uint32_t k : kContainedAttachmentKinds)
    if (kind == k) return true;
  return false;
}

}  // namespace

// chunk_member::kContainsSomething: anything beyond empty text and paragraph structure.
Status CaseContainsSomething(ProcessorFrame& frame, OperationState* state) {
  return IsStructure(frame) ? 0 : Answer(state);
}

// chunk_member::kOnlyAttachments: the same test, passing over attachment hotspots up to their end
// (the getter inverts the answer).
Status CaseOnlyAttachments(ProcessorFrame& frame, OperationState* state) {
  if (state->attachmentHotspotOpen != 0) {
    if (IsHotspotEndSignature(frame.signature)) state->attachmentHotspotOpen = 0;
    return 0;
  }
  if (IsAttachmentHotspotBegin(frame)) {
    state->attachmentHotspotOpen = 1;
    return 0;
  }
  return IsStructure(frame) ? 0 : Answer(state);
}

// chunk_member::kContainsText: any text.
Status CaseContainsText(ProcessorFrame& frame, OperationState* state) {
  return IsTextRunSignature(frame.signature) && frame.length > 8 ? Answer(state) : 0;
}

// chunk_member::kComplexText: anything beyond plain text in one font and standard paragraphs.
// The first plain run's face and size are remembered in the first font
// specification, which a read does not otherwise use.
Status CaseComplexText(ProcessorFrame& frame, OperationState* state) {
  if (frame.signature == SigTextRun) {
    if (frame.length <= 8) return 0;
    ParsedFontSpec& memory = state->fontSpec[0];
    const std::uint8_t* font = frame.record + 4;
    if (memory.pointSize == 0 && font[3] >= 8 && font[3] <= 13) {
      memory.face = font[0];
      memory.pointSize = font[3];
    }
    const bool same = font[0] == memory.face && font[1] == memory.attributes && font[2] == memory.color &&
                      font[3] == memory.pointSize;
    return same ? 0 : Answer(state);
  }
  if (frame.signature == SigPabDefinition) {
    if (frame.length < 64) return Answer(state);
    const bool plain = (GetU16(frame.record, 62) & kComplexPabFlags) == 0 &&
                       GetU16(frame.record, 18) == kStandardMargin && GetU16(frame.record, 14) == kStandardMargin;
    return plain ? 0 : Answer(state);
  }
  if (IsTextRunSignature(frame.signature) && frame.length <= 8) return 0;
  if (frame.signature == SigParagraph || frame.signature == SigPabReference) return 0;
  return Answer(state);
}

}  // namespace vorta
