// Memory-form field offsets of the records that element property strings
// describe: positioning, horizontal rule, table extension, table begin, table
// timer, tab data, HTML attributes, alternate text, caption, image map, map
// area, border and keyword-field records.
//
// Offsets count from the first byte of the record, header included. Records
// stay byte buffers; read and write them with le_bytes.h. The record layer
// shares these layouts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vorta {

// A record in memory form: its signature and its bytes (header included).
struct RecordRef {
  std::uint16_t signature = 0;
  std::span<const std::uint8_t> data;
};

// Positioning record (SigPositioning), 120 bytes.
namespace positioning {
constexpr std::size_t kScheme = 2;  // u8: 0 static, 1 absolute, 2 relative, 3 fixed
constexpr std::size_t kZIndex = 4;  // i32
constexpr std::size_t kTop = 8;     // CssLength
constexpr std::size_t kLeft = 32;
constexpr std::size_t kBottom = 56;
constexpr std::size_t kRight = 80;
constexpr std::size_t kBrowserLeftOffset = 104;   // f64
constexpr std::size_t kBrowserRightOffset = 112;  // f64
constexpr std::size_t kSize = 120;
}  // namespace positioning

// Horizontal rule record (SigHorizontalRule), 16 bytes.
namespace hrule {
constexpr std::size_t kFlags = 4;      // u32
constexpr std::size_t kWidth = 8;      // u16 twips, or percent with kFitToWindow
constexpr std::size_t kHeight = 10;    // u16 twips
constexpr std::size_t kColor = 12;     // u16 palette index, 0xFFFF none
constexpr std::size_t kGradient = 14;  // u16 palette index, 0xFFFF none
constexpr std::size_t kSize = 16;
constexpr std::uint32_t kUseColor = 0x1;
constexpr std::uint32_t kUseGradient = 0x2;
constexpr std::uint32_t kFitToWindow = 0x4;
constexpr std::uint32_t kNo3DShadow = 0x8;
constexpr std::uint16_t kNoColor = 0xFFFF;
}  // namespace hrule

// Colour record (SigColor): byte signature, byte length, ColorValue at 2,
// gradient ColorValue at 8 when the length is 14.
namespace color_record {
constexpr std::size_t kValue = 2;
constexpr std::size_t kGradient = 8;
constexpr std::size_t kSize = 8;
constexpr std::size_t kSizeWithGradient = 14;
}  // namespace color_record

// Table extension record (SigTableExtension), 48-byte fixed part, then the name.
namespace table_ext {
constexpr std::size_t kLength = 2;            // u16 record length
constexpr std::size_t kFlags = 4;             // u32
constexpr std::size_t kRowDisplay = 20;       // u8
constexpr std::size_t kMinRowHeight = 22;     // u16 twips
constexpr std::size_t kBodyColor = 28;        // u32 RGB, red low
constexpr std::size_t kTableColor = 32;       // u32 RGB, red low
constexpr std::size_t kCellBorderColor = 36;  // ColorValue
constexpr std::size_t kNameLength = 42;       // u16
constexpr std::size_t kName = 48;
constexpr std::size_t kFixedSize = 48;
constexpr std::uint32_t kAutoWidth = 0x1;
constexpr std::uint32_t kDropShadow = 0x4;
constexpr std::uint32_t kProgrammable = 0x8;
constexpr std::uint32_t kUseCellBorderColor = 0x20;
constexpr std::uint32_t kWindowWidth = 0x40;
constexpr std::uint32_t kTabsShown = 0x80;
constexpr std::uint32_t kTabsLeft = 0x100;
constexpr std::uint32_t kTabsBottom = 0x200;
constexpr std::uint32_t kTabsRight = 0x400;
constexpr std::uint32_t kTabSides = kTabsLeft | kTabsBottom | kTabsRight;
// Row display values.
constexpr std::uint8_t kBasic = 0;
constexpr std::uint8_t kAnimatedOnClick = 1;
constexpr std::uint8_t kAnimatedContinually = 2;
constexpr std::uint8_t kAnimatedOnce = 3;
constexpr std::uint8_t kTabbed = 4;
constexpr std::uint8_t kProgrammableRows = 5;
constexpr std::uint8_t kAnimatedOnceOnClick = 6;
constexpr std::uint8_t kCaptions = 8;
}  // namespace table_ext

// Table begin record (SigTableBegin, SigTableBegin2), 14 bytes.
namespace table_begin {
constexpr std::size_t kFlags = 12;  // u16
constexpr std::size_t kSize = 14;
constexpr std::uint16_t kAutoWidth = 0x1;
constexpr std::uint16_t kGrooveBorder = 0x4;
constexpr std::uint16_t kRidgeBorder = 0x8;
constexpr std::uint16_t kNotBasic = 0x40;
constexpr std::uint16_t kLeftTop = 0x80;
constexpr std::uint16_t kTop = 0x100;
constexpr std::uint16_t kLeft = 0x200;
constexpr std::uint16_t kAlternatingColumns = 0x400;
constexpr std::uint16_t kAlternatingRows = 0x800;
constexpr std::uint16_t kRightTop = 0x2000;
constexpr std::uint16_t kRight = 0x4000;
constexpr std::uint16_t kColorStyles = 0x6F80;  // all seven: a solid colour
}  // namespace table_begin

// Table timer record (SigTableTimer), 16 bytes.
namespace table_timer {
constexpr std::size_t kInterval = 4;  // u32 milliseconds
constexpr std::size_t kSize = 16;
}  // namespace table_timer

// Tab data record (SigTableTabData), 48-byte fixed part, then the label font block.
namespace tab_data {
constexpr std::size_t kEqualTabs = 12;        // u16
constexpr std::size_t kIndent = 14;           // u16 twips
constexpr std::size_t kFontBlockLength = 40;  // u16; the block is present at 14 or more
constexpr std::size_t kFontId = 48;           // 4-byte FontId
constexpr std::size_t kFontColor = 56;        // ColorValue
constexpr std::size_t kSize = 62;             // with the font block
constexpr std::uint16_t kFontBlockMin = 14;
}  // namespace tab_data

// HTML attribute record (SigHtmlAttributes, SigCellHtmlAttributes): six
// lengths, ten reserved bytes, then the strings id, class, style, title,
// other, name.
namespace html_attr {
constexpr std::size_t kLength = 2;       // u16 record length
constexpr std::size_t kFirstLength = 4;  // u16 x 6
constexpr std::size_t kStrings = 26;
constexpr std::size_t kFixedSize = 26;
constexpr std::size_t kCount = 6;
}  // namespace html_attr

// Alternate text (SigAltText) and caption (SigCaption) records.
namespace alt_text {
constexpr std::size_t kTextLength = 4;  // u16
constexpr std::size_t kText = 12;
}  // namespace alt_text
namespace caption {
constexpr std::size_t kTextLength = 4;  // u16
constexpr std::size_t kText = 32;
}  // namespace caption

// Image map (SigImageMap) and map area (SigMapArea) records.
namespace image_map {
constexpr std::size_t kNameLength = 8;  // u16
constexpr std::size_t kName = 36;
}  // namespace image_map
namespace map_area {
constexpr std::size_t kShape = 8;      // u16: 1 rectangle, 2 circle, 3 polygon, 4 default
constexpr std::size_t kTabIndex = 10;  // u16
constexpr std::size_t kSize = 32;
}  // namespace map_area

// Border record (SigBorder), 60 bytes.
namespace border {
constexpr std::size_t kStyle = 8;          // u16, 0 NONE ... 10 IMAGE
constexpr std::size_t kThicknessTop = 10;  // u16 pixels
constexpr std::size_t kThicknessLeft = 12;
constexpr std::size_t kThicknessBottom = 14;
constexpr std::size_t kThicknessRight = 16;
constexpr std::size_t kFlags = 24;  // u16: 1 drop shadow
constexpr std::size_t kShadowWidth = 26;
constexpr std::size_t kPaddingTop = 28;
constexpr std::size_t kPaddingLeft = 30;
constexpr std::size_t kPaddingBottom = 32;
constexpr std::size_t kPaddingRight = 34;
constexpr std::size_t kOuterTop = 36;
constexpr std::size_t kOuterLeft = 38;
constexpr std::size_t kOuterBottom = 40;
constexpr std::size_t kOuterRight = 42;
constexpr std::size_t kColor = 44;  // ColorValue
constexpr std::size_t kSize = 60;
constexpr std::uint16_t kDropShadow = 0x1;
}  // namespace border

// Keyword field record (SigKeywordField): the choices of a keyword field.
// Marks at 12 (n bytes, '1' = selected), lengths at 14 + n (n x u16), texts
// at 14 + 3n.
namespace keyword_field {
constexpr std::size_t kFontId = 4;  // 4-byte FontId
constexpr std::size_t kCount = 8;   // u16
constexpr std::size_t kFlags = 10;  // u16
constexpr std::size_t kMarks = 12;
constexpr std::uint16_t kRadio = 0x1;
constexpr std::uint16_t kColumnsMask = 0xE;  // columns less one, in bits 1 to 3
inline std::size_t LengthsAt(std::size_t n) { return 14 + n; }
inline std::size_t TextsAt(std::size_t n) { return 14 + 3 * n; }
}  // namespace keyword_field

// Text run record (SigTextRun): 4-byte header, FontId, then the text.
namespace text_run {
constexpr std::size_t kFontId = 4;
constexpr std::size_t kHeaderSize = 8;
}  // namespace text_run

}  // namespace vorta
