#include "render/styles/border_style.h"

#include <cstdio>
#include <cstring>

#include "foundation/base/le_bytes.h"
#include "foundation/base/session.h"
#include "foundation/elements/properties/record_fields.h"
#include "render/base/render_work.h"

namespace vorta {

namespace {

constexpr const char* kStyles[] = {"none", "solid", "double", "inset", "outset", "ridge", "groove", "dotted", "dashed"};
constexpr std::uint16_t kColorApplies = 0x0001;
constexpr const char* kGrey = "border-color:rgb(211,211,211);";
constexpr const char* kGreyRgba = "border-color:rgba(211,211,211,0.5);";

const char* StyleWord(std::uint16_t style) { return style < std::size(kStyles) ? kStyles[style] : "solid"; }

struct Sides {
  unsigned top, left, bottom, right;
  bool Equal() const { return top == left && left == bottom && bottom == right; }
  unsigned Sum() const { return top + left + bottom + right; }
};

Sides ReadSides(const std::uint8_t* r, std::size_t at) {
  return {GetU16(r, at), GetU16(r, at + 2), GetU16(r, at + 4), GetU16(r, at + 6)};
}

std::string Format(const char* format, unsigned a, unsigned b, unsigned c, unsigned d) {
  char text[96];
  std::snprintf(text, sizeof text, format, a, b, c, d);
  return text;
}

// "name:%upx;" for equal sides above 0, the four-value form when they
// differ and add up to more than 0, nothing otherwise.
std::string Spacing(const char* name, const Sides& s) {
  char text[96];
  if (s.Equal() && s.top > 0) {
    std::snprintf(text, sizeof text, "%s:%upx;", name, s.top);
    return text;
  }
  if (!s.Equal() && s.Sum() > 0) {
    std::snprintf(text, sizeof text, "%s: %upx %upx %upx %upx;", name, s.top, s.right, s.bottom, s.left);
    return text;
  }
  return {};
}

}  // namespace

std::string BorderStyleText(const std::uint8_t* r, std::uint32_t length, bool box, bool rgba,
                            std::uint32_t* shadows) {
  std::string css = " ";
  if (r == nullptr || length < border::kColor + 5) return css;
  const std::uint16_t style = GetU16(r, border::kStyle);
  const Sides widths = ReadSides(r, border::kThicknessTop);
  const bool shadow = (GetU16(r, border::kFlags) & border::kDropShadow) != 0;
  const unsigned shadowWidth = GetU16(r, border::kShadowWidth);
  const std::uint16_t colorFlags = GetU16(r, border::kColor);
  const unsigned red = r[border::kColor + 2], green = r[border::kColor + 3], blue = r[border::kColor + 4];
  const bool black = red == 0 && green == 0 && blue == 0;

  css += "border-style:";
  if (shadow && style <= 1) {
    css += "inset";
  } else if (style == 0) {
    css += "none";
  } else if (widths.Equal()) {
    css += StyleWord(style);
  } else {
    const char* word = StyleWord(style);
    for (unsigned side : {widths.top, widths.right, widths.bottom, widths.left}) {
      if (css.back() != ':') css += ' ';
      css += side == 0 ? "none" : word;
    }
  }
  css += ';';

  if (box && shadow) {
    if (shadows != nullptr) ++*shadows;
    char text[96];
    std::snprintf(text, sizeof text, "box-shadow: %upx %upx %upx #888888;", shadowWidth / 2, shadowWidth / 2,
                  shadowWidth / 3);
    css += text;
  }

  const char* grey = rgba ? kGreyRgba : kGrey;
  if (!shadow || !black) {
    if ((colorFlags & kColorApplies) != 0) {
      char text[64];
      std::snprintf(text, sizeof text, "border-color:rgb(%u,%u,%u);", red, green, blue);
      css += text;
    } else if (shadow && !box) {
      css += grey;
    }
  } else if (!box) {
    css += grey;  // a drop shadow in black
  }

  const char* four = "border-width: %upx %upx %upx %upx;";
  if (widths.Equal()) {
    if (box) css += Format(four, widths.top, widths.right, widths.bottom, widths.left);
    else if (shadow && shadowWidth < 12) css += Format(four, widths.top, 6, 6, widths.left);
    else css += Format("border-width:%upx;", widths.top, 0, 0, 0);
  } else if (shadow) {
    if (!box) css += "border-width:0px 6px 6px 0px;";
  } else {
    css += Format(four, widths.top, widths.right, widths.bottom, widths.left);
  }

  css += Spacing("margin", ReadSides(r, border::kOuterTop));
  css += Spacing("padding", ReadSides(r, border::kPaddingTop));
  return css;
}

Status WriteBorderStyle(const RecordNode* border, RenderContext* c, std::uint32_t) {
  if (c == nullptr || c->run.session == nullptr) return 0;
  const bool box = (c->css3Features & render_css3::kBox) != 0;
  const bool rgba = (c->css3Features & render_css3::kRgba) != 0;
  std::uint32_t shadows = 0;
  const std::string css = border != nullptr ? BorderStyleText(border->data, border->length, box, rgba, &shadows)
                                            : std::string(" ");
  if ((c->flags4 & rf4::kLogImprovements) != 0) {
    if (RenderWork* w = RunWork(c); w != nullptr) w->improvementCount = static_cast<std::uint16_t>(w->improvementCount + shadows);
  }
  char* scratch = c->run.session->ScratchText;
  const std::size_t n = css.size() < kSessionTextSize - 1 ? css.size() : kSessionTextSize - 1;
  std::memcpy(scratch, css.data(), n);
  scratch[n] = '\0';
  return 0;
}

}  // namespace vorta
