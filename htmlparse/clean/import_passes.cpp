#include "htmlparse/clean/import_passes.h"

#include <cstdio>
#include <cstdlib>

#include "htmlparse/clean/clean_helpers.h"
#include "htmlparse/clean/style_props.h"
#include "htmlparse/lexer/tree_ops.h"
#include "htmlparse/tree/attribute_dictionary.h"
#include "htmlparse/tree/parsers.h"
#include "htmlparse/tree/tag_dictionary.h"

namespace vorta {

namespace {

bool IsEmptyText(const HtmlNode* node) { return node->type == NodeText && node->end == node->start; }

bool IsBreakOrEmpty(const HtmlNode* node) { return IsEmptyText(node) || IsTag(node, gTags.br); }

bool IsFontOrSpan(const HtmlNode* node) { return IsTag(node, gTags.font) || IsTag(node, gTags.span); }

bool IsDivOrP(const HtmlNode* node) { return IsTag(node, gTags.div) || IsTag(node, gTags.p); }

// A trailing node that only makes an empty paragraph: a br or an empty
// text, or a font, span, div or p holding only one (a div or p also
// through one font or span).
bool IsTrailingBlank(const HtmlNode* node) {
  if (IsBreakOrEmpty(node)) return true;
  if (!IsFontOrSpan(node) && !IsDivOrP(node)) return false;
  if (!HasSingleChild(node)) return false;
  const HtmlNode* child = node->content;
  if (IsBreakOrEmpty(child)) return true;
  return IsDivOrP(node) && IsFontOrSpan(child) && HasSingleChild(child) && IsBreakOrEmpty(child->content);
}

// The element's tag becomes the definition's, the element keeps the rest.
void ConvertTag(HtmlNode* node, const TagDef* from, const TagDef* to) {
  if (IsTag(node, from)) RenameElement(node, to);
}

bool HasOnlyImplicitChild(const HtmlNode* element) {
  return HasSingleChild(element) && element->content->implicit != 0 && IsElementNode(element->content);
}

bool IsRowCell(const HtmlNode* node) { return IsTag(node, gTags.td) || IsTag(node, gTags.th); }

// Rows from the cell's own on, counted until the count exceeds the span.
long AvailableRows(const HtmlNode* cell, long span) {
  long count = 0;
  for (const HtmlNode* row = cell->parent; row != nullptr && count <= span; row = row->next) {
    if (!IsTag(row, gTags.tr) && !IsTag(row, gTags.th)) break;
    ++count;
  }
  return count;
}

void FixCellRowspan(HtmlNode* cell) {
  HtmlAttrValue* rowspan = FindNodeAttribute(cell, "rowspan");
  if (rowspan == nullptr) return;
  const char* text = rowspan->value != nullptr ? rowspan->value : "";
  long span = std::strtol(text, nullptr, 10);
  if (span < 2) return DropAttribute(cell, rowspan);
  const long count = AvailableRows(cell, span);
  if (count >= span) return;
  DropAttribute(cell, rowspan);
  if (count < 2) return;
  char value[24];
  std::snprintf(value, sizeof value, "%ld", count);
  AppendNodeAttribute(cell, "rowspan", value);
}

bool IsNestedEmphasis(const HtmlNode* node) {
  return (IsTag(node, gTags.b) || IsTag(node, gTags.i)) && node->parent != nullptr && node->parent->tag == node->tag;
}

bool IsBareDiv(const HtmlNode* node) {
  return IsTag(node, gTags.div) && node->attributes == nullptr && IsTag(node->content, gTags.p);
}

bool IsRowGroup(const HtmlNode* node) { return HasModel(node, ModelRowGroup); }

// Unwraps the elements of the chain that match, descending into the
// others; the walk goes on with an unwrapped element's former children.
void UnwrapMatching(HtmlNode* node, bool (*matches)(const HtmlNode*)) {
  for (HtmlNode* n = node; n != nullptr;) {
    if (matches(n)) {
      UnwrapElement(n, &n);
      continue;
    }
    UnwrapMatching(n->content, matches);
    n = n->next;
  }
}

}  // namespace

void StripNestedEmphasis(HtmlNode* node) { UnwrapMatching(node, IsNestedEmphasis); }

void DiscardBareDivs(HtmlNode* node) { UnwrapMatching(node, IsBareDiv); }

void DiscardRowGroups(HtmlNode* node) { UnwrapMatching(node, IsRowGroup); }

void DiscardTrailingBreaks(HtmlLexer* lexer, HtmlNode* node) {
  for (HtmlNode* n = node; n != nullptr;) {
    HtmlNode* next = n->next;
    if (HasModel(n, ModelRow) && n->content != nullptr) {
      if (IsTrailingBlank(n->last) && !IsEmptyText(n->last)) DiscardElement(n->last);
      DiscardTrailingBreaks(lexer, n->content);
      n = next;
      continue;
    }
    if (IsTag(n, gTags.br) && next != nullptr && next->type == NodeText && NodeSpan(lexer, next) == " " &&
        HasModel(next->next, ModelParaBreak)) {
      n = DiscardElement(next);
      continue;
    }
    if (IsTag(n, gTags.li) && IsTag(n->last, gTags.br)) {
      DiscardElement(n->last);
    } else if (next == nullptr && IsTag(n->parent, gTags.body) && IsTrailingBlank(n)) {
      DiscardElement(n);
      n = next;
      continue;
    }
    DiscardTrailingBreaks(lexer, n->content);
    n = next;
  }
}

void ConvertToStrongEm(HtmlNode* node) {
  for (HtmlNode* n = node; n != nullptr; n = n->next) {
    ConvertTag(n, gTags.i, gTags.em);
    ConvertTag(n, gTags.b, gTags.strong);
    ConvertToStrongEm(n->content);
  }
}

void ConvertListsToBlockquotes(HtmlNode* node) {
  for (HtmlNode* n = node; n != nullptr; n = n->next) {
    ConvertListsToBlockquotes(n->content);
    if (n->tag == nullptr || n->tag->parser != ParseListElement || !HasOnlyImplicitChild(n)) continue;
    HoistOnlyChild(n);
    if (RenameElement(n, gTags.blockquote)) n->implicit = 1;
  }
}

void ConvertBlockquotesToDivs(HtmlNode* node) {
  for (HtmlNode* n = node; n != nullptr; n = n->next) {
    if (!IsTag(n, gTags.blockquote) || n->implicit == 0) {
      ConvertBlockquotesToDivs(n->content);
      continue;
    }
    int levels = 1;
    while (OnlyChildTagged(n, gTags.blockquote) != nullptr) {
      HoistOnlyChild(n);
      ++levels;
    }
    ConvertBlockquotesToDivs(n->content);
    if (!RenameElement(n, gTags.div)) continue;
    char margin[32];
    std::snprintf(margin, sizeof margin, "margin-left: %dem", 2 * levels);
    // A style the list brought along takes the margin in rather than
    // standing beside a second style attribute.
    if (FindNodeAttribute(n, "style") != nullptr) AddStyleDeclaration(n, margin);
    else AppendNodeAttribute(n, "style", margin);
  }
}

void FixRowspan(HtmlLexer* lexer, HtmlNode* node) {
  for (HtmlNode* n = node; n != nullptr; n = n->next) {
    if (IsRowCell(n)) FixCellRowspan(n);
    FixRowspan(lexer, n->content);
  }
}

void StripFormElements(HtmlLexer*, HtmlNode* node) {
  for (HtmlNode* n = node; n != nullptr;) {
    if (IsTag(n, gTags.input) || IsTag(n, gTags.form)) n = DiscardContainerKeepChildren(n);
    else n = n->next;
  }
}

}  // namespace vorta
