// The copy rule shared by the id-table and error-table lookups.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "foundation/base/copy_cut.h"

namespace vorta {

// Clears `size` bytes of `buffer` and copies `text` into it, cut so that a
// NUL always follows; returns the length copied.
inline std::size_t CopyIdText(std::string_view text, char* buffer, std::size_t size) {
  if (buffer == nullptr || size == 0) return 0;
  std::memset(buffer, 0, size);
  return CopyCut(buffer, size, text);
}

}  // namespace vorta
