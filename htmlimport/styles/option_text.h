// Option texts built from HTML and CSS values. The option readers take
// ' " | and ~ as quotes, so a value pasted as written could end its quote
// and add options of its own. An entry's value is quoted with a quote it
// does not hold (QuoteOptionValue), so that alt text such as "Don't" keeps
// its characters; a value pasted bare has those four characters dropped.
// A name counts after any blank, inside a value too, so each "=" becomes
// "-" in both.
#pragma once

#include <string>
#include <string_view>

namespace vorta {

constexpr bool IsOptionQuote(char c) { return c == '\'' || c == '"' || c == '|' || c == '~'; }

// The value without quote characters, "=" made "-".
void AppendOptionValue(std::string* out, std::string_view value);
// " <name>=<value>", the value quoted as above.
void AppendOptionEntry(std::string* out, std::string_view name, std::string_view value);
// " <name>='<number><suffix>'" of a whole number.
void AppendNumberEntry(std::string* out, std::string_view name, long long number, std::string_view suffix);

}  // namespace vorta
