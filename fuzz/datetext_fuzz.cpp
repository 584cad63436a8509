// Date texts: read, and what was read written in every layout.
#include "foundation/base/datetext.h"
#include "fuzz/fuzz_support.h"

using namespace vorta;

// Set-up before the first input, so that it never counts as a leak of one.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::DataDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  fuzz::DataDirectory();
  const std::string text = fuzz::Texts(data, size, 1)[0];
  for (std::uint32_t dateOnly = 0; dateOnly < 2; ++dateOnly) {
    TimeDate td{};
    if (ParseIsoDateTime(&td, text.c_str(), dateOnly) == 0) continue;
    char out[kDateTextSize + 64];
    std::uint16_t length = 0;
    for (std::uint16_t layout : {0, 1, 2, 3, 4, 5, 6, 7, 99}) FormatIsoDateTime(&td, out, &length, layout);
    FormatRfc822Date(&td, out);
    FormatDateTimeHundredths(&td, out);
  }
  return 0;
}
