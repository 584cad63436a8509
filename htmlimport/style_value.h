// A property text that the CSS getters hand over, freed when it goes out
// of scope when the getter handed over a copy.
#pragma once

#include <cstdint>
#include <string_view>

#include "htmlimport/node_style.h"
#include "htmlparse/cleaner_runtime.h"

namespace vorta {

// Holds a text pointer together with the duty to free it. A nonzero owned_ means this object must
// call CleanerFree; zero means the text is only borrowed and must outlive the object. Copying is
// deleted because two owners would free the same text twice.
class StyleValue {
 public:
  StyleValue() = default;
  StyleValue(const char* text, std::uint32_t owned) : text_(text), owned_(owned) {}
  // The source keeps its pointer but loses ownership, so only the new object frees the text.
  StyleValue(StyleValue&& other) noexcept : text_(other.text_), owned_(other.owned_) { other.owned_ = 0; }
  StyleValue& operator=(StyleValue&& other) noexcept {
    if (this != &other) {
      // The old text must go before its pointer is overwritten.
      Release();
      text_ = other.text_;
      owned_ = other.owned_;
      other.owned_ = 0;
    }
    return *this;
  }
  StyleValue(const StyleValue&) = delete;
  StyleValue& operator=(const StyleValue&) = delete;
  ~StyleValue() { Release(); }

  bool has() const { return text_ != nullptr; }
  // Never null, so view() works on an absent property too; has() tells absent from empty.
  const char* c_str() const { return text_ != nullptr ? text_ : ""; }
  std::string_view view() const { return c_str(); }

 private:
  void Release() {
    if (owned_ != 0) CleanerFree(const_cast<char*>(text_));
    owned_ = 0;
  }
  const char* text_ = nullptr;
  std::uint32_t owned_ = 0;
};

inline StyleValue NodeStyle(HtmlNode* node, const char* name, CssRuleStore* store) {
  std::uint32_t owned = 0;
  // The getter fills `owned`, so it must run before the constructor reads it.
  const char* text = GetNodeStyleProperty(node, name, &owned, store);
  return StyleValue(text, owned);
}

inline StyleValue AttrElemStyle(HtmlNode* node, const char* property, const char* attribute,
                                const StyleNames& elements, std::uint16_t* found, std::uint32_t climb,
                                CssRuleStore* store) {
  std::uint32_t owned = 0;
  const char* text = StyleAttrElem(node, property, attribute, elements, found, climb, &owned, store);
  return StyleValue(text, owned);
}

}  // namespace vorta
