// Style-sheet text, lengths, sizes, colours and attribute values of any
// bytes: the style-sheet parser, the four unit readers, the paragraph and
// border option texts of a small styled tree, and the span map of a small
// table whose colspan and rowspan take the input's values. Numbers stay in
// range, option texts keep every value inside its quotes, and the grid is never
// written outside (the sanitizers watch the memory).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "htmlimport/context/import_context.h"
#include "htmlimport/css/css_rules.h"
#include "htmlimport/styles/border_options.h"
#include "htmlimport/styles/css_parse.h"
#include "htmlimport/styles/css_units.h"
#include "htmlimport/styles/paragraph_spacing.h"
#include "htmlimport/tables/table_grid.h"
#include "htmlparse/clean/style_props.h"
#include "htmlparse/tree/html_node.h"

using namespace vorta;

namespace {

// The input cut at NUL bytes into at least `count` texts.
std::vector<std::string> Pieces(const std::uint8_t* data, std::size_t size, std::size_t count) {
  std::vector<std::string> out(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) out.emplace_back();
    else out.back().push_back(static_cast<char>(data[i]));
  }
  while (out.size() < count) out.emplace_back();
  return out;
}

struct Node {
  HtmlNode node;
  std::vector<HtmlAttrValue> attributes;
  Node(const char* element, std::initializer_list<std::pair<const char*, const std::string*>> attrs) {
    node.type = NodeStartTag;
    node.element = const_cast<char*>(element);
    attributes.resize(attrs.size());
    std::size_t i = 0;
    for (const auto& [name, value] : attrs) {
      attributes[i].name = const_cast<char*>(name);
      attributes[i].value = value != nullptr ? const_cast<char*>(value->c_str()) : nullptr;
      if (i > 0) attributes[i - 1].next = &attributes[i];
      ++i;
    }
    node.attributes = attributes.empty() ? nullptr : &attributes[0];
  }
  ~Node() { FreeStyleProperties(node.styles); }
};

void Link(Node* parent, std::initializer_list<Node*> children) {
  HtmlNode* prev = nullptr;
  for (Node* child : children) {
    child->node.parent = &parent->node;
    child->node.prev = prev;
    if (prev != nullptr) prev->next = &child->node;
    else parent->node.content = &child->node;
    prev = &child->node;
  }
  parent->node.last = prev;
}

bool IsQuote(char c) { return c == '\'' || c == '"' || c == '|' || c == '~'; }

// Words and Name=value entries: a quoted value inside its own pair of one
// of the quotes the option reader takes (the one it does not hold); no
// quote anywhere else.
void CheckOptionText(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    const std::size_t start = i;
    std::size_t word = std::min(text.find(' ', i), text.size());
    const std::size_t equals = text.find('=', i);
    if (equals < word && equals + 1 < text.size() && IsQuote(text[equals + 1])) {
      const std::size_t close = text.find(text[equals + 1], equals + 2);
      if (close == std::string::npos || (close + 1 < text.size() && text[close + 1] != ' ')) std::abort();
      word = equals;
      i = close + 1;
    } else {
      i = word;
    }
    for (std::size_t k = start; k < word; ++k)
      if (IsQuote(text[k])) std::abort();
  }
}

void CheckSize(const ImportHtmlContext& c, std::uint8_t points, std::uint8_t current) {
  if (points == current || points == c.basePtSize) return;
  for (const std::uint8_t entry : c.sizeTable)
    if (points == entry) return;
  if (points == c.sizeTable[0] + (c.sizeTable[1] - c.sizeTable[0]) / 2) return;
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> p = Pieces(data, size, 6);
  const std::string &sheet = p[0], &style = p[1], &colspan = p[2], &rowspan = p[3], &value = p[4], &other = p[5];
  ImportHtmlContext c;
  SetDefaultUnitFactors(&c);
  c.basePtSize = 10;
  const std::uint8_t sizes[] = {8, 10, 12, 14, 18, 24, 32};
  std::copy(std::begin(sizes), std::end(sizes), c.sizeTable);
  ParseCssText(&c, nullptr, sheet.data(), static_cast<std::uint32_t>(sheet.size()));
  if (c.ruleStore == nullptr) std::abort();

  const double inches = CssLengthToInches(&c, value.c_str(), -1);
  (void)inches;
  CssLengthToPixels(&c, value.c_str(), 7);
  const std::uint8_t current = value.empty() ? 12 : static_cast<std::uint8_t>(value[0]);
  CheckSize(c, CssFontSizeToPoints(&c, value.c_str(), current), current);
  const char sign = other.empty() ? '\0' : other[0];
  CheckSize(c, HtmlFontSizeToPoints(&c, static_cast<std::uint16_t>(std::atoi(colspan.c_str())), sign, current),
            current);

  // <div style><div class=other><p align=value style>...</p><img hspace=value style></div></div>
  Node outer("div", {{"style", &style}});
  Node inner("div", {{"class", &other}, {"border", &value}});
  Node para("p", {{"align", &value}, {"style", &style}});
  Node image("img", {{"hspace", &value}, {"vspace", &colspan}, {"style", &style}});
  Link(&outer, {&inner});
  Link(&inner, {&para, &image});
  std::string text;
  for (Node* n : {&outer, &inner, &para, &image}) {
    CalcParagraphSpacingFromHTML(&c, &n->node, &text);
    CheckOptionText(text);
    for (std::uint32_t mode : {border_mode::kEverySide, border_mode::kDrawnSides}) {
      CalcBorderSetFromHTML(&c, &n->node, &text, mode);
      CheckOptionText(text);
    }
  }

  // <table><tr><td colspan rowspan style/><td colspan=rowspan/></tr><tr><td rowspan=colspan/></tr></table>
  Node table("table", {{"style", &style}, {"width", &value}});
  Node row1("tr", {}), row2("tr", {});
  Node a("td", {{"colspan", &colspan}, {"rowspan", &rowspan}, {"style", &style}});
  Node b("td", {{"colspan", &rowspan}, {"width", &value}});
  Node d("th", {{"rowspan", &colspan}, {"colspan", &colspan}});
  Link(&table, {&row1, &row2});
  Link(&row1, {&a, &b});
  Link(&row2, {&d});
  std::uint8_t rows = 0, columns = 0;
  CountTableRowsAndColumns(&c, table.node.content, &rows, &columns);
  if (columns == 0) std::abort();
  for (std::int32_t level : {1, 10}) {
    c.tableLevel = static_cast<std::uint32_t>(level);
    BuildTableSpanMap(&c, table.node.content);
  }
  text.clear();
  CalcCellBordersFromHTML(&c, &table.node, &text);
  CheckOptionText(text);
  DeleteCssRuleStore(c.ruleStore, css::kFreeObject);
  return 0;
}
