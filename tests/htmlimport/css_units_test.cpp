// CSS lengths in inches and pixels and font sizes in points, exactly as
// the import reads them at its default factors.
#include "htmlimport/styles/css_units.h"

#include "tests/htmlimport/value_fixture.h"

namespace vorta {
namespace {

using test_support::Single;

class CssUnitsTest : public test_support::ValueTest {};

// No case below comes to -7 by itself, so a result equal to it shows that the caller's default was
// handed back.
constexpr double kDefault = -7;

struct InchCase {
  const char* text;
  double inches;
};

TEST_F(CssUnitsTest, LengthsToInches) {
  // A bare number counts as pixels, so 96 gives 96 * 15 / 1440 = 1 inch. Fractions of a pixel are
  // dropped: 12.9px gives 12 * 15 / 1440 = 0.125. The number has to come first, so 2px solid is
  // read while solid 2px gives the default. An exponent is not applied: 1e3in is 1 inch, not 1000.
  const InchCase cases[] = {
      {"12pt", Single(12 * 0.013888889f)}, {"1in", 1},
      {"96", 1},                           {"96px", 1},
      {"2em", Single(2 * 0.15f)},          {"2ex", Single(2 * 0.15f * 0.5)},
      {"1pc", Single(0.013888889f * 12)},  {"2.54cm", Single(2.54 * 0.39370078f)},
      {"25.4mm", Single(25.4 * 0.03937008f)}, {"0", kDefault},
      {"auto", kDefault},                  {"inherit", 0},
      {"2px solid", Single(2 * 15.0 / 1440)}, {"solid 2px", kDefault},
      {"  0.5in  ", 0.5},                  {"12.9px", Single(12 * 15.0 / 1440)},
      {"10", Single(10 * 15.0 / 1440)},    {"1e3in", 1},
      {"", kDefault},                      {"-1in", -1},
  };
  for (const InchCase& c : cases) EXPECT_EQ(CssLengthToInches(&context, c.text, kDefault), c.inches) << c.text;
  EXPECT_EQ(CssLengthToInches(&context, nullptr, kDefault), kDefault);
  EXPECT_EQ(CssLengthToInches(&context, "12pt", 0), Single(1.0 / 6)) << "12 points are a sixth of an inch";
  EXPECT_EQ(CssLengthToInches(&context, "0.1in", 0), Single(0.1));
  EXPECT_GT(CssLengthToInches(&context, "0.1in", 0), 0.1) << "single precision lies above 0.1";
  // Has to follow the table, which expects a plain 0 to give the default; with this set, 0 is a
  // length of its own.
  context.allowZeroSize = 1;
  EXPECT_EQ(CssLengthToInches(&context, "0", kDefault), 0);
}

struct PixelCase {
  const char* text;
  std::uint16_t pixels;
};

TEST_F(CssUnitsTest, LengthsToPixels) {
  // Results are cut, not rounded, and held within 0 to 65535: 1cm is 96 / 2.54 = 37.8 and gives
  // 37, -5px gives 0, 100000px gives 65535. Here ex counts as much as em, although in inches it
  // counts half.
  const PixelCase cases[] = {
      {"1in", 96},       {"12.9px", 12},     {"solid 2px", 0},     {"2px solid", 2},  {"96", 96},
      {"0", 5},          {"auto", 5},        {"2em", 28},          {"2ex", 28},       {"1cm", 37},
      {"10mm", 37},      {"72pt", 96},       {"1pc", 16},          {"-5px", 0},       {"-1in", 0},
      {"65535px", 65535}, {"100000px", 65535}, {"99999999999in", 65535}, {"px", 0},  {"inherit", 0},
  };
  for (const PixelCase& c : cases) EXPECT_EQ(CssLengthToPixels(&context, c.text, 5), c.pixels) << c.text;
  EXPECT_EQ(CssLengthToPixels(&context, nullptr, 5), 5);
}

struct HtmlSizeCase {
  std::uint16_t size;
  // A null character marks an absolute size, which ignores the current one; plus and minus step
  // from the current size.
  char sign;
  std::uint8_t current;
  std::uint8_t points;
};

TEST_F(CssUnitsTest, HtmlFontSizes) {
  const HtmlSizeCase cases[] = {
      {1, '+', 12, 14}, {3, '-', 12, 8}, {9, '\0', 12, 10}, {0, '\0', 12, 10}, {10, '+', 12, 32},
      {3, '\0', 20, 12}, {1, '+', 6, 10}, {2, '-', 40, 18}, {65535, '+', 12, 32}, {65535, '-', 12, 8},
  };
  for (const HtmlSizeCase& c : cases)
    EXPECT_EQ(HtmlFontSizeToPoints(&context, c.size, c.sign, c.current), c.points)
        << c.size << c.sign << " at " << int(c.current);
}

struct CssSizeCase {
  const char* text;
  std::uint8_t current;
  std::uint8_t points;
};

TEST_F(CssUnitsTest, CssFontSizes) {
  // A named size ignores the current one, so medium at 20 gives 12, and 12pt is no size name, so
  // it leaves the current 11.
  const CssSizeCase cases[] = {
      {"xx-small", 12, 8}, {"x-small", 12, 9}, {"small", 12, 10},  {"medium", 20, 12}, {"large", 12, 14},
      {"x-large", 12, 18}, {"xx-large", 12, 24}, {"smaller", 12, 10}, {"larger", 12, 14}, {"larger", 18, 32},
      {"LARGER", 14, 18},  {"smaller", 8, 8},  {"smaller", 4, 8},  {"12pt", 11, 11},   {"", 11, 11},
  };
  for (const CssSizeCase& c : cases)
    EXPECT_EQ(CssFontSizeToPoints(&context, c.text, c.current), c.points) << c.text << " at " << int(c.current);
  EXPECT_EQ(CssFontSizeToPoints(&context, nullptr, 11), 11);
  context.sizeTable[1] = 9;
  EXPECT_EQ(CssFontSizeToPoints(&context, "x-small", 12), 8) << "entries 1 apart give the first";
}

}  // namespace
}  // namespace vorta
