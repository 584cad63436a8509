#include "htmlimport/styles/list_options.h"

#include <cstring>
#include <string>

#include "htmlimport/context/import_context.h"
#include "htmlimport/context/style_value.h"
#include "htmlimport/css/node_queries.h"
#include "htmlparse/tree/html_node.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

constexpr char kBullet[] = "+BULLET";
constexpr char kCircle[] = "+CIRCLE_LIST";
constexpr char kSquare[] = "+SQUARE_LIST";
constexpr char kChecked[] = "+CHECKED_LIST";
constexpr char kUnchecked[] = "+UNCHECKED_LIST";
constexpr char kNumbered[] = "+NUMBERED_LIST";
constexpr char kUpperRoman[] = "+UPPER_ROMAN_LIST";
constexpr char kLowerRoman[] = "+LOWER_ROMAN_LIST";
constexpr char kUpperAlpha[] = "+UPPER_ALPHA_LIST";
constexpr char kLowerAlpha[] = "+LOWER_ALPHA_LIST";

// The renderer's own 7 by 7 pixel check-box images.
constexpr char kCheckedImage[] =
    "data:image/gif;base64,R0lGODlhBwAHAKUPAAAAAIAAAACAAICAAAAAgIAAgACAgICAgMDAwP8AAAD/AP//AAAA//8A/wD///"
    "///wAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
    "AAAP///////////////////////////////////////////////////////////////////////////////////////////yH5BA"
    "EAAD8ALAAAAAAHAAcAAAYSQJRwKPwZjcXhL8lcNo9OojAIADs=";
constexpr char kUncheckedImage[] =
    "data:image/gif;base64,R0lGODlhBwAHAIABAAAAAP///yH5BAEKAAEALAAAAAAHAAcAAAIMhG+hmhu9IAPuoVMAADs=";

struct Keyword {
  const char* text;
  const char* word;
};
// Searched in order, ignoring case; the first found decides.
constexpr Keyword kUnorderedKeywords[] = {
    {"unchecked", kUnchecked}, {"checked", kChecked}, {"disc", kBullet}, {"circle", kCircle}, {"square", kSquare},
};
constexpr Keyword kOrderedKeywords[] = {
    {"decimal", kNumbered},        {"upper-roman", kUpperRoman}, {"lower-roman", kLowerRoman},
    {"upper-latin", kUpperAlpha},  {"upper-alpha", kUpperAlpha}, {"lower-latin", kLowerAlpha},
    {"lower-alpha", kLowerAlpha},
};
constexpr Keyword kTypeLetters[] = {{"a", kLowerAlpha}, {"A", kUpperAlpha}, {"i", kLowerRoman}, {"I", kUpperRoman}};

// The enclosing list's tests: a keyword contained, or the first character.
struct EnclosingTest {
  const char* first;
  const char* second;
  char lead;
  const char* word;
};
constexpr EnclosingTest kEnclosingTests[] = {
    {"_a_checked", nullptr, '\0', kChecked},    {"_a_unchecked", nullptr, '\0', kUnchecked},
    {"disc", nullptr, '\0', kBullet},           {"circle", nullptr, '\0', kCircle},
    {"square", nullptr, '\0', kSquare},         {"decimal", nullptr, '1', kNumbered},
    {"upper-roman", nullptr, 'I', kUpperRoman}, {"lower-roman", nullptr, 'i', kLowerRoman},
    {"upper-latin", "upper-alpha", 'A', kUpperAlpha}, {"lower-latin", "lower-alpha", 'a', kLowerAlpha},
};

const char* ImageWord(const char* image) {
  if (image == nullptr) return nullptr;
  if (std::strstr(image, "vwicn201") != nullptr || std::strstr(image, kCheckedImage) != nullptr) return kChecked;
  if (std::strstr(image, "vwicn200") != nullptr || std::strstr(image, kUncheckedImage) != nullptr) return kUnchecked;
  return nullptr;
}

const char* ClassWord(const char* cls) {
  if (cls == nullptr) return nullptr;
  if (std::strcmp(cls, "checked") == 0) return kChecked;
  if (std::strcmp(cls, "unchecked") == 0) return kUnchecked;
  return nullptr;
}

// list-style-type, else list-style, else the type attribute.
std::string OwnStyleText(ImportHtmlContext* context, HtmlNode* node, bool* found) {
  StyleValue style = NodeStyle(node, "list-style-type", context->ruleStore);
  if (!style.has()) style = NodeStyle(node, "list-style", context->ruleStore);
  if (style.has()) {
    *found = true;
    return std::string(style.view());
  }
  const char* type = GetNodeAttributeValue(node, "type");
  *found = type != nullptr;
  return type != nullptr ? std::string(type) : std::string();
}

const char* ByLevel(std::uint16_t level, const char* const (&words)[4]) {
  return words[level <= 1 ? 0 : level >= 4 ? 3 : level - 1];
}

}  // namespace

ListKind ListKindOf(const HtmlNode* node) {
  if (IsTag(node, gTags.ul)) return ListKind::kUnordered;
  if (IsTag(node, gTags.ol)) return ListKind::kOrdered;
  return ListKind::kNone;
}

const char* CheckboxWord(ImportHtmlContext* context, HtmlNode* element, HtmlNode* fallback, HtmlNode* imageFallback) {
  const char* cls = GetNodeAttributeValue(element, "class");
  if (cls == nullptr && fallback != nullptr) cls = GetNodeAttributeValue(fallback, "class");
  if (const char* word = ClassWord(cls)) return word;
  StyleValue image = NodeStyle(element, "list-style-image", context->ruleStore);
  if (!image.has() && context->editorMode != 0 && imageFallback != nullptr)
    image = NodeStyle(imageFallback, "list-style-image", context->ruleStore);
  // An image that names no box is forgotten, lent or owned: its address
  // must not pick a list style ("disc" in a URL).
  return ImageWord(image.text());
}

const char* StyleTextWord(std::string_view text, ListKind kind, bool typeLetters) {
  if (kind == ListKind::kNone || text.empty()) return nullptr;
  if (kind == ListKind::kUnordered) {
    for (const Keyword& k : kUnorderedKeywords)
      if (AsciiContainsNoCase(text, k.text)) return k.word;
    return nullptr;
  }
  for (const Keyword& k : kOrderedKeywords)
    if (AsciiContainsNoCase(text, k.text)) return k.word;
  if (typeLetters)
    for (const Keyword& k : kTypeLetters)
      if (text == k.text) return k.word;
  return nullptr;
}

const char* DefaultListWord(ListKind kind, std::uint16_t level) {
  static constexpr const char* kUnorderedByLevel[4] = {kBullet, kCircle, kSquare, kBullet};
  if (kind == ListKind::kOrdered) return kNumbered;
  if (kind == ListKind::kUnordered) return ByLevel(level, kUnorderedByLevel);
  return nullptr;
}

const char* ListStartWord(ImportHtmlContext* context, HtmlNode* list, std::uint16_t level) {
  const ListKind kind = ListKindOf(list);
  if (kind == ListKind::kUnordered) {
    HtmlNode* first = list->content;
    if (const char* word = CheckboxWord(context, list, first, IsTag(first, gTags.li) ? first : nullptr)) return word;
  }
  bool found = false;
  const std::string text = OwnStyleText(context, list, &found);
  if (const char* word = StyleTextWord(text, kind, false)) return word;
  return DefaultListWord(kind, level);
}

const char* ListItemWord(ImportHtmlContext* context, HtmlNode* item, std::uint16_t level) {
  HtmlNode* parent = item->parent;
  const ListKind kind = ListKindOf(parent);
  if (kind == ListKind::kNone) return nullptr;
  if (kind == ListKind::kUnordered)
    if (const char* word = CheckboxWord(context, item, parent, parent)) return word;
  bool found = false;
  std::string text = OwnStyleText(context, item, &found);
  if (!found) text = OwnStyleText(context, parent, &found);
  if (const char* word = StyleTextWord(text, kind, kind == ListKind::kOrdered)) return word;
  return DefaultListWord(kind, level);
}

const char* EnclosingListWord(ImportHtmlContext* context, HtmlNode* list, const HtmlNode* ended, std::uint16_t level) {
  if (ListKindOf(list) == ListKind::kUnordered) {
    HtmlNode* first = list->content;
    const char* cls = GetNodeAttributeValue(list, "class");
    if (cls == nullptr && first != nullptr) cls = GetNodeAttributeValue(first, "class");
    if (const char* word = ClassWord(cls)) return word;
    StyleValue image = NodeStyle(list, "list-style-image", context->ruleStore);
    if (!image.has() && first != nullptr) image = NodeStyle(first, "list-style-image", context->ruleStore);
    if (const char* word = ImageWord(image.text())) return word;
  }
  const bool ordered = list->element != nullptr && AsciiEqualNoCase(list->element, "ol");
  bool found = false;
  const std::string text = OwnStyleText(context, list, &found);
  if (found) {
    for (const EnclosingTest& t : kEnclosingTests) {
      if (AsciiContainsNoCase(text, t.first) || (t.second != nullptr && AsciiContainsNoCase(text, t.second)) ||
          (t.lead != '\0' && text[0] == t.lead))
        return t.word;
    }
    if (IsTag(ended, gTags.ol)) return kNumbered;
    static constexpr const char* kOrderedByLevel[4] = {kUpperRoman, kUpperAlpha, kLowerAlpha, kNumbered};
    if (ordered) return ByLevel(level, kOrderedByLevel);
    return DefaultListWord(ListKind::kUnordered, level);
  }
  if (ordered) return kNumbered;
  return DefaultListWord(ListKind::kUnordered, level);
}

}  // namespace vorta
