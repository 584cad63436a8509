// The item walk over stored records, the copy of items under another name,
// and the test for an item of a data type.
#include "richtext/records/chain/reader/content_walk.h"

#include <cstring>
#include <string>

#include "foundation/base/status.h"
#include "platform/core/log.h"
#include "platform/store/core/item.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/writeback/item_replace.h"

namespace vorta {

namespace {

constexpr int kMaxRestarts = 8;  // a walk that keeps asking to restart is given up

bool IsNoItem(Status status) { return (status & kStatusMask) == walk::kEnd; }

// The records of one value. 0 when the value ended; otherwise the status
// that ends the walk.
Status WalkValue(BlockId value, std::uint32_t valueLength, RecordHandler handler, void* context) {
  auto* bytes = static_cast<const std::uint8_t*>(ValueLock(value));
  if (bytes == nullptr) return st::kBadHandle;
  const std::uint8_t* cursor = bytes + 2;
  std::uint32_t remaining = valueLength >= 2 ? valueLength - 2 : 0;
  Status status = 0;
  while (remaining >= 2) {
    std::uint32_t length = 0;
    std::uint16_t signature = 0;
    if (cursor[0] == 0 && cursor[1] == 0) {
      status = walk::kEnd;  // the end of the records
      break;
    }
    if (StoredHeaderSize(cursor) > remaining) {
      length = remaining + 1;
    } else {
      status = ReadRecordHeader(cursor, &length, &signature);
      if (status != 0) break;
    }
    if (length > remaining) {
      LogMessage(lib::kInvalid, "Rich text record of length %lu cut by the end of its item value",
                 static_cast<unsigned long>(length));
      break;
    }
    if (length < StoredHeaderSize(cursor)) {
      // Shorter than its own header: nothing after it can be found.
      LogMessage(lib::kInvalid, "Rich text record of length %lu shorter than its header",
                 static_cast<unsigned long>(length));
      break;
    }
    status = handler(cursor, signature, length, context);
    if (status != 0) break;
    const std::uint32_t step = length + (length & 1u);
    if (step >= remaining) break;
    cursor += step;
    remaining -= step;
  }
  ValueUnlock(value);
  // A zero header, or a handler's walk::kEnd, ends this value only.
  return IsNoItem(status) ? 0 : status;
}

Status WalkOnce(NoteHandle note, const char* name, std::uint16_t nameLength, RecordHandler handler, void* context) {
  BlockId item;
  BlockId value;
  std::uint16_t type = 0;
  std::uint32_t valueLength = 0;
  Status status = ItemInfo(note, name, nameLength, &item, &type, &value, &valueLength);
  while (status == 0) {
    if (type != 1) return lib::kInvalid;
    status = WalkValue(value, valueLength, handler, context);
    if (status != 0) return status;
    status = ItemInfoNext(note, item, name, nameLength, &item, &type, &value, &valueLength);
  }
  return IsNoItem(status) ? 0 : status;
}

}  // namespace

Status WalkItemRecords(NoteHandle note, const char* name, RecordHandler handler, void* context) {
  if (name == nullptr || handler == nullptr) return lib::kInvalid;
  const auto nameLength = static_cast<std::uint16_t>(std::strlen(name));
  if (ItemInfo(note, name, nameLength, nullptr, nullptr, nullptr, nullptr) != 0) return walk::kEnd;
  Status status = walk::kRestart;
  for (int pass = 0; pass <= kMaxRestarts && status == walk::kRestart; ++pass)
    status = WalkOnce(note, name, nameLength, handler, context);
  return status;
}

Status CopyItemsUnderName(NoteHandle source, NoteHandle target, const char* sourceName, const char* targetName) {
  if (sourceName == nullptr) return lib::kInvalid;
  if (targetName == nullptr) targetName = sourceName;
  // The items would replace themselves: nothing to do.
  if (source == target && std::strcmp(sourceName, targetName) == 0) return 0;
  const auto nameLength = static_cast<std::uint16_t>(std::strlen(sourceName));
  BlockId item;
  BlockId value;
  std::uint16_t type = 0;
  std::uint32_t valueLength = 0;
  Status status = ItemInfo(source, sourceName, nameLength, &item, &type, &value, &valueLength);
  if (status != 0) return IsNoItem(status) ? 0 : status;
  ItemReplacement replacement;
  if (Status s = replacement.Begin(target, targetName); s != 0) return s;
  while (status == 0) {
    auto* bytes = static_cast<const std::uint8_t*>(ValueLock(value));
    if (bytes == nullptr) {
      status = st::kBadHandle;
      break;
    }
    // A sealed item stays sealed in the target, so the store encrypts it there too.
    std::uint16_t flags = 0;
    if (ItemQuery(source, item, nullptr, 0, nullptr, &flags, nullptr, nullptr, nullptr) != 0) flags = 0;
    const std::uint16_t targetFlags = item_flag::kSign | (flags & item_flag::kSeal);
    status = replacement.Append(type, bytes + 2, valueLength >= 2 ? valueLength - 2 : 0, targetFlags);
    ValueUnlock(value);
    if (status != 0) break;
    status = ItemInfoNext(source, item, sourceName, nameLength, &item, &type, &value, &valueLength);
  }
  if (IsNoItem(status) || (status & kStatusMask) == walk::kDone) return replacement.Commit();
  replacement.Rollback();
  return status;
}

std::uint32_t HasItemOfType(NoteHandle note, std::uint16_t type) {
  if (note == 0) return 0;
  BlockId item;
  std::uint16_t itemType = 0;
  Status status = ItemInfo(note, nullptr, 0, &item, &itemType, nullptr, nullptr);
  while (status == 0) {
    if (itemType == type) return 1;
    status = ItemInfoNext(note, item, nullptr, 0, &item, &itemType, nullptr, nullptr);
  }
  return 0;
}

}  // namespace vorta
