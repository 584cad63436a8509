/*
 * Decodes JPEG, GIF and BMP bytes into a palette image of at most 256 colours. DecodeToPalette
 * first checks the size the header declares, so that libgd is not asked to allocate for an
 * impossible image, then decodes and checks the size again. True-colour images keep their exact
 * colours if ExactPalette finds few enough, and are otherwise reduced by libgd. CheckBmpHeader
 * does the fuller check that BMP data gets.
 */
#include "platform/graphic/image_decode.h"

#include "platform/graphic/gd_library.h"

#include <memory>
#include <unordered_map>

#include "platform/graphic/bitmap_layout.h"
#include "platform/graphic/image_header.h"
#include "platform/store/base/bytes.h"

namespace vorta {
namespace {

// BMP compression words of the run-length codes, and the most pixels one
// two-byte run of either gives.
constexpr std::uint32_t kBmpRle8 = 1;
constexpr std::uint32_t kBmpRle4 = 2;
constexpr std::uint64_t kRlePixelsPerPair = 255;

// The side limit lets width and height fit the u16 fields of the result. The product is formed in
// 64 bits, so it cannot wrap before the comparison.
Status CheckSize(std::uint32_t w, std::uint32_t h) {
  if (w == 0 || h == 0 || w > 0xFFFF || h > 0xFFFF || std::uint64_t{w} * h > bitmap::kMaxPixels)
    return st::kFilterBadImage;
  return st::kOk;
}

Status CheckHeader(ImageFormat format, std::span<const std::uint8_t> bytes) {
  if (format == ImageFormat::Bmp) return CheckBmpHeader(bytes);
  ImageKind kind;
  std::uint16_t w = 0, h = 0;
  if (ImageSizeFromBytes(bytes, &kind, &w, &h) != st::kOk) return st::kFilterBadImage;
  // The kind found in the bytes must agree with the format asked for, so a GIF passed as a JPEG is
  // refused before decoding.
  if (kind != (format == ImageFormat::Jpeg ? ImageKind::Jpeg : ImageKind::Gif)) return st::kFilterBadImage;
  return CheckSize(w, h);
}

gdImagePtr DecodeImage(ImageFormat format, std::span<const std::uint8_t> bytes) {
  void* data = const_cast<std::uint8_t*>(bytes.data());  // libgd reads only
  const int size = static_cast<int>(bytes.size());
  switch (format) {
    case ImageFormat::Jpeg:
      // The last argument tells libgd to carry on after JPEG warnings.
      return Gd().gdImageCreateFromJpegPtrEx(size, data, 1);
    case ImageFormat::Gif:
      return Gd().gdImageCreateFromGifPtr(size, data);
    case ImageFormat::Bmp:
      return Gd().gdImageCreateFromBmpPtr(size, data);
  }
  return nullptr;
}

}  // namespace

Status CheckBmpHeader(std::span<const std::uint8_t> b) {
  if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') return st::kFilterBadImage;
  const std::uint8_t* p = b.data();
  const std::uint32_t pixelsAt = store::GetU32(p + 10);
  const std::uint32_t infoSize = store::GetU32(p + 14);
  // At least 26 bytes are present, so the subtraction cannot wrap. The 54 bytes cover the file
  // header and a 40-byte info header, and with them each field read below.
  if (infoSize < 40 || infoSize > b.size() - 14 || b.size() < 54) return st::kFilterBadImage;
  const auto width = static_cast<std::int32_t>(store::GetU32(p + 18));
  const auto height = static_cast<std::int32_t>(store::GetU32(p + 22));
  const std::uint16_t planes = store::GetU16(p + 26);
  const std::uint16_t bits = store::GetU16(p + 28);
  const std::uint32_t compression = store::GetU32(p + 30);
  std::uint32_t colors = store::GetU32(p + 46);
  // A negative height marks rows stored top to bottom. INT32_MIN is refused because it has no
  // positive counterpart, and negating it would overflow.
  if (width <= 0 || height == 0 || height == INT32_MIN || planes != 1) return st::kFilterBadImage;
  const std::uint32_t absHeight = static_cast<std::uint32_t>(height < 0 ? -height : height);
  if (Status s = CheckSize(static_cast<std::uint32_t>(width), absHeight); s != st::kOk) return s;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    return st::kFilterBadImage;
  // Zero stands for the full palette of the bit depth, such as 256 colours at 8 bits.
  if (bits <= 8 && colors == 0) colors = 1u << bits;
  if (bits <= 8 && colors > (1u << bits)) return st::kFilterBadImage;
  // Palette entries take 4 bytes each: a 40-byte info header and 256 colours end at 14 + 40 + 1024
  // = 1078, and the pixels may not start earlier.
  const std::uint64_t tableEnd = 14ull + infoSize + (bits <= 8 ? 4ull * colors : 0);
  if (pixelsAt < tableEnd || pixelsAt > b.size()) return st::kFilterBadImage;
  const std::uint64_t pixelBytes = b.size() - pixelsAt;
  const std::uint64_t pixels = std::uint64_t{static_cast<std::uint32_t>(width)} * absHeight;
  if (compression == 0) {
    // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, which round up to 12 bytes.
    const std::uint64_t stride = ((std::uint64_t{static_cast<std::uint32_t>(width)} * bits + 31) / 32) * 4;
    if (stride * absHeight > pixelBytes) return st::kFilterBadImage;
  }
  // A run-length code (RLE8, RLE4) gives at most 255 pixels per two bytes,
  // so a header promising more than the data can hold is refused before
  // the decoder sizes its image from it.
  if ((compression == kBmpRle8 || compression == kBmpRle4) && pixels > pixelBytes / 2 * kRlePixelsPerPair)
    return st::kFilterBadImage;
  return st::kOk;
}

namespace {

// A true-colour image of at most 256 colours keeps them exactly.
bool ExactPalette(gdImagePtr im, PaletteImage* out) {
  const int w = gdImageSX(im), h = gdImageSY(im);
  std::unordered_map<std::uint32_t, std::uint8_t> index;
  out->rgb.clear();
  out->pixels.resize(std::size_t(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // The mask drops libgd's alpha bits, so pixels that differ only in transparency share one
      // colour.
      const auto rgb = static_cast<std::uint32_t>(im->tpixels[y][x]) & 0xFFFFFF;
      // Colours are numbered in order of first appearance. For a 257th colour the cast would wrap
      // to 0, but the size test below gives up before that index is used.
      auto [it, added] = index.try_emplace(rgb, static_cast<std::uint8_t>(index.size()));
      if (added) {
        if (index.size() > bitmap::kMaxColors) return false;
        out->rgb.insert(out->rgb.end(),
                        {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                         static_cast<std::uint8_t>(rgb)});
      }
      out->pixels[std::size_t(y) * w + x] = it->second;
    }
  }
  out->width = static_cast<std::uint16_t>(w);
  out->height = static_cast<std::uint16_t>(h);
  return true;
}

}  // namespace

Status DecodeToPalette(ImageFormat format, std::span<const std::uint8_t> bytes, PaletteImage* out) {
  if (Status s = CheckHeader(format, bytes); s != st::kOk) return s;
  if (LoadGd() == nullptr) return st::kFilterBadImage;
  std::unique_ptr<gdImage, GdImageDeleter> im(DecodeImage(format, bytes));
  if (!im) return st::kFilterBadImage;
  // The decoded image is measured again, since its size comes from libgd's own reading of the data
  // and the casts to u16 depend on it.
  if (CheckSize(static_cast<std::uint32_t>(gdImageSX(im.get())),
                static_cast<std::uint32_t>(gdImageSY(im.get()))) != st::kOk)
    return st::kFilterBadImage;
  if (gdImageTrueColor(im.get())) {
    if (ExactPalette(im.get(), out)) return st::kOk;
    // The 0 turns dithering off. The image is converted in place, so the code below can treat it
    // like one that was decoded with a palette.
    if (!Gd().gdImageTrueColorToPalette(im.get(), 0, bitmap::kMaxColors)) return st::kFilterBadImage;
  }
  const int w = gdImageSX(im.get()), h = gdImageSY(im.get());
  const int colors = gdImageColorsTotal(im.get());
  if (colors < 1) return st::kFilterBadImage;
  out->width = static_cast<std::uint16_t>(w);
  out->height = static_cast<std::uint16_t>(h);
  // A failed ExactPalette leaves its first 256 colours behind, which must go before the new
  // palette is added.
  out->rgb.clear();
  for (int i = 0; i < colors; ++i) {
    out->rgb.push_back(static_cast<std::uint8_t>(gdImageRed(im.get(), i)));
    out->rgb.push_back(static_cast<std::uint8_t>(gdImageGreen(im.get(), i)));
    out->rgb.push_back(static_cast<std::uint8_t>(gdImageBlue(im.get(), i)));
  }
  out->pixels.resize(std::size_t(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int index = im->pixels[y][x];
      // An index without a colour becomes 0, so each index in the result has an entry in rgb.
      out->pixels[std::size_t(y) * w + x] = static_cast<std::uint8_t>(index < colors ? index : 0);
    }
  }
  return st::kOk;
}

}  // namespace vorta
