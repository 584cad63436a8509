/*
 * Finds the character set a page names in its meta tags by scanning the start of its raw bytes,
 * before decoding or parsing. PrescanMetaCharset moves one Scan cursor over the markup, and for a
 * meta tag MetaCharset collects the attributes through the same cursor. CharsetOfContent takes the
 * name out of a content value. The inner functions return views into the caller's bytes; only the
 * final result is a copy.
 */
#include "htmlparse/declared_charset.h"

#include <algorithm>

#include "htmlparse/char_class.h"

namespace vorta {

namespace {

constexpr std::size_t kPrescanLength = 1024;

// Folds ASCII letters only, so the result does not depend on the locale.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool StartsNoCase(std::string_view text, std::size_t at, std::string_view part) {
  return text.size() >= at + part.size() && EqualNoCase(text.substr(at, part.size()), part);
}

bool White(char c) { return IsWhite(static_cast<unsigned char>(c)); }

// The page's bytes at one position of the scan.
struct Scan {
  std::string_view bytes;
  std::size_t at = 0;
  bool AtEnd() const { return at >= bytes.size(); }
  // The caller must have checked AtEnd first.
  char Peek() const { return bytes[at]; }
  void SkipWhite() {
    while (!AtEnd() && White(Peek())) ++at;
  }
  void SkipPast(std::string_view end) {
    const std::size_t found = bytes.find(end, at);
    // A missing end mark moves the cursor to the end of the bytes, which lets the scan finish on
    // an unclosed comment or tag.
    at = found == std::string_view::npos ? bytes.size() : found + end.size();
  }
};

struct MetaAttributes {
  std::string_view charset, httpEquiv, content;
};

// One attribute of the tag; false at its end.
bool ReadAttribute(Scan& s, MetaAttributes& meta) {
  while (!s.AtEnd() && (White(s.Peek()) || s.Peek() == '/')) ++s.at;
  // The ">" is not consumed; the outer scan steps over it as an ordinary character.
  if (s.AtEnd() || s.Peek() == '>') return false;
  // A stray "=" gives an empty name, but it is consumed below, so the loop over the attributes
  // still advances.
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
  // When a name is repeated, the last value wins.
  if (EqualNoCase(name, "charset")) meta.charset = value;
  else if (EqualNoCase(name, "http-equiv")) meta.httpEquiv = value;
  else if (EqualNoCase(name, "content")) meta.content = value;
  return true;
}

std::string_view MetaCharset(Scan& s) {
  MetaAttributes meta;
  while (ReadAttribute(s, meta)) {
  }
  // A charset attribute goes before the content value, which counts only with an http-equiv of
  // "content-type".
  if (!meta.charset.empty()) return meta.charset;
  if (EqualNoCase(meta.httpEquiv, "content-type")) return CharsetOfContent(meta.content);
  return {};
}

}  // namespace

// In "text/html; charset=utf-8" the match is at 11 and the value starts at 19, giving "utf-8".
std::string_view CharsetOfContent(std::string_view content) {
  for (std::size_t at = 0; at + 8 <= content.size(); ++at) {
    if (!StartsNoCase(content, at, "charset=")) continue;
    std::string_view value = content.substr(at + 8);
    if (!value.empty() && (value[0] == '"' || value[0] == '\'')) value.remove_prefix(1);
    // Without a delimiter the search gives the largest size, and the minimum then takes the whole
    // rest.
    return value.substr(0, std::min(value.size(), value.find_first_of("; \t\"'")));
  }
  return {};
}

std::string PrescanMetaCharset(std::string_view bytes) {
  Scan s{bytes.substr(0, std::min(bytes.size(), kPrescanLength))};
  while (!s.AtEnd()) {
    if (s.Peek() != '<') {
      ++s.at;
    } else if (StartsNoCase(s.bytes, s.at, "<!--")) {
      s.at += 4;
      // Skipping the comment keeps a meta tag inside it from being taken as a declaration.
      s.SkipPast("-->");
    } else if (StartsNoCase(s.bytes, s.at, "<meta") && s.at + 5 < s.bytes.size() &&
               (White(s.bytes[s.at + 5]) || s.bytes[s.at + 5] == '/')) {
      s.at += 5;
      if (const std::string_view name = MetaCharset(s); !name.empty()) return std::string(name);
    } else if (s.at + 1 < s.bytes.size() && (IsLetter(static_cast<unsigned char>(s.bytes[s.at + 1])) ||
                                              s.bytes[s.at + 1] == '/' || s.bytes[s.at + 1] == '!' ||
                                              s.bytes[s.at + 1] == '?')) {
      // Other tags are skipped up to the first ">", while a "<" that opens nothing is passed as
      // text.
      s.SkipPast(">");
    } else {
      ++s.at;
    }
  }
  return {};
}

}  // namespace vorta
