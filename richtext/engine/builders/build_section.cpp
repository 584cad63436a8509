// The head of a collapsible section: its paragraph, the hotspot group, the
// section record with title, border style and colour, and the paragraph
// its body starts in.
#include "richtext/engine/builders/build_section.h"

#include <cstdlib>
#include <cstring>

#include "foundation/base/le_bytes.h"
#include "foundation/base/options.h"
#include "foundation/elements/colors/colors.h"
#include "foundation/elements/fonts/fontspec.h"
#include "platform/text/ascii_case.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/records/record_layout.h"
#include "richtext/engine/walk/build_common.h"
#include "richtext/engine/walk/insert_steps.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/para/pab_definition.h"

namespace vorta {

namespace {

constexpr char kSectionParagraph[] = "Justify='Left' ShiftLeftOffset='-0.25in' ";
constexpr std::uint32_t kSectionFixed = 14;
constexpr std::uint16_t kSectionHotspotType = 12;
constexpr std::uint8_t kSectionTitleStyle = 0x62;
constexpr std::uint32_t kAlwaysSet = 0x04000000;
constexpr std::uint32_t kNumbered = 0x0002;
constexpr std::uint32_t kStyleFlag = 0x8000;
constexpr std::uint32_t kNoSubKind = 0xFFFFFFFFu;

struct Style {
  std::uint32_t style = 1;
  std::uint32_t subKind = kNoSubKind;
  std::uint32_t flags = 0;
};

Style BorderStyle(const char* value) {
  Style s;
  if (value[0] == '#') {
    char* end = nullptr;
    const long n = std::strtol(value + 1, &end, 10);
    if (end == value + 1 || n < 0) return s;
    s.flags = kNumbered;
    if (n > 6) {
      s.style = 7;
      s.subKind = static_cast<std::uint32_t>(n - 7);
    } else {
      s.style = static_cast<std::uint32_t>(n);
    }
    if (n == 0 || n == 1 || n == 2) s.flags |= kStyleFlag;
    return s;
  }
  struct Row {
    const char* word;
    Style style;
  };
  static constexpr Row kWords[] = {
      {"None", {1, kNoSubKind, kStyleFlag}},  {"PostReply", {7, 3, kStyleFlag | 0x0010}},
      {"Single", {2, kNoSubKind, kStyleFlag}}, {"Double", {3, kNoSubKind, 0}},
      {"Triple", {4, kNoSubKind, 0}},          {"Shadow", {0, kNoSubKind, 0}},
      {"Box", {0, kNoSubKind, 0}},             {"Caption", {6, kNoSubKind, 0}},
      {"WindowCaption", {6, kNoSubKind, 0}},   {"Gradient", {7, 0, 0}},
      {"TAB", {7, 1, 0}},                      {"DIAGTAB", {7, 2, 0}},
  };
  for (const Row& row : kWords)
    if (AsciiEqualNoCase(value, row.word)) return row.style;
  if (AsciiStartsWithNoCase(value, "TWO")) s.style = 5;
  return s;
}

std::uint32_t SectionFlags(const char* options, Style& style) {
  char value[kOptionValueMax + 1] = {};
  if (options != nullptr && GetOption(options, "BorderStyle=", value) != 0) style = BorderStyle(value);
  std::uint32_t flags = kAlwaysSet | style.flags | ((style.style & 7u) << 28);
  if (options == nullptr) return flags;
  struct Expand {
    const char* key;
    std::uint32_t expand;
    std::uint32_t collapse;
  };
  static constexpr Expand kExpand[] = {{"ExpandPreview=", 0x0020, 0x0200},
                                       {"ExpandEditing=", 0x0040, 0x0400},
                                       {"ExpandReading=", 0x0010, 0x0100},
                                       {"ExpandPrinting=", 0x0080, 0x0800}};
  for (const Expand& e : kExpand) {
    value[0] = '\0';
    if (GetOption(options, e.key, value) == 0) continue;
    if (AsciiEqualNoCase(value, "Auto-Expand")) flags |= e.expand;
    else if (AsciiEqualNoCase(value, "Auto-Collapse")) flags |= e.collapse;
  }
  struct Switch {
    const char* key;
    std::uint32_t bit;
  };
  static constexpr Switch kSwitches[] = {{"Expanded=", 0x0002},    {"BorderInvisible=", 0x1000},
                                         {"PreviewOnly=", 0x0004}, {"EditorsOnly=", 0x0001},
                                         {"TitleHiddenExpanded=", 0x4000}};
  for (const Switch& sw : kSwitches) {
    value[0] = '\0';
    if (GetOption(options, sw.key, value) != 0 && AsciiEqualNoCase(value, "Yes")) flags |= sw.bit;
  }
  return flags;
}

}  // namespace

Status BuildSectionRecords(OperationState* state, const char* titleFont, std::uint32_t callerColor) {
  if (state == nullptr || state->session == nullptr) return lib::kMissing;
  KeldoRTItem* item = BuilderItem(state);
  if (item == nullptr || item->state == nullptr) return lib::kMissing;
  const char* title = state->text1 != nullptr ? state->text1 : "";
  const std::size_t titleLength = std::strlen(title);
  if (kSectionFixed + titleLength + 2 > kBuilderRecordRoom) return lib::kRefused;
  const char* options = BuilderOptions(state);
  RecordWriter* writer = &state->writer;

  ParagraphSettings settings;
  ParseParagraphOptions(state->session, kSectionParagraph, nullptr, &settings);
  if (Status s = AppendBuilderParagraph(state, &settings, false, nullptr); s != 0) return s;
  std::uint8_t* current = item->state->defaultText;
  if (Status s = AppendTextRun("", 0, current, writer); s != 0) return s;
  if (Status s = AppendBeginRecord(SigHotspotBegin, kGroupOpen, writer); s != 0) return s;
  std::uint8_t hotspot[16] = {};
  PutU16(hotspot, 0, SigHotspotBegin);
  PutU16(hotspot, 2, sizeof hotspot);
  PutU16(hotspot, 4, kSectionHotspotType);
  PutU32(hotspot, 8, 8);
  if (Status s = AppendRecord(hotspot, SigHotspotBegin, sizeof hotspot, writer); s != 0) return s;
  if (Status s = AppendBeginRecord(SigSection, kGroupOpen, writer); s != 0) return s;

  Style style;
  const std::uint32_t flags = SectionFlags(options, style);
  FontId font = ReadFontId(current + 4);
  if (titleFont != nullptr) {
    font = ReadFontId(reinterpret_cast<const std::uint8_t*>(titleFont));
    WriteFontId(current + 4, font);
  }
  // The border colour: BorderColor=, else the font specification's colour,
  // else the caller's colour (with a title font); black when none names one.
  std::uint16_t colorIndex = 0;
  std::uint32_t rgb = 0;
  std::uint16_t colorFlags = 1;
  char value[kOptionValueMax + 1] = {};
  const bool borderColor = options != nullptr && GetOption(options, "BorderColor=", value) != 0 && value[0] != '\0';
  std::uint16_t parsedFlags = 0;
  const bool borderParsed = borderColor && ParseColor(value, &colorIndex, &rgb, &parsedFlags) == 0;
  if (!borderParsed) {
    colorIndex = 0;
    rgb = titleFont != nullptr ? callerColor : 0;
  }
  std::uint32_t fontRgb = 0;
  std::uint16_t effect = 0;
  ApplyFontSpec(font, &fontRgb, &effect, state->fontSpec[0], state->fontExtra[0]);
  if (!borderColor && state->fontExtra[0].color != 0) rgb = fontRgb;
  if (borderColor && !borderParsed) rgb = callerColor;
  if (borderParsed) colorFlags = static_cast<std::uint16_t>(colorFlags | parsedFlags);

  std::uint8_t record[kBuilderRecordRoom] = {};
  const auto length = static_cast<std::uint32_t>(kSectionFixed + titleLength + 1);
  PutU16(record, 0, SigSection);
  PutU16(record, 2, static_cast<std::uint16_t>(length));
  PutU32(record, 4, flags);
  WriteFontId(record + 8, font);
  PutU16(record, 12, colorIndex);
  std::memcpy(record + kSectionFixed, title, titleLength);
  if (Status s = AppendEven(state, record, SigSection, length); s != 0) return s;
  if (Status s = AppendColorRecord(static_cast<std::uint8_t>(SigTextColor), rgb, colorFlags, writer); s != 0)
    return s;
  if (style.subKind < 5) {
    std::uint8_t titleStyle[16] = {kSectionTitleStyle, 16};
    PutU16(titleStyle, 2, 1);
    PutU16(titleStyle, 4, 0x80);
    PutU32(titleStyle, 12, style.subKind == 3 ? 19 : style.subKind);
    if (Status s = AppendRecord(titleStyle, kSectionTitleStyle, sizeof titleStyle, writer); s != 0) return s;
  }
  if (Status s = AppendEndRecord(SigSection, kGroupOpen, writer); s != 0) return s;

  WriteFontId(current + 4, FontId{1, 0, 0, 10});
  if (Status s = AppendTextRun("", 0, current, writer); s != 0) return s;
  if (Status s = WriteParagraphStart(state); s != 0) return s;
  if (Status s = WritePabReference(state); s != 0) return s;
  if (state->current != nullptr && !IsTextRunSignature(state->current->signature))
    return AppendTextRun("", 0, current, writer);
  return 0;
}

}  // namespace vorta
