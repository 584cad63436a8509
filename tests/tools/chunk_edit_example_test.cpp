// The chunk-edit example through the host: a chunk over one word reads
// its properties, refuses a read-only write, changes its font and the item
// is saved and read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using ChunkEditExampleTest = HostRunTest;

TEST_F(ChunkEditExampleTest, RunsToTheEndAndReadsTheTextBack) {
  std::ifstream in(std::filesystem::path(VORTA_EXAMPLES_DIR) / "chunk-edit.json");
  std::stringstream example;
  example << in.rdbuf();
  ASSERT_FALSE(example.str().empty());
  ASSERT_EQ(Run("chunk-edit.json", example.str()), 0) << err_.str();
  const std::string out = out_.str();
  EXPECT_NE(out.find("Definition: Text \"two\" 1 Type: Text"), std::string::npos) << out;
  // "Text 'two'" names the run whose whole text is "two": its font before
  // and after the change.
  EXPECT_EQ(Printed("Font: "), "Italic #000000 10pt Default Sans Serif") << out;
  EXPECT_EQ(Printed("Font now: "), "Bold #000000 10pt Default Sans Serif") << out;
  EXPECT_NE(out.find("CaseSensitive: -1"), std::string::npos) << out;
  EXPECT_NE(out.find("expected error 20015"), std::string::npos) << out;
  EXPECT_NE(out.find("Read back: one two"), std::string::npos) << out;
}

}  // namespace
}  // namespace vorta
