// The links example through the host: HTML appended to a document with an
// attachment becomes a named anchor, a link to it, a URL link and a file
// hotspot for the document's own attachment.
#include <gtest/gtest.h>

#include <string>

#include "foundation/base/status.h"
#include "htmlimport/import_context.h"
#include "htmlimport/import_setup.h"
#include "htmlimport/pending.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using ImportLinksExampleTest = HostRunTest;

// Whether this tree holds the import's drivers and converter: without
// them no HTML can be appended.
bool ImportBuilt() {
  ImportContextPtr context = NewImportContext(nullptr);
  if (context == nullptr) return false;
  ConvertHtmlTree(nullptr, context.get(), nullptr, 0);
  if (context->lastStatus == lib::kNotBuilt) return false;
  const Status parsed = ParseHtmlTextForImport("<p>x</p>", 8, "", 1, context.get(), nullptr);
  CleanUpImport(context.get(), nullptr);
  return parsed != lib::kNotBuilt;
}

TEST_F(ImportLinksExampleTest, PrintsTheImportedLinks) {
  ASSERT_EQ(RunExample("import-links.json"), 0) << err_.str();
  if (!ImportBuilt()) GTEST_SKIP() << "the HTML import's drivers or converter are not built yet";
  EXPECT_EQ(Printed("Reply: ").find("\"error\""), std::string::npos) << out_.str();
  EXPECT_EQ(Printed("Anchor: "), "top");
  EXPECT_EQ(Printed("Link to anchor: "), "top Pop-up: Back to the top");
  EXPECT_EQ(Printed("URL link: "), "http://example.org/figures");
  EXPECT_EQ(Printed("Attachment link: "), "report.txt");
}

}  // namespace
}  // namespace vorta
