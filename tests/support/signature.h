// Test support: the signature block the platform makes for some data, to
// compare with a block a record carries.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/memory.h"
#include "platform/store/names/sign.h"

namespace vorta::test_support {

// The block signing `length` bytes at `data` gives under the current key and
// user; empty when nothing can be signed.
inline std::string SignatureOf(const void* data, std::uint32_t length) {
  MemHandle h = 0;
  if (SignData(data, length, &h) != 0) return {};
  std::string block(static_cast<const char*>(MemLock(h)), MemSize(h));
  MemFree(h);
  return block;
}

}  // namespace vorta::test_support
