// Test support of the HTML parser: parses of a text, and dumps of tokens
// and trees as text.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "htmlparse/parsers/html_parse.h"
#include "htmlparse/run/cleaner_run.h"
#include "htmlparse/runtime/cleaner_options.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/streams/cleaner_input.h"
#include "htmlparse/tree/cleaner_tables.h"
#include "htmlparse/tree/tag_dictionary.h"

namespace vorta::test_support {

// Options back to their defaults and the cleaner ready for a parse.
inline void FreshCleaner() {
  BeginCleanerRun();
  InitCleaner(1);
}

inline std::string Escaped(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (c == '\n') out += "\\n";
    else if (c == '\\') out += "\\\\";
    else if (c < 32 || c == 127) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else out.push_back(static_cast<char>(c));
  }
  return out;
}

inline const char* TypeName(std::uint32_t type) {
  static const char* kNames[] = {"root", "doctype", "comment", "pi",  "text", "start", "end",
                                 "empty", "cdata", "section", "asp", "jste", "php"};
  return type < 13 ? kNames[type] : "?";
}

// One line: type, element and attributes in list order, or the text.
inline std::string DescribeNode(const HtmlLexer* lexer, const HtmlNode* n) {
  std::string line = TypeName(n->type);
  if (n->element != nullptr) {
    line += " ";
    line += n->element;
  }
  for (const HtmlAttrValue* a = n->attributes; a != nullptr; a = a->next) {
    if (a->aspBlock != nullptr) line += " [asp " + Escaped(NodeSpan(lexer, a->aspBlock)) + "]";
    else if (a->phpBlock != nullptr) line += " [php " + Escaped(NodeSpan(lexer, a->phpBlock)) + "]";
    else line += " " + std::string(a->name) + (a->value != nullptr ? "=" + Escaped(a->value) : "");
  }
  if (n->implicit != 0) line += " (implicit)";
  if (n->element == nullptr && n->type != NodeRoot) line += " \"" + Escaped(NodeSpan(lexer, n)) + "\"";
  return line;
}

inline void DumpInto(const HtmlLexer* lexer, const HtmlNode* node, int depth, std::string* out) {
  for (const HtmlNode* n = node; n != nullptr; n = n->next) {
    out->append(static_cast<std::size_t>(depth) * 2, ' ');
    *out += DescribeNode(lexer, n) + "\n";
    if (n->content != nullptr) DumpInto(lexer, n->content, depth + 1, out);
  }
}

// The tree below the root, one node a line, indented by depth.
inline std::string DumpTree(const HtmlParse& p) {
  std::string out;
  if (p.root != nullptr) DumpInto(p.lexer, p.root->content, 0, &out);
  return out;
}

// A parse of a text; the parse frees itself.
struct TextParse {
  HtmlParse parse;
  Status status = 0;
  TextParse(std::string_view text, bool xml = false) {
    input_ = text;
    status = ParseMarkup(OpenInputFromString(input_.data(), static_cast<std::uint32_t>(input_.size())), xml, &parse);
  }
  ~TextParse() { FreeParse(&parse); }
  TextParse(const TextParse&) = delete;
  TextParse& operator=(const TextParse&) = delete;
  std::uint32_t warnings() const { return parse.lexer != nullptr ? parse.lexer->warnings : 0; }
  std::uint32_t errors() const { return parse.lexer != nullptr ? parse.lexer->errors : 0; }

 private:
  std::string input_;
};

}  // namespace vorta::test_support
