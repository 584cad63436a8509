#include "htmlparse/clean/style_props.h"

#include <cctype>
#include <cstring>
#include <string>

#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/tree/attribute_dictionary.h"
#include "htmlparse/tree/tag_dictionary.h"

namespace vorta {

namespace {

bool IsDeclarationBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

HtmlAttrValue* StyleAttribute(const HtmlNode* node) { return FindNodeAttribute(node, "style"); }

// A new first attribute of the element.
void PrependAttribute(HtmlNode* element, const char* name, const char* value) {
  HtmlAttrValue* a = NewAttribute(StoreOf(element), name, value);
  if (a == nullptr) return;
  a->definition = FindAttributeDef(a);
  a->next = element->attributes;
  element->attributes = a;
}

void ReplaceValue(HtmlAttrValue* a, char* value) {
  if (value != nullptr) SetAttributeValue(a, value);
}

}  // namespace

StyleProp* InsertStyleProperty(StyleProp* list, const char* name, const char* value) {
  StyleProp** at = &list;
  while (*at != nullptr) {
    const int order = CleanerStrCmp((*at)->name, name);
    if (order == 0) return list;
    if (order > 0) break;
    at = &(*at)->next;
  }
  auto* prop = static_cast<StyleProp*>(CleanerAlloc(sizeof(StyleProp)));
  if (prop == nullptr) return list;
  new (prop) StyleProp();
  prop->name = CleanerStrDup(name);
  prop->value = CleanerStrDup(value);
  if (prop->name == nullptr || prop->value == nullptr) {
    FreeStyleProperties(prop);
    return list;
  }
  prop->next = *at;
  *at = prop;
  return list;
}

StyleProp* ParseStyleProperties(StyleProp* list, const char* text) {
  if (text == nullptr || *text == 0) return list;
  const std::string copy(text);
  std::size_t at = 0;
  for (;;) {
    while (at < copy.size() && IsDeclarationBlank(copy[at])) ++at;
    const std::size_t colon = copy.find(':', at);
    if (colon == std::string::npos) break;
    std::size_t nameEnd = colon;
    while (nameEnd > at + 1 && IsDeclarationBlank(copy[nameEnd - 1])) --nameEnd;
    const std::string name = copy.substr(at, nameEnd - at);
    std::size_t v = colon + 1;
    while (v < copy.size() && IsDeclarationBlank(copy[v])) ++v;
    char quote = 0;
    std::size_t end = v;
    for (; end < copy.size(); ++end) {
      const char c = copy[end];
      if (quote != 0) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == ';') {
        break;
      }
    }
    list = InsertStyleProperty(list, name.c_str(), copy.substr(v, end - v).c_str());
    if (end >= copy.size() || end + 1 >= copy.size()) break;
    at = end + 1;
  }
  return list;
}

char* FormatStyleProperties(const StyleProp* list) {
  std::string text;
  for (const StyleProp* p = list; p != nullptr; p = p->next) {
    if (!text.empty()) text += "; ";
    text += p->name;
    text += ": ";
    text += p->value;
  }
  return CleanerStrDup(text.c_str());
}

char* MergeStyleText(const char* first, const char* second) {
  StyleProp* list = ParseStyleProperties(nullptr, first);
  list = ParseStyleProperties(list, second);
  char* text = FormatStyleProperties(list);
  FreeStyleProperties(list);
  return text;
}

void AddStyleDeclaration(HtmlNode* element, const char* declaration) {
  if (HtmlAttrValue* style = StyleAttribute(element); style != nullptr)
    return ReplaceValue(style, MergeStyleText(style->value, declaration));
  PrependAttribute(element, "style", declaration);
}

void MergeChildStyle(HtmlNode* element, const HtmlNode* child) {
  const HtmlAttrValue* childStyle = StyleAttribute(child);
  if (childStyle == nullptr) return;
  if (HtmlAttrValue* style = StyleAttribute(element); style != nullptr)
    return ReplaceValue(style, MergeStyleText(style->value, childStyle->value));
  PrependAttribute(element, "style", childStyle->value != nullptr ? childStyle->value : "");
}

void FontAttributesToStyle(HtmlNode* element, const HtmlAttrValue* attributes) {
  for (const HtmlAttrValue* a = attributes; a != nullptr; a = a->next) {
    if (a->name == nullptr || a->value == nullptr) continue;
    if (std::strcmp(a->name, "face") == 0) AddFontFamilyStyle(element, a->value);
    else if (std::strcmp(a->name, "size") == 0) AddFontSizeStyle(element, a->value);
    else if (std::strcmp(a->name, "color") == 0) AddFontColorStyle(element, a->value);
  }
}

void AlignAttributeToStyle(HtmlNode* element) {
  HtmlAttrValue* align = FindNodeAttribute(element, "align");
  if (align == nullptr) return;
  const std::string value = align->value != nullptr ? align->value : "";
  const bool had = align->value != nullptr;
  RemoveAttribute(element, align);
  if (had) AddTextAlignStyle(element, value.c_str());
}

const char* FontSizeToCss(const char* value) {
  if (value == nullptr || value[0] == 0) return nullptr;
  static constexpr const char* kSizes[] = {"60%", "70%", "80%", nullptr, "120%", "150%", "200%"};
  const char first = value[0];
  if (first >= '0' && first <= '6') return kSizes[first - '0'];
  // 100 x 0.8^n and 100 x 1.2^n, truncated.
  static constexpr const char* kSmaller[] = {"100%", "80%", "64%", "51%", "40%", "32%", "26%"};
  static constexpr const char* kLarger[] = {"100%", "120%", "144%", "172%", "207%", "248%", "298%"};
  const char second = value[1];
  const bool digit = second >= '0' && second <= '6';
  if (!digit) return first == '-' ? "smaller" : "larger";
  return (first == '-' ? kSmaller : kLarger)[second - '0'];
}

void AddFontFamilyStyle(HtmlNode* element, const char* value) {
  AddStyleDeclaration(element, ("font-family: " + std::string(value)).c_str());
}

void AddFontColorStyle(HtmlNode* element, const char* value) {
  AddStyleDeclaration(element, ("color: " + std::string(value)).c_str());
}

void AddFontSizeStyle(HtmlNode* element, const char* value) {
  if (IsTag(element, gTags.p) && value != nullptr && value[0] >= '4' && value[0] <= '6' &&
      value[1] == 0) {
    const char* heading = value[0] == '6' ? "h1" : value[0] == '5' ? "h2" : "h3";
    const char* name = StoreName(StoreOf(element), heading);
    if (name == nullptr) return;
    element->element = name;
    FindTag(element);
    return;
  }
  if (const char* size = FontSizeToCss(value); size != nullptr)
    AddStyleDeclaration(element, ("font-size: " + std::string(size)).c_str());
}

void AddTextAlignStyle(HtmlNode* element, const char* value) {
  std::string text = "text-align: ";
  for (const char* p = value; *p != 0; ++p) text.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*p))));
  AddStyleDeclaration(element, text.c_str());
}

}  // namespace vorta
