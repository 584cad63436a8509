// Pieces of the icon annotator (not part of the interface): reading its
// inputs and drawing the file icons, over libgd images.
#pragma once

#include "platform/graphic/gd_library.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/annotate/annotate.h"

namespace vorta::annotate {

struct ImageCloser {
  void operator()(gdImagePtr im) const { Gd().gdImageDestroy(im); }
};
using Image = std::unique_ptr<gdImage, ImageCloser>;

constexpr int kMaxBaseSide = 2048;

struct Background {
  int red = 255, green = 255, blue = 255;
  bool transparent = false;
};

// Strict base64 (whitespace skipped, "=" only as the final padding).
Status DecodeBase64(std::string_view text, std::vector<std::uint8_t>* out);
// The base image of a "CUSTOM,", "GIF," or "JPEG," text, as a palette image.
Status LoadBaseImage(std::string_view text, Image* out);
// Width and height from an image's header (GIF, JPEG, PNG); false when the
// bytes are none of these or the header is cut.
bool ImageHeaderSize(std::span<const std::uint8_t> bytes, int* width, int* height);
// "rgba(r,g,b,a)", blanks allowed around the numbers; null gives white.
Status ParseColour(const char* text, Background* out);
// The icon for an extension ("." first, or null), as a palette image.
Image DrawFileIcon(const char* extension);

}  // namespace vorta::annotate
