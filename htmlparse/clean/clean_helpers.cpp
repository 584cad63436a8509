#include "htmlparse/clean/clean_helpers.h"

#include "htmlparse/lexer/doctype.h"
#include "htmlparse/lexer/tree_ops.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/tree/tag_dictionary.h"

namespace vorta {

void UnwrapElement(HtmlNode* element, HtmlNode** continuation) {
  *continuation = DiscardContainerKeepChildren(element);
}

void RelinkNode(HtmlNode* node) {
  if (node->prev != nullptr) node->prev->next = node;
  else if (node->parent != nullptr) node->parent->content = node;
  if (node->next != nullptr) node->next->prev = node;
  else if (node->parent != nullptr) node->parent->last = node;
  for (HtmlNode* c = node->content; c != nullptr; c = c->next) c->parent = node;
}

void HoistOnlyChild(HtmlNode* element) {
  HtmlNode* child = element->content;
  if (child == nullptr) return;
  element->content = child->content;
  element->last = child->last;
  child->content = child->last = nullptr;
  RelinkNode(element);
  child->parent = nullptr;
  FreeNode(child);
}

bool HasSingleChild(const HtmlNode* element) {
  return element->content != nullptr && element->content->next == nullptr;
}

void DiscardChildren(HtmlNode* element) {
  while (element->content != nullptr) DiscardElement(element->content);
}

bool RenameElement(HtmlNode* element, const TagDef* tag) {
  if (tag == nullptr) return false;
  const char* name = StoreName(StoreOf(element), tag->name);
  if (name == nullptr) return false;
  element->element = name;
  element->tag = tag;
  return true;
}

HtmlNode* FindDocumentBody(HtmlNode* root) {
  HtmlNode* html = FindHtmlElement(root);
  for (HtmlNode* c = html != nullptr ? html->content : nullptr; c != nullptr; c = c->next)
    if (IsTag(c, gTags.body)) return c;
  return nullptr;
}

void DropAttribute(HtmlNode* element, HtmlAttrValue* attribute) {
  FreeNode(attribute->aspBlock);
  FreeNode(attribute->phpBlock);
  attribute->aspBlock = attribute->phpBlock = nullptr;
  RemoveAttribute(element, attribute);
}

bool IsElementNode(const HtmlNode* node) {
  return node != nullptr && (node->type == NodeStartTag || node->type == NodeStartEndTag);
}

HtmlNode* OnlyChildTagged(const HtmlNode* element, const TagDef* tag) {
  return HasSingleChild(element) && IsTag(element->content, tag) ? element->content : nullptr;
}

}  // namespace vorta
