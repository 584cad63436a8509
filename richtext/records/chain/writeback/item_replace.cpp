// Replacing the items of a name: append first, delete after.
#include "richtext/records/chain/writeback/item_replace.h"

#include <algorithm>
#include "foundation/base/status.h"

namespace vorta {

namespace {

std::uint16_t NameLength(const std::string& name) { return static_cast<std::uint16_t>(name.size()); }

}  // namespace

Status CollectItemBlocks(NoteHandle note, const char* name, std::vector<BlockId>* out) {
  out->clear();
  const std::string n = name != nullptr ? name : "";
  BlockId item;
  Status status = ItemInfo(note, n.c_str(), NameLength(n), &item, nullptr, nullptr, nullptr);
  // Each block found is the starting point for the next look-up, so item is both input and output
  // here.
  while (status == 0) {
    out->push_back(item);
    status = ItemInfoNext(note, item, n.c_str(), NameLength(n), &item, nullptr, nullptr, nullptr);
  }
  // The walk ends only on a non-zero status. kNoItem is its normal end, also when nothing was
  // found, and becomes 0.
  return (status & kStatusMask) == lib::kNoItem ? 0 : status;
}

Status ItemReplacement::Begin(NoteHandle note, const char* name) {
  note_ = note;
  name_ = name != nullptr ? name : "";
  kept_ = 0;
  return CollectItemBlocks(note_, name_.c_str(), &old_);
}

Status ItemReplacement::Append(std::uint16_t type, const void* value, std::uint32_t length, std::uint16_t flags) {
  return ItemAppend(note_, flags, name_.c_str(), NameLength(name_), type, value, length);
}

Status ItemReplacement::Commit() {
  Status first = 0;
  // After Keep(2) with five found, blocks 2 to 4 go. A failed delete does not stop the others.
  for (std::size_t i = kept_; i < old_.size(); ++i) {
    const Status status = ItemDeleteBlock(note_, old_[i]);
    if (status != 0 && first == 0) first = status;
  }
  old_.clear();
  kept_ = 0;
  return first;
}

// New items are told by difference: if Begin found A and B and the note now holds A, B and C, C
// goes. Needs a Begin that returned 0, and must not follow Commit, whose emptied old_ would make
// every item look new.
void ItemReplacement::Rollback() {
  std::vector<BlockId> now;
  CollectItemBlocks(note_, name_.c_str(), &now);
  for (const BlockId& block : now)
    if (std::find(old_.begin(), old_.end(), block) == old_.end()) ItemDeleteBlock(note_, block);
}

}  // namespace vorta
