// Memory forms of the structures of a view's stored design: the view
// format ("$ViewFormat": header 42, table format 29, column formats 30,
// second table format 43, second column formats 428, third table format
// 707) and the collation ("$Collation": header 59, descriptors 60). Each
// struct is the memory form that OdsRead fills and OdsWrite reads for its
// type code (ods_table.h); the sizes are checked against OdsMemSize.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorta {

// A colour of the third table format: flags (0x0001 the bytes are RGB),
// then red, green, blue and a spare byte.
struct ViewColor {
  std::uint16_t flags = 0;
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t spare = 0;
};
static_assert(sizeof(ViewColor) == 6);

// 42: the first two bytes of the view format; 29 starts with them too.
struct ViewFormatHeader {
  std::uint8_t version = 1;  // 1 is the only version
  std::uint8_t flags = 0;    // high nibble: the view class, 0 = a table view
};
static_assert(sizeof(ViewFormatHeader) == 2);

// 29.
struct ViewTableFormat {
  ViewFormatHeader header;
  std::uint16_t columns = 0;
  std::uint16_t itemSequence = 0;
  std::uint16_t tableFlags = 0;   // 0x80: alternate rows take the alternate colour
  std::uint16_t tableFlags2 = 0;
};
static_assert(sizeof(ViewTableFormat) == 10);

// The view's 4-byte font: face, attribute bits (0x01 bold, 0x02 italic),
// palette colour index, point size.
struct ViewFont {
  std::uint8_t face = 0;
  std::uint8_t attributes = 0;
  std::uint8_t color = 0;
  std::uint8_t pointSize = 0;
};
static_assert(sizeof(ViewFont) == 4);

// 30.
struct ViewColumnFormat {
  std::uint16_t signature = 0x4356;
  std::uint16_t flags1 = 0;  // view_column1 bits
  std::uint16_t nameSize = 0;
  std::uint16_t titleSize = 0;
  std::uint16_t formulaSize = 0;
  std::uint16_t constantSize = 0;
  std::uint16_t displayWidth = 0;
  ViewFont font;
  std::uint16_t flags2 = 0;  // view_column2 bits
  std::uint8_t numberFormat[4] = {};  // digits, format, attributes, spare (platform/time/number_text.h)
  std::uint8_t timeFormat[4] = {};    // date, time, zone, structure (platform/time/timedate.h)
  std::uint16_t dataType = 0;
  std::uint16_t spare = 0;
};
static_assert(sizeof(ViewColumnFormat) == 32);
static_assert(offsetof(ViewColumnFormat, font) == 14 && offsetof(ViewColumnFormat, flags2) == 18);

namespace view_column1 {
constexpr std::uint16_t kSorted = 0x01;
constexpr std::uint16_t kCategorized = 0x02;
constexpr std::uint16_t kDescending = 0x04;
constexpr std::uint16_t kHidden = 0x08;
constexpr std::uint16_t kResponse = 0x10;
constexpr std::uint16_t kIcon = 0x40;
}  // namespace view_column1

namespace view_column2 {
constexpr std::uint16_t kAlignment = 0x0003;  // 0 left, 1 right, 2 centre, 3 justify
constexpr std::uint16_t kSubtotal = 0x003C;
constexpr std::uint16_t kShowValuesAsLinks = 0x2000;
}  // namespace view_column2

// 43.
struct ViewTableFormat2 {
  std::uint16_t word0 = 0;
  std::uint16_t background = 0;  // palette index of the rows
  std::uint16_t word4 = 0;
  std::uint16_t word6 = 0;       // memory-form gap before the u32
  std::uint32_t titleFont = 0;   // bytes 8-11
  std::uint32_t dword12 = 0;
  std::uint32_t dword16 = 0;
  std::uint16_t word20 = 0;
  std::uint8_t alternate = 0;    // palette index of the alternate rows
  std::uint8_t byte23 = 0;
  std::uint16_t words24[3] = {};
  std::uint8_t wideTitles = 0;
  std::uint8_t byte31 = 0;
  std::uint16_t words32[4] = {};
};
static_assert(sizeof(ViewTableFormat2) == 40);
static_assert(offsetof(ViewTableFormat2, titleFont) == 8 && offsetof(ViewTableFormat2, alternate) == 22);

// 428.
struct ViewColumnFormat2 {
  std::uint16_t flags = 0;  // view_column3 bits
  std::uint16_t hideWhenSize = 0;
  std::uint16_t twistieSize = 0;
  std::uint16_t spare[5] = {};
};
static_assert(sizeof(ViewColumnFormat2) == 16);

namespace view_column3 {
constexpr std::uint16_t kFlatInV5 = 0x0001;
constexpr std::uint16_t kHideWhenFormula = 0x0008;
constexpr std::uint16_t kTwistieResource = 0x0010;
constexpr std::uint16_t kColor = 0x0020;
constexpr std::uint16_t kUserDefinableColor = 0x0200;
constexpr std::uint16_t kHideInR5 = 0x0400;
}  // namespace view_column3

// 707.
struct ViewTableFormat3 {
  std::uint16_t words0[4] = {};
  ViewColor background;  // bytes 8-13
  ViewColor alternate;   // bytes 14-19
  std::uint16_t words20[10] = {};
  ViewColor third;       // bytes 40-45
  std::uint16_t spare = 0;
};
static_assert(sizeof(ViewTableFormat3) == 48);
static_assert(offsetof(ViewTableFormat3, alternate) == 14 && offsetof(ViewTableFormat3, third) == 40);

// 59.
struct CollationHeader {
  std::uint16_t size = 0;   // the whole collation value after its type word
  std::uint16_t count = 0;  // descriptors
  std::uint8_t flags = 0;
  std::uint8_t signature = 0x44;
};
static_assert(sizeof(CollationHeader) == 6);

// 60.
struct CollateDescriptor {
  std::uint8_t flags = 0x08;  // 0x01: descending
  std::uint8_t signature = 0x66;
  std::uint8_t keyType = 0;   // 7: a categorized column
  std::uint8_t spare = 0;     // memory-form gap
  std::uint16_t nameOffset = 0;
  std::uint16_t nameSize = 0;
};
static_assert(sizeof(CollateDescriptor) == 8);

}  // namespace vorta
