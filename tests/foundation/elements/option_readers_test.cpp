/*
 * Feeds option strings to the readers and checks the bytes they leave in table, tab, border, rule
 * and HTML attribute records. Each test builds a record with a fixture, parses one string into it
 * and reads single fields back at their offsets. The init argument runs through most of the tests:
 * with 0 a record is edited and old bits give way, with 1 flag bits are only added and some fields
 * receive defaults. Several tests parse twice into one record, so the order of those calls
 * matters.
 */
#include "foundation/elements/properties/option_readers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/foundation/record_fixtures.h"

namespace vorta {
namespace {

std::uint32_t ExtFlags(const fixture::Bytes& r) { return GetU32(r.data(), table_ext::kFlags); }
std::uint8_t RowDisplay(const fixture::Bytes& r) { return r[table_ext::kRowDisplay]; }
std::uint16_t BeginFlags(const fixture::Bytes& r) { return GetU16(r.data(), table_begin::kFlags); }

// The default capacity of 48 is the size of the fixed part, leaving no room for a table name.
// Tests that set a name pass a larger one.
fixture::Bytes ReadExt(const fixture::TableExt& t, const char* options, std::uint32_t init = 0,
                       std::size_t capacity = 48) {
  fixture::Bytes r = fixture::TableExtension(t, capacity);
  EXPECT_EQ(ParseTableOptions(nullptr, nullptr, SigTableExtension, r, options, init), 0);
  return r;
}

TEST(OptionReaders, RowDisplayAndTabSide) {
  EXPECT_EQ(RowDisplay(ReadExt({}, "RowDisplay=ANIMATED")), 1);
  // ANIMATED alone gives row display 1 and the transition word then refines it, to 3 for ONCE. An
  // unknown transition or row display word leaves the value the record already had, as the next
  // two checks show.
  EXPECT_EQ(RowDisplay(ReadExt({}, "RowDisplay=Animated Transition=ONCE")), 3);
  EXPECT_EQ(RowDisplay(ReadExt({0, 2}, "RowDisplay=ANIMATED Transition=SIDEWAYS")), 2);
  EXPECT_EQ(RowDisplay(ReadExt({0, 3}, "RowDisplay=WHATEVER")), 3);

  fixture::Bytes tabbed = ReadExt({table_ext::kTabsBottom | table_ext::kTabsRight, 0},
                                  "RowDisplay=TABBED TabSide=Left");
  EXPECT_EQ(RowDisplay(tabbed), 4);
  EXPECT_EQ(ExtFlags(tabbed) & table_ext::kTabSides, table_ext::kTabsLeft);
  // With init set the old side bits are not cleared first, so Left is added to Bottom. The same
  // string with init 0 replaced both old sides above.
  fixture::Bytes kept = ReadExt({table_ext::kTabsBottom, 0}, "RowDisplay=TABBED TabSide=Left", 1);
  EXPECT_EQ(ExtFlags(kept) & table_ext::kTabSides, table_ext::kTabsLeft | table_ext::kTabsBottom);

  // A tab side by itself implies a tabbed table, so row display goes from 0 to 4 although the
  // string has no RowDisplay.
  fixture::Bytes right = ReadExt({}, "TabSide=Right");
  EXPECT_EQ(RowDisplay(right), 4);
  EXPECT_EQ(ExtFlags(right) & table_ext::kTabSides, table_ext::kTabsRight);
  // Top has no bit of its own: it is stored as the absence of the side bits, so choosing it must
  // clear Left.
  fixture::Bytes top = ReadExt({table_ext::kTabsLeft, 4}, "TabSide=Top");
  EXPECT_EQ(ExtFlags(top) & table_ext::kTabSides, 0u);

  // Both spellings of programmable tabs.
  for (const char* word : {"PROGRAMMABLE_TABBED", "TABBED_PROGRAMMABLE"}) {
    fixture::Bytes p = ReadExt({}, (std::string("RowDisplay=") + word).c_str());
    EXPECT_EQ(RowDisplay(p), 5) << word;
    EXPECT_EQ(ExtFlags(p) & 0x88u, 0x88u) << word;
  }
  // Plain PROGRAMMABLE removes the tabs-shown bit the record came with, and only 0x08 is left of
  // the pair that the tabbed spellings set together.
  fixture::Bytes prog = ReadExt({table_ext::kTabsShown, 0}, "RowDisplay=PROGRAMMABLE");
  EXPECT_EQ(ExtFlags(prog) & 0x88u, 0x08u);
}

TEST(OptionReaders, WidthsColoursAndNames) {
  fixture::Bytes fit = ReadExt({}, "TableWidth=FIT_TO_WINDOW");
  EXPECT_EQ(ExtFlags(fit) & 0x41u, 0x41u);
  fixture::TableExt window{table_ext::kAutoWidth | table_ext::kWindowWidth, 0};
  // Bit 0x01 is the automatic width and 0x40 the fit to the window. Margins keep the first and
  // drop the second, FIXED drops both, and with init set neither word clears anything.
  EXPECT_EQ(ExtFlags(ReadExt(window, "TableWidth=FIT_WITH_MARGINS")) & 0x41u, 0x01u);
  EXPECT_EQ(ExtFlags(ReadExt(window, "TableWidth=FIT_WITH_MARGINS", 1)) & 0x41u, 0x41u);
  EXPECT_EQ(ExtFlags(ReadExt(window, "TableWidth=FIXED")) & 0x41u, 0u);
  EXPECT_EQ(ExtFlags(ReadExt(window, "TableWidth=FIXED", 1)) & 0x41u, 0x41u);

  fixture::Bytes colours =
      ReadExt({},
              "TableColor=#ff0000 TableBodyColor='rgb(1, 2, 3)' CellBorderColor=RGB10,20,30 "
              "BorderEffects=DROP_SHADOW MinRowHeight=0.25");
  // Red sits in the lowest byte, so #ff0000 is stored as 0x0000FF and rgb(1, 2, 3) as 0x030201.
  EXPECT_EQ(GetU32(colours.data(), table_ext::kTableColor), 0x0000FFu);
  EXPECT_EQ(GetU32(colours.data(), table_ext::kBodyColor), 0x030201u);
  EXPECT_EQ(ReadColorValue(colours.data() + table_ext::kCellBorderColor),
            (ColorValue{1, 10, 20, 30, 0}));
  EXPECT_TRUE(ExtFlags(colours) & table_ext::kUseCellBorderColor);
  EXPECT_TRUE(ExtFlags(colours) & table_ext::kDropShadow);
  // Heights are stored in 1440ths of an inch: 0.25 * 1440 = 360. Text that is no number stores 0
  // and does not keep the old 99.
  EXPECT_EQ(GetU16(colours.data(), table_ext::kMinRowHeight), 360);
  EXPECT_EQ(GetU16(ReadExt({0, 0, 99}, "MinRowHeight=abc").data(), table_ext::kMinRowHeight), 0);

  fixture::TableExt bad;
  bad.border = ColorValue{0, 1, 2, 3, 0};
  fixture::Bytes init = ReadExt(bad, "CellBorderColor=nonsense", 1);
  // An unreadable colour leaves the components 1, 2, 3 alone, but with init set the flags word
  // still becomes 1, so the value counts as an RGB colour.
  EXPECT_EQ(ReadColorValue(init.data() + table_ext::kCellBorderColor), (ColorValue{1, 1, 2, 3, 0}));
  fixture::Bytes styled = ReadExt({}, "TableColorStyle=Left", 1);
  // No colour option is given here; with init set, a colour style alone brings these two grey
  // defaults.
  EXPECT_EQ(GetU32(styled.data(), table_ext::kTableColor), 0xC0C0C0u);
  EXPECT_EQ(GetU32(styled.data(), table_ext::kBodyColor), 0x808080u);

  fixture::Bytes named = ReadExt({}, "TableName=Sales", 0, 64);
  // The name is stored behind the 48 fixed bytes with its terminator, so Sales takes 6 and the
  // record length grows to 54.
  EXPECT_EQ(GetU16(named.data(), table_ext::kNameLength), 6);
  EXPECT_EQ(GetU16(named.data(), table_ext::kLength), 54);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(named.data() + 48), 6),
            std::string("Sales\0", 6));
  fixture::Bytes tooLong = ReadExt({}, "TableName=ThisNameIsLongerThanTheBuffer", 0, 56);
  // Only 8 bytes are free behind the fixed part. A name that does not fit is dropped whole, not
  // cut, and the record length stays 48.
  EXPECT_EQ(GetU16(tooLong.data(), table_ext::kNameLength), 0);
  EXPECT_EQ(GetU16(tooLong.data(), table_ext::kLength), 48);
}

TEST(OptionReaders, TableBegin) {
  auto read = [](std::uint16_t flags, const char* options, std::uint32_t init = 0) {
    fixture::Bytes r = fixture::TableBegin(flags);
    ParseTableOptions(nullptr, nullptr, SigTableBegin2, r, options, init);
    return BeginFlags(r);
  };
  EXPECT_EQ(read(table_begin::kAlternatingRows, "TableColorStyle=LEFT"),
            table_begin::kAlternatingRows | table_begin::kLeft);
  // Solid is expressed by setting all the colour style bits at once, so NONE has to clear them
  // together, leaving unrelated bits such as 1 untouched.
  EXPECT_EQ(read(0, "TableColorStyle=solid"), table_begin::kColorStyles);
  EXPECT_EQ(read(table_begin::kColorStyles | 1, "TableColorStyle=NONE"), 1);
  EXPECT_EQ(read(0, "CellBorderStyle=Embossed"), table_begin::kGrooveBorder);
  // Extrude adds the ridge bit without removing groove. Only SOLID clears the two.
  EXPECT_EQ(read(table_begin::kGrooveBorder, "CellBorderStyle=Extrude"),
            table_begin::kGrooveBorder | table_begin::kRidgeBorder);
  EXPECT_EQ(read(table_begin::kGrooveBorder | table_begin::kRidgeBorder, "CellBorderStyle=SOLID"),
            0);
  EXPECT_EQ(read(0, "RowDisplay=PROGRAMMABLE_TABBED"), table_begin::kNotBasic);
  EXPECT_EQ(read(table_begin::kNotBasic, "RowDisplay=BASIC"), 0);
  // The begin record only notes that the table is not basic, and a tab side implies that as much
  // as a RowDisplay word does.
  EXPECT_EQ(read(0, "TabSide=Left"), table_begin::kNotBasic);
  EXPECT_EQ(read(0, "TableWidth=FIT_WITH_MARGINS"), table_begin::kAutoWidth);
  EXPECT_EQ(read(table_begin::kAutoWidth, "TableWidth=FIXED"), 0);
  EXPECT_EQ(read(table_begin::kAutoWidth, "TableWidth=FIXED", 1), table_begin::kAutoWidth);
}

TEST(OptionReaders, TabData) {
  FontTable fonts;
  InitStandardFaces(fonts);
  FontSpecPair specs;
  FontSpecMaskPair masks;
  std::uint32_t rgb = 0;
  // The context only borrows these locals, so they must outlive the parse calls that use it.
  TabFontContext ctx{&fonts, &specs, &masks, &rgb};
  fixture::Bytes tab = fixture::TabData(0, 0, true, FontId{0, kAttrItalic, 3, 0});
  ASSERT_EQ(
      ParseTableOptions(nullptr, &ctx, SigTableTabData, tab,
                        "TabIndent=\"0.35\" TabsEqual=yes TabFont='+Bold Default Monospace'", 0),
      0);
  // 0.35 inch times 1440 is 504.
  EXPECT_EQ(GetU16(tab.data(), tab_data::kIndent), 504);
  EXPECT_EQ(GetU16(tab.data(), tab_data::kEqualTabs), 1);
  // The plus sign adds Bold to the existing Italic. Colour index 3 is kept, the size of 0 becomes
  // 10, and the separate font colour is filled with the RGB value of the kept index.
  EXPECT_EQ(ReadFontId(tab.data() + tab_data::kFontId),
            (FontId{4, kAttrItalic | kAttrBold, 3, 10}));
  EXPECT_EQ(ReadColorValue(tab.data() + tab_data::kFontColor),
            (ColorValue{kColorRgb, 0, 255, 0, 0}));

  fixture::Bytes fresh = fixture::TabData(1, 0, true, FontId{9, 9, 9, 9});
  ParseTableOptions(nullptr, &ctx, SigTableTabData, fresh, "TabsEqual=No TabFont=Red", 1);
  EXPECT_EQ(GetU16(fresh.data(), tab_data::kEqualTabs), 0);
  // With init set the old font id of nines is discarded: parsing starts from face 1, no attributes
  // and size 10, and Red then supplies colour index 2.
  EXPECT_EQ(ReadFontId(fresh.data() + tab_data::kFontId), (FontId{1, 0, 2, 10}));

  // A tab record built without a font block must keep its font bytes even when TabFont is given
  // with init set.
  fixture::Bytes noBlock = fixture::TabData(0, 0, false, FontId{9, 9, 9, 9});
  ParseTableOptions(nullptr, &ctx, SigTableTabData, noBlock, "TabFont=Red", 1);
  EXPECT_EQ(ReadFontId(noBlock.data() + tab_data::kFontId), (FontId{9, 9, 9, 9}));
}

TEST(OptionReaders, BorderThickness) {
  struct Case {
    const char* text;
    std::uint16_t px;
  } cases[] = {
      {"0.5in", 48},   {"3", 3},     {"x3", 0},        {"thin", 2},   {"MEDIUM", 4}, {"thick", 6},
      {"1cm", 37},     {"10mm", 37}, {"12pt", 16},     {"4px", 4},    {"1em", 14},   {"2ex", 28},
      {"2 points", 0}, {"0", 0},     {"1px solid", 1}, {"3 in", 288},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseBorderThickness(c.text, 0), c.px) << c.text;
  // The second argument is the fallback for text without a readable thickness and for a null
  // pointer.
  EXPECT_EQ(ParseBorderThickness("huh", 7), 7);
  EXPECT_EQ(ParseBorderThickness(nullptr, 7), 7);
}

TEST(OptionReaders, Border) {
  auto read = [](fixture::Bytes r, const char* options, std::uint32_t init) {
    ParseTableOptions(nullptr, nullptr, SigBorder, r, options, init);
    return r;
  };
  fixture::Bytes b =
      read(fixture::Border(),
           "BorderStyle=GRAPHIC BorderThickness=2 BorderThicknessTop=thick OuterLeft=1 "
           "BorderColor=Red PaddingLeft=5 PaddingBottom=7",
           1);
  EXPECT_EQ(GetU16(b.data(), border::kStyle), 10);
  // BorderThickness sets the sides to 2 and the side option then overrides the top, with thick
  // meaning 6.
  EXPECT_EQ(GetU16(b.data(), border::kThicknessTop), 6);
  EXPECT_EQ(GetU16(b.data(), border::kThicknessLeft), 2);
  EXPECT_EQ(GetU16(b.data(), border::kThicknessRight), 2);
  EXPECT_EQ(GetU16(b.data(), border::kOuterLeft), 1);
  // No shadow option is present, so the 12 is the width that init fills in. BorderShadow=4
  // replaces it further down.
  EXPECT_EQ(GetU16(b.data(), border::kShadowWidth), 12);
  EXPECT_EQ(ReadColorValue(b.data() + border::kColor), (ColorValue{1, 255, 0, 0, 0}));
  EXPECT_EQ(GetU16(b.data(), border::kPaddingLeft), 5);
  EXPECT_EQ(GetU16(b.data(), border::kPaddingBottom), 7);

  // The NONE style does not reset the thickness given beside it.
  fixture::Bytes none = read(fixture::Border(), "BorderStyle=NONE BorderThickness=3", 0);
  EXPECT_EQ(GetU16(none.data(), border::kThicknessBottom), 3);

  fixture::Bytes existing = fixture::Border();
  PutU16(existing.data(), border::kShadowWidth, 30);
  fixture::Bytes shadow = read(existing, "BorderEffects=DROP_SHADOW", 0);
  // Turning the shadow on in an edited record keeps its width of 30, while turning it off clears
  // the flag and the width together.
  EXPECT_EQ(GetU16(shadow.data(), border::kShadowWidth), 30);
  EXPECT_EQ(GetU16(shadow.data(), border::kFlags), 1);
  fixture::Bytes fresh = read(fixture::Border(), "BorderEffects=DROP_SHADOW BorderShadow=4", 1);
  EXPECT_EQ(GetU16(fresh.data(), border::kShadowWidth), 4);
  fixture::Bytes off = read(shadow, "BorderEffects=NONE", 0);
  EXPECT_EQ(GetU16(off.data(), border::kFlags), 0);
  EXPECT_EQ(GetU16(off.data(), border::kShadowWidth), 0);

  fixture::Bytes other = fixture::WordRecord(SigHorizontalRule, 60);
  fixture::Bytes copy = other;
  ParseBorderOptions(nullptr, SigHorizontalRule, other, "BorderStyle=SOLID", 1);
  // A record with a different signature must come back byte for byte unchanged, even with init
  // set.
  EXPECT_EQ(other, copy);
}

TEST(OptionReaders, HorizontalRule) {
  fixture::Bytes rule = fixture::HorizontalRule(hrule::kUseColor, 0, 0, 5, 0);
  ParseHorizontalRuleOptions(
      nullptr, SigHorizontalRule, rule,
      "FitToWindow='Yes' No3DShadow=yes Color='system' GradientColor='#ceefff'");
  const std::uint32_t flags = GetU32(rule.data(), hrule::kFlags);
  EXPECT_EQ(flags,
            hrule::kUseColor | hrule::kUseGradient | hrule::kFitToWindow | hrule::kNo3DShadow);
  // The word system carries no palette index, so the old index 5 stays. The gradient colour is
  // looked up in the palette and stored as its index, 17.
  EXPECT_EQ(GetU16(rule.data(), hrule::kColor), 5);
  EXPECT_EQ(GetU16(rule.data(), hrule::kGradient), 17);
  ParseHorizontalRuleOptions(nullptr, SigHorizontalRule, rule,
                             "FitToWindow=No Color=none GradientColor=mauve");
  // The second string edits the same record. Color=none clears the flag and stores 0xFFFF, while
  // the unknown colour mauve leaves the gradient and its flag as they were, and the shadow flag
  // stays because no option mentions it.
  EXPECT_EQ(GetU32(rule.data(), hrule::kFlags), hrule::kUseGradient | hrule::kNo3DShadow);
  EXPECT_EQ(GetU16(rule.data(), hrule::kColor), 0xFFFF);
  EXPECT_EQ(GetU16(rule.data(), hrule::kGradient), 17);
}

TEST(OptionReaders, HtmlAttributes) {
  fixture::Bytes rec = fixture::WordRecord(SigHtmlAttributes, html_attr::kFixedSize);
  rec.resize(200);
  EXPECT_EQ(ReadHtmlAttributeOptions(nullptr, rec, "Hotspot", "HotspotHTMLClass=nav"), 1u);
  EXPECT_EQ(GetU16(rec.data(), html_attr::kFirstLength + 2), 3);
  // Attribute text starts at offset 26, behind the fixed part and its lengths, so three characters
  // give a length of 29.
  EXPECT_EQ(GetU16(rec.data(), html_attr::kLength), 29);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(rec.data() + 26), 3), "nav");

  fixture::Bytes empty = fixture::WordRecord(SigHtmlAttributes, html_attr::kFixedSize);
  EXPECT_EQ(ReadHtmlAttributeOptions(nullptr, empty, "Table", "TableHTMLId=''"), 0u);

  fixture::Bytes named(200, 0);
  EXPECT_EQ(
      ReadHtmlAttributeOptions(nullptr, named, "Table", "TableName=Sales TableHTMLTitle='A b'"),
      1u);
  EXPECT_EQ(GetU16(named.data(), html_attr::kFirstLength + 6), 3);   // title
  EXPECT_EQ(GetU16(named.data(), html_attr::kFirstLength + 10), 5);  // name from TableName=
  // The attribute texts lie one after the other without terminators, and only the stored lengths 3
  // and 5 separate them.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(named.data() + 26), 8), "A bSales");

  fixture::Bytes small(30, 0);
  EXPECT_EQ(ReadHtmlAttributeOptions(nullptr, small, "", "HTMLStyle=waytoolongforthis HTMLId=ab"),
            1u);
  // Four bytes are free behind the fixed 26. The style is too long and is skipped, but the id that
  // follows it still fits, so an oversized value does not stop the parse.
  EXPECT_EQ(GetU16(small.data(), html_attr::kFirstLength), 2);
  EXPECT_EQ(GetU16(small.data(), html_attr::kFirstLength + 4), 0);
  EXPECT_EQ(ReadHtmlAttributeOptions(nullptr, small, "APrefixThatIsFarTooLong", "x=1"), 0u);
}

TEST(OptionReaders, SessionBufferServesTheValues) {
  auto session = std::make_unique<KeldoSession>();
  fixture::Bytes rule = fixture::HorizontalRule(0, 0, 0, 0, 0);
  ParseHorizontalRuleOptions(session.get(), SigHorizontalRule, rule, "Color=Blue");
  // With a session, each value is extracted into its WorkText, so the buffer holds the last value
  // after the call.
  EXPECT_STREQ(session->WorkText, "Blue");
  // Options that live in the buffer itself are read from a copy-free path.
  std::snprintf(session->WorkText, sizeof session->WorkText, "Color=Red FitToWindow=Yes");
  // Extracting a value into WorkText here would overwrite options not yet read, so both values
  // must arrive although source and buffer are the same.
  ParseHorizontalRuleOptions(session.get(), SigHorizontalRule, rule, session->WorkText);
  EXPECT_EQ(GetU16(rule.data(), hrule::kColor), 2);
  EXPECT_EQ(GetU32(rule.data(), hrule::kFlags), hrule::kUseColor | hrule::kFitToWindow);
}

}  // namespace
}  // namespace vorta
