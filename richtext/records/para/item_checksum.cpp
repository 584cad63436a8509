/*
 * Builds a fixed-width digit string from all values stored under one item name: their total
 * length, the sum of their bytes and a position-weighted sum. FormatItemChecksum visits the
 * values, AddValue accumulates them in a Sums, and PutField writes the results once every value
 * has been read.
 */
#include "richtext/records/para/item_checksum.h"

#include <cstdio>
#include <cstring>

#include "platform/store/core/item.h"

namespace vorta {
namespace {

// The number as a signed 32-bit decimal, zero-padded to `width`, of which
// the last `width` characters are kept.
void PutField(char* at, std::uint16_t width, std::uint32_t value) {
  char text[48];
  // The precision pads with zeros, so the text is never shorter than width. For width 4, 42 gives
  // "0042" and 12345 gives "2345"; a minus sign falls off the front the same way.
  const int n = std::snprintf(text, sizeof text, "%.*ld", static_cast<int>(width),
                              static_cast<long>(static_cast<std::int32_t>(value)));
  std::memcpy(at, text + (n - width), width);
}

struct Sums {
  std::uint32_t total = 0;
  std::uint32_t bytes = 0;
  std::uint32_t weighted = 0;
};

Status AddValue(BlockId value, std::uint32_t length, bool sums, bool weighted, Sums& s) {
  // The length is counted even when no sums are wanted; the value is then not locked at all.
  s.total += length;
  if (!sums) return 0;
  const auto* data = static_cast<const std::uint8_t*>(ValueLock(value));
  if (data == nullptr) return st::kBadHandle;
  for (std::uint32_t i = 0; i < length; ++i) {
    s.bytes += data[i];
    // Weights run from 0 to 127 and repeat, so byte 130 counts twice and bytes 0 and 128 not at
    // all. The sums wrap at 32 bits.
    if (weighted) s.weighted += data[i] * (i & 127u);
  }
  ValueUnlock(value);
  return 0;
}

}  // namespace

Status FormatItemChecksum(NoteHandle note, const char* itemName, char* out, std::uint16_t lengthDigits,
                          std::uint16_t sumDigits) {
  if (out == nullptr) return st::kBadArgument;
  if (lengthDigits > kChecksumMaxDigits) lengthDigits = kChecksumMaxDigits;
  if (sumDigits > kChecksumMaxDigits) sumDigits = kChecksumMaxDigits;
  const std::size_t width = lengthDigits + 2u * sumDigits;
  // Filled before anything else can fail, so later errors leave a terminated string of zeros.
  // Widths of 5 and 5 give 15 digits, and out needs one byte more.
  std::memset(out, '0', width);
  out[width] = '\0';
  if (width == 0) return 0;
  if (itemName == nullptr) return st::kBadArgument;
  const auto nameLength = static_cast<std::uint16_t>(std::strlen(itemName));
  BlockId item;
  BlockId value;
  std::uint32_t length = 0;
  Status status = ItemInfo(note, itemName, nameLength, &item, nullptr, &value, &length);
  if (status != 0) return status;
  Sums sums;
  // Only the first value adds to the weighted sum; the ones found in the loop pass false.
  status = AddValue(value, length, sumDigits != 0, true, sums);
  while (status == 0) {
    status = ItemInfoNext(note, item, itemName, nameLength, &item, nullptr, &value, &length);
    // Running out of further values ends the loop normally, whereas a missing first value was
    // returned as an error above.
    if (status == st::kItemNotFound) {
      status = 0;
      break;
    }
    if (status != 0) break;
    status = AddValue(value, length, sumDigits != 0, false, sums);
  }
  if (status != 0) return status;
  if (lengthDigits != 0) PutField(out, lengthDigits, sums.total);
  if (sumDigits != 0) {
    PutField(out + lengthDigits, sumDigits, sums.bytes);
    PutField(out + lengthDigits + sumDigits, sumDigits, sums.weighted);
  }
  return 0;
}

}  // namespace vorta
