// One CSS property (or HTML attribute) value of an element, released when
// it goes out of scope: the form the option-text builders read values in.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "foundation/base/ascii_case.h"
#include "htmlimport/import_context.h"
#include "htmlimport/node_style.h"
#include "htmlparse/cleaner_runtime.h"

namespace vorta {

class StyleValue {
 public:
  // StyleAttrElem over the import's rules: the property, else the
  // attribute (null: none), climbing with `climb`.
  StyleValue(ImportHtmlContext* c, HtmlNode* node, const char* property, const char* attribute,
             std::uint32_t climb) {
    text_ = StyleAttrElem(node, property, attribute, StyleNames{}, &found_, climb, &owned_, c->ruleStore);
  }
  // The element's own CSS only.
  StyleValue(ImportHtmlContext* c, HtmlNode* node, const char* property) {
    text_ = GetNodeStyleProperty(node, property, &owned_, c->ruleStore);
    if (text_ != nullptr) found_ = style_found::kProperty;
  }
  ~StyleValue() {
    if (owned_ != 0) CleanerFree(const_cast<char*>(text_));
  }
  StyleValue(const StyleValue&) = delete;
  StyleValue& operator=(const StyleValue&) = delete;

  const char* text() const { return text_; }
  bool has() const { return text_ != nullptr; }
  bool fromAttribute() const { return found_ == style_found::kAttribute; }
  bool percent() const { return text_ != nullptr && std::strchr(text_, '%') != nullptr; }
  bool is(std::string_view word) const { return text_ != nullptr && AsciiEqualNoCase(text_, word); }

 private:
  const char* text_ = nullptr;
  std::uint32_t owned_ = 0;
  std::uint16_t found_ = style_found::kNone;
};

}  // namespace vorta
