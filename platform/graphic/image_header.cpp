/*
 * Recognises a GIF, PNG or JPEG by its leading signature and takes the size from the header
 * without decoding pixels. GIF and PNG keep the size at a fixed offset, while a JPEG is walked
 * segment by segment until a frame header turns up. Each size passes through Found, the one place
 * that writes the outputs. Bytes matching no full signature are then compared as a possible prefix
 * of one.
 */
#include "platform/graphic/image_header.h"

#include <cstring>
#include <string_view>

namespace vorta {
namespace {

std::uint32_t Be16(const std::uint8_t* p) { return (std::uint32_t{p[0]} << 8) | p[1]; }
std::uint32_t Be32(const std::uint8_t* p) { return (Be16(p) << 16) | Be16(p + 2); }

bool StartsWith(std::span<const std::uint8_t> b, const char* sig, std::size_t n) {
  return b.size() >= n && std::memcmp(b.data(), sig, n) == 0;
}

Status Found(ImageKind k, std::uint32_t w, std::uint32_t h, ImageKind* kind, std::uint16_t* width,
             std::uint16_t* height) {
  // PNG sides are 32 bits wide and can fail here; GIF and JPEG sides are 16-bit fields and cannot.
  if (w > 0xFFFF || h > 0xFFFF) return st::kTooLarge;
  *kind = k;
  *width = static_cast<std::uint16_t>(w);
  *height = static_cast<std::uint16_t>(h);
  return st::kOk;
}

// Start-of-frame markers carry the size; 0xC4, 0xC8 and 0xCC do not.
bool IsFrameMarker(std::uint8_t m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }
bool IsStandalone(std::uint8_t m) { return m == 0x01 || (m >= 0xD0 && m <= 0xD8); }

}  // namespace

Status ImageSizeFromBytes(std::span<const std::uint8_t> b, ImageKind* kind, std::uint16_t* width,
                          std::uint16_t* height) {
  const std::uint8_t* p = b.data();
  if (StartsWith(b, "GIF87a", 6) || StartsWith(b, "GIF89a", 6)) {
    if (b.size() < 10) return st::kAssistCutHeader;
    return Found(ImageKind::Gif, p[6] | (p[7] << 8), p[8] | (p[9] << 8), kind, width, height);
  }
  if (StartsWith(b, "\x89PNG\r\n\x1a\n", 8)) {
    if (b.size() < 24) return st::kAssistCutHeader;
    // The type of the first chunk follows the 8 signature bytes and a 4-byte chunk length.
    if (std::memcmp(p + 12, "IHDR", 4) != 0) return st::kAssistNotImage;
    return Found(ImageKind::Png, Be32(p + 16), Be32(p + 20), kind, width, height);
  }
  if (StartsWith(b, "\xFF\xD8", 2)) {
    std::size_t at = 2;
    while (true) {
      const std::size_t start = at;
      while (at < b.size() && p[at] == 0xFF) ++at;  // fill bytes before a marker
      if (at >= b.size()) return st::kAssistCutHeader;
      if (at == start) return st::kAssistNotImage;
      const std::uint8_t marker = p[at++];
      if (marker == 0xD9) return st::kAssistNotImage;  // end of image, no frame
      if (IsStandalone(marker)) continue;
      if (at + 2 > b.size()) return st::kAssistCutHeader;
      const std::uint32_t len = Be16(p + at);
      // The length counts its own two bytes, so a smaller value cannot be stepped over.
      if (len < 2) return st::kAssistNotImage;
      if (IsFrameMarker(marker)) {
        // Length (2), precision (1), height (2) and width (2) make the seven bytes; height comes
        // first.
        if (at + 7 > b.size()) return st::kAssistCutHeader;
        return Found(ImageKind::Jpeg, Be16(p + at + 5), Be16(p + at + 3), kind, width, height);
      }
      // This may land past the end; the bounds test after the fill bytes then reports a cut
      // header.
      at += len;
    }
  }
  // A file that ends inside a signature is a cut header too.
  for (std::string_view sig :
       {std::string_view("GIF87a"), std::string_view("GIF89a"), std::string_view("\x89PNG\r\n\x1a\n")}) {
    if (!b.empty() && b.size() < sig.size() && std::memcmp(p, sig.data(), b.size()) == 0)
      return st::kAssistCutHeader;
  }
  if (b.size() == 1 && p[0] == 0xFF) return st::kAssistCutHeader;
  return st::kAssistNotImage;
}

}  // namespace vorta
