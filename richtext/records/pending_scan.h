// Entries of parts of the library not built yet that the record scans,
// searches and the record-run dispatch call. Each has its real signature and
// an honest body in pending_scan.cpp that fails with a status; they move to
// their own modules (chunk class, operation engine) when those are built.
#pragma once

#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

class KeldoRTChunk;
struct RecordWalk;

// Chunk class: raises ActOnReplaceText with the found text; *replacement and
// *replacementLength receive the text the script answers (the found text
// when it leaves it alone). Fails until the chunk class is built.
Status RaiseActOnReplaceText(KeldoRTChunk* chunk, const char* found, std::uint16_t foundLength,
                             const char** replacement, std::uint16_t* replacementLength);

// Operation engine: stands for InsertElementsBefore, ProcessRecordForOperation
// and InsertElementsAfter when a walk has no processors of its own. Fails
// until the engine is built.
Status PendingEngineProcessor(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length,
                              RecordWalk* walk);

}  // namespace vorta
