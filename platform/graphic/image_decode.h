// Decoding of image files (JPEG, GIF, BMP) to an 8-bit palette image,
// through libgd. Headers are checked before decoding, so a damaged or cut
// file, or one that claims more than bitmap::kMaxPixels pixels, gives a
// status without being handed to the decoder.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/status.h"

namespace vorta {

enum class ImageFormat : std::uint8_t { Jpeg, Gif, Bmp };

struct PaletteImage {
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::vector<std::uint8_t> rgb;     // 3 bytes per colour
  std::vector<std::uint8_t> pixels;  // width x height colour indices
};

Status DecodeToPalette(ImageFormat format, std::span<const std::uint8_t> bytes, PaletteImage* out);

// Checks a BMP file header and info header against the file's length:
// known bit depth, a colour table that fits before the pixels, pixel rows
// that fit in the file (uncompressed files), and no more pixels than the
// data can encode (RLE8 and RLE4: 255 per two bytes).
Status CheckBmpHeader(std::span<const std::uint8_t> bytes);

}  // namespace vorta
