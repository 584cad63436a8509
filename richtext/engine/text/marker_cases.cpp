// The marker cases of the processor: where the target lies, as record
// numbers or as its first and last nodes, without reading or changing
// what the records hold (but for the design export's own changes).
#include <cstring>

#include "foundation/base/le_bytes.h"
#include "foundation/base/member_ids.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/text/text_cases.h"

namespace vorta {

namespace {

using chunk_member::kExists;
using chunk_member::kFirstRecord;
constexpr std::uint32_t kPabSecondFlags = 68;
constexpr std::uint16_t kPabExportedFlag = 0x0001;
constexpr std::uint32_t kDropRecords = 1;

// The target's first and last nodes, for the rendering after the walk.
void MarkTargetNodes(OperationState* state) {
  if (state->targetStart == nullptr) state->targetStart = state->current;
  if (ChunkSessionState* cs = ChunkSessionOf(state->session)) {
    cs->markedStart = state->targetStart;
    cs->markedEnd = state->current;
  }
}

}  // namespace

// op::kLocate: the first and the last record number of the target; Exists and
// FirstRecord are answered at the first record.
Status CaseTargetRecords(ProcessorFrame&, OperationState* state) {
  ChunkSessionState* cs = ChunkSessionOf(state->session);
  if (cs == nullptr) return lib::kNoMemory;
  if (cs->foundTarget[0] == 0) {
    cs->foundTarget[0] = state->recordNumber;
    if (state->arg1 == kFirstRecord || state->arg1 == kExists) return walk::kEnd;
  }
  cs->foundTarget[1] = state->recordNumber;
  return 0;
}

// chunk_member::kGenerateXML: the target's nodes marked for the chunk's renderer.
Status CaseGenerateXml(ProcessorFrame&, OperationState* state) {
  MarkTargetNodes(state);
  return 0;
}

// op::kDesignToHtml: marked as for chunk_member::kGenerateXML; the export
// either leaves the target's records out or flags its paragraph definitions as
// exported.
Status CaseDesignToHtml(ProcessorFrame& frame, OperationState* state) {
  MarkTargetNodes(state);
  if (state->arg1 == kDropRecords) {
    frame.length = 0;
    return 0;
  }
  if (frame.signature != SigPabDefinition || frame.length < kPabSecondFlags + 2) return 0;
  // A copy: a failed run leaves the item's own records as they were.
  const std::uint8_t* from = frame.record;
  const std::uint32_t length = frame.length;
  std::uint8_t* copy = AllocateFrameRecord(frame, length);
  if (copy == nullptr) return lib::kNoMemory;
  std::memcpy(copy, from, length);
  PutU16(copy, kPabSecondFlags, static_cast<std::uint16_t>(GetU16(copy, kPabSecondFlags) | kPabExportedFlag));
  return 0;
}

}  // namespace vorta
