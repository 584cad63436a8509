// The chunk-content example through the host: paragraphs, tabs, line
// breaks, a page break, an anchor, a table and a row go in at the chunk's
// target; the item is saved and its text read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using ChunkContentExampleTest = HostRunTest;

TEST_F(ChunkContentExampleTest, RunsToTheEndAndReadsTheContentBack) {
  ASSERT_EQ(RunExample("chunk-content.json"), 0) << err_.str();
  const std::string out = out_.str();
  EXPECT_NE(out.find("Paragraph added: True"), std::string::npos) << out;
  EXPECT_NE(out.find("Row added: True"), std::string::npos) << out;
  EXPECT_NE(out.find("Rows: 2"), std::string::npos) << out;
  const std::string text = Printed("Read back: ");
  std::size_t at = 0;
  for (const char* part : {"Title", "Left", "Right", "After the anchor", "Next page", "a", "b"}) {
    const std::size_t found = text.find(part, at);
    ASSERT_NE(found, std::string::npos) << part << " in " << text;
    at = found;
  }
  // The tabs stand between the two words.
  EXPECT_EQ(text.find("LeftRight"), std::string::npos) << text;
}

}  // namespace
}  // namespace vorta
