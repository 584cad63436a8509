// Picture fixtures drawn with libgd: GIF (87a and 89a), JPEG (baseline and
// progressive) and PNG bytes at any size, and checks of picture files with
// the standard tools (gifsicle, djpeg, pngcheck).
#pragma once

#include <gd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace vorta::test_support {

enum class PictureKind { Gif87, Gif89, Jpeg, JpegProgressive, Png };

struct Picture {
  PictureKind kind;
  std::vector<std::uint8_t> bytes;
  int width = 0;
  int height = 0;
};

// Noise-like bands, so that the files do not compress to nothing.
inline Picture DrawPicture(PictureKind kind, int width, int height) {
  const bool palette = kind == PictureKind::Gif87 || kind == PictureKind::Gif89;
  gdImagePtr im = palette ? gdImageCreate(width, height) : gdImageCreateTrueColor(width, height);
  int colors[64];
  for (int i = 0; i < 64; ++i) colors[i] = gdImageColorAllocate(im, (i * 37) & 255, (i * 91) & 255, (i * 53) & 255);
  unsigned seed = 7;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      seed = seed * 1103515245u + 12345u;
      gdImageSetPixel(im, x, y, colors[((x / 3 + y / 5) + (seed >> 28)) % 64]);
    }
  // libgd writes 89a for a picture with a transparent colour, 87a otherwise.
  if (kind == PictureKind::Gif89) gdImageColorTransparent(im, colors[0]);
  if (kind == PictureKind::JpegProgressive) gdImageInterlace(im, 1);
  int size = 0;
  void* data = nullptr;
  switch (kind) {
    case PictureKind::Gif87:
    case PictureKind::Gif89: data = gdImageGifPtr(im, &size); break;
    case PictureKind::Jpeg:
    case PictureKind::JpegProgressive: data = gdImageJpegPtr(im, &size, 90); break;
    case PictureKind::Png: data = gdImagePngPtr(im, &size); break;
  }
  gdImageDestroy(im);
  Picture p{kind, {}, width, height};
  if (data != nullptr) {
    const auto* b = static_cast<const std::uint8_t*>(data);
    p.bytes.assign(b, b + size);
    gdFree(data);
  }
  return p;
}

inline const char* PictureKindName(PictureKind kind) {
  switch (kind) {
    case PictureKind::Gif87: return "gif87a";
    case PictureKind::Gif89: return "gif89a";
    case PictureKind::Jpeg: return "jpeg";
    case PictureKind::JpegProgressive: return "jpeg-progressive";
    case PictureKind::Png: return "png";
  }
  return "?";
}

// The record layer's image type: 1 GIF, 2 JPEG, 3 PNG.
inline std::uint16_t PictureType(PictureKind kind) {
  return kind == PictureKind::Png ? 3 : (kind == PictureKind::Gif87 || kind == PictureKind::Gif89) ? 1 : 2;
}

// True when the standard tool for the kind reads the file without error.
inline bool ToolAccepts(PictureKind kind, const std::string& path) {
  std::string command;
  switch (kind) {
    case PictureKind::Gif87:
    case PictureKind::Gif89: command = "gifsicle --info '" + path + "'"; break;
    case PictureKind::Jpeg:
    case PictureKind::JpegProgressive: command = "djpeg '" + path + "'"; break;
    case PictureKind::Png: command = "pngcheck -q '" + path + "'"; break;
  }
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Width and height as libgd reads them from the bytes; false when it
// cannot decode them.
inline bool GdDecodes(const std::vector<std::uint8_t>& bytes, int* width, int* height) {
  if (bytes.size() < 4) return false;
  const int n = static_cast<int>(bytes.size());
  void* data = const_cast<std::uint8_t*>(bytes.data());
  gdImagePtr im = bytes[0] == 'G' ? gdImageCreateFromGifPtr(n, data)
                  : bytes[0] == 0x89 ? gdImageCreateFromPngPtr(n, data)
                                     : gdImageCreateFromJpegPtr(n, data);
  if (im == nullptr) return false;
  *width = gdImageSX(im);
  *height = gdImageSY(im);
  gdImageDestroy(im);
  return true;
}

}  // namespace vorta::test_support
