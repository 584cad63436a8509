/*
 * Checks colour text in both directions, from CSS-like forms and colour words to a palette index
 * with its RGB value, and from an index back to text, along with the word search and CSS length
 * code. An RGB value keeps red in its low byte, so rgb(1,2,3) is 0x030201. Index 0 is black but
 * also what a colour with no palette entry gets, which is why the tables check the RGB value
 * beside the index. The expected names rely on the process-wide client-name switch being off, so a
 * test that turns it on has to restore it.
 */
#include "foundation/elements/colors/colors.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/elements/colors/palette_table.h"
#include "foundation/elements/colors/rgb_text.h"
#include "foundation/elements/properties/css_length.h"

namespace vorta {
namespace {

class ColorTest : public ::testing::Test {
 protected:
  struct Parsed {
    Status status;
    std::uint16_t index;
    std::uint32_t rgb;
    std::uint16_t flags;
  };
  // The index goes in as the caller's current colour and comes out as the result. The RGB value
  // and flags start with marker values, so a test can tell an output that was written from one
  // left alone.
  static Parsed Parse(const char* text, std::uint16_t current = 0) {
    Parsed p{0, current, 0xDEADBEEF, 0x7777};
    p.status = ParseColor(text, &p.index, &p.rgb, &p.flags);
    return p;
  }
  static std::string Text(std::uint16_t index, std::uint32_t form) {
    char out[kColorTextSize] = {};
    ColorIndexToText(index, out, form);
    return out;
  }
};

// A three-digit form doubles each digit, so #00f is 0000ff, or 0xFF0000 here. Seven digits are
// read as the first six: #1234567 gives bytes 12, 34, 56. A low alpha, 0.05 or 5%, turns the
// result into 0 with kind 5, while 50% leaves the colour as it is.
TEST(RgbText, Forms) {
  struct Case {
    const char* text;
    std::uint32_t rgb;
    std::uint16_t kind;
  } cases[] = {
      {"rgb(255, 0, 0)", 0x0000FF, 1},
      {"RGB(1,2,3)", 0x030201, 1},
      {"rgb( 1, 2, 3 )", 0x030201, 1},
      {"RGB(1 ,2 , 3)", 0x030201, 1},  // blanks before the commas too
      {"#00ff00", 0x00FF00, 1},
      {"#00f", 0xFF0000, 1},
      {"#1234567", 0x563412, 1},
      {"F0F0F0", 0xF0F0F0, 9},
      {"#f0f0f0", 0xF0F0F0, 9},
      {"RGBA(1,2,3,0.05)", 0, 5},
      {"RGBA(1,2,3,50%)", 0x030201, 1},
      {"rgba(1,2,3,5%)", 0, 5},
      {"rgb(300,0,0)", 0x0000FF, 1},  // clamped: nothing spills into green
      {"rgb(-5,0,256)", 0xFF0000, 1},
      {"red", 0x0000FF, 1},
      {"transparent", 0, 4},
      {"nonsense", 0, 1},
  };
  for (const Case& c : cases) {
    // No expected kind is 0, so a call that failed to write the kind would show up.
    std::uint16_t kind = 0;
    EXPECT_EQ(ParseRgbColor(c.text, &kind), c.rgb) << c.text;
    EXPECT_EQ(kind, c.kind) << c.text;
  }
  EXPECT_EQ(ParseRgbColor("RGBA(1,2,3,0.05)", nullptr), 0x030201u);  // no kind: alpha ignored
}

// Base words are found inside longer text, but not by position: RED BLUE gives red and BLUE BLACK
// gives black. DarkRed is a name of its own with index 8, while Dark Red is merely the word red,
// index 2. COLOR 300 keeps its number although its RGB value is 0.
TEST_F(ColorTest, HexAndNames) {
  struct Case {
    const char* text;
    std::uint16_t index;
    std::uint32_t rgb;
  } cases[] = {
      {"#fff", 1, 0xFFFFFF},             {"fff", 1, 0xFFFFFF},              {"FFFFFF", 1, 0xFFFFFF},
      {"#ff0000", 2, 0x0000FF},          {"ff0000", 2, 0x0000FF},           {"#ceefff", 17, 0xFFEFCE},
      {"Lime", 3, 0x00FF00},             {"Green", 9, 0x008000},            {"DarkRed", 8, 0x000080},
      {"Dark Red", 2, 0x0000FF},         {"AliceBlue", 0, 0xFFF8F0},        {"rgb(255,0,0)", 2, 0x0000FF},
      {"rgba(1,2,3,0.5)", 0, 0x030201},  {"RED BLUE", 2, 0x0000FF},         {"BLUE BLACK", 0, 0},
      {"COLOR 5", 5, 0xFF00FF},          {"color 17", 17, 0xFFEFCE},        {"COLOR 300", 300, 0},
      {"grey", 14, 0x808080},            {"silver", 15, 0xC0C0C0},          {"#123456", 0, 0x563412},
  };
  for (const Case& c : cases) {
    Parsed p = Parse(c.text);
    EXPECT_EQ(p.status, 0) << c.text;
    EXPECT_EQ(p.index, c.index) << c.text;
    EXPECT_EQ(p.rgb, c.rgb) << c.text;
  }
}

// The current index is 7 here, so an index of 0 proves that a failed parse clears it. Transparent
// and WindowText must be the whole text, unlike the base words, which may stand beside others.
// COLOR needs a blank before its number.
TEST_F(ColorTest, NotColours) {
  for (const char* text :
       {"BLUEGREEN", "COLOR5", "Transparent colour", "mauve-ish", "WINDOWTEXT now"}) {
    Parsed p = Parse(text, 7);
    EXPECT_EQ(p.status, lib::kMissing) << text;
    EXPECT_EQ(p.index, 0) << text;
    EXPECT_EQ(p.rgb, 0u) << text;
  }
}

TEST_F(ColorTest, SpecialWords) {
  Parsed t = Parse("transparent");
  EXPECT_EQ(t.status, 0);
  EXPECT_EQ(t.index, 0);
  EXPECT_EQ(t.rgb, 0u);
  EXPECT_EQ(t.flags, kColorNone);

  // WindowText means the colour the caller already has: index 6 comes back unchanged, together
  // with its RGB value.
  Parsed w = Parse("WindowText", 6);
  EXPECT_EQ(w.status, 0);
  EXPECT_EQ(w.index, 6);
  EXPECT_EQ(w.rgb, 0x00FFFFu);

  // Empty and null text count as success, not as a missing colour.
  EXPECT_EQ(Parse("").status, 0);
  EXPECT_EQ(Parse(nullptr).status, 0);
  // Base words keep the caller's flags; hex forms report theirs.
  EXPECT_EQ(Parse("Red").flags, 0x7777);
  EXPECT_EQ(Parse("#ff0000").flags, 1);
}

// The switch chooses what GREEN means and which names the base colours
// print with; the other words and forms read the same under both.
TEST_F(ColorTest, NameSetsFollowTheSwitch) {
  struct Case {
    std::uint32_t client;
    std::uint16_t green, lime, darkGreen;
    const char* name3;
    const char* name9;
    const char* name12;
  };
  const Case cases[] = {
      {1, 3, 3, 9, "Green", "DarkGreen", "DarkYellow"},
      {0, 9, 3, 9, "Lime", "Green", "Olive"},
  };
  // The switch outlives this test, and others expect Green to be index 9, so the old value is put
  // back at the end. The checks in between are EXPECT ones because a failing ASSERT would return
  // before that.
  const std::uint32_t before = GetUseClientColorNames();
  for (const Case& c : cases) {
    SetUseClientColorNames(c.client);
    EXPECT_EQ(GetUseClientColorNames(), c.client);
    EXPECT_EQ(Parse("Green").index, c.green) << c.client;
    // Two words lead to whatever GREEN means under the switch, 3 or 9, whereas the single word
    // DarkGreen is 9 under both.
    EXPECT_EQ(Parse("dark green").index, c.green) << "the compound path too, client " << c.client;
    EXPECT_EQ(Parse("Lime").index, c.lime) << c.client;
    EXPECT_EQ(Parse("DarkGreen").index, c.darkGreen) << c.client;
    EXPECT_EQ(Parse("BLUEGREEN").status, lib::kMissing) << c.client;
    EXPECT_EQ(Text(3, kColorTextName), c.name3);
    EXPECT_EQ(Text(9, kColorTextName), c.name9);
    EXPECT_EQ(Text(12, kColorTextName), c.name12);
    EXPECT_EQ(Text(3, kColorTextHex), "#00ff00");
  }
  SetUseClientColorNames(7);
  EXPECT_EQ(GetUseClientColorNames(), 1u) << "any other value than 0 is client names";
  SetUseClientColorNames(before);
}

// Indexes without a name, such as 145, print as hex when the name is asked for. Letter case
// differs between entries, #C0C0C0 against #ceefff, and callers see it exactly so. An unknown
// form, 7 here, is treated as rgb().
TEST_F(ColorTest, IndexToText) {
  EXPECT_EQ(Text(3, kColorTextName), "Lime");
  EXPECT_EQ(Text(9, kColorTextName), "Green");
  EXPECT_EQ(Text(15, kColorTextHex), "#C0C0C0");
  EXPECT_EQ(Text(2, kColorTextRgb), "rgb(255,0,0)");
  EXPECT_EQ(Text(240, kColorTextRgb), "rgb(0,0,0)");
  EXPECT_EQ(Text(240, kColorTextHex), "#000000");
  EXPECT_EQ(Text(240, kColorTextName), "#000000");
  EXPECT_EQ(Text(17, kColorTextHex), "#ceefff");
  EXPECT_EQ(Text(17, kColorTextRgb), "rgb(206,239,255)");
  EXPECT_EQ(Text(145, kColorTextName), "#0000ff");
  EXPECT_EQ(Text(239, 7), "rgb(0,0,0)");
}

// Beside a colour record the text is the index's own, in every form.
TEST_F(ColorTest, RecordTextIsTheIndexText) {
  // An all-zero record and a null one must give the same text, so the record adds nothing to what
  // the index prints.
  const ColorValue record{};
  for (std::uint16_t index : {2, 9, 17, 145, 240})
    for (std::uint32_t form : {kColorTextName, kColorTextRgb, kColorTextHex}) {
      char out[kColorTextSize] = {};
      EXPECT_EQ(TextColorToText(index, &record, out, form), 0);
      EXPECT_EQ(out, Text(index, form)) << index << " " << form;
      EXPECT_EQ(TextColorToText(index, nullptr, out, form), 0);
      EXPECT_EQ(out, Text(index, form)) << index << " " << form;
    }
}

// Every palette colour printed as hex or rgb() parses back to an entry of
// the same colour.
TEST_F(ColorTest, PrintedColoursParseBack) {
  for (std::uint16_t i = 0; i < kPaletteSize; ++i) {
    for (std::uint32_t form : {kColorTextHex, kColorTextRgb}) {
      std::string text = Text(i, form);
      Parsed p = Parse(text.c_str());
      ASSERT_EQ(p.status, 0) << text;
      EXPECT_EQ(p.rgb, kColorPalette[i]) << i << " " << text;
      // Colours are compared instead of indexes because entries can share a colour: 0 and 239 are
      // both black, so the parsed index need not equal i.
      EXPECT_EQ(kColorPalette[p.index], kColorPalette[i]) << i << " " << text;
    }
  }
}

// The result points into the searched text, here 5 characters in, past "dark ". The text may be in
// any case while the words searched for are given in capitals. A hyphen ends a word, a letter does
// not.
TEST(WordSearch, WholeWordAndWordStart) {
  const char* text = "dark red";
  EXPECT_EQ(FindWholeWord(text, "RED"), text + 5);
  EXPECT_EQ(FindWholeWord("bluegreen", "GREEN"), nullptr);
  EXPECT_EQ(FindWholeWord("bluegreen", "BLUE"), nullptr);
  EXPECT_EQ(FindWholeWord("red-1", "RED") != nullptr, true);
  // Only the first occurrence counts.
  EXPECT_EQ(FindWholeWord("reddish red", "RED"), nullptr);
  // The word-start search asks for a boundary on the left side alone, which lets STRIKE match
  // Strikethrough.
  EXPECT_EQ(FindWordStart("Strikethrough", "STRIKE") != nullptr, true);
  EXPECT_EQ(FindWordStart("xstrike", "STRIKE"), nullptr);
  EXPECT_EQ(FindWholeWord("", "RED"), nullptr);
  EXPECT_EQ(FindWholeWord("red", ""), nullptr);
}

TEST(CssLength, Parse) {
  CssLength a;
  ParseCssLength(a, "auto", 0);
  EXPECT_EQ(a, (CssLength{kCssAuto, 0, 0}));

  CssLength px;
  ParseCssLength(px, "12", 0);
  EXPECT_EQ(px, (CssLength{0, 12, 2}));

  CssLength pc;
  ParseCssLength(pc, "50%", 0);
  EXPECT_EQ(pc, (CssLength{0, 50, 3}));

  // Inches are stored in units of 1/1440 inch: 1.5 x 1440 = 2160, with unit 1.
  CssLength in;
  ParseCssLength(in, "1.5in", 0);
  EXPECT_EQ(in, (CssLength{0, 2160, 1}));

  // With 1 as the last argument a bare number leaves the unit as it was, 0 in a new length and
  // then the 4 set by hand. With 0 the same "12" became pixels, unit 2.
  CssLength keep;
  ParseCssLength(keep, "12", 1);
  EXPECT_EQ(keep, (CssLength{0, 12, 0}));
  keep.unit = 4;
  ParseCssLength(keep, "3", 1);
  EXPECT_EQ(keep, (CssLength{0, 3, 4}));

  CssLength inherit;
  ParseCssLength(inherit, "inherit", 0);
  EXPECT_EQ(inherit.flags, kCssInherit);
}

// Formatting appends to the string, hence the clear() between calls and the "x=" that survives.
// Pixels lose their fraction, 12.9 to 12, while inches print six decimals.
TEST(CssLength, FormatAndRoundTrip) {
  std::string out;
  FormatCssLength(CssLength{kCssAuto, 0, 0}, out);
  EXPECT_EQ(out, "auto");
  out.clear();
  FormatCssLength(CssLength{0, 2160, 1}, out);
  EXPECT_EQ(out, "1.500000in");
  out = "x=";
  FormatCssLength(CssLength{0, 12.9, 2}, out);
  EXPECT_EQ(out, "x=12px");
  out.clear();
  FormatCssLength(CssLength{0, 1e300, 2}, out);  // saturates instead of overflowing
  EXPECT_FALSE(out.empty());

  // These texts are spelled just as the formatter prints them. "1.5in" would not do, since it
  // comes back as "1.500000in".
  for (const char* text : {"12px", "50%", "3em", "2ex", "4ch", "1.500000in", "auto", "inherit"}) {
    CssLength l;
    ParseCssLength(l, text, 0);
    std::string back;
    FormatCssLength(l, back);
    EXPECT_EQ(back, text);
  }

  // Reading back what was written cannot reveal a moved field, so two offsets are pinned as well:
  // the flags start at byte 0, where inherit shows as 2, and the unit is at byte 16, where percent
  // shows as 3.
  std::uint8_t bytes[kCssLengthSize];
  WriteCssLength(bytes, CssLength{kCssInherit, 2.5, 3});
  EXPECT_EQ(ReadCssLength(bytes), (CssLength{kCssInherit, 2.5, 3}));
  EXPECT_EQ(bytes[0], 2);
  EXPECT_EQ(bytes[16], 3);
}

}  // namespace
}  // namespace vorta
