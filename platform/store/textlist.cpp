/*
 * Builds, extends and reads packed text lists: a u16 count, that many u16 lengths, then the texts
 * back to back without separators. A `prefixed` list has a type word in front, which shifts
 * everything by two bytes, so the caller must pass the same flag for a list throughout. Create,
 * FromEntries and Append work on memory handles, while Count and Entry read a pointer to bytes
 * already locked or otherwise held.
 */
#include "platform/store/textlist.h"

#include <cstring>
#include <vector>

#include "platform/store/bytes.h"
#include "platform/store/item.h"
#include "platform/store/item_text.h"
#include "platform/store/store_status.h"

namespace vorta {

namespace {

// Size of a list body (count first) held in `avail` bytes; 0 when malformed.
std::size_t BodySize(const std::uint8_t* p, std::size_t avail) {
  // An empty list has size 2, which leaves 0 free to mean malformed.
  if (avail < 2) return 0;
  std::size_t count = store::GetU16(p);
  std::size_t size = 2 + 2 * count;
  // The table of lengths must lie within the bytes before the loop reads it.
  if (size > avail) return 0;
  for (std::size_t i = 0; i < count; ++i) size += store::GetU16(p + 2 + 2 * i);
  return size <= avail ? size : 0;
}

}  // namespace

Status TextListCreate(bool prefixed, MemHandle* out, void** locked, std::uint32_t* size) {
  if (out == nullptr) return st::kBadArgument;
  const std::uint32_t n = prefixed ? 4 : 2;
  Status s = MemAlloc(kMemTypeDefault, n, out);
  if (s != st::kOk) return s;
  auto* p = static_cast<std::uint8_t*>(MemLock(*out));
  if (prefixed) store::PutU16(p, item_type::kTextList);
  store::PutU16(p + (prefixed ? 2 : 0), 0);
  // When the caller asks for the pointer the block stays locked, and unlocking it is then up to
  // the caller.
  if (locked != nullptr)
    *locked = p;
  else
    MemUnlock(*out);
  if (size != nullptr) *size = n;
  return st::kOk;
}

Status TextListFromEntries(bool prefixed, const std::vector<std::string_view>& entries, MemHandle* out) {
  if (out == nullptr) return st::kBadArgument;
  std::vector<std::uint8_t> body;
  if (Status s = store::BuildTextList(entries, &body); s != st::kOk) return s;
  const std::size_t skip = prefixed ? 2 : 0;
  // The limit covers the type word as well as the body.
  if (skip + body.size() > kTextListLimit) return st::kListFull;
  if (Status s = MemAlloc(kMemTypeDefault, static_cast<std::uint32_t>(skip + body.size()), out); s != st::kOk)
    return s;
  MemLockGuard lock(*out);
  auto* p = lock.as<std::uint8_t>();
  if (prefixed) store::PutU16(p, item_type::kTextList);
  std::memcpy(p + skip, body.data(), body.size());
  return st::kOk;
}

Status TextListAppend(MemHandle list, bool prefixed, std::uint16_t position, const char* text,
                      std::uint16_t length, std::uint32_t* size) {
  if (!MemValid(list)) return st::kBadHandle;
  if (text == nullptr && length != 0) return st::kBadArgument;
  const std::size_t skip = prefixed ? 2 : 0;
  const std::uint32_t have = MemSize(list);
  std::vector<std::uint8_t> body;
  {
    // The body is copied out and the lock ends with this block, before the handle is resized
    // below.
    MemLockGuard lock(list);
    auto* p = lock.as<std::uint8_t>();
    if (have < skip + 2) return st::kBadValue;
    std::size_t n = BodySize(p + skip, have - skip);
    if (n == 0) return st::kBadValue;
    body.assign(p + skip, p + skip + n);
  }
  const std::size_t count = store::GetU16(body.data());
  // A position equal to the count appends at the end.
  if (position > count) return st::kBadArgument;
  const std::size_t newSize = skip + body.size() + 2 + length;
  // One more entry than 0xFFFF would wrap the u16 count to 0.
  if (count == 0xFFFF || newSize > kTextListLimit) return st::kListFull;
  // Where the new text goes: behind the length table and the texts before `position`. For "ab",
  // "c" and position 1 that is 6 + 2 = 8.
  std::size_t textAt = 2 + 2 * count;
  for (std::size_t i = 0; i < position; ++i) textAt += store::GetU16(body.data() + 2 + 2 * i);

  store::ByteWriter w;
  w.U16(static_cast<std::uint16_t>(count + 1));
  // Runs one step past the old count so that a length added at the end is written too. Inserting
  // "xyz" at 1 into "ab", "c" gives lengths 2, 3, 1 and a body of 9 + 2 + 3 = 14 bytes.
  for (std::size_t i = 0; i <= count; ++i) {
    if (i == position) w.U16(length);
    if (i < count) w.U16(store::GetU16(body.data() + 2 + 2 * i));
  }
  w.Bytes(body.data() + 2 + 2 * count, textAt - (2 + 2 * count));
  w.Bytes(text, length);
  w.Bytes(body.data() + textAt, body.size() - textAt);

  // The new body is complete in `w` by now, and nothing has been written to the list before this
  // step.
  if (Status s = MemRealloc(list, static_cast<std::uint32_t>(newSize)); s != st::kOk) return s;
  MemLockGuard lock(list);
  // Written behind the type word, which stays as it was.
  std::memcpy(lock.as<std::uint8_t>() + skip, w.data().data(), w.size());
  if (size != nullptr) *size = static_cast<std::uint32_t>(newSize);
  return st::kOk;
}

// Takes no size, so the caller must make sure that the count is there to read.
std::uint16_t TextListCount(const void* list, bool prefixed) {
  if (list == nullptr) return 0;
  return store::GetU16(static_cast<const std::uint8_t*>(list) + (prefixed ? 2 : 0));
}

// The text is not copied and has no NUL: `text` points into the list and is good only while the
// list stays in place, so use it with `length`. The list must be well formed, as the offsets are
// summed without a bound.
Status TextListEntry(const void* list, bool prefixed, std::uint16_t index, const char** text,
                     std::uint16_t* length) {
  if (list == nullptr) return st::kBadArgument;
  const auto* p = static_cast<const std::uint8_t*>(list) + (prefixed ? 2 : 0);
  std::size_t count = store::GetU16(p);
  if (index >= count) return st::kBadArgument;
  std::size_t at = 2 + 2 * count;
  for (std::size_t i = 0; i < index; ++i) at += store::GetU16(p + 2 + 2 * i);
  if (text != nullptr) *text = reinterpret_cast<const char*>(p + at);
  if (length != nullptr) *length = store::GetU16(p + 2 + 2 * index);
  return st::kOk;
}

}  // namespace vorta
