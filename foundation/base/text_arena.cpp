/*
 * Keeps NUL-terminated copies of texts in a chain of growing blocks, newest first, filled from
 * front to back. A text over kTextArenaLongest gets its own allocation, which the arena does not
 * record: TextArenaFree leaves it alone, so its holder has to pass it to TextArenaRelease. For a
 * text inside a block, release does nothing and the memory stays until the whole arena is freed.
 */
#include "foundation/base/text_arena.h"

#include <cstring>

#include "foundation/base/memory.h"

namespace vorta {

namespace {

constexpr char kSource[] = "textarena";
// Each block is twice the one before, up to the largest: a long run of
// texts takes few blocks, and finding a text's block stays short.
constexpr std::uint32_t kFirstBlock = 16384;
constexpr std::uint32_t kLargestBlock = 1u << 20;
// A block begins with the link to the one before and its own size.
constexpr std::uint32_t kLinkSize = sizeof(std::uint8_t*);
constexpr std::uint32_t kArenaHeaderSize = kLinkSize + 8;

std::uint8_t* Previous(const std::uint8_t* block) {
  std::uint8_t* previous = nullptr;
  std::memcpy(&previous, block, kLinkSize);
  return previous;
}

std::uint32_t BlockSize(const std::uint8_t* block) {
  if (block == nullptr) return 0;
  std::uint32_t size = 0;
  std::memcpy(&size, block + kLinkSize, sizeof size);
  return size;
}

}  // namespace

char* TextArenaCopy(KeldoSession* session, TextArena* arena, const void* text, std::uint32_t length) {
  if (arena == nullptr) return nullptr;
  char* copy = nullptr;
  if (length > kTextArenaLongest) {
    copy = static_cast<char*>(KeldoAllocate(session, __LINE__, kSource, length + 1, 0));
  } else {
    // What is left of the old block stays unused. A new block is not tested for room again, so
    // kTextArenaLongest plus the NUL and the header must fit in kFirstBlock.
    if (arena->block == nullptr || arena->used + length + 1 > BlockSize(arena->block)) {
      const std::uint32_t last = BlockSize(arena->block);
      const std::uint32_t size = last == 0 ? kFirstBlock : last < kLargestBlock ? 2 * last : kLargestBlock;
      auto* block = static_cast<std::uint8_t*>(KeldoAllocate(session, __LINE__, kSource, size, 0));
      // The arena has not been changed yet, so after a failed allocation its earlier texts and its
      // write position still hold.
      if (block == nullptr) return nullptr;
      std::memcpy(block, &arena->block, kLinkSize);
      std::memcpy(block + kLinkSize, &size, sizeof size);
      arena->block = block;
      arena->used = kArenaHeaderSize;
    }
    copy = reinterpret_cast<char*>(arena->block + arena->used);
    arena->used += length + 1;
  }
  if (copy == nullptr) return nullptr;
  if (length != 0) std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

bool TextArenaHolds(const TextArena* arena, const void* text) {
  if (arena == nullptr || text == nullptr) return false;
  const auto* p = static_cast<const std::uint8_t*>(text);
  for (const std::uint8_t* block = arena->block; block != nullptr; block = Previous(block))
    if (p >= block && p < block + BlockSize(block)) return true;
  return false;
}

void TextArenaRelease(KeldoSession* session, const TextArena* arena, const void* text) {
  if (text == nullptr || TextArenaHolds(arena, text)) return;
  KeldoFree(session, __LINE__, kSource, const_cast<void*>(text));
}

void TextArenaFree(KeldoSession* session, TextArena* arena) {
  if (arena == nullptr) return;
  for (std::uint8_t* block = arena->block; block != nullptr;) {
    // The link lies inside the block, so it is read before the block is freed.
    std::uint8_t* previous = Previous(block);
    KeldoFree(session, __LINE__, kSource, block);
    block = previous;
  }
  arena->block = nullptr;
  arena->used = 0;
}

// The blocks stay where they are, so pointers to their texts remain valid under the new arena.
// `to` must hold no blocks beforehand, because its chain is overwritten without being freed.
void TextArenaMove(TextArena* from, TextArena* to) {
  if (from == nullptr || to == nullptr || from == to) return;
  *to = *from;
  from->block = nullptr;
  from->used = 0;
}

}  // namespace vorta
