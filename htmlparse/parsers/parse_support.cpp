/*
 * Places tokens in the tree under a nesting bound and keeps the parser loops moving when a token
 * fits nowhere. AppendAndParse links a node and then parses its content, while InferAround hands
 * the token back to the lexer, builds a container and parses that, so the token is read a second
 * time. Tokens that cannot be placed end in DropToken, which frees them, so a caller must not
 * touch a token it has passed on.
 */
#include "htmlparse/parsers/parse_support.h"

#include "htmlparse/lexer/doctype.h"
#include "htmlparse/lexer/reporter.h"
#include "htmlparse/lexer/tree_ops.h"
#include "htmlparse/tree/tag_dictionary.h"

namespace vorta {

namespace {

// Text, end tags and elements without content add no parse level, so they may still be placed at
// the depth bound.
bool WouldRecurse(const HtmlNode* node) {
  return node->type == NodeStartTag && node->tag != nullptr && node->tag->parser != nullptr &&
         (node->tag->model & ModelEmpty) == 0;
}

}  // namespace

void AppendAndParse(HtmlLexer* lexer, HtmlNode* parent, HtmlNode* node, std::uint32_t mode) {
  // This test comes before linking: DropToken frees the node, and a linked one would stay behind
  // as a dangling child.
  if (AtDepthLimit(lexer) && WouldRecurse(node)) return DropToken(lexer, parent, node, kDiscardingUnexpected);
  AppendChild(parent, node);
  ParseElementContent(lexer, node, mode);
}

HtmlNode* InferFor(HtmlLexer* lexer, HtmlNode* parent, const char* name) {
  if (AtDepthLimit(lexer)) {
    HtmlNode* token = GetToken(lexer, ModeMixed);
    if (token == nullptr) return nullptr;
    if (token->type == NodeText || !WouldRecurse(token)) AppendChild(parent, token);
    else DropToken(lexer, parent, token, kDiscardingUnexpected);
    return nullptr;
  }
  return MakeImpliedElement(lexer, name);
}

void AddClassNoIndent(HtmlLexer*, HtmlNode* node) { AddClassName(node, "noindent"); }

bool InferAround(HtmlLexer* lexer, HtmlNode* parent, const char* name, std::uint32_t mode, std::uint32_t warning,
                      void (*prepare)(HtmlLexer*, HtmlNode*)) {
  PushBackToken(lexer);
  // Taken after the push-back and before the parse. If the count is unchanged and a token is still
  // pushed afterwards, the new element's parser refused it, and the caller's loop would infer
  // around it again without end.
  const std::uint64_t serial = lexer->tokenCount;
  HtmlNode* node = InferFor(lexer, parent, name);
  if (node == nullptr) return false;
  if (prepare != nullptr) prepare(lexer, node);
  if (warning != 0) ReportWarning(lexer, parent, node, warning);
  AppendChild(parent, node);
  ParseElementContent(lexer, node, mode);
  DropIfStalled(lexer, parent, serial);
  return true;
}

void DropIfStalled(HtmlLexer* lexer, const HtmlNode* element, std::uint64_t serial) {
  if (lexer->pushed == 0 || lexer->tokenCount != serial || lexer->token == nullptr) return;
  HtmlNode* token = GetToken(lexer, ModeMixed);
  if (token != nullptr) DropToken(lexer, element, token, kDiscardingUnexpected);
}

bool DropStrayTablePart(HtmlLexer* lexer, const HtmlNode* element, HtmlNode* token) {
  if (!IsTag(token, gTags.caption) && !IsTag(token, gTags.col) && !IsTag(token, gTags.colgroup)) return false;
  DropToken(lexer, element, token, kDiscardingUnexpected);
  return true;
}

void DropToken(HtmlLexer* lexer, const HtmlNode* element, HtmlNode* token, std::uint32_t code) {
  if (code != 0) ReportWarning(lexer, element, token, code);
  FreeNode(token);
}

bool IsWhiteNode(const HtmlLexer* lexer, const HtmlNode* node) {
  // An empty range passes too: start 5, end 5 is white without reading the buffer, start 5, end 6
  // depends on byte 5, and start 5, end 7 fails.
  return node->type == NodeText && node->end - node->start <= 1 &&
         (node->end == node->start || lexer->buffer[node->start] == ' ');
}

bool IsStartOrEmpty(const HtmlNode* node) { return node->type == NodeStartTag || node->type == NodeStartEndTag; }

bool IsAncestorEndTag(const HtmlNode* element, const HtmlNode* token) {
  // Without the null test an unknown end tag would match an ancestor that has no tag either.
  if (token->type != NodeEndTag || token->tag == nullptr) return false;
  for (const HtmlNode* p = element->parent; p != nullptr; p = p->parent)
    if (p->tag == token->tag) return true;
  return false;
}

bool IsOwnTag(const HtmlNode* element, const HtmlNode* token) {
  return token->tag != nullptr && (token->tag == element->tag || token->tag == element->oldTag);
}

void TrimBefore(HtmlLexer* lexer, HtmlNode* element, const HtmlNode* token) {
  StripEdgeSpaces(lexer, element, token != nullptr && IsTag(token, gTags.br) && IsStartOrEmpty(token));
}

void MakeStartTag(HtmlNode* token) { token->type = NodeStartTag; }

}  // namespace vorta
