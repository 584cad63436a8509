// The item's style mappings: SetStyleMapping's flags and fields, the
// renderer's list, and the lists' release on clear, reset and the end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/member_ids.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/properties/style_mappings.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/scan/item_reset.h"
#include "tests/richtext/item/item_runtime_fixture.h"

namespace vorta {
namespace {

// Sends style mappings through the item's method call and inspects the linked lists they land in.
// An item keeps two lists: list 0 holds what SetStyleMapping adds, list 1 what
// AddRendererStyleMapping adds, and FindStyleMappingById takes the list number as its last
// argument. The pointers returned by Map() and by the lookup belong to the item and end with a
// clear or reset of their list.
class ItemStyleTest : public testing::ItemRuntimeTest {
 protected:
  // Returns the tail of list 0, which is the new mapping because additions go to the end. A call
  // that added nothing would return the previous mapping, so the tests also count or compare
  // fields.
  StyleMapping* Map(KeldoRTItem* item, const char* specs, const char* properties, const char* start = "<b>",
                    const char* end = "</b>") {
    std::vector<RsxValue> args = {Text(specs), Text(properties), Text(start), Text(end)};
    RsxMethodCall call = Call(item_member::kSetStyleMapping, args);
    EXPECT_EQ(item->ExecuteMethod(&call), 0);
    StyleMapping* last = item->state->styleMappings;
    while (last != nullptr && last->next != nullptr) last = last->next;
    return last;
  }
  static std::size_t Count(const StyleMapping* head) {
    std::size_t n = 0;
    for (; head != nullptr; head = head->next) ++n;
    return n;
  }
};

TEST_F(ItemStyleTest, OptionsChooseTheFlags) {
  KeldoRTItem* item = Bare();  // a mapping needs no connection
  namespace f = style_flag;
  struct Case {
    const char* specs;
    const char* properties;
    std::uint16_t flags;
  };
  // Without a known RestrictOn the text is a style name, and 'Table' counts as unknown. A font
  // mapping is not terminating unless Terminating='Yes', while a style name has to ask for 'No'.
  // SuppressFonts takes effect on style names but not on fonts, and a non-empty ParagraphFont adds
  // the font flags to a paragraph. Values other than yes or no leave PreserveSpaces unset.
  const Case cases[] = {
      {"Heading 1", "", f::kStyleName},
      {"Heading 1", "RestrictOn='Table'", f::kStyleName},
      {"Bold", "RestrictOn='font'", f::kFont | f::kNotTerminating},
      {"Bold", "RestrictOn='Font' Terminating='Yes'", f::kFont},
      {"Bold", "RestrictOn='Font' SuppressFonts='Yes'", f::kFont | f::kNotTerminating},
      {"Heading", "SuppressFonts='Yes' Terminating='No'", f::kStyleName | f::kSuppressFonts | f::kNotTerminating},
      {"Justify=Center", "RestrictOn='Paragraph'", f::kParagraph},
      {"Justify=Center", "RestrictOn='Paragraph' ParagraphFont=''", f::kParagraph},
      {"Justify=Center", "RestrictOn='Paragraph' ParagraphFont='Bold'", f::kParagraph | f::kFont | f::kNotTerminating},
      {"x", "PreserveSpaces='Yes'", f::kStyleName | f::kPreserveSpaces},
      {"x", "PreserveSpaces='no'", f::kStyleName | f::kNoPreserveSpaces},
      {"x", "PreserveSpaces='maybe'", f::kStyleName},
  };
  for (const Case& c : cases) {
    const StyleMapping* m = Map(item, c.specs, c.properties);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->flags, c.flags) << c.specs << " / " << c.properties;
  }
  // One entry per case shows that no call failed to add its mapping or added two.
  EXPECT_EQ(Count(item->state->styleMappings), std::size(cases));
}

TEST_F(ItemStyleTest, TabsAndCutTexts) {
  KeldoRTItem* item = Bare();
  // No option gives 0 and 'yes' gives 3. A number is kept up to a ceiling, so 4 stays 4 and 120
  // becomes 80; 'No', 0 and text without a number all give 255.
  const std::pair<const char*, std::uint16_t> tabs[] = {{"", 0},           {"PreserveTabs='yes'", 3},
                                                        {"PreserveTabs='120'", 80}, {"PreserveTabs='abc'", 255},
                                                        {"PreserveTabs='0'", 255},  {"PreserveTabs='4'", 4},
                                                        {"PreserveTabs='No'", 255}};
  for (const auto& [options, setting] : tabs) EXPECT_EQ(Map(item, "x", options)->tabSetting, setting) << options;
  // Forty characters exceed the limits of 35 for the style name and 31 for the end string and
  // closing group; two hundred exceed the 127 of the start string. Cutting ClosingGroup must not
  // disturb the OpeningGroup option behind it.
  const std::string forty(40, 'n');
  const std::string long200(200, 's');
  const StyleMapping* m =
      Map(item, forty.c_str(), ("ClosingGroup='" + forty + "' OpeningGroup='<ul>'").c_str(), long200.c_str(), forty.c_str());
  EXPECT_EQ(std::string(m->styleName), forty.substr(0, 35));
  EXPECT_EQ(std::string(m->startString), long200.substr(0, 127));
  EXPECT_EQ(std::string(m->endString), forty.substr(0, 31));
  EXPECT_EQ(std::string(m->closingGroup), forty.substr(0, 31));
  EXPECT_STREQ(m->openingGroup, "<ul>");
  // A paragraph mapping keeps what the option parser read.
  const StyleMapping* p = Map(item, "Justify=Center", "RestrictOn='Paragraph'");
  EXPECT_EQ(p->paragraph.Justify, 3);
}

TEST_F(ItemStyleTest, RendererEntriesAndTheirRelease) {
  KeldoRTItem* item = Item(note_);
  EXPECT_EQ(FindStyleMappingById(item, 7, 1), nullptr);
  AddRendererStyleMapping(item, "style7", "color:red", 7);
  AddRendererStyleMapping(item, "style9", std::string(40, 'v').c_str(), 9);
  // The renderer's name is kept as the start string and its value as the end string, here cut from
  // 40 characters to 31. Id 7 exists too, but in list 1, so asking list 0 for it finds nothing.
  StyleMapping* found = FindStyleMappingById(item, 9, 1);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->flags, style_flag::kRenderer);
  EXPECT_STREQ(found->startString, "style9");
  EXPECT_EQ(std::strlen(found->endString), 31u);
  EXPECT_EQ(FindStyleMappingById(item, 8, 1), nullptr);
  EXPECT_EQ(FindStyleMappingById(item, 7, 0), nullptr);
  // A style-name mapping carries no id.
  Map(item, "Heading", "");
  // A lookup of id 0 must not match the mapping just added merely because it has no id.
  EXPECT_EQ(FindStyleMappingById(item, 0, 0), nullptr);
  // ClearStyleMappings empties list 0 only; a reset empties both.
  Map(item, "Other", "");
  std::vector<RsxValue> none;
  RsxMethodCall clear = Call(item_member::kClearStyleMappings, none);
  EXPECT_EQ(item->ExecuteMethod(&clear), 0);
  EXPECT_EQ(item->state->styleMappings, nullptr);
  EXPECT_EQ(Count(item->state->rendererStyleMappings), 2u);
  // Fills list 0 again, so that the reset has entries to release in both lists.
  Map(item, "Again", "");
  ResetItem(item);
  EXPECT_EQ(item->state->styleMappings, nullptr);
  EXPECT_EQ(item->state->rendererStyleMappings, nullptr);
  // The item's end releases what is left.
  Map(item, "Last", "");
  // Each list now holds one entry and no check follows: TearDown destroys the item, and the
  // release happens there.
  AddRendererStyleMapping(item, "r", "v", 1);
}

}  // namespace
}  // namespace vorta
