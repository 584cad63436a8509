// The item list of an open note: values held in memory handles, and the
// table from value handles to their notes.
#include <cstring>
#include <vector>

#include "platform/store/base/bytes.h"
#include "platform/store/base/store_status.h"
#include "platform/store/core/store_internal.h"
#include "platform/text/ascii_case.h"

namespace vorta::store {
namespace {

// The note of each value handle (0: none), indexed by the handle. Memory
// handles are the small slot numbers of one table whose slots are reused,
// so this stays as long as the most blocks ever live at once, and an item
// costs one word here rather than a node of a hash table.
std::vector<NoteHandle>& owners() {
  static std::vector<NoteHandle> m;
  return m;
}

void SetOwner(MemHandle value, NoteHandle note) {
  auto& m = owners();
  if (value >= m.size()) {
    if (note == 0) return;
    m.resize(std::size_t{value} + 1);
  }
  m[value] = note;
}

}  // namespace

NoteRecord* NoteOfValue(MemHandle value) {
  const auto& m = owners();
  if (value >= m.size() || m[value] == 0) return nullptr;
  Status s;
  return FindNote(m[value], &s);
}

std::size_t NameLength(const char* name, std::uint16_t nameLen) {
  if (name == nullptr) return 0;
  return nameLen != 0 ? nameLen : std::strlen(name);
}

bool NameMatches(const Item& item, const char* name, std::size_t nameLen) {
  return name == nullptr || AsciiEqualNoCase(item.name, std::string_view(name, nameLen));
}

long ItemIndex(NoteRecord& note, BlockId block) {
  if (block.pool == 0) return -1;
  if (note.cursor < note.items.size() && note.items[note.cursor].value == block.pool)
    return static_cast<long>(note.cursor);
  long i = 0;
  for (const Item& it : note.items) {
    if (it.value == block.pool) return i;
    ++i;
  }
  return -1;
}

long FindItem(NoteRecord& note, std::string_view name, std::size_t from) {
  if (from >= note.items.size()) return -1;
  long i = static_cast<long>(from);
  for (auto it = note.items.begin() + i; it != note.items.end(); ++it, ++i)
    if (!it->sealed() && AsciiEqualNoCase(it->name, name)) return i;
  return -1;
}

std::span<std::uint8_t> ValueBytes(const Item& item) {
  if (item.value == 0) return {};
  // Item values are never resized while they belong to the note, so the
  // address stays valid after the unlock.
  auto* p = static_cast<std::uint8_t*>(MemLock(item.value));
  if (p == nullptr) return {};
  MemUnlock(item.value);
  std::uint32_t n = std::min(item.length, MemSize(item.value));
  return {p, n};
}

Status AdoptValue(NoteRecord& note, std::size_t at, std::string_view name, std::uint16_t flags,
                  MemHandle value, std::uint32_t length) {
  if (name.size() > kMaxNameLen) return st::kNameTooLong;
  Item it;
  it.name = std::string(name);
  it.flags = flags;
  it.value = value;
  it.length = length;
  SetOwner(value, note.handle);
  if (at >= note.items.size())
    note.items.push_back(std::move(it));
  else
    note.items.insert(note.items.begin() + static_cast<long>(at), std::move(it));
  StampNoteChange(note);
  return st::kOk;
}

Status AppendValue(NoteRecord& note, std::string_view name, std::uint16_t flags, std::uint16_t type,
                   const void* data, std::uint32_t dataLen, std::size_t at) {
  if (name.size() > kMaxNameLen) return st::kNameTooLong;
  if (dataLen > kMaxItemValue - 2) return st::kTooLarge;
  if (data == nullptr && dataLen != 0) return st::kBadArgument;
  MemHandle h = 0;
  // Every byte is written below.
  if (Status s = MemAllocUncleared(MemFamily::Current, kMemTypeDefault, dataLen + 2, &h); s != st::kOk) return s;
  auto* p = static_cast<std::uint8_t*>(MemLock(h));
  PutU16(p, type);
  if (dataLen != 0) std::memcpy(p + 2, data, dataLen);
  MemUnlock(h);
  return AdoptValue(note, at, name, flags, h, dataLen + 2);
}

void RemoveItem(NoteRecord& note, std::size_t index) {
  if (index >= note.items.size()) return;
  Item& it = note.items[index];
  if (it.value != 0) {
    SetOwner(it.value, 0);
    MemFree(it.value);
  }
  note.items.erase(note.items.begin() + static_cast<long>(index));
  if (note.cursor >= note.items.size()) note.cursor = 0;
  StampNoteChange(note);
}

void FreeItems(NoteRecord& note) {
  for (Item& it : note.items) {
    if (it.value != 0) {
      SetOwner(it.value, 0);
      MemFree(it.value);
    }
  }
  note.items.clear();
  note.cursor = 0;
  StampNoteChange(note);
}

}  // namespace vorta::store
