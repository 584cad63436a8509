// The converter's table and row start steps and the table end step: a
// table opens a nesting level and has its whole skeleton written at its
// start tag; its end leaves the level and goes on after it.
#include <cstring>
#include <string>

#include "foundation/base/le_bytes.h"
#include "foundation/base/options.h"
#include "htmlimport/context/import_chain.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/convert/convert_frame.h"
#include "htmlimport/convert/convert_support.h"
#include "htmlimport/convert/table_steps.h"
#include "htmlimport/css/node_queries.h"
#include "htmlimport/handlers/element_handlers.h"
#include "htmlimport/styles/border_options.h"
#include "htmlimport/styles/option_text.h"
#include "htmlimport/tables/section_markup.h"
#include "htmlimport/tables/table_grid.h"
#include "htmlimport/tables/table_markup.h"
#include "htmlparse/clean/clean_helpers.h"
#include "htmlparse/lexer/tree_ops.h"
#include "htmlparse/tree/html_node.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {

namespace {

constexpr std::int32_t kDeepestTable = 9;  // the per-level storage holds nine levels
constexpr std::size_t kTableOptionRoom = 4096;

}  // namespace

std::string TableOptionAdditions(ImportHtmlContext* context, HtmlNode* table) {
  std::string cellText;
  CalcCellBordersFromHTML(context, table, &cellText);
  const HtmlAttrValue* border = FindNodeAttributeNoCase(table, "border");
  std::string out(1, ' ');
  if (border != nullptr) {
    char value[kTableOptionRoom];
    if (GetOption(context->options.get(), "CellBorder=", value) != 0) {
      AppendOptionValue(&out, value);
    } else {
      const char first = border->value != nullptr && border->value[0] != '\0' ? border->value[0] : '1';
      out += "CellBorder='";
      AppendOptionValue(&out, std::string(4, first));
      out += '\'';
    }
    out.push_back(' ');
  }
  out += cellText;
  return out;
}

namespace {

// The first child the grid is counted from: past a leading colgroup.
HtmlNode* GridStart(HtmlNode* table) {
  HtmlNode* first = table->content;
  if (IsTag(first, gTags.colgroup) && first->next != nullptr) return first->next;
  return first;
}

void OpenLevel(ConvertFrame& f) {
  ImportHtmlContext* context = f.context;
  ++context->tableLevel;
  const std::int32_t level = TableLevelOf(context);
  context->pabIdAtLevel[level - 1] = CurrentPabId(f.op);
  if (TableGridAtLevel(context, level) != nullptr) ClearTableGrid(context, level);
  context->cellIndex[level - 1] = ImportHtmlContext::CellIndex{};
  BuildTableSpanMap(context, f.node->content);
}

// A caption's text is a paragraph of its own before its table, which has
// no place for it; the caption then stands before the table, converted.
void ConvertCaptions(ConvertFrame& f) {
  for (HtmlNode* child = f.node->content; child != nullptr;) {
    HtmlNode* next = child->next;
    if (IsTag(child, gTags.caption) && RenameElement(child, gTags.p)) {
      UnlinkNode(child);
      InsertBeforeSibling(f.node, child);
      child->next = nullptr;  // converted alone
      ConvertHtmlTree(f.op, f.context, child, static_cast<std::uint16_t>(f.level + 1));
      child->next = f.node;
    }
    child = next;
  }
}

void AppendTrailingParagraph(ConvertFrame& f, std::uint16_t id) {
  ImportHtmlContext* context = f.context;
  SetCurrentPabId(f.op, id);
  const std::uint8_t paragraph[2] = {static_cast<std::uint8_t>(SigParagraph), 2};
  SetStepStatus(context, AppendImportRecord(paragraph, SigParagraph, 2, context));
  std::uint8_t reference[4] = {static_cast<std::uint8_t>(SigPabReference), 4, 0, 0};
  PutU16(reference, 2, id);
  SetStepStatus(context, AppendImportRecord(reference, SigPabReference, 4, context));
  SetStepStatus(context, AppendImportText("", 0, CurrentTextTemplate(f.op, f.context), nullptr, context));
}

}  // namespace

StepEnd ConvertTableRowStart(ConvertFrame& f) {
  return IsTabbedTable(f.context, f.node, nullptr, nullptr) ? StepEnd::kPassOver : StepEnd::kTail;
}

StepEnd ConvertTableStart(ConvertFrame& f) {
  ImportHtmlContext* context = f.context;
  HtmlNode* table = f.node;
  if (context->tableLevel > 0 && LooksLikeTabbedTable(context, table, nullptr)) return StepEnd::kPassOver;
  if (ParseSectionMarkup(context, table, nullptr, nullptr, nullptr, nullptr, nullptr)) return StepEnd::kPassOver;
  context->tableFitsWindow = 0;
  ConvertCaptions(f);
  // A table without rows writes nothing; one past the ninth level has no
  // storage (the drivers refuse such pages before they get here).
  if (table->content == nullptr || TableLevelOf(context) >= kDeepestTable) return StepEnd::kPassOver;
  CountTableRowsAndColumns(context, GridStart(table), &context->tableRows, &context->tableColumns);
  if (context->tableRows == 0 || context->tableColumns == 0) return StepEnd::kPassOver;
  OpenLevel(f);
  // The additions hold for this table only: they go into a copy.
  std::string options;
  if (context->options != nullptr) {
    options = context->options.get();
    options += TableOptionAdditions(context, table);
    context->tableOptions = options.c_str();
  }
  SetStepStatus(context, BuildTableFromHTML(context->tableColumns, context->tableRows, context, f.op, table, f.level));
  context->tableOptions = nullptr;
  context->insertPoint = context->lastAppended;
  return StepEnd::kTail;
}

void ConvertTableEnd(ConvertFrame& f) {
  ImportHtmlContext* context = f.context;
  if (context->tableLevel == 0) return;
  const std::int32_t level = TableLevelOf(context);
  if (level <= kTableGridLevels) {
    if (RecordNode* end = context->tableEndAtLevel[level - 1]) {
      context->insertPoint = end;
      context->tableEndAtLevel[level - 1] = nullptr;
    }
    context->cellIndex[level - 1] = ImportHtmlContext::CellIndex{};
  }
  --context->tableLevel;
  // The definition in force before the table holds again, its settings
  // too: those of a list in the last cell would make what follows a list,
  // a table after a nested one included. After a nested table that is the
  // one its builder wrote after it.
  const std::uint16_t saved = level <= kTableGridLevels ? context->pabIdAtLevel[level - 1] : 0;
  if (saved != 0) {
    LoadPabIntoCurrent(context, f.op, saved);
    SetCurrentPabId(f.op, saved);
  }
  if (context->tableLevel > 0) return;
  context->insertPoint = nullptr;
  std::uint8_t* pab = f.op->writer.currentPab;
  if ((GetU16(pab, 68) & 0x0004) != 0 && GetU16(pab, 72) + 720 < GetU16(pab, 14)) {
    PutU16(pab, 72, static_cast<std::uint16_t>(GetU16(pab, 72) + 1440));
    PutU16(pab, 76, static_cast<std::uint16_t>(GetU16(pab, 76) + 1440));
  }
  if (saved == 0) return;
  // A table that ends its list item leaves the next paragraph to the next
  // item or to what follows the list: one here would be an empty item.
  const bool endsItem = f.node->next == nullptr && IsTag(f.node->parent, gTags.li);
  if (!endsItem && !HasModel(f.node->parent, ModelParaBreak) && !HasModel(f.node->next, ModelParaBreak))
    AppendTrailingParagraph(f, saved);
  context->pabIdAtLevel[0] = 0;
}

}  // namespace vorta
