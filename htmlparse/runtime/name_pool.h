// The element and attribute names of one parse, each kept once: a token's
// name points into the pool, so that reading a tag whose names were seen
// before takes no memory.
#pragma once

#include <cstdint>
#include <string_view>

namespace vorta {

struct NameChunk;

struct NamePool {
  struct Slot {
    const char* text = nullptr;  // null: free
    std::uint32_t hash = 0;
    std::uint32_t length = 0;
  };
  Slot* slots = nullptr;       // open addressing, a power of two of them
  std::uint32_t capacity = 0;
  std::uint32_t count = 0;
  NameChunk* chunks = nullptr;  // the names' bytes
};

// The pool's zero-terminated copy of `name` up to its first zero byte (as
// a C string reads it), made on first use; null when memory is short.
const char* PoolName(NamePool* pool, std::string_view name);
// Frees the pool's names; the pool is empty again.
void FreeNamePool(NamePool* pool);

}  // namespace vorta
