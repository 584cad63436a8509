// The counters, messages and record nodes of the picture check: what a
// repair inserts before a node, removes ahead of the walk, or writes.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "foundation/base/le_bytes.h"
#include "foundation/base/logging.h"
#include "foundation/base/session.h"
#include "foundation/base/session_channels.h"
#include "richtext/chunk/changes/defect_report.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/pictures/graphic_repair.h"
#include "richtext/engine/pictures/graphic_repair_parts.h"
#include "richtext/engine/pictures/picture_records.h"
#include "richtext/engine/walk/chain_edits.h"
#include "richtext/records/chain/writer/record_writer.h"

namespace vorta {

namespace {

// Builds, checks, edits and writes the record nodes that a picture repair works on, and words its
// messages. Message calls format into the session's ResultText1 buffer, and ReportDefect later
// reads that same buffer, so the message comes first. Each Insert function with a fixed layout
// fills a zeroed stack buffer and hands it to InsertPictureRecord, which copies it into a new node
// and links it. In-place edits go through SetWord and SetLong, which note the node before changing
// it. WritePicture finally appends the run from c.first to f.last and moves skipThrough past it.
constexpr std::uint32_t kTextRunLength = 8;
constexpr std::uint32_t kImageHeaderLength = 32;
constexpr std::uint32_t kExtensionLength = 20;
constexpr std::uint32_t kMetaSegmentData = 12;

// Slot 0 counts defects and slot 1 the unfixable ones. Without a chunk session the reference
// points into static words, so callers can increment without a null check, but those counts are
// shared by every state that lacks a session.
std::uint32_t& FoundWord(OperationState* state, int which) {
  static std::uint32_t none[2] = {};
  ChunkSessionState* answers = ChunkSessionOf(state->session);
  return answers != nullptr ? answers->foundTarget[which] : none[which];
}

// A long-form record of `length` zero bytes with its signature and length.
void LongHeader(std::uint8_t* record, std::uint16_t signature, std::uint32_t length) {
  PutU16(record, 0, signature);
  PutU32(record, 4, length);
}

}  // namespace

std::uint32_t& GraphicDefects(OperationState* state) { return FoundWord(state, 0); }
std::uint32_t& UnfixableGraphics(OperationState* state) { return FoundWord(state, 1); }
void CountGraphicDefect(OperationState* state) { ++GraphicDefects(state); }

const char* MessagePrefix(const OperationState* state) {
  return state->session != nullptr && state->session->productName[0] != '\0' ? state->session->productName : "VORTA";
}

// Text longer than kResultTextSize is cut by vsnprintf. The buffer is overwritten by each message,
// whether or not it is logged; showing also needs a mode above 2.
void SayDefectV(PictureCheck& c, bool log, bool show, const char* format, va_list args) {
  char* text = ResultText1(c.state->session);
  std::vsnprintf(text, kResultTextSize, format, args);
  if (log) LogMessage(0, "%s", text);
  if (show && c.mode > 2) LogMessage(text);
}

void SayDefect(PictureCheck& c, bool log, const char* format, ...) {
  va_list args;
  va_start(args, format);
  SayDefectV(c, log, true, format, args);
  va_end(args);
}

void LogDefect(PictureCheck& c, const char* format, ...) {
  va_list args;
  va_start(args, format);
  SayDefectV(c, true, false, format, args);
  va_end(args);
}

// Takes whatever message was formatted last, with the current unfixable count, so raise the count
// and word the message before calling.
void ReportDefect(const PictureCheck& c) {
  DefectReport* report = OpenDefectReport(c.state->chunk);
  if (report != nullptr) report->Add(UnfixableGraphics(c.state), ResultText1(c.state->session));
}

// Both the node's real length and the segment's declared data size must cover the magic: "GIF89a"
// at 0 needs 6 bytes by both measures. A null segment gives false.
bool SegmentStartsWith(const RecordNode* segment, const char* magic, std::uint32_t at) {
  const std::size_t n = std::strlen(magic);
  if (segment == nullptr || segment->length < kSegmentData + at + n) return false;
  const std::uint32_t size = WordAt(segment->data, segment->length, kSegmentDataSize);
  return size >= at + n && std::memcmp(segment->data + kSegmentData + at, magic, n) == 0;
}

// The segment size may exceed the data size by up to 3 bytes: for 101 data bytes, 101 to 104 pass,
// while 100 and 105 are malformed. The node must also be long enough to hold the declared data.
bool MalformedSegment(const RecordNode* n) {
  const std::uint32_t data = WordAt(n->data, n->length, kSegmentDataSize);
  const std::uint32_t size = WordAt(n->data, n->length, kSegmentData - 2);
  return size < data || size > data + 3 || n->length < data + kSegmentData;
}

// Bounded by the declared data size: with 7 data bytes, a word at 5 is read, but one at 6 would
// end at 8 and gives 0.
std::uint16_t SegmentDataWord(const RecordNode* segment, std::uint32_t at) {
  const std::uint32_t size = WordAt(segment->data, segment->length, kSegmentDataSize);
  return at + 2 <= size ? WordAt(segment->data, segment->length, kSegmentData + at) : 0;
}

// Leaves 0 by 0 when fewer than 24 data bytes are there. Only the low half of each 32-bit
// dimension is read, so a width of 70000 comes back as 4464. The PNG signature is not tested here.
void PngSize(const RecordNode* segment, std::uint16_t* width, std::uint16_t* height) {
  *width = *height = 0;
  const std::uint32_t size = WordAt(segment->data, segment->length, kSegmentDataSize);
  if (size < 24 || segment->length < kSegmentData + 24) return;
  const std::uint8_t* d = segment->data + kSegmentData;
  // The IHDR chunk's width and height, big-endian, kept as 16-bit values.
  *width = static_cast<std::uint16_t>(d[18] << 8 | d[19]);
  *height = static_cast<std::uint16_t>(d[22] << 8 | d[23]);
}

// The four words are filled in whatever the verdict, so a caller can still quote them after a
// false result.
bool ValidMetafile(const RecordNode* segment, std::uint16_t values[4]) {
  const std::uint8_t* d = segment->data;
  const std::uint32_t n = segment->length;
  values[0] = WordAt(d, n, kMetaSegmentData);
  values[1] = WordAt(d, n, kMetaSegmentData + 2);
  values[2] = WordAt(d, n, kMetaSegmentData + 4);
  values[3] = WordAt(d, n, kMetaSegmentData + 16);
  return values[0] == 1 && values[1] == 9 && (values[2] == 0x100 || values[2] == 0x300) && values[3] == 0;
}

// Returns null when there is no node to insert before or allocation fails. Successive inserts
// before the same node end up in call order. The caller's c.first is not moved, which matters when
// inserting before the node where WritePicture starts.
RecordNode* InsertPictureRecord(OperationState* state, RecordNode* before, const std::uint8_t* record,
                                std::uint32_t length) {
  if (before == nullptr) return nullptr;
  // Storage is rounded up to even and the spare byte stays zero: a length of 7 takes 8 bytes,
  // while node->length remains 7.
  const std::uint32_t room = length + (length & 1u);
  RecordNode* node = AllocRecordNode(room);
  if (node == nullptr) return nullptr;
  node->data = reinterpret_cast<std::uint8_t*>(node + 1);
  std::memset(node->data, 0, room);
  std::memcpy(node->data, record, length);
  // Unless the second byte is 0xFF, the signature is the first byte alone, since a short record
  // keeps its length in the second; the extension record has 20 there.
  node->signature = record[1] == 0xFF ? GetU16(record, 0) : record[0];
  node->length = length;
  node->flags = NodeOwnsData;
  // The new node shares its predecessor's number, or that of the following node at the head of the
  // chain, so nothing behind it is renumbered.
  node->recordNumber = before->previous != nullptr ? before->previous->recordNumber : before->recordNumber;
  InsertRecordNodeBefore(before, node);
  // Without this, a walk from firstRecord would start after a node inserted at the head.
  if (state->records != nullptr && state->records->firstRecord == before) state->records->firstRecord = node;
  NoteInsertedNode(state, node);
  return node;
}

RecordNode* InsertTextRunBefore(OperationState* state, RecordNode* before) {
  std::uint8_t run[kTextRunLength] = {};
  PutU16(run, 0, SigTextRun);
  PutU16(run, 2, kTextRunLength);
  run[4] = 1;   // face
  run[7] = 10;  // points
  return InsertPictureRecord(state, before, run, sizeof run);
}

// A long enough copyOf supplies the bytes and version is then ignored; otherwise a blank picture
// of that version is made.
RecordNode* InsertGraphicBefore(OperationState* state, RecordNode* before, const RecordNode* copyOf,
                                std::uint8_t version) {
  std::uint8_t picture[kPictureLength] = {};
  if (copyOf != nullptr && copyOf->length >= kPictureLength) {
    std::memcpy(picture, copyOf->data, kPictureLength);
  } else {
    LongHeader(picture, SigPicture, kPictureLength);
    picture[kPictureVersion] = version;
  }
  // The copied record may have been longer than the part taken, so its length field is set again.
  PutU32(picture, 4, kPictureLength);
  return InsertPictureRecord(state, before, picture, sizeof picture);
}

RecordNode* InsertImageHeaderBefore(OperationState* state, RecordNode* before, std::uint16_t type,
                                    std::uint16_t width, std::uint16_t height, std::uint32_t bytes,
                                    std::uint32_t segments) {
  std::uint8_t header[kImageHeaderLength] = {};
  LongHeader(header, SigImageHeader, kImageHeaderLength);
  PutU16(header, kImageType, type);
  PutU16(header, kImageWidth, width);
  PutU16(header, kImageHeight, height);
  PutU32(header, kImageDataSize, bytes);
  PutU32(header, kImageSegments, segments);
  return InsertPictureRecord(state, before, header, sizeof header);
}

RecordNode* InsertExtensionBefore(OperationState* state, RecordNode* before, std::uint32_t bytes,
                                  std::uint32_t segments) {
  std::uint8_t extension[kExtensionLength] = {};
  extension[0] = SigImageHeaderExtension;
  extension[1] = kExtensionLength;
  PutU16(extension, 2, kPngExtensionType);
  PutU32(extension, kExtensionDataSize, bytes);
  PutU32(extension, kExtensionSegments, segments);
  return InsertPictureRecord(state, before, extension, sizeof extension);
}

// Data size and segment size are equal and the record holds exactly that much, so MalformedSegment
// accepts the result.
RecordNode* InsertGifHeaderSegmentBefore(OperationState* state, RecordNode* before, std::uint16_t width,
                                         std::uint16_t height) {
  std::uint8_t segment[kSegmentData + kGifStartData] = {};
  LongHeader(segment, SigImageSegment, sizeof segment);
  PutU16(segment, kSegmentDataSize, kGifStartData);
  PutU16(segment, kSegmentData - 2, kGifStartData);
  std::memcpy(segment + kSegmentData, "GIF89a", 6);
  PutU16(segment, kSegmentData + 6, width);
  PutU16(segment, kSegmentData + 8, height);
  // In a GIF screen descriptor this byte announces a global colour table of 2^(7+1) = 256 entries.
  // The bytes after it stay zero.
  segment[kSegmentData + 10] = 0xE7;
  return InsertPictureRecord(state, before, segment, sizeof segment);
}

RecordNode* RemovePictureRecord(OperationState* state, RecordNode* node) {
  // Read before unlinking, while the node's links still hold. Null tells the caller that the
  // removed node was the first.
  RecordNode* previous = node->previous;
  UnlinkEditedNode(state, node);
  return previous;
}

void WritePicture(PictureCheck& c, const PictureFindings& f, SkipRecord skip) {
  OperationState* state = c.state;
  // Set even when there is no last node and nothing gets appended.
  c.written = true;
  if (f.last == nullptr) return;
  for (const RecordNode* n = c.first; n != nullptr; n = n->next) {
    // After a failed append no more are tried, but the loop runs on and skipThrough still
    // advances; the first error stays in writeStatus.
    if (state->modifies != 0 && c.writeStatus == 0 && (skip == nullptr || !skip(f, n)))
      c.writeStatus = AppendRecord(n->data, n->signature, n->length, &state->writer);
    if (n == f.last) break;
  }
  state->skipThrough = f.last->recordNumber;
}

// A null node, a record too short for the word or an unchanged value is left alone and not noted.
// For at 8, a length of 10 is just enough.
void SetWord(OperationState* state, RecordNode* node, std::uint32_t at, std::uint16_t value) {
  if (node == nullptr || node->length < at + 2 || GetU16(node->data, at) == value) return;
  // Has to precede the write, while the node still holds its old bytes.
  NoteChangingNode(state, node);
  PutU16(node->data, at, value);
}
void SetLong(OperationState* state, RecordNode* node, std::uint32_t at, std::uint32_t value) {
  if (node == nullptr || node->length < at + 4 || GetU32(node->data, at) == value) return;
  NoteChangingNode(state, node);
  PutU32(node->data, at, value);
}

// Relies on SetWord to pass over a missing graphic or a record too short for a field.
void ClearDisplaySize(OperationState* state, const PictureFindings& f) {
  SetWord(state, f.graphic, kPictureWidth, 0);
  SetWord(state, f.graphic, kPictureHeight, 0);
  SetWord(state, f.graphic, kPictureResize, 0);
}

}  // namespace vorta
