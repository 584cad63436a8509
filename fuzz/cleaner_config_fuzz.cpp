// The reader of cleaner configuration texts ("name: value" lines).
#include "fuzz/fuzz_support.h"
#include "htmlparse/run/cleaner_run.h"
#include "htmlparse/run/config_reader.h"
#include "htmlparse/run/option_rules.h"
#include "htmlparse/runtime/cleaner_options.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/tree/cleaner_tables.h"

using namespace vorta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  const auto texts = fuzz::Texts(data, size, 1);
  InitCleaner(1);
  ReadConfigText(texts[0].c_str());
  ReconcileOptions();
  // Declared tags and option texts go with the tables.
  BeginCleanerRun();
  DeInitCleaner();
  return 0;
}
