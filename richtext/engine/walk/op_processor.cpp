// The per-record processor's parts that are not on every record's way:
// the catalogue look-up, the drop without a case and the frame's own
// records. The processor itself is inline (op_processor.h).
#include "richtext/engine/walk/op_processor.h"

#include "richtext/engine/walk/engine_catalogues.h"

namespace vorta {

namespace processor_detail {

const OperationCase* FindStateCase(OperationState* state) {
  state->opCase = FindOperationCase(state->opCode);
  state->caseCode = state->opCode;
  state->caseKnown = 1;
  return state->opCase;
}

}  // namespace processor_detail

Status DropRecordForOperation(OperationState* state) {
  using namespace processor_detail;
  if (state == nullptr) return lib::kMissing;
  ProcessorFrame frame;
  frame.session = state->session;
  Skipped(state);
  return Exit(frame, state);
}

std::uint8_t* AllocateFrameRecord(ProcessorFrame& frame, std::uint32_t size) {
  const std::uint32_t even = (size + 1u) & ~1u;
  KeldoBlock* block = KeldoAllocateSmallBlock(frame.session, __LINE__, "rtproc", even, 1);
  if (block == nullptr || block->data == nullptr) {
    if (block != nullptr) KeldoReleaseBlock(frame.session, block);
    return nullptr;
  }
  processor_detail::ReleaseOwned(frame);
  frame.ownedBlock = block;
  frame.ownsBlock = true;
  frame.record = static_cast<std::uint8_t*>(block->data);
  return frame.record;
}

void ReplaceFrameRecord(ProcessorFrame& frame, std::uint8_t* record, std::uint32_t length) {
  frame.record = record;
  frame.length = length;
}

}  // namespace vorta
