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
  ASSERT_EQ(RunExample("linkmatching.json"), 0) << err_.str();
  EXPECT_EQ(Printed("Keywords: "), "alpha,beta") << out_.str();
}

}  // namespace
}  // namespace vorta
