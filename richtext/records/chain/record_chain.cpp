// Stored record headers, node memory, chain links and freeing.
#include "richtext/records/chain/record_chain.h"

#include <new>

#include "foundation/base/logging.h"
#include "foundation/base/memory.h"
#include "platform/core/log.h"
#include "platform/ods/ods.h"
#include "richtext/records/chain/signatures.h"

namespace vorta {

namespace {

constexpr char kModule[] = "rtproc2";

void FreeNodeExtra(RecordNode* node) {
  if (node->extra == nullptr) return;
  const std::uint16_t sig = node->signature;
  if (IsTextRunSignature(sig)) {
    auto* extra = static_cast<TextRunExtra*>(node->extra);
    if ((node->flags & NodeOwnsTextCopy) != 0) delete[] extra->text;
    delete extra;
  } else if (IsTableBeginSignature(sig)) {
    delete static_cast<TableExtra*>(node->extra);
  } else if (IsTableCellSignature(sig)) {
    delete static_cast<CellExtra*>(node->extra);
  } else if (sig == SigGraphic || sig == SigPicture) {
    delete static_cast<PositionExtra*>(node->extra);
  } else {
    // Side blocks exist only for the kinds above; anything else is not ours.
    LogMessage(0, "Record %u of type %u carries an unknown side block", node->recordNumber, sig);
  }
  node->extra = nullptr;
  node->flags &= static_cast<std::uint16_t>(~NodeOwnsTextCopy);
}

// Steps 2 to 4 of freeing a node, without unlinking.
void ReleaseNode(RecordNode* node) {
  FreeNodeExtra(node);
  if ((node->flags & NodeOwnsData) != 0) {
    delete[] node->data;
    node->data = nullptr;
    node->flags &= static_cast<std::uint16_t>(~NodeOwnsData);
  }
  node->~RecordNode();
  ::operator delete(node);
}

void ForgetBuffer(ParsedItem* parsed, const std::uint8_t* buffer) {
  if (buffer == parsed->bufferStart || buffer == parsed->cursor) {
    parsed->bufferStart = nullptr;
    parsed->cursor = nullptr;
  }
}

void FreeSegmentList(KeldoSession* session, ParsedItem* parsed, StorageSegment* segment) {
  while (segment != nullptr) {
    StorageSegment* next = segment->next;
    if (segment->start != nullptr) {
      ForgetBuffer(parsed, segment->start);
      if (segment->data != nullptr && segment->data != segment->start) {
        ForgetBuffer(parsed, segment->data);
        KeldoFree(session, __LINE__, kModule, segment->data);
      }
      KeldoFree(session, __LINE__, kModule, segment->start);
    } else if (segment->data != nullptr) {
      ForgetBuffer(parsed, segment->data);
      KeldoFree(session, __LINE__, kModule, segment->data);
    }
    segment->start = nullptr;
    segment->data = nullptr;
    if (segment == parsed->currentSegment) parsed->currentSegment = nullptr;
    KeldoFree(session, __LINE__, kModule, segment);
    segment = next;
  }
}

}  // namespace

std::uint32_t StoredHeaderSize(const std::uint8_t* record) {
  switch (record[1]) {
    case 0x00:
      return 6;
    case 0xFF:
      return 4;
    default:
      return 2;
  }
}

Status ReadRecordHeader(const std::uint8_t* record, std::uint32_t* length, std::uint16_t* signature) {
  const std::uint8_t* cursor = record;
  std::uint16_t word = 0;
  OdsRead(&cursor, ods::kWord, &word, 1);
  std::uint32_t len = 0;
  std::uint16_t sig = word;
  switch (word >> 8) {
    case 0x00:
      OdsRead(&cursor, ods::kDword, &len, 1);
      break;
    case 0xFF: {
      std::uint16_t w = 0;
      OdsRead(&cursor, ods::kWord, &w, 1);
      len = w;
      break;
    }
    default:
      len = word >> 8;
      sig = word & 0xFF;
      break;
  }
  if (len == 0 || sig == 0) {
    if (DebugLevel > 2) LogMessage(0, "GSBR - Error: record_length=%ld record_type=%ld", long(len), long(sig));
    return walk::kEnd;
  }
  if (len > kRecordTraceLength) {
    if (DebugLevel > 1) LogMessage(0, "GSBR - Error: record_length=%ld record_type=%ld", long(len), long(sig));
    if (len >= kRecordCutLength) {
      LogMessage(0, "Truncating record of type %ld greater than 64K in size to %ld bytes ", long(sig),
                 long(kRecordTraceLength));
      *length = kRecordTraceLength;
      *signature = sig;
      return lib::kRecordCut;
    }
  }
  *length = len;
  *signature = sig;
  return 0;
}

RecordNode* AllocRecordNode(std::size_t inlineBytes) {
  void* memory = ::operator new(sizeof(RecordNode) + inlineBytes, std::nothrow);
  if (memory == nullptr) return nullptr;
  return new (memory) RecordNode();
}

RecordNode* InitRecordNode(RecordNode* node) {
  if (node != nullptr) *node = RecordNode();
  return node;
}

RecordNode* InitInlineRecordNode(RecordNode* node, std::uint16_t signature, std::uint32_t length,
                                 std::uint16_t size) {
  if (node == nullptr) return nullptr;
  node->recordNumber += 1;
  node->signature = signature;
  node->length = length;
  node->flags = 0;
  node->data = reinterpret_cast<std::uint8_t*>(node + 1);
  for (std::uint16_t i = 0; i < size; ++i) node->data[i] = 0;
  return node;
}

void InsertRecordNodeAfter(RecordNode* node, RecordNode* added) {
  added->previous = node;
  added->next = node->next;
  if (node->next != nullptr) node->next->previous = added;
  node->next = added;
}

void InsertRecordNodeBefore(RecordNode* node, RecordNode* added) {
  added->next = node;
  added->previous = node->previous;
  if (node->previous != nullptr) node->previous->next = added;
  node->previous = added;
}

RecordNode* NextRecord(const ParsedItem* parsed, const RecordNode* node) {
  if (parsed == nullptr) return nullptr;
  return node == nullptr ? parsed->firstRecord : node->next;
}

RecordNode* PreviousRecord(const ParsedItem* parsed, const RecordNode* node) {
  if (parsed == nullptr || node == nullptr) return nullptr;
  return node->previous;
}

RecordNode* FreeRecordNode(KeldoSession*, RecordNode* node) {
  if (node == nullptr) return nullptr;
  RecordNode* next = node->next;
  if (node->previous != nullptr) node->previous->next = node->next;
  if (node->next != nullptr) node->next->previous = node->previous;
  ReleaseNode(node);
  return next;
}

Status FreeRecordChain(KeldoSession* session, ParsedItem* parsed) {
  if (parsed == nullptr) return 0;
  while (parsed->firstRecord != nullptr) {
    RecordNode* node = parsed->firstRecord;
    parsed->firstRecord = node->next;
    ReleaseNode(node);
  }
  parsed->lastRecord = nullptr;
  StorageSegment* first = parsed->firstSegment;
  parsed->firstSegment = nullptr;
  FreeSegmentList(session, parsed, first);
  StorageSegment* current = parsed->currentSegment;
  parsed->currentSegment = nullptr;
  FreeSegmentList(session, parsed, current);
  return 0;
}

Status FreeParsedItem(KeldoSession* session, ParsedItem* parsed) {
  if (parsed == nullptr) return 0;
  const Status status = FreeRecordChain(session, parsed);
  // The cursor and the buffer start always point into segment buffers,
  // which went with their segments.
  parsed->bufferStart = nullptr;
  parsed->cursor = nullptr;
  return status;
}

std::uint32_t WordArrayContains(const std::uint16_t* words, std::uint16_t count, std::uint16_t value) {
  if (words == nullptr) return 0;
  for (std::uint16_t i = 0; i < count; ++i)
    if (words[i] == value) return 1;
  return 0;
}

}  // namespace vorta
