// Option strings and JSON objects: any text through both converters, with
// small and large capacities; what comes out as JSON parses.
#include <cjson/cJSON.h>

#include <cstdlib>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "json/option_json.h"

using namespace vorta;

namespace {

void ToJson(const char* options, std::uint16_t capacity) {
  // Sized for the largest capacity the callers pass, 4096, so a converter that keeps to its
  // capacity stays inside it.
  static char out[4096];
  OptionStringToJson(options, out, capacity);
  // Capacity 0 leaves no room even for the NUL, and any length would satisfy >= 0, so the check is
  // skipped there.
  if (capacity != 0 && std::strlen(out) >= capacity) std::abort();
  // Output at capacity 3 is checked for length only; 8 is the smallest capacity used whose result
  // must parse.
  if (capacity > 7) {
    cJSON* parsed = cJSON_Parse(out);
    if (parsed == nullptr) std::abort();
    cJSON_Delete(parsed);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  const auto texts = fuzz::Texts(data, size, 1);
  const char* text = texts[0].c_str();
  static char options[4096];
  for (const std::uint16_t capacity : {std::uint16_t{3}, std::uint16_t{40}, std::uint16_t{4096}}) {
    if (JsonToOptionString(fuzz::Session(), text, options, capacity) != nullptr) {
      if (std::strlen(options) >= capacity) std::abort();
      // Runs only after a non-null result, so the option string just made goes back to JSON under
      // the same capacity.
      ToJson(options, capacity);
    }
  }
  for (const std::uint16_t capacity : {std::uint16_t{0}, std::uint16_t{8}, std::uint16_t{64}, std::uint16_t{4096}})
    ToJson(text, capacity);
  return 0;
}
