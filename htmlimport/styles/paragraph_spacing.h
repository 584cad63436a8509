// Paragraph spacing, alignment, margins and list words from an element's
// CSS and HTML attributes or from one CSS rule: as values, or as option
// texts in the form the paragraph option reader takes.
#pragma once

#include <cstdint>
#include <string>

#include "htmlimport/context/paragraph_option_reads.h"

namespace vorta {

struct ImportHtmlContext;
struct HtmlNode;
struct CssRule;

// The element's paragraph spacing, alignment and margins; `context` and
// `node` are not null.
ParagraphSpacing ParagraphSpacingFromHTML(ImportHtmlContext* context, HtmlNode* node);
// Replaces `out` with the option text of the element's paragraph: its
// values written by the overload below.
void CalcParagraphSpacingFromHTML(ImportHtmlContext* context, HtmlNode* node, std::string* out);
// Replaces `out` with the option text of `spacing`.
void CalcParagraphSpacingFromHTML(const ParagraphSpacing& spacing, std::string* out);
// A length property added up over the element and its enclosing elements:
// level 0 the element alone, 1 the enclosing ones only, 2 both.
double InheritedStyleInches(ImportHtmlContext* context, HtmlNode* node, const char* property, std::uint16_t level,
                            std::uint32_t stopAtCells);
// Replaces `out` with the option text of one rule: its element name's list
// word and its declarations (parsed on the rule at first use).
void CalcParagraphOptionsFromCssRule(ImportHtmlContext* context, CssRule* rule, std::string* out);

}  // namespace vorta
