// examples/collection-basics.json through the host: a new collection's
// counters, a limit set, and the read-only Count refused.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using CollectionExampleTest = HostRunTest;

TEST_F(CollectionExampleTest, TheExamplePrintsTheCountersAndRefusesCount) {
  ASSERT_EQ(RunExample("collection-basics.json"), 0) << err_.str() << out_.str();
  const std::string out = out_.str();
  for (const char* line : {"Count: 0", "MaxToAdd: -1", "MaxDocs: 500", "done"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
}

}  // namespace
}  // namespace vorta
