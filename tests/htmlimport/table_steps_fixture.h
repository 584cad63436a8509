// The table, cell and rule steps' tests: a page walked through those steps
// (text nodes become text runs, other elements only convert their
// children), and the chain read back as records, cells and their texts.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "htmlimport/convert/convert_frame.h"
#include "htmlimport/convert/convert_support.h"
#include "htmlimport/convert/table_steps.h"
#include "htmlimport/handlers/element_handlers.h"
#include "htmlimport/styles/css_units.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "tests/htmlimport/import_handlers_fixture.h"

namespace vorta::test_support {

class TableStepsTest : public ImportHandlersTest {
 protected:
  void SetUp() override {
    ImportHandlersTest::SetUp();
    SetDefaultUnitFactors(&Context());
    Options("");
  }

  void Options(const std::string& text) {
    Context().options = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(Context().options.get(), text.c_str(), text.size() + 1);
    Context().optionsCapacity = static_cast<std::uint32_t>(text.size() + 1);
  }

  ConvertFrame Frame(HtmlNode* node, std::uint16_t level) {
    ConvertFrame f;
    f.op = state_;
    f.context = &Context();
    f.node = node;
    f.level = level;
    f.work = session();
    return f;
  }

  // The walk of the converter over the steps under test.
  void Walk(HtmlNode* first, std::uint16_t level) {
    for (HtmlNode* n = first; n != nullptr; n = n->next) {
      ConvertFrame f = Frame(n, level);
      StepEnd end = StepEnd::kTail;
      if (n->type == NodeText) {
        const std::string text(NodeSpan(Context().lexer, n));
        if (text.find_first_not_of(" \r\n\t") != std::string::npos)
          AppendImportText(text.data(), static_cast<std::uint32_t>(text.size()), nullptr, nullptr, &Context());
      } else if (n->type == NodeStartTag || n->type == NodeStartEndTag) {
        if (IsTag(n, gTags.table)) end = ConvertTableStart(f);
        else if (IsTag(n, gTags.tr)) end = ConvertTableRowStart(f);
        else if (IsTag(n, gTags.td) || IsTag(n, gTags.th)) end = ConvertTableCellStart(f);
        else if (IsTag(n, gTags.hr)) end = ConvertHorizontalRule(f);
      }
      if (end == StepEnd::kReturn) return;
      if (end == StepEnd::kPassOver) continue;
      if (end != StepEnd::kSkipChildren && n->content != nullptr) Walk(n->content, level + 1);
      if (n->type == NodeStartTag && IsTag(n, gTags.table)) ConvertTableEnd(f);
    }
  }

  std::unique_ptr<TextParse> Import(const std::string& html) {
    auto page = Page(html);
    HtmlNode* body = Find(page->parse.root, "body");
    Walk(body != nullptr ? body->content : page->parse.root->content, 2);
    return page;
  }

  // The same page through the whole converter.
  std::unique_ptr<TextParse> ImportWhole(const std::string& html) {
    auto page = Page(html);
    HtmlNode* body = Find(page->parse.root, "body");
    ConvertHtmlTree(state_, &Context(), body != nullptr ? body : page->parse.root->content, 1);
    return page;
  }

  std::vector<RecordNode*> Records() const {
    std::vector<RecordNode*> out;
    for (RecordNode* n = context_->chainHead; n != nullptr; n = n->next) out.push_back(n);
    return out;
  }
  std::vector<RecordNode*> Records(std::uint16_t signature) const {
    std::vector<RecordNode*> out;
    for (RecordNode* n : Records())
      if (n->signature == signature) out.push_back(n);
    return out;
  }
  // The signatures of the chain, in order.
  std::vector<std::uint16_t> Signatures() const {
    std::vector<std::uint16_t> out;
    for (RecordNode* n : Records()) out.push_back(n->signature);
    return out;
  }

  // The cell record of the outermost table at a grid position, and the
  // texts of its content up to the next cell of that table.
  RecordNode* Cell(std::uint32_t row, std::uint32_t column, std::uint16_t cellSignature = SigTableCell) const {
    for (RecordNode* n : Records())
      if (n->signature == cellSignature && n->data[2] == row && n->data[3] == column) return n;
    return nullptr;
  }
  std::string CellText(std::uint32_t row, std::uint32_t column) const {
    RecordNode* cell = Cell(row, column);
    if (cell == nullptr) return "(no cell)";
    std::string text;
    int depth = 0;
    for (RecordNode* n = cell->next; n != nullptr; n = n->next) {
      if (n->signature == SigTableBegin2) ++depth;
      if (n->signature == SigTableEnd2) --depth;
      if (depth == 0 && (n->signature == SigTableCell || n->signature == SigTableEnd)) break;
      if (n->signature == SigTextRun) text.append(reinterpret_cast<const char*>(n->data) + 8, n->length - 8);
    }
    return text;
  }
  // The paragraph definition of a cell's content.
  static RecordNode* CellPab(RecordNode* cell) {
    for (RecordNode* n = cell != nullptr ? cell->next : nullptr; n != nullptr; n = n->next)
      if (n->signature == SigPabDefinition) return n;
    return nullptr;
  }
  static std::uint16_t Word(const RecordNode* r, std::uint32_t at) { return GetU16(r->data, at); }
};

}  // namespace vorta::test_support
