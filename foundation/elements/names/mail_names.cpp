#include "foundation/elements/names/mail_names.h"

#include <cstring>
#include <string>
#include <string_view>

#include "foundation/base/text.h"
#include "platform/core/memory.h"
#include "platform/core/settings.h"
#include "platform/store/names/names.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

void Store(char* text, std::string_view value) {
  const std::size_t n = value.size() < kMailNameMax ? value.size() : kMailNameMax;
  std::memmove(text, value.data(), n);
  text[n] = '\0';
}

}  // namespace

int FormatMailAddress(char* text, const char* display, std::uint32_t mode) {
  if (text == nullptr || *text == '\0') return 0;
  const std::size_t length = strnlen(text, kMailNameMax + 1);
  if (length > kMailNameMax) return 0;
  std::string copy(text, length);

  if (mode != 0) {
    const std::size_t lt = copy.find('<');
    if (lt != std::string::npos) {
      if (lt > 0) copy.resize(lt);
      const std::size_t q1 = copy.find('"');
      const std::size_t q2 = q1 == std::string::npos ? q1 : copy.find('"', q1 + 1);
      if (q2 != std::string::npos) {
        copy = copy.substr(q1 + 1, q2 - q1 - 1);
        if (copy.find(',') != std::string::npos) {
          for (char& c : copy) {
            if (c == ';') c = ' ';
          }
        }
      }
      const std::string_view result = TrimBlanks(copy);
      if (result.empty()) return 0;
      Store(text, result);
      return 1;
    }
    const std::size_t at = copy.find('@');
    if (at != std::string::npos && at > 0) copy.resize(at);
    Store(text, copy);
    return 1;
  }

  // Address part: the last "<" outside quotes opens it, a ">" ends it.
  std::size_t start = std::string::npos;
  bool quoted = false;
  for (std::size_t i = 0; i < copy.size(); ++i) {
    const char c = copy[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && c == '<') {
      start = i + 1;
    } else if (!quoted && c == '>') {
      copy.resize(i);
      break;
    }
  }
  if (start == std::string::npos) return 0;
  const std::string address = start <= copy.size() ? copy.substr(start) : std::string();
  const std::size_t at = address.find('@');
  const bool dotted = at != std::string::npos && address.find('.', at) != std::string::npos;
  if (display != nullptr && *display != '\0' && dotted &&
      address.size() + std::strlen(display) + 6 < 256) {
    // Appended in turn: a prepend onto a temporary makes g++ 12 at -O3 warn
    // of an overlapping copy (-Wrestrict), which a plain build would print.
    std::string named = "\"";
    named.append(display).append("\" <").append(address).append(">");
    Store(text, named);
  } else {
    Store(text, address);
  }
  return 1;
}

namespace {

// The abbreviated name, or its common name alone, into `out` (or over the
// name), cut to size - 1.
std::uint16_t ConvertedName(char* name, char* out, std::uint16_t size, bool commonOnly) {
  if (name == nullptr || size == 0) return 0;
  char abbreviated[4096];
  std::uint16_t length = 0;
  if (NamesAbbreviate(name, abbreviated, sizeof abbreviated, &length) != 0) return 0;
  if (commonOnly) {
    if (const void* slash = std::memchr(abbreviated, '/', length)) {
      length = static_cast<std::uint16_t>(static_cast<const char*>(slash) - abbreviated);
    }
  }
  if (length > size - 1) length = static_cast<std::uint16_t>(size - 1);
  char* target = out ? out : name;
  std::memmove(target, abbreviated, length);
  target[length] = '\0';
  return length;
}

}  // namespace

std::uint16_t AbbreviateName(char* name, char* out, std::uint16_t size) {
  return ConvertedName(name, out, size, false);
}

std::uint16_t CommonNameOf(char* name, char* out, std::uint16_t size) {
  return ConvertedName(name, out, size, true);
}

char* EscapeNameForHtml(char* text, std::size_t capacity) {
  if (text == nullptr || capacity == 0) return text;
  std::string escaped;
  for (const char* p = text; *p; ++p) {
    std::string_view piece;
    switch (*p) {
      case '&':
        piece = "&amp;";
        break;
      case '<':
        piece = "&lt;";
        break;
      case '>':
        piece = "&gt;";
        break;
      case '"':
        piece = "&quot;";
        break;
      default:
        piece = std::string_view(p, 1);
    }
    if (escaped.size() + piece.size() > capacity - 1) break;
    escaped += piece;
  }
  std::memcpy(text, escaped.c_str(), escaped.size() + 1);
  return text;
}

char* NameToAddressPart(char* text) {
  if (text == nullptr) return nullptr;
  std::string part;
  for (std::size_t i = 0; i < 256 && text[i]; ++i) {
    const char c = text[i];
    if (IsAsciiAlnum(c) || c == '_' || c == '-') {
      part += c;
    } else if (c == ' ') {
      part += '_';
    }
  }
  std::memcpy(text, part.c_str(), part.size() + 1);
  return text;
}

std::uint16_t LookupSmtpHostDomain(char* out, std::uint16_t size) {
  if (out == nullptr || size == 0) return 0;
  char server[257] = {};
  const char* setting = EnvInt("KitType") == 1 ? "MailServer" : "ServerName";
  if (!EnvText(setting, server, sizeof server) || server[0] == '\0') return 0;
  const std::string_view items[] = {"SMTPFullHostDomain"};
  MemHandle result = 0;
  if (NamesLookup(nullptr, "($ServersLookup)", server, items, &result) != 0) return 0;
  MemOwner owner(result);
  if (NamesMatchCount(result) == 0) return st::kNotFound;
  char domain[258] = {};
  if (NamesGetText(result, 0, "SMTPFullHostDomain", 0, domain, sizeof domain) != 0 ||
      domain[0] == '\0')
    return 0;
  std::strncpy(out, domain, size);
  out[size - 1] = '\0';
  return 1;
}

}  // namespace vorta
