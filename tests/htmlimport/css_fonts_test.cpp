/*
 * Turns one CSS rule at a time into a font and a text colour and compares both with exact numbers.
 * Build makes a rule from an element name and declarations, then hands BuildFontFromCSS a starting
 * font, which the call edits in place. FontId values are written as face, attributes, palette
 * index and size. The later tests look at the palette search alone and at calls with null
 * arguments.
 */
#include "htmlimport/convert/css_fonts.h"

#include <memory>
#include <string>

#include "foundation/elements/colors/palette_table.h"
#include "htmlimport/css/css_rules.h"
#include "richtext/records/chain/core/item_state.h"
#include "tests/htmlimport/import_handlers_fixture.h"

namespace vorta {
namespace {

class CssFontsTest : public test_support::ImportHandlersTest {
 protected:
  void SetUp() override {
    ImportHandlersTest::SetUp();
    // No heading formats given: the default heading sizes apply.
    for (FontId& f : Context().headingFonts) f = FontId{};
    // Registers Arial as face 5, so a rule that names Arial is recognised by a 5 in the first
    // FontId field.
    AddFontFace(item_->state->fontTable, 5, 0, "Arial");
  }
  struct Result {
    std::uint32_t changed;
    FontId font;
    std::uint32_t colour;
  };
  // The starting font is also the base for relative sizes: from size 10, 2em gives 20, 150% gives
  // 15 and larger gives 12. It is taken by value, so a case cannot affect the next one.
  Result Build(const char* element, const char* declarations, FontId font = FontId{1, 0, 0, 10}) {
    CssRule rule;
    rule.selector = NewCssSelector(element, 0);
    rule.declarations.assign(declarations);
    std::uint32_t colour = 0;
    const std::uint32_t changed = BuildFontFromCSS(&Context(), state_, &rule, &font, &colour);
    return {changed, font, colour};
  }
};

// The element name alone can change the font, in either letter case: h2 brings bold and size 16, a
// link palette colour 4, PRE face 4. Declarations apply on top, so lighter takes the bold off h3
// again. Names such as p and h7 report no change.
TEST_F(CssFontsTest, Selectors) {
  const struct {
    const char* element;
    const char* declarations;
    std::uint32_t changed;
    FontId font;
  } cases[] = {
      {"h2", "", 1, {1, kAttrBold, 0, 16}},
      {"h3", "font-weight: lighter", 1, {1, 0, 0, 12}},
      {"H6", "", 1, {1, kAttrBold, 0, 7}},
      {"a", "", 1, {1, 0, 4, 10}},
      {"PRE", "", 1, {4, 0, 0, 10}},
      {"p", "", 0, {1, 0, 0, 10}},
      {"h7", "", 0, {1, 0, 0, 10}},
  };
  for (const auto& c : cases) {
    const Result r = Build(c.element, c.declarations);
    EXPECT_EQ(r.changed, c.changed) << c.element;
    EXPECT_EQ(r.font, c.font) << c.element;
  }
}

TEST_F(CssFontsTest, HeadingFormatsWin) {
  // Index 1 serves h2. The given format replaces the default bold and size 16, but its face 0 does
  // not replace face 1 of the starting font.
  Context().headingFonts[1] = FontId{0, kAttrItalic, 0, 30};
  EXPECT_EQ(Build("h2", "").font, (FontId{1, kAttrItalic, 0, 30}));
}

TEST_F(CssFontsTest, Declarations) {
  const struct {
    const char* declarations;
    FontId font;
  } cases[] = {
      {"font-size:16px", {1, 0, 0, 12}},
      {"font-size:20px", {1, 0, 0, 15}},
      {"font-size:12pt", {1, 0, 0, 12}},
      {"font-size:1pc", {1, 0, 0, 12}},
      {"font-size:2em", {1, 0, 0, 20}},
      {"font-size:0.1em", {1, 0, 0, 2}},
      {"font-size:150%", {1, 0, 0, 15}},
      {"font-size:larger", {1, 0, 0, 12}},
      {"font-size:400px", {1, 0, 0, 255}},
      {"text-decoration:underline line-through", {1, kAttrUnderline | kAttrStrike, 0, 10}},
      {"font-style:italic", {1, kAttrItalic, 0, 10}},
      {"font-weight:bolder", {1, kAttrBold, 0, 10}},
      {"font-family:'Default Serif', Arial", {0, 0, 0, 10}},
      {"font-family:Arial", {5, 0, 0, 10}},
      {"color:#0000ff", {1, 0, 4, 10}},
      {"color:black", {1, 0, 0, 10}},
      {"font:italic bold 12pt Arial", {5, kAttrBold | kAttrItalic, 0, 12}},
      {"font:1.5em Arial", {5, 0, 0, 15}},
      {"font:lighter 10pt 'Arial'", {5, 0, 0, 10}},
  };
  for (const auto& c : cases) EXPECT_EQ(Build("p", c.declarations).font, c.font) << c.declarations;
  EXPECT_EQ(Build("p", "text-decoration:none", FontId{1, kAttrUnderline | kAttrStrike, 0, 10}).font,
            (FontId{1, 0, 0, 10}));
  // The font shorthand with lighter clears italic as well as bold, although italic is not
  // mentioned.
  EXPECT_EQ(Build("p", "font:lighter 10pt Arial", FontId{1, kAttrBold | kAttrItalic, 0, 10}).font,
            (FontId{5, 0, 0, 10}));
}

TEST_F(CssFontsTest, ColoursTakeTheNearestPaletteEntry) {
  const Result near = Build("p", "color:#0000fe");
  EXPECT_EQ(near.font.color, 4);
  EXPECT_EQ(near.colour, kColorPalette[4]);
  const Result exact = Build("p", "color:#0000ff");
  // Blue sits in the high byte of a colour value, so CSS #0000ff becomes 0xFF0000.
  EXPECT_EQ(exact.colour, 0xFF0000u);
  // A colour it cannot read changes nothing.
  const Result bad = Build("p", "color:notacolour");
  EXPECT_EQ(bad.changed, 0u);
}

// The second argument decides whether the colour is rewritten: with 0 the value 0xFE0000 stays as
// it is and just the index comes back, with 1 it becomes the palette entry 0xFF0000.
TEST_F(CssFontsTest, NearestPaletteIndex) {
  std::uint32_t colour = kColorPalette[9];
  EXPECT_EQ(NearestPaletteIndex(&colour, 1), 9);
  std::uint32_t almost = 0xFE0000;
  const std::uint16_t index = NearestPaletteIndex(&almost, 0);
  EXPECT_EQ(almost, 0xFE0000u);
  EXPECT_EQ(kColorPalette[index], 0xFF0000u);
  NearestPaletteIndex(&almost, 1);
  EXPECT_EQ(almost, 0xFF0000u);
}

TEST_F(CssFontsTest, MissingArguments) {
  FontId font{1, 0, 0, 10};
  std::uint32_t colour = 0;
  // A null rule, a rule without a selector and a null font each return 0, and the font passed to
  // the first two calls keeps its value.
  EXPECT_EQ(BuildFontFromCSS(&Context(), state_, nullptr, &font, &colour), 0u);
  CssRule rule;
  EXPECT_EQ(BuildFontFromCSS(&Context(), state_, &rule, &font, &colour), 0u);
  rule.selector = NewCssSelector("h1", 0);
  EXPECT_EQ(BuildFontFromCSS(&Context(), state_, &rule, nullptr, &colour), 0u);
  EXPECT_EQ(font, (FontId{1, 0, 0, 10}));
  EXPECT_EQ(CssFontNoChange(nullptr, nullptr), 0u);
}

}  // namespace
}  // namespace vorta
