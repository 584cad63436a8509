// The digest of the image data inside a stored graphic's file, taken as the
// file streams out of the note.
#include <algorithm>
#include <cstring>

#include "files/attach/md5.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/status.h"
#include "platform/ods/cd_file.h"

namespace vorta {

namespace {

constexpr std::uint16_t kDigestImageSegmentSig = 0x007C;
constexpr std::uint16_t kMaxSegments = 1000;
constexpr std::uint32_t kTypeWord = 2;
constexpr std::uint32_t kSegmentSizes = 4;  // data size and segment size after the header

// Header bytes a record needs before its lengths are known, from what has
// arrived: the first word, then the header, then for an image segment its
// two sizes.
std::uint32_t HeadNeeded(const Md5RecordStream& s) {
  if (s.headLength < 2) return 2;
  const std::uint32_t form = GetU16(s.head, 0) >> 8;
  const std::uint32_t header = form == 0x00 ? 6 : form == 0xFF ? 4 : 2;
  if (s.headLength < header) return header;
  std::uint32_t size = 0, length = 0;
  std::uint16_t signature = 0;
  if (ReadStoredRecordHeader({s.head, s.headLength}, &size, &signature, &length) != st::kOk) return 0;
  return signature == kDigestImageSegmentSig ? size + kSegmentSizes : size;
}

// The record whose first bytes are in `head` is known: set what to digest
// and what to step over.
Status StartRecord(Md5RecordStream* s) {
  std::uint32_t size = 0, length = 0;
  std::uint16_t signature = 0;
  if (ReadStoredRecordHeader({s->head, s->headLength}, &size, &signature, &length) != st::kOk)
    return lib::kInvalid;
  const std::uint32_t rounded = length + (length & 1u);
  if (rounded < s->headLength || rounded - s->headLength > s->segmentLeft) return lib::kInvalid;
  std::uint32_t data = 0;
  if (signature == kDigestImageSegmentSig) {
    if (length < size + kSegmentSizes) return lib::kInvalid;
    data = GetU16(s->head, size);
    if (data > length - size - kSegmentSizes) return lib::kInvalid;
    ++s->imageRecords;
  }
  s->digestLeft = data;
  s->skipLeft = rounded - s->headLength - data;
  s->headLength = 0;
  return st::kOk;
}

// Takes the count and the lengths; `taken` says how many bytes it used.
Status ReadTable(Md5RecordStream* s, const std::uint8_t* at, std::uint32_t left, std::uint32_t* taken) {
  std::uint32_t need = 2;
  if (s->table.size() >= 2) need = 2 + 2u * GetU16(s->table.data(), 0);
  std::uint32_t k = std::min<std::uint32_t>(need - static_cast<std::uint32_t>(s->table.size()), left);
  s->table.insert(s->table.end(), at, at + k);
  *taken = k;
  if (s->table.size() < need) return st::kOk;
  const std::uint16_t count = GetU16(s->table.data(), 0);
  if (count == 0 || count > kMaxSegments) return lib::kInvalid;
  if (need == 2) return st::kOk;  // the lengths follow
  s->segments.resize(count);
  for (std::uint16_t i = 0; i < count; ++i) s->segments[i] = GetU16(s->table.data(), 2 + 2u * i);
  s->table.clear();
  s->tableRead = true;
  s->segment = 0;
  s->segmentLeft = s->segments[0];
  if (s->segmentLeft < kTypeWord) return lib::kInvalid;
  s->skipLeft = kTypeWord;
  return st::kOk;
}

}  // namespace

Status DigestCdRecord(Md5RecordStream* s, const std::uint8_t** cursor, std::uint32_t* left) {
  if (s == nullptr || cursor == nullptr || left == nullptr || (*cursor == nullptr && *left != 0)) return lib::kInvalid;
  s->needed = 0;
  while (*left > 0) {
    if (s->segmentLeft == 0 && s->headLength == 0 && s->digestLeft == 0 && s->skipLeft == 0) {
      if (s->segment + 1u >= s->segments.size()) return lib::kInvalid;  // bytes after the last segment
      s->segmentLeft = s->segments[++s->segment];
      if (s->segmentLeft < kTypeWord) return lib::kInvalid;
      s->skipLeft = kTypeWord;
    }
    std::uint32_t k = 0;
    bool headDone = false;
    if (s->digestLeft > 0) {
      k = std::min(s->digestLeft, *left);
      Md5Update(&s->md5, *cursor, k);
      s->digestLeft -= k;
    } else if (s->skipLeft > 0) {
      k = std::min(s->skipLeft, *left);
      s->skipLeft -= k;
    } else {
      const std::uint32_t need = HeadNeeded(*s);
      if (need == 0 || need - s->headLength > s->segmentLeft) return lib::kInvalid;
      k = std::min(need - s->headLength, *left);
      std::memcpy(s->head + s->headLength, *cursor, k);
      s->headLength += k;
      headDone = s->headLength == need && HeadNeeded(*s) == need;
    }
    s->segmentLeft -= k;
    *cursor += k;
    *left -= k;
    if (headDone) {
      const Status status = StartRecord(s);
      if (status != st::kOk) return status;
    }
    // A record (or the type word of a segment) ends when nothing of it is left.
    if (s->headLength == 0 && s->digestLeft == 0 && s->skipLeft == 0) return st::kOk;
  }
  s->needed = s->headLength != 0 ? HeadNeeded(*s) - s->headLength : s->digestLeft + s->skipLeft;
  return lib::kInvalid;
}

Status Md5CdRecordCallback(const void* bytes, std::uint32_t length, void* stream) {
  auto* s = static_cast<Md5RecordStream*>(stream);
  if (s == nullptr || (bytes == nullptr && length != 0)) return lib::kInvalid;
  const auto* at = static_cast<const std::uint8_t*>(bytes);
  while (length > 0 && !s->tableRead) {
    std::uint32_t k = 0;
    const Status status = ReadTable(s, at, length, &k);
    if (status != st::kOk) return status;
    at += k;
    length -= k;
  }
  while (length > 0) {
    const Status status = DigestCdRecord(s, &at, &length);
    // A record the piece ends inside goes on with the next piece.
    if (status != st::kOk && s->needed == 0) return status;
  }
  return st::kOk;
}

Status Md5RecordStreamFinal(Md5RecordStream* s, char* out) {
  if (s == nullptr || out == nullptr) return lib::kInvalid;
  const bool whole = s->tableRead && s->segment + 1u == s->segments.size() && s->segmentLeft == 0 &&
                     s->headLength == 0 && s->digestLeft == 0 && s->skipLeft == 0;
  if (!whole || s->imageRecords == 0) return lib::kInvalid;
  return Md5Final(&s->md5, out);
}

}  // namespace vorta
