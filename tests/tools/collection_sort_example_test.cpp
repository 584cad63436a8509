// examples/collection-add-sort.json through the host: three documents
// added by a formula and sorted (the host prints True as -1); the
// collection counts them.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using CollectionSortExampleTest = HostRunTest;

TEST_F(CollectionSortExampleTest, TheExampleAddsAndSortsThreeDocuments) {
  ASSERT_EQ(RunExample("collection-add-sort.json"), 0) << err_.str() << out_.str();
  const std::string out = out_.str();
  for (const char* line : {"Added: 3", "Sorted: True", "Count: 3"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
}

}  // namespace
}  // namespace vorta
