// The end of an input's cleaner run, for the harnesses that parse HTML.
#pragma once

#include "htmlparse/run/cleaner_run.h"

namespace vorta::fuzz {

// The cleaner's run objects (the options' texts, the first error's text)
// live until the next run begins. The input's run ends with the input, so
// that an input frees all it took: else the fuzzer runs it again and scans
// the whole heap for leaks. One is made first in each input.
class CleanerRunScope {
 public:
  CleanerRunScope() = default;
  ~CleanerRunScope() { BeginCleanerRun(); }
  CleanerRunScope(const CleanerRunScope&) = delete;
  CleanerRunScope& operator=(const CleanerRunScope&) = delete;
};

}  // namespace vorta::fuzz
