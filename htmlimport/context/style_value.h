// One CSS property (or HTML attribute) value of an element, released when
// it goes out of scope (the getters hand over some values as copies): the
// form the option-text builders and the element handlers read values in.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "htmlimport/context/import_context.h"
#include "htmlimport/context/node_style.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "platform/text/ascii_case.h"

namespace vorta {

class StyleValue {
 public:
  StyleValue() = default;
  // A getter's result with its ownership mark.
  StyleValue(const char* text, std::uint32_t owned) : text_(text), owned_(owned) {}
  // StyleAttrElem over the import's rules: the property, else the
  // attribute (null: none), climbing with `climb`; found once per element
  // and question while the tree is converted.
  StyleValue(ImportHtmlContext* context, HtmlNode* node, const char* property, const char* attribute,
             std::uint32_t climb) {
    text_ = ConverterStyle(context, node, property, attribute, climb, &found_, &owned_);
  }
  // The element's own CSS only.
  StyleValue(ImportHtmlContext* context, HtmlNode* node, const char* property) {
    if (property == nullptr || property[0] == '\0') return;
    text_ = ConverterStyle(context, node, property, nullptr, 0, &found_, &owned_);
  }
  StyleValue(StyleValue&& other) noexcept : text_(other.text_), owned_(other.owned_), found_(other.found_) {
    other.owned_ = 0;
  }
  StyleValue& operator=(StyleValue&& other) noexcept {
    if (this != &other) {
      Release();
      text_ = other.text_;
      owned_ = other.owned_;
      found_ = other.found_;
      other.owned_ = 0;
    }
    return *this;
  }
  StyleValue(const StyleValue&) = delete;
  StyleValue& operator=(const StyleValue&) = delete;
  ~StyleValue() { Release(); }

  const char* text() const { return text_; }
  bool has() const { return text_ != nullptr; }
  const char* c_str() const { return text_ != nullptr ? text_ : ""; }
  std::string_view view() const { return c_str(); }
  bool fromAttribute() const { return found_ == style_found::kAttribute; }
  bool percent() const { return text_ != nullptr && std::strchr(text_, '%') != nullptr; }
  bool is(std::string_view word) const { return text_ != nullptr && AsciiEqualNoCase(text_, word); }

 private:
  void Release() {
    if (owned_ != 0) CleanerFree(const_cast<char*>(text_));
    owned_ = 0;
  }
  const char* text_ = nullptr;
  std::uint32_t owned_ = 0;
  std::uint16_t found_ = style_found::kNone;
};

// The node's property from its style attribute, then (with `store`) the
// style sheet.
inline StyleValue NodeStyle(HtmlNode* node, const char* name, CssRuleStore* store) {
  std::uint32_t owned = 0;
  const char* text = GetNodeStyleProperty(node, name, &owned, store);
  return StyleValue(text, owned);
}

// The property only under its own name, not derived from a shorthand: the
// node's style attribute, then the style sheet.
inline StyleValue ExactNodeStyle(HtmlNode* node, const char* name, CssRuleStore* store) {
  return StyleValue(GetNodeStyleProperty(node, name, nullptr, store), 0);
}

// StyleAttrElem with element names; `found` receives how it was found.
inline StyleValue AttrElemStyle(HtmlNode* node, const char* property, const char* attribute,
                                const StyleNames& elements, std::uint16_t* found, std::uint32_t climb,
                                CssRuleStore* store) {
  std::uint32_t owned = 0;
  const char* text = StyleAttrElem(node, property, attribute, elements, found, climb, &owned, store);
  return StyleValue(text, owned);
}

}  // namespace vorta
