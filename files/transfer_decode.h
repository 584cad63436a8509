// The bytes a MIME body stands for, by its Content-Transfer-Encoding.
#pragma once

#include <string>
#include <string_view>

namespace vorta {

enum class TransferEncoding { kIdentity, kBase64, kQuotedPrintable };

// The encoding a header's value names ("base64", "quoted-printable"; any
// other value, and none, leave the bytes as they are).
TransferEncoding TransferEncodingOf(std::string_view value);

// The decoded bytes: base64 (characters outside its alphabet skipped),
// quoted-printable (soft line breaks dropped, a broken escape kept as it
// stands, RFC 2045), else the body itself.
std::string DecodeTransferBody(std::string_view body, TransferEncoding encoding);

}  // namespace vorta
