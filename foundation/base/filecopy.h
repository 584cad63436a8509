// Copying a file byte for byte.
#pragma once

#include <cstdint>

namespace vorta {

// 1 when the whole file was copied. On any read, write or close failure the
// partial target is removed and the result is 0.
std::uint32_t CopyFileContents(const char* source, const char* target);

}  // namespace vorta
