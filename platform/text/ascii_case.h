// ASCII letter tests and comparisons without regard to case.
//
// Only A-Z and a-z fold; every other byte (multi-byte characters of the
// platform set included) compares as it stands.
#pragma once

#include <cstddef>
#include <string_view>

namespace vorta {

constexpr char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
constexpr bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsAsciiAlnum(char c) { return IsAsciiLetter(c) || IsAsciiDigit(c); }
constexpr bool IsHexDigitChar(char c) {
  return IsAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// The value of a character that IsHexDigitChar accepts.
constexpr int HexDigitValue(char c) { return IsAsciiDigit(c) ? c - '0' : AsciiLower(c) - 'a' + 10; }

constexpr bool AsciiEqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

// The same for two C texts, an absent one counting as empty.
constexpr bool AsciiEqualTextNoCase(const char* a, const char* b) {
  return AsciiEqualNoCase(a != nullptr ? a : "", b != nullptr ? b : "");
}

constexpr bool AsciiStartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && AsciiEqualNoCase(text.substr(0, prefix.size()), prefix);
}

constexpr bool AsciiEndsWithNoCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && AsciiEqualNoCase(text.substr(text.size() - end.size()), end);
}

// The first place of `word` in `text` at or after `from`; npos when it is
// not there (an empty word is found at `from`).
constexpr std::size_t AsciiFindNoCase(std::string_view text, std::string_view word, std::size_t from = 0) {
  if (from > text.size() || word.size() > text.size() - from) return std::string_view::npos;
  if (word.empty()) return from;
  // Only a place that starts with the word's first letter is compared whole.
  const char first = AsciiUpper(word[0]);
  for (std::size_t at = from; at <= text.size() - word.size(); ++at)
    if (AsciiUpper(text[at]) == first && AsciiEqualNoCase(text.substr(at, word.size()), word)) return at;
  return std::string_view::npos;
}

constexpr bool AsciiContainsNoCase(std::string_view text, std::string_view word) {
  return AsciiFindNoCase(text, word) != std::string_view::npos;
}

// <0, 0, >0 over the ASCII-folded bytes (upper case, so that the signs
// between Z and a sort after the letters, not before them as strcasecmp has it).
constexpr int AsciiCompareNoCase(std::string_view a, std::string_view b) {
  std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    auto x = static_cast<unsigned char>(AsciiUpper(a[i]));
    auto y = static_cast<unsigned char>(AsciiUpper(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

inline void AsciiUppercaseInPlace(char* text) {
  for (; *text; ++text) *text = AsciiUpper(*text);
}

}  // namespace vorta
