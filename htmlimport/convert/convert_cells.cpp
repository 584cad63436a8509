// The converter's cell start step: a td or th finds the cell record the
// table builder wrote for it, moves the insertion point into it and
// finishes it from the element's attributes and style.
#include <cstring>

#include "foundation/base/le_bytes.h"
#include "foundation/base/text.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/context/style_value.h"
#include "htmlimport/convert/convert_frame.h"
#include "htmlimport/convert/convert_support.h"
#include "htmlimport/convert/table_steps.h"
#include "htmlimport/css/node_queries.h"
#include "htmlimport/tables/table_markup.h"
#include "htmlparse/tree/html_node.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "platform/text/ascii_case.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/chain/writer/record_writer.h"
#include "richtext/records/para/pab_definition.h"

namespace vorta {

namespace {

constexpr std::uint32_t kScopeValue = 0x0026FF7B;
constexpr std::uint16_t kTitleKind = 2;

bool MarkerRow(ImportHtmlContext* context, HtmlNode* row, std::int32_t level) {
  return (context->tabbedAtLevel[level] != 0 && IsTabbedTable(context, row, nullptr, nullptr)) ||
         (context->captionAtLevel[level] != 0 && IsCaptionTable(context, row, nullptr, nullptr));
}

// The cell's justification for its paragraph definitions: 3 centred, 1
// right, 2 justified, 0 unchanged.
std::uint16_t Justification(ImportHtmlContext* context, HtmlNode* cell) {
  StyleValue value(GetNodeAttributeValue(cell, "align"), 0);
  if (!value.has()) value = StyleValue(context, cell, "text-align");
  if (value.is("center")) return 3;
  if (value.is("right")) return 1;
  if (value.is("justify")) return 2;
  return 0;
}

// 3. Walks back from the insertion point to the cell record, justifying
// each paragraph definition met and giving it the cell's reading order.
void FindCellStart(ImportHtmlContext* context, HtmlNode* cell) {
  context->cellBorderSet = 0;
  context->cellFirstPab = nullptr;
  context->cellRecord = nullptr;
  for (RecordNode* r = context->insertPoint; r != nullptr; r = r->previous) {
    if (IsTableCellSignature(r->signature)) {
      if (r->length >= cell_at::kLength) context->cellRecord = r;
      return;
    }
    if (r->signature != SigPabDefinition || r->length < 8) continue;
    context->cellFirstPab = r;
    if (const std::uint16_t justify = Justification(context, cell); justify != 0) PutU16(r->data, 6, justify);
    if (r->length < kPabFlags2At + 2) continue;
    const std::uint16_t flags2 = GetU16(r->data, kPabFlags2At);
    const std::uint16_t ordered = context->rightToLeft != 0 ? flags2 | pab_flag2::Rtl
                                                            : flags2 & static_cast<std::uint16_t>(~pab_flag2::Rtl);
    if (ordered == flags2) continue;
    ForgetPabNode(context, r);
    PutU16(r->data, kPabFlags2At, ordered);
  }
}

// 6. The vertical alignment from CSS, else the valign of the cell, its row
// or its table.
void VerticalAlignment(ImportHtmlContext* context, HtmlNode* cell) {
  StyleValue value(context, cell, "vertical-align");
  if (!value.has()) value = StyleValue(GetAttributeValueInherited(cell, "valign", "tr", "table"), 0);
  if (!value.has()) return;
  std::uint8_t& flags = context->cellRecord->data[cell_at::kFlags];
  flags &= static_cast<std::uint8_t>(~(cell_bit::kMiddle | cell_bit::kBottom));
  if (value.is("middle") || value.is("center")) flags |= cell_bit::kMiddle;
  else if (value.is("bottom")) flags |= cell_bit::kBottom;
}

// 7. Borders and vertical alignment spread to the covered cells.
void SpreadToCovered(ImportHtmlContext* context) {
  std::uint8_t* d = context->cellRecord->data;
  if (GetU16(d, cell_at::kBorderWord) == 0x1111 && d[cell_at::kBorderByte] == 0) d[cell_at::kBorderByte] = 0x55;
  ForEachCoveredCell(context, context->cellRecord, [&](RecordNode* covered) {
    std::uint8_t* o = covered->data;
    if ((d[cell_at::kFlags] & cell_bit::kMiddle) != 0)
      o[cell_at::kFlags] = static_cast<std::uint8_t>((o[cell_at::kFlags] & ~cell_bit::kBottom) | cell_bit::kMiddle);
    else if ((d[cell_at::kFlags] & cell_bit::kBottom) != 0)
      o[cell_at::kFlags] = static_cast<std::uint8_t>((o[cell_at::kFlags] & ~cell_bit::kMiddle) | cell_bit::kBottom);
  });
}

// The cell's content goes in ahead of a record just written for it.
void StepBackFrom(ImportHtmlContext* context, std::uint16_t signature) {
  if (context->insertPoint != nullptr && context->insertPoint->signature == signature)
    context->insertPoint = context->insertPoint->previous;
}

// 10. A header cell's scope.
void HeaderScope(ConvertFrame& f) {
  const char* scope = GetNodeAttributeValue(f.node, "scope");
  const bool row = scope != nullptr && StrFindNoCase(scope, "row") != nullptr;
  const bool col = scope != nullptr && StrFindNoCase(scope, "col") != nullptr;
  const std::uint32_t code = row && col ? 3 : row ? 2 : 1;
  SetStepStatus(f.context, AppendTwoValueRecord(static_cast<std::uint8_t>(kSigHeaderScope), code, kScopeValue,
                                         &f.op->writer));
  StepBackFrom(f.context, kSigHeaderScope);
}

void WriteTitle(ConvertFrame& f, const char* title) {
  const std::size_t length = strnlen(title, kTableTitleSize);
  SetStepStatus(f.context, AppendNameRecord(kTitleKind, title, static_cast<std::uint16_t>(length), &f.op->writer));
  StepBackFrom(f.context, SigNamedElement);
}

// 11. The tab titles of tabbed and caption tables.
void TabTitles(ConvertFrame& f, std::int32_t level) {
  ImportHtmlContext* context = f.context;
  HtmlNode* cell = f.node;
  HtmlNode* row = cell->parent;
  char title[kTableTitleSize + 1] = {};
  const bool firstInRow = row != nullptr && row->content == cell;
  HtmlNode* previousRow = row != nullptr ? row->prev : nullptr;
  if (context->tabbedAtLevel[level] != 0) {
    if (firstInRow && previousRow != nullptr && IsTabbedTable(context, previousRow, title, nullptr)) {
      WriteTitle(f, title);
      return;
    }
    if (IsTag(row, gTags.tr) && GetTabbedTableTitle(context, row, title)) {
      WriteTitle(f, title);
      return;
    }
  }
  if (context->captionAtLevel[level] != 0 && firstInRow && previousRow != nullptr &&
      IsCaptionTable(context, previousRow, title, nullptr) && title[0] != '\0')
    WriteTitle(f, title);
}

}  // namespace

StepEnd ConvertTableCellStart(ConvertFrame& f) {
  ImportHtmlContext* context = f.context;
  HtmlNode* cell = f.node;
  const std::int32_t level = std::min<std::int32_t>(TableLevelOf(context), kTableGridLevels);
  // The tab row of a tabbed table and the heading row of a caption table
  // carry no content: the rest of the row is not converted.
  if (MarkerRow(context, cell->parent, level) || (level > 1 && MarkerRow(context, cell->parent, level - 1)))
    return StepEnd::kReturn;
  context->insertPoint = FindCellRecordForNode(cell, context, nullptr, nullptr, context->tabbedAtLevel[level],
                                               context->captionAtLevel[level]);
  if (IsCellColourRecord(context->insertPoint)) context->insertPoint = context->insertPoint->previous;
  DecideDirection(f);
  FindCellStart(context, cell);
  if (context->cellRecord != nullptr) {
    ApplyCellBorders(f);
    VerticalAlignment(context, cell);
    SpreadToCovered(context);
  }
  ApplyCellBackground(f);
  if (IsTag(cell, gTags.th)) HeaderScope(f);
  TabTitles(f, level);
  return StepEnd::kTail;
}

}  // namespace vorta
