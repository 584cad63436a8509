// CSS properties of a node for the element handlers: the node's own style
// attribute first, the import's style-sheet rules second; StyleAttrElem
// adds HTML attributes and element names and climbs through enclosing
// elements of the node's family. Results carry the ownership mark of
// css_resolve.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "htmlimport/css/css_resolve.h"

namespace vorta {

struct HtmlNode;
struct CssRuleStore;
struct ImportHtmlContext;
struct StyleProp;

namespace style_found {
// What StyleAttrElem found: the CSS property, the HTML attribute, or the
// first to fourth element name.
constexpr std::uint16_t kNone = 0, kProperty = 1, kAttribute = 2, kFirstName = 3;
}  // namespace style_found

// None for a section's content div: its style is read with
// GetSectionStyleProperty.
const char* GetNodeStyleProperty(HtmlNode* node, const char* name, std::uint32_t* owned, CssRuleStore* store);
// GetNodeStyleProperty's sources of one node found once, for the many
// properties asked of it: its parsed style attribute and the rules that
// apply to it. With ExactValue::kBorrowed a value under the property's own
// name is the node's or the rule's text, for a caller that lives no longer
// than the node and the rules.
class NodeStyles {
 public:
  NodeStyles(HtmlNode* node, CssRuleStore* store, ExactValue exact = ExactValue::kCopied);
  // The style attribute alone.
  const char* Inline(const char* name, std::uint32_t* owned) const;
  // The same for a name whose StyleNameFamilies the caller found once.
  const char* Inline(const char* name, std::uint64_t families, std::uint32_t* owned) const;
  // The rules alone.
  const char* Sheet(const char* name, std::uint32_t* owned);
  // Whether there is a style attribute, and any rule, to ask.
  bool HasInline() const { return inline_ != nullptr; }
  bool HasRules() const { return node_ != nullptr && rules_; }
  // The style attribute first, the rules second.
  const char* Get(const char* name, std::uint32_t* owned);
  const char* Get(const char* name, std::uint64_t families, std::uint32_t* owned);

 private:
  HtmlNode* node_;  // none for a section's content div: it answers nothing
  CssRuleStore* store_;
  const StyleProp* inline_;
  ExactValue exact_;
  bool rules_;  // the store holds any rule
  mutable bool familiesKnown_ = false;
  mutable std::uint64_t families_ = 0;  // StyleListFamilies of the style attribute, found when first needed
  int sheetAsked_ = 0;
  std::optional<SheetRules> sheet_;  // gathered for the second question
};
// The inline style of a section's content part (a "sctnc" div, or the
// sctnc div inside an "RTSection" element).
const char* GetSectionStyleProperty(HtmlNode* node, const char* name, std::uint32_t* owned);
struct StyleNames {
  const char* names[4] = {};
};
// The family StyleAttrElem's walk from the element keeps to: 0 for one
// that climbs to the root; a block or table element climbs only through
// elements of its own family.
int StyleWalkFamily(const HtmlNode* node);
const char* StyleAttrElem(HtmlNode* node, const char* property, const char* attribute, const StyleNames& elements,
                          std::uint16_t* found, std::uint32_t climb, std::uint32_t* owned, CssRuleStore* store);
// The property's leading decimal number, or `fallback` when it has none.
std::int32_t GetNodeStyleNumber(HtmlNode* node, const char* name, CssRuleStore* store, std::int32_t fallback);
// " name='value' " for each name (the list ends with a null) that has a
// value; the quote is ' unless the value holds one, then ", then |.
void AppendStyleOptions(HtmlNode* node, const char* const* names, CssRuleStore* store, std::string* options);
// The quote of an option value: ' unless the value holds one, then ", then |.
char QuoteFor(std::string_view value);
// A z-index other than 999, or a position, left, top, bottom or right; the
// style sheet counts only with `useStyleSheet`.
bool HasCssPositioning(const ImportHtmlContext* context, HtmlNode* node, std::uint32_t useStyleSheet);

}  // namespace vorta
