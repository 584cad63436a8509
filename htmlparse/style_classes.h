// Generated style classes: with the cleaner's `clean` option every style
// attribute becomes a class "c<n>" whose rule, with the body's colours, is
// written into a style element of the head.
#pragma once

#include <cstdint>

#include "htmlparse/html_node.h"

namespace vorta {

struct StyleRule {
  char* tag = nullptr;         // owned
  char* className = nullptr;   // owned
  char* properties = nullptr;  // owned
  StyleRule* next = nullptr;
};

// The rules of one document, newest first, with an index on tag and
// properties; owned by the lexer.
struct StyleRuleList;

StyleRule* FirstStyleRule(const StyleRuleList* list);
void FreeStyleRules(StyleRuleList* list);
// The class of the rule for this tag and properties, made (and put first)
// when there is none; null without memory.
const char* FindOrAddStyleRule(HtmlLexer* lexer, const char* tag, const char* properties);
// "c<n>" with the next number of the process-wide counter (from 1).
char* NewStyleClassName();
void StylesToClasses(HtmlLexer* lexer, HtmlNode* node);
void WriteStyleElement(HtmlLexer* lexer, HtmlNode* root);

}  // namespace vorta
