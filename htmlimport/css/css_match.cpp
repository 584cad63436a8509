// Matching a rule's selector chain against a node of the parsed tree.
#include <string_view>

#include "htmlimport/css/css_rules.h"
#include "htmlparse/tree/html_node.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

std::string_view Text(const char* text) { return text != nullptr ? std::string_view(text) : std::string_view(); }

bool IsMatchBlank(char c) { return c == ' '; }

// The first occurrence of the word in the value, standing alone between
// blanks or the value's ends.
bool HasClassWord(std::string_view value, std::string_view word) {
  const std::size_t at = value.find(word);
  if (at == std::string_view::npos) return false;
  const std::size_t end = at + word.size();
  return (at == 0 || IsMatchBlank(value[at - 1])) && (end == value.size() || IsMatchBlank(value[end]));
}

enum class Test { kSatisfied, kNotFound, kFailed };

// The node's attributes against one condition. An id of another length
// leaves the search going; any other answer of an attribute named like the
// condition ends it.
Test TestCondition(const CssCondition& c, const HtmlNode* node) {
  const std::string_view want = c.hasValue ? std::string_view(c.value) : std::string_view();
  for (const HtmlAttrValue* a = node->attributes; a != nullptr; a = a->next) {
    if (!AsciiEqualNoCase(Text(a->name), c.name)) continue;
    const std::string_view have = Text(a->value);
    if (c.kind == css::kId) {
      if (have.size() != want.size()) continue;
      return AsciiEqualNoCase(have, want) ? Test::kSatisfied : Test::kFailed;
    }
    if (c.kind == css::kClass) return HasClassWord(have, want) ? Test::kSatisfied : Test::kFailed;
    return Test::kSatisfied;
  }
  return Test::kNotFound;
}

// One simple selector against one node, without its enclosing selectors.
bool MatchSimple(const CssSelector& s, const HtmlNode* node, bool noId, bool noClass, bool wantPseudo) {
  if (wantPseudo != (s.pseudoElements != nullptr)) return false;
  if (!s.name.empty() && !AsciiEqualNoCase(s.name, Text(node->element))) return false;
  for (const CssCondition* c = s.conditions; c != nullptr; c = c->next) {
    if (noClass && AsciiEqualNoCase(c->name, "class")) return false;
    if (noId && AsciiEqualNoCase(c->name, "id")) return false;
    // Every condition must hold: a selector "#a.b" does not match an
    // element of class b alone.
    if (TestCondition(*c, node) != Test::kSatisfied) return false;
  }
  return !s.name.empty() || s.conditions != nullptr;
}

}  // namespace

int MatchSelector(const CssSelector* selector, const HtmlNode* node, bool noId, bool noClass, bool wantPseudo) {
  // Up the chain without recursion: page CSS can make chains of any depth.
  for (const CssSelector* s = selector; s != nullptr; s = s->next) {
    if (node == nullptr || !MatchSimple(*s, node, noId, noClass, wantPseudo)) return 0;
    if (s->kind != css::kParent) return 1;
    node = node->parent;
  }
  return 1;
}

int RuleMatchesNode(const CssRule* rule, const HtmlNode* node, bool noId, bool noClass, bool wantPseudo) {
  if (rule == nullptr || node == nullptr) return 0;
  if ((node->type != NodeStartTag && node->type != NodeStartEndTag) || node->element == nullptr) return 0;
  if (rule->selector == nullptr) return 1;
  return MatchSelector(rule->selector, node, noId, noClass, wantPseudo);
}

}  // namespace vorta
