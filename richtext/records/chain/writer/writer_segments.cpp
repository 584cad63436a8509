// Output segments of the record writer, and the writer's held handles.
#include <new>

#include "foundation/base/memory.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/writer/record_writer.h"

namespace vorta {

std::uint32_t RepairMode = 0;
std::uint16_t LastWrittenSignature = 0;

namespace {

constexpr char kSegmentsModule[] = "rtproc2";

// Creates the output on first use and stores it in the item's state, so later segments join the
// same one. The result is null only together with a nonzero status: lib::kInvalid without an item
// or state, lib::kNoMemory when the allocation fails.
ParsedItem* SegmentOutputOf(RecordWriter* writer, Status* status) {
  ItemBase* item = writer->item;
  if (item == nullptr || item->state == nullptr) {
    *status = lib::kInvalid;
    return nullptr;
  }
  ItemStateBlock* state = item->state;
  if (state->outputRecords == nullptr) {
    void* memory = KeldoAllocate(item->session, __LINE__, kSegmentsModule, sizeof(ParsedItem), 1);
    if (memory == nullptr) {
      *status = lib::kNoMemory;
      return nullptr;
    }
    auto* output = new (memory) ParsedItem();
    output->noteHandle = item->noteHandle;
    output->itemName = item->fieldName;
    output->outputMarker = 1;
    // An output built from records that lost some on reading is no more
    // whole than they were.
    if (state->records != nullptr) output->lossStatus = state->records->lossStatus;
    state->outputRecords = output;
  }
  *status = 0;
  return state->outputRecords;
}

}  // namespace

// Both allocations come before the new segment is linked in, so running out of memory leaves the
// current segment and write position as they were. A newly made, still empty output can remain in
// the item's state.
Status BeginOutputSegment(RecordWriter* writer) {
  writer->segmentSize = kOutputSegmentSize;
  Status status = 0;
  ParsedItem* output = SegmentOutputOf(writer, &status);
  if (output == nullptr) return status;
  KeldoSession* session = writer->item->session;
  auto* buffer = static_cast<std::uint8_t*>(KeldoAllocate(session, __LINE__, kSegmentsModule, writer->segmentSize, 0));
  if (buffer == nullptr) return lib::kNoMemory;
  void* memory = KeldoAllocate(session, __LINE__, kSegmentsModule, sizeof(StorageSegment), 1);
  if (memory == nullptr) {
    KeldoFree(session, __LINE__, kSegmentsModule, buffer);
    return lib::kNoMemory;
  }
  auto* segment = new (memory) StorageSegment();
  if (output->currentSegment != nullptr) {
    StorageSegment* current = output->currentSegment;
    current->next = segment;
    segment->segmentIndex = static_cast<std::uint16_t>(current->segmentIndex + 1);
    // The range opens as a single number, one past the previous segment's last: after a segment
    // ending at record 40, both ends are 41. The previous lastRecordNumber must therefore be up to
    // date by now, which CloseOutputSegment sees to when the output has records.
    segment->firstRecordNumber = current->lastRecordNumber + 1;
    segment->lastRecordNumber = current->lastRecordNumber + 1;
  } else {
    output->firstSegment = segment;
    segment->firstRecordNumber = 1;
    segment->lastRecordNumber = 1;
  }
  output->currentSegment = segment;
  // Output, writer and segment all point at the start of this one buffer, and the written length
  // is later taken as writePosition minus segmentStart.
  output->cursor = buffer;
  output->bufferStart = buffer;
  output->valueLength = writer->segmentSize;
  writer->segmentStart = buffer;
  writer->writePosition = buffer;
  segment->next = nullptr;
  segment->length = writer->segmentSize;
  segment->data = buffer;
  segment->start = buffer;
  return 0;
}

// Cuts the segment's length from its full capacity to the bytes written. With no open segment
// there is nothing to do, and that counts as success.
Status CloseOutputSegment(RecordWriter* writer) {
  if (writer->item == nullptr || writer->item->state == nullptr) return 0;
  ParsedItem* output = writer->item->state->outputRecords;
  if (output == nullptr || output->currentSegment == nullptr) return 0;
  output->currentSegment->length = static_cast<std::uint32_t>(writer->writePosition - writer->segmentStart);
  if (output->lastRecord != nullptr) output->currentSegment->lastRecordNumber = output->lastRecord->recordNumber;
  return 0;
}

// Slots below `first` keep their handles and are not freed, although the count drops to 0. The
// locked handle is released whatever `first` is.
Status ReleaseWriterHandles(RecordWriter* writer, std::uint16_t first) {
  for (std::uint16_t i = first; i < writer->heldHandleCount && i < kHeldHandles; ++i) {
    if (writer->heldHandles[i] != 0) MemFree(writer->heldHandles[i]);
    writer->heldHandles[i] = 0;
  }
  writer->heldHandleCount = 0;
  if (writer->lockedHandle != 0) {
    MemUnlock(writer->lockedHandle);
    MemFree(writer->lockedHandle);
    writer->lockedHandle = 0;
  }
  return 0;
}

}  // namespace vorta
