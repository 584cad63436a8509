// CalculateFromJSON: any JSON text, member name and options, read inline.
#include "fuzz/fuzz_support.h"
#include "script/session/session_json.h"

using namespace vorta;

// Set-up before the first input, so that it never counts as a leak of one.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::Session();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  const auto texts = fuzz::Texts(data, size, 3);
  KeldoSession* session = fuzz::Session();
  double sum = 0, average = 0, maximum = 0, minimum = 0;
  for (const char* type : {"Inline", "INLINE-line"}) {
    CalculateFromJSONBackend(session, type, texts[0].c_str(), texts[1].c_str(), &sum, &average, &maximum, &minimum,
                             texts[2].c_str());
  }
  const std::string converted = ConvertInlineJson(session, texts[0], texts[2].c_str());
  (void)converted;
  return 0;
}
