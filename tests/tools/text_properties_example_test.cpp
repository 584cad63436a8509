// The text-properties example through the host: the text, its length and
// whether the chunk holds text are read, the text is set, and the item is
// saved and read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using TextPropertiesExampleTest = HostRunTest;

TEST_F(TextPropertiesExampleTest, ReadsAndSetsTheText) {
  ASSERT_EQ(RunExample("text-properties.json"), 0) << err_.str();
  const std::string out = out_.str();
  EXPECT_NE(out.find("Text: Hello world TextLen: 11 ContainsText: True"), std::string::npos) << out;
  EXPECT_NE(out.find("Text now: Goodbye TextLen now: 7"), std::string::npos) << out;
  EXPECT_NE(out.find("Read back: Goodbye"), std::string::npos) << out;
}

}  // namespace
}  // namespace vorta
