// The link-matching example through the host: the keywords of a Body
// against the keys of two selected documents.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using LinkMatchingExampleTest = HostRunTest;

TEST_F(LinkMatchingExampleTest, PrintsTheKeywordsFound) {
  std::ifstream in(std::filesystem::path(VORTA_EXAMPLES_DIR) / "linkmatching.json");
  std::stringstream example;
  example << in.rdbuf();
  ASSERT_FALSE(example.str().empty());
  ASSERT_EQ(Run("linkmatching.json", example.str()), 0) << err_.str();
  EXPECT_EQ(Printed("Keywords: "), "alpha,beta") << out_.str();
}

}  // namespace
}  // namespace vorta
