// Stored item values: any bytes go through parse, write-back and free; what
// parses writes back, and the written form parses and writes back the same.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "foundation/base/memory.h"
#include "fuzz/fuzz_support.h"
#include "json/typed_values.h"

using namespace vorta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  KeldoSession* session = fuzz::Session();
  // The stored value in memory of its own, so reads past it are caught.
  std::vector<std::uint8_t> stored(data, data + size);
  TypedValueList list;
  if (ParseTypedValue(session, stored.data(), static_cast<std::uint32_t>(stored.size()), &list) != 0) return 0;
  std::vector<std::uint8_t> out(stored.size() + 4);
  std::uint32_t length = 0;
  if (SerializeTypedValue(session, &list, out.data(), static_cast<std::uint32_t>(out.size()), &length) != 0)
    std::abort();
  TypedValueList again;
  if (ParseTypedValue(session, out.data(), length, &again) != 0) std::abort();
  std::vector<std::uint8_t> second(length + 4);
  std::uint32_t secondLength = 0;
  if (SerializeTypedValue(session, &again, second.data(), static_cast<std::uint32_t>(second.size()), &secondLength) !=
          0 ||
      secondLength != length || !std::equal(out.begin(), out.begin() + length, second.begin()))
    std::abort();
  FreeTypedValue(session, &again, false, true);
  FreeTypedValue(session, &list, false, true);
  return 0;
}
