#include "files/codecs/mail_header_read.h"

#include <cstdint>

#include "files/codecs/transfer_decode.h"
#include "foundation/base/charsets.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

bool IsFoldBlank(char c) { return c == ' ' || c == '\t'; }

// Text between encoded words: ASCII as it stands, 8-bit bytes as UTF-8
// when they are, else as the most common mail set of the West.
void AppendRaw(std::string_view text, std::string* out) { out->append(Utf8OrWindows1252(text)); }

// "=?charset?B|Q?text?=" at the start of `text`: its UTF-8 text and its
// length; false when it is none. A set of no known name reads as the text
// between words does.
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
  out->append(NamedCharsetToUtf8(charset, bytes));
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
  // A header is one line: a line end an encoded word brings is a blank.
  for (char& c : out)
    if (c == '\r' || c == '\n') c = ' ';
  const std::size_t first = out.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  std::size_t last = out.size();
  while (last > first && IsFoldBlank(out[last - 1])) --last;
  return out.substr(first, last - first);
}

}  // namespace vorta
