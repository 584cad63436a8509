// The one road of every chunk operation into the item's records.
//
// ExecuteChunkOperation checks that the chunk's item is connected and still
// in its note, narrows the chunk by an extra definition for this call only,
// runs the engine (operation_runner.h) and leaves the outcome in the
// chunk's status: 0, or the failure. "No target" (1298) is not a failure
// and saves nothing; a clean run on an item that saves automatically saves
// the note.
//
// Operation codes: member ids of the chunk's methods and properties
// (2301-2836) or internal codes 1-95 (chunk_opcodes.h).
#pragma once

#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

class KeldoRTChunk;

void ExecuteChunkOperation(KeldoRTChunk* chunk, std::uint16_t opCode, std::uint32_t arg1, std::uint32_t arg2,
                           std::uint32_t arg3, std::uint32_t arg4, const char* text1, const char* text2,
                           const char* extraDefinition, void* extra);

// The item-level matching methods use it for an item connected in MIME
// form, which the engine does not process: the chunk's status says so.
void ExecuteChunkOperationForItem(KeldoRTChunk* chunk, std::uint16_t opCode, std::uint32_t arg1,
                                  std::uint16_t arg2, std::uint32_t arg3, std::uint32_t arg4,
                                  const char* text1, const char* text2, const char* extraDefinition);

}  // namespace vorta
