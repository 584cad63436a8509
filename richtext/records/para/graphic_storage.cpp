#include "richtext/records/para/graphic_storage.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/base/entry_guard.h"
#include "foundation/base/le_bytes.h"
#include "platform/ods/ods.h"
#include "platform/store/content/attach.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/para/ole_removal.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/record_convert.h"
#include "richtext/records/chain/writer/record_writer.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {
namespace {

constexpr char kGraphicFileItem[] = "$FILE";
constexpr std::uint16_t kGraphicFileItemLength = 5;
constexpr std::uint16_t kLinkFixed = 24;
constexpr std::uint16_t kGraphicFixed = 40;
constexpr std::uint16_t kSegmentType = 1;
constexpr std::uint16_t kHostCompositeRecords = 0x0800;
constexpr std::uint16_t kFileItemFlags = 7;
constexpr int kMaxGraphicNames = 65535;

// "Graphic", else the first free "Graphic%d". Names run on past 999 so
// that no two stored graphics share one.
bool ChooseName(NoteHandle note, std::string& name) {
  BlockId taken;
  name = "Graphic";
  if (FindAttachmentByName(note, name.c_str(), &taken) != 0) return true;
  // The numbered names start at Graphic0 and end at Graphic65534; if all are taken, the caller
  // gives up with st::kTooLarge.
  for (int i = 0; i < kMaxGraphicNames; ++i) {
    name = "Graphic" + std::to_string(i);
    if (FindAttachmentByName(note, name.c_str(), &taken) != 0) return true;
  }
  return false;
}

Status AppendNode(const RecordNode* node, RecordWriter* writer) {
  return AppendRecord(node->data, node->signature, node->length, writer);
}

}  // namespace

Status AttachGraphicAsFile(RecordWriter* writer, RecordNode* first, RecordNode* last) {
  if (writer == nullptr || writer->item == nullptr || first == nullptr || last == nullptr) return lib::kNoMemory;
  ItemBase* item = writer->item;
  const NoteHandle note = item->noteHandle;
  const DbHandle db = item->dbHandle != 0 ? item->dbHandle : NoteGetDb(note);
  std::string name;
  if (!ChooseName(note, name)) return st::kTooLarge;

  // Lay the records out in stored form.
  std::vector<std::vector<std::uint8_t>> segments(1, std::vector<std::uint8_t>{1, 0});
  const RecordNode* graphic = nullptr;
  const RecordNode* end = nullptr;
  const RecordNode* header = nullptr;
  for (RecordNode* node = first; node != nullptr; node = node->next) {
    std::uint32_t length = node->length;
    const std::uint8_t* stored = RecordToCanonical(item, node->data, node->signature, &length);
    if (stored == nullptr) return lib::kNoMemory;
    const std::uint32_t rounded = length + (length & 1u);
    // Padding counts towards the limit: with 63,000 bytes in the segment, a 400-byte record would
    // make 63,400 and so opens a new one. A segment holding just its type word is never closed, so
    // one oversized record doesn't leave an empty segment before it.
    if (segments.back().size() > 2 && segments.back().size() + rounded > kGraphicSegmentLimit) {
      if (segments.size() >= kMaxGraphicSegments) return st::kTooLarge;
      segments.push_back({1, 0});
    }
    std::vector<std::uint8_t>& seg = segments.back();
    seg.insert(seg.end(), stored, stored + length);
    if (length & 1u) seg.push_back(0);
    // The table stores each segment's length in 16 bits, so a segment that one large record has
    // pushed past that must be refused, or its length would be cut short.
    if (seg.size() > 0xFFFF) return st::kTooLarge;
    if (node->signature == SigGraphic) graphic = node;
    if (node->signature == SigEnd) end = node;
    if (node->signature == SigImageHeader) header = node;
    if (node == last) break;
  }
  // The table is a count word and one length word per segment. Two segments take 6 bytes, with
  // lengths at offsets 2 and 4 and the first segment at 6. Each length includes the type word and
  // the padding.
  std::vector<std::uint8_t> file(2 + 2 * segments.size());
  PutU16(file.data(), 0, static_cast<std::uint16_t>(segments.size()));
  for (std::size_t i = 0; i < segments.size(); ++i) {
    PutU16(file.data(), 2 + 2 * i, static_cast<std::uint16_t>(segments[i].size()));
    file.insert(file.end(), segments[i].begin(), segments[i].end());
  }

  // The data first, then the attachment, then the link: a failure leaves
  // no link to a missing or empty object.
  std::uint32_t objectId = 0;
  Status status = DbObjectAlloc(db, static_cast<std::uint32_t>(file.size()), 0, &objectId);
  if (status != 0) return status & kStatusMask;
  status = DbObjectWrite(db, objectId, 0, file.data(), static_cast<std::uint32_t>(file.size()));
  if (status != 0) {
    // No item refers to the object yet, so it has to be freed here or it would stay in the
    // database unreferenced.
    DbObjectFree(db, objectId);
    return status & kStatusMask;
  }
  FileObject desc;
  desc.objectId = objectId;
  desc.nameLength = static_cast<std::uint16_t>(name.size());
  desc.hostType = kHostCompositeRecords;
  desc.fileSize = static_cast<std::uint32_t>(file.size());
  std::vector<std::uint8_t> value(OdsLength(ods::kFileObject) + name.size());
  std::uint8_t* cursor = value.data();
  // OdsWrite moves the cursor past the packed structure, so the name lands right behind it. It has
  // no terminator; nameLength gives its size.
  OdsWrite(ods::kFileObject, &cursor, &desc, 1);
  std::memcpy(cursor, name.data(), name.size());
  status = ItemAppend(note, kFileItemFlags, kGraphicFileItem, kGraphicFileItemLength, item_type::kObject, value.data(),
                      static_cast<std::uint32_t>(value.size()));
  if (status != 0) {
    DbObjectFree(db, objectId);
    return status & kStatusMask;
  }

  // Just the picture and begin records are repeated in the writer, in list order. The link must
  // follow them, then the graphic record, then the end record.
  for (RecordNode* node = first; node != nullptr && status == 0; node = node->next) {
    if (node->signature == SigPicture || node->signature == SigBegin) status = AppendNode(node, writer);
    if (node == last) break;
  }
  if (status != 0) return status;
  // The buffer is padded to an even size, but the length word at offset 2 counts only the used
  // bytes: the name "Graphic" gives 31 there and a buffer of 32.
  std::vector<std::uint8_t> link(kLinkFixed + name.size() + (name.size() & 1u), 0);
  PutU16(link.data(), 0, SigStorageLink);
  PutU16(link.data(), 2, static_cast<std::uint16_t>(kLinkFixed + name.size()));
  PutU16(link.data(), 4, 1);
  PutU16(link.data(), 6, 1);
  PutU16(link.data(), 10, static_cast<std::uint16_t>(name.size()));
  std::memcpy(link.data() + kLinkFixed, name.data(), name.size());
  status = AppendRecord(link.data(), SigStorageLink, static_cast<std::uint32_t>(link.size()), writer);
  if (status != 0) return status;
  if (graphic != nullptr) {
    status = AppendNode(graphic, writer);
  } else {
    const std::uint16_t fixed = HostRecordSize(item, SigGraphic, kGraphicFixed);
    // The buffer is at least kGraphicFixed bytes even if the host size is smaller, so the writes
    // at 24 and 26 stay inside it.
    std::vector<std::uint8_t> g(fixed < kGraphicFixed ? kGraphicFixed : fixed, 0);
    PutU16(g.data(), 0, SigGraphic);
    PutU32(g.data(), 4, static_cast<std::uint32_t>(g.size()));  // memory form: the long length at 4
    std::uint16_t width = 100, height = 100;
    // The height occupies bytes 12 and 13, hence the minimum of 14. Without a long enough header
    // the size stays 100 by 100.
    if (header != nullptr && header->length >= 14) {
      width = GetU16(header->data, 10);
      height = GetU16(header->data, 12);
    }
    PutU16(g.data(), 24, width);
    PutU16(g.data(), 26, height);
    status = AppendRecord(g.data(), SigGraphic, static_cast<std::uint32_t>(g.size()), writer);
  }
  if (status == 0 && end != nullptr) status = AppendNode(end, writer);
  return status;
}

Status ReadRecordFromFileData(RecordFileReadState* s, const std::uint8_t** cursor, std::uint32_t* available) {
  if (s == nullptr || cursor == nullptr || *cursor == nullptr || available == nullptr || *available == 0)
    return lib::kInvalid;
  const std::uint8_t* at = *cursor;
  // Two bytes must be present before the size of the header can be worked out from them. Until the
  // whole record is there, neither the cursor nor s->remaining moves, so the caller can try again
  // with more data.
  if (*available < 2 || StoredHeaderSize(at) > *available) {
    *available = 6;
    return lib::kInvalid;
  }
  std::uint32_t length = 0;
  std::uint16_t signature = 0;
  const Status header = ReadRecordHeader(at, &length, &signature);
  if (header != 0) return header;
  const std::uint32_t rounded = length + (length & 1u);
  if (rounded > *available) {
    *available = rounded;
    return lib::kInvalid;
  }
  // Stops at 0, so a record longer than the segment's stored length ends the segment and doesn't
  // wrap the count round.
  s->remaining = s->remaining > rounded ? s->remaining - rounded : 0;
  std::uint32_t memoryLength = length;
  const std::uint8_t* memory = RecordToHost(s->writer->item, at, signature, &memoryLength);
  if (memory == nullptr) return lib::kNoMemory;
  const Status status = AppendRecord(memory, signature, memoryLength, s->writer);
  if (status == 0) {
    *cursor += rounded;
    *available -= rounded;
  }
  return status;
}

// The loop is in one of three states: waiting for the table, between segments, or inside a
// segment's records. Each step uses up its bytes only once it has all it needs; otherwise the loop
// ends and the rest waits in carry for the next piece.
Status ParseRecordFileChunk(const void* data, std::uint32_t length, void* context) {
  auto* s = static_cast<RecordFileReadState*>(context);
  if (s == nullptr || s->writer == nullptr) return lib::kInvalid;
  // What a previous piece left comes first.
  std::vector<std::uint8_t>& buffer = s->carry;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  buffer.insert(buffer.end(), bytes, bytes + length);
  // This points into carry, which must not grow or shrink until the erase at the end.
  const std::uint8_t* at = buffer.data();
  std::uint32_t left = static_cast<std::uint32_t>(buffer.size());
  Status status = 0;
  while (left > 0 && status == 0) {
    if (s->headerPending) {
      if (left < 2) break;
      const std::uint16_t count = GetU16(at, 0);
      if (count == 0 || count > kMaxGraphicSegments) return lib::kInvalid;
      // Two segments need 8 bytes here: 2 for the count, 4 for the lengths and 2 for the first
      // type word.
      if (left < 2u + 2u * count + 2u) break;
      s->segmentCount = count;
      s->segmentLengths.resize(count);
      for (std::uint16_t i = 0; i < count; ++i) s->segmentLengths[i] = GetU16(at, 2 + 2 * i);
      at += 2 + 2 * count + 2;  // the first segment's type word too
      left -= 2u + 2u * count + 2u;
      s->segmentIndex = 0;
      // The stored length includes the type word already skipped, so a finished segment leaves 2
      // and not 0: a length of 102 with 100 bytes of records ends at 2. That is why anything below
      // 3 means the segment is done.
      s->remaining = s->segmentLengths[0];
      s->headerPending = false;
      if (s->remaining < 3) s->nextSegmentPending = true;
      continue;
    }
    if (s->segmentIndex >= s->segmentCount) break;
    if (s->nextSegmentPending) {
      // Moving the index to segmentCount marks the data as complete. Bytes beyond that stay in
      // carry, and InsertRecordsFromAttachment then rejects the file.
      if (s->segmentIndex + 1 >= s->segmentCount) {
        s->segmentIndex = s->segmentCount;
        break;
      }
      if (left < 2) break;
      at += 2;
      left -= 2;
      ++s->segmentIndex;
      s->remaining = s->segmentLengths[s->segmentIndex];
      s->nextSegmentPending = s->remaining < 3;
      continue;
    }
    // A copy is passed because ReadRecordFromFileData overwrites it with the size needed when a
    // record doesn't fit, while `left` must go on counting the bytes at hand.
    std::uint32_t available = left;
    status = ReadRecordFromFileData(s, &at, &available);
    if (status == lib::kInvalid) {  // the record runs on into the next piece
      status = 0;
      break;
    }
    if (status != 0) break;
    left = available;
    if (s->remaining < 3) s->nextSegmentPending = true;
  }
  buffer.erase(buffer.begin(), buffer.begin() + (at - buffer.data()));
  return status;
}

Status InsertRecordsFromAttachment(RecordWriter* writer, NoteHandle renderNote, const char* name) {
  if (writer == nullptr || writer->item == nullptr || name == nullptr) return lib::kInvalid;
  // The second slot is 0 when both notes are the same, so the note isn't searched twice.
  const NoteHandle notes[2] = {renderNote, writer->item->noteHandle != renderNote ? writer->item->noteHandle : 0};
  for (NoteHandle note : notes) {
    if (note == 0) continue;
    BlockId attachment;
    if (FindAttachmentByName(note, name, &attachment) != 0) continue;
    RecordFileReadState state;
    state.writer = writer;
    Status status = AttachExtract(note, attachment, nullptr, 0, PlatformCallback<&ParseRecordFileChunk>, &state);
    // When the data ends exactly with the last record, the loop stops before the index can move
    // past the last segment. A pending next segment on the last index therefore counts as complete
    // too.
    const bool whole = !state.headerPending && state.carry.empty() &&
                       (state.segmentIndex >= state.segmentCount ||
                        (state.segmentIndex + 1 == state.segmentCount && state.nextSegmentPending));
    if (status == 0 && !whole)
      status = lib::kInvalid;  // the file ended inside a record
    if (status == 0) status = AttachDelete(note, attachment);
    return status == st::kItemNotFound ? 0 : status;
  }
  return st::kNotFound;
}

}  // namespace vorta
