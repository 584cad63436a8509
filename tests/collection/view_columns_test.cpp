// The column reader over views of the design writer and of the platform's
// view note writer: lookups, the inclusion, shown and link rules, traces,
// and stored formats that are cut or of another kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "platform/ods/ods.h"
#include "platform/view/view_design.h"
#include "richtext/records/para/unid_text.h"
#include "tests/collection/view_fixture.h"
#include "tests/support/platform_seams.h"
#include "tests/support/view_note.h"

namespace vorta::testing {
namespace {

// A short name for the second flag word of a column. The position in ColumnDef matters: first
// flags, second flags, third flags, then the hide-when formula, so this one and kSubtotal go in
// the second place and the two below in the third.
constexpr std::uint16_t kLinks = view_column2::kShowValuesAsLinks;
constexpr std::uint16_t kSubtotal = 0x0004;
constexpr std::uint16_t kHideWhen = view_column3::kHideWhenFormula;
constexpr std::uint16_t kColorColumn = view_column3::kColor;

// Adds nothing to the shared fixture but a suite name. The tests share one path: Design describes
// a view, Write stores it, Read returns the column list and fills info_ with the view's summary,
// and All turns the list into a vector.
class CollectionViewColumns : public ViewTest {};

struct RuleCase {
  const char* label;
  // The columns in view order; want needs one entry for each, including those the rules leave out.
  std::vector<ColumnDef> columns;
  // Per column: included, shown, link.
  std::vector<std::array<int, 3>> want;
};

TEST_F(CollectionViewColumns, InclusionShownAndLinkRules) {
  // The link goes to the first shown column that is not categorized, Response or Icon, though
  // kLinks lets an Icon column have it. If no column qualifies, the first shown one gets it. A
  // column left out or not shown cannot be the link, which then moves on: in the hide-when case A
  // is hidden by "1", so B has it. There, a formula that fails or gives text, such as @Text(1),
  // counts as not hiding.
  const std::vector<RuleCase> cases = {
      {"plain columns: the first is the link",
       {{"Subject", "Subject", ""}, {"Form", "Form", ""}},
       {{1, 1, 1}, {1, 1, 0}}},
      {"a categorized first candidate passes the link on",
       {{"Cat", "Cat", "", view_column1::kCategorized | view_column1::kSorted}, {"Subject", "Subject", ""}},
       {{1, 1, 0}, {1, 1, 1}}},
      {"Response and Icon columns are no candidates",
       {{"", "$2", "", view_column1::kResponse}, {"", "$3", "@If(Total>1;9999;0)", view_column1::kIcon}, {"Subject", "Subject", ""}},
       {{1, 1, 0}, {1, 1, 0}, {1, 1, 1}}},
      {"ShowValuesAsLinks makes an Icon column the link",
       {{"", "$3", "9999", view_column1::kIcon, kLinks}, {"Subject", "Subject", ""}},
       {{1, 1, 1}, {1, 1, 0}}},
      {"only Response and Icon columns: the first shown one (suboptimal)",
       {{"", "$2", "", view_column1::kResponse}, {"", "$3", "9", view_column1::kIcon}},
       {{1, 1, 1}, {1, 1, 0}}},
      {"a hidden helper column without letters is left out; with letters it is kept, not shown",
       {{"", "$1", "1", view_column1::kHidden}, {"", "Total", "1", view_column1::kHidden}, {"Subject", "Subject", ""}},
       {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}}},
      {"a hidden column with a long formula stays included",
       {{"", "$1", "@If(Form=\"Memo\";Subject;Form+\" \"+Subject+\" long\")", view_column1::kHidden}, {"S", "Subject", ""}},
       {{1, 0, 0}, {1, 1, 1}}},
      {"a subtotal column: left out without letters, not shown with them",
       {{"", "$5", "1", 0, kSubtotal}, {"Sum", "Total", "", 0, kSubtotal}, {"S", "Subject", ""}},
       {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}}},
      {"a Color column is not shown",
       {{"", "$6", "255:0:0", 0, 0, kColorColumn}, {"S", "Subject", ""}},
       {{1, 0, 0}, {1, 1, 1}}},
      {"hide-when: true hides, false shows, a failing one shows",
       {{"A", "A", "", 0, 0, kHideWhen, "1"},
        {"B", "B", "", 0, 0, kHideWhen, "0"},
        {"C", "C", "", 0, 0, kHideWhen, "@Command([FileSave])"},
        {"D", "D", "", 0, 0, kHideWhen, "@Text(1)"}},
       {{1, 0, 0}, {1, 1, 1}, {1, 1, 0}, {1, 1, 0}}},
      {"a hidden column with a hide-when formula is shown by it",
       {{"", "$1", "1", view_column1::kHidden, 0, kHideWhen, "0"}, {"S", "Subject", ""}},
       {{1, 1, 1}, {1, 1, 0}}},
      {"editing-situation @functions in a longer formula leave the column out; a bare @IsNewDoc stays",
       {{"N", "N", "@If(@IsNewDoc;\"new\";Subject)"},
        {"Saved", "Saved", "@If(@IsDocBeingSaved;1;0)"},
        {"Bare", "Bare", "@IsNewDoc"},
        {"Client", "Client", "@ClientType+\"x\""}},
       {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}}},
      {"an empty string in an Icon column is left out",
       {{"", "$3", "\"\"", view_column1::kIcon}, {"S", "Subject", ""}},
       {{0, 0, 0}, {1, 1, 1}}},
  };
  int n = 0;
  for (const RuleCase& c : cases) {
    // Each case gets a view name of its own, as the views all stay in one database and are looked
    // up by name.
    const std::string name = "Rules" + std::to_string(++n);
    Write(Design(name, c.columns));
    const ViewColumn* list = Read(name.c_str());
    ASSERT_NE(list, nullptr) << c.label;
    const std::vector<const ViewColumn*> got = All(list);
    // Checked before the loop, which uses the same index for both vectors. Columns that are not
    // included still stand in the list, so the sizes agree even for cases with columns left out.
    ASSERT_EQ(got.size(), c.want.size()) << c.label;
    for (std::size_t i = 0; i < got.size(); ++i) {
      // Numbers start at 1 and count the left-out columns, so they give the position in the
      // design.
      EXPECT_EQ(got[i]->columnNumber, i + 1);
      // The casts avoid a narrowing conversion inside the braces, which would not compile, and the
      // outer parentheses keep the macro from splitting its argument at the commas.
      EXPECT_EQ((std::array<int, 3>{static_cast<int>(got[i]->included), static_cast<int>(got[i]->shown),
                                    static_cast<int>(got[i]->showAsLink)}),
                c.want[i])
          << c.label << ", column " << i + 1;
    }
  }
}

TEST_F(CollectionViewColumns, TextsFormatsAndTheSummary) {
  // The first column sets flags, font colour 2, style and width; the second has texts longer than
  // the reader keeps; the third has a formula but no item name.
  ViewDesign design = Design("Texts", {{"Subject Line", "Subject", "", view_column1::kSorted, 2, 0, "", 2, 0x03, 25},
                                       {std::string(80, 't'), std::string(70, 'n'), "Total*2"},
                                       {"", "", "Form"}});
  design.table.tableFlags = kViewAlternateRows;
  design.table2.background = 1;
  design.table2.alternate = 2;
  design.table2.titleFont = 0x0A000101;
  design.table3.background = ViewColor{1, 10, 20, 30, 0};
  design.table3.third = ViewColor{1, 1, 2, 3, 0};
  Write(design);
  const std::vector<const ViewColumn*> got = All(Read("Texts"));
  ASSERT_EQ(got.size(), 3u);
  EXPECT_STREQ(got[0]->title, "Subject Line");
  EXPECT_STREQ(got[0]->itemName, "Subject");
  // A column that simply shows an item has a null formula text, not an empty one, so users of the
  // list have to test for it.
  EXPECT_EQ(got[0]->formulaText, nullptr);
  // The design's width of 25 comes back as 100, four times the value given.
  EXPECT_EQ(got[0]->width, 100);
  EXPECT_EQ(got[0]->format.font.color, 2);
  // The mask picks out the alignment bits, so other bits of the word do not disturb the
  // comparison.
  EXPECT_EQ(got[0]->format.flags2 & view_column2::kAlignment, 2);
  EXPECT_EQ(std::string(got[1]->title), std::string(63, 't'));  // cut to 63
  EXPECT_EQ(std::string(got[1]->itemName), std::string(63, 'n'));
  ASSERT_NE(got[1]->formulaText, nullptr);
  EXPECT_STREQ(got[1]->formulaText, "Total*2");
  EXPECT_STREQ(got[2]->itemName, "Item3");  // named by the writer
  // The summary for the whole view, filled by the same Read that returned the columns.
  EXPECT_EQ(info_.tableFlags, kViewAlternateRows);
  EXPECT_EQ(info_.backgroundColorIndex, 1);
  EXPECT_EQ(info_.alternateColorIndex, 2);
  // The title font is passed on as one raw 32-bit value, not split into its fields.
  EXPECT_EQ(info_.format2Value, 0x0A000101u);
  // Set because the design has the third table format, from which the two colours below are taken.
  EXPECT_EQ(info_.hasExtendedColors, 1u);
  EXPECT_EQ(info_.backgroundColor.green, 20);
  EXPECT_EQ(info_.thirdColor.blue, 3);
  // Without keep texts no formula text is stored.
  EXPECT_EQ(All(Read("Texts", 0))[1]->formulaText, nullptr);
}

TEST_F(CollectionViewColumns, FormulaFlagsRewriteBeforeTheChecks) {
  // The same formula as in the rules test, where asking about the editing state leaves the column
  // out.
  Write(Design("Prepared", {{"N", "N", "@If(@IsNewDoc;\"new\";Subject)"}}));
  EXPECT_EQ(All(Read("Prepared"))[0]->included, 0u);
  // Rewritten first, the formula no longer asks about the editor.
  const ViewColumn* prepared = Read("Prepared", 1, 0x201);
  // The list must exist before its first column is looked at.
  ASSERT_NE(prepared, nullptr);
  EXPECT_EQ(prepared->included, 1u);
  EXPECT_EQ(std::string(prepared->formulaText).find("@IsNewDoc"), std::string::npos);
}

TEST_F(CollectionViewColumns, ViewsOfThePlatformWriterHaveNoThirdFormat) {
  const std::vector<ViewColumnSpec> specs = {{"Cat", "", view_column1::kCategorized | view_column1::kSorted}, {"Subject", "", view_column1::kSorted}};
  View(db_, "Platform", specs);
  const std::vector<const ViewColumn*> got = All(Read("Platform"));
  ASSERT_EQ(got.size(), 2u);
  // Zero tells users of the summary that it has no extended colours to offer.
  EXPECT_EQ(info_.hasExtendedColors, 0u);
  EXPECT_EQ(got[0]->categorized, 1u);
  // No rules ran: both shown; the link is the first shown column.
  EXPECT_EQ(got[0]->showAsLink, 1u);
  // Under the rules a categorized first column would pass the link on to this one; here it does
  // not.
  EXPECT_EQ(got[1]->showAsLink, 0u);
  EXPECT_EQ(got[1]->shown, 1u);
}

TEST_F(CollectionViewColumns, LookupsByNameAlternativeAndUniversalId) {
  const NoteId id = Write(Design("Second", {{"S", "Subject", ""}}));
  EXPECT_NE(Read("Second"), nullptr);
  EXPECT_NE(Read("Missing;Second"), nullptr);  // the part after ";"
  EXPECT_NE(Read("Second;Missing"), nullptr);  // the part before it
  char unid[kUnidTextSize];
  FormatUnidOfNoteId(db_, id, unid);
  // The prefix is taken in lower case here and in upper case below.
  EXPECT_NE(Read(("id:" + std::string(unid)).c_str()), nullptr);
  // Emptied first, so that a message found afterwards comes from the lookups that follow.
  LogClear();
  EXPECT_EQ(Read("ID:00000000000000000000000000000001"), nullptr);
  // The message quotes the id without its prefix, and differs from the one for an unknown name
  // below.
  EXPECT_TRUE(LogContains("Vorta: Unable to find specified view universal id '00000000000000000000000000000001' in database."));
  EXPECT_EQ(Read("Nothing"), nullptr);
  EXPECT_TRUE(LogContains("Vorta: Unable to find specified view 'Nothing' in database."));
  EXPECT_EQ(Read(""), nullptr);
  // The view exists, as the first lookup showed, so the null result comes from the arguments left
  // null.
  EXPECT_EQ(ReadViewColumns(session(), db_, "Second", nullptr, nullptr, 0, 0, nullptr, 0), nullptr);
}

TEST_F(CollectionViewColumns, BrokenFormatsGiveNoList) {
  const NoteId id = Write(Design("Broken", {{"S", "Subject", "Subject+\"x\""}, {"T", "Total", ""}}));
  // The raw bytes of a valid format: the base for each broken variant, and what is put back at the
  // end.
  const std::vector<std::uint8_t> good = FormatOf(id);
  // Makes sure that the offsets used below lie inside the value; the highest fixed one is the cut
  // after 42 bytes.
  ASSERT_GT(good.size(), 80u);
  struct Case {
    const char* label;
    std::vector<std::uint8_t> value;
    const char* message;
  };
  std::vector<Case> cases;
  // Copies the good value on each call, so a case differs from it in a single byte.
  auto patched = [&](std::size_t at, std::uint8_t byte) {
    std::vector<std::uint8_t> v = good;
    v[at] = byte;
    return v;
  };
  cases.push_back({"a view class other than a table", patched(3, 0x10), "Vorta: View format incompatible."});
  cases.push_back({"version 2", patched(2, 2), "Vorta: View format incompatible."});
  cases.push_back({"a column count past the value", patched(4, 200), "Vorta: View format incompatible."});
  // The first column's title size (stored at 2 + 10 + 6) past the value.
  std::vector<std::uint8_t> title = good;
  // Bytes 18 and 19 then claim a title of 61440 bytes, far more than the value holds.
  PutU16(title.data(), 2 + 10 + 6, 0xF000);
  cases.push_back({"a title size past the value", title, "Vorta: View format incompatible."});
  // Each cut keeps the first two bytes and then the given number more. The last one, the size less
  // 3, keeps all but the final byte, so even one missing byte must be noticed.
  for (std::size_t cut : {std::size_t{1}, std::size_t{7}, std::size_t{40}, good.size() - 3})
    cases.push_back({"cut", std::vector<std::uint8_t>(good.begin(), good.begin() + 2 + cut), "View format incompatible."});
  for (const Case& c : cases) {
    // Replaces the format in the same note, so the name still finds the view and only the stored
    // value changes.
    ReplaceFormat(id, c.value);
    LogClear();
    EXPECT_EQ(Read("Broken"), nullptr) << c.label;
    EXPECT_TRUE(LogContains(c.message)) << c.label;
    EXPECT_EQ(info_.tableFlags, 0);
  }
  // The bytes are valid but the item has another type, so the view fails to open and a different
  // message is expected.
  ReplaceFormat(id, good, item_type::kText);
  LogClear();
  EXPECT_EQ(Read("Broken"), nullptr);
  EXPECT_TRUE(LogContains("Vorta: Unable to open view format for Broken."));
  ReplaceFormat(id, good);
  // With the good value back the view reads again, so the failures came from the values and not
  // from the note.
  EXPECT_NE(Read("Broken"), nullptr);
}

TEST_F(CollectionViewColumns, TracesAboveDebugLevelOne) {
  // The first column is both hidden and Response and has no letters in its name, so it is left
  // out; the second is shown by a hide-when formula that gives 0.
  Write(Design("Traced", {{"", "$1", "1", view_column1::kHidden | view_column1::kResponse}, {"S", "Subject", "", 0, 0, kHideWhen, "0"}}));
  LogClear();
  EnvSetOverride("VortaDebug", "2");
  ASSERT_NE(Read("Traced"), nullptr);
  // Cleared before the last read, which has to run at the ordinary level.
  EnvClearOverride("VortaDebug");
  EXPECT_TRUE(LogContains("DBG viewname=Traced wColumn=1, ItemName='$1', Title='', FormulaSize="));
  EXPECT_TRUE(LogContains("DBG viewname=Traced wColumn=1  Hidden Response --> NOT included"));
  EXPECT_TRUE(LogContains("DBG viewname=Traced wColumn=2  HideWhenFormula --> INCLUDED [SHOWN with hidewhen]"));
  EXPECT_TRUE(LogContains("DBG viewname=Traced wColumn=2 SHOW AS LINK"));
  // Without this the traces of the first read would still be in the log and the final check would
  // find them.
  LogClear();
  ASSERT_NE(Read("Traced"), nullptr);
  EXPECT_FALSE(LogContains("DBG viewname"));
}

}  // namespace
}  // namespace vorta::testing
