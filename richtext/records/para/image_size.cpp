/*
 * Reads picture dimensions straight from the leading bytes of JPEG, GIF and PNG data. The three
 * readers are independent, and each writes the caller's size only on success, so the defaults
 * survive a failure. The JPEG and GIF readers check no signature, so the caller must already know
 * the format.
 */
#include "richtext/records/para/image_size.h"

#include <cstring>

namespace vorta {

namespace {

std::uint16_t Big16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }
std::uint32_t Big32(const std::uint8_t* p) {
  // The casts come before the shifts because a byte of 128 or more shifted by 24 would overflow a
  // signed int.
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

constexpr std::uint8_t kPngSignature[8] = {137, 'P', 'N', 'G', 13, 10, 26, 10};

}  // namespace

bool JpegFrameSize(std::span<const std::uint8_t> bytes, ImageSize* size) {
  const std::size_t n = bytes.size();
  if (n < 12) return false;
  const std::uint8_t* b = bytes.data();
  std::size_t i = 2;
  while (i < n - 10) {
    if (b[i] != 0xFF) {
      ++i;
      continue;
    }
    // A marker may be preceded by extra 0xFF fill bytes; the code is the first byte that differs.
    std::size_t code = i + 1;
    while (code < n && b[code] == 0xFF) ++code;
    // The code, its length and, for a frame, the frame's fields up to the width.
    if (code + 2 >= n) return false;
    const std::uint8_t marker = b[code];
    if (marker >= 0xC0 && marker <= 0xC3) {
      if (code + 7 >= n) return false;
      size->height = Big16(b + code + 4);
      size->width = Big16(b + code + 6);
      return true;
    }
    // The length counts its own two bytes but not the code. With the code at 3 and a length of 16,
    // the next marker is at 3 + 16 + 1 = 20.
    i = code + Big16(b + code + 1) + 1;
  }
  return false;
}

bool GifScreenSize(std::span<const std::uint8_t> bytes, ImageSize* size) {
  if (bytes.size() < 10) return false;
  size->width = static_cast<std::uint16_t>(bytes[6] | bytes[7] << 8);
  size->height = static_cast<std::uint16_t>(bytes[8] | bytes[9] << 8);
  return true;
}

PngHeader PngHeaderSize(std::span<const std::uint8_t> bytes, ImageSize* size) {
  if (bytes.size() < 16 || std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) != 0)
    return PngHeader::kNoSignature;
  if (std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return PngHeader::kOtherChunk;
  // The width takes bytes 16 to 19 and the height 20 to 23.
  if (bytes.size() < 24) return PngHeader::kTooLarge;
  const std::uint32_t width = Big32(bytes.data() + 16);
  const std::uint32_t height = Big32(bytes.data() + 20);
  // Refused rather than cut to 16 bits, where 65,536 would turn into 0.
  if (width > 0xFFFF || height > 0xFFFF) return PngHeader::kTooLarge;
  size->width = static_cast<std::uint16_t>(width);
  size->height = static_cast<std::uint16_t>(height);
  return PngHeader::kRead;
}

}  // namespace vorta
