// Image files of any bytes decoded to a palette image: the first byte picks
// JPEG, GIF or BMP, the rest is the file. A decoded image has width x height
// pixels, each naming a colour of its palette; a header that promises more
// than the file can hold is refused before the decoder sizes an image.
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/graphic/image_decode.h"

using namespace vorta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  if (size < 1) return 0;
  constexpr ImageFormat kFormats[] = {ImageFormat::Jpeg, ImageFormat::Gif, ImageFormat::Bmp};
  const ImageFormat format = kFormats[data[0] % 3];
  const std::vector<std::uint8_t> bytes(data + 1, data + size);  // exact, so a read past them shows
  PaletteImage image;
  if (DecodeToPalette(format, bytes, &image) != st::kOk) return 0;
  if (image.width == 0 || image.height == 0 || image.rgb.empty() || image.rgb.size() % 3 != 0 ||
      image.rgb.size() > 3 * 256 || image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
    __builtin_trap();
  const std::size_t colours = image.rgb.size() / 3;
  for (std::uint8_t p : image.pixels)
    if (p >= colours) __builtin_trap();
  return 0;
}
