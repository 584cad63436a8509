#include "foundation/data/link_refs.h"

#include <cstring>

#include "foundation/data/database.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/logging.h"
#include "platform/store/core/item.h"

namespace vorta {

namespace {

constexpr std::uint32_t kListHeader = 4;  // type word and count

// Targets an item value really holds: a count beyond the value's end is
// not read past it.
std::uint32_t TargetCount(const std::uint8_t* value, std::uint32_t length) {
  if (value == nullptr || length < kListHeader) return 0;
  const std::uint32_t stated = GetU16(value, 2);
  const std::uint32_t held = (length - kListHeader) / kLinkTargetSize;
  return stated < held ? stated : held;
}

// Walks the items of one name until one holds the index.
Status FindInList(NoteHandle note, const char* name, std::uint16_t index, std::uint8_t* target) {
  const auto nameLength = static_cast<std::uint16_t>(std::strlen(name));
  BlockId item, value;
  std::uint32_t length = 0;
  Status status = ItemInfo(note, name, nameLength, &item, nullptr, &value, &length);
  std::uint32_t start = 0;
  while (status == st::kOk) {
    const auto* bytes = static_cast<const std::uint8_t*>(ValueLock(value));
    const std::uint32_t count = TargetCount(bytes, length);
    if (index < start + count) {
      std::memcpy(target, bytes + kListHeader + (index - start) * kLinkTargetSize, kLinkTargetSize);
      ValueUnlock(value);
      return st::kOk;
    }
    if (bytes != nullptr) ValueUnlock(value);
    start += count;
    status = ItemInfoNext(note, item, name, nameLength, &item, nullptr, &value, &length);
  }
  return status;
}

void ShowUnlessSuppressed(const char* text) {
  if (MessageSuppression == 0) LogMessage(text);
}

}  // namespace

Status ResolveLinkReference(NoteHandle note, std::uint8_t* target, std::uint16_t index,
                            std::uint32_t searchLinks, std::uint32_t searchFormLinks) {
  if (note == 0 || target == nullptr || (searchLinks == 0 && searchFormLinks == 0)) {
    ShowUnlessSuppressed("VORTA: Inaccessible $Links reference");
    return lib::kInvalid;
  }
  Status status = lib::kMissing;
  if (searchLinks != 0) status = FindInList(note, "$Links", index, target);
  if (status != st::kOk && searchFormLinks != 0 && ItemExists(note, "$FormLinks"))
    status = FindInList(note, "$FormLinks", index, target);
  if (status == st::kOk) return st::kOk;
  if (searchLinks != 0 && searchFormLinks != 0) {
    ShowUnlessSuppressed("VORTA: Inaccessible $Links and $FormLinks to reference");
  } else if (searchFormLinks != 0) {
    ShowUnlessSuppressed("VORTA: Inaccessible $FormLinks to reference");
  } else {
    ShowUnlessSuppressed("VORTA: Inaccessible $Links to reference");
  }
  return status;
}

}  // namespace vorta
