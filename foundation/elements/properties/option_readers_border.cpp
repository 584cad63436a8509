// Border, horizontal rule and HTML attribute options.
#include <cmath>
#include <cstring>
#include <string>

#include "foundation/elements/colors/colors.h"
#include "foundation/base/le_bytes.h"
#include "foundation/elements/properties/numeric.h"
#include "foundation/elements/properties/option_readers.h"
#include "foundation/elements/properties/option_value.h"
#include "foundation/elements/properties/record_fields.h"
#include "foundation/elements/properties/record_signatures.h"
#include "platform/core/log.h"
#include "platform/text/ascii_case.h"
#include "platform/text/xlate.h"

namespace vorta {

namespace {

constexpr std::size_t kComposedNameMax = 31;

}  // namespace

std::uint16_t ParseBorderThickness(const char* text, std::uint16_t fallback) {
  if (text == nullptr) return fallback;
  if (AsciiEqualNoCase(text, "thin")) return 2;
  if (AsciiEqualNoCase(text, "medium")) return 4;
  if (AsciiEqualNoCase(text, "thick")) return 6;

  // The number, then the unit that follows it: "2 points" is no unit.
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  if (end == text) return fallback;
  const char* unit = end;
  while (*unit == ' ') ++unit;
  std::size_t unitLength = 0;
  while (IsAsciiLetter(unit[unitLength])) ++unitLength;
  const std::string_view u(unit, unitLength);
  struct Unit {
    const char* name;
    float factor;  // inches per unit
  };
  static constexpr Unit kUnits[] = {{"in", 1.0f},         {"cm", 0.3937008f}, {"mm", 0.03937008f},
                                    {"pt", 0.013888889f}, {"em", 0.15f},      {"ex", 0.15f}};
  for (const Unit& k : kUnits) {
    if (u == k.name)
      return TruncateToU16Bits(value * static_cast<double>(k.factor) * 1440.0 / 15.0);
  }
  if (u == "px") return TruncateToU16Bits(std::trunc(value));
  const std::size_t length = std::strlen(text);
  if (unitLength == 0 && IsAsciiDigit(text[0]) && IsAsciiDigit(text[length - 1])) {
    const long whole = std::strtol(text, nullptr, 10);
    if (whole > 0) return static_cast<std::uint16_t>(whole);
  }
  return fallback;
}

Status ParseBorderOptions(KeldoSession* session, std::uint16_t signature,
                          std::span<std::uint8_t> record, const char* options,
                          std::uint32_t initialise) {
  if (signature != SigBorder || record.size() < border::kSize) return 0;
  std::uint8_t* p = record.data();
  OptionReader opt(session, options);
  const std::size_t kSides[4] = {border::kThicknessTop, border::kThicknessLeft,
                                 border::kThicknessBottom, border::kThicknessRight};
  if (initialise) {
    PutU16(p, border::kShadowWidth, 12);
    for (std::size_t side : kSides) PutU16(p, side, 0);
  }

  if (opt.Get("BorderStyle=")) {
    static constexpr const char* kStyles[] = {"NONE",   "SOLID",   "DOUBLE", "INSET",
                                              "OUTSET", "RIDGE",   "GROOVE", "DOTTED",
                                              "DASHED", "PICTURE", "IMAGE",  "GRAPHIC"};
    for (std::uint16_t i = 0; i < 12; ++i) {
      if (!opt.Is(kStyles[i])) continue;
      const std::uint16_t style = i == 11 ? 10 : i;  // GRAPHIC is IMAGE
      PutU16(p, border::kStyle, style);
      if (style == 0) {
        for (std::size_t side : kSides) PutU16(p, side, 0);
      }
      break;
    }
  }

  const char* kSideNames[4] = {"BorderThicknessTop=", "BorderThicknessLeft=",
                               "BorderThicknessBottom=", "BorderThicknessRight="};
  for (int i = 0; i < 4; ++i) {
    if (opt.Get(kSideNames[i]) || opt.Get("BorderThickness=")) {
      PutU16(p, kSides[i], ParseBorderThickness(opt.value(), 0));
    }
  }
  struct Outer {
    const char* name;
    std::size_t offset;
  };
  for (const Outer& o :
       {Outer{"OuterBottom=", border::kOuterBottom}, Outer{"OuterTop=", border::kOuterTop},
        Outer{"OuterLeft=", border::kOuterLeft}, Outer{"OuterRight=", border::kOuterRight}}) {
    if (opt.Get(o.name)) PutU16(p, o.offset, ParseBorderThickness(opt.value(), 0));
  }

  if (opt.Get("BorderEffects=")) {
    const std::uint16_t flags = GetU16(p, border::kFlags);
    if (opt.Is("DROP_SHADOW")) {
      PutU16(p, border::kFlags, static_cast<std::uint16_t>(flags | border::kDropShadow));
      if (opt.Get("BorderShadow=")) {
        PutU16(p, border::kShadowWidth, static_cast<std::uint16_t>(opt.Whole()));
      } else if (initialise) {
        PutU16(p, border::kShadowWidth, 12);
      }
    } else if (opt.Is("NONE")) {
      PutU16(p, border::kFlags, static_cast<std::uint16_t>(flags & ~border::kDropShadow));
      PutU16(p, border::kShadowWidth, 0);
    }
  }

  std::uint16_t index = 0;
  std::uint32_t rgb = 0;
  if (opt.Get("BorderColor=") && ParseColor(opt.value(), &index, &rgb, nullptr) == 0) {
    ColorValue color = ReadColorValue(p + border::kColor);
    color.flags |= kColorRgb;
    SetRgb(color, rgb);
    WriteColorValue(p + border::kColor, color);
  }

  for (const Outer& o :
       {Outer{"PaddingLeft=", border::kPaddingLeft}, Outer{"PaddingRight=", border::kPaddingRight},
        Outer{"PaddingTop=", border::kPaddingTop},
        Outer{"PaddingBottom=", border::kPaddingBottom}}) {
    if (opt.Get(o.name)) PutU16(p, o.offset, static_cast<std::uint16_t>(opt.Whole()));
  }
  return 0;
}

Status ParseHorizontalRuleOptions(KeldoSession* session, std::uint16_t signature,
                                  std::span<std::uint8_t> record, const char* options) {
  if (signature != SigHorizontalRule || record.size() < hrule::kSize) return 0;
  std::uint8_t* p = record.data();
  OptionReader opt(session, options);
  std::uint32_t flags = GetU32(p, hrule::kFlags);
  auto yesNo = [&](const char* name, std::uint32_t bit) {
    if (!opt.Get(name)) return;
    if (opt.Is("Yes")) flags |= bit;
    if (opt.Is("No")) flags &= ~bit;
  };
  yesNo("FitToWindow=", hrule::kFitToWindow);
  yesNo("No3DShadow=", hrule::kNo3DShadow);

  auto color = [&](const char* name, std::size_t offset, std::uint32_t bit) {
    if (!opt.Get(name)) return;
    if (opt.Is("none")) {
      PutU16(p, offset, hrule::kNoColor);
      flags &= ~bit;
      return;
    }
    if (opt.Is("system")) {
      // A system colour lives in the colour record after the rule; the
      // rule itself only uses its colour.
      flags |= bit;
      return;
    }
    std::uint16_t index = 0;
    std::uint32_t rgb = 0;
    if (ParseColor(opt.value(), &index, &rgb, nullptr) == 0) {
      PutU16(p, offset, index);
      flags |= bit;
    }
  };
  color("Color=", hrule::kColor, hrule::kUseColor);
  color("GradientColor=", hrule::kGradient, hrule::kUseGradient);
  PutU32(p, hrule::kFlags, flags);
  return 0;
}

std::uint32_t ReadHtmlAttributeOptions(KeldoSession* session, std::span<std::uint8_t> record,
                                       const char* prefix, const char* options, OptionTextSet set) {
  if (prefix == nullptr) prefix = "";
  if (record.size() < html_attr::kFixedSize ||
      std::strlen(prefix) + std::strlen("HTMLStyle=") > kComposedNameMax) {
    return 0;
  }
  static constexpr const char* kNames[html_attr::kCount] = {
      "HTMLID=", "HTMLClass=", "HTMLStyle=", "HTMLTitle=", "HTMLOther=", "HTMLName="};
  std::uint8_t* p = record.data();
  OptionReader opt(session, options);
  std::uint32_t given = 0;
  std::size_t at = html_attr::kStrings;
  for (std::size_t i = 0; i < html_attr::kCount; ++i) {
    const std::string name = std::string(prefix) + kNames[i];
    bool present = opt.Get(name.c_str());
    if (!present && i == html_attr::kCount - 1)
      present = opt.Get((std::string(prefix) + "Name=").c_str());
    const std::string value = !present ? std::string() : set == OptionTextSet::kHost ? ToPlatform(opt.value())
                                                                                     : std::string(opt.value());
    std::size_t length = value.size();
    if (length > 0 && (at + length > record.size() || at + length > 0xFFFF)) {
      LogMessage(0, "VORTA: HTML attribute %s of %zu characters does not fit the record; not set",
                 name.c_str(), length);
      length = 0;
    }
    PutU16(p, html_attr::kFirstLength + 2 * i, static_cast<std::uint16_t>(length));
    if (length > 0) {
      std::memcpy(p + at, value.data(), length);
      at += length;
      given = 1;
    }
  }
  PutU16(p, html_attr::kLength, static_cast<std::uint16_t>(at));
  return given;
}

}  // namespace vorta
