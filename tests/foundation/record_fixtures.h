// Builders of memory-form records for the property string tests.
#pragma once

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/elements/colors/colors.h"
#include "foundation/elements/properties/css_length.h"
#include "foundation/elements/fonts/fontspec.h"
#include "foundation/base/le_bytes.h"
#include "foundation/elements/properties/record_fields.h"
#include "foundation/elements/properties/record_signatures.h"

namespace vorta::fixture {

using Bytes = std::vector<std::uint8_t>;

// The vector's size and the stored 16-bit size agree only up to 65535, as the cast keeps the low
// 16 bits. size must be at least 4 to hold both header words. Everything after them starts as
// zero, so a field that no builder sets reads 0.
inline Bytes WordRecord(std::uint16_t signature, std::size_t size) {
  Bytes r(size, 0);
  PutU16(r.data(), 0, signature);
  PutU16(r.data(), 2, static_cast<std::uint16_t>(size));
  return r;
}

// The short header: one byte of signature, one byte of size. The casts drop the high bytes, so a
// size of 256 would be stored as 0.
inline Bytes ByteRecord(std::uint16_t signature, std::size_t size) {
  Bytes r(size, 0);
  r[0] = static_cast<std::uint8_t>(signature);
  r[1] = static_cast<std::uint8_t>(size);
  return r;
}

// By default every number is 0 and the border's flags say RGB, so a test sets only the fields it
// is about.
struct TableExt {
  std::uint32_t flags = 0;
  std::uint8_t rowDisplay = 0;
  std::uint16_t minRowHeight = 0;
  std::uint32_t bodyColor = 0;
  std::uint32_t tableColor = 0;
  ColorValue border{kColorRgb, 0, 0, 0, 0};
};

// capacity may exceed the fixed size to leave room behind the record, but must not be smaller: the
// field writes below get a bare pointer and cannot see where the vector ends.
inline Bytes TableExtension(const TableExt& t, std::size_t capacity = table_ext::kFixedSize) {
  Bytes r = WordRecord(SigTableExtension, capacity);
  // WordRecord stored the capacity as the length. With a capacity of kFixedSize + 8 the record
  // must still claim kFixedSize, the 8 spare bytes lying outside it.
  PutU16(r.data(), 2, table_ext::kFixedSize);
  PutU32(r.data(), table_ext::kFlags, t.flags);
  r[table_ext::kRowDisplay] = t.rowDisplay;
  PutU16(r.data(), table_ext::kMinRowHeight, t.minRowHeight);
  PutU32(r.data(), table_ext::kBodyColor, t.bodyColor);
  PutU32(r.data(), table_ext::kTableColor, t.tableColor);
  WriteColorValue(r.data() + table_ext::kCellBorderColor, t.border);
  return r;
}

inline Bytes TableBegin(std::uint16_t flags) {
  Bytes r = ByteRecord(SigTableBegin, table_begin::kSize);
  PutU16(r.data(), table_begin::kFlags, flags);
  return r;
}

inline Bytes TableTimer(std::uint32_t interval) {
  Bytes r = ByteRecord(SigTableTimer, table_timer::kSize);
  PutU32(r.data(), table_timer::kInterval, interval);
  return r;
}

// fontBlock decides only the stored block length, 14 or 0. Font and color are written either way,
// so a record can carry font bytes that its length word declares absent.
inline Bytes TabData(std::uint16_t equal, std::uint16_t indent, bool fontBlock, FontId font = {},
                     ColorValue color = {}) {
  Bytes r = WordRecord(SigTableTabData, tab_data::kSize);
  PutU16(r.data(), tab_data::kEqualTabs, equal);
  PutU16(r.data(), tab_data::kIndent, indent);
  PutU16(r.data(), tab_data::kFontBlockLength, fontBlock ? 14 : 0);
  WriteFontId(r.data() + tab_data::kFontId, font);
  WriteColorValue(r.data() + tab_data::kFontColor, color);
  return r;
}

// six must hold at least six strings; further ones are ignored. The texts follow the fixed part
// without terminators or padding: "ab", "", "c" and three empty ones give the lengths 2, 0, 1, 0,
// 0, 0 and the bytes "abc".
inline Bytes HtmlAttributes(const std::vector<std::string>& six,
                            std::uint16_t signature = SigHtmlAttributes) {
  Bytes r = WordRecord(signature, html_attr::kFixedSize);
  for (std::size_t i = 0; i < 6; ++i) {
    PutU16(r.data(), html_attr::kFirstLength + 2 * i, static_cast<std::uint16_t>(six[i].size()));
    // This may move the buffer, so r.data() is taken afresh for each write instead of being kept
    // in a pointer.
    r.insert(r.end(), six[i].begin(), six[i].end());
  }
  PutU16(r.data(), html_attr::kLength, static_cast<std::uint16_t>(r.size()));
  return r;
}

inline Bytes HorizontalRule(std::uint32_t flags, std::uint16_t width, std::uint16_t height,
                            std::uint16_t color, std::uint16_t gradient) {
  Bytes r = WordRecord(SigHorizontalRule, hrule::kSize);
  PutU32(r.data(), hrule::kFlags, flags);
  PutU16(r.data(), hrule::kWidth, width);
  PutU16(r.data(), hrule::kHeight, height);
  PutU16(r.data(), hrule::kColor, color);
  PutU16(r.data(), hrule::kGradient, gradient);
  return r;
}

inline Bytes ColorRecord(std::uint16_t flags) {
  Bytes r = ByteRecord(SigColor, color_record::kSize);
  WriteColorValue(r.data() + color_record::kValue, ColorValue{flags, 0, 0, 0, 0});
  return r;
}

inline Bytes Positioning(std::uint8_t scheme, std::int32_t z, CssLength top, CssLength left,
                         double bl, double br) {
  Bytes r = ByteRecord(SigPositioning, positioning::kSize);
  r[positioning::kScheme] = scheme;
  PutI32(r.data(), positioning::kZIndex, z);
  WriteCssLength(r.data() + positioning::kTop, top);
  WriteCssLength(r.data() + positioning::kLeft, left);
  PutF64(r.data(), positioning::kBrowserLeftOffset, bl);
  PutF64(r.data(), positioning::kBrowserRightOffset, br);
  return r;
}

// textAt is both the size of the fixed part and the start of the text, so the word at lengthAt
// must end at or before it. With textAt 8 and "abc" the length word is 3 and the record size 11;
// no terminator is added.
inline Bytes TextRecord(std::uint16_t signature, std::size_t lengthAt, std::size_t textAt,
                        std::string_view text) {
  Bytes r = WordRecord(signature, textAt);
  PutU16(r.data(), lengthAt, static_cast<std::uint16_t>(text.size()));
  r.insert(r.end(), text.begin(), text.end());
  PutU16(r.data(), 2, static_cast<std::uint16_t>(r.size()));
  return r;
}

inline Bytes MapArea(std::uint16_t shape, std::uint16_t tabIndex) {
  Bytes r = WordRecord(SigMapArea, map_area::kSize);
  PutU16(r.data(), map_area::kShape, shape);
  PutU16(r.data(), map_area::kTabIndex, tabIndex);
  return r;
}

inline Bytes Border() { return WordRecord(SigBorder, border::kSize); }

}  // namespace vorta::fixture
