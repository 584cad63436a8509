// Item calls of open notes: walks, queries, value blocks, appends,
// deletes, typed writers and readers.
#include "platform/store/core/item.h"

#include <cstring>

#include "platform/core/call_out.h"
#include "platform/store/base/bytes.h"
#include "platform/store/base/store_status.h"
#include "platform/store/core/item_text.h"
#include "platform/store/core/store_internal.h"
#include "platform/text/ascii_case.h"
#include "platform/text/platform_set.h"

namespace vorta {

namespace {

// Item and value get the same block id, the value's memory handle at offset 0, since an item is
// known by its value handle. A value too short for a type word reports type 0. The length counts
// the type word, so a number reads as 2 + 8 = 10 bytes.
void Report(const store::Item& it, BlockId* item, std::uint16_t* type, BlockId* value,
            std::uint32_t* valueLen) {
  auto bytes = store::ValueBytes(it);
  BlockId b{it.value, 0};
  if (item != nullptr) *item = b;
  if (value != nullptr) *value = b;
  if (type != nullptr) *type = bytes.size() >= 2 ? store::GetU16(bytes.data()) : 0;
  if (valueLen != nullptr) *valueLen = static_cast<std::uint32_t>(bytes.size());
}

// Finds from index `from` the next visible item of a name (null: any).
long Next(store::NoteRecord& note, std::size_t from, const char* name, std::size_t nameLen) {
  if (from >= note.items.size()) return -1;
  long i = static_cast<long>(from);
  // Index and iterator advance together, since callers need the index. Sealed items are passed
  // over, so a walk by name or over the whole note does not report them.
  for (auto it = note.items.begin() + i; it != note.items.end(); ++it, ++i)
    if (!it->sealed() && NameMatches(*it, name, nameLen)) return i;
  return -1;
}

// Every check comes before the first removal, so a refused argument leaves the items as they were.
// Sealed items of the name go too. With items A, X, B, X, replacing X notes index 1, leaves A, B
// and puts the new item between them. The data must stay valid across the removals, because it is
// read only afterwards.
Status Replace(NoteHandle note, std::string_view name, std::uint16_t flags, std::uint16_t type,
               const void* data, std::size_t len) {
  Status s;
  store::NoteRecord* rec = store::FindNoteItems(note, &s);
  if (rec == nullptr) return s;
  if (name.empty()) return st::kBadArgument;
  if (name.size() > store::kMaxNameLen) return st::kNameTooLong;
  // The limit counts the type word, so two bytes are held back for it. Staying under it also keeps
  // the cast of the length to 32 bits exact.
  if (len > kMaxItemValue - 2) return st::kTooLarge;
  // The new item takes the place of the first old one.
  std::size_t at = SIZE_MAX;
  // After a removal the next item has slid into slot i, so i advances only when an item stays.
  for (std::size_t i = 0; i < rec->items.size();) {
    if (AsciiEqualNoCase(rec->items[i].name, name)) {
      if (at == SIZE_MAX) at = i;
      store::RemoveItem(*rec, i);
    } else {
      ++i;
    }
  }
  return store::AppendValue(*rec, name, flags, type, data, static_cast<std::uint32_t>(len), at);
}

// A text cut to the buffer loses whole characters only.
std::uint16_t CopyText(std::string_view text, char* buf, std::uint16_t max) {
  if (buf == nullptr || max == 0) return 0;
  std::size_t n = text.size();
  // One byte is kept for the NUL. With max 6 and three two-byte characters, n steps from 0 to 2 to
  // 4 and stops, as 4 + 2 passes 5; four bytes and a NUL are written. A cut n stays below the text
  // size, so the copy cannot read past the text.
  if (n > max - 1u) {
    n = 0;
    while (n < text.size() && n + TextLeadLength(static_cast<std::uint8_t>(text[n])) <= max - 1u)
      n += TextLeadLength(static_cast<std::uint8_t>(text[n]));
  }
  // An empty view may carry a null pointer, which memcpy must not be given even for zero bytes.
  if (n != 0) std::memcpy(buf, text.data(), n);
  buf[n] = '\0';
  return static_cast<std::uint16_t>(n);
}

// A bad note handle and a missing item both come back as null, so the readers built on this cannot
// tell them apart. The pointer goes into the note's item vector and holds only until items are
// added or removed.
store::Item* FirstItem(NoteHandle note, std::string_view name) {
  Status s;
  store::NoteRecord* rec = store::FindNoteItems(note, &s);
  if (rec == nullptr) return nullptr;
  long i = store::FindItem(*rec, name);
  return i < 0 ? nullptr : &rec->items[static_cast<std::size_t>(i)];
}

}  // namespace

Status ItemInfo(NoteHandle note, const char* name, std::uint16_t nameLen, BlockId* item,
                std::uint16_t* type, BlockId* value, std::uint32_t* valueLen) {
  Status s;
  store::NoteRecord* rec = store::FindNoteItems(note, &s);
  if (rec == nullptr) return s;
  long i = Next(*rec, 0, name, store::NameLength(name, nameLen));
  if (i < 0) return st::kItemNotFound;
  rec->cursor = static_cast<std::size_t>(i);
  Report(rec->items[rec->cursor], item, type, value, valueLen);
  return st::kOk;
}

Status ItemInfoNext(NoteHandle note, BlockId prev, const char* name, std::uint16_t nameLen,
                    BlockId* item, std::uint16_t* type, BlockId* value, std::uint32_t* valueLen) {
  Status s;
  store::NoteRecord* rec = store::FindNoteItems(note, &s);
  if (rec == nullptr) return s;
  // The place is found again from the block id at each call, so items may come and go between
  // calls as long as prev itself stays. To delete while walking, fetch the next item first: a
  // removed prev gives kBadArgument, while the end of the walk gives kItemNotFound.
  long at = store::ItemIndex(*rec, prev);
  if (at < 0) return st::kBadArgument;
  long i = Next(*rec, static_cast<std::size_t>(at) + 1, name, store::NameLength(name, nameLen));
  if (i < 0) return st::kItemNotFound;
  rec->cursor = static_cast<std::size_t>(i);
  Report(rec->items[rec->cursor], item, type, value, valueLen);
  return st::kOk;
}

Status ItemQuery(NoteHandle note, BlockId item, char* name, std::uint16_t nameCap,
                 std::uint16_t* nameLen, std::uint16_t* flags, std::uint16_t* type, BlockId* value,
                 std::uint32_t* valueLen) {
  Status s;
  store::NoteRecord* rec = store::FindNoteItems(note, &s);
  if (rec == nullptr) return s;
  long i = store::ItemIndex(*rec, item);
  if (i < 0) return st::kBadArgument;
  const store::Item& it = rec->items[static_cast<std::size_t>(i)];
  if (name != nullptr) CopyText(it.name, name, nameCap);
  // The full length is reported even when the copy was cut: a 12-letter ASCII name with nameCap 8
  // writes 7 letters and a NUL but sets 12.
  if (nameLen != nullptr) *nameLen = static_cast<std::uint16_t>(it.name.size());
  if (flags != nullptr) *flags = it.flags;
  Report(it, nullptr, type, value, valueLen);
  return st::kOk;
}

Status ItemSetFlags(NoteHandle note, BlockId item, std::uint16_t flags) {
  Status s;
  store::NoteRecord* rec = store::FindNoteItems(note, &s);
  if (rec == nullptr) return s;
  long i = store::ItemIndex(*rec, item);
  if (i < 0) return st::kBadArgument;
  rec->items[static_cast<std::size_t>(i)].flags = flags;
  return st::kOk;
}

void* ValueLock(BlockId value) {
  store::NoteRecord* rec = store::NoteOfValue(value.pool);
  if (rec == nullptr) return nullptr;
  long i = store::ItemIndex(*rec, value);
  // The offset must fall inside the value: a 10-byte number takes offsets 0 to 9. This is tested
  // before the lock, so a refused block leaves nothing to unlock.
  if (i < 0 || value.block >= rec->items[static_cast<std::size_t>(i)].length) return nullptr;
  auto* p = static_cast<std::uint8_t*>(MemLock(value.pool));
  return p == nullptr ? nullptr : p + value.block;
}

void ValueUnlock(BlockId value) {
  if (store::NoteOfValue(value.pool) != nullptr) MemUnlock(value.pool);
}

Status ItemAppend(NoteHandle note, std::uint16_t flags, const char* name, std::uint16_t nameLen,
                  std::uint16_t type, const void* value, std::uint32_t valueLen) {
  Status s;
  store::NoteRecord* rec = store::FindNoteItems(note, &s);
  if (rec == nullptr) return s;
  if (name == nullptr) return st::kBadArgument;
  // Items of the same name stay beside the new one. The length excludes the type word, unlike the
  // one ItemInfo reports: a number is passed as 8 and read back as 10.
  return store::AppendValue(*rec, std::string_view(name, store::NameLength(name, nameLen)), flags, type, value,
                     valueLen);
}

Status ItemAppendHandle(NoteHandle note, std::uint16_t flags, const char* name,
                        std::uint16_t nameLen, MemHandle value, std::uint32_t valueLen) {
  // A handle that already belongs to a note stays with it.
  if (store::NoteOfValue(value) != nullptr) return st::kBadArgument;
  // From here on an early return frees the handle. The ownership test above has to come first, or
  // its return would free memory that an item still uses.
  MemOwner owned(value);
  if (!MemValid(value)) {
    owned.release();
    return st::kBadHandle;
  }
  Status s;
  store::NoteRecord* rec = store::FindNoteItems(note, &s);
  if (rec == nullptr) return s;
  // The block must hold at least the type word and may be larger than the value, never smaller.
  if (name == nullptr || valueLen < 2 || valueLen > MemSize(value)) return st::kBadArgument;
  std::string_view n(name, store::NameLength(name, nameLen));
  if (n.size() > store::kMaxNameLen) return st::kNameTooLong;
  return store::AdoptValue(*rec, SIZE_MAX, n, flags, owned.release(), valueLen);
}

// One pass removes every match, sealed items included; i stays put after a hit because the list
// has closed up.
Status ItemDelete(NoteHandle note, const char* name, std::uint16_t nameLen) {
  Status s;
  store::NoteRecord* rec = store::FindNoteItems(note, &s);
  if (rec == nullptr) return s;
  if (name == nullptr) return st::kBadArgument;
  std::string_view n(name, store::NameLength(name, nameLen));
  bool any = false;
  for (std::size_t i = 0; i < rec->items.size();) {
    if (AsciiEqualNoCase(rec->items[i].name, n)) {
      store::RemoveItem(*rec, i);
      any = true;
    } else {
      ++i;
    }
  }
  return any ? st::kOk : st::kItemNotFound;
}

Status ItemDeleteBlock(NoteHandle note, BlockId item) {
  Status s;
  store::NoteRecord* rec = store::FindNoteItems(note, &s);
  if (rec == nullptr) return s;
  long i = store::ItemIndex(*rec, item);
  if (i < 0) return st::kBadArgument;
  store::RemoveItem(*rec, static_cast<std::size_t>(i));
  return st::kOk;
}

Status ItemCopy(NoteHandle source, BlockId item, NoteHandle target) {
  Status s;
  store::NoteRecord* src = store::FindNoteItems(source, &s);
  if (src == nullptr) return s;
  store::NoteRecord* dst = store::FindNoteItems(target, &s);
  if (dst == nullptr) return s;
  // The lookup waits until both notes are resolved, because the items hook run by FindNoteItems
  // may change the source's items.
  long i = store::ItemIndex(*src, item);
  if (i < 0) return st::kBadArgument;
  const store::Item& it = src->items[static_cast<std::size_t>(i)];
  auto bytes = store::ValueBytes(it);
  if (bytes.size() < 2) return st::kBadValue;
  return store::AppendValue(*dst, it.name, it.flags, store::GetU16(bytes.data()), bytes.data() + 2,
                     static_cast<std::uint32_t>(bytes.size() - 2));
}

bool ItemExists(NoteHandle note, std::string_view name) { return FirstItem(note, name) != nullptr; }

// Sealed items count as another name. For Body, the list Form, Body, Body gives true; Body, Form
// and Body, Form, Body give false, since something else follows the first Body. A name that does
// not occur gives false too.
bool ItemsOfNameEndNote(NoteHandle note, std::string_view name) {
  Status s;
  store::NoteRecord* rec = store::FindNoteItems(note, &s);
  if (rec == nullptr) return false;
  bool seen = false;
  for (const store::Item& it : rec->items) {
    const bool named = !it.sealed() && AsciiEqualNoCase(it.name, name);
    if (seen && !named) return false;
    seen = seen || named;
  }
  return seen;
}

Status ItemSetText(NoteHandle note, std::string_view name, std::string_view text) {
  return Replace(note, name, item_flag::kSummary, item_type::kText, text.data(), text.size());
}

Status ItemSetTextSummary(NoteHandle note, std::string_view name, std::string_view text,
                          bool summary) {
  return Replace(note, name, summary ? item_flag::kSummary : 0, item_type::kText, text.data(),
                 text.size());
}

Status ItemSetNumber(NoteHandle note, std::string_view name, double value) {
  std::uint8_t b[8];
  store::PutF64(b, value);
  return Replace(note, name, item_flag::kSummary, item_type::kNumber, b, 8);
}

Status ItemSetTime(NoteHandle note, std::string_view name, const TimeDate& value) {
  std::uint8_t b[8];
  store::PutTimeDate(b, value);
  return Replace(note, name, item_flag::kSummary, item_type::kTime, b, 8);
}

Status ItemAppendTextEntry(NoteHandle note, std::string_view name, std::string_view text) {
  Status s;
  store::NoteRecord* rec = store::FindNoteItems(note, &s);
  if (rec == nullptr) return s;
  if (text.size() > 0xFFFF) return st::kListFull;
  long i = store::FindItem(*rec, name);
  std::vector<std::string_view> entries;
  std::uint16_t flags = item_flag::kSummary;
  std::string keep;
  if (i >= 0) {
    const store::Item& it = rec->items[static_cast<std::size_t>(i)];
    // An item that exists keeps its flags; a new one starts as summary.
    flags = it.flags;
    auto bytes = store::ValueBytes(it);
    std::uint16_t type = bytes.size() >= 2 ? store::GetU16(bytes.data()) : 0;
    if (type == item_type::kText) {
      keep.assign(reinterpret_cast<const char*>(bytes.data() + 2), bytes.size() - 2);
      // A single text turns into the first entry of the list: "a" plus "b" gives a body of 2 count
      // bytes, 4 length bytes and 2 letters, 8 in all.
      entries.push_back(keep);
    } else if (type == item_type::kTextList) {
      // These entries are views into the item's value, so that item has to stay until
      // BuildTextList has copied them.
      if (!store::ParseTextList(bytes.subspan(2), &entries)) return st::kBadValue;
    } else {
      return st::kWrongType;
    }
  }
  entries.push_back(text);
  std::vector<std::uint8_t> body;
  // The body is complete before Replace removes anything, so a full list is reported with the old
  // item still in place.
  if (s = store::BuildTextList(entries, &body); s != st::kOk) return s;
  return Replace(note, name, flags, item_type::kTextList, body.data(), body.size());
}

std::uint16_t ValueGetText(std::span<const std::uint8_t> value, char* buf, std::uint16_t max) {
  if (buf != nullptr && max > 0) buf[0] = '\0';
  std::string text;
  if (!store::ValueText(value, '\0', true, &text)) return 0;
  return CopyText(text, buf, max);
}

std::uint16_t ValueGetTextJoined(std::span<const std::uint8_t> value, char* buf, std::uint16_t max, char separator) {
  if (buf != nullptr && max > 0) buf[0] = '\0';
  std::string text;
  if (!store::ValueText(value, separator, false, &text)) return 0;
  return CopyText(text, buf, max);
}

std::uint16_t ItemGetText(NoteHandle note, std::string_view name, char* buf, std::uint16_t max) {
  if (buf != nullptr && max > 0) buf[0] = '\0';
  store::Item* it = FirstItem(note, name);
  return it != nullptr ? ValueGetText(store::ValueBytes(*it), buf, max) : 0;
}

std::uint16_t ItemGetTextJoined(NoteHandle note, std::string_view name, char* buf, std::uint16_t max,
                                char separator) {
  if (buf != nullptr && max > 0) buf[0] = '\0';
  store::Item* it = FirstItem(note, name);
  return it != nullptr ? ValueGetTextJoined(store::ValueBytes(*it), buf, max, separator) : 0;
}

bool ItemGetNumber(NoteHandle note, std::string_view name, double* out) {
  if (out != nullptr) *out = 0;
  store::Item* it = FirstItem(note, name);
  if (it == nullptr) return false;
  auto v = store::ValueBytes(*it);
  if (v.size() >= 10 && store::GetU16(v.data()) == item_type::kNumber) {
    if (out != nullptr) *out = store::GetF64(v.data() + 2);
    return true;
  }
  // A number list has its type at 0, the count of single values at 2, the count of ranges at 4 and
  // the first value at 6, so one value needs 14 bytes. A list holding ranges only has count 0 and
  // gives false.
  if (v.size() >= 6 + 8 && store::GetU16(v.data()) == item_type::kNumberRange && store::GetU16(v.data() + 2) > 0) {
    if (out != nullptr) *out = store::GetF64(v.data() + 6);
    return true;
  }
  return false;
}

// Unlike ItemGetNumber, which zeroes its output first, this leaves out untouched when it returns
// false. A list gives its first single time.
bool ItemGetTime(NoteHandle note, std::string_view name, TimeDate* out) {
  store::Item* it = FirstItem(note, name);
  if (it == nullptr) return false;
  auto v = store::ValueBytes(*it);
  const std::uint8_t* p = nullptr;
  if (v.size() >= 10 && store::GetU16(v.data()) == item_type::kTime)
    p = v.data() + 2;
  else if (v.size() >= 6 + 8 && store::GetU16(v.data()) == item_type::kTimeRange && store::GetU16(v.data() + 2) > 0)
    p = v.data() + 6;
  if (p == nullptr) return false;
  if (out != nullptr) *out = store::GetTimeDate(p);
  return true;
}

std::uint16_t ItemEntryCount(NoteHandle note, std::string_view name) {
  store::Item* it = FirstItem(note, name);
  if (it == nullptr) return 0;
  std::vector<std::string> entries;
  if (!store::ValueEntries(store::ValueBytes(*it), &entries)) return 0;
  // A range counts as one entry, and the cap keeps the cast to 16 bits from wrapping.
  return static_cast<std::uint16_t>(std::min<std::size_t>(entries.size(), 0xFFFF));
}

std::uint16_t ItemGetEntry(NoteHandle note, std::string_view name, std::uint16_t index, char* buf,
                           std::uint16_t cap) {
  if (buf != nullptr && cap > 0) buf[0] = '\0';
  store::Item* it = FirstItem(note, name);
  if (it == nullptr) return 0;
  std::vector<std::string> entries;
  // The index starts at 0. The value is split anew on each call, so reading a long list entry by
  // entry costs a full parse every time.
  if (!store::ValueEntries(store::ValueBytes(*it), &entries) || index >= entries.size()) return 0;
  return CopyText(entries[index], buf, cap);
}

Status ItemScan(NoteHandle note, ItemScanFn fn, void* context) {
  Status s;
  store::NoteRecord* rec = store::FindNoteItems(note, &s);
  if (rec == nullptr) return s;
  if (fn == nullptr) return st::kBadArgument;
  // The callback may change the note: walk a snapshot of the value handles.
  std::vector<MemHandle> handles;
  for (const store::Item& it : rec->items)
    if (!it.sealed()) handles.push_back(it.value);
  for (MemHandle h : handles) {
    // The note is looked up again each round because the callback may have closed it, and each
    // item by its handle because indexes may have shifted. Items deleted meanwhile are skipped,
    // and items added during the walk are not visited.
    rec = store::FindNoteItems(note, &s);
    if (rec == nullptr) return s;
    long i = store::ItemIndex(*rec, BlockId{h, 0});
    if (i < 0) continue;
    const store::Item& it = rec->items[static_cast<std::size_t>(i)];
    auto bytes = store::ValueBytes(it);
    BlockId b{h, 0};
    // The callback gets a pointer to this copy, which stays good even if it deletes the item.
    std::string name = it.name;
    s = CallOut(fn, note, b, name.c_str(), static_cast<std::uint16_t>(name.size()), it.flags,
           bytes.size() >= 2 ? store::GetU16(bytes.data()) : 0, b, static_cast<std::uint32_t>(bytes.size()),
           context);
    if (s != st::kOk) return s;
  }
  return st::kOk;
}

}  // namespace vorta
