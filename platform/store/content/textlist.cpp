/*
 * Builds text lists in new memory handles and reads entries straight out of a locked list. A
 * prefixed list shifts everything by the two bytes of its type word, so a reader must pass the
 * same `prefixed` the list was made with.
 */
#include "platform/store/content/textlist.h"

#include <cstring>
#include <vector>

#include "platform/store/base/bytes.h"
#include "platform/store/base/store_status.h"
#include "platform/store/core/item.h"
#include "platform/store/core/item_text.h"

namespace vorta {

Status TextListFromEntries(bool prefixed, const std::vector<std::string_view>& entries, MemHandle* out) {
  if (out == nullptr) return st::kBadArgument;
  std::vector<std::uint8_t> body;
  if (Status s = store::BuildTextList(entries, &body); s != st::kOk) return s;
  const std::size_t skip = prefixed ? 2 : 0;
  // Checked before the allocation, so a refused list leaves no handle to free.
  if (skip + body.size() > kTextListLimit) return st::kListFull;
  if (Status s = MemAlloc(kMemTypeDefault, static_cast<std::uint32_t>(skip + body.size()), out); s != st::kOk)
    return s;
  MemLockGuard lock(*out);
  auto* p = lock.as<std::uint8_t>();
  if (prefixed) store::PutU16(p, item_type::kTextList);
  std::memcpy(p + skip, body.data(), body.size());
  return st::kOk;
}

std::uint16_t TextListCount(const void* list, bool prefixed) {
  if (list == nullptr) return 0;
  return store::GetU16(static_cast<const std::uint8_t*>(list) + (prefixed ? 2 : 0));
}

Status TextListEntry(const void* list, bool prefixed, std::uint16_t index, const char** text,
                     std::uint16_t* length) {
  if (list == nullptr) return st::kBadArgument;
  const auto* p = static_cast<const std::uint8_t*>(list) + (prefixed ? 2 : 0);
  std::size_t count = store::GetU16(p);
  if (index >= count) return st::kBadArgument;
  // Texts start after the count and the length table. With lengths 5, 2 and 4, entry 2 starts at 2
  // + 6 + 5 + 2 = 15.
  std::size_t at = 2 + 2 * count;
  for (std::size_t i = 0; i < index; ++i) at += store::GetU16(p + 2 + 2 * i);
  // Points into the list itself with no NUL after the text, so it needs the length.
  if (text != nullptr) *text = reinterpret_cast<const char*>(p + at);
  if (length != nullptr) *length = store::GetU16(p + 2 + 2 * index);
  return st::kOk;
}

}  // namespace vorta
