#include "htmlimport/styles/option_text.h"

#include "foundation/base/options.h"

namespace vorta {

void AppendOptionValue(std::string* out, std::string_view value) {
  for (const char c : value)
    if (!IsOptionQuote(c)) out->push_back(c == '=' ? '-' : c);
}

void AppendOptionEntry(std::string* out, std::string_view name, std::string_view value) {
  out->push_back(' ');
  out->append(name);
  out->push_back('=');
  AppendQuotedOptionValue(out, value);
}

void AppendNumberEntry(std::string* out, std::string_view name, long long number, std::string_view suffix) {
  AppendOptionEntry(out, name, std::to_string(number).append(suffix));
}

}  // namespace vorta
