// The record skeleton of an HTML table, written at its start tag in one
// pass: every grid position gets its cell record and empty paragraph, so
// the cell steps later only find a cell and fill it.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "foundation/base/le_bytes.h"
#include "foundation/base/logging.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/base/text.h"
#include "foundation/elements/colors/colors.h"
#include "foundation/elements/properties/option_readers.h"
#include "foundation/elements/properties/record_fields.h"
#include "htmlimport/context/import_chain.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/context/style_value.h"
#include "htmlimport/convert/convert_support.h"
#include "htmlimport/convert/table_steps.h"
#include "htmlimport/css/node_queries.h"
#include "htmlimport/handlers/element_handlers.h"
#include "htmlimport/handlers/text_fonts.h"
#include "htmlimport/styles/border_options.h"
#include "htmlimport/styles/css_numbers.h"
#include "htmlimport/styles/css_units.h"
#include "htmlimport/tables/table_grid.h"
#include "htmlimport/tables/table_markup.h"
#include "htmlparse/tree/html_node.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "platform/core/log.h"
#include "platform/text/ascii_case.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/chain/writer/record_writer.h"

namespace vorta {

namespace {

// One inch in twips. It is the left edge when no option or paragraph gives one, and also the
// smallest left edge a centred or right-aligned table may get in TableBegin.
constexpr std::int32_t kDefaultLeft = 1440;
constexpr std::int32_t kTableWidth = 17280;  // 12 inches
constexpr std::int32_t kPageWidth = 12240;   // 8.5 inches
// 11 inches: the width TableBegin centres a table in or sets it against on the right. It is wider
// than kPageWidth, which only gives a table without a width its default.
constexpr std::int32_t kPlacementWidth = 15840;
// Cells adds this after each position, so neighbouring cells' edges lie 45 twips apart: a cell
// ending at 5,760 is followed by one starting at 5,805.
constexpr std::int32_t kCellGap = 45;
constexpr std::uint32_t kExtensionLength = 48;
constexpr std::uint32_t kTabLabelLength = 62;
constexpr std::uint32_t kBorderLength = 60;
constexpr std::uint32_t kBeginLength = 14;
constexpr std::uint32_t kEndLength = 8;
constexpr std::uint32_t kPabLength = 92;
// Room for one option value. Option() is given no size, so a buffer passed to it must have this
// length.
constexpr std::uint32_t kBuildOptionRoom = 4096;

// The table being built, with what its steps hand on.
struct Build {
  ImportHtmlContext* context;
  OperationState* op;
  HtmlNode* table;
  std::int32_t level;
  const char* options;
  // The session's own state, not a copy: widths written through it outlast the build, and an inner
  // table reads the outer table's width from it.
  SessionState* geometry;
  std::int32_t left = kDefaultLeft;
  std::int32_t width = kTableWidth;
  bool widthGiven = false;
  bool tabbed = false, caption = false, click = false;
  HtmlNode* label = nullptr;
  RecordNode* reference = nullptr;  // the paragraph reference before the table
  // True when TableParagraph took over an empty paragraph; the table's extension is then written
  // inside a begin and end group even without borders.
  bool reused = false;
  // Each append overwrites this, so it tells of the latest append only.
  Status status = 0;
  // Per-level geometry is indexed from 0 while levels count from 1. The reference is 16 bits wide,
  // so values have to be brought into 0 to 65,535 before they are stored.
  std::uint16_t& tableWidth() { return geometry->tableWidthAtLevel[level - 1]; }
  std::uint16_t* columnWidths() { return geometry->columnWidthAtLevel[level - 1]; }
};

// Appends at the import's current position, so the order of calls is the order of the records.
// Afterwards context->lastAppended is what callers use to get at the new record.
Status AppendBuildRecord(Build& b, const std::uint8_t* record, std::uint16_t signature, std::uint32_t length) {
  b.status = AppendImportRecord(record, signature, length, b.context);
  return b.status;
}

void AppendParagraph(Build& b) {
  const std::uint8_t paragraph[2] = {static_cast<std::uint8_t>(SigParagraph), 2};
  AppendBuildRecord(b, paragraph, SigParagraph, 2);
}

void AppendReference(Build& b, std::uint16_t id) {
  std::uint8_t reference[4] = {static_cast<std::uint8_t>(SigPabReference), 4, 0, 0};
  PutU16(reference, 2, id);
  AppendBuildRecord(b, reference, SigPabReference, 4);
}

void AppendEmptyRun(Build& b) {
  // A run of no characters in the current text font. It completes a paragraph after its reference,
  // and it is the kind of run TableParagraph looks for when it takes a paragraph over.
  b.status = AppendImportText("", 0, CurrentTextTemplate(b.op, b.context), nullptr, b.context);
}

// Compares element names, whereas TaggedAny compares tag definitions and accepts start tags only.
// Both give false for a node that does not qualify, so callers may pass a missing parent or
// sibling to TaggedAny.
bool NamedAny(const HtmlNode* n, std::initializer_list<std::string_view> names) {
  if (!IsElement(n)) return false;
  for (std::string_view name : names)
    if (ElementNamed(n, name)) return true;
  return false;
}

bool TaggedAny(const HtmlNode* n, std::initializer_list<const TagDef*> tags) {
  if (n == nullptr || n->type != NodeStartTag) return false;
  for (const TagDef* t : tags)
    if (IsTag(n, t)) return true;
  return false;
}

// An option's value into `value` (kOptionRoom bytes); false when absent.
bool Option(const Build& b, const char* name, char* value) {
  return b.options != nullptr && GetOption(b.options, name, value) != 0;
}

std::uint16_t Clamp16(double v) {
  // Written as a negated test so that NaN gives 0 as well as zero and negatives. Fractions are cut
  // off, not rounded.
  if (!(v > 0)) return 0;
  return v >= 65535.0 ? 65535 : static_cast<std::uint16_t>(v);
}
// Callers with a 32-bit value spell out std::int64_t{...}, since a plain int32 converts equally
// well to double and to int64 and the call would be ambiguous.
std::uint16_t Clamp16(std::int64_t v) { return static_cast<std::uint16_t>(std::clamp<std::int64_t>(v, 0, 65535)); }

// 1. The geometry starts as a 12-inch table of equal columns.
void StartGeometry(Build& b, std::uint16_t columns) {
  b.tableWidth() = kTableWidth;
  const std::uint16_t n = std::min<std::uint16_t>(columns, kTableColumns);
  for (std::uint16_t k = 0; k < n; ++k) {
    // Four columns get 4,320 twips each; seven get 2,468, and the remainder of 4 is dropped. The
    // division uses the full column count even when fewer columns are stored.
    b.columnWidths()[k] = static_cast<std::uint16_t>(kTableWidth / std::max<std::uint16_t>(columns, 1));
    b.geometry->columnFixedAtLevel[b.level - 1][k] = 0;
  }
}

// 2. What kind of table the renderer's markup makes it.
void TableKind(Build& b) {
  // The kinds exclude each other: tabbed is tried first, then caption, then click. The label is
  // cleared between tests so that one found by a failed test cannot reach GroupContent.
  HtmlNode* first = b.table->content;
  b.tabbed = IsTabbedTable(b.context, first, nullptr, &b.label) || GetTabbedTableTitle(b.context, first, nullptr);
  if (!b.tabbed) {
    b.label = nullptr;
    b.caption = IsCaptionTable(b.context, first, nullptr, &b.label);
  }
  if (!b.tabbed && !b.caption) {
    b.label = nullptr;
    b.click = IsClickTable(b.context, b.table);
  }
}

// 3. The first row's minimum height, in twips.
std::int32_t MinimumRowHeight(Build& b) {
  HtmlNode* row = FindNextElementByName(b.table->content, "tr", nullptr, nullptr, nullptr);
  if (row == nullptr) return 0;
  // min-height wins over height, and only the first row is asked. With a multiplier of 15, "30px"
  // gives 450. 0 means no minimum, and MakeExtension then writes none.
  StyleValue value(b.context, row, "min-height");
  if (!value.has()) value = StyleValue(b.context, row, "height");
  if (!value.has()) return 0;
  return static_cast<std::int32_t>(static_cast<float>(LeadingCssInteger(value.text())) * b.context->pixelMultiplier);
}

// The width a percentage of a nested table is taken of: the cell it sits
// in, seen from the records before it.
bool AvailableWidth(const Build& b, std::int32_t* available) {
  // Walks back to the nearest record that settles the width. A cell without a positive width ends
  // the search with false, while a paragraph definition without one is passed over.
  for (const RecordNode* r = b.context->insertPoint; r != nullptr; r = r->previous) {
    if (IsTableCellSignature(r->signature) && r->length >= cell_at::kLength) {
      const std::int32_t left = GetU16(r->data, cell_at::kLeft), right = GetU16(r->data, cell_at::kRight);
      if (right <= left) return false;
      *available = right - left;
      return true;
    }
    // Words 14 and 16 are the left and right edges, as AppendCellPab writes them; the length test
    // makes sure both lie within the record.
    if (r->signature == SigPabDefinition && r->length >= 18) {
      const std::int32_t left = GetU16(r->data, 14), right = GetU16(r->data, 16);
      if (right > left) {
        *available = right - left;
        return true;
      }
    }
  }
  return false;
}

// 4. The table width from CSS or the width attribute.
void TableWidth(Build& b) {
  const StyleValue value(b.context, b.table, "width", "width", 0);
  if (value.has()) {
    if (value.percent()) {
      std::int32_t available = 0;
      // A percentage counts only for a nested table with records before it: 50% in a cell 5,760
      // wide gives 2,880. At the top level it leaves the 12 inches of StartGeometry and widthGiven
      // false.
      if (b.level >= 2 && b.context->insertPoint != nullptr && AvailableWidth(b, &available)) {
        b.tableWidth() = static_cast<std::uint16_t>(
            static_cast<std::int64_t>(available * LeadingCssNumber(value.text()) / 100) & 0xFFFF);
        b.widthGiven = true;
      }
    } else {
      b.widthGiven = true;
      b.tableWidth() = Clamp16(css_units::kTwipsPerInch * CssLengthToInches(b.context, value.text(), 12.0));
    }
    // Set at any level and even where the percentage itself gave no width. MakeExtension,
    // TableBegin and Cells read it later, so this step has to come before them.
    if (value.is("100%")) b.context->tableFitsWindow = 1;
  }
  // A nested table is never wider than the table around it. One without a width still has its
  // 17,280 here, so inside a 9,000 table it becomes 9,000 and counts as given.
  if (b.level > 1 && b.tableWidth() > b.geometry->tableWidthAtLevel[b.level - 2]) {
    b.tableWidth() = b.geometry->tableWidthAtLevel[b.level - 2];
    b.widthGiven = true;
  }
}

// 6. The paragraph that holds the table: an empty one just before it is
// taken over, else a new one.
void TableParagraph(Build& b) {
  RecordNode* before = b.context->insertPoint != nullptr ? b.context->insertPoint : b.context->chainTail;
  // The run must be bare, its length just the header, and directly after a paragraph reference.
  // Otherwise the paragraph has content and the table needs one of its own.
  if (before != nullptr && before->signature == SigTextRun && before->length == kTextRunHeader &&
      before->previous != nullptr && before->previous->signature == SigPabReference &&
      NamedAny(b.table->parent, {"div", "p", "center", "ol", "ul"})) {
    RecordNode* reference = before->previous;
    ImportHtmlContext* context = b.context;
    // Pointers to the run move to the reference before the run is freed, or they would name freed
    // memory. With the reference as insertion point, the table follows it in the same paragraph.
    if (context->lastAppended == before) context->lastAppended = reference;
    if (context->chainTail == before) context->chainTail = reference;
    if (context->chainHead == before) context->chainHead = reference;
    FreeRecordNode(context->session, before);
    context->insertPoint = reference;
    b.reference = reference;
    b.reused = true;
    return;
  }
  // The id comes from the first source that has one: the PABID option, the heading's definition,
  // the level's saved id, else 1. An option of 0 or less also gives 1.
  std::uint16_t id = 1;
  char value[kBuildOptionRoom];
  if (Option(b, "PABID=", value) && value[0] != '\0') {
    const std::int64_t n = LeadingCssInteger(value);
    id = n <= 0 ? 1 : Clamp16(n);
  } else if (b.context->headingPabId != 0) {
    // A table right after a heading goes on under the definition the
    // heading took over.
    id = b.context->headingPabId;
  } else if (b.level > 0 && b.context->pabIdAtLevel[b.level - 1] > 0) {
    id = b.context->pabIdAtLevel[b.level - 1];
  }
  AppendParagraph(b);
  AppendReference(b, id);
  // Kept because LeftMargin reads the id back out of this record to find the paragraph's own
  // margin.
  b.reference = b.context->lastAppended;
}

// 8. The table extension record, not yet appended.
void MakeExtension(Build& b, std::uint16_t columns, std::uint16_t rows, std::int32_t minHeight,
                   std::uint8_t (&ext)[kExtensionLength]) {
  // This record has a 16-bit signature and a 16-bit length, unlike the begin, cell and end
  // records, which hold each in one byte.
  PutU16(ext, 0, SigTableExtension);
  PutU16(ext, 2, kExtensionLength);
  ext[8] = static_cast<std::uint8_t>(std::min<std::uint16_t>(rows, 255));
  ext[9] = static_cast<std::uint8_t>(std::min<std::uint16_t>(columns, 255));
  // The division is whole, so heights up to 30,239 twips, just under 21 inches, are written and
  // 30,240 is not.
  if (minHeight > 0 && minHeight / 1440 < 21) PutU16(ext, table_ext::kMinRowHeight, Clamp16(std::int64_t{minHeight}));
  std::uint32_t flags = GetU32(ext, 4);
  // Set before the options are parsed, so the options work on a record that already holds the
  // counts, height and window bit.
  flags = b.context->tableFitsWindow == 1 ? (flags | 1u) : (flags & ~1u);
  PutU32(ext, 4, flags);
  if (b.options != nullptr)
    ParseTableOptions(b.context->session, nullptr, SigTableExtension, std::span<std::uint8_t>(ext), b.options, 1);
  if ((b.context->importFlags & import_html::kRoundtripFlag) != 0) {
    const StyleValue pre = NodeStyle(b.table, "--dompretable", nullptr);
    if (pre.has()) {
      // The flags are read again because the options may have changed them. A style without
      // "v4spacing" clears the bit; no such style at all leaves it as the options did.
      flags = GetU32(ext, 4);
      flags = std::strstr(pre.text(), "v4spacing") != nullptr ? (flags | 16u) : (flags & ~16u);
      PutU32(ext, 4, flags);
    }
  }
  // Written after the options so that the kind found in the markup wins. A plain table keeps
  // whatever byte the options left.
  if (b.tabbed) ext[20] = 4;
  else if (b.caption) ext[20] = 8;
  else if (b.click) ext[20] = 1;
}

// 9. The left margin from the option or the paragraph the table sits in.
void LeftMargin(Build& b) {
  char value[kBuildOptionRoom];
  if (Option(b, "TableMarginLeft=", value)) {
    // "0.5" gives 720. The option wins over the paragraph, so nothing further is looked up.
    b.left = static_cast<std::int32_t>(Clamp16(1440.0 * LeadingCssNumber(value)));
    return;
  }
  if (b.reference == nullptr || b.reference->length < 4) return;
  const auto found = b.context->definitionById.find(GetU16(b.reference->data, 2));
  // An unknown or short definition leaves the one-inch default; 78 bytes are needed because word
  // 76 may be read below.
  if (found == b.context->definitionById.end() || found->second->length < 78) return;
  const std::uint8_t* pab = found->second->data;
  const std::uint16_t flags2 = GetU16(pab, 68);
  // Bit 16 picks word 76 and bit 4 word 72, in that order. With neither, word 18 or, if that is 0,
  // word 14 holds, unless a 0x300 bit is set, which keeps the default. A definition as
  // AppendCellPab writes it has bit 16 and a word 76 of 0, so it gives 0.
  if ((flags2 & 16) != 0) b.left = GetU16(pab, 76);
  else if ((flags2 & 4) != 0) b.left = GetU16(pab, 72);
  else if ((flags2 & 0x300) == 0) b.left = GetU16(pab, 18) >= 1 ? GetU16(pab, 18) : GetU16(pab, 14);
}

// 10 and 11. The width the table takes on the page; true for a table
// fitted to the window by option.
bool PageWidth(Build& b) {
  char value[kBuildOptionRoom];
  // Needs b.left from LeftMargin. The right margin is a position measured from the same origin as
  // the left: 7.5 with a left of 1,440 gives 10,800 - 1,440 = 9,360. With neither width nor option
  // it is 12,240 - 1,440 = 10,800.
  const bool given = b.widthGiven && b.tableWidth() > 0;
  if (given) b.width = b.tableWidth();
  else if (Option(b, "TableMarginRight=", value))
    b.width = static_cast<std::int32_t>(1440.0 * LeadingCssNumber(value)) - b.left;
  else
    b.width = kPageWidth - b.left;
  if (!Option(b, "TableWidth=", value) || !AsciiStartsWithNoCase(value, "FIT") ||
      !AsciiEqualNoCase(value, "FIT_TO_WINDOW"))
    return false;
  // A width from the markup outranks the window fit: left and width then stay as they are and only
  // the result tells the caller.
  if (!given) {
    b.left = 1080;
    b.width = kTableWidth;
  }
  return true;
}

// 13. The tab label and the border of the extension group.
void GroupContent(Build& b) {
  // Runs only when the caller has opened the extension group; the AppendImportEnd at the bottom
  // closes it, so no path may return before that.
  if (b.label != nullptr) {
    std::uint8_t label[kTabLabelLength] = {};
    PutU16(label, 0, kSigTabLabelFont);
    PutU16(label, 2, kTabLabelLength);
    PutU16(label, 40, 14);
    // The font starts from the zeroed record, takes the label element's CSS and is written back to
    // the same place, so the record must be filled before it is appended.
    FontId font = ReadFontId(label + 48);
    ApplyCssFontToFontId(b.op, b.context, b.label, &font, label + 56, 1);
    WriteFontId(label + 48, font);
    AppendBuildRecord(b, label, kSigTabLabelFont, kTabLabelLength);
  }
  std::string text;
  CalcBorderSetFromHTML(b.context, b.table, &text, border_mode::kDrawnSides);
  // Two conditions: the CSS draws a border and the options name one. Without the second the group
  // still closes, but holds no border record.
  if (!text.empty() && b.options != nullptr &&
      (StrFindNoCase(b.options, "BorderColor=") != nullptr || StrFindNoCase(b.options, "BorderEffects=") != nullptr ||
       StrFindNoCase(b.options, "BorderThickness") != nullptr)) {
    std::uint8_t border[kBorderLength] = {};
    PutU16(border, 0, SigBorder);
    PutU16(border, 2, kBorderLength);
    // Both texts go into one record, the options first and the CSS borders after them, so the
    // order of the two calls matters.
    ParseBorderOptions(b.context->session, SigBorder, std::span<std::uint8_t>(border), b.options, 1);
    SetStepStatus(b.context,
                  ParseBorderOptions(b.context->session, SigBorder, std::span<std::uint8_t>(border), text.c_str(), 0));
    AppendBuildRecord(b, border, SigBorder, kBorderLength);
  }
  b.status = AppendImportEnd(SigTableExtension, kGroupVersion, b.context);
}

// floor(1,440 x the option's number + 0.5), else the attribute's number
// times 20, else 0.
std::int64_t SpacingValue(Build& b, const char* option, const char* attribute) {
  char value[kBuildOptionRoom];
  // The option is in inches: 0.05 gives 72. Without it, a cellspacing attribute of 5 gives 100.
  if (Option(b, option, value)) return static_cast<std::int64_t>(std::floor(1440.0 * LeadingCssNumber(value) + 0.5));
  const char* a = GetNodeAttributeValue(b.table, attribute);
  return a != nullptr ? LeadingCssInteger(a) * 20 : 0;
}

std::int64_t CssTwips(Build& b, const StyleValue& v) {
  // Rounded to the nearest twip: "6pt" is a twelfth of an inch and gives 120.
  return static_cast<std::int64_t>(std::floor(1440.0 * CssLengthToInches(b.context, v.text(), 0.0) + 0.5));
}

enum class Align { kNone, kCentre, kRight };

Align TableAlignment(const HtmlNode* table) {
  auto of = [](const char* v) {
    if (v == nullptr) return Align::kNone;
    if (AsciiEqualNoCase(v, "center")) return Align::kCentre;
    return AsciiEqualNoCase(v, "right") ? Align::kRight : Align::kNone;
  };
  // The table's own attribute settles it, whatever its value: align="left" gives kNone even inside
  // a center element. Otherwise only the direct parent is asked.
  if (const char* a = GetNodeAttributeValue(table, "align")) return of(a);
  const HtmlNode* parent = table->parent;
  if (TaggedAny(parent, {gTags.center})) return Align::kCentre;
  if (TaggedAny(parent, {gTags.div})) return of(GetNodeAttributeValue(parent, "align"));
  return Align::kNone;
}

// 14 and 15. The table begin record; the cell spacing.
std::int32_t TableBegin(Build& b) {
  std::uint8_t begin[kBeginLength] = {};
  begin[0] = static_cast<std::uint8_t>(b.level == 1 ? SigTableBegin : SigTableBegin2);
  begin[1] = kBeginLength;
  // Written before the alignment below moves b.left. The record keeps the margin itself and tells
  // the alignment by flag; the moved edge goes into the cells.
  PutU16(begin, 2, Clamp16(std::int64_t{b.left}));
  // Least values for words 4 and 6. Larger spacing or padding raises them: a padding of 100 gives
  // a vspace of 100, one of 20 leaves 60.
  std::int64_t hspace = 40, vspace = 60;
  std::int64_t spacing = SpacingValue(b, "cellspacing=", "cellspacing");
  std::int64_t padding = SpacingValue(b, "cellpadding=", "cellpadding");
  // The first cell's CSS speaks for the whole table and replaces option and attribute: its top
  // padding becomes the padding, its right padding the spacing.
  if (HtmlNode* cell = FindNextElementByName(b.table->content, "td", "th", nullptr, nullptr)) {
    if (const StyleValue top(b.context, cell, "padding-top", nullptr, 0); top.has()) padding = CssTwips(b, top);
    if (const StyleValue right(b.context, cell, "padding-right", nullptr, 0); right.has()) spacing = CssTwips(b, right);
  }
  spacing = std::clamp<std::int64_t>(spacing, 0, 65535);
  padding = std::clamp<std::int64_t>(padding, 0, 65535);
  if (spacing > hspace) hspace = spacing;
  if (padding > vspace) vspace = padding;
  PutU16(begin, 4, static_cast<std::uint16_t>(hspace));
  PutU16(begin, 6, static_cast<std::uint16_t>(vspace));
  PutU16(begin, 8, static_cast<std::uint16_t>(spacing));
  PutU16(begin, 10, static_cast<std::uint16_t>(padding));
  std::uint16_t flags = 2;
  if (b.options == nullptr || b.options[0] == '\0' || b.context->tableFitsWindow == 1) flags |= 1;
  if (b.tabbed || b.caption || b.click) flags |= 64;
  const Align align = TableAlignment(b.table);
  if (align == Align::kCentre) flags |= 0x1000;
  if (align == Align::kRight) flags |= 32;
  PutU16(begin, 12, flags);
  if (b.options != nullptr)
    ParseTableOptions(b.context->session, nullptr, begin[0], std::span<std::uint8_t>(begin), b.options, 1);
  // Only a top-level table that does not fit the window and leaves room is moved. With left 1,440
  // and width 10,800, centring gives 1,440 + 2,520 = 3,960 and right alignment 5,040.
  if (b.context->tableFitsWindow == 0 && b.level <= 1 && align != Align::kNone && b.left + b.width < kPlacementWidth) {
    if (align == Align::kCentre) b.left += (kPlacementWidth - b.width) / 2;
    else b.left = kPlacementWidth - b.width;
    // Keeps a wide right-aligned table on the page: left 0 and width 15,000 would give 840, which
    // becomes 1,440.
    if (b.left < kDefaultLeft) b.left = kDefaultLeft;
  }
  AppendBuildRecord(b, begin, begin[0], kBeginLength);
  return static_cast<std::int32_t>(spacing);
}

// 16. The border byte and word that "CellBorder=" gives every cell: its
// characters for top, bottom, left and right.
void CellBorderOption(Build& b, std::uint8_t (&cell)[cell_at::kLength]) {
  // Fills the template record that Cells reuses, so it runs once per table. "SD" gives top 1 and
  // bottom 2, and left and right repeat the 2: the byte becomes 0x9A and the word 0x2122.
  char value[kBuildOptionRoom];
  if (!Option(b, "CellBorder=", value)) return;
  constexpr std::uint32_t kByteShift[4] = {4, 6, 0, 2};   // top, bottom, left, right
  constexpr std::uint32_t kWordShift[4] = {8, 12, 0, 4};
  // Marks that no width has been read. An empty value or an unknown first character therefore
  // stops at the first side and no border is set; later unknown characters repeat the side before.
  int previous = -1;
  bool ended = false;
  std::uint16_t word = 0;
  for (int side = 0; side < 4; ++side) {
    // Past the end of the text every side reads as the end.
    const char ch = ended ? '\0' : value[side];
    ended = ch == '\0';
    int width;
    switch (AsciiUpper(ch)) {
      case '0': case '1': case '2': width = ch - '0'; break;
      case 'S': width = 1; break;
      case 'D': width = 2; break;
      case 'N': width = 0; break;
      default: width = previous; break;  // the end of the text too
    }
    if (width < 0) break;
    previous = width;
    if (width == 1 || width == 2) {
      cell[cell_at::kBorderByte] = static_cast<std::uint8_t>(cell[cell_at::kBorderByte] | (width << kByteShift[side]));
      word = static_cast<std::uint16_t>(word | (width << kWordShift[side]));
    }
  }
  PutU16(cell, cell_at::kBorderWord, word);
}

// 17.2. A position hidden by a column span takes the width of the area
// whose spans lie k columns on, up to that column.
std::int32_t MergedWidth(Build& b, const ImportTableGrid& grid, std::uint32_t r, std::uint32_t c) {
  std::int32_t w = b.columnWidths()[c];
  // An ordinary position keeps its own column's width; only one hidden by a column span looks
  // further right.
  if ((grid.cellFlags[r][c] & grid_flag::kHiddenByColumn) == 0) return w;
  for (std::uint32_t k = 1; c + k < kTableGridColumns; ++k) {
    const std::uint8_t s = grid.spanColumns[r][c + k];
    if (s == 0) break;
    // An empty position or an ordinary one-column cell ends the walk, and the hidden position then
    // keeps its own column's width. Hidden positions with a span of 1 are stepped over.
    if (s == 1 && (grid.cellFlags[r][c + k] & grid_flag::kHiddenByColumn) == 0) break;
    if (s > 1 && s == k - 1) {
      for (std::uint32_t j = c + 1; j <= c + k; ++j) w += b.columnWidths()[j];
      break;
    }
  }
  return w;
}

void AppendCellPab(Build& b, std::int32_t leftEdge, std::int32_t textLeft, std::int32_t rightEdge) {
  std::uint8_t pab[kPabLength] = {};
  PutU16(pab, 0, SigPabDefinition);
  PutU16(pab, 2, kPabLength);
  // Every cell gets a definition and id of its own, so a later change to one cell's paragraph
  // leaves the others alone. Cells calls HighestPabId before the first id is taken.
  const std::uint16_t id = TakeNextPabId(b.op, b.context);
  PutU16(pab, 4, id);
  // A cell at edge 0 keeps both left words at 0, even where textLeft differs.
  if (leftEdge != 0) {
    PutU16(pab, 14, Clamp16(std::int64_t{textLeft}));
    PutU16(pab, 18, Clamp16(std::int64_t{textLeft}));
  }
  PutU16(pab, 16, Clamp16(std::int64_t{rightEdge}));
  PutU16(pab, 62, 0x186);
  // The two values differ just in the 0x300 bits, the ones LeftMargin tests.
  PutU16(pab, 68, b.context->tableFitsWindow == 1 ? 0x8794 : 0x8494);
  PutU16(pab, 82, 100);
  PutU32(pab, 84, 1);
  PutU32(pab, 88, 4);
  // The definition goes before the reference that names its id.
  AppendBuildRecord(b, pab, SigPabDefinition, kPabLength);
  AppendReference(b, id);
}

// 17.10. What an import cell holds besides its paragraph.
void CellContent(Build& b, std::uint16_t level) {
  AppendEmptyRun(b);
  // When the table element is itself a pre, its children are converted into the cell here, one
  // level deeper, behind the empty run.
  if (ElementNamed(b.table, "pre") && b.table->content != nullptr)
    ConvertHtmlTree(b.op, b.context, b.table->content, static_cast<std::uint16_t>(level + 1));
  char value[kBuildOptionRoom];
  if (!Option(b, "CellColor=", value)) return;
  std::uint16_t index = 0, flags = 0;
  std::uint32_t rgb = 0;
  // A value that does not parse gives no colour record, and neither does black, whose value is 0.
  if (ParseColor(value, &index, &rgb, &flags) != 0 || rgb == 0) return;
  std::uint8_t colour[kColorRecordLength];
  MakeColorRecord(static_cast<std::uint8_t>(SigColor2), rgb, flags, colour);
  AppendBuildRecord(b, colour, SigColor2, kColorRecordLength);
}

// 16 and 17. The cells, row by row; positions past the grid get none.
void Cells(Build& b, std::uint16_t columns, std::uint16_t rows, std::int32_t spacing, std::uint16_t level) {
  // One template serves all cells: fields set before the loops hold for the whole table, and
  // whatever differs by position must be written again on each pass.
  std::uint8_t cell[cell_at::kLength] = {};
  cell[0] = static_cast<std::uint8_t>(b.level == 1 ? SigTableCell : SigTableCell2);
  cell[1] = cell_at::kLength;
  HighestPabId(b.op, b.context);
  CellBorderOption(b, cell);
  // Stands in when the level has no grid, so the loops need no null test.
  static const ImportTableGrid kEmpty{};
  const ImportTableGrid* found = TableGridAtLevel(b.context, b.level);
  const ImportTableGrid& grid = found != nullptr ? *found : kEmpty;
  const std::uint32_t n = std::min<std::uint32_t>(columns, kTableGridColumns);
  const std::uint32_t m = std::min<std::uint32_t>(rows, kTableGridRows);
  ImportHtmlContext::CellIndex& index = b.context->cellIndex[b.level - 1];
  // Cleared first so that no record of an earlier table on this level remains. The cells lie row
  // by row: row r, column c is at r * n + c.
  index = ImportHtmlContext::CellIndex{};
  index.table = b.table;
  index.columns = static_cast<std::uint16_t>(n);
  index.cells.assign(static_cast<std::size_t>(n) * m, nullptr);
  const std::uint16_t tableWidth = b.tableWidth();
  for (std::uint32_t r = 0; r < m; ++r) {
    // x moves on at every position, x2 only at those not hidden by a column span. Positions with a
    // span take their text edge from x2, so columns hidden before them do not push the text right.
    std::int32_t x = b.left, x2 = b.left;
    for (std::uint32_t c = 0; c < n; ++c) {
      const std::int32_t w = MergedWidth(b, grid, r, c);
      const std::uint16_t flags = grid.cellFlags[r][c];
      // The column's share of the table in 28,800ths: 4,320 of 17,280 gives 7,200. Multiplying
      // first keeps the precision; a table width of 0 gives 0 instead of a division by zero.
      const std::uint16_t fraction = b.context->tableFitsWindow == 1 && tableWidth > 0
                                         ? Clamp16(std::int64_t{b.columnWidths()[c]} * 28800 / tableWidth)
                                         : 0;
      PutU16(cell, cell_at::kFraction, fraction);
      cell[cell_at::kRow] = static_cast<std::uint8_t>(r);
      cell[cell_at::kColumn] = static_cast<std::uint8_t>(c);
      // With left 1,440, no spacing and columns of 4,320, the first cell runs from 1,440 to 5,760
      // and the second from 5,805 to 10,125.
      const std::int32_t leftEdge = x + spacing, rightEdge = x + spacing + w;
      PutU16(cell, cell_at::kLeft, Clamp16(std::int64_t{leftEdge}));
      PutU16(cell, cell_at::kRight, Clamp16(std::int64_t{rightEdge}));
      // Indexed by the level itself, unlike the geometry arrays. After a row it holds the last
      // cell's right edge.
      b.op->cellRightAtLevel[b.level] = Clamp16(std::int64_t{rightEdge});
      const std::int32_t textLeft = grid.spanColumns[r][c] > 0 ? x2 + spacing : x + spacing;
      x += w + kCellGap;
      if ((flags & grid_flag::kHiddenByColumn) == 0) x2 += w + kCellGap;
      // The grid marks a position without a span by 0, but the record counts from 1.
      cell[cell_at::kColumnSpan] = grid.spanColumns[r][c] != 0 ? grid.spanColumns[r][c] : 1;
      cell[cell_at::kRowSpan] = grid.spanRows[r][c] != 0 ? grid.spanRows[r][c] : 1;
      PutU16(cell, cell_at::kColour, 0);
      cell[cell_at::kFlags] = static_cast<std::uint8_t>(2 | (flags & 0xFF & ~2u));
      AppendBuildRecord(b, cell, cell[0], cell_at::kLength);
      // Must come right after the cell's append: the paragraph appended next changes lastAppended.
      index.cells[static_cast<std::size_t>(r) * n + c] = b.context->lastAppended;
      AppendParagraph(b);
      AppendCellPab(b, leftEdge, textLeft, rightEdge);
      const char* cellOptions = b.geometry->columnCellOptions[c];
      // A column with options of its own gets its paragraph and definition here, but no run, pre
      // content or colour.
      if (cellOptions == nullptr || cellOptions[0] == '\0') CellContent(b, level);
    }
  }
}

// 18. The table end, kept for the converter's end step.
void TableEnd(Build& b) {
  const std::uint16_t signature = b.level == 1 ? SigTableEnd : SigTableEnd2;
  if (DebugLevel > 2)
    LogMessage(0, "%s: Sig=%ld Len=%ld sizeof=%ld", b.level == 1 ? "TableEnd" : "NestedTableEnd",
               static_cast<long>(signature), static_cast<long>(kEndLength), static_cast<long>(kEndLength));
  std::uint8_t end[kEndLength] = {static_cast<std::uint8_t>(signature), kEndLength};
  AppendBuildRecord(b, end, signature, kEndLength);
  // The signature is tested because lastAppended could be another record if the append failed; the
  // end step would then take that one for the table's end.
  if (b.context->lastAppended != nullptr && IsTableEndSignature(b.context->lastAppended->signature))
    b.context->tableEndAtLevel[b.level - 1] = b.context->lastAppended;
}

bool StartsOwnParagraph(const HtmlNode* n) {
  // h4 to h6 are not in the list, so a table before one of them still gets its closing paragraph.
  return TaggedAny(n, {gTags.div, gTags.p, gTags.h1, gTags.h2, gTags.h3});
}

// 19.4. After a nested table the definition saved for its level holds
// again (the default one when it is found nowhere), with list offsets an
// inch less under a new id.
void RestoreNestedDefinition(Build& b) {
  LoadPabIntoCurrent(b.context, b.op, b.context->pabIdAtLevel[b.level - 1]);
  TakeNextPabId(b.op, b.context);
  std::uint8_t* pab = CurrentPabBytes(b.op);
  const std::uint16_t length = GetU16(pab, 2);
  // On any of these the saved id stays in force, and AfterTable refers to the old definition.
  if (b.context->lastStatus != 0 || length > kPabMemorySize || !ShiftOutOfTableMargins(pab)) return;
  const std::uint16_t id = b.op->highestPabId;
  // The new id goes into the definition, the level's slot and the current state together, so that
  // the reference AfterTable writes next names this record.
  PutU16(pab, 4, id);
  b.context->pabIdAtLevel[b.level - 1] = id;
  SetCurrentPabId(b.op, id);
  AppendBuildRecord(b, pab, SigPabDefinition, length);
}

// 19. What follows the table, unless the next element opens its own
// paragraph.
void AfterTable(Build& b) {
  const HtmlNode* t = b.table;
  if (StartsOwnParagraph(t->next)) return;
  // A table alone in its div or p counts as followed by whatever follows that parent, so no empty
  // paragraph is left between them.
  if (t->prev == nullptr && t->next == nullptr && TaggedAny(t->parent, {gTags.div, gTags.p}) &&
      StartsOwnParagraph(t->parent->next))
    return;
  AppendParagraph(b);
  // Between the paragraph and its reference, because it may write a definition and change the id
  // the reference must carry.
  if (b.level > 1) RestoreNestedDefinition(b);
  AppendReference(b, b.level > 0 ? b.context->pabIdAtLevel[b.level - 1] : b.context->pabIdAtLevel[0]);
  AppendEmptyRun(b);
}

}  // namespace

// Bad arguments and levels are refused before anything is written. From there the order is fixed:
// width before columns, paragraph before left margin, left margin before page width, and
// TableBegin, which may move b.left, before Cells. The `level` argument only goes on to the
// conversion of a pre; the table's own level comes from the context.
Status BuildTableFromHTML(std::uint16_t columns, std::uint16_t rows, ImportHtmlContext* context, OperationState* op,
                          HtmlNode* table, std::uint16_t level) {
  if (context == nullptr || op == nullptr || table == nullptr || context->session == nullptr ||
      context->session->state == nullptr)
    return lib::kInvalid;
  const std::int32_t L = TableLevelOf(context);
  // Levels past nine have no per-level storage: the drivers refuse them.
  if (L < 1 || L > kTableGridLevels - 1) return lib::kInvalid;
  Build b{context, op, table, L, TableOptionText(context), context->session->state};
  StartGeometry(b, columns);
  TableKind(b);
  const std::int32_t minHeight = MinimumRowHeight(b);
  TableWidth(b);
  // These flags are indexed by the level itself, not level - 1, which is why the level has to stay
  // below kTableGridLevels.
  context->tabbedAtLevel[L] = b.tabbed ? 1 : 0;
  context->captionAtLevel[L] = b.caption ? 1 : 0;
  context->clickAtLevel[L] = b.click ? 1 : 0;
  CalcColumnWidthsFromHTML(context, table, columns);
  TableParagraph(b);
  std::string borders;
  CalcBorderSetFromHTML(context, table, &borders, border_mode::kEverySide);
  // Here borders are asked for every side, to decide on the group; GroupContent asks again for the
  // drawn sides only.
  const bool wrapped = b.reused || !borders.empty();
  if (wrapped) b.status = AppendImportBegin(SigTableExtension, kGroupVersion, context);
  std::uint8_t ext[kExtensionLength] = {};
  MakeExtension(b, columns, rows, minHeight, ext);
  LeftMargin(b);
  // FIT_TO_WINDOW is known only once left and width are worked out, so the bit is added here, just
  // before the record is appended.
  if (PageWidth(b)) PutU32(ext, 4, GetU32(ext, 4) | 1u);
  AppendBuildRecord(b, ext, SigTableExtension, kExtensionLength);
  // Taken after the extension is appended; a first record that is already set is kept.
  if (table->firstRecord == nullptr)
    table->firstRecord = context->insertPoint != nullptr ? context->insertPoint : context->chainTail;
  if (wrapped) GroupContent(b);
  const std::int32_t spacing = TableBegin(b);
  Cells(b, columns, rows, spacing, level);
  TableEnd(b);
  AfterTable(b);
  return b.status;
}

}  // namespace vorta
