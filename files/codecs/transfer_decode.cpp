#include "files/codecs/transfer_decode.h"

#include <algorithm>
#include <cstdint>

#include "files/codecs/base64.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

std::string QuotedPrintable(std::string_view body) {
  std::string out;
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
      at = next - 1;
      continue;
    }
    if (at + 2 < body.size() && IsHexDigitChar(body[at + 1]) && IsHexDigitChar(body[at + 2])) {
      out += static_cast<char>(HexDigitValue(body[at + 1]) * 16 + HexDigitValue(body[at + 2]));
      at += 2;
      continue;
    }
    out += c;
  }
  return out;
}

// One uuencoded character's six bits.
int UuDigit(char c) { return (c - ' ') & 0x3F; }

}  // namespace

std::string CrLfToLf(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at)
    if (!(text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')) out += text[at];
  return out;
}

bool IsUuencoding(std::string_view value) {
  const std::size_t from = value.find_first_not_of(" \t\"");
  if (from == std::string_view::npos) return false;
  value.remove_prefix(from);
  value = value.substr(0, value.find_first_of(" \t\r\n;\""));
  return AsciiEqualNoCase(value, "x-uuencode") || AsciiEqualNoCase(value, "uuencode") ||
         AsciiEqualNoCase(value, "x-uue") || AsciiEqualNoCase(value, "uue");
}

std::string DecodeUuencoded(std::string_view text, std::string* name) {
  std::string out;
  bool inside = false;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!inside) {
      if (!line.starts_with("begin ")) continue;
      inside = true;
      // "begin MODE NAME"
      const std::size_t mode = line.find_first_not_of(' ', 6);
      const std::size_t gap = mode == std::string_view::npos ? mode : line.find(' ', mode);
      if (name != nullptr && gap != std::string_view::npos) *name = std::string(line.substr(gap + 1));
      continue;
    }
    if (line == "end" || line.empty()) break;
    const int count = UuDigit(line[0]);
    if (count == 0) continue;
    std::string bytes;
    for (std::size_t i = 1; i < line.size() && static_cast<int>(bytes.size()) < count; i += 4) {
      int v[4] = {};
      for (int k = 0; k < 4; ++k) v[k] = i + k < line.size() ? UuDigit(line[i + k]) : 0;
      bytes += static_cast<char>((v[0] << 2) | (v[1] >> 4));
      bytes += static_cast<char>(((v[1] & 0xF) << 4) | (v[2] >> 2));
      bytes += static_cast<char>(((v[2] & 0x3) << 6) | v[3]);
    }
    bytes.resize(std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(count)));
    out += bytes;
  }
  return out;
}

std::string DecodeFileBody(std::string_view body, std::string_view encodingValue, bool beforeDelimiter,
                           std::string* uuName) {
  // The line end before a delimiter is the delimiter's, the file's own CR
  // of it too (kept as CR CR LF).
  if (beforeDelimiter && body.ends_with("\r\r\n")) body.remove_suffix(3);
  else if (beforeDelimiter && body.ends_with("\r\n")) body.remove_suffix(2);
  const std::string bytes = CrLfToLf(body);
  if (IsUuencoding(encodingValue)) return DecodeUuencoded(bytes, uuName);
  return DecodeTransferBody(bytes, TransferEncodingOf(encodingValue));
}

TransferEncoding TransferEncodingOf(std::string_view value) {
  const std::size_t from = value.find_first_not_of(" \t\"");
  if (from == std::string_view::npos) return TransferEncoding::kIdentity;
  value.remove_prefix(from);
  if (AsciiStartsWithNoCase(value, "base64")) return TransferEncoding::kBase64;
  if (AsciiStartsWithNoCase(value, "quoted-printable")) return TransferEncoding::kQuotedPrintable;
  return TransferEncoding::kIdentity;
}

std::string DecodeTransferBody(std::string_view body, TransferEncoding encoding) {
  if (encoding == TransferEncoding::kQuotedPrintable) return QuotedPrintable(body);
  if (encoding != TransferEncoding::kBase64) return std::string(body);
  std::string bytes(body.size() * 3 / 4 + 4, '\0');
  bytes.resize(Base64Decode(body.data(), reinterpret_cast<std::uint8_t*>(bytes.data()),
                            static_cast<std::uint32_t>(body.size()), static_cast<std::uint32_t>(bytes.size())));
  return bytes;
}

}  // namespace vorta
