/*
 * Finds a word without regard to ASCII case and judges a text against a pattern. MatchTextByMode
 * leaves the searching to the caller's function and decides from the offset and length that come
 * back. Neither function keeps state between calls, and the pointer StrFindNoCase returns lies
 * within the caller's own text.
 */
#include "foundation/base/text.h"

#include <cstring>

#include "platform/text/ascii_case.h"

namespace vorta {

const char* StrFindNoCase(const char* text, const char* word) {
  if (text == nullptr || word == nullptr || *word == '\0') return nullptr;
  const std::size_t at = AsciiFindNoCase(text, word);
  return at == std::string_view::npos ? nullptr : text + at;
}

std::uint32_t MatchTextByMode(FindTextFn find, const char* text, std::uint16_t textLength,
                              const char* pattern, std::uint16_t patternLength,
                              std::uint16_t mode, std::uint32_t wildcards,
                              std::uint32_t caseSensitive, std::uint32_t accentSensitive,
                              std::uint32_t wordBoundaries, std::uint32_t regularExpression,
                              std::uint16_t* matchLength, const XlateHandle* handle) {
  if (mode == match_mode::kAny) return 1;
  std::int32_t pos = 0;
  std::uint16_t len = 0;
  // A null or empty pattern skips the search and counts as a match of length 0 at offset 0, so
  // kStarts and kContains accept it for every text, kWhole only for an empty one.
  if (pattern != nullptr && patternLength > 0) {
    if (find == nullptr) return 0;
    pos = find(text, textLength, pattern, patternLength, wildcards, caseSensitive,
               accentSensitive, wordBoundaries, regularExpression, &len, handle);
    // "Ends with" is judged by the last match, not the first: "a.pdf.pdf"
    // ends with ".pdf" although its first match stops short of the end.
    while (mode == match_mode::kEnds && pos >= 0 && pos + len < textLength) {
      // Moving on by one byte also finds overlapping matches. In "a.pdf.pdf" the match at 1 ends
      // at 5 of 9; the search from 2 answers 3, so pos becomes 5 and 5 + 4 reaches the end.
      const std::int32_t from = pos + 1;
      std::uint16_t nextLen = 0;
      const std::int32_t next =
          find(text + from, static_cast<std::uint16_t>(textLength - from), pattern, patternLength, wildcards,
               caseSensitive, accentSensitive, wordBoundaries, regularExpression, &nextLen, handle);
      if (next < 0) break;
      pos = from + next;
      len = nextLen;
    }
  }
  if (matchLength != nullptr) *matchLength = len;
  switch (mode) {
    case match_mode::kWhole:
      return pos == 0 && len >= textLength ? 1 : 0;
    case match_mode::kStarts:
      return pos == 0 ? 1 : 0;
    case match_mode::kEnds:
      return pos >= 0 && pos + len == textLength ? 1 : 0;
    case match_mode::kContains:
      return pos >= 0 ? 1 : 0;
    default:
      return 1;
  }
}

}  // namespace vorta
