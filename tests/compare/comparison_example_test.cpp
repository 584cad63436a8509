// The comparison example through the host: the object is created, its
// property read and Compare fail as script errors, and the script runs to
// its end.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using ComparisonExampleTest = HostRunTest;

TEST_F(ComparisonExampleTest, MembersFailAndTheScriptRunsToItsEnd) {
  ASSERT_EQ(RunExample("comparison.json"), 0) << err_.str();
  const std::string out = out_.str();
  const std::string failure = "this library has no comparison engine\n";
  const std::size_t first = out.find(failure);
  ASSERT_NE(first, std::string::npos) << out;
  EXPECT_NE(out.find(failure, first + failure.size()), std::string::npos) << out;
  EXPECT_NE(out.find("done\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace vorta
