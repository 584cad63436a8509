// Picture file headers of any bytes: the GIF, JPEG and PNG size readers of
// the image records.
#include <cstdint>
#include <vector>

#include "richtext/records/para/image_size.h"

using namespace vorta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);  // exact, so a read past them shows
  ImageSize s;
  JpegFrameSize(bytes, &s);
  GifScreenSize(bytes, &s);
  PngHeaderSize(bytes, &s);
  return 0;
}
