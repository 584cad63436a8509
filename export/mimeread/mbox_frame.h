// One message as an entry of an mbox file: the "From " separator line
// first, and every line that begins "From " (after any ">") quoted with
// one ">" more (mboxrd), so that readers find the message and its lines.
#pragma once

#include <cstdio>
#include <ctime>
#include <string_view>

#include "platform/core/status.h"

namespace vorta {

// The ">" that stand before "From " at the start of `line` (0 for an
// envelope line itself), or npos when the line is none of these.
std::size_t EnvelopeQuotes(std::string_view line);

// Writes the separator (dated `when`, UTC), the quoted message and the
// empty line that ends the entry. st::kIoError when a write fails.
Status WriteMboxEntry(std::FILE* file, std::string_view message, std::time_t when);

}  // namespace vorta
