// Base64: lenient decoding of any text, and the encoders over any bytes.
#include <algorithm>
#include <vector>

#include "files/codecs/base64.h"
#include "fuzz/fuzz_support.h"

using namespace vorta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  if (size == 0) return 0;
  // The low two bits give the mode and the top bit the breaks: 0x83 means mode 3 with breaks 1.
  // The body starts after this byte.
  const std::uint16_t mode = data[0] % 4;
  const std::uint32_t breaks = data[0] >> 7;
  const auto body = fuzz::Exact(data + 1, size - 1);
  const auto count = static_cast<std::uint32_t>(size - 1);

  std::vector<std::uint8_t> decoded(count);
  const std::string text(reinterpret_cast<const char*>(body.get()), count);
  Base64Decode(text.c_str(), decoded.data(), count, count);

  // The exact measure may not exceed the upper bound that callers size their buffers by.
  const std::uint32_t length = Base64TextLength(body.get(), count, mode, breaks);
  if (length > Base64EncodedLength(count, mode, breaks)) __builtin_trap();
  std::vector<char> encoded(length + 1);
  const std::uint32_t written = Base64Encode(encoded.data(), length + 1, body.get(), count, nullptr, mode, breaks);
  if (written != length) __builtin_trap();  // the measure and the encoder agree
  std::vector<char> wrapped(2 * length + 16);
  WrapBase64Text(wrapped.data(), static_cast<std::uint32_t>(wrapped.size()), text.c_str(), count, nullptr, mode,
                 breaks);
  // Modes 0 to 2 must decode to the very bytes encoded; mode 3 is left out of this round trip. The
  // spare byte in the buffer lets a decode that yields too much return count + 1, which the
  // comparison then catches.
  if (mode != 3) {
    std::vector<std::uint8_t> back(count + 1);
    const std::uint32_t n = Base64Decode(encoded.data(), back.data(), written, count + 1);
    if (n != count || !std::equal(back.begin(), back.begin() + n, body.get())) __builtin_trap();
  }
  return 0;
}
