#include "richtext/records/para/ole_removal.h"

#include <cstring>

#include "foundation/base/le_bytes.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "platform/store/attach.h"
#include "platform/store/item.h"
#include "platform/text/ascii_case.h"
#include "richtext/records/para/cell_spans.h"
#include "richtext/records/chain/content_walk.h"
#include "richtext/records/chain/item_state.h"
#include "richtext/records/chain/record_chain.h"
#include "richtext/records/chain/record_convert.h"
#include "richtext/records/chain/signatures.h"
#include "script/error_table.h"

namespace vorta {
namespace {

// An object the note no longer holds counts as deleted, so that the walk
// goes on to the objects after it.
Status DeleteNamedOleObject(NoteHandle note, const char* name) {
  const Status status = NoteDeleteOleObject(note, name, 1, 0, 0);
  return status == st::kItemNotFound ? 0 : status;
}

constexpr char kOleFileItem[] = "$FILE";
constexpr std::uint16_t kOleFileItemLength = 5;
constexpr std::size_t kMaxFileName = 1024;

// The records of one stored value; a handler's status ends it and is returned.
Status WalkValueRecords(BlockId value, std::uint32_t valueLength, RecordHandler handler, void* context) {
  auto* bytes = static_cast<const std::uint8_t*>(ValueLock(value));
  if (bytes == nullptr) return st::kBadHandle;
  const std::uint8_t* cursor = bytes + 2;
  std::uint32_t remaining = valueLength >= 2 ? valueLength - 2 : 0;
  Status status = 0;
  while (remaining >= 2 && StoredHeaderSize(cursor) <= remaining) {
    std::uint32_t length = 0;
    std::uint16_t signature = 0;
    if (ReadRecordHeader(cursor, &length, &signature) != 0 || length > remaining) break;
    status = handler(cursor, signature, length, context);
    if (status != 0) break;
    const std::uint32_t step = length + (length & 1u);
    if (step >= remaining) break;
    cursor += step;
    remaining -= step;
  }
  ValueUnlock(value);
  return status;
}

}  // namespace

Status FindAttachmentByName(NoteHandle note, const char* name, BlockId* found) {
  BlockId item;
  Status status = ItemInfo(note, kOleFileItem, kOleFileItemLength, &item, nullptr, nullptr, nullptr);
  char fileName[kMaxFileName];
  while (status == 0) {
    FileObject desc;
    if (AttachInfo(note, item, &desc, fileName, sizeof fileName) == 0 && AsciiEqualNoCase(fileName, name)) {
      *found = item;
      return 0;
    }
    status = ItemInfoNext(note, item, kOleFileItem, kOleFileItemLength, &item, nullptr, nullptr, nullptr);
  }
  return status;
}

namespace {

// Walks the items of the item's field name. The first item is walked
// whatever its type; a further item that is not rich text ends the walk.
Status WalkFieldItems(ObjectRemoval& s) {
  ItemBase* item = s.item;
  const auto nameLength = static_cast<std::uint16_t>(std::strlen(item->fieldName));
  BlockId entry, value;
  std::uint16_t type = 0;
  std::uint32_t length = 0;
  Status status = ItemInfo(item->noteHandle, item->fieldName, nameLength, &entry, &type, &value, &length);
  if (status != 0) return status;
  s.recordCounter = 0;
  status = WalkValueRecords(value, length, RemoveObjectsOfRecord, &s);
  while (status == 0) {
    status = ItemInfoNext(item->noteHandle, entry, item->fieldName, nameLength, &entry, &type, &value, &length);
    if (status != 0) break;
    if (type != item_type::kComposite) {
      s.errorToRaise = script_error::kItemNotRichText;
      return lib::kInvalid;
    }
    status = WalkValueRecords(value, length, RemoveObjectsOfRecord, &s);
  }
  return status;
}

Status Settled(Status status) {
  return (status == st::kItemNotFound || (status & kStatusMask) == walk::kDone) ? 0 : status;
}

}  // namespace

Status RemoveObjectsOfRecord(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length,
                             void* context) {
  auto* s = static_cast<ObjectRemoval*>(context);
  ++s->recordCounter;
  if (signature != SigOleObject && signature != SigHotspotBegin && signature != SigHotspotBeginOld) return 0;
  if (s->firstRecord != 0 && (s->recordCounter < s->firstRecord || s->recordCounter > s->lastRecord)) return 0;
  std::uint32_t memoryLength = length;
  const std::uint8_t* r = RecordToHost(s->item, record, signature, &memoryLength);
  if (r == nullptr) return 0;
  const std::uint32_t fixed = HostRecordSize(s->item, signature, static_cast<std::uint16_t>(memoryLength));
  if (fixed > memoryLength) return 0;
  char* text = s->item->session->OptionText;
  const std::size_t capacity = sizeof(s->item->session->OptionText);
  if (signature == SigOleObject) {
    if (memoryLength < 16) return 0;
    std::size_t n = GetU16(r, 14);
    if (n > memoryLength - fixed) n = memoryLength - fixed;
    if (n >= capacity) n = capacity - 1;
    std::memcpy(text, r + fixed, n);
    text[n] = '\0';
    return DeleteNamedOleObject(s->item->noteHandle, text);
  }
  std::size_t n = 0;
  while (fixed + n < memoryLength && r[fixed + n] != 0 && n + 1 < capacity) ++n;
  std::memcpy(text, r + fixed, n);
  text[n] = '\0';
  BlockId attachment;
  if (FindAttachmentByName(s->item->noteHandle, text, &attachment) != 0) return 0;  // names no attachment: go on
  return AttachDelete(s->item->noteHandle, attachment);
}

Status RemoveOleObjectsInRange(ObjectRemoval* state) {
  if (state == nullptr || state->item == nullptr || state->item->fieldName == nullptr) return lib::kInvalid;
  state->errorToRaise = 0;
  if (!ItemExists(state->item->noteHandle, state->item->fieldName)) return 0;
  return Settled(WalkFieldItems(*state));
}

Status ScanItemRecordsForOle(ItemBase* item) {
  if (item == nullptr || item->fieldName == nullptr) return lib::kInvalid;
  ObjectRemoval state;
  state.item = item;
  if (!ItemExists(item->noteHandle, item->fieldName)) return 0;
  return Settled(WalkFieldItems(state));
}

Status DeleteAttachmentsBySuffix(NoteHandle note, const char* suffix) {
  if (suffix == nullptr || *suffix == '\0') return lib::kMissing;
  const std::size_t suffixLength = std::strlen(suffix);
  char fileName[kMaxFileName];
  BlockId item;
  Status status = ItemInfo(note, kOleFileItem, kOleFileItemLength, &item, nullptr, nullptr, nullptr);
  while (status == 0) {
    BlockId next;
    const Status nextStatus = ItemInfoNext(note, item, kOleFileItem, kOleFileItemLength, &next, nullptr, nullptr, nullptr);
    FileObject desc;
    const std::size_t n = AttachInfo(note, item, &desc, fileName, sizeof fileName) == 0 ? std::strlen(fileName) : 0;
    const bool match = n > suffixLength && AsciiEqualNoCase(fileName + n - suffixLength, suffix);
    if (match && AttachDelete(note, item) == 0 && nextStatus != 0) {
      // The last one went: start again from the first.
      status = ItemInfo(note, kOleFileItem, kOleFileItemLength, &item, nullptr, nullptr, nullptr);
      continue;
    }
    status = nextStatus;
    item = next;
  }
  return 0;
}

}  // namespace vorta
