// examples/collection-epub.json through the host: three documents exported
// as one EPUB package, which epubcheck and unzip accept.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/run_command.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using CollectionEpubExampleTest = HostRunTest;

TEST_F(CollectionEpubExampleTest, TheExampleWritesAPackageThatValidates) {
  ASSERT_EQ(RunExample("collection-epub.json"), 0) << err_.str() << out_.str();
  const std::string out = out_.str();
  for (const char* line : {"Added: 3", "Exported: True"}) EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  const std::filesystem::path package = dir_ / "data" / "collection-epub.epub";
  // Fatal, unlike the checks after it: without a package the three commands below would only
  // report a missing file.
  ASSERT_TRUE(std::filesystem::exists(package));
  std::string check;
  EXPECT_EQ(test_support::RunCommand(test_support::EpubCheckCommand(package.string()),
                                     &check),
            0)
      << check;
  EXPECT_EQ(test_support::RunCommand("unzip -tq '" + package.string() + "'", &check), 0) << check;
  // Lists the entry names one a line and counts the .xhtml pages under EPUB/xhtml/. The pipeline's
  // status is grep's, which is 1 when nothing matches, so a package without pages fails here too.
  EXPECT_EQ(test_support::RunCommand("unzip -Z1 '" + package.string() + "' | grep -c '^EPUB/xhtml/.*\\.xhtml$'", &check), 0);
  // One page more than the three documents added; the newline is grep's own.
  EXPECT_EQ(check, "4\n");
}

}  // namespace
}  // namespace vorta
