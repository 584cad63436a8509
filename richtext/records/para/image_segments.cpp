/*
 * Locates an image in a record chain and reads its segment data in several ways: in runs for
 * encoders, in 64-byte blocks, byte by byte, or copied whole. All the readers go through
 * ImageSegmentData, which limits a segment to the bytes its record holds, and NextImageSegment,
 * which ends the image at the first other record. The streaming readers keep no state of their
 * own: the caller's segment pointer and position are the cursor, and both must be passed on
 * unchanged from call to call.
 */
#include "richtext/records/para/image_segments.h"

#include <cstring>

#include "foundation/base/le_bytes.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {

namespace {

constexpr std::uint32_t kSegmentFixed = 12;
constexpr std::uint32_t kLongestRun = 64382;

bool IsSegment(const RecordNode* node) { return node != nullptr && node->signature == SigImageSegment; }

}  // namespace

const RecordNode* FindImageRecord(const RecordNode* from) {
  for (const RecordNode* node = from; node != nullptr; node = node->next) {
    if (node->signature == SigGraphic || node->signature == SigImageHeader) return node;
    if (node->signature == SigTextRun || node->signature == SigParagraph || node->signature == SigPabReference)
      return nullptr;
  }
  return nullptr;
}

const RecordNode* FirstImageSegment(const RecordNode* header) {
  if (header == nullptr || header->signature != SigImageHeader) return nullptr;
  const RecordNode* next = header->next;
  // At most one such record is stepped over; a second one means no segment is found.
  if (next != nullptr && next->signature == SigTwoValue) next = next->next;
  return IsSegment(next) ? next : nullptr;
}

std::uint32_t ImageDataSize(const RecordNode* header) {
  if (header == nullptr || header->signature != SigImageHeader) return 0;
  const RecordNode* next = header->next;
  // A record 82 shorter than 8 bytes cannot hold the size at 4, so the header's own field is used
  // instead.
  if (next != nullptr && next->signature == SigTwoValue && next->length >= 8) return GetU32(next->data, 4);
  return header->length >= 20 ? GetU32(header->data, 16) : 0;
}

std::span<const std::uint8_t> ImageSegmentData(const RecordNode* segment) {
  if (!IsSegment(segment) || segment->length < kSegmentFixed) return {};
  std::uint32_t size = GetU16(segment->data, 8);
  // The stated size is not relied on: a 100-byte record stating 200 yields 88 bytes. The
  // subtraction cannot wrap, because records under 12 bytes were turned away above. The span
  // points into the record and lasts only as long as it does.
  if (size > segment->length - kSegmentFixed) size = segment->length - kSegmentFixed;
  return {segment->data + kSegmentFixed, size};
}

const RecordNode* NextImageSegment(const RecordNode* segment) {
  return segment != nullptr && IsSegment(segment->next) ? segment->next : nullptr;
}

std::uint32_t ReadImageSegmentBytes(std::uint16_t wanted, const RecordNode** segment, std::uint32_t* position,
                                    const std::uint8_t** data, std::uint8_t* scratch) {
  if (wanted == 0 || segment == nullptr || position == nullptr || data == nullptr) return 0;
  const std::span<const std::uint8_t> current = ImageSegmentData(*segment);
  const std::uint32_t left = *position < current.size() ? static_cast<std::uint32_t>(current.size()) - *position : 0;
  // Nothing is copied on this path. With 250 bytes left and 100 wanted, the run is 200 and the
  // last 50 wait for the next call. Exactly 100 left is not more than wanted, so it is gathered
  // into scratch.
  if (left > wanted) {
    std::uint32_t run = left < kLongestRun ? left : kLongestRun;
    run -= run % wanted;
    *data = current.data() + *position;
    *position += run;
    return run;
  }
  std::uint32_t got = 0;
  while (got < wanted && *segment != nullptr) {
    const std::span<const std::uint8_t> bytes = ImageSegmentData(*segment);
    // Covers both a used-up segment and one without data. The position restarts at 0 with every
    // move, since it counts within a segment.
    if (*position >= bytes.size()) {
      *segment = NextImageSegment(*segment);
      *position = 0;
      continue;
    }
    std::uint32_t take = static_cast<std::uint32_t>(bytes.size()) - *position;
    if (take > wanted - got) take = wanted - got;
    std::memcpy(scratch + got, bytes.data() + *position, take);
    got += take;
    *position += take;
  }
  // Scratch must have room for all the wanted bytes, even when fewer are gathered.
  std::memset(scratch + got, 0, wanted - got);
  *data = scratch;
  return got;
}

std::uint32_t ReadImageSegmentBlock64(const RecordNode** segment, std::uint32_t* position, const std::uint8_t** data,
                                      std::uint8_t* block) {
  constexpr std::uint16_t kBlock = 64;
  // The count can be 0 although a segment is set, when the cursor stands at the end of the last
  // one; the zero block below serves that case too.
  const std::uint32_t got = *segment != nullptr ? ReadImageSegmentBytes(kBlock, segment, position, data, block) : 0;
  if (got != 0) return got;
  // Past the last segment: zero bytes.
  std::memset(block, 0, kBlock);
  *data = block;
  return kBlock;
}

// A zero byte in the data and the end of the image both return 0. They differ in the cursor: at
// the end *segment has become null.
std::uint8_t ReadImageSegmentByte(const RecordNode** segment, std::uint32_t* position) {
  while (segment != nullptr && *segment != nullptr) {
    const std::span<const std::uint8_t> bytes = ImageSegmentData(*segment);
    if (*position < bytes.size()) return bytes[(*position)++];
    *segment = NextImageSegment(*segment);
    *position = 0;
  }
  return 0;
}

std::uint32_t CopyImageSegments(const RecordNode* first, std::uint8_t* buffer, std::uint32_t size) {
  if (buffer == nullptr) return 0;
  std::uint32_t total = 0;
  const RecordNode* segment = FirstImageSegment(FindImageRecord(first));
  bool fits = segment != nullptr;
  for (; fits && segment != nullptr; segment = NextImageSegment(segment)) {
    const std::span<const std::uint8_t> bytes = ImageSegmentData(segment);
    // The total never exceeds size, so the difference cannot wrap. For size 100 and segments of 60
    // and 50 bytes, the second exceeds the 40 left; the 60 copied bytes are then cleared and 0 is
    // returned.
    if (bytes.size() > size - total) {
      fits = false;
      break;
    }
    std::memcpy(buffer + total, bytes.data(), bytes.size());
    total += static_cast<std::uint32_t>(bytes.size());
  }
  if (!fits || total != size) {
    std::memset(buffer, 0, total);
    return 0;
  }
  buffer[total] = 0;
  return total;
}

}  // namespace vorta
