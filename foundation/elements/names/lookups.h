// Small fixed lookups: the quote character for a property value, the MIME
// type of a file by its extension, and JavaScript reserved words.
#pragma once

#include <string_view>

namespace vorta {

// The first of ' " | that the text does not hold; ~ when it holds all three.
// These are the quote characters the option-string readers accept.
char PickQuoteChar(std::string_view text);

// MIME type by the text after the last point of the name (the whole name
// when nothing follows a point); "application/octet-stream" when unknown.
std::string_view MimeTypeForExtension(std::string_view name);

// 1 when the word may be used as a JavaScript name, 0 when it is reserved
// (the comparison respects case) or null.
int IsNotJavaScriptReservedWord(const char* word);

}  // namespace vorta
