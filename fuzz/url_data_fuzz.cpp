// "data:" URLs of any text: the bytes handed over, in blocks, equal those
// the one-piece fetch gives, and the image size probe stays inside them.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/assist/assist.h"

using namespace vorta;

namespace {
std::size_t Gather(const void* bytes, std::size_t size, std::size_t count, void* context) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* p = static_cast<const std::uint8_t*>(bytes);
  out->insert(out->end(), p, p + size * count);
  return count;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  fuzz::DataDirectory();
  const std::string url = "data:" + fuzz::Texts(data, size, 2)[0];  // up to a NUL, as a C caller passes it
  std::vector<std::uint8_t> streamed;
  const Status s = GetDataFromURL(url.c_str(), Gather, &streamed);
  std::vector<std::uint8_t> whole;
  const Status w = FetchUrlBytes(url, &whole);
  if (s != w || (s == st::kOk && streamed != whole)) __builtin_trap();
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  GetImageSizeFromURL(url.c_str(), &width, &height);
  return 0;
}
