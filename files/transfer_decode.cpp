/*
 * Turns a MIME body into its bytes in two steps: TransferEncodingOf reads the encoding from the
 * header value, and DecodeTransferBody branches on that answer.
 */
#include "files/transfer_decode.h"

#include <cstdint>

#include "files/base64.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

std::string QuotedPrintable(std::string_view body) {
  std::string out;
  // Decoding never lengthens the text, so one reserve is enough.
  out.reserve(body.size());
  for (std::size_t at = 0; at < body.size(); ++at) {
    const char c = body[at];
    if (c != '=') {
      out += c;
      continue;
    }
    // "=" with blanks to the line end is a soft line break.
    std::size_t next = at + 1;
    while (next < body.size() && (body[next] == ' ' || body[next] == '\t')) ++next;
    if (next == body.size() || body[next] == '\r' || body[next] == '\n') {
      if (next < body.size() && body[next] == '\r') ++next;
      if (next < body.size() && body[next] == '\n') ++next;
      // One short of the next byte to read, because the loop adds one. "ab= \r\ncd" gives "abcd".
      at = next - 1;
      continue;
    }
    // Both digits must lie inside the body. "=3D" gives 3 * 16 + 13 = 61, the "=" sign itself.
    if (at + 2 < body.size() && IsHexDigitChar(body[at + 1]) && IsHexDigitChar(body[at + 2])) {
      out += static_cast<char>(HexDigitValue(body[at + 1]) * 16 + HexDigitValue(body[at + 2]));
      at += 2;
      continue;
    }
    out += c;
  }
  return out;
}

}  // namespace

TransferEncoding TransferEncodingOf(std::string_view value) {
  const std::size_t from = value.find_first_not_of(" \t\"");
  if (from == std::string_view::npos) return TransferEncoding::kIdentity;
  value.remove_prefix(from);
  // Only the start is compared, so a closing quote or a parameter after the word does not matter.
  if (AsciiStartsWithNoCase(value, "base64")) return TransferEncoding::kBase64;
  if (AsciiStartsWithNoCase(value, "quoted-printable")) return TransferEncoding::kQuotedPrintable;
  return TransferEncoding::kIdentity;
}

std::string DecodeTransferBody(std::string_view body, TransferEncoding encoding) {
  if (encoding == TransferEncoding::kQuotedPrintable) return QuotedPrintable(body);
  if (encoding != TransferEncoding::kBase64) return std::string(body);
  // Four characters give three bytes: 8 characters make a buffer of 8 * 3 / 4 + 4 = 10 bytes,
  // which is then cut to the count Base64Decode returns.
  std::string bytes(body.size() * 3 / 4 + 4, '\0');
  bytes.resize(Base64Decode(body.data(), reinterpret_cast<std::uint8_t*>(bytes.data()),
                            static_cast<std::uint32_t>(body.size()), static_cast<std::uint32_t>(bytes.size())));
  return bytes;
}

}  // namespace vorta
