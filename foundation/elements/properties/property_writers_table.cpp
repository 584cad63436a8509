// Property writers of tables (extension, begin, timer and tab records) and
// of HTML attribute records.
#include "foundation/elements/colors/colors.h"
#include "foundation/elements/fonts/fontspec.h"
#include "foundation/base/le_bytes.h"
#include "foundation/elements/properties/numeric.h"
#include "foundation/elements/properties/property_text.h"

namespace vorta {

namespace {

// Property indexes of the table list.
namespace table_prop {
constexpr std::int32_t kTableWidth = 0, kRowDisplay = 1, kRowCycle = 2, kTransition = 3,
                       kCellBorderStyle = 4, kCellBorderColor = 5, kTableColorStyle = 6,
                       kTableColor = 7, kTableBodyColor = 8, kBorderEffects = 11, kTabsEqual = 26,
                       kTabsIndent = 27, kTabFont = 28;
}

// A table colour as text: the palette entry's hex text when the colour is
// one (black and index 0 excepted), else rgb().
std::string TableColorText(std::uint32_t rgb) {
  using namespace property_text;
  const std::uint16_t index = PaletteIndexOfRgb(rgb);
  if (index != 0 && rgb != 0) {
    char out[kColorTextSize] = {};
    ColorIndexToText(index, out, kColorTextHex);
    return out;
  }
  return Format("rgb(%u,%u,%u)", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// " TabSide=..." for tabs that are not on top (keyword form only).
std::string TabSideWords(std::uint32_t flags, std::uint32_t valueOnly) {
  if (valueOnly) return {};
  if (flags & table_ext::kTabsLeft) return " TabSide=LEFT";
  if (flags & table_ext::kTabsBottom) return " TabSide=BOTTOM";
  if (flags & table_ext::kTabsRight) return " TabSide=RIGHT";
  return {};
}

std::string RowDisplayWord(std::uint8_t rowDisplay, std::uint32_t flags, std::uint32_t valueOnly) {
  const char* transition = nullptr;
  switch (rowDisplay) {
    case table_ext::kAnimatedOnClick:
      transition = "ADVANCE_ON_CLICK";
      break;
    case table_ext::kAnimatedContinually:
      transition = "CONTINUALLY";
      break;
    case table_ext::kAnimatedOnce:
      transition = "ONCE";
      break;
    case table_ext::kAnimatedOnceOnClick:
      transition = "ONCE_ON_CLICK";
      break;
    case table_ext::kTabbed:
      return "TABBED" + TabSideWords(flags, valueOnly);
    case table_ext::kProgrammableRows:
      // Programmable tabs name their side too, so that it reads back.
      return (flags & table_ext::kTabsShown)
                 ? "PROGRAMMABLE_TABBED" + TabSideWords(flags, valueOnly)
                 : "PROGRAMMABLE";
    case table_ext::kCaptions:
      return "CAPTIONS";
    default:
      return "BASIC";
  }
  return valueOnly ? std::string("ANIMATED") : std::string("ANIMATED Transition=") + transition;
}

const char* ColorStyleWord(std::uint16_t flags) {
  if ((flags & table_begin::kColorStyles) == table_begin::kColorStyles) return "Solid";
  struct Style {
    std::uint16_t bit;
    const char* word;
  };
  static constexpr Style kStyles[] = {
      {table_begin::kAlternatingRows, "Alternating_Rows"},
      {table_begin::kAlternatingColumns, "Alternating_Columns"},
      {table_begin::kLeftTop, "Left_Top"},
      {table_begin::kLeft, "Left"},
      {table_begin::kRightTop, "Right_Top"},
      {table_begin::kRight, "Right"},
      {table_begin::kTop, "Top"},
  };
  for (const Style& s : kStyles) {
    if (flags & s.bit) return s.word;
  }
  return "NONE";
}

}  // namespace

Status WriteTableProperties(std::span<const std::uint8_t> rec, std::string& text,
                            std::int32_t selector, PropertyDoneFlags done,
                            std::uint32_t valueOnly) {
  using namespace property_text;
  if (rec.size() < table_ext::kFixedSize) return 0;
  const std::uint8_t* p = rec.data();
  const std::uint32_t flags = GetU32(p, table_ext::kFlags);
  auto wanted = [&](std::int32_t index) {
    return Asked(selector, kTableAll, index) && !IsDone(done, index);
  };

  if (wanted(table_prop::kTableWidth)) {
    const char* word = !(flags & table_ext::kAutoWidth)    ? "FIXED"
                       : (flags & table_ext::kWindowWidth) ? "FIT_TO_WINDOW"
                                                           : "FIT_WITH_MARGINS";
    Entry(text, "TableWidth=", word, valueOnly);
    SetDone(done, table_prop::kTableWidth);
  }
  if (wanted(table_prop::kRowDisplay)) {
    const std::uint8_t rowDisplay = p[table_ext::kRowDisplay];
    Entry(text, "RowDisplay=", RowDisplayWord(rowDisplay, flags, valueOnly), valueOnly);
    if (rowDisplay == table_ext::kAnimatedOnClick ||
        rowDisplay == table_ext::kAnimatedContinually || rowDisplay == table_ext::kAnimatedOnce ||
        rowDisplay == table_ext::kAnimatedOnceOnClick) {
      SetDone(done, table_prop::kTransition);
    }
    SetDone(done, table_prop::kRowDisplay);
  }
  if (wanted(table_prop::kTableBodyColor)) {
    Entry(text, "TableBodyColor=", TableColorText(GetU32(p, table_ext::kBodyColor)), valueOnly);
    SetDone(done, table_prop::kTableBodyColor);
  }
  if (wanted(table_prop::kTableColor)) {
    Entry(text, "TableColor=", TableColorText(GetU32(p, table_ext::kTableColor)), valueOnly);
    SetDone(done, table_prop::kTableColor);
  }
  if (!IsDone(done, table_prop::kCellBorderColor)) {
    const ColorValue border = ReadColorValue(p + table_ext::kCellBorderColor);
    const bool black = border.red == 0 && border.green == 0 && border.blue == 0;
    // A black border is left to the table begin record.
    if (selector == table_prop::kCellBorderColor || (selector == kTableAll && !black)) {
      Entry(text, "CellBorderColor=", Format("RGB%d,%d,%d", border.red, border.green, border.blue),
            valueOnly);
      SetDone(done, table_prop::kCellBorderColor);
    }
  }
  const bool shadow = (flags & table_ext::kDropShadow) != 0;
  if (selector == table_prop::kBorderEffects || (selector == kTableAll && shadow)) {
    Entry(text, "BorderEffects=", shadow ? "DROP_SHADOW" : "NONE", valueOnly);
    SetDone(done, table_prop::kBorderEffects);
  }
  return 0;
}

Status WriteTableBeginProperties(std::span<const std::uint8_t> rec, std::string& text,
                                 std::int32_t selector, PropertyDoneFlags done,
                                 std::uint32_t valueOnly) {
  using namespace property_text;
  if (rec.size() < table_begin::kSize) return 0;
  const std::uint16_t flags = GetU16(rec.data(), table_begin::kFlags);
  auto wanted = [&](std::int32_t index) {
    return Asked(selector, kTableAll, index) && !IsDone(done, index);
  };

  if (wanted(table_prop::kTableWidth)) {
    Entry(text, "TableWidth=", (flags & table_begin::kAutoWidth) ? "FIT_WITH_MARGINS" : "FIXED",
          valueOnly);
    SetDone(done, table_prop::kTableWidth);
  }
  if (wanted(table_prop::kRowDisplay)) {
    Entry(text, "RowDisplay=", "BASIC", valueOnly);
    SetDone(done, table_prop::kRowDisplay);
  }
  if (wanted(table_prop::kTableColorStyle)) {
    Entry(text, "TableColorStyle=", ColorStyleWord(flags), valueOnly);
    SetDone(done, table_prop::kTableColorStyle);
  }
  if (wanted(table_prop::kCellBorderStyle)) {
    if (flags & table_begin::kGrooveBorder) {
      Entry(text, "CellBorderStyle=", "GROOVE", valueOnly);
    } else if (flags & table_begin::kRidgeBorder) {
      Entry(text, "CellBorderStyle=", "RIDGE", valueOnly);
    } else if (selector == table_prop::kCellBorderStyle) {
      Entry(text, "CellBorderStyle=", "SOLID", valueOnly);
    }
    SetDone(done, table_prop::kCellBorderStyle);
  }
  if (wanted(table_prop::kCellBorderColor)) {
    Entry(text, "CellBorderColor=", "RGB0,0,0", valueOnly);
    SetDone(done, table_prop::kCellBorderColor);
  }
  return 0;
}

Status WriteRowCycleProperty(std::span<const std::uint8_t> rec, std::string& text,
                             std::int32_t selector, PropertyDoneFlags done,
                             std::uint32_t valueOnly) {
  using namespace property_text;
  if (rec.size() < table_timer::kSize || !Asked(selector, kTableAll, table_prop::kRowCycle))
    return 0;
  Entry(text, "RowCycleMilliseconds=",
        Format("%lu", static_cast<unsigned long>(GetU32(rec.data(), table_timer::kInterval))),
        valueOnly);
  SetDone(done, table_prop::kRowCycle);
  return 0;
}

Status WriteTabProperties(std::span<const std::uint8_t> rec, const FontTable* fonts,
                          std::string& text, std::int32_t selector, PropertyDoneFlags done,
                          std::uint32_t valueOnly) {
  using namespace property_text;
  if (rec.size() < tab_data::kFontBlockLength + 2) return 0;
  const std::uint8_t* p = rec.data();
  auto wanted = [&](std::int32_t index) {
    return Asked(selector, kTableAll, index) && !IsDone(done, index);
  };

  if (wanted(table_prop::kTabsIndent)) {
    const std::uint16_t indent = GetU16(p, tab_data::kIndent);
    if (indent != 0 || selector == table_prop::kTabsIndent) {
      const std::string inches = Format("%4.2f", ToSingle(indent / 1440.0));
      Entry(text, "TabIndent=", valueOnly ? inches : "\"" + inches + "\"", valueOnly);
    }
    SetDone(done, table_prop::kTabsIndent);
  }
  if (wanted(table_prop::kTabsEqual)) {
    const std::uint16_t equal = GetU16(p, tab_data::kEqualTabs);
    if (equal != 0 || selector == table_prop::kTabsEqual)
      Entry(text, "TabsEqual=", equal ? "Yes" : "No", valueOnly);
    SetDone(done, table_prop::kTabsEqual);
  }
  if (wanted(table_prop::kTabFont)) {
    if (GetU16(p, tab_data::kFontBlockLength) >= tab_data::kFontBlockMin &&
        rec.size() >= tab_data::kSize) {
      const FontId font = ReadFontId(p + tab_data::kFontId);
      const ColorValue color = ReadColorValue(p + tab_data::kFontColor);
      std::string description;
      DescribeFontAttributes(font, &color, fonts, description, chunk_member::kFont);
      Entry(text, "TabFont=", valueOnly ? description : "'" + description + "'", valueOnly);
    }
    SetDone(done, table_prop::kTabFont);
  }
  return 0;
}

Status WriteHtmlAttributeProperties(std::span<const std::uint8_t> rec, std::string& text,
                                    std::string_view prefix, std::int32_t selector,
                                    std::uint16_t firstIndex, std::uint16_t allSelector,
                                    PropertyDoneFlags done, std::uint32_t valueOnly) {
  using namespace property_text;
  if (rec.size() < html_attr::kFixedSize) return 0;
  for (std::size_t i = 0; i < html_attr::kCount; ++i) {
    if (IsDone(done, firstIndex + i)) return 0;  // only the element's first attribute record
  }
  static constexpr const char* kNames[html_attr::kCount] = {
      "HTMLId=", "HTMLClass=", "HTMLStyle=", "HTMLTitle=", "HTMLOther=", "HTMLName="};
  const std::uint8_t* p = rec.data();
  std::size_t at = html_attr::kStrings;
  for (std::size_t i = 0; i < html_attr::kCount; ++i) {
    const std::size_t length = GetU16(p, html_attr::kFirstLength + 2 * i);
    if (at + length > rec.size()) return 0;
    const std::string_view value(reinterpret_cast<const char*>(p + at), length);
    at += length;
    const bool all = selector == allSelector;
    if ((all && length > 0) || selector == static_cast<std::int32_t>(firstIndex + i)) {
      QuotedEntry(text, std::string(prefix) + kNames[i], value, valueOnly);
      SetDone(done, firstIndex + i);
    }
  }
  return 0;
}

}  // namespace vorta
