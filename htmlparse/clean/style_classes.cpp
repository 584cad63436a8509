#include "htmlparse/clean/style_classes.h"

#include <cstdio>
#include <functional>
#include <new>
#include <string_view>
#include <unordered_map>

#include "htmlparse/clean/clean_helpers.h"
#include "htmlparse/lexer/doctype.h"
#include "htmlparse/lexer/tree_ops.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/runtime/cleaner_state.h"
#include "htmlparse/tree/attribute_dictionary.h"
#include "htmlparse/tree/tag_dictionary.h"

namespace vorta {

std::uint32_t gClassCounter = 1;

namespace {

StyleRule* NewRule(const char* tag, const char* properties) {
  auto* rule = static_cast<StyleRule*>(CleanerAlloc(sizeof(StyleRule)));
  if (rule == nullptr) return nullptr;
  new (rule) StyleRule();
  rule->tag = CleanerStrDup(tag);
  rule->properties = CleanerStrDup(properties);
  rule->className = NewStyleClassName();
  if (rule->tag == nullptr || rule->properties == nullptr || rule->className == nullptr) {
    FreeStyleRule(rule);
    return nullptr;
  }
  return rule;
}

void ClassFromStyle(HtmlLexer* lexer, HtmlNode* element) {
  HtmlAttrValue* style = FindNodeAttribute(element, "style");
  if (style == nullptr) return;
  const char* name = FindOrAddStyleRule(lexer, element->element, style->value != nullptr ? style->value : "");
  if (name == nullptr) return;
  if (FindNodeAttribute(element, "class") != nullptr) {
    AddClassName(element, name);
    RemoveAttribute(element, style);
    return;
  }
  const char* className = StoreName(StoreOf(element), "class");
  char* value = CleanerStrDup(name);
  if (className == nullptr || value == nullptr) {
    CleanerFree(value);
    return;
  }
  style->name = className;
  SetAttributeValue(style, value);
  style->definition = FindAttributeDef(style);
}

// No body, or one without background, bgcolor, text, link, vlink and
// alink.
bool HasPlainBody(const HtmlNode* body) {
  if (body == nullptr) return true;
  for (const char* name : {"background", "bgcolor", "text", "link", "vlink", "alink"})
    if (FindNodeAttribute(body, name) != nullptr) return false;
  return true;
}

// The style text goes into the buffer byte for byte: values are already
// in the buffer's form.
void AppendText(HtmlLexer* lexer, std::string_view text) {
  for (char c : text) AppendByte(lexer, static_cast<unsigned char>(c));
}

// Writes the declaration when the attribute is there and removes it.
void TakeBodyAttribute(HtmlLexer* lexer, HtmlNode* body, const char* name, std::string_view before,
                       std::string_view after) {
  HtmlAttrValue* a = FindNodeAttribute(body, name);
  if (a == nullptr) return;
  if (a->value != nullptr) {
    AppendText(lexer, before);
    AppendText(lexer, a->value);
    AppendText(lexer, after);
  }
  RemoveAttribute(body, a);
}

void BodyAttributesToCss(HtmlLexer* lexer, HtmlNode* body) {
  if (body == nullptr) return;
  if (FindNodeAttribute(body, "background") != nullptr || FindNodeAttribute(body, "bgcolor") != nullptr ||
      FindNodeAttribute(body, "text") != nullptr) {
    AppendText(lexer, " body {\n");
    TakeBodyAttribute(lexer, body, "background", "  background-image: url(", ");\n");
    TakeBodyAttribute(lexer, body, "bgcolor", "  background-color: ", ";\n");
    TakeBodyAttribute(lexer, body, "text", "  color: ", ";\n");
    AppendText(lexer, " }\n");
  }
  TakeBodyAttribute(lexer, body, "link", " :link { color: ", " }\n");
  TakeBodyAttribute(lexer, body, "vlink", " :visited { color: ", " }\n");
  TakeBodyAttribute(lexer, body, "alink", " :active { color: ", " }\n");
}

HtmlNode* NewStyleElement(HtmlLexer* lexer) {
  HtmlNode* style = MakeImpliedElement(lexer, "style");
  if (style == nullptr) return nullptr;
  HtmlAttrValue* type = AppendNodeAttribute(style, "type", "text/css");
  if (type == nullptr) {
    FreeNode(style);
    return nullptr;
  }
  type->quote = '"';
  return style;
}

}  // namespace

char* NewStyleClassName() {
  char name[16];
  std::snprintf(name, sizeof name, "c%u", gClassCounter++);
  return CleanerStrDup(name);
}

const char* FindOrAddStyleRule(HtmlLexer* lexer, const char* tag, const char* properties) {
  if (lexer->classStyles == nullptr) lexer->classStyles = new (std::nothrow) StyleRuleList();
  StyleRuleList* list = lexer->classStyles;
  if (list == nullptr) return nullptr;
  if (auto found = list->index.find(StyleRuleList::RuleKey{tag, properties}); found != list->index.end())
    return found->second->className;
  StyleRule* rule = NewRule(tag, properties);
  if (rule == nullptr) return nullptr;
  rule->next = list->first;
  list->first = rule;
  list->index.emplace(StyleRuleList::RuleKey{rule->tag, rule->properties}, rule);
  return rule->className;
}

void StylesToClasses(HtmlLexer* lexer, HtmlNode* node) {
  for (HtmlNode* n = node; n != nullptr; n = n->next) {
    if (n->content != nullptr) StylesToClasses(lexer, n->content);
    if (IsElementNode(n) && n->element != nullptr) ClassFromStyle(lexer, n);
  }
}

void WriteStyleElement(HtmlLexer* lexer, HtmlNode* root) {
  HtmlNode* body = FindDocumentBody(root);
  if (FirstStyleRule(lexer->classStyles) == nullptr) {
    if (HasPlainBody(body)) return;
    lexer->layoutProblems |= kLayoutColors;
  }
  HtmlNode* style = NewStyleElement(lexer);
  if (style == nullptr) return;
  lexer->textStart = lexer->bufferSize;
  BodyAttributesToCss(lexer, body);
  for (const StyleRule* rule = FirstStyleRule(lexer->classStyles); rule != nullptr; rule = rule->next) {
    AppendText(lexer, " ");
    AppendText(lexer, rule->tag);
    AppendText(lexer, ".");
    AppendText(lexer, rule->className);
    AppendText(lexer, " {");
    AppendText(lexer, rule->properties);
    AppendText(lexer, "}\n");
  }
  lexer->textEnd = lexer->bufferSize;
  HtmlNode* text = NewTextNodeAt(lexer->nodes, NodeText, lexer->textStart, lexer->textEnd);
  HtmlNode* head = FindHeadElement(root);
  if (text == nullptr || head == nullptr) {
    FreeNode(text);
    FreeNode(style);
    return;
  }
  AppendChild(style, text);
  AppendChild(head, style);
}

}  // namespace vorta
