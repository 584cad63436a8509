/*
 * Keeps a process-wide table of heap blocks and hands out indexes into it as handles. The calls
 * that take a handle resolve it through findBlock, which turns down 0, numbers past the end and
 * slots that are not live. Allocation takes a slot and MemFree gives it back, and both adjust the
 * count behind MemLiveHandles. A lock keeps a block's address fixed by making MemRealloc refuse
 * while the count is not 0.
 */
#include "platform/core/memory.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/core_seams.h"

namespace vorta {
namespace {

struct MemBlock {
  std::uint8_t* data = nullptr;
  std::uint32_t size = 0;
  std::uint32_t locks = 0;
  std::uint16_t type = 0;
  MemFamily family = MemFamily::Current;
  bool live = false;
};

// Slot 0 is never used, so a handle of 0 means none. Freed slots are reused.
struct BlockTable {
  std::vector<MemBlock> blocks{1};
  std::vector<MemHandle> freeSlots;
};

BlockTable& blockTable() {
  static BlockTable t;
  return t;
}

// The result points into the vector, so it must not be kept across NewHandle, which may grow the
// table. The block's own data address does not move when that happens.
MemBlock* findBlock(MemHandle h) {
  BlockTable& t = blockTable();
  if (h == 0 || h >= t.blocks.size() || !t.blocks[h].live) return nullptr;
  return &t.blocks[h];
}

Status NewHandle(MemFamily family, std::uint16_t type, std::uint32_t size, bool clear, MemHandle* out) {
  if (out == nullptr) return st::kBadArgument;
  *out = 0;
  if (family == MemFamily::Classic && size > kClassicMemLimit) return st::kTooLarge;
  // One extra byte keeps a zero-size block addressable; it is zero in
  // either form, so that a text filling the block ends there.
  auto* data = static_cast<std::uint8_t*>(clear ? std::calloc(size + 1u, 1) : std::malloc(size + 1u));
  // No slot has been taken yet, so a failed allocation leaves the table and the live count as they
  // were, with the caller's handle at 0.
  if (data == nullptr) return st::kNoMemory;
  data[size] = 0;
  BlockTable& t = blockTable();
  MemHandle h;
  // The slot freed last is taken first. With none free, the new handle is the table's old length,
  // so the first one is 1.
  if (!t.freeSlots.empty()) {
    h = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    h = static_cast<MemHandle>(t.blocks.size());
    t.blocks.emplace_back();
  }
  t.blocks[h] = MemBlock{data, size, 0, type, family, true};
  ++MemLiveHandles();
  *out = h;
  return st::kOk;
}

}  // namespace

std::size_t& MemLiveHandles() {
  static std::size_t live = 0;
  return live;
}

Status MemAlloc(MemFamily family, std::uint16_t type, std::uint32_t size, MemHandle* out) {
  return NewHandle(family, type, size, true, out);
}

Status MemAllocUncleared(MemFamily family, std::uint16_t type, std::uint32_t size, MemHandle* out) {
  return NewHandle(family, type, size, false, out);
}

Status MemRealloc(MemHandle h, std::uint32_t size) {
  MemBlock* b = findBlock(h);
  if (b == nullptr) return st::kBadHandle;
  if (b->locks != 0) return st::kLocked;
  if (b->family == MemFamily::Classic && size > kClassicMemLimit) return st::kTooLarge;
  // The result goes into a local first: when realloc fails, the old block is still valid and
  // b->data must go on pointing to it.
  auto* data = static_cast<std::uint8_t*>(std::realloc(b->data, size + 1u));
  if (data == nullptr) return st::kNoMemory;
  // Growing from 10 to 20 clears 11 bytes, offsets 10 to 20, the extra byte among them, because
  // realloc leaves added bytes undefined.
  if (size > b->size) std::memset(data + b->size, 0, size + 1u - b->size);
  b->data = data;
  b->size = size;
  return st::kOk;
}

void* MemLock(MemHandle h) {
  MemBlock* b = findBlock(h);
  if (b == nullptr) return nullptr;
  ++b->locks;
  return b->data;
}

Status MemUnlock(MemHandle h) {
  MemBlock* b = findBlock(h);
  if (b == nullptr) return st::kBadHandle;
  // An unlock without a lock succeeds and leaves 0. The count is unsigned, so going below 0 would
  // wrap and make MemRealloc refuse.
  if (b->locks > 0) --b->locks;
  return st::kOk;
}

Status MemFree(MemHandle h) {
  MemBlock* b = findBlock(h);
  if (b == nullptr) return st::kBadHandle;
  std::free(b->data);
  *b = MemBlock{};
  BlockTable& t = blockTable();
  t.freeSlots.push_back(h);
  --MemLiveHandles();
  return st::kOk;
}

std::uint32_t MemSize(MemHandle h) {
  MemBlock* b = findBlock(h);
  return b == nullptr ? 0 : b->size;
}

bool MemValid(MemHandle h) { return findBlock(h) != nullptr; }

Status MemFromBytes(const void* data, std::uint32_t size, MemHandle* out) {
  Status s = MemAlloc(kMemTypeDefault, size, out);
  if (s != st::kOk) return s;
  // Null data with a non-zero size still succeeds and leaves the block zero-filled, which relies
  // on MemAlloc clearing it.
  if (size != 0 && data != nullptr) std::memcpy(findBlock(*out)->data, data, size);
  return st::kOk;
}

}  // namespace vorta
