// collection/core/base/:
// What the collection object is built on, knowing nothing of it: the block
// pool its entries come from and the flat index of its entries by note UNID,
// the presence tests of the C strings that script arguments arrive as, a
// document's thread read from a view's index, and the design pattern that
// finds view notes.
//
// Entries by note UNID in one flat open-addressing table (linear probing,
// at most half full), so that a duplicate check costs one or two probes of
// a single array however large the collection grows. Reserve it to the
// count an add expects and it never rehashes during that add.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/ids.h"

namespace vorta {

struct CollectionEntry;

class UnidIndex {
 public:
  // Room for `count` entries without growing.
  void Reserve(std::size_t count);
  CollectionEntry* Find(const Unid& unid) const;
  // Adds the entry unless the UNID is there already (the earlier entry stays).
  void InsertIfAbsent(const Unid& unid, CollectionEntry* entry);
  // Empties the table and keeps its room.
  void Clear();
  std::size_t size() const { return used_; }

 private:
  struct Slot {
    Unid unid;
    CollectionEntry* entry = nullptr;  // null: free
  };
  static std::size_t Hash(const Unid& unid);
  void Rehash(std::size_t capacity);
  std::vector<Slot> slots_;  // a power of two in size, or empty
  std::size_t used_ = 0;
};

}  // namespace vorta
