/*
 * Turns stored item values into entry tables and back. ParseTypedValue has FindLayout check the
 * bytes against their own counts and lengths, allocates only once that holds, and lets
 * PointEntries aim the entries at the stored bytes without copying, so those bytes must outlive
 * the list. A single text, number or time is read as a list of one entry, and SerializeTypedValue
 * turns it back into a single through WrittenType. MakeTextValue builds a one-text list directly;
 * lists from either source give up their entry table in FreeTypedValue.
 */
#include "json/typed_values.h"

#include <cstring>

#include "foundation/base/le_bytes.h"
#include "foundation/base/memory.h"
#include "foundation/base/status.h"
#include "platform/store/core/item.h"

namespace vorta {

namespace {

constexpr char kModule[] = "args";
constexpr std::uint32_t kTypeWord = 2;
constexpr std::uint16_t kSingleSize = 8;   // a number or a time
constexpr std::uint16_t kRangeSize = 16;   // a number or time range
constexpr std::uint16_t kNoteRefSize = 16;
// TypedValueList::count is 16 bits wide, so singles and ranges together may not pass this.
constexpr std::uint32_t kMaxEntries = 0xFFFF;

// Where the entries of a stored value lie, worked out before anything is
// allocated.
struct Layout {
  std::uint16_t type = 0;        // after widening
  // Nonzero also tells PointEntries that the stored value is a single, with no list header to take
  // sizes from.
  std::uint32_t widenedBy = 0;   // bytes the list header adds to a single
  std::uint32_t count = 0;
  std::uint32_t firstEntry = 0;  // offset of the first entry's bytes
  std::uint32_t singles = 0;     // number and time lists: 8-byte entries before the ranges
};

bool IsRangeList(std::uint16_t type) { return type == item_type::kNumberRange || type == item_type::kTimeRange; }

// The layout of a single value; false when it cannot be one.
bool SingleLayout(std::uint16_t type, std::uint32_t length, Layout* layout) {
  // FindLayout has made sure that length is at least 2, so this can't wrap. A stored number has
  // length 10, which leaves 8.
  const std::uint32_t value = length - kTypeWord;
  if (type != item_type::kText && value != kSingleSize) return false;
  // An entry holds its length in 16 bits, so a longer text can't become one entry.
  if (value > 0xFFFF) return false;
  layout->count = 1;
  layout->firstEntry = kTypeWord;
  layout->singles = 1;
  layout->widenedBy = type == item_type::kText ? 2 : 4;
  layout->type = type == item_type::kText ? item_type::kTextList
                 : type == item_type::kNumber ? item_type::kNumberRange
                                              : item_type::kTimeRange;
  return true;
}

bool ListLayout(const std::uint8_t* stored, std::uint16_t type, std::uint32_t length, Layout* layout) {
  layout->type = type;
  if (type == item_type::kTextList || type == item_type::kNoteRefs) {
    if (length < kTypeWord + 2) return false;
    layout->count = GetU16(stored, kTypeWord);
    if (type == item_type::kNoteRefs) {
      layout->firstEntry = kTypeWord + 2;
      return layout->firstEntry + std::uint64_t{layout->count} * kNoteRefSize <= length;
    }
    // The length table lies between the count and the texts: with three texts the first starts at
    // 2 + 2 + 6 = 10.
    layout->firstEntry = kTypeWord + 2 + 2 * layout->count;
    // Must come before the loop, which reads the whole length table and would otherwise run past
    // the value.
    if (layout->firstEntry > length) return false;
    std::uint64_t texts = 0;
    for (std::uint32_t i = 0; i < layout->count; ++i) texts += GetU16(stored, kTypeWord + 2 + 2 * i);
    return layout->firstEntry + texts <= length;
  }
  if (length < kTypeWord + 4) return false;
  layout->singles = GetU16(stored, kTypeWord);
  const std::uint32_t ranges = GetU16(stored, kTypeWord + 2);
  layout->count = layout->singles + ranges;
  layout->firstEntry = kTypeWord + 4;
  // ParseTypedValue narrows the count to 16 bits, where 65535 singles and one range would turn
  // into 0. Bytes left over after the last entry are accepted.
  return layout->count <= kMaxEntries &&
         layout->firstEntry + std::uint64_t{layout->singles} * kSingleSize + std::uint64_t{ranges} * kRangeSize <=
             length;
}

bool FindLayout(const std::uint8_t* stored, std::uint32_t length, Layout* layout) {
  if (stored == nullptr || length < kTypeWord) return false;
  const std::uint16_t type = GetU16(stored, 0);
  switch (type) {
    case item_type::kText:
    case item_type::kNumber:
    case item_type::kTime:
      return SingleLayout(type, length, layout);
    case item_type::kTextList:
    case item_type::kNoteRefs:
    case item_type::kNumberRange:
    case item_type::kTimeRange:
      return ListLayout(stored, type, length, layout);
    default:
      return false;
  }
}

// Checks no bounds itself: the layout must come from FindLayout for these same bytes, and entries
// must have room for layout.count records.
void PointEntries(const std::uint8_t* stored, std::uint32_t length, const Layout& layout, TypedValueEntry* entries) {
  std::uint32_t at = layout.firstEntry;
  const std::uint16_t storedType = GetU16(stored, 0);
  for (std::uint32_t i = 0; i < layout.count; ++i) {
    std::uint16_t size = kNoteRefSize;
    // The stored type is still the single's own here, so the size comes from the value's length:
    // 10 - 2 = 8 for a number.
    if (layout.widenedBy != 0) size = static_cast<std::uint16_t>(length - kTypeWord);
    else if (storedType == item_type::kTextList) size = GetU16(stored, kTypeWord + 2 + 2 * i);
    else if (IsRangeList(storedType)) size = i < layout.singles ? kSingleSize : kRangeSize;
    entries[i] = {stored + at, size};
    at += size;
  }
}

// The single type a list is written as, or its own type.
std::uint16_t WrittenType(const TypedValueList& list) {
  // An empty text list becomes a text as well, stored as the type word alone.
  if (list.type == item_type::kTextList && list.count < 2) return item_type::kText;
  // A lone entry of 16 bytes is a range, which has no single type, so it stays a list.
  if (IsRangeList(list.type) && list.count == 1 && list.entries[0].length == kSingleSize)
    return list.type == item_type::kTimeRange ? item_type::kTime : item_type::kNumber;
  return list.type;
}

// Bytes between the type word and the first entry: 8 for a text list of three, 4 for a range list,
// none for a single.
std::uint32_t HeaderSize(std::uint16_t type, std::uint16_t count) {
  if (type == item_type::kTextList) return 2 + 2u * count;
  if (type == item_type::kNoteRefs) return 2;
  if (IsRangeList(type)) return 4;
  return 0;
}

}  // namespace

Status MakeTextValue(KeldoSession* session, const char* text, std::uint16_t length, TypedValueList* list) {
  auto* entries =
      static_cast<TypedValueEntry*>(KeldoAllocate(session, __LINE__, kModule, sizeof(TypedValueEntry), 1));
  if (entries == nullptr) return lib::kNoListMemory;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text);
  // The entry points at the caller's text, which has to stay alive as long as the list is used.
  entries[0] = {bytes, length};
  *list = {item_type::kText, length, 1, bytes, entries};
  return 0;
}

Status ParseTypedValue(KeldoSession* session, const std::uint8_t* stored, std::uint32_t length,
                       TypedValueList* list) {
  Layout layout;
  if (!FindLayout(stored, length, &layout)) return lib::kBadValueLayout;
  TypedValueEntry* entries = nullptr;
  // An empty list is valid and gets no table, so entries stays null with a count of 0.
  if (layout.count != 0) {
    entries = static_cast<TypedValueEntry*>(
        KeldoAllocate(session, __LINE__, kModule, layout.count * static_cast<std::uint32_t>(sizeof(TypedValueEntry)), 1));
    if (entries == nullptr) return lib::kNoListMemory;
    PointEntries(stored, length, layout, entries);
  }
  *list = {layout.type, length + layout.widenedBy, static_cast<std::uint16_t>(layout.count), stored, entries};
  return 0;
}

Status SerializeTypedValue(KeldoSession*, const TypedValueList* list, std::uint8_t* out, std::uint32_t capacity,
                           std::uint32_t* lengthOut) {
  if (list == nullptr || out == nullptr || (list->count != 0 && list->entries == nullptr)) return lib::kInvalid;
  const std::uint16_t type = WrittenType(*list);
  // Summed in 64 bits and compared with the capacity before the first write, so a value that
  // doesn't fit leaves the output untouched.
  std::uint64_t needed = kTypeWord + HeaderSize(type, list->count);
  for (std::uint32_t i = 0; i < list->count; ++i) needed += list->entries[i].length;
  if (needed > capacity) return lib::kNoRoom;
  PutU16(out, 0, type);
  std::uint32_t at = kTypeWord + HeaderSize(type, list->count);
  std::uint16_t ranges = 0;
  for (std::uint32_t i = 0; i < list->count; ++i) {
    const TypedValueEntry& e = list->entries[i];
    if (type == item_type::kTextList) PutU16(out, kTypeWord + 2 + 2 * i, e.length);
    // Ranges are told from singles by length alone. The entries are written in list order, while a
    // reader expects the 8-byte ones first, so a caller that rearranges entries has to keep that
    // order.
    if (e.length == kRangeSize) ++ranges;
    // An empty entry may carry a null pointer, which memcpy must not be given.
    if (e.length != 0) std::memcpy(out + at, e.data, e.length);
    at += e.length;
  }
  if (type == item_type::kTextList || type == item_type::kNoteRefs) PutU16(out, kTypeWord, list->count);
  if (IsRangeList(type)) {
    // Two numbers and one range give the counts 2 and 1, and 2 + 4 + 16 + 16 = 38 bytes in all.
    PutU16(out, kTypeWord, static_cast<std::uint16_t>(list->count - ranges));
    PutU16(out, kTypeWord + 2, ranges);
  }
  if (lengthOut != nullptr) *lengthOut = at;
  return 0;
}

void FreeTypedValue(KeldoSession* session, TypedValueList* list, bool freeRaw, bool clear) {
  if (list == nullptr) return;
  if (list->entries != nullptr) KeldoFree(session, __LINE__, kModule, list->entries);
  // Cleared so that a second call doesn't free the table again. Without `clear` the count stays,
  // and SerializeTypedValue then answers kInvalid for a list that had entries.
  list->entries = nullptr;
  // The caller handed the raw value over with the flag.
  if (freeRaw && list->raw != nullptr) KeldoFree(session, __LINE__, kModule, const_cast<std::uint8_t*>(list->raw));
  if (freeRaw) list->raw = nullptr;
  if (clear) *list = {};
}

}  // namespace vorta
