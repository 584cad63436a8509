#include "files/codecs/mail_header_text.h"

#include <algorithm>
#include <array>

#include "files/codecs/base64.h"
#include "platform/text/ascii_case.h"

namespace vorta {
namespace {

// 45 bytes give 60 digits: a word of 72 characters, within RFC 2047's 75.
constexpr std::size_t kWordBytes = 45;

bool IsAscii(std::string_view text) {
  return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsAddressHeader(std::string_view name) {
  static constexpr std::array<std::string_view, 9> kNames = {
      "From", "Sender", "To", "Cc", "Bcc", "Reply-To", "Resent-From", "Resent-To", "Resent-Cc"};
  return std::any_of(kNames.begin(), kNames.end(), [&](std::string_view n) { return AsciiEqualNoCase(name, n); });
}

// The text as encoded words, each cut on a character boundary.
void AppendEncodedWords(std::string_view utf8, std::string* out) {
  bool first = true;
  while (!utf8.empty()) {
    std::size_t n = std::min(kWordBytes, utf8.size());
    while (n > 0 && n < utf8.size() && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
    if (n == 0) n = std::min(kWordBytes, utf8.size());  // no boundary: malformed bytes go as they are
    char digits[64];
    const std::uint32_t length =
        Base64Encode(digits, sizeof digits, utf8.data(), static_cast<std::uint32_t>(n), nullptr, 0, 0);
    if (!first) *out += "\n ";
    out->append("=?UTF-8?B?").append(digits, length).append("?=");
    utf8.remove_prefix(n);
    first = false;
  }
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A quoted display name without its quotes and escapes.
std::string Unquoted(std::string_view name) {
  if (name.size() < 2 || name.front() != '"' || name.back() != '"') return std::string(name);
  std::string out;
  for (std::size_t i = 1; i + 1 < name.size(); ++i) {
    if (name[i] == '\\' && i + 2 < name.size()) ++i;
    out += name[i];
  }
  return out;
}

// One mailbox of a list, with the blanks around it.
void AppendMailbox(std::string_view mailbox, std::string* out) {
  const std::string_view core = Trimmed(mailbox);
  const std::size_t lead = static_cast<std::size_t>(core.data() - mailbox.data());
  const std::size_t angle = core.rfind('<');
  const bool named = angle != std::string_view::npos;
  const std::string_view display = named ? Trimmed(core.substr(0, angle)) : core;
  // An address with its name in a comment ("ann@example.com (Ann Lée)"):
  // the comment's text goes in encoded words, the address as it is.
  const std::size_t open = named || core.empty() || core.back() != ')' ? std::string_view::npos : core.find('(');
  if (open != std::string_view::npos && IsAscii(core.substr(0, open)) && !IsAscii(core.substr(open))) {
    out->append(mailbox.substr(0, lead + open + 1));
    AppendEncodedWords(core.substr(open + 1, core.size() - open - 2), out);
    out->append(mailbox.substr(lead + core.size() - 1));
    return;
  }
  // A group, an address beyond ASCII or an ASCII name stays as it is.
  if (IsAscii(display) || core.find(':') != std::string_view::npos || (!named && core.find('@') != std::string_view::npos)) {
    out->append(mailbox);
    return;
  }
  out->append(mailbox.substr(0, lead));
  AppendEncodedWords(Unquoted(display), out);
  if (named) out->append(" ").append(core.substr(angle));
  out->append(mailbox.substr(lead + core.size()));
}

// The list split at the commas outside quotes, angle brackets and comments.
std::string EncodeAddresses(std::string_view list) {
  std::string out;
  std::size_t start = 0;
  int depth = 0;
  bool quoted = false;
  for (std::size_t i = 0; i <= list.size(); ++i) {
    const char c = i < list.size() ? list[i] : ',';
    if (quoted) {
      if (c == '\\') ++i;
      else if (c == '"') quoted = false;
      continue;
    }
    if (c == '"') quoted = true;
    else if (c == '<' || c == '(') ++depth;
    else if ((c == '>' || c == ')') && depth > 0) --depth;
    else if (c == ',' && depth == 0) {
      AppendMailbox(list.substr(start, i - start), &out);
      if (i < list.size()) out += ',';
      start = i + 1;
    }
  }
  return out;
}

}  // namespace

std::string EncodeHeaderLine(std::string_view line) {
  const std::size_t colon = line.find(':');
  if (IsAscii(line) || colon == std::string_view::npos) return std::string(line);
  const std::string_view name = line.substr(0, colon);
  std::string_view value = line.substr(colon + 1);
  std::string out(line.substr(0, colon + 1));
  if (IsAddressHeader(name)) return out + EncodeAddresses(value);
  while (!value.empty() && IsBlank(value.front())) {
    out += value.front();
    value.remove_prefix(1);
  }
  AppendEncodedWords(value, &out);
  return out;
}

}  // namespace vorta
