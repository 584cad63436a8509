/*
 * Builds border records byte by byte and compares the CSS text that BorderStyleText derives from
 * them. A Border holds the values as plain members, Record writes them at the border:: offsets,
 * and Css hands the bytes on with the two switches, so a case sets only the members it is about.
 * The comparison covers the whole string, so the order of the declarations, the leading space and
 * the spaces inside the four-value forms all count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "foundation/elements/properties/record_fields.h"
#include "render/styles/border_style.h"

namespace vorta {
namespace {

struct Border {
  std::uint16_t style = 1;
  std::uint16_t top = 1, left = 1, bottom = 1, right = 1;
  unsigned shadow = 0;  // 0: none, else its width
  bool colored = false;
  std::uint8_t rgb[3] = {0, 0, 0};
  // Index 1 is the left side in both arrays, while CSS names left last: inner[1] = 3 comes out as
  // padding: 0px 0px 0px 3px.
  std::uint16_t outer[4] = {0, 0, 0, 0};
  std::uint16_t inner[4] = {0, 0, 0, 0};
  std::vector<std::uint8_t> Record() const {
    std::vector<std::uint8_t> r(border::kSize, 0);
    PutU16(r.data(), 0, 0xFFFC);
    PutU16(r.data(), 2, border::kSize);
    PutU16(r.data(), border::kStyle, style);
    PutU16(r.data(), border::kThicknessTop, top);
    PutU16(r.data(), border::kThicknessLeft, left);
    PutU16(r.data(), border::kThicknessBottom, bottom);
    PutU16(r.data(), border::kThicknessRight, right);
    // Flag and width are written together; a width of 0 leaves both fields zero.
    if (shadow != 0) {
      PutU16(r.data(), border::kFlags, border::kDropShadow);
      PutU16(r.data(), border::kShadowWidth, static_cast<std::uint16_t>(shadow));
    }
    for (int i = 0; i < 4; ++i) {
      PutU16(r.data(), border::kOuterTop + 2 * i, outer[i]);
      PutU16(r.data(), border::kPaddingTop + 2 * i, inner[i]);
    }
    // A word that tells whether a color is given, then red, green and blue in the three bytes
    // after it.
    PutU16(r.data(), border::kColor, colored ? 1 : 0);
    for (int i = 0; i < 3; ++i) r[border::kColor + 2 + i] = rgb[i];
    return r;
  }
};

std::string Css(const Border& b, bool box, bool rgba, std::uint32_t* shadows = nullptr) {
  const std::vector<std::uint8_t> r = b.Record();
  return BorderStyleText(r.data(), static_cast<std::uint32_t>(r.size()), box, rgba, shadows);
}

TEST(BorderStyle, DeclarationsForTheCases) {
  Border blue;
  blue.colored = true;
  blue.rgb[2] = 255;
  EXPECT_EQ(Css(blue, false, false), " border-style:solid;border-color:rgb(0,0,255);border-width:1px;");
  EXPECT_EQ(Css(blue, true, false), " border-style:solid;border-color:rgb(0,0,255);border-width: 1px 1px 1px 1px;");

  Border dotted;
  dotted.style = 7;
  dotted.top = 2;
  dotted.left = 0;
  dotted.bottom = 2;
  dotted.right = 0;
  // A side of thickness 0 gets the style none as well as the width 0px.
  EXPECT_EQ(Css(dotted, false, false), " border-style:dotted none dotted none;border-width: 2px 0px 2px 0px;");

  Border shadow;
  shadow.shadow = 8;
  std::uint32_t shadows = 0;
  EXPECT_EQ(Css(shadow, true, false, &shadows),
            " border-style:inset;box-shadow: 4px 4px 2px #888888;border-width: 1px 1px 1px 1px;");
  EXPECT_EQ(shadows, 1u);
  // Without the box form the shadow goes into the border itself: the right and bottom sides grow
  // from 1px to 6px.
  EXPECT_EQ(Css(shadow, false, true),
            " border-style:inset;border-color:rgba(211,211,211,0.5);border-width: 1px 6px 6px 1px;");
  Border wide = shadow;
  wide.top = wide.left = wide.bottom = wide.right = 12;
  wide.shadow = 12;
  // Sides already 12 thick are not widened by a shadow of 12, so they stay equal and the
  // single-value width is used.
  EXPECT_EQ(Css(wide, false, false), " border-style:inset;border-color:rgb(211,211,211);border-width:12px;");

  Border spaced;
  spaced.style = 9;
  for (int i = 0; i < 4; ++i) spaced.outer[i] = 5;
  spaced.inner[1] = 3;
  EXPECT_EQ(Css(spaced, false, false), " border-style:solid;border-width:1px;margin:5px;padding: 0px 0px 0px 3px;");
  Border none;
  none.style = 0;
  EXPECT_EQ(Css(none, false, false), " border-style:none;border-width:1px;");

  EXPECT_EQ(BorderStyleText(nullptr, 0, true, true, nullptr), " ");
}

}  // namespace
}  // namespace vorta
