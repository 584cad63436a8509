// The generated style rules of one document, kept by its lexer: the list,
// its index, and their release with the lexer.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <unordered_map>

namespace vorta {

struct StyleRule {
  char* tag = nullptr;         // owned
  char* className = nullptr;   // owned
  char* properties = nullptr;  // owned
  StyleRule* next = nullptr;
};

// The rules of one document, newest first, with an index on tag and
// properties; owned by the lexer.
struct StyleRuleList {
  struct RuleKey {
    std::string_view tag;
    std::string_view properties;
    bool operator==(const RuleKey&) const = default;
  };
  struct RuleKeyHash {
    std::size_t operator()(const RuleKey& key) const {
      const std::size_t a = std::hash<std::string_view>{}(key.tag);
      return a ^ (std::hash<std::string_view>{}(key.properties) + 0x9E3779B97F4A7C15ull + (a << 6) + (a >> 2));
    }
  };

  StyleRule* first = nullptr;
  std::unordered_map<RuleKey, StyleRule*, RuleKeyHash> index;
};

StyleRule* FirstStyleRule(const StyleRuleList* list);
void FreeStyleRule(StyleRule* rule);
void FreeStyleRules(StyleRuleList* list);

}  // namespace vorta
