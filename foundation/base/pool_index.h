// The tracked allocator's index over its pool list (used by memory.cpp only).
//
// The pool list stays the record of every block in size order; the index
// answers the allocator's questions without walking it: which free block of
// a size class is the newest or the oldest, how many are free, and which
// block starts at an address.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/base/memory.h"

namespace vorta {

constexpr int kPoolClassCount = 20;

// Size of each class, ascending: every platform-sized block has one of them.
extern const std::uint32_t kPoolClasses[kPoolClassCount];
// Index of a size in kPoolClasses, or -1.
int PoolClassIndex(std::uint32_t size);

// Open-addressing map from a block's data address to its record.
class AddressMap {
 public:
  KeldoBlock* Find(const void* p) const;
  // Room for one more entry; std::bad_alloc leaves the map as it was. An
  // Insert after it allocates nothing.
  void Reserve();
  void Insert(const void* p, KeldoBlock* b);
  void Erase(const void* p);

 private:
  struct Slot {
    const void* key = nullptr;
    KeldoBlock* value = nullptr;
  };
  std::size_t Home(const void* p) const;
  void Grow();
  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

// The blocks of one size class, each in a slot numbered in creation order,
// with a two-level bitmap of the free ones: the newest and the oldest free
// block are the highest and lowest set bits, so every operation is O(1)
// for the sizes a session reaches.
class FreeBlocks {
 public:
  std::uint32_t count() const { return count_; }
  // Room for one more block; std::bad_alloc leaves the index as it was. A
  // Created after it allocates nothing.
  void Reserve();
  // A new block of the class: gives it the next slot.
  void Created(KeldoBlock* b);
  void SetFree(KeldoBlock* b);
  void SetInUse(KeldoBlock* b);
  // `b` is being destroyed (free or not).
  void Destroyed(KeldoBlock* b);
  KeldoBlock* Newest() const;
  KeldoBlock* Oldest() const;

 private:
  bool RenumberDue() const;
  void Renumber();
  std::vector<KeldoBlock*> slots_;    // slot -> block; null for a destroyed one
  std::vector<std::uint64_t> bits_;   // free slots
  std::vector<std::uint64_t> words_;  // bit w: bits_[w] != 0
  std::uint32_t count_ = 0;
  std::uint32_t holes_ = 0;
};

struct KeldoPoolIndex {
  KeldoBlock* firstOfClass[kPoolClassCount] = {};  // first block of each size on the list
  FreeBlocks free[kPoolClassCount];
  KeldoBlock* tail = nullptr;
  std::uint64_t serial = 0;
  AddressMap byData;
};

}  // namespace vorta
