// Nodes, attributes and declaration lists: made and freed.
#include "htmlparse/html_node.h"

#include <new>

#include "htmlparse/cleaner_options.h"
#include "htmlparse/cleaner_runtime.h"

namespace vorta {

HtmlNode* NewNode() {
  auto* node = static_cast<HtmlNode*>(CleanerAlloc(sizeof(HtmlNode)));
  if (node != nullptr) new (node) HtmlNode();
  return node;
}

HtmlAttrValue* NewAttribute() {
  auto* a = static_cast<HtmlAttrValue*>(CleanerAlloc(sizeof(HtmlAttrValue)));
  if (a != nullptr) new (a) HtmlAttrValue();
  return a;
}

HtmlNode* NewTextNodeAt(std::uint32_t type, std::uint32_t start, std::uint32_t end) {
  HtmlNode* node = NewNode();
  if (node == nullptr) return nullptr;
  node->type = type;
  node->start = start;
  node->end = end;
  return node;
}

void FreeAttribute(HtmlAttrValue* attribute) {
  if (attribute == nullptr) return;
  CleanerFree(attribute->name);
  CleanerFree(attribute->value);
  CleanerFree(attribute);
}

void FreeAttributes(HtmlNode* node) {
  HtmlAttrValue* a = node->attributes;
  while (a != nullptr) {
    HtmlAttrValue* next = a->next;
    // A server block among the attributes belongs to its attribute.
    if (a->aspBlock != nullptr) FreeNode(a->aspBlock);
    if (a->phpBlock != nullptr) FreeNode(a->phpBlock);
    FreeAttribute(a);
    a = next;
  }
  node->attributes = nullptr;
}

void RemoveAttribute(HtmlNode* node, HtmlAttrValue* attribute) {
  for (HtmlAttrValue** at = &node->attributes; *at != nullptr; at = &(*at)->next)
    if (*at == attribute) {
      *at = attribute->next;
      break;
    }
  FreeAttribute(attribute);
}

void FreeNode(HtmlNode* node) {
  // The children of each node are spliced in front of its followers, so
  // the whole forest is freed in one loop without recursion.
  while (node != nullptr) {
    if (node->content != nullptr) {
      HtmlNode* last = node->content;
      while (last->next != nullptr) last = last->next;
      last->next = node->next;
      node->next = node->content;
      node->content = node->last = nullptr;
    }
    HtmlNode* next = node->next;
    FreeAttributes(node);
    CleanerFree(node->element);
    FreeStyleProperties(node->styles);
    CleanerFree(node);
    node = next;
  }
}

void FreeStyleProperties(StyleProp* list) {
  while (list != nullptr) {
    StyleProp* next = list->next;
    CleanerFree(list->name);
    CleanerFree(list->value);
    CleanerFree(list);
    list = next;
  }
}

std::string_view NodeSpan(const HtmlLexer* lexer, const HtmlNode* node) {
  if (lexer->buffer == nullptr || node->end <= node->start || node->end > lexer->bufferSize) return {};
  return std::string_view(lexer->buffer + node->start, node->end - node->start);
}

std::uint32_t FoldNameCase(std::uint32_t c, bool toUpper) {
  if (gCleanerOptions.inputXml != 0) return c;
  if (toUpper) return c >= 'a' && c <= 'z' ? c - 32 : c;
  return c >= 'A' && c <= 'Z' ? c + 32 : c;
}

}  // namespace vorta
