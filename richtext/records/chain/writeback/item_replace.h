// Replacing every item of a name in an open note without a moment in which
// the note holds neither the old items nor the new ones: the new items are
// appended first, and the old ones deleted only when every append worked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/ids.h"
#include "platform/core/status.h"
#include "platform/store/core/item.h"

namespace vorta {

// Every item block of a name, in the note's order (none: empty, status 0).
Status CollectItemBlocks(NoteHandle note, const char* name, std::vector<BlockId>* out);

class ItemReplacement {
 public:
  // Remembers the items of the name that the note holds now.
  Status Begin(NoteHandle note, const char* name);
  // The items of the name that Begin found.
  std::size_t Found() const { return old_.size(); }
  // The first `count` of them stay: they hold what new ones would.
  void Keep(std::size_t count) { kept_ = count < old_.size() ? count : old_.size(); }
  // Appends one new item of the name (`value` without its type word).
  Status Append(std::uint16_t type, const void* value, std::uint32_t length, std::uint16_t flags = 0);
  // Every append worked: the old items go. The first failed delete is returned.
  Status Commit();
  // Something failed: the new items go, the old ones stay.
  void Rollback();

 private:
  NoteHandle note_ = 0;
  std::string name_;
  std::vector<BlockId> old_;
  std::size_t kept_ = 0;
};

}  // namespace vorta
