// Mail header lines beyond ASCII in the forms RFC 2047 and RFC 5322 give
// them: encoded words (UTF-8, base64) of at most 75 characters each.
#pragma once

#include <string>
#include <string_view>

namespace vorta {

// A header line "Name: value" whose value is UTF-8, as ASCII. In an
// address header (From, To, Cc, ...) the display name of each mailbox
// that holds a character beyond ASCII becomes encoded words, its quotes
// dropped; addresses and groups stay as they are. Any other value that
// holds one becomes encoded words as a whole. Encoded words after the
// first begin a fold ("\n "), which the header writer turns into its line
// end. An ASCII line comes back unchanged.
std::string EncodeHeaderLine(std::string_view line);

}  // namespace vorta
