// A body in the seven-bit form a MIME part's Content-Transfer-Encoding
// names.
#pragma once

#include <string>
#include <string_view>

namespace vorta {

// Quoted-printable (RFC 2045): the text's line breaks (CR LF or LF alone)
// end lines as `lineEnd`, every byte outside printable ASCII, "=" and a
// blank before a line end become "=XX", and a line longer than 76
// characters is broken softly, never inside an escape.
std::string QuotedPrintableBody(std::string_view text, std::string_view lineEnd);

}  // namespace vorta
