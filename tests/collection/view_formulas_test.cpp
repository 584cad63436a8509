// The item list of a view's column formulas: item names, quoted constants,
// "@Do(" wrappers, the names after "=", complex formulas left out and an
// output filled to its last byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/ods/ods.h"
#include "tests/collection/view_fixture.h"

namespace vorta::testing {
namespace {

class CollectionViewFormulas : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    Write(Design("Golden", {{"Subject", "Subject", ""},
                            {"Total Sum", "Total", "Total*2"},
                            {"", "$1", "a:=1;a=1", view_column1::kHidden},
                            {"!!", "F", "Form"},
                            {"", "Cost", "Price*2"},
                            {"", "", ""}}));
  }
  std::string Build(const char* view, std::uint32_t size, std::uint32_t skip = 0) {
    std::vector<char> out(size + 1, 'x');
    EXPECT_EQ(BuildViewColumnFormulas(session(), db_, view, nullptr, out.data(), size, skip, 0), 0);
    EXPECT_EQ(out[size], 'x');  // nothing past the size
    return size > 0 ? std::string(out.data()) : std::string();
  }
};

constexpr const char* kGolden = "Subject,Total*2=Total_Sum,@Do(a:=1;a=1)=Column3,Form,Price*2=Cost,Item6";

TEST_F(CollectionViewFormulas, GoldenTexts) {
  EXPECT_EQ(Build("Golden", 2048), kGolden);
  EXPECT_EQ(Build("Golden", 2048, 1), "Subject,Total*2=Total_Sum,Form,Price*2=Cost,Item6");
}

TEST_F(CollectionViewFormulas, OutputsThatFillExactly) {
  const std::string golden = kGolden;
  EXPECT_EQ(Build("Golden", static_cast<std::uint32_t>(golden.size() + 1)), golden);
  // One byte less: the last entry does not fit and is left out.
  const std::string withoutLast = golden.substr(0, golden.rfind(','));
  EXPECT_EQ(Build("Golden", static_cast<std::uint32_t>(golden.size())), withoutLast);
  // An item name that does not fit gives way to "=Column5", cut at the
  // output's end.
  const std::string cut = withoutLast.substr(0, withoutLast.size() - 5) + "=Col";
  EXPECT_EQ(Build("Golden", static_cast<std::uint32_t>(withoutLast.size())), cut);
  EXPECT_EQ(Build("Golden", 31), "");
  EXPECT_EQ(Build("Missing", 2048), "");
  char out[64] = "unchanged";
  EXPECT_EQ(BuildViewColumnFormulas(session(), 0, "Golden", nullptr, out, sizeof out, 0, 0), 0);
  EXPECT_STREQ(out, "unchanged");
}

TEST_F(CollectionViewFormulas, ConstantsAreQuoted) {
  // A stored format with a constant column, as other writers make them.
  ViewTableFormat table;
  table.columns = 2;
  ViewColumnFormat constant;
  constant.nameSize = 1;
  constant.constantSize = 3;
  ViewColumnFormat named;
  named.nameSize = 4;
  std::vector<std::uint8_t> value(2 + 10 + 64);
  value[0] = static_cast<std::uint8_t>(item_type::kViewFormat);
  std::uint8_t* at = value.data() + 2;
  ASSERT_EQ(OdsWrite(ods::kViewTableFormat, &at, &table, 1), 0);
  ASSERT_EQ(OdsWrite(ods::kViewColumnFormat, &at, &constant, 1), 0);
  ASSERT_EQ(OdsWrite(ods::kViewColumnFormat, &at, &named, 1), 0);
  for (const char* text : {"kYes", "Form"}) value.insert(value.end(), text, text + std::strlen(text));
  const NoteId id = Write(Design("Constants", {{"S", "Subject", ""}}));
  ReplaceFormat(id, value);
  const std::vector<const ViewColumn*> got = All(Read("Constants"));
  ASSERT_EQ(got.size(), 2u);
  ASSERT_NE(got[0]->constantText, nullptr);
  EXPECT_STREQ(got[0]->constantText, "Yes");
  EXPECT_EQ(Build("Constants", 64), "\"Yes\",Form");
}

}  // namespace
}  // namespace vorta::testing
