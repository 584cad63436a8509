// Copying a file byte for byte.
#pragma once

#include <cstdint>

namespace vorta {

// 1 when the whole file was copied; both names go through the platform's
// file services (a name outside their roots copies nothing). On any read, write or close failure the
// partial target is removed and the result is 0.
std::uint32_t CopyFileContents(const char* source, const char* target);

}  // namespace vorta
