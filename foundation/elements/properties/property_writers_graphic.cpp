// Property writers of layers, horizontal rules, image maps, map areas,
// alternate texts and captions.
#include "foundation/elements/colors/colors.h"
#include "foundation/elements/properties/css_length.h"
#include "foundation/base/le_bytes.h"
#include "foundation/elements/properties/numeric.h"
#include "foundation/elements/properties/property_text.h"
#include "foundation/elements/properties/record_signatures.h"

namespace vorta {

namespace {

// Property indexes of the layer and horizontal-rule lists.
namespace layer_prop {
constexpr std::int32_t kTop = 0, kLeft = 1, kScheme = 8, kZIndex = 9, kBrowserLeft = 10,
                       kBrowserRight = 11;
}
namespace hr_prop {
constexpr std::int32_t kFitToWindow = 0, kNo3DShadow = 7, kUseColor = 8, kUseGradient = 9,
                       kWidth = 10, kHeight = 11;
}

std::string HexColorText(std::uint16_t index) {
  char out[kColorTextSize] = {};
  ColorIndexToText(index, out, kColorTextHex);
  return out;
}

bool Usable(const RecordRef* node, std::uint16_t signature, std::size_t minimum) {
  return node != nullptr && node->signature == signature && node->data.size() >= minimum;
}

}  // namespace

Status WriteLayerProperties(std::span<const std::uint8_t> rec, std::string& text,
                            std::int32_t selector, PropertyDoneFlags done) {
  using namespace property_text;
  if (rec.size() < positioning::kSize) return 0;
  const std::uint8_t* p = rec.data();
  auto wanted = [&](std::int32_t index) {
    return Asked(selector, kLayerAll, index) && !IsDone(done, index);
  };
  if (wanted(layer_prop::kZIndex)) {
    Append(text, Format("ZIndex=%d ", GetI32(p, positioning::kZIndex)));
    SetDone(done, layer_prop::kZIndex);
  }
  if (wanted(layer_prop::kScheme)) {
    const std::uint8_t scheme = p[positioning::kScheme];
    const char* word = scheme == 0   ? "static"
                       : scheme == 2 ? "relative"
                       : scheme == 3 ? "fixed"
                                     : "absolute";
    Append(text, Format("Scheme=%s ", word));
    SetDone(done, layer_prop::kScheme);
  }
  if (wanted(layer_prop::kBrowserLeft)) {
    Append(text, Format("BrowserLeftOffset=%ld ", static_cast<long>(TruncateTo<std::int32_t>(GetF64(
                                                      p, positioning::kBrowserLeftOffset)))));
    SetDone(done, layer_prop::kBrowserLeft);
  }
  if (wanted(layer_prop::kBrowserRight)) {
    Append(text,
           Format("BrowserRightOffset=%ld ", static_cast<long>(TruncateTo<std::int32_t>(
                                                 GetF64(p, positioning::kBrowserRightOffset)))));
    SetDone(done, layer_prop::kBrowserRight);
  }
  struct Side {
    std::int32_t index;
    const char* keyword;
    std::size_t offset;
  };
  for (const Side& side : {Side{layer_prop::kTop, "Top='", positioning::kTop},
                           Side{layer_prop::kLeft, "Left='", positioning::kLeft}}) {
    if (!wanted(side.index)) continue;
    std::string entry = side.keyword;
    FormatCssLength(ReadCssLength(p + side.offset), entry);
    entry += "' ";
    Append(text, entry);
    SetDone(done, side.index);
  }
  return 0;
}

Status WriteHorizontalRuleProperties(const RecordRef* rule, const RecordRef* next,
                                     std::string& text, std::int32_t selector,
                                     PropertyDoneFlags done) {
  using namespace property_text;
  if (!Usable(rule, SigHorizontalRule, hrule::kSize)) return 0;
  const std::uint8_t* p = rule->data.data();
  const std::uint32_t flags = GetU32(p, hrule::kFlags);
  auto yesNo = [&](std::int32_t index, std::uint32_t flag, const char* keyword) {
    if (flags & flag) {
      if (Asked(selector, kHRAll, index)) Append(text, Format("%s='Yes' ", keyword));
    } else if (selector == index) {
      Append(text, Format("%s='No' ", keyword));
    }
  };
  yesNo(hr_prop::kFitToWindow, hrule::kFitToWindow, "FitToWindow");
  yesNo(hr_prop::kNo3DShadow, hrule::kNo3DShadow, "No3DShadow");

  if (Asked(selector, kHRAll, hr_prop::kUseColor) && !IsDone(done, hr_prop::kUseColor)) {
    if (flags & hrule::kUseColor) {
      std::string color = HexColorText(GetU16(p, hrule::kColor));
      if (next != nullptr && next->signature == SigColor &&
          next->data.size() >= color_record::kSize) {
        const ColorValue value = ReadColorValue(next->data.data() + color_record::kValue);
        if (value.flags & kColorSystem) {
          color = "system";
        } else if (value.flags & kColorNone) {
          color = "none";
        }
      }
      Append(text, "Color='" + color + "' ");
    } else if (selector == hr_prop::kUseColor) {
      Append(text, "Color='none' ");
    }
    SetDone(done, hr_prop::kUseColor);
  }
  if (Asked(selector, kHRAll, hr_prop::kUseGradient) && !IsDone(done, hr_prop::kUseGradient)) {
    if (flags & hrule::kUseGradient) {
      Append(text, "GradientColor='" + HexColorText(GetU16(p, hrule::kGradient)) + "' ");
    } else if (selector == hr_prop::kUseGradient) {
      Append(text, "GradientColor='none' ");
    }
    SetDone(done, hr_prop::kUseGradient);
  }
  if (Asked(selector, kHRAll, hr_prop::kWidth)) {
    const std::uint16_t width = GetU16(p, hrule::kWidth);
    if (flags & hrule::kFitToWindow) {
      Append(text, Format("Width='%d%%' ", width));
    } else {
      Append(text, Format("Width='%3.1f' ", ToSingle(width / 1440.0)));
    }
  }
  if (Asked(selector, kHRAll, hr_prop::kHeight)) {
    Append(text, Format("Height='%3.1f' ", ToSingle(GetU16(p, hrule::kHeight) / 1440.0)));
  }
  return 0;
}

Status WriteImageMapName(const RecordRef* map, std::string& text, std::int32_t selector,
                         PropertyDoneFlags) {
  using namespace property_text;
  std::string_view name;
  if (!Usable(map, SigImageMap, image_map::kName) ||
      !TextField(map->data, image_map::kNameLength, image_map::kName, &name)) {
    return 0;
  }
  if (selector == kImageMapAll || selector == 0) QuotedEntry(text, "MapName=", name, 0);
  return 0;
}

Status WriteHotspotShapeProperties(const RecordRef* area, std::string& text, std::int32_t selector,
                                   PropertyDoneFlags) {
  using namespace property_text;
  if (!Usable(area, SigMapArea, map_area::kTabIndex + 2)) return 0;
  const std::uint8_t* p = area->data.data();
  if (selector == kMapAreaAll || selector == 6) {
    const std::uint16_t shape = GetU16(p, map_area::kShape);
    const char* word = shape == 2   ? "circle"
                       : shape == 3 ? "polygon"
                       : shape == 4 ? "default"
                                    : "rectangle";
    Append(text, Format("Shape=%s ", word));
  }
  if (selector == kMapAreaAll || selector == 7) {
    Append(text, Format("TabIndex=%d ", GetU16(p, map_area::kTabIndex)));
  }
  return 0;
}

Status WriteAltTextProperty(std::span<const std::uint8_t> rec, std::string& text,
                            std::int32_t selector, PropertyDoneFlags done) {
  using namespace property_text;
  std::string_view value;
  if (!Asked(selector, kGraphicAll, 0) || IsDone(done, 0) ||
      !TextField(rec, alt_text::kTextLength, alt_text::kText, &value)) {
    return 0;
  }
  QuotedEntry(text, "AltText=", value, 0);
  SetDone(done, 0);
  return 0;
}

Status WriteCaptionProperty(std::span<const std::uint8_t> rec, std::string& text,
                            std::int32_t selector, PropertyDoneFlags done) {
  using namespace property_text;
  std::string_view value;
  if (!Asked(selector, kGraphicAll, 1) || IsDone(done, 1) ||
      !TextField(rec, caption::kTextLength, caption::kText, &value)) {
    return 0;
  }
  QuotedEntry(text, "Caption=", value, 0);
  SetDone(done, 1);
  return 0;
}

}  // namespace vorta
