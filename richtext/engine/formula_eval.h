// Formula evaluation against one note, the result formatted as text.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

struct KeldoSession;

// Runs the formula (source text, or compiled with `compiled` set) against
// the note, or through the caller's running computation, and writes the
// result as text into `out` (`size` bytes; after its text with `append`).
// `resultType` (may be null) receives the result's data type.
Status EvaluateFormula(KeldoSession* session, NoteHandle note, const char* formula, std::uint16_t length,
                       std::uint32_t computation, std::uint16_t* resultType, char* out, std::uint32_t size,
                       std::uint32_t append, std::uint16_t timeFormat, std::uint32_t compiled);

}  // namespace vorta
