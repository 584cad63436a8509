#include "files/codecs/url_text.h"

#include <unicode/uidna.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "platform/text/xlate.h"

namespace vorta {
namespace {

bool Unreserved(unsigned char b) {
  return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '-' || b == '.' ||
         b == '_' || b == '~';
}

void AppendEscape(unsigned char b, std::string* out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  *out += '%';
  *out += kHex[b >> 4];
  *out += kHex[b & 15];
}

bool IsHex(char ch) {
  return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

template <typename Keep>
std::string Encoded(std::string_view platform, Keep keep) {
  const std::string utf8 = FromPlatform(platform);
  std::string out;
  out.reserve(utf8.size() + 8);
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (Unreserved(b) || keep(utf8, i)) out += static_cast<char>(b);
    else AppendEscape(b, &out);
  }
  return out;
}

// A domain name beyond ASCII in its IDNA form (UTS 46, as browsers take
// it); empty when it has none.
std::string IdnaAsciiName(const std::string& utf8) {
  UErrorCode status = U_ZERO_ERROR;
  UIDNA* idna = uidna_openUTS46(UIDNA_NONTRANSITIONAL_TO_ASCII, &status);
  if (U_FAILURE(status)) return {};
  std::string out(256, '\0');
  UIDNAInfo info = UIDNA_INFO_INITIALIZER;
  const std::int32_t n = uidna_nameToASCII_UTF8(idna, utf8.data(), static_cast<std::int32_t>(utf8.size()), out.data(),
                                                static_cast<std::int32_t>(out.size()), &info, &status);
  uidna_close(idna);
  if (U_FAILURE(status) || info.errors != 0 || n <= 0 || n > static_cast<std::int32_t>(out.size())) return {};
  out.resize(static_cast<std::size_t>(n));
  return out;
}


// The schemes a reader follows out of a book: web and file transfer
// addresses, mail, telephone, news and names. Others (a script, a file on
// the writer's disk, the platform's own) lead nowhere from a package.
constexpr std::string_view kReaderSchemes[] = {"http", "https", "ftp", "mailto", "tel", "news", "urn"};

bool SchemeChar(char ch, bool first) {
  const bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
  return letter || (!first && ((ch >= '0' && ch <= '9') || ch == '+' || ch == '-' || ch == '.'));
}

int HexValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// A host name as a reader resolves it: letters, digits, "-" and "." in
// ASCII, a name beyond ASCII in its IDNA form; empty when it is none.
std::string HostName(std::string_view encoded) {
  std::string host = PercentDecoded(encoded);
  if (host.empty()) return {};
  if (std::any_of(host.begin(), host.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; }))
    host = IdnaAsciiName(host);
  const bool sound = !host.empty() && std::all_of(host.begin(), host.end(), [](char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' ||
           ch == '.' || ch == '_';
  });
  return sound ? host : std::string();
}

// "[" and "]" anywhere, and "#" after the first, percent-encoded: the
// path, query and fragment as a URI holds them.
std::string PathPart(std::string_view text) {
  std::string out;
  bool fragment = false;
  for (const char ch : text) {
    if (ch == '[') out += "%5B";
    else if (ch == ']') out += "%5D";
    else if (ch == '#' && fragment) out += "%23";
    else out += ch;
    if (ch == '#') fragment = true;
  }
  return out;
}

}  // namespace

std::string PercentDecoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string UrlText(std::string_view platformUrl) {
  return Encoded(platformUrl, [](const std::string& s, std::size_t i) {
    const char ch = s[i];
    if (ch == '%') return i + 2 < s.size() && IsHex(s[i + 1]) && IsHex(s[i + 2]);
    return std::strchr(":/?#[]@!$&'()*+,;=", ch) != nullptr && ch != '\0';
  });
}

std::string UrlSegmentText(std::string_view platformName) {
  return Encoded(platformName, [](const std::string& s, std::size_t i) {
    return s[i] != '\0' && std::strchr("!$&'()*+,;=:@", s[i]) != nullptr;
  });
}

std::string UrlPathText(std::string_view platformPath) {
  return Encoded(platformPath, [](const std::string& s, std::size_t i) {
    return s[i] != '\0' && std::strchr("!$&'()*+,;=:@/", s[i]) != nullptr;
  });
}

std::string PackageUrlText(std::string_view platformUrl) {
  const std::string url = UrlText(platformUrl);
  std::size_t colon = 0;
  while (colon < url.size() && SchemeChar(url[colon], colon == 0)) ++colon;
  if (colon == 0 || colon >= url.size() || url[colon] != ':') return {};
  std::string scheme = url.substr(0, colon);
  for (char& ch : scheme) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (std::find(std::begin(kReaderSchemes), std::end(kReaderSchemes), scheme) == std::end(kReaderSchemes)) return {};
  std::string_view rest = std::string_view(url).substr(colon + 1);
  if (scheme != "http" && scheme != "https" && scheme != "ftp")
    return rest.empty() || rest[0] == '#' ? std::string() : scheme + ":" + PathPart(rest);
  if (!rest.starts_with("//")) return {};
  rest.remove_prefix(2);
  const std::size_t end = std::min(rest.find_first_of("/?#"), rest.size());
  std::string_view authority = rest.substr(0, end);
  const std::string_view path = rest.substr(end);
  std::string out = scheme + "://";
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
    out.append(authority.substr(0, at + 1));
    authority.remove_prefix(at + 1);
  }
  std::string_view port;
  if (authority.starts_with('[')) {
    // An address literal stands as it is written, hex digits, ":" and "."
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos || close < 2) return {};
    const std::string_view literal = authority.substr(1, close - 1);
    if (!std::all_of(literal.begin(), literal.end(), [](char ch) { return HexValue(ch) >= 0 || ch == ':' || ch == '.'; }))
      return {};
    out.append(authority.substr(0, close + 1));
    port = authority.substr(close + 1);
  } else {
    const std::size_t colon2 = authority.find(':');
    const std::string host = HostName(authority.substr(0, colon2));
    if (host.empty()) return {};
    out += host;
    if (colon2 != std::string_view::npos) port = authority.substr(colon2);
  }
  if (!port.empty()) {
    if (port[0] != ':' || !std::all_of(port.begin() + 1, port.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
      return {};
    out.append(port);
  }
  return out + PathPart(path);
}

}  // namespace vorta
