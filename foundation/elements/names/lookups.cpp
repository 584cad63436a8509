#include "foundation/elements/names/lookups.h"

#include "foundation/elements/names/js_reserved_table.h"
#include "foundation/elements/names/mime_table.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {
constexpr std::string_view kDefaultMimeType = "application/octet-stream";
}

char PickQuoteChar(std::string_view text) {
  if (text.find('\'') == std::string_view::npos) return '\'';
  if (text.find('"') == std::string_view::npos) return '"';
  if (text.find('|') == std::string_view::npos) return '|';
  return '~';
}

std::string_view MimeTypeForExtension(std::string_view name) {
  std::string_view ext = name;
  std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos && dot + 1 < name.size()) ext = name.substr(dot + 1);
  // The table is sorted, so the walk stops at the first row past the extension.
  for (const MimeTypeRow& row : kMimeTypes) {
    int c = AsciiCompareNoCase(ext, row.extension);
    if (c == 0) return row.type;
    if (c < 0) break;
  }
  return kDefaultMimeType;
}

int IsNotJavaScriptReservedWord(const char* word) {
  if (word == nullptr) return 0;
  std::string_view w(word);
  for (std::string_view reserved : kJavaScriptReservedWords) {
    int c = w.compare(reserved);
    if (c == 0) return 0;
    if (c < 0) break;
  }
  return 1;
}

}  // namespace vorta
