// The cells of a new table: geometry, per-column options, paragraph
// definitions and contents.
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/elements/colors/colors.h"
#include "foundation/elements/fonts/fontspec.h"
#include "foundation/base/le_bytes.h"
#include "foundation/elements/properties/option_readers.h"
#include "foundation/elements/properties/option_value.h"
#include "foundation/elements/properties/record_fields.h"
#include "foundation/elements/properties/record_signatures.h"
#include "foundation/base/text.h"
#include "platform/core/log.h"
#include "platform/text/platform_set.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/builders/build_graphic.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/records/record_layout.h"
#include "richtext/engine/tables/table_builder.h"
#include "richtext/engine/tables/table_builder_parts.h"
#include "richtext/records/chain/core/item_state.h"

namespace vorta {

namespace {

constexpr std::uint16_t kCellGap = 40;  // margin between a cell's edge and its text

constexpr std::uint8_t kCellBackgroundFlag = 0x01;
constexpr std::uint8_t kCellAlways = 0x02;

// What one column's option string asks of each of its cells.
struct CellOptions {
  std::uint8_t flags = kCellAlways;
  std::uint16_t background = 0;
  std::uint32_t cellRgb = 0;         // non-zero: a cell colour record follows
  std::uint16_t cellColorFlags = 0;
  std::uint32_t textRgb = 0;         // non-zero: the text gets a colour record
  std::uint16_t textEffect = 0;
};

// Code of one CellBorder= position: -1 none, else the digit.
int BorderCode(char c, bool first, int previous) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c == 'S' || c == 's') return 1;
  if (c == 'D' || c == 'd') return 2;
  if (c == 'N' || c == 'n') return 0;
  return first ? -1 : previous;
}

CellOptions ReadCellOptions(TableBuild& b, const char* options) {
  CellOptions cell;
  OptionReader opt(b.session, options);
  if (opt.Get("CellColor=") && opt.value()[0] != '\0') {
    std::uint16_t index = 0;
    std::uint32_t rgb = 0;
    std::uint16_t flags = 0;
    if (ParseColor(opt.value(), &index, &rgb, &flags) == 0) {
      cell.background = index;
      cell.flags |= kCellBackgroundFlag;
      cell.cellRgb = rgb;
      cell.cellColorFlags = flags;
    }
  }
  if (opt.Get("TextFont=")) {
    ItemStateBlock* item = b.item->state;
    if (ParseFontSpec(opt.value(), nullptr, &item->fontTable, b.state->fontSpec, b.state->fontExtra) == 0) {
      FontId font = ReadFontId(item->defaultText + text_run::kFontId);
      ApplyFontSpec(font, &cell.textRgb, &cell.textEffect, b.state->fontSpec[0], b.state->fontExtra[0]);
      WriteFontId(item->defaultText + text_run::kFontId, font);
    }
  }
  if (opt.Get("VertAlign=")) {
    if (opt.StartsWith("Center")) cell.flags |= kCellCentred;
    else if (opt.StartsWith("Bottom")) cell.flags |= kCellBottom;
  }
  return cell;
}

// Row 0: the column's paragraph definition, fitted into the cell.
Status AppendCellDefinition(TableBuild& b, std::uint16_t column, std::uint16_t leftEdge, std::uint16_t rightEdge) {
  std::uint8_t pab[kPabMemorySize] = {};
  std::memcpy(pab, b.writer->currentPab, table_pab::kCopied);
  std::uint16_t length = GetU16(pab, 2);
  if (length < 84 || length > kPabMemorySize) length = 84;
  PutU16(pab, 0, SigPabDefinition);
  PutU16(pab, 2, length);
  const int inner = leftEdge + kCellGap;
  int left = GetU16(pab, table_pab::kLeft);
  int firstLine = GetU16(pab, table_pab::kFirstLine);
  if (left < inner) {
    const int indent = firstLine - left;
    if (indent >= 0) {
      left = inner;
      firstLine = left + indent;
    } else {
      firstLine = inner;
      left = firstLine - indent;
    }
  }
  if (firstLine < inner) firstLine = inner;
  PutU16(pab, table_pab::kLeft, static_cast<std::uint16_t>(left));
  PutU16(pab, table_pab::kFirstLine, static_cast<std::uint16_t>(firstLine));
  PutU16(pab, table_pab::kRight, rightEdge > kCellGap ? static_cast<std::uint16_t>(rightEdge - kCellGap) : 0);
  std::uint16_t flags = static_cast<std::uint16_t>((GetU16(pab, table_pab::kFlags) | 0x0086) & ~table_pab::kListFlags);
  if (b.hideFormula != nullptr) flags |= table_pab::kHideIf;
  PutU16(pab, table_pab::kFlags, flags);
  PutU16(pab, table_pab::kFlags2, 0x0440);
  PutU16(pab, table_pab::kRightPercent, 100);
  const auto id = static_cast<std::uint16_t>(b.baseId + 1 + column);
  PutU16(pab, table_pab::kId, id);
  if (Status s = AppendRecord(pab, SigPabDefinition, length, b.writer); s != 0) return s;
  if (b.hideFormula != nullptr) {
    if (Status s = AppendTableHideFormula(b, id); s != 0) return s;
  }
  return 0;
}

Status AppendCellText(TableBuild& b, const char* text, std::size_t length, const CellOptions& cell) {
  const std::uint8_t* header = b.item->state->defaultText;
  const auto textLength = static_cast<std::uint32_t>(length);
  if (cell.textRgb == 0) return AppendTextRun(text, textLength, header, b.writer);
  return AppendColoredText(text, textLength, header, TextColor{cell.textRgb, cell.textEffect, 0}, b.writer);
}

// An equals sign of its own makes a cell text options; the byte of a
// character of several bytes (half of an emoji, a control) is none.
bool HoldsEqualsSign(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); i += TextCharLength(text.substr(i)))
    if (text[i] == '=') return true;
  return false;
}

Status AppendCellContents(TableBuild& b, const char* options, std::uint16_t row, std::uint16_t column,
                          const CellOptions& cell) {
  const std::string* own = b.cellTexts != nullptr ? &(*b.cellTexts)[std::size_t{row} * b.columns + column] : nullptr;
  if (options == nullptr && own == nullptr) return AppendTextRun("", 0, b.item->state->defaultText, b.writer);
  if (options == nullptr) return AppendCellText(b, own->data(), own->size(), cell);
  std::string text;
  if (own != nullptr) text = *own;
  else if (!ReadWholeOption(options, "Text=", text) && !HoldsEqualsSign(options)) text = options;
  if (Status s = AppendCellText(b, text.data(), text.size(), cell); s != 0) return s;
  if (column == 0) {
    if (Status s = AppendFirstColumnRecords(b, options); s != 0) return s;
  }
  std::string image;
  if (ReadWholeOption(options, "BackgroundImage=", image) && !image.empty()) {
    const Status s = BuildGraphicRecords(kResourceTypeNamedElement, kResourceClassImage, image.c_str(), options, 1,
                                         b.state, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (s != 0) return s;
  }
  if (cell.cellRgb != 0) {
    const Status s =
        AppendColorRecord(static_cast<std::uint8_t>(SigCellColor), cell.cellRgb, cell.cellColorFlags, b.writer);
    if (s != 0) return s;
  }
  if (StrFindNoCase(options, "CellHTML") != nullptr)
    return AppendHtmlAttributeRecord(b.session, b.writer, SigCellHtmlAttributes, "Cell", options);
  return 0;
}

}  // namespace

Status AppendFirstColumnRecords(TableBuild& b, const char* options) {
  OptionReader opt(b.session, options);
  if (opt.Get("RowHeight=")) {
    std::uint8_t height[4] = {static_cast<std::uint8_t>(SigTableRowHeight), 4};
    PutU16(height, 2, InchesToTwips(opt.Number()));
    if (Status s = AppendRecord(height, SigTableRowHeight, sizeof height, b.writer); s != 0) return s;
  }
  struct Name {
    const char* key;
    std::uint16_t kind;
  };
  for (const Name& name : {Name{"TabLabel=", 2}, Name{"RowName=", 1}}) {
    if (!opt.Get(name.key)) continue;
    const std::size_t length = std::min(std::strlen(opt.value()), kTableLabelMax);
    if (Status s = AppendNameRecord(name.kind, opt.value(), static_cast<std::uint16_t>(length), b.writer); s != 0)
      return s;
  }
  return 0;
}

void ApplyCellBorderOption(const char* value, std::uint8_t* cell) {
  // Position order: kind bit shift and width bit shift.
  static constexpr unsigned kKindShift[4] = {4, 6, 0, 2};
  static constexpr unsigned kWidthShift[4] = {8, 12, 0, 4};
  const std::size_t length = value != nullptr ? std::strlen(value) : 0;
  std::uint8_t kinds = 0;
  std::uint16_t widths = 0;
  int code = -1;
  for (std::size_t i = 0; i < 4; ++i) {
    if (i < length) code = BorderCode(value[i], i == 0, code);
    else if (i == 0) code = -1;
    const unsigned kind = code == 1 ? 1u : code == 2 ? 2u : code <= 0 ? 0u : 1u;
    const unsigned width = code <= 0 ? 0u : static_cast<unsigned>(code);
    kinds = static_cast<std::uint8_t>(kinds | (kind << kKindShift[i]));
    widths = static_cast<std::uint16_t>(widths | (width << kWidthShift[i]));
  }
  cell[10] = kinds;
  PutU16(cell, 12, widths);
}

Status WriteTableCells(TableBuild& b, const std::uint8_t* cellTemplate) {
  const TableColumnLayout& layout = *b.layout;
  for (std::uint16_t row = 0; row < b.rows; ++row) {
    std::uint32_t x = b.leftMargin;
    for (std::uint16_t column = 0; column < b.columns; ++column) {
      const std::uint16_t width = layout.columnWidth[column];
      const std::uint32_t right = x + width;
      if (right > 0xFFFF) {
        LogMessage(0, "VORTA: Table of %lu twips is too wide. Operation failed!", static_cast<unsigned long>(right));
        return lib::kRefused;
      }
      std::uint8_t cell[kCellRecordSize];
      std::memcpy(cell, cellTemplate, kCellRecordSize);
      cell[2] = static_cast<std::uint8_t>(row);
      cell[3] = static_cast<std::uint8_t>(column);
      PutU16(cell, 4, static_cast<std::uint16_t>(x));
      PutU16(cell, 6, static_cast<std::uint16_t>(right));
      // A zero total width cannot give fractions; the cell keeps 0.
      if (b.fit != 0 && layout.totalWidth != 0)
        PutU16(cell, 8, static_cast<std::uint16_t>(std::uint32_t{width} * 28800u / layout.totalWidth));
      const char* options = layout.columnText[column];
      CellOptions own;
      if (options != nullptr) own = ReadCellOptions(b, options);
      cell[11] = static_cast<std::uint8_t>(cell[11] | own.flags);
      PutU16(cell, 16, own.background);

      if (Status s = AppendRecord(cell, cell[0], kCellRecordSize, b.writer); s != 0) return s;
      if (Status s = AppendRecord(kTableParagraphRecord, SigParagraph, sizeof kTableParagraphRecord, b.writer); s != 0)
        return s;
      const auto id = static_cast<std::uint16_t>(b.baseId + 1 + column);
      if (row == 0) {
        if (Status s = AppendCellDefinition(b, column, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(right));
            s != 0)
          return s;
      }
      // The reference takes the column's definition id from the writer.
      b.writer->nextDefinitionId = id;
      const Status s = AppendRecord(b.writer->currentPabReference, SigPabReference, 4, b.writer);
      b.writer->nextDefinitionId = 0;
      if (s != 0) return s;
      if (Status c = AppendCellContents(b, options, row, column, own); c != 0) return c;
      x = right;
    }
  }
  return 0;
}

}  // namespace vorta
