// Write-back of a record chain: the rich-text form.
#include "richtext/records/chain/writeback/write_back.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "foundation/base/session.h"
#include "platform/core/log.h"
#include "platform/core/memory.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "richtext/records/chain/core/record_convert.h"
#include "richtext/records/chain/writeback/item_replace.h"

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

// Values as they are packed into the block: its fill, and the first node
// of each value.
class ValuePacker {
 public:
  ValuePacker(ItemReplacement& replacement, std::uint8_t* block) : replacement_(replacement), block_(block) {
    PutU16(block_, 0, 1);
  }
  // Room for a record of `length` bytes that `node` stands for: the value
  // so far goes when the record would carry it past the limit.
  Status Room(RecordNode* node, std::uint32_t length) {
    Status status = 0;
    if (used_ > 2 && used_ + length > kRichTextValueLimit) status = Flush();
    if (used_ == 2 && (starts_.empty() || starts_.back() != node)) starts_.push_back(node);
    return status;
  }
  std::uint8_t* At() const { return block_ + used_; }
  std::uint32_t Left() const { return kWriteBackBlock - used_; }
  // The record of `length` bytes now at At() is in; records lie at even offsets.
  void Took(std::uint32_t length) {
    used_ += length;
    if ((length & 1u) != 0) block_[used_++] = 0;
  }
  Status Finish() { return used_ > 2 ? Flush() : 0; }
  std::vector<RecordNode*>& starts() { return starts_; }

 private:
  Status Flush() {
    const Status status = replacement_.Append(1, block_ + 2, used_ - 2);
    used_ = 2;
    return status;
  }

  ItemReplacement& replacement_;
  std::uint8_t* block_;
  std::uint32_t used_ = 2;
  std::vector<RecordNode*> starts_;
};

// The block that values are packed in: one per thread, taken on first need
// and reused by every write-back after it (never cleared: every byte that
// is stored was written first).
std::uint8_t* WriteBackBlock() {
  thread_local std::unique_ptr<std::uint8_t[]> block;
  if (block == nullptr) block.reset(new (std::nothrow) std::uint8_t[kWriteBackBlock]);
  return block.get();
}

// Packs the records from `from` on into values.
Status PackRecords(ItemBase* item, RecordNode* from, ValuePacker& packer) {
  for (RecordNode* node = from; node != nullptr; node = node->next) {
    // Most records read the same in both forms: one look-up and a copy.
    if (node->length <= kMaxMemoryRecord && MemoryFormIsCopy(node->signature, node->length)) {
      const std::uint32_t length = node->length;
      if (const Status status = packer.Room(node, length); status != 0) return status;
      if (length <= packer.Left()) {
        std::memcpy(packer.At(), node->data, length);
        packer.Took(length);
        continue;
      }
    }
    // When the stored length follows from the memory one, the record
    // converts straight into the block.
    if (std::uint32_t known = 0; StoredLengthKnown(node->signature, node->length, &known)) {
      if (const Status status = packer.Room(node, known); status != 0) return status;
      std::uint32_t length = node->length;
      if (RecordToCanonicalAt(node->data, node->signature, &length, packer.At(), packer.Left()) && length == known) {
        packer.Took(length);
        continue;
      }
    }
    std::uint32_t length = node->length;
    const std::uint8_t* stored = RecordToCanonical(item, node->data, node->signature, &length);
    if (stored == nullptr) {
      // Nothing half-written: the record cannot be had in stored form.
      const Status status = node->length > kMaxMemoryRecord ? lib::kRecordCut : lib::kNoMemory;
      LogMessage(status, "Record #%lu of type %u and length %lu cannot be written back",
                 static_cast<unsigned long>(node->recordNumber), node->signature,
                 static_cast<unsigned long>(node->length));
      return status;
    }
    if (const Status status = packer.Room(node, length); status != 0) return status;
    std::memcpy(packer.At(), stored, length);
    packer.Took(length);
  }
  return packer.Finish();
}

// The leading values of the note's `found` items that hold what packing
// would write again: all but the last, which appends change, when the
// chain's values are known, the note's items are as they were written and
// nothing follows them in the note (new items go to its end, where a whole
// write-back would put them all).
std::size_t KeptValues(const ParsedItem* parsed, std::size_t found) {
  const StoredValues* stored = parsed->storedValues;
  if (stored == nullptr || found == 0 || stored->starts.size() != found ||
      stored->noteStamp != NoteChangeStamp(parsed->noteHandle) ||
      !ItemsOfNameEndNote(parsed->noteHandle, parsed->itemName))
    return 0;
  return found - 1;
}

// After a write-back of the values from `kept` on: the values the chain now
// stands in, or none when they are not kept track of.
void SettleStoredValues(ParsedItem* parsed, std::size_t kept, std::vector<RecordNode*>& written, bool track) {
  StoredValues*& stored = parsed->storedValues;
  if (!track) {
    delete stored;
    stored = nullptr;
    return;
  }
  if (stored == nullptr) stored = new (std::nothrow) StoredValues;
  if (stored == nullptr) return;
  stored->starts.resize(kept);
  stored->starts.insert(stored->starts.end(), written.begin(), written.end());
  stored->noteStamp = NoteChangeStamp(parsed->noteHandle);
}

Status WriteRichText(ParsedItem* parsed, ItemBase* item, WriteBackScope scope) {
  ConversionItem conversion(item);
  if (conversion.get() == nullptr) return lib::kNoMemory;
  std::uint8_t* block = WriteBackBlock();
  if (block == nullptr) return lib::kNoMemory;
  ItemReplacement replacement;
  Status status = replacement.Begin(parsed->noteHandle, parsed->itemName);
  if (status != 0) return status;
  const bool tail = scope == WriteBackScope::kChangedTail;
  const std::size_t kept = tail ? KeptValues(parsed, replacement.Found()) : 0;
  replacement.Keep(kept);
  RecordNode* from = kept == 0 ? parsed->firstRecord : parsed->storedValues->starts[kept];
  ValuePacker packer(replacement, block);
  status = PackRecords(conversion.get(), from, packer);
  if (status != 0) {
    replacement.Rollback();
    return status;
  }
  status = replacement.Commit();
  SettleStoredValues(parsed, kept, packer.starts(), tail && status == 0);
  return status;
}

}  // namespace

Status WriteRecordChainToItem(ParsedItem* parsed, ItemBase* item, WriteBackScope scope) {
  if (parsed == nullptr) return 0;
  if (parsed->lossStatus != 0) {
    LogMessage(parsed->lossStatus, "%s: Item %s of NoteID=%ld was not read whole and is not written back",
               item != nullptr && item->session != nullptr ? item->session->productName : "Vorta",
               parsed->itemName != nullptr ? parsed->itemName : "", static_cast<long>(NoteGetId(parsed->noteHandle)));
    return parsed->lossStatus;
  }
  if (parsed->itemName == nullptr || parsed->noteHandle == 0) return lib::kInvalid;
  NumberRecords(parsed);
  if (item != nullptr && item->state != nullptr && item->state->containerType == kContainerMime) {
    delete parsed->storedValues;
    parsed->storedValues = nullptr;
    return WriteMimeParts(parsed, item);
  }
  return WriteRichText(parsed, item, scope);
}

}  // namespace vorta
