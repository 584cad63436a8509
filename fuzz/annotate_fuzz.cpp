// The annotator's base image: the first byte picks the form ("CUSTOM,",
// "GIF,", "JPEG,", or the bytes taken as the text itself) and the drawing
// options, the next two give the image's length (little-endian), then come
// the image (base64-encoded by the harness) and the caption.
#include <cstdint>
#include <string>
#include <vector>

#include "files/codecs/base64.h"
#include "fuzz/fuzz_support.h"
#include "platform/annotate/annotate.h"

using namespace vorta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  if (size < 3) return 0;
  const std::uint8_t pick = data[0];
  std::size_t imageLength = data[1] | (static_cast<std::size_t>(data[2]) << 8);
  if (imageLength > size - 3) imageLength = size - 3;
  const std::string parts[2] = {std::string(reinterpret_cast<const char*>(data + 3), imageLength),
                                fuzz::Texts(data + 3 + imageLength, size - 3 - imageLength, 1)[0]};
  static constexpr const char* kForms[] = {"CUSTOM,", "GIF,", "JPEG,"};
  std::string base;
  if (pick % 4 == 3) {
    base = parts[0].c_str();  // up to a NUL, as a C caller hands it
  } else {
    const std::string& image = parts[0];
    std::vector<char> encoded(Base64EncodedLength(static_cast<std::uint32_t>(image.size()), 0, 0) + 1);
    Base64Encode(encoded.data(), static_cast<std::uint32_t>(encoded.size()), image.data(),
                 static_cast<std::uint32_t>(image.size()), nullptr, 0, 0);
    base = std::string(kForms[pick % 4]) + encoded.data();
  }
  std::vector<std::uint8_t> out(1 << 20);
  std::uint32_t capacity = static_cast<std::uint32_t>(out.size());
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  const std::uint32_t s = AnnotateGifToBuffer(base.c_str(), parts[1].c_str(), out.data(), &capacity, pick & 16u,
                                              (pick >> 5) * 3u, ".txt", (pick & 8u) ? "rgba(10,20,30,0.5)" : nullptr,
                                              nullptr, &width, &height);
  if (s == 0 && (capacity == 0 || capacity > out.size())) __builtin_trap();
  return 0;
}
