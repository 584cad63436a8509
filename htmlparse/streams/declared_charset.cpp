#include "htmlparse/streams/declared_charset.h"

#include <algorithm>

#include "htmlparse/runtime/char_class.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

constexpr std::size_t kPrescanLength = 1024;

bool White(char c) { return IsWhite(static_cast<unsigned char>(c)); }

// The page's bytes at one position of the scan.
struct Scan {
  std::string_view bytes;
  std::size_t at = 0;
  bool AtEnd() const { return at >= bytes.size(); }
  char Peek() const { return bytes[at]; }
  void SkipWhite() {
    while (!AtEnd() && White(Peek())) ++at;
  }
  void SkipPast(std::string_view end) {
    const std::size_t found = bytes.find(end, at);
    at = found == std::string_view::npos ? bytes.size() : found + end.size();
  }
};

struct MetaAttributes {
  std::string_view charset, httpEquiv, content;
};

// One attribute of the tag; false at its end.
bool ReadAttribute(Scan& s, MetaAttributes& meta) {
  while (!s.AtEnd() && (White(s.Peek()) || s.Peek() == '/')) ++s.at;
  if (s.AtEnd() || s.Peek() == '>') return false;
  const std::size_t nameStart = s.at;
  while (!s.AtEnd() && !White(s.Peek()) && s.Peek() != '=' && s.Peek() != '>' && s.Peek() != '/') ++s.at;
  const std::string_view name = s.bytes.substr(nameStart, s.at - nameStart);
  s.SkipWhite();
  std::string_view value;
  if (!s.AtEnd() && s.Peek() == '=') {
    ++s.at;
    s.SkipWhite();
    if (!s.AtEnd() && (s.Peek() == '"' || s.Peek() == '\'')) {
      const char quote = s.Peek();
      const std::size_t start = ++s.at;
      while (!s.AtEnd() && s.Peek() != quote) ++s.at;
      value = s.bytes.substr(start, s.at - start);
      if (!s.AtEnd()) ++s.at;
    } else {
      const std::size_t start = s.at;
      while (!s.AtEnd() && !White(s.Peek()) && s.Peek() != '>') ++s.at;
      value = s.bytes.substr(start, s.at - start);
    }
  }
  if (AsciiEqualNoCase(name, "charset")) meta.charset = value;
  else if (AsciiEqualNoCase(name, "http-equiv")) meta.httpEquiv = value;
  else if (AsciiEqualNoCase(name, "content")) meta.content = value;
  return true;
}

std::string_view MetaCharset(Scan& s) {
  MetaAttributes meta;
  while (ReadAttribute(s, meta)) {
  }
  if (!meta.charset.empty()) return meta.charset;
  if (AsciiEqualNoCase(meta.httpEquiv, "content-type")) return CharsetOfContent(meta.content);
  return {};
}

}  // namespace

std::string_view CharsetOfContent(std::string_view content) {
  const std::size_t at = AsciiFindNoCase(content, "charset=");
  if (at == std::string_view::npos) return {};
  std::string_view value = content.substr(at + 8);
  if (!value.empty() && (value[0] == '"' || value[0] == '\'')) value.remove_prefix(1);
  return value.substr(0, std::min(value.size(), value.find_first_of("; \t\"'")));
}

std::string PrescanMetaCharset(std::string_view bytes) {
  Scan s{bytes.substr(0, std::min(bytes.size(), kPrescanLength))};
  while (!s.AtEnd()) {
    if (s.Peek() != '<') {
      ++s.at;
    } else if (AsciiStartsWithNoCase(s.bytes.substr(s.at), "<!--")) {
      s.at += 4;
      s.SkipPast("-->");
    } else if (AsciiStartsWithNoCase(s.bytes.substr(s.at), "<meta") && s.at + 5 < s.bytes.size() &&
               (White(s.bytes[s.at + 5]) || s.bytes[s.at + 5] == '/')) {
      s.at += 5;
      if (const std::string_view name = MetaCharset(s); !name.empty()) return std::string(name);
    } else if (s.at + 1 < s.bytes.size() && (IsLetter(static_cast<unsigned char>(s.bytes[s.at + 1])) ||
                                              s.bytes[s.at + 1] == '/' || s.bytes[s.at + 1] == '!' ||
                                              s.bytes[s.at + 1] == '?')) {
      s.SkipPast(">");
    } else {
      ++s.at;
    }
  }
  return {};
}

}  // namespace vorta
