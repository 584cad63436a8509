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
  ASSERT_EQ(RunExample("chunk-edit.json"), 0) << err_.str();
  const std::string out = out_.str();
  EXPECT_NE(out.find("Definition: Text \"two\" 1 Type: Text"), std::string::npos) << out;
  // "Text 'two'" names the run whose whole text is "two": its font before
  // and after the change.
  EXPECT_EQ(Printed("Font: "), "Italic #000000 10pt Default Sans Serif") << out;
  EXPECT_EQ(Printed("Font now: "), "Bold #000000 10pt Default Sans Serif") << out;
  EXPECT_NE(out.find("CaseSensitive: True"), std::string::npos) << out;
  EXPECT_NE(out.find("expected error 20015"), std::string::npos) << out;
  // "Text 'three'" is removed before the save.
  EXPECT_EQ(Printed("Read back: "), "one two") << out;
}

}  // namespace
}  // namespace vorta
