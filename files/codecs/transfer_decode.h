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

// CR LF line ends as LF; a CR of the bytes themselves stays.
std::string CrLfToLf(std::string_view text);

// Whether the encoding value names uuencode ("x-uuencode", "uuencode",
// "x-uue", "uue").
bool IsUuencoding(std::string_view value);

// The bytes of a "begin 644 name" ... "end" block; *name (when given)
// gets the name its begin line gives. Lines outside the block are passed
// over.
std::string DecodeUuencoded(std::string_view text, std::string* name = nullptr);

// The bytes of a file a part holds, from its body as a part item keeps
// it (every line ending CR LF): the line end before the next delimiter
// goes with the delimiter, line ends are the LF of the message file, and
// the transfer encoding the header value names is undone (uuencode too;
// *uuName gets the name of its begin line).
std::string DecodeFileBody(std::string_view body, std::string_view encodingValue, bool beforeDelimiter,
                           std::string* uuName = nullptr);

}  // namespace vorta
