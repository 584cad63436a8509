// The character set a page declares in a meta element, read from its
// bytes before they are decoded.
#pragma once

#include <string>
#include <string_view>

namespace vorta {

// The value after "charset=" in a content attribute such as
// "text/html; charset=iso-8859-1"; empty when it names none.
std::string_view CharsetOfContent(std::string_view content);

// The set that <meta charset> or <meta http-equiv="content-type"> names
// within the first 1024 bytes of a page, as browsers look for it; empty
// when none does.
std::string PrescanMetaCharset(std::string_view bytes);

}  // namespace vorta
