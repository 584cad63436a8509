// The cleaner's classes of ASCII characters; characters of 128 and above
// belong to none.
#pragma once

#include <array>
#include <cstdint>

namespace vorta {

constexpr std::uint32_t kClassDigit = 1;
constexpr std::uint32_t kClassLetter = 2;
constexpr std::uint32_t kClassName = 4;
constexpr std::uint32_t kClassWhite = 8;
constexpr std::uint32_t kClassLineEnd = 16;
constexpr std::uint32_t kClassLower = 32;
constexpr std::uint32_t kClassUpper = 64;

// Runs at compile time. The classes overlap and their bits are combined: 'a' gets 2 + 4 + 32 = 38
// and CR gets 8 + 16 = 24.
constexpr std::array<std::uint32_t, 128> BuildCharClassMap() {
  std::array<std::uint32_t, 128> map{};
  for (int c = '0'; c <= '9'; ++c) map[c] |= kClassDigit | kClassName;
  for (int c = 'a'; c <= 'z'; ++c) map[c] |= kClassLetter | kClassName | kClassLower;
  for (int c = 'A'; c <= 'Z'; ++c) map[c] |= kClassLetter | kClassName | kClassUpper;
  for (char c : {'-', '.', ':', '_'}) map[static_cast<unsigned char>(c)] |= kClassName;
  // Line ends are white space too, so code that treats them differently has to test for them
  // before IsWhite.
  for (char c : {' ', '\t', '\r', '\n', '\f'}) map[static_cast<unsigned char>(c)] |= kClassWhite;
  for (char c : {'\r', '\n', '\f'}) map[static_cast<unsigned char>(c)] |= kClassLineEnd;
  return map;
}
inline constexpr std::array<std::uint32_t, 128> kCharClassMap = BuildCharClassMap();

// The range test comes first and guards the array index. With several bits given, one match is
// enough; a negative int cast to unsigned is far above 127 and belongs to no class.
constexpr bool HasCharClass(std::uint32_t c, std::uint32_t bits) { return c < 128 && (kCharClassMap[c] & bits) != 0; }
constexpr bool IsWhite(std::uint32_t c) { return HasCharClass(c, kClassWhite); }
constexpr bool IsDigit(std::uint32_t c) { return HasCharClass(c, kClassDigit); }
constexpr bool IsLetter(std::uint32_t c) { return HasCharClass(c, kClassLetter); }
constexpr bool IsNameChar(std::uint32_t c) { return HasCharClass(c, kClassName); }
constexpr bool IsLineEnd(std::uint32_t c) { return HasCharClass(c, kClassLineEnd); }
// Adds 32 to ASCII capitals only, so 'A' (65) becomes 'a' (97); digits, signs and characters from
// 128 up come back unchanged.
constexpr std::uint32_t ToLower(std::uint32_t c) { return HasCharClass(c, kClassUpper) ? c + 32 : c; }
constexpr std::uint32_t ToUpper(std::uint32_t c) { return HasCharClass(c, kClassLower) ? c - 32 : c; }

}  // namespace vorta
