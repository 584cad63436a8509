// "data:" URLs of any text: a failing fetch hands no bytes, and the image
// size probe stays inside them.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/assist/assist.h"

using namespace vorta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  fuzz::DataDirectory();
  const std::string url = "data:" + fuzz::Texts(data, size, 2)[0];  // up to a NUL, as a C caller passes it
  std::vector<std::uint8_t> whole{0};
  if (FetchUrlBytes(url, &whole) != st::kOk && !whole.empty()) __builtin_trap();
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  GetImageSizeFromURL(url.c_str(), &width, &height);
  return 0;
}
