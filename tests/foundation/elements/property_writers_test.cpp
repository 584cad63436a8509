/*
 * Checks the exact text that the property writers append for rules, tables, tabs, HTML attributes,
 * images, map areas and layers. A selector asks for one property or for all of them, and an array
 * of done flags keeps a property from being written again when several records describe the same
 * element. For that reason tests either pass one set of flags through a chain of writers or start
 * with a new set to get an independent answer. The last test covers a nearly full text and a
 * record that is too short.
 */
#include "foundation/elements/properties/property_writers.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tests/foundation/record_fixtures.h"

namespace vorta {
namespace {

// Owns the flags for one element, all clear at first. span() hands out a view into the array, so
// the object has to outlive the writer calls that use it.
struct Done {
  std::array<std::uint32_t, 32> flags{};
  PropertyDoneFlags span() { return flags; }
};

RecordRef Ref(std::uint16_t sig, const fixture::Bytes& b) { return RecordRef{sig, b}; }

// Starts with fresh flags on each call, so one fixture rule can be asked for several properties in
// turn. next stands for the colour record behind the rule and may be null.
std::string Rule(const fixture::Bytes& rule, std::int32_t selector,
                 const fixture::Bytes* next = nullptr) {
  Done done;
  std::string text;
  RecordRef r = Ref(SigHorizontalRule, rule);
  RecordRef n = next ? Ref(SigColor, *next) : RecordRef{};
  WriteHorizontalRuleProperties(&r, next ? &n : nullptr, text, selector, done.span());
  return text;
}

TEST(PropertyWriters, HorizontalRule) {
  fixture::Bytes fit = fixture::HorizontalRule(hrule::kFitToWindow, 100, 144, 0, 0);
  // The width is a percentage when the rule fits the window and otherwise inches from 1440ths:
  // 2880 gives 2.0. The height is always in inches, so 144 gives 0.1.
  EXPECT_EQ(Rule(fit, kHRAll), "FitToWindow='Yes' Width='100%' Height='0.1' ");
  fixture::Bytes fixed = fixture::HorizontalRule(0, 2880, 720, 2, 0);
  EXPECT_EQ(Rule(fixed, kHRAll), "Width='2.0' Height='0.5' ");
  // Asked for alone, a setting that is off is stated as No or none. When all are asked for it is
  // left out, as in the line above.
  EXPECT_EQ(Rule(fixed, 0), "FitToWindow='No' ");
  EXPECT_EQ(Rule(fixed, 7), "No3DShadow='No' ");
  EXPECT_EQ(Rule(fixed, 8), "Color='none' ");
  EXPECT_EQ(Rule(fixed, 9), "GradientColor='none' ");

  fixture::Bytes colored = fixture::HorizontalRule(
      hrule::kUseColor | hrule::kUseGradient | hrule::kNo3DShadow, 1440, 0, 17, 4);
  EXPECT_EQ(Rule(colored, kHRAll),
            "No3DShadow='Yes' Color='#ceefff' GradientColor='#0000ff' Width='1.0' Height='0.0' ");
  fixture::Bytes system = fixture::ColorRecord(kColorSystem);
  // The colour record behind the rule takes precedence over index 17 in the rule itself.
  EXPECT_EQ(Rule(colored, 8, &system), "Color='system' ");
  fixture::Bytes none = fixture::ColorRecord(kColorNone);
  EXPECT_EQ(Rule(colored, 8, &none), "Color='none' ");

  std::string text;
  Done done;
  // A record of another type and a null record both add nothing to the text.
  RecordRef wrong = Ref(SigCaption, colored);
  WriteHorizontalRuleProperties(&wrong, nullptr, text, kHRAll, done.span());
  WriteHorizontalRuleProperties(nullptr, nullptr, text, kHRAll, done.span());
  EXPECT_EQ(text, "");
}

TEST(PropertyWriters, TableExtensionRowDisplay) {
  // keyword is the full answer and value the one with valueOnly set, which drops the property name
  // and also the TabSide and Transition that come with it. Top tabs have no side bit, so no
  // TabSide is written for them.
  struct Case {
    std::uint8_t rowDisplay;
    std::uint32_t flags;
    const char* keyword;
    const char* value;
  } cases[] = {
      {4, table_ext::kTabsLeft, "RowDisplay=TABBED TabSide=LEFT ", "TABBED"},
      {4, table_ext::kTabsBottom, "RowDisplay=TABBED TabSide=BOTTOM ", "TABBED"},
      {4, 0, "RowDisplay=TABBED ", "TABBED"},
      {1, 0, "RowDisplay=ANIMATED Transition=ADVANCE_ON_CLICK ", "ANIMATED"},
      {6, 0, "RowDisplay=ANIMATED Transition=ONCE_ON_CLICK ", "ANIMATED"},
      {5, table_ext::kTabsShown, "RowDisplay=PROGRAMMABLE_TABBED ", "PROGRAMMABLE_TABBED"},
      {5, table_ext::kTabsShown | table_ext::kTabsRight,
       "RowDisplay=PROGRAMMABLE_TABBED TabSide=RIGHT ", "PROGRAMMABLE_TABBED"},
      {5, 0, "RowDisplay=PROGRAMMABLE ", "PROGRAMMABLE"},
      {8, 0, "RowDisplay=CAPTIONS ", "CAPTIONS"},
      {7, 0, "RowDisplay=BASIC ", "BASIC"},
      {0, 0, "RowDisplay=BASIC ", "BASIC"},
  };
  for (const Case& c : cases) {
    fixture::Bytes ext = fixture::TableExtension({c.flags, c.rowDisplay});
    for (std::uint32_t valueOnly : {0u, 1u}) {
      Done done;
      std::string text;
      WriteTableProperties(ext, text, 1, done.span(), valueOnly);
      EXPECT_EQ(text, valueOnly ? c.value : c.keyword) << int(c.rowDisplay);
    }
  }
  Done done;
  std::string text;
  WriteTableProperties(fixture::TableExtension({0, 3}), text, 1, done.span(), 0);
  EXPECT_NE(done.flags[3], 0u);  // Transition is answered with the row display
}

TEST(PropertyWriters, TableAllAndBlackBorder) {
  fixture::TableExt t;
  t.flags = table_ext::kAutoWidth | table_ext::kWindowWidth | table_ext::kDropShadow;
  t.bodyColor = 0x808080;
  t.tableColor = 0x123456;
  fixture::Bytes ext = fixture::TableExtension(t);
  fixture::Bytes begin = fixture::TableBegin(table_begin::kAutoWidth | table_begin::kGrooveBorder |
                                             table_begin::kAlternatingRows | table_begin::kLeft);
  Done done;
  std::string text;
  // The extension answers TableWidth and RowDisplay first. Through the shared flags the begin
  // record then skips both, and its own width bit does not add a second, different TableWidth.
  WriteTableProperties(ext, text, kTableAll, done.span(), 0);
  WriteTableBeginProperties(begin, text, kTableAll, done.span(), 0);
  // The low byte is red, so 0x123456 comes out as rgb(86,52,18). The extension does not use a cell
  // border colour, and the begin record therefore supplies black at the end.
  EXPECT_EQ(
      text,
      "TableWidth=FIT_TO_WINDOW RowDisplay=BASIC TableBodyColor=#808080 TableColor=rgb(86,52,18) "
      "BorderEffects=DROP_SHADOW TableColorStyle=Alternating_Rows CellBorderStyle=GROOVE "
      "CellBorderColor=RGB0,0,0 ");
}

TEST(PropertyWriters, TableBeginWordsAndLoneSelectors) {
  auto one = [](std::uint16_t flags, std::int32_t selector, std::uint32_t valueOnly = 0) {
    Done done;
    std::string text;
    WriteTableBeginProperties(fixture::TableBegin(flags), text, selector, done.span(), valueOnly);
    return text;
  };
  EXPECT_EQ(one(table_begin::kColorStyles, 6), "TableColorStyle=Solid ");
  EXPECT_EQ(one(table_begin::kAlternatingRows | table_begin::kLeft, 6),
            "TableColorStyle=Alternating_Rows ");
  EXPECT_EQ(one(0, 6, 1), "NONE");
  // A lone request names the SOLID border that no flag stands for, while a request for everything
  // leaves CellBorderStyle out.
  EXPECT_EQ(one(0, 4), "CellBorderStyle=SOLID ");
  EXPECT_EQ(one(0, kTableAll),
            "TableWidth=FIXED RowDisplay=BASIC TableColorStyle=NONE CellBorderColor=RGB0,0,0 ");
  EXPECT_EQ(one(table_begin::kRidgeBorder, 4, 1), "RIDGE");
  // These selectors give no text when asked for alone, even though the records hold a left tab
  // side, a transition and every begin flag.
  for (std::int32_t lone : {3, 9, 18, 25}) {
    Done done;
    std::string text;
    WriteTableProperties(fixture::TableExtension({table_ext::kTabsLeft, 1}), text, lone,
                         done.span(), 0);
    WriteTableBeginProperties(fixture::TableBegin(0xFFFF), text, lone, done.span(), 0);
    EXPECT_EQ(text, "") << lone;
  }
}

TEST(PropertyWriters, CellBorderColor) {
  fixture::TableExt t;
  t.border = ColorValue{kColorRgb, 10, 20, 30, 0};
  Done done;
  std::string text;
  WriteTableProperties(fixture::TableExtension(t), text, 5, done.span(), 0);
  EXPECT_EQ(text, "CellBorderColor=RGB10,20,30 ");
  text.clear();
  // The flags still mark the colour as written, so even a different record gives no text. With
  // fresh flags the unused colour is answered as black.
  WriteTableProperties(fixture::TableExtension(fixture::TableExt{}), text, 5, done.span(), 1);
  EXPECT_EQ(text, "");  // already done by the first record
  Done fresh;
  WriteTableProperties(fixture::TableExtension(fixture::TableExt{}), text, 5, fresh.span(), 1);
  EXPECT_EQ(text, "RGB0,0,0");
}

TEST(PropertyWriters, TimerTabsAndFont) {
  Done done;
  std::string text;
  WriteRowCycleProperty(fixture::TableTimer(2500), text, kTableAll, done.span(), 0);
  EXPECT_EQ(text, "RowCycleMilliseconds=2500 ");

  FontTable fonts;
  InitStandardFaces(fonts);
  fixture::Bytes tab = fixture::TabData(1, 720, true, FontId{1, kAttrBold, 2, 12},
                                        ColorValue{kColorRgb, 255, 0, 0, 0});
  text.clear();
  Done d2;
  WriteTabProperties(tab, &fonts, text, kTableAll, d2.span(), 0);
  // An indent of 720 is 0.50 inch. The font text takes its colour from the separate RGB value,
  // written as #ff0000.
  EXPECT_EQ(text,
            "TabIndent=\"0.50\" TabsEqual=Yes TabFont='Bold #ff0000 12pt Default Sans Serif' ");

  text.clear();
  Done d3;
  // Zero values and no font block leave nothing to say when all is asked for, but the lone
  // selector 27 still answers with the indent 0.00.
  WriteTabProperties(fixture::TabData(0, 0, false), &fonts, text, kTableAll, d3.span(), 0);
  EXPECT_EQ(text, "");
  Done d4;
  WriteTabProperties(fixture::TabData(0, 0, false), &fonts, text, 27, d4.span(), 1);
  EXPECT_EQ(text, "0.00");
}

TEST(PropertyWriters, HtmlAttributes) {
  fixture::Bytes rec = fixture::HtmlAttributes({"main", "", "color:red", "", "", ""});
  Done done;
  std::string text;
  WriteHtmlAttributeProperties(rec, text, "Table", kTableAll, 19, 29, done.span(), 0);
  EXPECT_EQ(text, "TableHTMLId='main' TableHTMLStyle='color:red' ");
  // A second record of the same element adds nothing.
  WriteHtmlAttributeProperties(fixture::HtmlAttributes({"x", "y", "", "", "", ""}), text, "Table",
                               kTableAll, 19, 29, done.span(), 0);
  EXPECT_EQ(text, "TableHTMLId='main' TableHTMLStyle='color:red' ");

  Done d2;
  text.clear();
  // Selector 12 with a first selector of 11 means the second attribute, the class. A lone request
  // writes it even though it is empty.
  WriteHtmlAttributeProperties(rec, text, "Section", 12, 11, 17, d2.span(), 0);
  EXPECT_EQ(text, "SectionHTMLClass='' ");
  Done d3;
  text.clear();
  WriteHtmlAttributeProperties(fixture::HtmlAttributes({"", "", "font-family:'Arial'", "", "", ""}),
                               text, "Graphic", 17, 2, 17, d3.span(), 0);
  // Single quotes inside the value make the writer enclose it in double quotes, as with the
  // apostrophe in the alternative text below.
  EXPECT_EQ(text, "GraphicHTMLStyle=\"font-family:'Arial'\" ");
}

TEST(PropertyWriters, GraphicsMapsAndLayers) {
  Done done;
  std::string text;
  WriteAltTextProperty(
      fixture::TextRecord(SigAltText, alt_text::kTextLength, alt_text::kText, "Bob's car"), text,
      kGraphicAll, done.span());
  WriteCaptionProperty(
      fixture::TextRecord(SigCaption, caption::kTextLength, caption::kText, "Fig 1"), text,
      kGraphicAll, done.span());
  EXPECT_EQ(text, "AltText=\"Bob's car\" Caption='Fig 1' ");

  text.clear();
  fixture::Bytes area = fixture::MapArea(7, 3);
  RecordRef a = Ref(SigMapArea, area);
  WriteHotspotShapeProperties(&a, text, kMapAreaAll, done.span());
  EXPECT_EQ(text, "Shape=rectangle TabIndex=3 ");
  text.clear();
  fixture::Bytes map =
      fixture::TextRecord(SigImageMap, image_map::kNameLength, image_map::kName, "nav");
  RecordRef m = Ref(SigImageMap, map);
  WriteImageMapName(&m, text, 0, done.span());
  EXPECT_EQ(text, "MapName='nav' ");

  text.clear();
  Done layerDone;
  fixture::Bytes layer =
      fixture::Positioning(2, 5, CssLength{0, 2160, 1}, CssLength{kCssAuto, 0, 0}, 12.9, -3.7);
  WriteLayerProperties(layer, text, kLayerAll, layerDone.span());
  // Browser offsets lose their fraction toward zero: 12.9 gives 12 and -3.7 gives -3. The top
  // length of 2160 is 1.5 inches.
  EXPECT_EQ(text,
            "ZIndex=5 Scheme=relative BrowserLeftOffset=12 BrowserRightOffset=-3 Top='1.500000in' "
            "Left='auto' ");
}

TEST(PropertyWriters, TextStaysBounded) {
  // Three characters below the limit there is no room for the timer property, so it must be left
  // out whole and not cut.
  std::string text(kPropertyTextMax - 3, 'x');
  Done done;
  WriteRowCycleProperty(fixture::TableTimer(1), text, kTableAll, done.span(), 0);
  EXPECT_EQ(text.size(), kPropertyTextMax - 3);
  // Ten bytes are fewer than the fixed part of a table extension; the writer must leave the text
  // as it is.
  fixture::Bytes shortRecord(10, 0);
  WriteTableProperties(shortRecord, text, kTableAll, done.span(), 0);
  EXPECT_EQ(text.size(), kPropertyTextMax - 3);
}

}  // namespace
}  // namespace vorta
