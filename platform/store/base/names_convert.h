// Conversions of hierarchical names between canonical ("CN=Ann Lee/O=Acme")
// and abbreviated ("Ann Lee/Acme") forms.
#pragma once

#include <string>
#include <string_view>

namespace vorta::store {

// Drops the CN=, OU=, O= and C= labels; other parts stay as they are.
std::string AbbreviateNameText(std::string_view name);
// Adds the labels: first part CN, last O (or C after an O when it has two
// letters and there are three parts or more), the others OU. Names that
// hold "=" or "@", or have a single part, stay as they are.
std::string CanonicalNameText(std::string_view name);
// The common name: the abbreviated form up to its first "/".
std::string CommonNameText(std::string_view name);

}  // namespace vorta::store
