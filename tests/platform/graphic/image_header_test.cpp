// Image sizes from GIF, PNG and JPEG headers, and cut or foreign headers.
#include "platform/graphic/image_header.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorta {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Gif(std::uint16_t w, std::uint16_t h) {
  Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
  for (std::uint16_t v : {w, h}) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  b.resize(13, 0);
  return b;
}

Bytes Png(std::uint32_t w, std::uint32_t h) {
  Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (std::uint32_t v : {w, h})
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(v >> s));
  b.resize(33, 0);
  return b;
}

// SOI, an APP0 segment, a DQT segment, fill bytes, then the frame header.
Bytes Jpeg(std::uint16_t w, std::uint16_t h, std::uint8_t frame = 0xC2) {
  Bytes b = {0xFF, 0xD8, 0xFF, 0xE0, 0,    6,    'J',   'F', 'X', 'X', 0xFF,
             0xDB, 0,    3,    7,    0xFF, 0xFF, frame, 0,   11,  8};
  for (std::uint16_t v : {h, w}) {
    b.push_back(static_cast<std::uint8_t>(v >> 8));
    b.push_back(static_cast<std::uint8_t>(v));
  }
  b.insert(b.end(), {1, 1, 0x11, 0});
  return b;
}

TEST(ImageHeaderTest, ReadsTheSizeOfEachKind) {
  struct Case {
    Bytes bytes;
    ImageKind kind;
    std::uint16_t w, h;
  };
  const Case cases[] = {
      {Gif(640, 480), ImageKind::Gif, 640, 480},
      {Png(65535, 1), ImageKind::Png, 65535, 1},
      {Jpeg(1234, 77), ImageKind::Jpeg, 1234, 77},
      {Jpeg(3, 4, 0xC0), ImageKind::Jpeg, 3, 4},
  };
  for (const Case& c : cases) {
    ImageKind kind{};
    std::uint16_t w = 0, h = 0;
    ASSERT_EQ(ImageSizeFromBytes(c.bytes, &kind, &w, &h), st::kOk);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
  }
}

TEST(ImageHeaderTest, CutHeadersNeverGiveASizeOrReadPastTheEnd) {
  // Every prefix short of the size fields: a status, outputs untouched.
  // Each prefix is copied so that a read past it is caught by the
  // sanitizers.
  for (const Bytes& full : {Gif(5, 6), Png(5, 6), Jpeg(5, 6)}) {
    const std::size_t sizeEnd = full[0] == 'G' ? 10 : full[0] == 0x89 ? 24 : full.size() - 4;
    for (std::size_t n = 1; n < sizeEnd; ++n) {
      const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
      ImageKind kind = ImageKind::Gif;
      std::uint16_t w = 0, h = 0;
      EXPECT_EQ(ImageSizeFromBytes(cut, &kind, &w, &h), st::kAssistCutHeader) << int(full[0]) << " " << n;
      EXPECT_EQ(w, 0);
      EXPECT_EQ(h, 0);
    }
  }
}

TEST(ImageHeaderTest, ForeignOrDamagedBytesAreNoImage) {
  const Bytes cases[] = {
      {},
      {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {'G', 'I', 'F', '9', '0', 'a', 1, 0, 1, 0},
      {0xFF, 0xD8, 0xFF, 0xD9},                        // ends before any frame
      {0xFF, 0xD8, 0x00, 0xC0, 0, 11, 8, 0, 5, 0, 6},  // no marker byte
      {0xFF, 0xD8, 0xFF, 0xE0, 0, 1, 0, 0},            // a segment length below 2
  };
  for (const Bytes& b : cases) {
    ImageKind kind{};
    std::uint16_t w = 0, h = 0;
    EXPECT_EQ(ImageSizeFromBytes(b, &kind, &w, &h), st::kAssistNotImage) << b.size();
  }
  ImageKind kind{};
  std::uint16_t w = 0, h = 0;
  Bytes png = Png(70000, 5);
  EXPECT_EQ(ImageSizeFromBytes(png, &kind, &w, &h), st::kTooLarge);
  png[12] = 'X';
  EXPECT_EQ(ImageSizeFromBytes(png, &kind, &w, &h), st::kAssistNotImage);
}

}  // namespace
}  // namespace vorta
