// The text-property names of a note: the first four bytes are the id asked
// for, the rest the stored item value after its type word. The search never
// reads past the value and answers a terminated, lower-case name.
#include <cstring>
#include <span>

#include "fuzz/fuzz_support.h"
#include "render/base/text_property.h"

using namespace vorta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  if (size < 4) return 0;
  const std::uint32_t id = data[0] | data[1] << 8 | data[2] << 16 | static_cast<std::uint32_t>(data[3]) << 24;
  const auto bytes = fuzz::Exact(data + 4, size - 4);
  char out[40];
  std::memset(out, 'x', sizeof out);
  const Status s = FindTextPropertyName(std::span<const std::uint8_t>(bytes.get(), size - 4), id, out, sizeof out);
  if (s == 0) {
    const std::size_t n = strnlen(out, sizeof out);
    if (n >= sizeof out) __builtin_trap();
    for (std::size_t i = 0; i < n; ++i)
      if (out[i] >= 'A' && out[i] <= 'Z') __builtin_trap();
  }
  return 0;
}
