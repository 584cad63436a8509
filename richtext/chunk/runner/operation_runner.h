// richtext/chunk/runner/:
// The chunk's road into the operation engine and what a run hands over:
// the operation codes, the target kinds, the session's hand-over values and
// the runner the engine installs. The hand-over values live beside the
// session (made on first use, freed with it), a few flags per thread; the
// runner is process-wide: installed when the library starts, it stays until
// the process ends.
//
// The chunk's road into the operation engine.
//
// The chunk class sits below the engine and cannot name it; the engine
// installs its run here when the library starts (InstallOperationEngine).
// Every chunk operation goes through RunChunkOperation.
//
// Arguments: the opcode is a member id (2301-2836) or an internal code
// (1-95); arg1 to arg4 and the two texts mean what the operation says;
// extraClauses are chained after the chunk's own definition for this run
// only; extra is the operation's pointer argument (a source chunk, ...).
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "foundation/base/status.h"

namespace vorta {

class KeldoRTChunk;
struct ElementSpecClause;

using OperationRunnerFn = Status (*)(KeldoRTChunk* chunk, NoteHandle noteHandle, std::uint16_t opCode,
                                     std::uint32_t arg1, std::uint32_t arg2, std::uint32_t arg3,
                                     std::uint32_t arg4, const char* text1, const char* text2,
                                     ElementSpecClause* extraClauses, void* extra);

// Installs the engine's run (null takes it away again).
void InstallOperationRunner(OperationRunnerFn runner);

// The installed engine, or a "not built" failure (never a success) when none is installed.
Status RunChunkOperation(KeldoRTChunk* chunk, NoteHandle noteHandle, std::uint16_t opCode,
                         std::uint32_t arg1, std::uint32_t arg2, std::uint32_t arg3, std::uint32_t arg4,
                         const char* text1, const char* text2, ElementSpecClause* extraClauses, void* extra);

// Whether an operation rewrites the item (internal codes, property ids
// and member ids): the engine writes only for these, and the executor
// reads an item connected in MIME form without converting it for the rest.
bool OperationModifies(std::uint16_t opCode, std::uint32_t arg1);

}  // namespace vorta
