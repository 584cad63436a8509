/*
 * Checks how a font described in words is parsed, applied to a font, matched against one and
 * printed again. Parsing fills a specification and a mask, and the mask says which parts the text
 * mentioned, so that applying or matching leaves the rest alone. The Ex variants also work with a
 * colour value, which carries RGB and highlight flags that a plain font id has no room for.
 * Describing a font is the way back, and its output has to parse to the same font.
 */
#include "foundation/elements/fonts/fontspec.h"

#include <gtest/gtest.h>

#include <string>

namespace vorta {
namespace {

class FontSpecTest : public ::testing::Test {
 protected:
  // "Arial" is the beginning of "Arial Black", and both are registered so that the tests can show
  // which of two overlapping names is chosen.
  void SetUp() override {
    InitStandardFaces(fonts_);
    AddFontFace(fonts_, 5, 0, "Arial Black");
    AddFontFace(fonts_, 6, 0, "Arial");
  }

  // A failing ASSERT here leaves this helper, not the test that called it, so later checks would
  // still run on old results.
  void Parse(const char* text) {
    ASSERT_EQ(ParseFontSpec(text, nullptr, &fonts_, specs_, masks_), 0);
  }
  // This refers to the member that the next Parse overwrites. Tests take a copy where
  // ApplyFontSpecEx needs a specification it can write to.
  const ParsedFontSpec& spec() const { return specs_[0]; }
  const FontSpecMask& mask() const { return masks_[0]; }

  FontTable fonts_;
  FontSpecPair specs_;
  FontSpecMaskPair masks_;
};

TEST_F(FontSpecTest, ColourAndAddedUnderline) {
  Parse("BLUE +UNDERLINE");
  EXPECT_TRUE(mask().color);
  EXPECT_EQ(spec().color, 4);
  EXPECT_TRUE(mask().attributesToAdd);
  EXPECT_EQ(spec().attributesToAdd, kAttrUnderline);
  // The text says nothing of face or size, so 1 and 10 stay. Underline joins the bold already
  // there and the colour turns from 0 to 4.
  FontId font{1, kAttrBold, 0, 10};
  ApplyFontSpec(font, nullptr, nullptr, spec(), mask());
  EXPECT_EQ(font, (FontId{1, kAttrBold | kAttrUnderline, 4, 10}));
}

TEST_F(FontSpecTest, SignsAndColours) {
  Parse("RED +BOLD");
  EXPECT_EQ(spec().color, 2);
  EXPECT_EQ(spec().attributesToAdd, kAttrBold);
  Parse("-Underline Black");
  // Black is index 0, the same as an unset field, so the mask is what proves that the colour was
  // read.
  EXPECT_TRUE(mask().color);
  EXPECT_EQ(spec().color, 0);
  EXPECT_EQ(spec().attributesToRemove, kAttrUnderline);
  Parse("+ BOLD");  // the sign must touch the word
  EXPECT_TRUE(mask().attributesExact);
  EXPECT_EQ(spec().attributes, kAttrBold);
  // BOLDFACE does not count as BOLD, which must be a whole word. The longer words Strikethrough
  // and Embossed are accepted.
  Parse("BOLDFACE Strikethrough Embossed");
  EXPECT_EQ(spec().attributes, kAttrStrike | kAttrEmboss);
}

TEST_F(FontSpecTest, PlainSizeAndLongestFace) {
  // Plain sets the attributes to exactly none and also asks for the colour flags in 0xE000 to be
  // removed. It does not choose a colour, so that mask stays clear.
  Parse("Plain 10pt Default Sans Serif");
  EXPECT_TRUE(mask().attributesExact);
  EXPECT_EQ(spec().attributes, 0);
  EXPECT_TRUE(mask().pointSize);
  EXPECT_EQ(spec().pointSize, 10);
  EXPECT_TRUE(mask().face);
  EXPECT_EQ(spec().face, 1);
  EXPECT_TRUE(mask().colorFlagsExact);
  EXPECT_TRUE(mask().colorFlagsToRemove);
  EXPECT_EQ(spec().colorFlagsToRemove, 0xE000);
  EXPECT_FALSE(mask().color);

  Parse("Arial Black 12pt");
  EXPECT_EQ(spec().face, 5);   // the longer name wins over "Arial"
  EXPECT_FALSE(mask().color);  // "Black" belongs to the face
  Parse("12pt sans-serif");
  EXPECT_EQ(spec().face, 1);
  Parse("monospace");
  EXPECT_EQ(spec().face, 4);
}

// Sizes and colours both contain numbers, so each row checks that neither takes the other's. The
// parentheses after RGB can be left out, and COLOR5 works here without a blank. 250pt is not
// accepted as a size.
TEST_F(FontSpecTest, NumbersAndColourTexts) {
  struct Case {
    const char* text;
    bool color;
    std::uint8_t index;
    bool size;
    std::uint8_t points;
  } cases[] = {
      {"10pt Red", true, 2, true, 10},
      {"10pt #FF0000", true, 2, true, 10},
      {"RGB255,0,0 10pt", true, 2, true, 10},
      {"rgb(12,0,0) 9pt", true, 0, true, 9},  // 12 is a colour component, not a size
      {"rgb(255, 0, 0)", true, 2, false, 0},
      {"COLOR5", true, 5, false, 0},
      {"250pt", false, 0, false, 0},
      {"Black Plain 10pt Default Sans Serif", true, 0, true, 10},
      {"Bold #ff0000 12pt Default Sans Serif", true, 2, true, 12},
      {"HighlightYellow", false, 0, false, 0},
  };
  for (const Case& c : cases) {
    Parse(c.text);
    EXPECT_EQ(mask().color != 0, c.color) << c.text;
    // The colour and size are compared just where the mask promises them.
    if (c.color) {
      EXPECT_EQ(spec().color, c.index) << c.text;
    }
    EXPECT_EQ(mask().pointSize != 0, c.size) << c.text;
    if (c.size) {
      EXPECT_EQ(spec().pointSize, c.points) << c.text;
    }
  }
  Parse("rgb(12,0,0) 9pt");
  // The palette has no such colour and the index falls to 0, so the RGB value is what keeps it:
  // red 12 in the low byte.
  EXPECT_EQ(spec().rgb, 12u);
}

// Parse checks for status 0, and beyond that the point is that the call returns at all. One
// literal is split after \x19 because a hex escape would otherwise swallow the digits that follow
// it.
TEST_F(FontSpecTest, ColourWordsWithoutTheirNumbersEnd) {
  // Each once looped for ever: the RGB word stood before its number with a
  // blank between, and the scan went back to it.
  for (const char* text : {"rgb 20 ,(10, 20 ,300)", "RGB 5", "rgba  7 10pt", "RGB (", "rgb rgb 1", "RGB,1", "RGB#2",
                           "RGB#2.ri10tv56,\x19" "10t25B,5\x19tv5610t"})
    Parse(text);
  Parse("rgb 20 ,(10, 20 ,300)");
  EXPECT_EQ(mask().pointSize != 0, true);  // the 10 after the colour is read as a size
}

TEST_F(FontSpecTest, NullAndSecondText) {
  // The 77 shows that a null first text is refused before the specification is touched.
  specs_[0].face = 77;
  EXPECT_EQ(ParseFontSpec(nullptr, "BOLD", &fonts_, specs_, masks_), 1028);
  EXPECT_EQ(specs_[0].face, 77);
  // The second text fills element 1 of each pair, and element 0 stays without attributes for the
  // empty first text. No font table is needed here.
  ASSERT_EQ(ParseFontSpec("", "ITALIC", nullptr, specs_, masks_), 0);
  EXPECT_FALSE(masks_[0].attributesExact);
  EXPECT_EQ(specs_[1].attributes, kAttrItalic);
}

TEST_F(FontSpecTest, SuperscriptAndEffects) {
  // Superscript, shadow, emboss and the like share one effect field, so adding one also asks for
  // the whole field to be cleared first. Otherwise the bits of two effects would mix.
  Parse("+Superscript");
  EXPECT_EQ(spec().attributesToAdd, kAttrSuperscript);
  EXPECT_EQ(spec().attributesToRemove, kAttrEffect);

  // ApplyFontSpec replaces the effect, shadow giving way to superscript. The Ex variant below
  // leaves an embossed font embossed.
  FontId shadowed{0, kAttrShadow, 0, 10};
  ApplyFontSpec(shadowed, nullptr, nullptr, spec(), mask());
  EXPECT_EQ(shadowed.attributes, kAttrSuperscript);

  FontId embossed{0, kAttrEmboss, 0, 10};
  ParsedFontSpec s = spec();
  ApplyFontSpecEx(embossed, nullptr, nullptr, nullptr, s, mask());
  EXPECT_EQ(embossed.attributes, kAttrEmboss);

  // For -Emboss the Ex variant removes the effect just where it is the one present, so superscript
  // survives. ApplyFontSpec clears the whole field and superscript goes too. The copy s is taken
  // again because Parse has changed the specification.
  Parse("-Emboss");
  FontId e1{0, kAttrEmboss, 0, 10}, sup1{0, kAttrSuperscript, 0, 10};
  s = spec();
  ApplyFontSpecEx(e1, nullptr, nullptr, nullptr, s, mask());
  ApplyFontSpecEx(sup1, nullptr, nullptr, nullptr, s, mask());
  EXPECT_EQ(e1.attributes, 0);
  EXPECT_EQ(sup1.attributes, kAttrSuperscript);
  FontId sup2{0, kAttrSuperscript, 0, 10};
  ApplyFontSpec(sup2, nullptr, nullptr, spec(), mask());
  EXPECT_EQ(sup2.attributes, 0);
}

TEST_F(FontSpecTest, HighlightMatching) {
  Parse("HighlightYellow");
  FontId font{0, 0, 0, 10};
  EXPECT_EQ(FontMatchesSpecEx(font, nullptr, spec(), mask()), 0);
  ColorValue yellow{kHighlightYellow, 0, 0, 0, 0};
  EXPECT_EQ(FontMatchesSpecEx(font, &yellow, spec(), mask()), 1);
  // Highlight flags must agree exactly, so yellow together with pink is no match for yellow.
  ColorValue both{kHighlightYellow | kHighlightPink, 0, 0, 0, 0};
  EXPECT_EQ(FontMatchesSpecEx(font, &both, spec(), mask()), 0);

  // A plain specification matches a plain run that has no colour record.
  Parse("Plain");
  EXPECT_EQ(FontMatchesSpecEx(font, nullptr, spec(), mask()), 1);
  EXPECT_EQ(FontMatchesSpecEx(font, &yellow, spec(), mask()), 0);
}

TEST_F(FontSpecTest, MatchingPartsAndColours) {
  Parse("Bold 12pt Red");
  EXPECT_EQ(FontMatchesSpec(FontId{0, kAttrBold, 2, 12}, spec(), mask()), 1);
  // Unsigned words describe the full set of attributes, so an extra italic breaks the match. With
  // signs, further down, italic must be set and underline clear.
  EXPECT_EQ(FontMatchesSpec(FontId{0, kAttrBold | kAttrItalic, 2, 12}, spec(), mask()), 0);
  EXPECT_EQ(FontMatchesSpec(FontId{0, kAttrBold, 2, 11}, spec(), mask()), 0);
  Parse("+Italic -Underline");
  EXPECT_EQ(FontMatchesSpec(FontId{0, kAttrItalic, 0, 10}, spec(), mask()), 1);
  EXPECT_EQ(FontMatchesSpec(FontId{0, kAttrItalic | kAttrUnderline, 0, 10}, spec(), mask()), 0);
  EXPECT_EQ(FontMatchesSpec(FontId{0, kAttrBold, 0, 10}, spec(), mask()), 0);

  // A colour outside the palette is compared through the colour value: one step of blue, 0x57 for
  // 0x56, is enough to fail, and so is having no value.
  Parse("#123456");
  FontId font{0, 0, 0, 10};
  ColorValue exact{kColorRgb, 0x12, 0x34, 0x56, 0};
  ColorValue other{kColorRgb, 0x12, 0x34, 0x57, 0};
  EXPECT_EQ(FontMatchesSpecEx(font, &exact, spec(), mask()), 1);
  EXPECT_EQ(FontMatchesSpecEx(font, &other, spec(), mask()), 0);
  EXPECT_EQ(FontMatchesSpecEx(font, nullptr, spec(), mask()), 0);
}

TEST_F(FontSpecTest, ApplyExWritesColourValues) {
  Parse("#123456 +HighlightPink");
  FontId font{0, 0, 3, 10};
  ColorValue value{kColorNone, 0, 0, 0, 0};
  // The 0 and the 9 differ from the expected results, so both outputs are shown to be written. The
  // font's colour index falls from 3 to 0 because the RGB value now carries the colour.
  std::uint32_t inUse = 0, effect = 9;
  ParsedFontSpec s = spec();
  ApplyFontSpecEx(font, &value, &inUse, &effect, s, mask());
  EXPECT_EQ(font.color, 0);
  EXPECT_EQ(value, (ColorValue{kColorRgb | kHighlightPink, 0x12, 0x34, 0x56, 0}));
  EXPECT_EQ(inUse, 1u);
  EXPECT_EQ(effect, 0u);

  // Without a colour value the font specification's own value is made ready.
  s = spec();
  FontId f2{0, 0, 0, 10};
  ApplyFontSpecEx(f2, nullptr, &inUse, &effect, s, mask());
  EXPECT_EQ(inUse, 1u);
  EXPECT_EQ(s.colorValue, (ColorValue{kColorRgb, 0x12, 0x34, 0x56, 0}));

  // Palette black clears an RGB colour.
  Parse("Black");
  // The inUse variable still holds 1 from the call before, so the 0 below is a real change. The
  // effect output may be null.
  ColorValue rgbValue{kColorRgb, 1, 2, 3, 0};
  s = spec();
  ApplyFontSpecEx(f2, &rgbValue, &inUse, nullptr, s, mask());
  EXPECT_EQ(rgbValue.flags & kColorRgb, 0);
  EXPECT_EQ(inUse, 0u);
}

// Each call replaces the string, so it needs no clearing between calls. The last argument selects
// the part to print, and attributes that are empty read as Plain unless a highlight takes that
// place. An unknown face, 9 here, prints nothing.
TEST_F(FontSpecTest, Describe) {
  std::string out;
  DescribeFontAttributes(FontId{1, 0x03, 2, 12}, nullptr, &fonts_, out, chunk_member::kFont);
  EXPECT_EQ(out, "Bold Italic #ff0000 12pt Default Sans Serif");
  DescribeFontAttributes(FontId{1, 0, 2, 12}, nullptr, &fonts_, out, chunk_member::kTextAttributes);
  EXPECT_EQ(out, "Plain");
  ColorValue pink{kHighlightPink, 0, 0, 0, 0};
  DescribeFontAttributes(FontId{1, 0, 2, 12}, &pink, &fonts_, out, chunk_member::kTextAttributes);
  EXPECT_EQ(out, "HighlightPink");
  DescribeFontAttributes(FontId{1, kAttrEmboss, 2, 12}, nullptr, &fonts_, out, chunk_member::kTextAttributes);
  EXPECT_EQ(out, "Embossed");
  DescribeFontAttributes(FontId{1, kAttrShadow | kAttrBold, 2, 12}, nullptr, &fonts_, out,
                         chunk_member::kTextAttributes);
  EXPECT_EQ(out, "Bold Shadowed");
  DescribeFontAttributes(FontId{9, 0, 2, 12}, nullptr, &fonts_, out, chunk_member::kFontFace);
  EXPECT_EQ(out, "");
  DescribeFontAttributes(FontId{4, 0, 2, 12}, nullptr, &fonts_, out, chunk_member::kFontFace);
  EXPECT_EQ(out, "Default Monospace");
  DescribeFontAttributes(FontId{4, 0, 2, 8}, nullptr, &fonts_, out, chunk_member::kPointSize);
  EXPECT_EQ(out, "8pt");
  // The RGB value takes precedence over the font's own colour index 0.
  ColorValue rgb{kColorRgb, 0x12, 0x34, 0x56, 0};
  DescribeFontAttributes(FontId{4, 0, 0, 8}, &rgb, &fonts_, out, chunk_member::kFontColor);
  EXPECT_EQ(out, "#123456");
}

// A described font parses and applies back to the same font.
TEST_F(FontSpecTest, DescriptionRoundTrip) {
  const FontId fonts[] = {
      {1, 0x03, 2, 12},
      {0, 0, 0, 10},
      {4, kAttrEmboss, 17, 9},
      {6, kAttrShadow | kAttrStrike, 200, 72},
      {5, kAttrSubscript | kAttrUnderline, 9, 14},
      {3, kAttrExtrude, 15, 200},
  };
  for (const FontId& original : fonts) {
    std::string text;
    DescribeFontAttributes(original, nullptr, &fonts_, text, chunk_member::kFont);
    Parse(text.c_str());
    // No field starts at a wanted value, so every one must come from the text. The 0xFF goes away
    // just if the text sets the attributes exactly instead of adding to them. The colour index
    // itself is compared, so a new row needs a colour whose hex text leads back to the same index.
    FontId back{99, 0xFF, 99, 99};
    ApplyFontSpec(back, nullptr, nullptr, spec(), mask());
    EXPECT_EQ(back, original) << text;
  }
}

}  // namespace
}  // namespace vorta
