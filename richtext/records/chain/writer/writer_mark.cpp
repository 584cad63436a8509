/*
 * Remembers where a record writer's output ends, so that the list can later be cut back to that
 * point. MarkWriter notes the last node and the LastWrittenSignature global; RollBackWriter takes
 * the same writer, frees the nodes behind the marked one and restores both. The marked node must
 * still be in the list by then, because freeing starts from its next pointer.
 */
#include "richtext/records/chain/writer/writer_mark.h"

#include "richtext/records/chain/core/item_state.h"

namespace vorta {

namespace {

ParsedItem* MarkOutputOf(const RecordWriter* writer) {
  if (writer == nullptr || writer->importContext != nullptr || writer->item == nullptr ||
      writer->item->state == nullptr)
    return nullptr;
  return writer->item->state->outputRecords;
}

RecordNode* LastOf(ParsedItem* output) {
  if (output == nullptr) return nullptr;
  if (output->lastRecord != nullptr) return output->lastRecord;
  RecordNode* node = output->firstRecord;
  while (node != nullptr && node->next != nullptr) node = node->next;
  output->lastRecord = node;
  return node;
}

}  // namespace

WriterMark MarkWriter(const RecordWriter* writer) {
  return WriterMark{writer, LastOf(MarkOutputOf(writer)), LastWrittenSignature};
}

void RollBackWriter(RecordWriter* writer, const WriterMark& mark) {
  if (writer == nullptr || mark.writer != writer) return;
  ParsedItem* output = MarkOutputOf(writer);
  if (output == nullptr) return;
  RecordNode* node = mark.last != nullptr ? mark.last->next : output->firstRecord;
  KeldoSession* session = writer->session != nullptr ? writer->session : writer->item->session;
  while (node != nullptr) {
    RecordNode* next = node->next;
    // The writer may still point at a node about to be freed, so that pointer is cleared first.
    if (writer->movedNode == node) writer->movedNode = nullptr;
    UnlinkRecordNode(output, node);
    FreeRecordNode(session, node);
    node = next;
  }
  output->lastRecord = mark.last;
  LastWrittenSignature = mark.lastSignature;
}

}  // namespace vorta
