// The trimmed text of one text node in the platform's character set.
#include <string_view>

#include "foundation/base/copy_cut.h"
#include "htmlimport/context/document_text.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/tables/table_markup.h"
#include "htmlparse/tree/html_node.h"

namespace vorta {

namespace {

constexpr bool TrimmedByte(char c) { return c == ' ' || c == '\n' || c == '\r'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && TrimmedByte(text.front())) text.remove_prefix(1);
  while (!text.empty() && TrimmedByte(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::uint16_t ExtractNodeText(ImportHtmlContext* context, HtmlNode* textNode, char* buffer, std::uint16_t size,
                              const char* defaultText, std::uint32_t trim, std::uint16_t skip) {
  const std::string_view fallback = defaultText != nullptr ? defaultText : "";
  if (buffer == nullptr || size == 0) return 0;
  if (context == nullptr || context->lexer == nullptr || textNode == nullptr || textNode->type != NodeText)
    return static_cast<std::uint16_t>(CopyCut(buffer, size, fallback));
  std::string_view span = NodeSpan(context->lexer, textNode);
  if (skip != 0 && skip < span.size()) span.remove_prefix(skip);
  if (trim != 0) span = Trim(span);
  if (span.empty()) return static_cast<std::uint16_t>(CopyCut(buffer, size, fallback));
  const std::uint32_t converted = ConvertDocumentText(context->charsetId, span, buffer, size - 1u);
  if (converted == 0) return static_cast<std::uint16_t>(CopyCut(buffer, size, span));
  buffer[converted] = '\0';
  return static_cast<std::uint16_t>(converted);
}

}  // namespace vorta
