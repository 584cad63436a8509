// Image headers of any bytes: the size sniffing of GIF, PNG and JPEG, and
// the BMP header check, whose answer lets the decoder run.
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/graphic/image_decode.h"
#include "platform/graphic/image_header.h"

using namespace vorta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  const std::vector<std::uint8_t> bytes(data, data + size);  // exact, so a read past them shows
  ImageKind kind{};
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  ImageSizeFromBytes(bytes, &kind, &width, &height);
  if (CheckBmpHeader(bytes) == st::kOk) {
    PaletteImage image;
    if (DecodeToPalette(ImageFormat::Bmp, bytes, &image) == st::kOk &&
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
      __builtin_trap();
  }
  return 0;
}
