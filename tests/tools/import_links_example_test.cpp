// The links example through the host: HTML appended to a document with an
// attachment becomes a named anchor, a link to it, a URL link and a file
// hotspot for the document's own attachment.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using ImportLinksExampleTest = HostRunTest;

TEST_F(ImportLinksExampleTest, PrintsTheImportedLinks) {
  ASSERT_EQ(RunExample("import-links.json"), 0) << err_.str();
  EXPECT_EQ(Printed("Reply: ").find("\"error\""), std::string::npos) << out_.str();
  EXPECT_EQ(Printed("Anchor: "), "top");
  EXPECT_EQ(Printed("Link to anchor: "), "top Pop-up: Back to the top");
  EXPECT_EQ(Printed("URL link: "), "http://example.org/figures");
  EXPECT_EQ(Printed("Attachment link: "), "report.txt");
}

}  // namespace
}  // namespace vorta
