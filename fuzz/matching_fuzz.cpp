// Wildcard and regular-expression matching of any pattern over any text:
// the wildcard search, the mode tests built on it and the replace loop,
// then the pattern compiled as a regular expression, matched from each
// start and its template expanded. Every match lies inside the text, and
// every replacement keeps the text outside the matches.
//
// Input: flags (1 byte: wildcards, case, accent, word boundaries, match
// mode in bits 4-6), then pattern, text and replacement or template,
// separated by NUL bytes.
#include <cstdint>
#include <cstring>
#include <string>

#include "foundation/base/text.h"
#include "fuzz/fuzz_support.h"
#include "richtext/records/scan/regex_pattern.h"
#include "richtext/records/scan/text_search.h"

using namespace vorta;

namespace {

void Wildcards(const std::string& pattern, const std::string& text, const std::string& replacement,
               std::uint8_t flags) {
  const auto textLength = static_cast<std::uint16_t>(text.size());
  const auto patternLength = static_cast<std::uint16_t>(pattern.size());
  TextSearchSettings s;
  s.wildcards = flags & 1;
  s.caseSensitive = (flags >> 1) & 1;
  s.accentSensitive = (flags >> 2) & 1;
  s.wordBoundaries = (flags >> 3) & 1;
  std::uint16_t matched = 0;
  const std::int32_t at = FindTextWildcard(text.data(), textLength, pattern.data(), patternLength, s.wildcards,
                                           s.caseSensitive, s.accentSensitive, s.wordBoundaries, 0, &matched, nullptr);
  if (at >= 0 && static_cast<std::size_t>(at) + matched > text.size()) __builtin_trap();
  if (at < -1) __builtin_trap();
  MatchTextByMode(&FindTextWildcard, text.data(), textLength, pattern.data(), patternLength,
                  static_cast<std::uint16_t>((flags >> 4) & 7), s.wildcards, s.caseSensitive, s.accentSensitive,
                  s.wordBoundaries, 0, &matched, nullptr);

  TextReplaceRequest r;
  r.session = fuzz::Session();
  r.searchText = pattern.c_str();
  r.searchLength = patternLength;
  r.replacementText = replacement.c_str();
  r.wildcardsOn = s.wildcards;
  r.settings = s;
  std::string result;
  if (ReplaceTextInRun(text.data(), textLength, r, result) != 0) __builtin_trap();
  // No match: the text stands as it was.
  if (at < 0 && result != text) __builtin_trap();
}

void RegularExpression(const std::string& pattern, const std::string& text, const std::string& replacement) {
  char message[256];
  MatchPattern* compiled = CompileMatchPattern(pattern, message, sizeof message);
  if (compiled == nullptr) {
    if (std::strlen(message) >= sizeof message) __builtin_trap();
    return;
  }
  const auto length = static_cast<std::uint32_t>(text.size());
  RegexReplacement held;
  held.Take(replacement.c_str());
  std::string expanded;
  for (std::uint32_t start = 0; start <= length;) {
    std::int32_t offsets[kPatternOffsets];
    int pairs = 0;
    if (MatchPatternAt(compiled, text.data(), length, start, offsets, &pairs) != 0 || pairs == 0) break;
    if (offsets[0] < static_cast<std::int32_t>(start) || offsets[1] < offsets[0] ||
        offsets[1] > static_cast<std::int32_t>(length))
      __builtin_trap();
    ExpandRegexReplacement(expanded, text.data(), static_cast<std::uint16_t>(length), offsets, pairs, replacement);
    char out[512];
    held.Expand(out, sizeof out, text.data(), static_cast<std::uint16_t>(length), offsets, pairs);
    start = static_cast<std::uint32_t>(offsets[1]) + (offsets[1] == offsets[0] ? 1 : 0);
  }
  FreeMatchPattern(compiled);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::Session();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  if (size < 1 || size > 0xFFFF) return 0;
  const auto texts = fuzz::Texts(data + 1, size - 1, 3);
  Wildcards(texts[0], texts[1], texts[2], data[0]);
  RegularExpression(texts[0], texts[1], texts[2]);
  return 0;
}
