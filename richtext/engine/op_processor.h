// The per-record processor of the operation engine and the frame its cases
// work in.
//
// ProcessRecordForOperation applies the run's operation to one record of a
// target. Its prologue drops records up to the skip-through number, then it
// picks the case of the operation code from the catalogue (op_catalogue.h).
// A case never writes the current record itself: it changes the frame's
// record in place, points the frame at a replacement (an owned block, the
// session's conversion buffer or the state's scratch record) or sets the
// frame's length to 0 to drop it; it may write further records before it
// through the state's writer. The common exit then writes what the frame
// holds (rewriting runs only) and releases the owned block.
//
// A case returns 0 to go on (the exit runs and its status is the result).
// Any other status (walk::kEnd: end the walk with success; lib::kNoMemory; a writer's
// failure) ends the record at once: nothing is written for it, and an
// owned block is still released.
#pragma once

#include <cstdint>

#include "foundation/base/memory.h"
#include "foundation/base/status.h"
#include "richtext/engine/op_state.h"

namespace vorta {

struct ProcessorFrame {
  KeldoSession* session = nullptr;
  std::uint8_t* record = nullptr;        // current record (memory form, header first)
  std::uint16_t signature = 0;           // current signature
  std::uint32_t length = 0;              // current length; 0 drops the record
  const std::uint8_t* original = nullptr;  // the record as the walk handed it
  std::uint32_t originalLength = 0;
  KeldoBlock* ownedBlock = nullptr;      // replacement block released at the exit
  bool ownsBlock = false;
  Status status = 0;
};

using OperationCaseFn = Status (*)(ProcessorFrame& frame, OperationState* state);

// The processor (catalogue dispatch and common exit).
Status ProcessRecordForOperation(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length,
                                 OperationState* state);
// The processor's step for a record whose case only drops it, without the
// case: the same exit as ProcessRecordForOperation's.
Status DropRecordForOperation(OperationState* state);
// Element insertion at the edges of a target.
Status InsertElementsBefore(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length,
                            OperationState* state);
Status InsertElementsAfter(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length,
                           OperationState* state);

// A zero-filled tracked block of at least `size` bytes (rounded up to even)
// that the frame owns and the exit releases; the frame's record points at
// it. Null when memory is short: the case then returns lib::kNoMemory.
std::uint8_t* AllocateFrameRecord(ProcessorFrame& frame, std::uint32_t size);

// Points the frame at a replacement record (not owned) of `length` bytes.
void ReplaceFrameRecord(ProcessorFrame& frame, std::uint8_t* record, std::uint32_t length);

}  // namespace vorta
