// The pixel size of a GIF, JPEG or PNG picture read from its file header,
// for the picture records made from image files. Every reader stays
// inside the bytes it is given.
#pragma once

#include <cstdint>
#include <span>

namespace vorta {

namespace image_type {
constexpr std::uint16_t kGif = 1;
constexpr std::uint16_t kJpeg = 2;
constexpr std::uint16_t kPng = 3;
}  // namespace image_type

constexpr std::uint16_t kDefaultImageSide = 100;

struct ImageSize {
  std::uint16_t width = kDefaultImageSide;
  std::uint16_t height = kDefaultImageSide;
};

// The first baseline or progressive frame header (markers 0xC0-0xC3) met
// walking the marker segments from byte 2; false when there is none before
// the last 10 bytes (the size is then unchanged).
bool JpegFrameSize(std::span<const std::uint8_t> bytes, ImageSize* size);

// The logical screen size (little-endian words at 6 and 8); false for
// fewer than 10 bytes.
bool GifScreenSize(std::span<const std::uint8_t> bytes, ImageSize* size);

// The size in the PNG's first chunk when it is the image header.
enum class PngHeader : std::uint8_t {
  kNoSignature,  // not a PNG, or cut before its first chunk's type
  kOtherChunk,   // the first chunk is not the image header
  kTooLarge,     // a side over 65,535 pixels, or cut inside the header
  kRead,         // width and height read
};
PngHeader PngHeaderSize(std::span<const std::uint8_t> bytes, ImageSize* size);

}  // namespace vorta
