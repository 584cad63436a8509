// Generated style classes: with the cleaner's `clean` option every style
// attribute becomes a class "c<n>" whose rule, with the body's colours, is
// written into a style element of the head.
#pragma once

#include <cstdint>

#include "htmlparse/lexer/style_rules.h"
#include "htmlparse/tree/html_node.h"

namespace vorta {

// The class of the rule for this tag and properties, made (and put first)
// when there is none; null without memory.
const char* FindOrAddStyleRule(HtmlLexer* lexer, const char* tag, const char* properties);
// "c<n>" with the next number of the process-wide counter (from 1).
char* NewStyleClassName();
void StylesToClasses(HtmlLexer* lexer, HtmlNode* node);
void WriteStyleElement(HtmlLexer* lexer, HtmlNode* root);

}  // namespace vorta
