/*
 * Builds a libgd palette image from colours and indices, lets libgd encode it as a GIF and copies
 * the bytes out.
 */
#include "platform/graphic/gif_encode.h"

#include "platform/graphic/gd_library.h"

#include <cstring>
#include <memory>

namespace vorta {

Status EncodePaletteGif(std::uint16_t width, std::uint16_t height, std::span<const std::uint8_t> rgb,
                        std::span<const std::uint8_t> pixels, std::vector<std::uint8_t>* gif) {
  const std::size_t colors = rgb.size() / 3;
  if (width == 0 || height == 0 || colors == 0 || colors > 256 ||
      pixels.size() != std::size_t{width} * height)
    return st::kBadArgument;
  // Has to come before the first use of Gd(), whose entries are null if loading failed.
  if (LoadGd() == nullptr) return st::kGraphicEncode;
  std::unique_ptr<gdImage, GdImageDeleter> im(Gd().gdImageCreate(width, height));
  if (!im) return st::kNoMemory;
  // A new palette image hands out colour indices in order from 0, so the pixel values can be
  // copied unchanged.
  for (std::size_t i = 0; i < colors; ++i) {
    if (Gd().gdImageColorAllocate(im.get(), rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]) < 0)
      return st::kGraphicEncode;
  }
  for (std::uint16_t y = 0; y < height; ++y)
    std::memcpy(im->pixels[y], pixels.data() + std::size_t{y} * width, width);
  int size = 0;
  void* data = Gd().gdImageGifPtr(im.get(), &size);
  if (data == nullptr || size <= 0) {
    if (data != nullptr) Gd().gdFree(data);
    return st::kGraphicEncode;
  }
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  gif->assign(bytes, bytes + size);
  // The buffer belongs to libgd and is released through its own gdFree, after the copy.
  Gd().gdFree(data);
  return st::kOk;
}

}  // namespace vorta
