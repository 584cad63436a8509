// The value of one CSS property for an element: from one parsed style (a
// declaration list), deriving it from the border, margin, padding and
// background shorthands when it is not declared under its own name, and
// from the style-sheet rules that apply to an element.
//
// The derivations are fixed heuristics over blank-separated words, not the
// CSS grammar. A result is a text or none (null) with an ownership mark:
// 0 borrowed (a stored value: neither changed nor freed), 1 owned (a copy
// that the caller frees with CleanerFree).
#pragma once

#include <cstdint>
#include <vector>

namespace vorta {

struct StyleProp;
struct HtmlNode;
struct CssRuleStore;
struct CssRule;

// What a value found under the property's own name is with `owned`: a
// copy, or the list's own text (it lives as long as the list) for a caller
// that keeps the list. A value derived from a shorthand is a copy either way.
enum class ExactValue : std::uint8_t { kCopied, kBorrowed };

// Without `owned` only the exact name is looked up, and its value is
// borrowed.
const char* ResolveStyleProperty(const StyleProp* list, const char* name, std::uint32_t* owned,
                                 ExactValue exact = ExactValue::kCopied);
// Which names a list can answer, as bits: ResolveStyleProperty answers a
// name only from a list whose families meet the name's (a hash of the
// first word of each name, before its first dash; the border lookups also
// read entries named by a shorter start of "border" and the aspects of
// "border"). A caller asking many names of one list skips the others.
std::uint64_t StyleListFamilies(const StyleProp* list);
std::uint64_t StyleNameFamilies(const char* name);
// The rules of the store that apply to the node's element (the node or its
// nearest element ancestor), in list order (id, class, element), not by
// specificity; the first text found decides.
const char* LookupStyleSheetProperty(const HtmlNode* node, const char* name, std::uint32_t* owned,
                                     CssRuleStore* store, ExactValue exact = ExactValue::kCopied);

// The same rules found once, for the many properties asked of one element.
// They live no longer than the store's rules.
class SheetRules {
 public:
  SheetRules(const HtmlNode* node, CssRuleStore* store);
  const char* Find(const char* name, std::uint32_t* owned, ExactValue exact = ExactValue::kCopied) const;

 private:
  std::vector<CssRule*> rules_;
};

}  // namespace vorta
