// The body record reader.
#include "richtext/records/chain/reader/body_reader.h"
#include "richtext/records/chain/reader/body_record.h"

#include <cstring>
#include <new>

#include "foundation/base/le_bytes.h"
#include "foundation/base/logging.h"
#include "foundation/base/memory.h"
#include "foundation/base/session.h"
#include "platform/core/log.h"
#include "platform/ods/ods.h"
#include "platform/store/core/note.h"
#include "richtext/records/chain/core/record_convert.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {

namespace {

constexpr char kBodyReaderModule[] = "rtproc4";

// The tracked allocator returns raw memory, so the segment is constructed in place to give its
// fields their defaults.
StorageSegment* NewSegment(KeldoSession* session) {
  void* memory = KeldoAllocate(session, __LINE__, kBodyReaderModule, sizeof(StorageSegment), 1);
  return memory == nullptr ? nullptr : new (memory) StorageSegment();
}

// Copies the value of the current item into a tracked buffer and makes it a
// new segment after the current one. lib::kNoMemory (with its trace) when memory is short.
Status CopyValue(BodyReadContext& ctx, const char* lockTrace, const char* copyTrace, const char* segmentTrace) {
  ParsedItem* parsed = ctx.parsed;
  KeldoSession* session = ctx.session;
  // Once this lock succeeds, each way out has to unlock the block. The value is copied so that the
  // records can be read after the unlock.
  auto* value = static_cast<const std::uint8_t*>(ValueLock(parsed->valueBlock));
  if (value == nullptr) {
    if (ctx.debugLevel > 2) LogMessage(lib::kNoMemory, "%s", lockTrace);
    return lib::kNoMemory;
  }
  auto* copy = static_cast<std::uint8_t*>(KeldoAllocate(session, __LINE__, kBodyReaderModule, parsed->valueLength, kFilledWhole));
  if (copy == nullptr) {
    ValueUnlock(parsed->valueBlock);
    if (ctx.debugLevel > 2) LogMessage(lib::kNoMemory, "%s", copyTrace);
    return lib::kNoMemory;
  }
  std::memcpy(copy, value, parsed->valueLength);
  ValueUnlock(parsed->valueBlock);
  StorageSegment* segment = NewSegment(session);
  if (segment == nullptr) {
    // The copy is not linked to the ParsedItem yet, so it has to be freed here or nothing would
    // refer to it.
    KeldoFree(session, __LINE__, kBodyReaderModule, copy);
    if (ctx.debugLevel > 2) LogMessage(lib::kNoMemory, "%s", segmentTrace);
    return lib::kNoMemory;
  }
  segment->data = copy;
  segment->start = copy;
  segment->length = parsed->valueLength;
  // The first segment starts record numbering at 1 and heads the list. Later ones are linked
  // behind the current segment and take the next index.
  if (parsed->currentSegment == nullptr) {
    segment->firstRecordNumber = 1;
    parsed->firstSegment = segment;
  } else {
    segment->segmentIndex = static_cast<std::uint16_t>(parsed->currentSegment->segmentIndex + 1);
    parsed->currentSegment->next = segment;
  }
  parsed->currentSegment = segment;
  parsed->cursor = copy;
  parsed->bufferStart = copy;
  // The data type word comes first.
  const std::uint8_t* cursor = copy;
  std::uint16_t type = 0;
  // The word is read only to step over it: a 100-byte value leaves 98 bytes of records. A value
  // under 2 bytes has no complete type word and leaves 0, where the subtraction would go below
  // zero.
  if (parsed->valueLength >= 2) {
    OdsRead(&cursor, ods::kWord, &type, 1);
    parsed->remaining = parsed->valueLength - 2;
  } else {
    parsed->remaining = 0;
  }
  parsed->cursor = const_cast<std::uint8_t*>(cursor);
  parsed->recordLength = 0;
  return 0;
}

// A non-rich-text item: one text run of the item's text.
Status ReadAsText(BodyReadContext& ctx) {
  ParsedItem* parsed = ctx.parsed;
  KeldoSession* session = ctx.session;
  if (ctx.debugLevel > 2) LogMessage(0, "SBR - Step 3");
  // The text lands in the session's conversion buffer, with several values joined by ';'. That
  // buffer is shared, so the text is copied into the node's own data below.
  const std::uint16_t length =
      ItemGetTextJoined(parsed->noteHandle, parsed->itemName, session->ConvertText, kConvertTextSize, ';');
  if (ctx.debugLevel > 2) LogMessage(0, "SBR - Step 4");
  if (length >= kMaxItemText) {
    // The buffer is full: the text may have been cut.
    LogMessage(lib::kInvalid, "%s: Text of item %s cut to %ld bytes in NoteID=%ld", session->productName,
               parsed->itemName, static_cast<long>(length), ReadNoteId(parsed));
    NoteReadLoss(parsed, lib::kRecordCut);
  }
  StorageSegment* segment = NewSegment(session);
  if (segment == nullptr) {
    if (ctx.debugLevel > 2) LogMessage(lib::kNoMemory, "SBR - Out 2");
    return lib::kNoMemory;
  }
  // The 8 bytes are the text run's header, so 10 bytes of text make a record of 18. Text of
  // kMaxItemText bytes gives 65349, which still fits the 16-bit length field.
  const std::uint32_t recordLength = std::uint32_t{length} + 8;
  segment->length = recordLength;
  segment->firstRecordNumber = 1;
  segment->lastRecordNumber = 1;
  parsed->firstSegment = segment;
  parsed->currentSegment = segment;
  RecordNode* node = AllocRecordNode();
  // The extra zeroed byte puts a NUL after the text; it is not counted in the record's length.
  auto* data = new (std::nothrow) std::uint8_t[recordLength + 1]();
  // Either allocation may have failed alone, so the other is released here. The data is not
  // attached to the node yet and needs its own delete.
  if (node == nullptr || data == nullptr) {
    if (node != nullptr) FreeRecordNode(session, node);
    delete[] data;
    LogMessage(lib::kNoMemory, "Out of memory at %d in %s", __LINE__, kBodyReaderModule);
    return lib::kNoMemory;
  }
  // The default header goes in first and then its signature and length are overwritten; in the
  // other order the copy would wipe them out. Bytes 4 to 7 keep the item's default text settings.
  std::memcpy(data, ctx.item->state->defaultText, 8);
  PutU16(data, 0, SigTextRun);
  PutU16(data, 2, static_cast<std::uint16_t>(recordLength));
  std::memcpy(data + 8, session->ConvertText, length);
  node->signature = SigTextRun;
  node->length = recordLength;
  node->recordNumber = 1;
  // Marks the separately allocated data as the node's own, unlike data that lies inside a
  // segment's buffer.
  node->flags = NodeOwnsData;
  node->data = data;
  parsed->firstRecord = node;
  ctx.current = node;
  if (ctx.debugLevel > 2) LogMessage(0, "SBR - Out 3");
  return 0;
}

}  // namespace

Status ScanBodyRecords(ItemBase* item, std::uint32_t dropTextGroups, std::uint32_t passThrough,
                       std::uint32_t textExtras, std::uint32_t translateText, ParsedItem* parsed) {
  if (item == nullptr || item->state == nullptr || item->session == nullptr || parsed == nullptr ||
      parsed->itemName == nullptr)
    return lib::kInvalid;
  BodyReadContext ctx;
  ctx.session = item->session;
  ctx.item = item;
  ctx.parsed = parsed;
  ctx.dropTextGroups = dropTextGroups;
  ctx.passThrough = passThrough;
  ctx.textExtras = textExtras;
  ctx.translateText = translateText;
  ctx.debugLevel = GetDebugLevel(item->session);
  // This and the epoch are taken before any node is made. They are compared after the read, and
  // the chain is marked as free of heap nodes only if it began empty and the epoch has not moved.
  const bool startsEmpty = parsed->firstRecord == nullptr;
  const std::uint64_t epoch = HeapNodeEpoch();
  const auto nameLength = static_cast<std::uint16_t>(std::strlen(parsed->itemName));

  Status status = ItemInfo(parsed->noteHandle, parsed->itemName, nameLength, &parsed->itemBlock,
                           &parsed->valueType, &parsed->valueBlock, &parsed->valueLength);
  if (ctx.debugLevel > 2) LogMessage(status, "SBR - Step 2: dwBodyValueLength=%ld", static_cast<long>(parsed->valueLength));
  if (status != 0) {
    if (ctx.debugLevel > 2) LogMessage(status, "SBR - Out");
    // The status is masked before the comparison, as it may carry bits beyond the code. A missing
    // item is not a loss: the chain stays empty and the result is 0.
    if ((status & kStatusMask) == walk::kEnd) return 0;
    NoteReadLoss(parsed, status);  // the item may exist: an empty chain is not the item
    return status;
  }

  // Both conditions are needed: a value of this type in an item that is not kept as MIME goes to
  // ReadAsText instead.
  const bool mimeParts = parsed->valueType == 25 && item->state->containerType == kContainerMime;
  if (mimeParts) {
    if (ctx.debugLevel > 2) LogMessage(0, "SBR - Step 2a - Mime part in Mime field");
  } else if (parsed->valueType != 1) {
    return ReadAsText(ctx);
  } else if (ctx.debugLevel > 2) {
    LogMessage(0, "SBR - Step 5 - rich text");
  }

  status = CopyValue(ctx, "SBR - Out 4", "SBR - Out 5", "SBR - Out 6");
  if (status == 0 && ctx.debugLevel > 2) LogMessage(0, "SBR - Step 5a - body_storage_ allocated");
  // Has to follow CopyValue, which sets the cursor and the remaining length that the records are
  // read from. The flag is false for the first value and true for those after it.
  if (status == 0 && !mimeParts) status = ReadValueRecords(ctx, false);
  // Goes back to the very start of the first buffer, type word included. The check covers a
  // CopyValue that failed before it made a segment; if more items follow, CopyValue moves the
  // cursor again.
  if (parsed->firstSegment != nullptr) parsed->cursor = parsed->firstSegment->start;

  while (status == 0) {
    // The look-up below writes the new block into itemBlock, so the old one is saved first as the
    // place to continue from.
    parsed->previousItemBlock = parsed->itemBlock;
    std::uint16_t type = 0;
    status = ItemInfoNext(parsed->noteHandle, parsed->previousItemBlock, parsed->itemName, nameLength,
                          &parsed->itemBlock, &type, &parsed->valueBlock, &parsed->valueLength);
    if ((status & kStatusMask) == walk::kEnd) {
      // Running out of items is how the loop normally ends; left in place, this status would be
      // recorded as a loss below.
      status = 0;
      break;
    }
    if (status != 0) break;
    status = CopyValue(ctx, "SBR - Out 7", "SBR - Out 8", "SBR - Out 9");
    if (status == 0 && !mimeParts) status = ReadValueRecords(ctx, true);
  }
  // Failures of the look-ups, copies and conversions above all meet here. Segments and nodes
  // already read stay with the ParsedItem, so the caller gets a partial chain together with the
  // error.
  if (status != 0) NoteReadLoss(parsed, status);
  // Nothing of the chain was put on the heap while it was read.
  if (startsEmpty && epoch == HeapNodeEpoch()) parsed->arenaOnlySince = epoch;
  if (ctx.debugLevel > 2)
    LogMessage(0, "SBR - Step 35 (Out): Remaining length=%ld record_length=%ld record_type=%ld",
               static_cast<long>(parsed->remaining), static_cast<long>(parsed->recordLength),
               static_cast<long>(parsed->recordSignature));
  return status;
}

}  // namespace vorta
