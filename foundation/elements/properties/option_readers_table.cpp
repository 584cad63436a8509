// Table options: the table extension, tab data and table begin records.
#include <cstring>

#include "foundation/elements/colors/colors.h"
#include "foundation/base/le_bytes.h"
#include "foundation/elements/properties/numeric.h"
#include "foundation/elements/properties/option_readers.h"
#include "foundation/elements/properties/option_value.h"
#include "foundation/elements/colors/palette_table.h"
#include "foundation/elements/properties/record_fields.h"
#include "foundation/elements/properties/record_signatures.h"
#include "foundation/elements/colors/rgb_text.h"
#include "platform/core/log.h"

namespace vorta {

namespace {

class Bits32 {
 public:
  Bits32(std::uint8_t* p, std::size_t off) : p_(p), off_(off) {}
  std::uint32_t get() const { return GetU32(p_, off_); }
  void set(std::uint32_t bits) { PutU32(p_, off_, get() | bits); }
  void clear(std::uint32_t bits) { PutU32(p_, off_, get() & ~bits); }
  bool has(std::uint32_t bits) const { return (get() & bits) != 0; }

 private:
  std::uint8_t* p_;
  std::size_t off_;
};

void ParseExtension(KeldoSession* session, std::span<std::uint8_t> record, const char* options,
                    std::uint32_t initialise) {
  std::uint8_t* p = record.data();
  OptionReader opt(session, options);
  Bits32 flags(p, table_ext::kFlags);
  auto clearUnlessInit = [&](std::uint32_t bits) {
    if (!initialise) flags.clear(bits);
  };

  // 1. Row display.
  if (opt.Get("RowDisplay=")) {
    if (opt.Is("BASIC")) {
      p[table_ext::kRowDisplay] = table_ext::kBasic;
      clearUnlessInit(table_ext::kTabsShown);
    } else if (opt.Is("TABBED")) {
      p[table_ext::kRowDisplay] = table_ext::kTabbed;
      clearUnlessInit(table_ext::kTabsShown);
    } else if (opt.Is("TABBED_PROGRAMMABLE") || opt.Is("PROGRAMMABLE_TABBED")) {
      // The writer's spelling is read as well, so its strings read back.
      p[table_ext::kRowDisplay] = table_ext::kProgrammableRows;
      flags.set(table_ext::kTabsShown | table_ext::kProgrammable);
    } else if (opt.Is("PROGRAMMABLE")) {
      p[table_ext::kRowDisplay] = table_ext::kProgrammableRows;
      flags.set(table_ext::kProgrammable);
      clearUnlessInit(table_ext::kTabsShown);
    } else if (opt.Is("ANIMATED")) {
      if (!opt.Get("Transition=")) {
        p[table_ext::kRowDisplay] = table_ext::kAnimatedOnClick;
      } else if (opt.Is("ADVANCE_ON_CLICK")) {
        p[table_ext::kRowDisplay] = table_ext::kAnimatedOnClick;
      } else if (opt.Is("CONTINUALLY")) {
        p[table_ext::kRowDisplay] = table_ext::kAnimatedContinually;
      } else if (opt.Is("ONCE")) {
        p[table_ext::kRowDisplay] = table_ext::kAnimatedOnce;
      } else if (opt.Is("ONCE_ON_CLICK")) {
        p[table_ext::kRowDisplay] = table_ext::kAnimatedOnceOnClick;
      }
      clearUnlessInit(table_ext::kTabsShown);
    } else if (opt.Is("CAPTIONS")) {
      p[table_ext::kRowDisplay] = table_ext::kCaptions;
      clearUnlessInit(table_ext::kTabsShown);
    }
  } else if (opt.Get("TabSide=") && !flags.has(table_ext::kTabsShown)) {
    p[table_ext::kRowDisplay] = table_ext::kTabbed;
  }

  // 2. Tab side, for tabbed tables and tables with tabs shown.
  if ((p[table_ext::kRowDisplay] == table_ext::kTabbed || flags.has(table_ext::kTabsShown)) &&
      opt.Get("TabSide=")) {
    struct Side {
      const char* word;
      std::uint32_t bit;
    };
    static constexpr Side kSides[] = {{"Left", table_ext::kTabsLeft},
                                      {"Bottom", table_ext::kTabsBottom},
                                      {"Right", table_ext::kTabsRight}};
    for (const Side& side : kSides) {
      if (opt.Is(side.word)) {
        clearUnlessInit(table_ext::kTabSides & ~side.bit);
        flags.set(side.bit);
      }
    }
    if (opt.Is("Top")) clearUnlessInit(table_ext::kTabSides);
  }

  // 3. Drop shadow.
  if (opt.Get("BorderEffects=")) {
    if (opt.Is("DROP_SHADOW")) {
      flags.set(table_ext::kDropShadow);
    } else {
      flags.clear(table_ext::kDropShadow);
    }
  }

  // 4. Cell border colour.
  std::uint16_t index = 0;
  std::uint32_t rgb = 0;
  ColorValue border = ReadColorValue(p + table_ext::kCellBorderColor);
  if (opt.Get("CellBorderColor=") && ParseColor(opt.value(), &index, &rgb, nullptr) == 0) {
    if (rgb != 0) {
      flags.set(table_ext::kUseCellBorderColor);
    } else {
      flags.clear(table_ext::kUseCellBorderColor);
    }
    border.flags |= kColorRgb;
    SetRgb(border, rgb);
    WriteColorValue(p + table_ext::kCellBorderColor, border);
  } else if (initialise) {
    border.flags = kColorRgb;
    WriteColorValue(p + table_ext::kCellBorderColor, border);
  }

  // 5-7. Colours.
  if (initialise && opt.Get("TableColorStyle=") && !opt.Is("NONE")) {
    PutU32(p, table_ext::kTableColor, 0xC0C0C0);
    PutU32(p, table_ext::kBodyColor, 0x808080);
  }
  if (opt.Get("TableColor="))
    PutU32(p, table_ext::kTableColor, ParseRgbColor(opt.value(), nullptr));
  if (opt.Get("TableBodyColor="))
    PutU32(p, table_ext::kBodyColor, ParseRgbColor(opt.value(), nullptr));

  // 8. Minimum row height.
  if (opt.Get("MinRowHeight=")) PutU16(p, table_ext::kMinRowHeight, InchesToTwips(opt.Number()));

  // 9. Table name, padded to an even length.
  if (opt.Get("TableName=")) {
    const std::size_t length = std::strlen(opt.value());
    const std::size_t stored = length + (length & 1);
    if (table_ext::kFixedSize + stored > record.size() || stored > 0xFFFF - table_ext::kFixedSize) {
      LogMessage(0, "VORTA: Table name of %zu characters does not fit the table record; not set",
                 length);
    } else {
      std::memcpy(p + table_ext::kName, opt.value(), length);
      if (length & 1) p[table_ext::kName + length] = 0;
      PutU16(p, table_ext::kNameLength, static_cast<std::uint16_t>(stored));
      PutU16(p, table_ext::kLength, static_cast<std::uint16_t>(table_ext::kFixedSize + stored));
    }
  }

  // 10. Width: FIT... is automatic, FIT_TO_WINDOW also window-wide.
  if (opt.Get("TableWidth=")) {
    if (opt.StartsWith("FIT")) {
      flags.set(table_ext::kAutoWidth);
      if (opt.Is("FIT_TO_WINDOW")) {
        flags.set(table_ext::kWindowWidth);
      } else {
        clearUnlessInit(table_ext::kWindowWidth);
      }
    } else {
      clearUnlessInit(table_ext::kAutoWidth | table_ext::kWindowWidth);
    }
  }
}

Status ParseTabData(KeldoSession* session, const TabFontContext* tabFont,
                    std::span<std::uint8_t> record, const char* options, std::uint32_t initialise) {
  std::uint8_t* p = record.data();
  OptionReader opt(session, options);
  if (opt.Get("TabIndent=")) PutU16(p, tab_data::kIndent, InchesToTwips(opt.Number()));
  if (opt.Get("TabsEqual=")) PutU16(p, tab_data::kEqualTabs, opt.Is("YES") ? 1 : 0);

  if (GetU16(p, tab_data::kFontBlockLength) < tab_data::kFontBlockMin ||
      record.size() < tab_data::kSize || !opt.Get("TabFont=")) {
    return 0;
  }
  FontId font = ReadFontId(p + tab_data::kFontId);
  ColorValue color = ReadColorValue(p + tab_data::kFontColor);
  if (initialise) font = FontId{1, 0, 0, 10};
  FontSpecPair ownSpecs;
  FontSpecMaskPair ownMasks;
  FontSpecPair& specs = tabFont && tabFont->specs ? *tabFont->specs : ownSpecs;
  FontSpecMaskPair& masks = tabFont && tabFont->masks ? *tabFont->masks : ownMasks;
  Status status =
      ParseFontSpec(opt.value(), nullptr, tabFont ? tabFont->fonts : nullptr, specs, masks);
  if (status != 0) return status;

  std::uint32_t ownRgb = 0;
  std::uint32_t* currentRgb = tabFont && tabFont->currentRgb ? tabFont->currentRgb : &ownRgb;
  std::uint16_t highlights = color.flags & kHighlightBits;
  ApplyFontSpec(font, currentRgb, &highlights, specs[0], masks[0]);
  std::uint32_t rgb = *currentRgb;
  if (rgb == 0 && font.color < kPaletteSize) rgb = PaletteRgb(font.color);
  // The highlight of the label survives, so a described font reads back.
  color.flags = static_cast<std::uint16_t>(kColorRgb | (highlights & kHighlightBits));
  SetRgb(color, rgb);
  if (font.pointSize == 0) font.pointSize = 10;
  WriteFontId(p + tab_data::kFontId, font);
  WriteColorValue(p + tab_data::kFontColor, color);
  return 0;
}

void ParseTableBegin(KeldoSession* session, std::span<std::uint8_t> record, const char* options,
                     std::uint32_t initialise) {
  std::uint8_t* p = record.data();
  OptionReader opt(session, options);
  std::uint16_t flags = GetU16(p, table_begin::kFlags);
  auto set = [&flags](std::uint16_t bits) { flags = static_cast<std::uint16_t>(flags | bits); };
  auto clear = [&flags](std::uint16_t bits) { flags = static_cast<std::uint16_t>(flags & ~bits); };

  if (opt.Get("TableWidth=")) {
    if (opt.StartsWith("FIT")) {
      set(table_begin::kAutoWidth);
    } else if (!initialise) {
      clear(table_begin::kAutoWidth);
    }
  }
  if (opt.Get("RowDisplay=")) {
    if (opt.Is("BASIC")) {
      clear(table_begin::kNotBasic);
    } else {
      set(table_begin::kNotBasic);
    }
  } else if (opt.Get("TabSide=")) {
    set(table_begin::kNotBasic);
  }
  if (opt.Get("CellBorderStyle=")) {
    if (opt.StartsWith("Groove") || opt.StartsWith("Emboss")) {
      set(table_begin::kGrooveBorder);
    } else if (opt.StartsWith("Ridge") || opt.StartsWith("Extrude")) {
      set(table_begin::kRidgeBorder);
    } else {
      clear(table_begin::kGrooveBorder | table_begin::kRidgeBorder);
    }
  }
  if (opt.Get("TableColorStyle=")) {
    struct Style {
      const char* word;
      std::uint16_t bit;
    };
    static constexpr Style kStyles[] = {
        {"ALTERNATING_ROWS", table_begin::kAlternatingRows},
        {"ALTERNATING_COLUMNS", table_begin::kAlternatingColumns},
        {"LEFT_TOP", table_begin::kLeftTop},
        {"LEFT", table_begin::kLeft},
        {"RIGHT_TOP", table_begin::kRightTop},
        {"RIGHT", table_begin::kRight},
        {"TOP", table_begin::kTop},
    };
    if (opt.Is("NONE")) {
      clear(table_begin::kColorStyles);
    } else if (opt.Is("SOLID")) {
      set(table_begin::kColorStyles);
    } else {
      for (const Style& s : kStyles) {
        if (opt.Is(s.word)) set(s.bit);
      }
    }
  }
  PutU16(p, table_begin::kFlags, flags);
}

}  // namespace

std::uint16_t InchesToTwips(double inches) {
  const double twips = inches * 1440.0;
  const double whole = std::round(twips);
  return TruncateToU16Bits(std::fabs(twips - whole) < 1e-6 ? whole : twips);
}

Status ParseTableOptions(KeldoSession* session, const TabFontContext* tabFont,
                         std::uint16_t signature, std::span<std::uint8_t> record,
                         const char* options, std::uint32_t initialise) {
  switch (signature) {
    case SigTableExtension:
      if (record.size() >= table_ext::kFixedSize)
        ParseExtension(session, record, options, initialise);
      return 0;
    case SigTableTabData:
      if (record.size() >= tab_data::kFontBlockLength + 2) {
        return ParseTabData(session, tabFont, record, options, initialise);
      }
      return 0;
    case SigTableBegin:
    case SigTableBegin2:
      if (record.size() >= table_begin::kSize)
        ParseTableBegin(session, record, options, initialise);
      return 0;
    case SigBorder:
      return ParseBorderOptions(session, signature, record, options, initialise);
    default:
      return 0;
  }
}

}  // namespace vorta
