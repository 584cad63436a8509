// The recognisers of the renderer's own table kinds and the ancestor
// helpers. Every recogniser answers "no" on a shape it does not know.
#include "htmlimport/tables/table_markup.h"

#include <cstring>
#include <string_view>

#include "foundation/base/text.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/css/node_queries.h"
#include "htmlimport/context/document_text.h"
#include "htmlparse/tree/html_node.h"
#include "htmlparse/tree/tag_dictionary.h"

namespace vorta {

namespace {

bool ContainsCaseSensitive(const char* value, const char* marker) {
  return value != nullptr && std::strstr(value, marker) != nullptr;
}

// A tr without attributes whose first child is a td without children, and
// whose next node has children: the renderer's spacer row.
bool IsSpacerRow(const HtmlNode* node) {
  return IsTag(node, gTags.tr) && node->attributes == nullptr && IsTag(node->content, gTags.td) &&
         node->content->content == nullptr && node->next != nullptr && node->next->content != nullptr;
}

// The part of a caption or tabbed table that holds the marker.
HtmlNode* MarkerPart(HtmlNode* node, bool tabbed) {
  if (node == nullptr || node->content == nullptr) return nullptr;
  if (IsTag(node, gTags.colgroup) && IsTag(node->next, gTags.tr)) node = node->next;
  if (IsTag(node, gTags.table)) {
    HtmlNode* first = node->content;
    if (IsSpacerRow(first)) node = first->next;
    else if (IsTag(first, gTags.colgroup) && IsTag(first->next, gTags.tr)) node = first->next;
  }
  if (tabbed && IsSpacerRow(node)) node = node->next;
  return node != nullptr && node->content != nullptr ? node : nullptr;
}

// The td that holds the first inner table directly, or through a div that
// is its first child.
HtmlNode* MarkerCell(HtmlNode* part) {
  HtmlNode* inner = FindNextElementByName(part->content, "table", nullptr, nullptr, nullptr);
  if (inner == nullptr || inner->parent == nullptr) return nullptr;
  HtmlNode* up = inner->parent;
  if (IsTag(up, gTags.td) && up->content == inner) return up;
  if (IsTag(up, gTags.div) && up->content == inner && IsTag(up->parent, gTags.td) && up->parent->content == up)
    return up->parent;
  return nullptr;
}

// The tab strip's image markers, in the order they are tried.
HtmlNode* FindTabImage(ImportHtmlContext* context, HtmlNode* start) {
  if (HtmlNode* img = FindElementWithAttribute(context, start, "img", "src", "_a_tabletab", 1)) return img;
  if (HtmlNode* img = FindElementWithAttribute(context, start, "img", "src", "icons/folderp.gif", 1)) return img;
  return FindElementWithAttribute(context, start, "img", "alt", "TableTab", 0);
}

// The text after a font size 4 marker, or none.
HtmlNode* FontMarkerText(ImportHtmlContext* context, HtmlNode* start) {
  HtmlNode* font = FindElementWithAttribute(context, start, "font", "size", "4", 0);
  return font != nullptr ? font->next : nullptr;
}

bool NonEmptyText(const HtmlNode* node) { return node != nullptr && node->type == NodeText && node->end > node->start; }

void TakeTitle(ImportHtmlContext* context, HtmlNode* text, char* title) {
  if (title != nullptr) ExtractNodeText(context, text, title, kTableTitleSize, nullptr, 1, 0);
}

HtmlNode* SpanAbove(HtmlNode* text) {
  HtmlNode* up = text->parent;
  if (IsTag(up, gTags.span)) return up;
  if (up != nullptr && IsTag(up->parent, gTags.span)) return up->parent;
  return nullptr;
}

HtmlNode* Enclosing(HtmlNode* node, const TagDef* tag) {
  for (HtmlNode* up = node != nullptr ? node->parent : nullptr; up != nullptr; up = up->parent)
    if (IsTag(up, tag)) return up;
  return nullptr;
}

bool StartTagNamedEither(const HtmlNode* node, const char* name, const char* secondName) {
  return node->type == NodeStartTag &&
         (ElementNamed(node, name) || (secondName != nullptr && ElementNamed(node, secondName)));
}

}  // namespace

bool IsCaptionTable(ImportHtmlContext* context, HtmlNode* node, char* title, HtmlNode** span) {
  HtmlNode* part = MarkerPart(node, false);
  if (!IsTag(part, gTags.tr) || !ContainsCaseSensitive(GetNodeAttributeValue(part, "class"), "RTCapTblH"))
    return false;
  HtmlNode* cell = MarkerCell(part);
  if (cell == nullptr || cell->content == nullptr) return false;
  if (span != nullptr) *span = FindNextElementByName(cell->content, "span", nullptr, nullptr, nullptr);
  TakeTitle(context, FindTextNodeAfter(cell, nullptr, 0), title);
  return true;
}

bool IsTabbedTable(ImportHtmlContext* context, HtmlNode* node, char* title, HtmlNode** span) {
  HtmlNode* part = MarkerPart(node, true);
  HtmlNode* cell = part != nullptr ? MarkerCell(part) : nullptr;
  if (cell == nullptr || cell->content == nullptr) return false;
  HtmlNode* text = FontMarkerText(context, cell);
  if (text == nullptr) {
    if (FindTabImage(context, cell->content) == nullptr) return false;
    text = cell->parent != nullptr ? FindTextNodeAfter(cell->parent, nullptr, 0) : nullptr;
    if (text == nullptr) return false;
  }
  if (NonEmptyText(text)) {
    if (span != nullptr) *span = SpanAbove(text);
    TakeTitle(context, text, title);
  }
  return true;
}

bool LooksLikeTabbedTable(ImportHtmlContext* context, HtmlNode* node, char* title) {
  if (!IsTag(node, gTags.table) || node->content == nullptr) return false;
  HtmlNode* marker = nullptr;
  HtmlNode* text = FontMarkerText(context, node->content);
  if (text != nullptr) {
    marker = text->prev;
  } else {
    marker = FindTabImage(context, node->content);
    if (marker == nullptr || marker->parent == nullptr) return false;
    text = FindTextNodeAfter(marker->parent, nullptr, 0);
  }
  if (text == nullptr || Enclosing(marker, gTags.table) != node) return false;
  TakeTitle(context, text, title);
  return true;
}

bool GetTabbedTableTitle(ImportHtmlContext* context, HtmlNode* node, char* title) {
  if (node == nullptr || node->content == nullptr) return false;
  HtmlNode* row = nullptr;
  if (IsTag(node, gTags.tr)) row = node;
  else if (IsTag(node, gTags.colgroup) && IsTag(node->next, gTags.tr)) row = node->next;
  else if (IsTag(node, gTags.table)) {
    HtmlNode* first = node->content;
    if (IsTag(first, gTags.tr)) row = first;
    else if (IsTag(first, gTags.colgroup) && IsTag(first->next, gTags.tr)) row = first->next;
  }
  if (row == nullptr) return false;
  const char* id = GetNodeAttributeValue(row, "id");
  const char* text = GetNodeAttributeValue(row, "title");
  if (id == nullptr || StrFindNoCase(id, "ttbl") == nullptr || StrFindNoCase(id, "row") == nullptr) return false;
  if (text == nullptr || *text == '\0') return false;
  if (title == nullptr) return true;
  const std::uint32_t n = ConvertDocumentText(context != nullptr ? context->charsetId : 0, text, title,
                                              kTableTitleSize - 1u);
  title[n] = '\0';
  return true;
}

bool IsClickTable(ImportHtmlContext*, HtmlNode* node) {
  return IsTag(node, gTags.table) && ContainsCaseSensitive(GetNodeAttributeValue(node, "class"), "RTClkTbl");
}

std::uint16_t CountAncestorsNamed(const HtmlNode* node, const char* name, const char* secondName) {
  if (node == nullptr || name == nullptr || *name == '\0') return 0;
  std::uint16_t count = 0;
  for (const HtmlNode* up = node->parent; up != nullptr; up = up->parent)
    if (StartTagNamedEither(up, name, secondName) && count != UINT16_MAX) ++count;
  return count;
}

HtmlNode* FindAncestorNamed(const HtmlNode* node, const char* name, const char* secondName) {
  if (node == nullptr || name == nullptr || *name == '\0') return nullptr;
  for (HtmlNode* up = node->parent; up != nullptr; up = up->parent)
    if (StartTagNamedEither(up, name, secondName)) return up;
  return nullptr;
}

}  // namespace vorta
