// The small passes the HTML import runs over a parsed tree before
// converting it: redundant nesting goes, inferred lists and blockquotes
// become indented divs, trailing breaks are dropped, word-processor markup
// is converted and row spans are repaired. Each pass takes a node and
// handles it and every following sibling, descending as it says.
#pragma once

#include "htmlparse/tree/html_node.h"

namespace vorta {

void StripNestedEmphasis(HtmlNode* node);
void DiscardBareDivs(HtmlNode* node);
void DiscardRowGroups(HtmlNode* node);
void DiscardTrailingBreaks(HtmlLexer* lexer, HtmlNode* node);
void ConvertToStrongEm(HtmlNode* node);
void ConvertListsToBlockquotes(HtmlNode* node);
void ConvertBlockquotesToDivs(HtmlNode* node);
void FixRowspan(HtmlLexer* lexer, HtmlNode* node);
// Along the chain only: input and form elements give way to their children.
void StripFormElements(HtmlLexer* lexer, HtmlNode* node);

// Word-processor documents.
bool IsWord2000Document(HtmlNode* root);
void DropConditionalSections(HtmlLexer* lexer, HtmlNode* node);
// Removes the section and what follows it up to its end section; the node
// after that, or null when the siblings ran out.
HtmlNode* PruneConditionalSection(HtmlLexer* lexer, HtmlNode* section);
void CleanWord2000Markup(HtmlLexer* lexer, HtmlNode* node);
void StripWordAttributes(HtmlNode* element);
void NbspToSpace(HtmlLexer* lexer, HtmlNode* node);

}  // namespace vorta
