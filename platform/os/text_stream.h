// Text-mode C streams: LF written as CR LF, CR LF read as LF.
#pragma once

#include <cstdio>

namespace vorta {

// Wraps an open binary stream; the result owns it (closing it closes both).
// Null when the wrapper cannot be made (the stream is then still open).
std::FILE* OpenTextStream(std::FILE* raw, const char* mode);

}  // namespace vorta
