// Test support of the cleaning passes: the passes in the text import's
// order, body and head dumps, and the text a tree holds.
#pragma once

#include <cctype>
#include <regex>
#include <string>

#include "htmlparse/clean/clean_helpers.h"
#include "htmlparse/clean/clean_tree.h"
#include "htmlparse/clean/import_passes.h"
#include "htmlparse/lexer/doctype.h"
#include "htmlparse/runtime/cleaner_options.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "tests/htmlparse/parse_support.h"

namespace vorta::test_support {

// The passes of the import of HTML text, in its order.
inline void RunTextImportPasses(HtmlLexer* lexer, HtmlNode* root) {
  StripNestedEmphasis(root);
  DiscardBareDivs(root);
  ConvertListsToBlockquotes(root);
  ConvertBlockquotesToDivs(root);
  if (gCleanerOptions.logicalEmphasis != 0) ConvertToStrongEm(root);
  if (gCleanerOptions.word2000 != 0 && IsWord2000Document(root)) {
    DropConditionalSections(lexer, root);
    CleanWord2000Markup(lexer, root);
  }
  DiscardRowGroups(root);
  DiscardTrailingBreaks(lexer, root);
  if (gCleanerOptions.clean != 0 || gCleanerOptions.dropFontTags != 0) CleanDocumentTree(lexer, root);
}

// Bytes above 127 as "\\xNN", so that rows show them.
inline std::string VisibleBytes(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 128) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", c);
    out += hex;
  }
  return out;
}

// The body's children, or the whole tree without a body.
inline std::string BodyDump(const HtmlParse& p) {
  std::string out;
  if (p.root == nullptr) return out;
  const HtmlNode* body = FindDocumentBody(p.root);
  DumpInto(p.lexer, body != nullptr ? body->content : p.root->content, 0, &out);
  return VisibleBytes(out);
}

// The body element's own line (its attributes).
inline std::string BodyLine(const HtmlParse& p) {
  const HtmlNode* body = p.root != nullptr ? FindDocumentBody(p.root) : nullptr;
  return body != nullptr ? DescribeNode(p.lexer, body) : "";
}

// The text of the last style element of the head, "" without one.
inline std::string HeadStyleText(const HtmlParse& p) {
  const HtmlNode* head = p.root != nullptr ? FindHeadElement(p.root) : nullptr;
  const HtmlNode* style = nullptr;
  for (const HtmlNode* c = head != nullptr ? head->content : nullptr; c != nullptr; c = c->next)
    if (IsTag(c, gTags.style)) style = c;
  if (style == nullptr || style->content == nullptr) return "";
  return std::string(NodeSpan(p.lexer, style->content));
}

inline std::string WithoutWhiteSpace(const std::string& text) {
  std::string out;
  for (unsigned char c : text)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f') out.push_back(static_cast<char>(c));
  return out;
}

// Class names "c<n>" rewritten relative to the first number of the test.
inline std::string RelativeClasses(const std::string& text, unsigned base) {
  static const std::regex kClass("\\bc([0-9]+)\\b");
  std::string out;
  auto begin = std::sregex_iterator(text.begin(), text.end(), kClass);
  std::size_t at = 0;
  for (auto it = begin; it != std::sregex_iterator(); ++it) {
    out += text.substr(at, static_cast<std::size_t>(it->position()) - at);
    out += "c+" + std::to_string(std::stoul((*it)[1].str()) - base);
    at = static_cast<std::size_t>(it->position() + it->length());
  }
  return out + text.substr(at);
}

// A row's name as a test name: letters and digits, the rest as "_".
inline std::string RowName(const char* name) {
  std::string out;
  for (const char* c = name; *c != 0; ++c) out.push_back(std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_');
  return out;
}

}  // namespace vorta::test_support
