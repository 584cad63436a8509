// A prepared row appended at the end of the target table, and the formula
// of the target's first formula hotspot read and written.
#include <cstring>

#include "foundation/base/le_bytes.h"
#include "foundation/base/session.h"
#include "foundation/elements/names/element_kinds.h"
#include "foundation/elements/properties/record_signatures.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/builders/build_hotspot.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/records/record_layout.h"
#include "richtext/engine/walk/insert_steps.h"
#include "richtext/engine/tables/table_cases.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {

namespace {

constexpr std::uint16_t kFormulaHotspotType = 3;
constexpr std::uint32_t kExtensionRowCount = 8;

bool IsFormulaHotspot(const ProcessorFrame& frame) {
  if (!IsHotspotBeginRecord(frame.signature) || frame.length < kHotspotFixed) return false;
  return GetU16(frame.record, 4) == kFormulaHotspotType || (GetU32(frame.record, 8) & kHotspotFormula) != 0;
}

// The formula's bytes that the record holds.
std::uint32_t HotspotFormulaLength(const ProcessorFrame& frame) {
  const std::uint32_t n = GetU16(frame.record, 12);
  return n <= frame.length - kHotspotFixed ? n : frame.length - kHotspotFixed;
}

}  // namespace

// chunk_member::kAppendRow: the row before the end of the target's table, counted in its
// extension record.
Status CaseAppendRow(ProcessorFrame& frame, OperationState* state) {
  if (AppendModeOf(state) == 0) return 0;
  const std::int32_t depth = state->tableDepth();
  const auto level = static_cast<std::int32_t>(state->rowTableDepth);
  if (IsTableEndSignature(frame.signature) && depth == level && state->targetDone == 0) {
    if (Status s = CopyRow(state); s != 0) return s;
    state->targetDone = 1;
    MarkItemModified(state);
    return 0;
  }
  // Only the extension of the table that gets the row counts it; one of a
  // table nested inside keeps its count.
  const bool tableChunk =
      state->chunk != nullptr && state->chunk->targetType == static_cast<std::uint16_t>(ElementKind::Table);
  if (frame.signature == SigTableExtension && frame.length > kExtensionRowCount && tableChunk && depth == level + 1 &&
      frame.record[kExtensionRowCount] < 0xFF) {
    ++frame.record[kExtensionRowCount];
    MarkItemModified(state);
  }
  return 0;
}

// op::kActionFormulaGet: the formula of the first formula hotspot, into the conversion buffer.
Status CaseActionFormulaGet(ProcessorFrame& frame, OperationState* state) {
  if (state->targetDone != 0 || !IsFormulaHotspot(frame)) return 0;
  KeldoSession* session = state->session;
  std::uint32_t n = HotspotFormulaLength(frame);
  if (n >= kConvertTextSize) n = kConvertTextSize - 1;
  std::memcpy(session->ConvertText, frame.record + kHotspotFixed, n);
  session->resultLength = static_cast<std::uint16_t>(n);
  state->targetDone = 1;
  return 0;
}

// op::kActionFormulaSet: the formula of the first formula hotspot, from the conversion
// buffer. A signature over the old formula no longer holds: it is dropped
// with its flag.
Status CaseActionFormulaSet(ProcessorFrame& frame, OperationState* state) {
  if (state->targetDone != 0 || !IsFormulaHotspot(frame)) return 0;
  KeldoSession* session = state->session;
  const std::uint32_t n = session->resultLength < kConvertTextSize ? session->resultLength : 0;
  const bool signedRecord = (GetU32(frame.record, 8) & kHotspotSigned) != 0;
  const std::uint32_t length = (kHotspotFixed + n + 1u) & ~1u;
  if (n == GetU16(frame.record, 12) && kHotspotFixed + n <= frame.length) {
    std::memcpy(frame.record + kHotspotFixed, session->ConvertText, n);
    if (signedRecord) {
      if (length < frame.length) std::memset(frame.record + kHotspotFixed + n, 0, length - kHotspotFixed - n);
      frame.length = length;
      PutU16(frame.record, 2, static_cast<std::uint16_t>(length));
    }
  } else {
    if (length > kMaxMemoryRecord) return lib::kRefused;
    const std::uint8_t* old = frame.record;
    std::uint8_t* copy = AllocateFrameRecord(frame, length);
    if (copy == nullptr) return lib::kNoMemory;
    std::memcpy(copy, old, kHotspotFixed);
    std::memcpy(copy + kHotspotFixed, session->ConvertText, n);
    PutU16(copy, 12, static_cast<std::uint16_t>(n));
    PutU16(copy, 2, static_cast<std::uint16_t>(length));
    frame.length = length;
  }
  if (signedRecord) PutU32(frame.record, 8, GetU32(frame.record, 8) & ~kHotspotSigned);
  state->targetDone = 1;
  MarkItemModified(state);
  return 0;
}

}  // namespace vorta
