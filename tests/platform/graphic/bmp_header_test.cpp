// The BMP header check: run-length images promising more pixels than their
// data can encode are refused before decoding.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/graphic/image_decode.h"

namespace vorta {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A BMP of two colours (black, white) with the given header values and
// pixel data.
Bytes Bmp(std::int32_t width, std::int32_t height, std::uint16_t bits, std::uint32_t compression,
          const Bytes& data) {
  Bytes b(62 + data.size(), 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 10, 62);
  Put32(b, 14, 40);
  Put32(b, 18, static_cast<std::uint32_t>(width));
  Put32(b, 22, static_cast<std::uint32_t>(height));
  b[26] = 1;
  b[28] = static_cast<std::uint8_t>(bits);
  Put32(b, 30, compression);
  Put32(b, 34, static_cast<std::uint32_t>(data.size()));
  Put32(b, 46, 2);
  b[58] = b[59] = b[60] = 0xFF;  // colour 1 white
  std::copy(data.begin(), data.end(), b.begin() + 62);
  Put32(b, 2, static_cast<std::uint32_t>(b.size()));
  return b;
}

// `runs` runs of 255 pixels of colour 1, each row ended, and the end mark.
Bytes Runs(int runs) {
  Bytes d;
  for (int i = 0; i < runs; ++i) d.insert(d.end(), {255, 1, 0, 0});
  d.insert(d.end(), {0, 1});
  return d;
}

TEST(BmpHeaderTest, RunLengthImagesMayPromiseNoMorePixelsThanTheirDataHolds) {
  struct Case {
    const char* what;
    Bytes bytes;
    bool ok;
  };
  const Case cases[] = {
      // The 120-byte file that claimed 2817 x 30250 pixels (85 M).
      {"huge RLE8", Bmp(2817, 30250, 8, 1, Bytes(58, 0)), false},
      {"huge RLE4", Bmp(2817, 30250, 4, 2, Bytes(58, 0)), false},
      // Four rows of 255 in 18 bytes: at most 9 x 255 pixels.
      {"RLE8 that fits", Bmp(255, 4, 8, 1, Runs(4)), true},
      {"RLE8 at the bound", Bmp(255, 9, 8, 1, Runs(4)), true},
      {"RLE8 one row past", Bmp(255, 10, 8, 1, Runs(4)), false},
      {"RLE4 at the bound", Bmp(255, 9, 4, 2, Runs(4)), true},
      {"RLE4 one pixel past", Bmp(2296, 1, 4, 2, Runs(4)), false},
      {"RLE8 bottom-up or top-down alike", Bmp(255, -10, 8, 1, Runs(4)), false},
      // Uncompressed files are held to their row stride as before.
      {"plain rows that fit", Bmp(8, 2, 8, 0, Bytes(16, 1)), true},
      {"plain rows cut", Bmp(8, 3, 8, 0, Bytes(16, 1)), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckBmpHeader(c.bytes) == st::kOk, c.ok) << c.what;
    PaletteImage image;
    if (!c.ok) {
      EXPECT_EQ(DecodeToPalette(ImageFormat::Bmp, c.bytes, &image), st::kFilterBadImage) << c.what;
    }
  }
}

TEST(BmpHeaderTest, ARunLengthImageThatFitsDecodes) {
  PaletteImage image;
  ASSERT_EQ(DecodeToPalette(ImageFormat::Bmp, Bmp(255, 4, 8, 1, Runs(4)), &image), st::kOk);
  EXPECT_EQ(image.width, 255);
  EXPECT_EQ(image.height, 4);
  EXPECT_EQ(image.pixels.size(), 255u * 4);
}

}  // namespace
}  // namespace vorta
