// The view design writer: the structures' memory forms, the items it
// writes, the view opened in the platform's index in collation order, and
// the failures that leave the note unsaved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/formula/formula.h"
#include "platform/ods/ods.h"
#include "platform/view/view_design.h"
#include "platform/view/view_index.h"
#include "tests/collection/view_fixture.h"

namespace vorta::testing {
namespace {

class CollectionViewDesign : public ViewTest {
 protected:
  // The documents of the view in display order, by Subject.
  std::vector<std::string> Order(NoteId view) {
    ViewIndexHandle index = 0;
    EXPECT_EQ(ViewIndexOpen(db_, db_, view, 0, &index), 0);
    std::vector<std::string> out;
    std::uint32_t position = 1;
    NoteId ids[64];
    std::uint32_t returned = 0;
    std::uint16_t signal = 0;
    if (ViewIndexRead(index, &position, 64, ids, &returned, &signal) == 0) {
      for (std::uint32_t i = 0; i < returned; ++i) {
        NoteHandle note = 0;
        char subject[32] = {};
        if (NoteOpen(db_, ids[i], 0, &note) == 0) {
          ItemGetText(note, "Subject", subject, sizeof subject);
          NoteClose(note);
        }
        out.push_back(subject);
      }
    }
    ViewIndexClose(index);
    return out;
  }
  void Docs() {
    Doc(db_, {{"Subject", "b"}, {"Cat", "y"}});
    Doc(db_, {{"Subject", "c"}, {"Cat", "x"}});
    Doc(db_, {{"Subject", "a"}, {"Cat", "y"}});
  }
};

TEST_F(CollectionViewDesign, MemoryFormsMatchTheStructureServices) {
  EXPECT_EQ(OdsMemSize(ods::kViewFormatHeader), sizeof(ViewFormatHeader));
  EXPECT_EQ(OdsMemSize(ods::kViewTableFormat), sizeof(ViewTableFormat));
  EXPECT_EQ(OdsMemSize(ods::kViewColumnFormat), sizeof(ViewColumnFormat));
  EXPECT_EQ(OdsMemSize(ods::kViewTableFormat2), sizeof(ViewTableFormat2));
  EXPECT_EQ(OdsMemSize(ods::kViewColumnFormat2), sizeof(ViewColumnFormat2));
  EXPECT_EQ(OdsMemSize(ods::kViewTableFormat3), sizeof(ViewTableFormat3));
  EXPECT_EQ(OdsMemSize(ods::kCollationHeader), sizeof(CollationHeader));
  EXPECT_EQ(OdsMemSize(ods::kCollateDescriptor), sizeof(CollateDescriptor));
}

TEST_F(CollectionViewDesign, OpensInTheIndexInCollationOrder) {
  Docs();
  EXPECT_EQ(Order(Write(Design("Up", {{"Subject", "Subject", "", view_column1::kSorted}}))), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Order(Write(Design("Down", {{"Subject", "Subject", "", view_column1::kSorted | view_column1::kDescending}}))),
            (std::vector<std::string>{"c", "b", "a"}));
  // A categorized column orders by category first; a formula column sorts by its value.
  EXPECT_EQ(Order(Write(Design("ByCat", {{"", "Cat", "", view_column1::kSorted | view_column1::kCategorized}, {"S", "", "Subject", view_column1::kSorted}}))),
            (std::vector<std::string>{"c", "a", "b"}));
  // The selection formula selects.
  ViewDesign only = Design("OnlyY", {{"Subject", "Subject", "", view_column1::kSorted}});
  only.selection = "SELECT Cat = \"y\"";
  EXPECT_EQ(Order(Write(only)), (std::vector<std::string>{"a", "b"}));
}

TEST_F(CollectionViewDesign, ItemsSizesAndCollation) {
  ViewDesign design = Design("Items", {{"", "Cat", "", view_column1::kSorted | view_column1::kCategorized},
                                       {"Name", "", "Subject+\"!\"", view_column1::kSorted | view_column1::kDescending},
                                       {"Plain", "Form", ""}});
  design.columns[1].format.formulaSize = 999;  // replaced by the compiled size
  design.columns[2].format.titleSize = 77;     // replaced by the title's
  const NoteId id = Write(design);
  NoteHandle note = 0;
  ASSERT_EQ(NoteOpen(db_, id, 0, &note), 0);
  char title[32] = {};
  ItemGetText(note, "$TITLE", title, sizeof title);
  EXPECT_STREQ(title, "Items");
  std::uint16_t type = 0;
  EXPECT_EQ(ItemInfo(note, "$Formula", 8, nullptr, &type, nullptr, nullptr), 0);
  EXPECT_EQ(type, item_type::kFormula);
  BlockId value{};
  std::uint32_t length = 0;
  ASSERT_EQ(ItemInfo(note, "$Collation", 10, nullptr, &type, &value, &length), 0);
  EXPECT_EQ(type, item_type::kCollation);
  const auto* p = static_cast<const std::uint8_t*>(ValueLock(value));
  const std::vector<std::uint8_t> collation(p, p + length);
  ValueUnlock(value);
  std::string name;
  bool descending = false;
  EXPECT_EQ(ReadCollationName(collation, &name, &descending), 0);
  EXPECT_EQ(name, "Cat");
  // Header 6, two descriptors of 7, then "Cat" and "Item2".
  ASSERT_EQ(collation.size(), 2u + 6 + 14 + 8);
  EXPECT_EQ(collation[2] | collation[3] << 8, 28);
  EXPECT_EQ(collation[4], 2);
  EXPECT_EQ(collation[7], 0x44);
  EXPECT_EQ(collation[8], 0x08);
  EXPECT_EQ(collation[10], 7);                  // categorized
  EXPECT_EQ(collation[15], 0x09);               // descending
  EXPECT_EQ(collation[18], 3);                  // the second name's offset
  EXPECT_EQ(std::string(collation.end() - 8, collation.end()), "CatItem2");
  NoteClose(note);
  const std::vector<const ViewColumn*> got = All(Read("Items"));
  ASSERT_EQ(got.size(), 3u);
  EXPECT_STREQ(got[1]->itemName, "Item2");
  ASSERT_NE(got[1]->formulaText, nullptr);
  EXPECT_STREQ(got[1]->formulaText, "Subject+\"!\"");
  EXPECT_STREQ(got[2]->title, "Plain");
  MemHandle compiled = 0;
  std::uint16_t size = 0;
  ASSERT_EQ(FormulaCompile("Subject+\"!\"", 11, "Item2", &compiled, &size, nullptr), 0);
  MemFree(compiled);
  EXPECT_EQ(got[1]->format.formulaSize, size);
}

TEST_F(CollectionViewDesign, AFormulaSizeOfZeroStoresNoFormula) {
  Docs();
  ViewDesign design = Design("Zero", {{"Subject", "Subject", "Subject", view_column1::kSorted}});
  design.columns[0].format.formulaSize = 0;
  const NoteId id = Write(design);
  const ViewColumn* c = Read("Zero");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->format.formulaSize, 0);
  EXPECT_EQ(c->formulaText, nullptr);
  EXPECT_EQ(Order(id), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(CollectionViewDesign, FailuresEndTheCallUnsaved) {
  struct Case {
    const char* label;
    ViewDesign design;
  };
  std::vector<Case> cases;
  cases.push_back({"a column formula that does not compile", Design("Bad1", {{"S", "S", "@If("}})});
  ViewDesign selection = Design("Bad2", {{"S", "S", ""}});
  selection.selection = "SELECT (";
  cases.push_back({"a selection that does not compile", selection});
  cases.push_back({"a hide-when formula that does not compile",
                   Design("Bad3", {{"S", "S", "", 0, 0, view_column3::kHideWhenFormula, "1+"}})});
  ViewDesign big = Design("Bad4", {});
  for (int i = 0; i < 2100; ++i) big.columns.push_back(Column({"A title", "Item", ""}));
  cases.push_back({"a format past the item block", big});
  for (const Case& c : cases) {
    NoteHandle note = 0;
    ASSERT_EQ(NoteCreate(db_, &note), 0);
    EXPECT_NE(WriteViewDesign(note, c.design), 0) << c.label;
    EXPECT_EQ(NoteGetId(note), 0u) << c.label;  // never saved
    NoteClose(note);
  }
  EXPECT_EQ(WriteViewDesign(0, Design("None", {})), st::kBadArgument);
}

}  // namespace
}  // namespace vorta::testing
