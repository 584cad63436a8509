// The rules of the presentational cleaning walk, tried in order on each
// element. A rule that removes or replaces the element sets the
// continuation to the node from which the walk goes on.
#pragma once

#include "htmlparse/tree/html_node.h"

namespace vorta {

enum class RuleResult { NotApplied, Applied, EndWalk };

using CleanRule = RuleResult (*)(HtmlLexer* lexer, HtmlNode* element, HtmlNode** continuation);

RuleResult SingleItemListToDiv(HtmlLexer* lexer, HtmlNode* element, HtmlNode** continuation);
RuleResult FixNestedLists(HtmlLexer* lexer, HtmlNode* element, HtmlNode** continuation);
RuleResult CenterToDiv(HtmlLexer* lexer, HtmlNode* element, HtmlNode** continuation);
RuleResult MergeNestedDivs(HtmlLexer* lexer, HtmlNode* element, HtmlNode** continuation);
RuleResult MergeAdjacentSpans(HtmlLexer* lexer, HtmlNode* element, HtmlNode** continuation);
RuleResult BlockStyleFromChild(HtmlLexer* lexer, HtmlNode* element, HtmlNode** continuation);
RuleResult InlineStyleFromChild(HtmlLexer* lexer, HtmlNode* element, HtmlNode** continuation);
RuleResult FontToSpan(HtmlLexer* lexer, HtmlNode* element, HtmlNode** continuation);
RuleResult AbsorbFollowingSpace(HtmlLexer* lexer, HtmlNode* element, HtmlNode** continuation);

// The rule walk along the chain from the node: each element's "-moz"
// declarations go, then the first rule that applies; returns the walk's
// continuation.
HtmlNode* CleanNodeChain(HtmlLexer* lexer, HtmlNode* node);
// Cuts every "-moz" declaration out of the first style value holding one.
void StripMozDeclarations(HtmlNode* element);

// Makes the text's range its own bytes followed by those of [start, end):
// extended in place when they lie next to each other in the buffer, else
// joined at the buffer's end. False (unchanged) when the buffer cannot grow.
bool JoinTextRange(HtmlLexer* lexer, HtmlNode* text, std::uint32_t start, std::uint32_t end);

}  // namespace vorta
