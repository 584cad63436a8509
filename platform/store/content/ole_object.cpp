// Embedded (OLE) objects of a note: deleting one by name, copying one into
// another note.
#include <cstring>
#include <string_view>

#include "platform/store/base/bytes.h"
#include "platform/store/content/attach.h"
#include "platform/store/content/textlist.h"
#include "platform/store/core/item.h"
#include "platform/text/ascii_case.h"

namespace vorta {
namespace {

constexpr char kFileItem[] = "$FILE";
constexpr char kOleInfoItem[] = "$OLEOBJINFO";
constexpr std::uint16_t kMaxName = 1024;

// The first "$FILE" item whose attachment has that name; 546 when none.
Status FindStorage(NoteHandle note, std::string_view name, BlockId* found) {
  BlockId item;
  Status s = ItemInfo(note, kFileItem, sizeof kFileItem - 1, &item, nullptr, nullptr, nullptr);
  char fileName[kMaxName];
  while (s == st::kOk) {
    FileObject desc;
    if (AttachInfo(note, item, &desc, fileName, sizeof fileName) == st::kOk &&
        AsciiEqualNoCase(fileName, name)) {
      *found = item;
      return st::kOk;
    }
    s = ItemInfoNext(note, item, kFileItem, sizeof kFileItem - 1, &item, nullptr, nullptr, nullptr);
  }
  return s;
}

// Whether a description value (a text list) names the object.
bool Describes(BlockId value, std::uint32_t length, std::string_view name) {
  const void* bytes = ValueLock(value);
  if (bytes == nullptr) return false;
  const char* entry = nullptr;
  std::uint16_t entryLength = 0;
  const bool match = length >= 4 && TextListEntry(bytes, true, 0, &entry, &entryLength) == st::kOk &&
                     AsciiEqualNoCase(std::string_view(entry, entryLength), name);
  ValueUnlock(value);
  return match;
}

// The first "$OLEOBJINFO" item that describes the object; 546 when none.
Status FindDescription(NoteHandle note, std::string_view name, BlockId* found) {
  BlockId item, value;
  std::uint16_t type = 0;
  std::uint32_t length = 0;
  Status s = ItemInfo(note, kOleInfoItem, sizeof kOleInfoItem - 1, &item, &type, &value, &length);
  while (s == st::kOk) {
    if (type == item_type::kTextList && Describes(value, length, name)) {
      *found = item;
      return st::kOk;
    }
    s = ItemInfoNext(note, item, kOleInfoItem, sizeof kOleInfoItem - 1, &item, &type, &value, &length);
  }
  return s;
}

// The last "$OLEOBJINFO" item of a note, which an append has just added.
Status LastDescription(NoteHandle note, BlockId* last) {
  BlockId item;
  bool found = false;
  Status s = ItemInfo(note, kOleInfoItem, sizeof kOleInfoItem - 1, &item, nullptr, nullptr, nullptr);
  while (s == st::kOk) {
    *last = item;
    found = true;
    s = ItemInfoNext(note, item, kOleInfoItem, sizeof kOleInfoItem - 1, &item, nullptr, nullptr, nullptr);
  }
  return s == st::kItemNotFound && found ? st::kOk : s;
}

}  // namespace

Status NoteCopyOleObject(NoteHandle source, NoteHandle target, const char* name) {
  if (name == nullptr || *name == '\0') return st::kBadArgument;
  const std::string_view object(name);
  BlockId storage, description;
  if (Status s = FindStorage(source, object, &storage); s != st::kOk) return s;
  if (Status s = FindDescription(source, object, &description); s != st::kOk) return s;
  // The description goes first: taking it back out is a plain item delete.
  if (Status s = ItemCopy(source, description, target); s != st::kOk) return s;
  const Status copied = AttachCopy(source, target, object);
  if (copied != st::kOk) {
    BlockId added;
    if (LastDescription(target, &added) == st::kOk) ItemDeleteBlock(target, added);
  }
  return copied;
}

Status NoteDeleteOleObject(NoteHandle note, const char* name, std::uint32_t /*flags*/,
                           std::uint32_t /*reserved1*/, std::uint32_t /*reserved2*/) {
  if (name == nullptr || *name == '\0') return st::kBadArgument;
  const std::string_view object(name);
  bool removed = false;
  // Item blocks move when an item goes, so each search starts afresh.
  BlockId item;
  Status s;
  while ((s = FindStorage(note, object, &item)) == st::kOk) {
    if (Status d = AttachDelete(note, item); d != st::kOk) return d;
    removed = true;
  }
  if (s != st::kItemNotFound) return s;
  while ((s = FindDescription(note, object, &item)) == st::kOk) {
    if (Status d = ItemDeleteBlock(note, item); d != st::kOk) return d;
    removed = true;
  }
  if (s != st::kItemNotFound) return s;
  return removed ? st::kOk : st::kItemNotFound;
}

}  // namespace vorta
