#include "files/codecs/url_text.h"

#include <cstring>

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

}  // namespace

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

}  // namespace vorta
