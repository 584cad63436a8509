// Text search helpers shared by the option readers, importers and exporters.
#pragma once

#include <cstdint>

#include "platform/text/xlate.h"

namespace vorta {

// First occurrence of `word` in `text` without regard to ASCII case; null
// when there is none or either is null or empty.
const char* StrFindNoCase(const char* text, const char* word);
inline char* StrFindNoCase(char* text, const char* word) {
  return const_cast<char*>(StrFindNoCase(static_cast<const char*>(text), word));
}

// The record layer's text search (wildcards, case, accents, word
// boundaries): byte offset of the first match or -1, with the matched length.
using FindTextFn = std::int32_t (*)(const char* text, std::uint16_t textLength,
                                    const char* pattern, std::uint16_t patternLength,
                                    std::uint32_t wildcards, std::uint32_t caseSensitive,
                                    std::uint32_t accentSensitive, std::uint32_t wordBoundaries,
                                    std::uint32_t regularExpression, std::uint16_t* matchLength,
                                    const XlateHandle* handle);

// Match modes of MatchTextByMode.
namespace match_mode {
constexpr std::uint16_t kAny = 0;        // always matches
constexpr std::uint16_t kWhole = 1;      // the pattern covers the whole text
constexpr std::uint16_t kStarts = 2;     // the text begins with a match
constexpr std::uint16_t kEnds = 3;       // a match ends the text
constexpr std::uint16_t kContains = 4;   // a match anywhere
}  // namespace match_mode

// Judges a text against a pattern by a match mode, searching with `find`
// (the record layer passes its FindTextWildcard) and the five search
// options. `matchLength` receives the match length (not for mode 0).
std::uint32_t MatchTextByMode(FindTextFn find, const char* text, std::uint16_t textLength,
                              const char* pattern, std::uint16_t patternLength,
                              std::uint16_t mode, std::uint32_t wildcards,
                              std::uint32_t caseSensitive, std::uint32_t accentSensitive,
                              std::uint32_t wordBoundaries, std::uint32_t regularExpression,
                              std::uint16_t* matchLength, const XlateHandle* handle);

}  // namespace vorta
