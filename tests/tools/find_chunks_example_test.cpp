// The find-chunks example through the host: chunks found by a table's
// HTML id, by the element after a chunk and by a text's start, each named
// by its place in the whole item, and no chunk for a search that fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using FindChunksExampleTest = HostRunTest;

TEST_F(FindChunksExampleTest, EachFoundChunkNamesItsElement) {
  ASSERT_EQ(RunExample("find-chunks.json"), 0) << err_.str();
  const std::string out = out_.str();
  EXPECT_EQ(Printed("Table people: "), "Table 3") << out;
  EXPECT_EQ(Printed("After Table 1: "), "Table 2") << out;
  EXPECT_EQ(Printed("Text Summ...: "), "Text 2 Type: Text") << out;
  EXPECT_EQ(Printed("After Table 3: "), "Nothing") << out;
}

}  // namespace
}  // namespace vorta
