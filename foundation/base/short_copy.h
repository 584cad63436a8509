// CopyShort: memcpy for the few bytes most records and text pieces hold,
// without a call.
#pragma once

#include <cstddef>
#include <cstring>

namespace vorta {

// Copies `length` bytes between buffers that do not overlap. Two moves of a
// fixed size that overlap in the middle cover any length from that size to
// twice it; longer copies go to memcpy.
inline void CopyShort(void* to, const void* from, std::size_t length) {
  auto* out = static_cast<unsigned char*>(to);
  const auto* in = static_cast<const unsigned char*>(from);
  const auto twice = [&](std::size_t size) {
    std::memcpy(out, in, size);
    std::memcpy(out + length - size, in + length - size, size);
  };
  // The shortest first: most copies are records of a few bytes.
  if (length <= 16) {
    if (length >= 8) twice(8);
    else if (length >= 4) twice(4);
    else if (length >= 2) twice(2);
    else if (length == 1) out[0] = in[0];
  } else if (length <= 32) {
    twice(16);
  } else if (length <= 64) {
    twice(32);
  } else {
    std::memcpy(out, in, length);
  }
}

}  // namespace vorta
