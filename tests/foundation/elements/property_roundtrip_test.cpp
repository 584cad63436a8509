// Property strings read back: every string the writers produce for a
// fixture record, read by the matching option reader into a fresh record,
// gives the fields the writers describe.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "foundation/elements/colors/palette_table.h"
#include "foundation/elements/properties/option_readers.h"
#include "foundation/elements/properties/property_writers.h"
#include "tests/foundation/record_fixtures.h"

namespace vorta {
namespace {

// Builds the RGB colour value of a palette entry. extraFlags adds bits beside the RGB flag, such
// as the yellow highlight, which has to survive the round trip too.
ColorValue PaletteValue(std::uint16_t index, std::uint16_t extraFlags = 0) {
  ColorValue v{static_cast<std::uint16_t>(kColorRgb | extraFlags), 0, 0, 0, 0};
  SetRgb(v, kColorPalette[index]);
  return v;
}

// One row describes the three records of a single table. Since a property is written by just one
// of them, the rows must agree: a row display other than 0 needs kNotBasic in begin, and
// kAutoWidth belongs in both flag words or in neither.
struct TableFixture {
  const char* name;
  fixture::TableExt ext;
  std::uint16_t begin;
  std::uint16_t equalTabs;
  std::uint16_t tabIndent;
  FontId tabFont;
  ColorValue tabColor;
};

// Flags of the two table records that the property strings describe.
constexpr std::uint32_t kExtDescribed = table_ext::kAutoWidth | table_ext::kDropShadow |
                                        table_ext::kProgrammable | table_ext::kUseCellBorderColor |
                                        table_ext::kWindowWidth | table_ext::kTabsShown |
                                        table_ext::kTabSides;
// Comparison is limited to the bits that the strings can carry. A bit outside these masks would be
// lost in writing and fail the test without any error in the code.
constexpr std::uint16_t kBeginDescribed = table_begin::kAutoWidth | table_begin::kGrooveBorder |
                                          table_begin::kRidgeBorder | table_begin::kNotBasic |
                                          table_begin::kColorStyles;

// The third number of tabFont is a colour index and goes with tabColor, as in index 2 with
// PaletteValue(2); the captions row pairs index 0 with a free RGB value instead. Where
// kUseCellBorderColor is clear the border is black, because the writer then gives RGB0,0,0 and
// reading that must leave the flag clear.
const TableFixture kTables[] = {
    {"basic",
     {0, 0, 0, 0x808080, 0xC0C0C0, {kColorRgb, 0, 0, 0, 0}},
     0,
     0,
     0,
     {1, 0, 0, 10},
     PaletteValue(0)},
    {"tabbed left",
     {table_ext::kAutoWidth | table_ext::kWindowWidth | table_ext::kTabsLeft |
          table_ext::kUseCellBorderColor,
      4,
      0,
      0xFFEFCE,
      0x563412,
      {kColorRgb, 10, 20, 30, 0}},
     table_begin::kAutoWidth | table_begin::kNotBasic | table_begin::kGrooveBorder |
         table_begin::kColorStyles,
     1,
     720,
     {1, kAttrBold | kAttrItalic, 2, 12},
     PaletteValue(2)},
    {"animated",
     {table_ext::kAutoWidth | table_ext::kDropShadow,
      6,
      0,
      0x000080,
      0x0000FF,
      {kColorRgb, 0, 0, 0, 0}},
     table_begin::kAutoWidth | table_begin::kNotBasic | table_begin::kRidgeBorder |
         table_begin::kAlternatingRows,
     0,
     1440,
     {4, kAttrUnderline, 17, 9},
     PaletteValue(17)},
    {"programmable tabs",
     {table_ext::kProgrammable | table_ext::kTabsShown | table_ext::kTabsBottom,
      5,
      0,
      0x010203,
      0xFFFFFF,
      {kColorRgb, 0, 0, 0, 0}},
     table_begin::kNotBasic | table_begin::kTop,
     1,
     144,
     {0, kAttrStrike, 5, 14},
     PaletteValue(5, kHighlightYellow)},
    {"captions",
     {table_ext::kUseCellBorderColor, 8, 0, 0x123456, 0x654321, {kColorRgb, 255, 255, 254, 0}},
     table_begin::kNotBasic | table_begin::kRightTop,
     0,
     72,
     {1, 0, 0, 11},
     {kColorRgb, 0x12, 0x34, 0x56, 0}},
    {"programmable",
     {table_ext::kProgrammable, 5, 0, 0, 0, {kColorRgb, 0, 0, 0, 0}},
     table_begin::kNotBasic,
     0,
     0,
     {1, kAttrEmboss, 3, 8},
     PaletteValue(3)},
};

TEST(PropertyRoundTrip, Tables) {
  FontTable fonts;
  // The same face table serves the writer and the reader, so a face name in the text leads back to
  // the id it came from.
  InitStandardFaces(fonts);
  for (const TableFixture& f : kTables) {
    const fixture::Bytes ext = fixture::TableExtension(f.ext);
    const fixture::Bytes begin = fixture::TableBegin(f.begin);
    const fixture::Bytes tab =
        fixture::TabData(f.equalTabs, f.tabIndent, true, f.tabFont, f.tabColor);

    // The three writers share these flags, so a property already answered by an earlier record,
    // such as TableWidth from the extension, is not repeated by the next. The extension has to be
    // written first, as it knows details the begin record lacks.
    std::array<std::uint32_t, 29> done{};
    std::string text;
    WriteTableProperties(ext, text, kTableAll, done, 0);
    WriteTableBeginProperties(begin, text, kTableAll, done, 0);
    WriteTabProperties(tab, &fonts, text, kTableAll, done, 0);
    SCOPED_TRACE(std::string(f.name) + ": " + text);

    // The targets start zeroed because parsing with init set only adds flag bits; anything left in
    // them would show up as a false difference.
    fixture::Bytes ext2 = fixture::TableExtension(fixture::TableExt{0, 0, 0, 0, 0, {}});
    fixture::Bytes begin2 = fixture::TableBegin(0);
    fixture::Bytes tab2 = fixture::TabData(0, 0, true, FontId{}, ColorValue{});
    FontSpecPair specs;
    FontSpecMaskPair masks;
    std::uint32_t rgb = 0;
    TabFontContext ctx{&fonts, &specs, &masks, &rgb};
    // The whole text goes to each of the three records. The signature decides which options apply,
    // and the others are passed over without an error.
    ASSERT_EQ(ParseTableOptions(nullptr, &ctx, SigTableExtension, ext2, text.c_str(), 1), 0);
    ASSERT_EQ(ParseTableOptions(nullptr, &ctx, SigTableBegin, begin2, text.c_str(), 1), 0);
    ASSERT_EQ(ParseTableOptions(nullptr, &ctx, SigTableTabData, tab2, text.c_str(), 1), 0);

    EXPECT_EQ(GetU32(ext2.data(), table_ext::kFlags) & kExtDescribed, f.ext.flags & kExtDescribed);
    EXPECT_EQ(ext2[table_ext::kRowDisplay], f.ext.rowDisplay);
    EXPECT_EQ(GetU32(ext2.data(), table_ext::kBodyColor), f.ext.bodyColor);
    EXPECT_EQ(GetU32(ext2.data(), table_ext::kTableColor), f.ext.tableColor);
    EXPECT_EQ(ReadColorValue(ext2.data() + table_ext::kCellBorderColor), f.ext.border);
    EXPECT_EQ(GetU16(begin2.data(), table_begin::kFlags) & kBeginDescribed,
              f.begin & kBeginDescribed);
    EXPECT_EQ(GetU16(tab2.data(), tab_data::kEqualTabs), f.equalTabs);
    EXPECT_EQ(GetU16(tab2.data(), tab_data::kIndent), f.tabIndent);
    EXPECT_EQ(ReadFontId(tab2.data() + tab_data::kFontId), f.tabFont);
    EXPECT_EQ(ReadColorValue(tab2.data() + tab_data::kFontColor), f.tabColor);
  }
}

// Sends rule records through text and back, and compares the colours that the palette indexes
// stand for, not the indexes themselves.
TEST(PropertyRoundTrip, HorizontalRules) {
  struct Rule {
    std::uint32_t flags;
    std::uint16_t color;
    std::uint16_t gradient;
    bool systemColor;
  } rules[] = {
      {0, 0xFFFF, 0xFFFF, false},
      {hrule::kFitToWindow | hrule::kUseColor, 2, 0xFFFF, false},
      {hrule::kNo3DShadow | hrule::kUseColor | hrule::kUseGradient, 17, 200, false},
      {hrule::kUseColor | hrule::kUseGradient, 145, 1, true},
      {hrule::kNo3DShadow | hrule::kFitToWindow | hrule::kUseGradient, 0xFFFF, 15, false},
  };
  for (const Rule& r : rules) {
    const fixture::Bytes rule = fixture::HorizontalRule(r.flags, 100, 20, r.color, r.gradient);
    // Whether a colour is a system colour is not told by the rule itself but by the colour record
    // that follows it.
    const fixture::Bytes next = fixture::ColorRecord(r.systemColor ? kColorSystem : 0);
    RecordRef ruleRef{SigHorizontalRule, rule}, nextRef{SigColor, next};
    std::array<std::uint32_t, 12> done{};
    std::string text;
    WriteHorizontalRuleProperties(&ruleRef, &nextRef, text, kHRAll, done);
    SCOPED_TRACE(text);

    // The word system brings no index back, so the target must already hold the original one.
    // Otherwise it starts with 0xFFFF, and the index has to come from the text.
    fixture::Bytes back =
        fixture::HorizontalRule(0, 100, 20, r.systemColor ? r.color : 0xFFFF, 0xFFFF);
    ParseHorizontalRuleOptions(nullptr, SigHorizontalRule, back, text.c_str());
    // Settings that are off are not written when all properties are asked for, so the flags match
    // only because the target starts with none set.
    EXPECT_EQ(GetU32(back.data(), hrule::kFlags), r.flags);
    // Palette entries of one colour read back as the first of them.
    if (r.flags & hrule::kUseColor) {
      EXPECT_EQ(kColorPalette[GetU16(back.data(), hrule::kColor)], kColorPalette[r.color]);
    }
    if (r.flags & hrule::kUseGradient) {
      EXPECT_EQ(kColorPalette[GetU16(back.data(), hrule::kGradient)], kColorPalette[r.gradient]);
    }
  }
}

TEST(PropertyRoundTrip, HtmlAttributes) {
  const std::vector<std::string> sets[] = {
      {"main", "wide dark", "font-family:'Arial'; color:red", "Say \"hi\"", "data-x=1", "grid"},
      {"", "only-class", "", "", "", ""},
      {"a|b", "", "it's \"quoted\"", "", "", "n"},
  };
  for (const char* prefix : {"Table", "Section", "Graphic", "Layer"}) {
    for (const auto& six : sets) {
      const fixture::Bytes rec = fixture::HtmlAttributes(six);
      std::array<std::uint32_t, 32> done{};
      std::string text;
      // The selector equals the value passed for all attributes, 31, so the non-empty ones are
      // written. The 2 is the selector of the first attribute.
      WriteHtmlAttributeProperties(rec, text, prefix, 31, 2, 31, done, 0);
      SCOPED_TRACE(text);
      fixture::Bytes back = fixture::WordRecord(SigHtmlAttributes, html_attr::kFixedSize);
      // The reader needs room behind the fixed part for the texts. Afterwards the buffer is cut to
      // the length stored in the record, so the whole record can be compared.
      back.resize(512);
      ReadHtmlAttributeOptions(nullptr, back, prefix, text.c_str());
      back.resize(GetU16(back.data(), html_attr::kLength));
      EXPECT_EQ(back, rec);
    }
  }
}

TEST(PropertyRoundTrip, LayerLengths) {
  const CssLength lengths[] = {{0, 2160, 1}, {kCssAuto, 0, 0}, {0, 250, 2},
                               {0, 50, 3},   {0, 3, 4},        {kCssInherit, 0, 0}};
  for (const CssLength& top : lengths) {
    // The same length is used for top and left, but selector 0 writes Top alone, which gives the
    // text a known shape to take apart.
    const fixture::Bytes layer = fixture::Positioning(0, 1, top, top, 0, 0);
    std::array<std::uint32_t, 17> done{};
    std::string text;
    WriteLayerProperties(layer, text, 0, done);
    ASSERT_EQ(text.substr(0, 5), "Top='");
    // Drops the five characters of Top=' and the closing quote and blank, seven in all, so 2160 is
    // read back from the bare text 1.500000in.
    const std::string value = text.substr(5, text.size() - 7);
    CssLength back;
    ParseCssLength(back, value.c_str(), 0);
    EXPECT_EQ(back, top) << text;
  }
}

}  // namespace
}  // namespace vorta
