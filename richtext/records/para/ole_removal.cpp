/*
 * Deletes the embedded objects and attachments that an item's rich-text records name, and
 * separately the attachments whose file names end in a given text. The range removal and the full
 * scan both go through WalkFieldItems, which passes one ObjectRemoval as context to
 * RemoveObjectsOfRecord for the records it walks. That step counts the record, reads a name from
 * it into the session's OptionText buffer and deletes what the name refers to. The suffix removal
 * reads no records: it steps through the note's $FILE items directly.
 */
#include "richtext/records/para/ole_removal.h"

#include <cstring>

#include "foundation/base/le_bytes.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "platform/store/content/attach.h"
#include "platform/store/core/item.h"
#include "platform/text/ascii_case.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/record_convert.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/chain/reader/content_walk.h"
#include "richtext/records/chain/writeback/deferred_write.h"
#include "script/classes/error_table.h"

namespace vorta {
namespace {

constexpr char kOleFileItem[] = "$FILE";
// Counts the characters of "$FILE" without the terminator and must change together with the name.
constexpr std::uint16_t kOleFileItemLength = 5;
constexpr std::size_t kMaxFileName = 1024;
// A first value this short holds no more than an empty paragraph.
constexpr std::uint32_t kShortestObjectValue = 120;

// An object the note no longer holds counts as deleted, so that the walk
// goes on to the objects after it.
Status DeleteNamedOleObject(NoteHandle note, const char* name) {
  const Status status = NoteDeleteOleObject(note, name, 1, 0, 0);
  return status == st::kItemNotFound ? 0 : status;
}

// The hotspot's attachment goes; a hotspot that names none (a link, a
// button) is passed over, so that the objects after it in the same value
// still go.
Status DeleteHotspotAttachment(NoteHandle note, const char* text) {
  BlockId attachment;
  if (FindAttachmentByName(note, text, &attachment) != 0) return 0;
  return AttachDelete(note, attachment);
}

// The deletions change the note's other items as the item's own change, so
// that the item's records, which the run is about to rewrite, still match.
Status WalkFieldItems(ObjectRemoval& s) {
  ItemBase* item = s.item;
  // Numbering restarts with each run, so the first record the walk delivers is number 1.
  s.recordCounter = 0;
  const Status status = ChangeNoteItems(item, item->noteHandle, [&] {
    return WalkItemRecords(item->noteHandle, item->fieldName, RemoveObjectsOfRecord, &s);
  });
  if (status == lib::kInvalid) {
    s.errorToRaise = script_error::kItemNotRichText;
    return status;
  }
  // Running out of items or records is the normal end of a walk and becomes 0. The two walk codes
  // are compared under kStatusMask, so bits outside the mask do not matter; other failures go back
  // unchanged.
  return (status == st::kItemNotFound || (status & kStatusMask) == walk::kDone ||
          (status & kStatusMask) == walk::kEnd)
             ? 0
             : status;
}

}  // namespace

// Walks the $FILE items in order and stops at the first match, so of two attachments with the same
// name the earlier one is found. `found` is written only on a match. An attachment whose details
// cannot be read is passed over.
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

Status RemoveObjectsOfRecord(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length,
                             void* context) {
  auto* s = static_cast<ObjectRemoval*>(context);
  // Counted before the signature test, because the range numbers records of every kind and not
  // just those that name objects.
  ++s->recordCounter;
  if (signature != SigOleObject && signature != SigHotspotBegin && signature != SigHotspotBeginOld) return 0;
  // Both ends belong to the range: with 3..5, records 3, 4 and 5 pass, while 2 and 6 are left
  // alone.
  if (s->firstRecord != 0 && (s->recordCounter < s->firstRecord || s->recordCounter > s->lastRecord)) return 0;
  std::uint32_t memoryLength = length;
  const std::uint8_t* r = RecordToHost(s->item, record, signature, &memoryLength);
  if (r == nullptr) return 0;
  const std::uint32_t fixed = HostRecordSize(s->item, signature, static_cast<std::uint16_t>(memoryLength));
  // Keeps the unsigned subtraction `memoryLength - fixed` below from wrapping round to a huge
  // length.
  if (fixed > memoryLength) return 0;
  char* text = s->item->session->OptionText;
  const std::size_t capacity = sizeof(s->item->session->OptionText);
  if (signature == SigOleObject) {
    // The name length is the word at bytes 14 and 15, so at least 16 bytes must be there before it
    // is read.
    if (memoryLength < 16) return 0;
    std::size_t n = GetU16(r, 14);
    // The stored length is cut to the bytes that follow the fixed part, then to the buffer less
    // one byte for the terminator.
    if (n > memoryLength - fixed) n = memoryLength - fixed;
    if (n >= capacity) n = capacity - 1;
    std::memcpy(text, r + fixed, n);
    text[n] = '\0';
    return DeleteNamedOleObject(s->item->noteHandle, text);
  }
  // A hotspot's name has no length word here: it ends at a zero byte, at the end of the record or
  // when the buffer is full.
  std::size_t n = 0;
  while (fixed + n < memoryLength && r[fixed + n] != 0 && n + 1 < capacity) ++n;
  std::memcpy(text, r + fixed, n);
  text[n] = '\0';
  return DeleteHotspotAttachment(s->item->noteHandle, text);
}

Status RemoveOleObjectsInRange(ObjectRemoval* state) {
  if (state == nullptr || state->item == nullptr || state->item->fieldName == nullptr) return lib::kInvalid;
  state->errorToRaise = 0;
  // A note without the item has nothing to remove, which counts as success.
  if (!ItemExists(state->item->noteHandle, state->item->fieldName)) return 0;
  return WalkFieldItems(*state);
}

Status ScanItemRecordsForOle(ItemBase* item) {
  if (item == nullptr || item->fieldName == nullptr) return lib::kInvalid;
  std::uint32_t firstLength = 0;
  const auto nameLength = static_cast<std::uint16_t>(std::strlen(item->fieldName));
  if (ItemInfo(item->noteHandle, item->fieldName, nameLength, nullptr, nullptr, nullptr, &firstLength) != 0 ||
      firstLength <= kShortestObjectValue)
    return 0;
  // The default firstRecord of 0 means no range, so objects of all the item's records go. The
  // state is local, so the caller sees a failure only through the returned status.
  ObjectRemoval state;
  state.item = item;
  return WalkFieldItems(state);
}

Status DeleteAttachmentsBySuffix(NoteHandle note, const char* suffix) {
  if (suffix == nullptr || *suffix == '\0') return lib::kMissing;
  const std::size_t suffixLength = std::strlen(suffix);
  char fileName[kMaxFileName];
  BlockId item;
  Status status = ItemInfo(note, kOleFileItem, kOleFileItemLength, &item, nullptr, nullptr, nullptr);
  while (status == 0) {
    BlockId next;
    // The next item is looked up before the current one may be deleted, while `item` can still
    // serve as the starting point.
    const Status nextStatus = ItemInfoNext(note, item, kOleFileItem, kOleFileItemLength, &next, nullptr, nullptr, nullptr);
    FileObject desc;
    const std::size_t n = AttachInfo(note, item, &desc, fileName, sizeof fileName) == 0 ? std::strlen(fileName) : 0;
    // Strictly longer, so a file named exactly like the suffix stays. With ".tmp" and "a.tmp", n
    // is 5 and the comparison starts at index 1.
    const bool match = n > suffixLength && AsciiEqualNoCase(fileName + n - suffixLength, suffix);
    // Each restart follows a successful deletion, so the list shrinks every time and the loop
    // ends. A failed deletion does not restart it, which would otherwise repeat without end.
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
