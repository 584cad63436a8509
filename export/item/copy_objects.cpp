/*
 * Moves a named object from one note to another by extracting the source's attachment to a
 * temporary file and attaching that file to the target. Embedded objects also need a description
 * item, which is found by comparing names and copied, or made from the name alone. A name the
 * source does not hold counts as success, so a caller cannot tell it from a completed carry.
 */
#include "export/item/copy_objects.h"
#include "export/item/temp_file.h"

#include <cstring>
#include <vector>

#include "platform/os/os_file.h"
#include "platform/store/content/attach.h"
#include "platform/store/core/item.h"
#include "platform/text/ascii_case.h"
#include "richtext/records/para/ole_removal.h"

namespace vorta {

namespace {

constexpr char kFileItem[] = "$FILE";
constexpr char kOleInfoItem[] = "$OLEOBJINFO";

// The first text-list entry of a value (type word first).
std::string_view FirstEntry(const std::uint8_t* value, std::uint32_t length) {
  // The layout is type word, count, one length word per entry, then the texts. With two entries of
  // 3 and 5 bytes the lengths end at 8, so the first text is bytes 8 to 10. Each bound is checked
  // before the bytes behind it are read.
  if (length < 6) return {};
  const std::uint16_t count = static_cast<std::uint16_t>(value[2] | (value[3] << 8));
  if (count == 0 || 4u + 2u * count > length) return {};
  const std::uint16_t first = static_cast<std::uint16_t>(value[4] | (value[5] << 8));
  const std::uint32_t at = 4u + 2u * count;
  if (at + first > length) return {};
  return {reinterpret_cast<const char*>(value + at), first};
}

// The description of the object, compared over the name's length.
bool FindDescription(NoteHandle note, std::string_view name, BlockId* found) {
  BlockId item, value;
  std::uint16_t type = 0;
  std::uint32_t length = 0;
  Status s = ItemInfo(note, kOleInfoItem, sizeof kOleInfoItem - 1, &item, &type, &value, &length);
  while (s == 0) {
    if (type == item_type::kTextList) {
      const auto* bytes = static_cast<const std::uint8_t*>(ValueLock(value));
      // FirstEntry returns a view into the locked value, so the comparison has to finish before
      // the unlock.
      const bool match = bytes != nullptr && AsciiEqualNoCase(FirstEntry(bytes, length), name);
      ValueUnlock(value);
      if (match) {
        *found = item;
        return true;
      }
    }
    s = ItemInfoNext(note, item, kOleInfoItem, sizeof kOleInfoItem - 1, &item, &type, &value, &length);
  }
  return false;
}

// A description holding the name alone: a one-entry text list.
Status AppendBareDescription(NoteHandle note, std::string_view name) {
  // Count and length are little-endian words: the name "abc" gives 1 0 3 0 and then its three
  // letters. The type word is not in the list, as ItemAppend takes the type separately.
  std::vector<std::uint8_t> list{1, 0, static_cast<std::uint8_t>(name.size()),
                                 static_cast<std::uint8_t>(name.size() >> 8)};
  list.insert(list.end(), name.begin(), name.end());
  return ItemAppend(note, item_flag::kSummary, kOleInfoItem, sizeof kOleInfoItem - 1, item_type::kTextList,
                    list.data(), static_cast<std::uint32_t>(list.size()));
}

// The source's attachment through a temporary file into the target.
Status CarryFile(NoteHandle source, BlockId attachment, NoteHandle target, const std::string& name) {
  // The holder must outlive both calls below, because the file is written by the first and read by
  // the second.
  TempFile file;
  if (!file.made()) return st::kOsFailed;
  if (Status s = AttachExtractFile(source, attachment, file.path(), nullptr, 0); s != 0) return s;
  return AttachFile(target, kFileItem, sizeof kFileItem - 1, file.path(), name.c_str(), 0);
}

}  // namespace

Status CarryOleObject(NoteHandle source, NoteHandle target, std::string_view name) {
  if (name.empty()) return 0;
  const std::string object(name);
  BlockId storage;
  if (FindAttachmentByName(source, object.c_str(), &storage) != 0) return 0;
  if (Status s = CarryFile(source, storage, target, object); s != 0) return s;
  BlockId description;
  if (FindDescription(source, name, &description)) return ItemCopy(source, description, target);
  return AppendBareDescription(target, name);
}

Status CarryAttachment(NoteHandle source, NoteHandle target, std::string_view name) {
  if (name.empty()) return 0;
  const std::string file(name);
  BlockId attachment;
  if (FindAttachmentByName(source, file.c_str(), &attachment) != 0) return 0;
  return CarryFile(source, attachment, target, file);
}

}  // namespace vorta
