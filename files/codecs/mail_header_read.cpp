#include "files/codecs/mail_header_read.h"

#include <cstdint>

#include "files/codecs/transfer_decode.h"
#include "foundation/base/charsets.h"
#include "platform/text/ascii_case.h"
#include "platform/text/charset_ids.h"
#include "platform/text/converter.h"

namespace vorta {

namespace {

bool IsFoldBlank(char c) { return c == ' ' || c == '\t'; }

// Bytes of the set `charset` as UTF-8; false when the set cannot be converted.
bool AppendConverted(std::string_view bytes, std::uint16_t charsetId, std::string* out) {
  if (charsetId == kCharsetUtf8 || charsetId == kCharsetAscii) {
    out->append(bytes);
    return true;
  }
  CharsetConverter converter;
  if (charsetId == 0 || CharsetConverterOpen(charsetId, &converter) != 0) return false;
  std::string converted(bytes.size() * 4 + 8, '\0');
  auto room = static_cast<std::uint32_t>(converted.size());
  if (CharsetConvert(converter, kConvToUtf8, bytes.data(), static_cast<std::uint32_t>(bytes.size()),
                     converted.data(), &room) != 0)
    return false;
  out->append(converted.data(), room);
  return true;
}

// The continuation bytes a UTF-8 lead byte announces; -1 for a byte that
// cannot start a character.
int Continuations(std::uint8_t lead) {
  if (lead < 0x80) return 0;
  if (lead >= 0xC2 && lead <= 0xDF) return 1;
  if (lead >= 0xE0 && lead <= 0xEF) return 2;
  if (lead >= 0xF0 && lead <= 0xF4) return 3;
  return -1;
}

bool ValidUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const int more = Continuations(static_cast<std::uint8_t>(text[at]));
    if (more < 0 || at + static_cast<std::size_t>(more) >= text.size()) return false;
    for (int i = 1; i <= more; ++i)
      if ((static_cast<std::uint8_t>(text[at + static_cast<std::size_t>(i)]) & 0xC0) != 0x80) return false;
    at += static_cast<std::size_t>(more) + 1;
  }
  return true;
}

// Text between encoded words: ASCII as it stands, 8-bit bytes as UTF-8
// when they are, else as the most common mail set of the West.
void AppendRaw(std::string_view text, std::string* out) {
  if (ValidUtf8(text) || !AppendConverted(text, kCharsetWindows1252, out)) out->append(text);
}

// "=?charset?B|Q?text?=" at the start of `text`: its UTF-8 text and its
// length; false when it is none or its set cannot be converted.
bool DecodeWord(std::string_view text, std::string* out, std::size_t* length) {
  if (!text.starts_with("=?")) return false;
  const std::size_t q1 = text.find('?', 2);
  if (q1 == std::string_view::npos || q1 + 3 >= text.size() || text[q1 + 2] != '?') return false;
  const char kind = AsciiLower(text[q1 + 1]);
  const std::size_t end = text.find("?=", q1 + 3);
  if ((kind != 'b' && kind != 'q') || end == std::string_view::npos) return false;
  std::string charset(text.substr(2, q1 - 2));
  charset = charset.substr(0, charset.find('*'));  // RFC 2231 language
  const std::string_view encoded = text.substr(q1 + 3, end - q1 - 3);
  if (encoded.find_first_of(" \t") != std::string_view::npos) return false;
  std::string text8(encoded);
  // In a Q word "_" stands for a blank.
  if (kind == 'q')
    for (char& c : text8)
      if (c == '_') c = ' ';
  const std::string bytes =
      DecodeTransferBody(text8, kind == 'b' ? TransferEncoding::kBase64 : TransferEncoding::kQuotedPrintable);
  if (!AppendConverted(bytes, CharsetIdFromName(charset.c_str(), 0), out)) return false;
  *length = end + 2;
  return true;
}

// Folded lines joined: a line end and the blanks after it become one blank.
std::string Unfolded(std::string_view raw) {
  std::string text;
  text.reserve(raw.size());
  for (std::size_t at = 0; at < raw.size(); ++at) {
    if (raw[at] != '\r' && raw[at] != '\n') {
      text += raw[at];
      continue;
    }
    while (at + 1 < raw.size() && (raw[at + 1] == '\r' || raw[at + 1] == '\n')) ++at;
    if (at + 1 < raw.size()) text += ' ';
  }
  return text;
}

}  // namespace

std::string TextToUtf8(std::string_view bytes, const std::string& charset) {
  std::string out;
  if (!AppendConverted(bytes, CharsetIdFromName(charset.c_str(), 0), &out)) return std::string(bytes);
  return out;
}

std::string DecodeHeaderValue(std::string_view raw) {
  const std::string text = Unfolded(raw);
  std::string out;
  std::size_t plainFrom = 0;
  std::size_t lastWordEnd = std::string::npos;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = 0;
    std::string word;
    if (text[at] != '=' || !DecodeWord(std::string_view(text).substr(at), &word, &length)) {
      ++at;
      continue;
    }
    std::string_view between = std::string_view(text).substr(plainFrom, at - plainFrom);
    // Blanks between two encoded words are no text of the header.
    const bool onlyBlanks = between.find_first_not_of(" \t") == std::string_view::npos;
    if (!(lastWordEnd == plainFrom && onlyBlanks)) AppendRaw(between, &out);
    out += word;
    at += length;
    plainFrom = lastWordEnd = at;
  }
  AppendRaw(std::string_view(text).substr(plainFrom), &out);
  const std::size_t first = out.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  std::size_t last = out.size();
  while (last > first && IsFoldBlank(out[last - 1])) --last;
  return out.substr(first, last - first);
}

}  // namespace vorta
