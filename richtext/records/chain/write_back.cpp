// Write-back of a record chain: the rich-text form.
#include "richtext/records/chain/write_back.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "foundation/base/session.h"
#include "platform/core/log.h"
#include "platform/core/memory.h"
#include "platform/store/note.h"
#include "richtext/records/chain/item_replace.h"
#include "richtext/records/chain/record_convert.h"

namespace vorta {

Status WriteMimeParts(ParsedItem* parsed, ItemBase* item);

namespace {

// Conversion needs an item's scratch blocks; a caller without an item lends
// heap buffers for the call.
class ConversionItem {
 public:
  explicit ConversionItem(ItemBase* item) : item_(item) {
    if (item_ != nullptr && item_->state != nullptr) return;
    state_.reset(new (std::nothrow) ItemStateBlock());
    if (state_ == nullptr) return;
    output_.resize(kWriteBackBlock);
    input_.resize(kWriteBackBlock);
    state_->workBuffer[kConversionOutput] = output_.data();
    state_->workBuffer[kConversionInput] = input_.data();
    local_.session = item_ != nullptr ? item_->session : nullptr;
    local_.state = state_.get();
    item_ = &local_;
  }
  ItemBase* get() const { return item_ != nullptr && item_->state != nullptr ? item_ : nullptr; }

 private:
  ItemBase* item_;
  ItemBase local_;
  std::unique_ptr<ItemStateBlock> state_;
  std::vector<std::uint8_t> output_, input_;
};

Status AppendValue(ItemReplacement& replacement, const std::uint8_t* block, std::uint32_t used) {
  return replacement.Append(1, block + 2, used - 2);
}

// The block that values are packed in: one per thread, taken on first need
// and reused by every write-back after it (never cleared: every byte that
// is stored was written first).
std::uint8_t* WriteBackBlock() {
  thread_local std::unique_ptr<std::uint8_t[]> block;
  if (block == nullptr) block.reset(new (std::nothrow) std::uint8_t[kWriteBackBlock]);
  return block.get();
}

Status WriteRichText(ParsedItem* parsed, ItemBase* item) {
  ConversionItem conversion(item);
  if (conversion.get() == nullptr) return lib::kNoMemory;
  std::uint8_t* block = WriteBackBlock();
  if (block == nullptr) return lib::kNoMemory;
  ItemReplacement replacement;
  Status status = replacement.Begin(parsed->noteHandle, parsed->itemName);
  if (status != 0) return status;
  PutU16(block, 0, 1);
  std::uint32_t used = 2;
  for (const RecordNode* node = parsed->firstRecord; node != nullptr && status == 0; node = node->next) {
    // Most records read the same in both forms: one look-up and a copy.
    if (node->length <= kMaxMemoryRecord && MemoryFormIsCopy(node->signature, node->length)) {
      const std::uint32_t length = node->length;
      if (used > 2 && used + length > kRichTextValueLimit) {
        status = AppendValue(replacement, block, used);
        used = 2;
        if (status != 0) break;
      }
      if (length <= kWriteBackBlock - used) {
        std::memcpy(block + used, node->data, length);
        used += length;
        if ((length & 1u) != 0) block[used++] = 0;
        continue;
      }
    }
    // When the stored length follows from the memory one, the record
    // converts straight into the block.
    if (std::uint32_t known = 0; StoredLengthKnown(node->signature, node->length, &known)) {
      if (used > 2 && used + known > kRichTextValueLimit) {
        status = AppendValue(replacement, block, used);
        used = 2;
        if (status != 0) break;
      }
      std::uint32_t length = node->length;
      if (RecordToCanonicalAt(node->data, node->signature, &length, block + used, kWriteBackBlock - used) &&
          length == known) {
        used += length;
        if ((length & 1u) != 0) block[used++] = 0;
        continue;
      }
    }
    std::uint32_t length = node->length;
    const std::uint8_t* stored = RecordToCanonical(conversion.get(), node->data, node->signature, &length);
    if (stored == nullptr) {
      // Nothing half-written: the record cannot be had in stored form.
      status = node->length > kMaxMemoryRecord ? lib::kRecordCut : lib::kNoMemory;
      LogMessage(status, "Record #%lu of type %u and length %lu cannot be written back",
                 static_cast<unsigned long>(node->recordNumber), node->signature,
                 static_cast<unsigned long>(node->length));
      break;
    }
    if (used > 2 && used + length > kRichTextValueLimit) {
      status = AppendValue(replacement, block, used);
      used = 2;
      if (status != 0) break;
    }
    std::memcpy(block + used, stored, length);
    used += length;
    if ((length & 1u) != 0) block[used++] = 0;
  }
  if (status == 0 && used > 2) status = AppendValue(replacement, block, used);
  if (status != 0) {
    replacement.Rollback();
    return status;
  }
  return replacement.Commit();
}

}  // namespace

Status WriteRecordChainToItem(ParsedItem* parsed, ItemBase* item) {
  if (parsed == nullptr) return 0;
  if (parsed->lossStatus != 0) {
    LogMessage(parsed->lossStatus, "%s: Item %s of NoteID=%ld was not read whole and is not written back",
               item != nullptr && item->session != nullptr ? item->session->productName : "Vorta",
               parsed->itemName != nullptr ? parsed->itemName : "", static_cast<long>(NoteGetId(parsed->noteHandle)));
    return parsed->lossStatus;
  }
  if (parsed->itemName == nullptr || parsed->noteHandle == 0) return lib::kInvalid;
  NumberRecords(parsed);
  if (item != nullptr && item->state != nullptr && item->state->containerType == kContainerMime)
    return WriteMimeParts(parsed, item);
  return WriteRichText(parsed, item);
}

}  // namespace vorta
