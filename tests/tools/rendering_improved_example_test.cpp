// examples/rendering-improved.json through the host: of two documents the
// one with a doclink counts as improved, and the by-reference counters come
// back with one document for Doclinks.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using RenderingImprovedExampleTest = HostRunTest;

TEST_F(RenderingImprovedExampleTest, TheDocumentWithADoclinkCounts) {
  ASSERT_EQ(RunExample("rendering-improved.json"), 0) << err_.str() << out_.str();
  const std::string out = out_.str();
  for (const char* line : {"Added: 2", "Improved: 1", "Doclinks: 1 CellBorders: 0 TabbedTables: 0 HorizontalRules: 0 RowHeights: 0"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
}

}  // namespace
}  // namespace vorta
