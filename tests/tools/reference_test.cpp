// docs/reference.md is the reference the module's member tables give now:
// regenerated and compared line by line, so that a member added, renamed or
// given another argument fails here until the file is written again.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "tests/support/html_pages.h"
#include "tools/reference.h"

namespace vorta {
namespace {

// The first line where the two texts differ, counted from 1 (0: none).
std::size_t FirstDifferentLine(const std::string& a, const std::string& b) {
  std::istringstream x(a), y(b);
  std::string lx, ly;
  for (std::size_t line = 1;; ++line) {
    const bool gx = static_cast<bool>(std::getline(x, lx));
    const bool gy = static_cast<bool>(std::getline(y, ly));
    if (!gx && !gy) return 0;
    if (gx != gy || lx != ly) return line;
  }
}

TEST(ReferenceTest, DocsReferenceIsUpToDate) {
  std::string text;
  ASSERT_EQ(ModuleReference(VORTA_MODULE_PATH, text), "");
  const std::filesystem::path file = std::filesystem::path(VORTA_SOURCE_DIR) / "docs" / "reference.md";
  const std::string kept = test_support::ReadWholeFile(file);
  ASSERT_FALSE(kept.empty()) << file << " is missing";
  EXPECT_EQ(FirstDifferentLine(kept, text), 0u)
      << file << " is out of date; rewrite it with `cmake --build build --target reference_doc`";
}

TEST(ReferenceTest, ListsEveryMemberWithItsArgumentsAndResult) {
  std::string text;
  ASSERT_EQ(ModuleReference(VORTA_MODULE_PATH, text), "");
  for (const char* cls : {"KeldoSession", "KeldoRTItem", "KeldoRTChunk", "KeldoRTComparison", "KeldoCollection"}) {
    EXPECT_NE(text.find(std::string("\n## ") + cls + "\n"), std::string::npos) << cls;
  }
  // Optional arguments in brackets, results after the parentheses, read-only
  // properties marked, class-typed arguments by their class's name.
  EXPECT_NE(text.find("- `AppendTable(RowCount As Integer, ColumnCount As Integer, [TableProperties As Variant], "
                      "[Col1 As Variant]"),
            std::string::npos);
  EXPECT_NE(text.find("[FrontPages As KeldoRTItem], [EndPages As KeldoRTItem]) As Boolean`"), std::string::npos);
  EXPECT_NE(text.find("- `Count As Long` (read-only)"), std::string::npos);
  EXPECT_EQ(text.find("ExportToMHT"), std::string::npos) << "the working names only";
}

TEST(ReferenceTest, AModuleThatCannotLoadIsNamed) {
  std::string text;
  const std::string error = ModuleReference("/nonexistent/libvorta.so", text);
  EXPECT_NE(error.find("/nonexistent/libvorta.so"), std::string::npos) << error;
  EXPECT_TRUE(text.empty());
}

}  // namespace
}  // namespace vorta
