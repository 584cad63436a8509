// Native bitmap fixtures: a palette image, its records, and the records fed
// one by one to the graphic conversion.
#pragma once

#include <gd.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

#include "platform/graphic/bitmap_records.h"
#include "platform/graphic/graphic.h"
#include "platform/ods/cd_file.h"

namespace vorta::testing {

using Bytes = std::vector<std::uint8_t>;

struct Image {
  std::uint16_t width;
  std::uint16_t height;
  Bytes rgb;
  Bytes pixels;
};

// Diagonal bands over `colors` distinct colours.
inline Image Bands(std::uint16_t width, std::uint16_t height, int colors) {
  Image im{width, height, {}, {}};
  for (int i = 0; i < colors; ++i) {
    im.rgb.push_back(static_cast<std::uint8_t>(i * 37));
    im.rgb.push_back(static_cast<std::uint8_t>(255 - i * 11));
    im.rgb.push_back(static_cast<std::uint8_t>(i * 5 + 3));
  }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) im.pixels.push_back(static_cast<std::uint8_t>((x + 2 * y) / 3 % colors));
  return im;
}

// A CD file's bytes: header, then the picture's records.
inline Bytes CdOf(const Image& im) {
  store::ByteWriter w;
  w.U8(1);
  w.U8(0);
  AppendGraphicRecord(&w);
  EXPECT_EQ(AppendBitmapRecords(im.width, im.height, im.rgb, im.pixels, &w), st::kOk);
  return w.data();
}

struct Fed {
  GraphicHandle ctx = 0;
  Status last = st::kOk;
};

// Adds every native bitmap record of a CD file to one conversion; stops at
// the first failure other than the skip status.
inline Status FeedRecord(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length,
                         void* state) {
  auto* fed = static_cast<Fed*>(state);
  if (signature < 149 || signature > 152) return st::kOk;
  fed->last = GraphicAddRecord(signature, record, length, &fed->ctx);
  return fed->last;
}

inline Status CollectGif(void* user, const void* data, std::uint32_t length) {
  auto* out = static_cast<Bytes*>(user);
  const auto* p = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), p, p + length);
  return st::kOk;
}

// GIF bytes of the CD file's bitmap, or the first failing status.
inline Status GifOf(std::span<const std::uint8_t> cd, Bytes* gif) {
  Fed fed;
  Status s = EnumerateCdRecords(cd, FeedRecord, &fed);
  if (s == st::kOk) s = GraphicProduce(fed.ctx, CollectGif, gif);
  if (fed.ctx != 0) {
    EXPECT_EQ(GraphicFree(fed.ctx), st::kOk);
  }
  return s;
}

struct GdImageDeleter {
  void operator()(gdImagePtr im) const { gdImageDestroy(im); }
};
using GdImage = std::unique_ptr<gdImage, GdImageDeleter>;

inline GdImage DecodeGif(const Bytes& gif) {
  return GdImage(
      gdImageCreateFromGifPtr(static_cast<int>(gif.size()), const_cast<std::uint8_t*>(gif.data())));
}

// The image's colour at (x, y) as 0xRRGGBB.
inline std::uint32_t RgbAt(gdImagePtr im, int x, int y) {
  const int c = gdImageGetPixel(im, x, y);
  return (static_cast<std::uint32_t>(gdImageRed(im, c)) << 16) | (gdImageGreen(im, c) << 8) |
         gdImageBlue(im, c);
}
inline std::uint32_t RgbAt(const Image& im, int x, int y) {
  const std::size_t c = im.pixels[std::size_t(y) * im.width + x] * 3u;
  return (std::uint32_t{im.rgb[c]} << 16) | (im.rgb[c + 1] << 8) | im.rgb[c + 2];
}

}  // namespace vorta::testing
