// The append-body example through the host: another document's Body and a
// form's $Body are appended after the target's text, saved and read back
// in that order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using AppendBodyExampleTest = HostRunTest;

TEST_F(AppendBodyExampleTest, BothBodiesFollowTheTargetsText) {
  ASSERT_EQ(RunExample("append-body.json"), 0) << err_.str();
  const std::string text = Printed("Read back: ");
  const std::size_t target = text.find("Target text");
  const std::size_t document = text.find("From the other document");
  const std::size_t form = text.find("From the form");
  ASSERT_NE(form, std::string::npos) << text;
  EXPECT_LT(target, document) << text;
  EXPECT_LT(document, form) << text;
}

}  // namespace
}  // namespace vorta
