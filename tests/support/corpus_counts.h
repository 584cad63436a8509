// Test support: a corpus test's line of counts, printed and added to the
// file the build names (VORTA_CORPUS_COUNTS), which scripts/test shows
// after the run, so that what each corpus kept stands in the test log.
#pragma once

#include <fstream>
#include <iostream>
#include <string>

namespace vorta::test_support {

inline void ReportCorpusCounts(const std::string& line) {
  std::cout << line << "\n";
#ifdef VORTA_CORPUS_COUNTS
  std::ofstream(VORTA_CORPUS_COUNTS, std::ios::app) << line << "\n";
#endif
}

}  // namespace vorta::test_support
