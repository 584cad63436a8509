// collection/core/base/:
// What the collection object is built on, knowing nothing of it: the block
// pool its entries come from and the flat index of its entries by note UNID,
// the presence tests of the C strings that script arguments arrive as, and
// a document's thread read from a view's index.
//
// Entries by note UNID in one flat open-addressing table (linear probing,
// at most half full), so that a duplicate check costs one or two probes of
// a single array however large the collection grows. Reserve it to the
// count an add expects and it never rehashes during that add. A run of
// many entries goes in by home slot (InsertRun), so that it walks the
// table front to back once instead of missing the cache at every entry.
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
  struct Item {
    Unid unid;
    CollectionEntry* entry = nullptr;
  };
  // InsertIfAbsent of each item of the run, in its order for a shared UNID.
  void InsertRun(const std::vector<Item>& run);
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
  // Probes from slot `home` of the table, which has room for one more.
  void Place(std::size_t home, const Unid& unid, CollectionEntry* entry);
  std::vector<Slot> slots_;  // a power of two in size, or empty
  std::size_t used_ = 0;
};

}  // namespace vorta
