// The small reads and writes of hotspots, paragraphs, tables and links in
// a target: each a short rule over one record.
#include <cstring>

#include "foundation/base/le_bytes.h"
#include "foundation/base/session_channels.h"
#include "foundation/elements/properties/record_signatures.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/records/record_layout.h"
#include "richtext/engine/properties/property_cases.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {

namespace {

constexpr std::uint32_t kHotspotNoBorder = 0x08;
constexpr std::uint32_t kNamedElementNameMax = 127;

// A text of at most `length` bytes (stopping at a NUL) as ResultText1.
void SetResult(OperationState* state, const std::uint8_t* text, std::size_t length) {
  char* out = ResultText1(state->session);
  std::size_t n = 0;
  while (n < length && n + 1 < kResultTextSize && text[n] != 0) ++n;
  std::memcpy(out, text, n);
  out[n] = '\0';
}

}  // namespace

// op::kHotspotBorderGet: "FALSE" when the first hotspot begin has no border.
Status CaseHotspotBorderGet(ProcessorFrame& frame, OperationState* state) {
  if (state->targetDone != 0 || !IsHotspotBeginRecord(frame.signature) || frame.length < 12) return 0;
  state->targetDone = 1;
  SetResultText(ResultText1(state->session), (GetU32(frame.record, 8) & kHotspotNoBorder) != 0 ? "FALSE" : "TRUE");
  return 0;
}

// op::kHotspotBorderSet: the border of every hotspot begin, on (arg2 set) or off.
Status CaseHotspotBorderSet(ProcessorFrame& frame, OperationState* state) {
  if (!IsHotspotBeginRecord(frame.signature) || frame.length < 12) return 0;
  const std::uint32_t flags = GetU32(frame.record, 8);
  const std::uint32_t changed = state->arg2 == 0 ? flags | kHotspotNoBorder : flags & ~kHotspotNoBorder;
  PutU32(frame.record, 8, changed);
  MarkItemModified(state);
  return 0;
}

// op::kPabIdGet: the id of the first paragraph definition, reference or style name.
Status CasePabIdGet(ProcessorFrame& frame, OperationState* state) {
  if (state->targetDone != 0) return 0;
  std::uint32_t offset = 0;
  if (frame.signature == SigPabDefinition) offset = 4;
  else if (frame.signature == SigPabReference) offset = 2;
  else if (frame.signature == SigStyleName) offset = 8;
  if (offset == 0 || offset + 2 > frame.length) return 0;
  ChunkSessionOf(state->session)->paragraphId = GetU16(frame.record, offset);
  state->targetDone = 1;
  return 0;
}

// op::kStyleNameGet: the name of the first named style.
Status CaseStyleNameGet(ProcessorFrame& frame, OperationState* state) {
  if (state->targetDone != 0 || frame.signature != SigStyleName || frame.length < 10) return 0;
  SetResult(state, frame.record + 10, frame.length - 10);
  state->targetDone = 1;
  return 0;
}

// op::kTableFitGet: whether the first table fits the window; both begin forms count.
Status CaseTableFitGet(ProcessorFrame& frame, OperationState* state) {
  if (state->targetDone != 0 || !IsTableBeginSignature(frame.signature) || frame.length < 14) return 0;
  SetResultText(ResultText1(state->session), (GetU16(frame.record, 12) & 0x01) != 0 ? "TRUE" : "FALSE");
  state->targetDone = 1;
  return 0;
}

// op::kRowLabelGet: the first row label.
Status CaseRowLabelGet(ProcessorFrame& frame, OperationState* state) {
  if (state->targetDone != 0 || frame.signature != SigNamedElement || frame.length <= kNamedElementName) return 0;
  const std::uint32_t room = frame.length - kNamedElementName;
  SetResult(state, frame.record + kNamedElementName, room < kNamedElementNameMax ? room : kNamedElementNameMax);
  state->targetDone = 1;
  return 0;
}

// op::kTargetFrameGet: the name of the first target frame.
Status CaseTargetFrameGet(ProcessorFrame& frame, OperationState* state) {
  if (state->targetDone != 0 || frame.signature != SigTargetFrame || frame.length < 12) return 0;
  std::uint32_t n = GetU16(frame.record, 4);
  if (12 + n > frame.length) n = frame.length - 12;
  char* out = ResultText1(state->session);
  if (n >= kResultTextSize) n = kResultTextSize - 1;
  std::memcpy(out, frame.record + 12, n);
  out[n] = '\0';
  state->targetDone = 1;
  return 0;
}

}  // namespace vorta
