// The wildcard search against the quadratic search it replaced: every
// answer (offset and matched length) stays the same, on a table of cases
// and on random texts and patterns under every setting. The reference
// tries the suffix after "*" at every offset for every start.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "platform/text/compare.h"
#include "platform/text/platform_set.h"
#include "platform/text/xlate.h"
#include "richtext/records/scan/text_search.h"

namespace vorta {
namespace {

// Runs FindTextWildcard beside a slow, plain search and requires the same offset and length from
// both. Search wraps the function under test, and Reference finds its answer by trying each start
// in turn, with Here matching one star-free piece of the pattern at a given place. Texts are
// walked by character through Step, while offsets and lengths are in bytes. Reference takes its
// character lengths, comparisons and separators from the platform text functions, so a failure
// points to a difference in the search logic or its use of them.
struct Settings {
  bool wildcards, caseSensitive, accentSensitive, words;
};

// A length of 0 is turned into 1 so that loops stepping through a text move on and end. Callers
// pass an offset inside the string, as substr throws for one past its end.
std::size_t Step(std::string_view s, std::size_t at) {
  const std::uint32_t n = TextCharLength(s.substr(at));
  return n == 0 ? 1 : n;
}

// Returns the number of text bytes matched at p, or -1. The number can differ from the pattern's
// length: "?" on a three-byte character gives 3. An empty pattern gives 0, which is a match, so
// callers test for less than 0.
long Here(std::string_view t, std::size_t p, std::string_view pat, bool wildcards, std::uint16_t flags) {
  std::size_t i = p;
  for (std::size_t j = 0; j < pat.size();) {
    if (i >= t.size()) return -1;
    const std::size_t tl = Step(t, i);
    const std::size_t pl = Step(pat, j);
    const bool any = wildcards && pl == 1 && pat[j] == '?';
    // The comparison gets the rest of both strings, not one byte of each, so that it can read a
    // whole character at the front.
    if (!any && TextCompareChars(t.substr(i), pat.substr(j), flags) != 0) return -1;
    i += tl;
    j += pl;
  }
  return static_cast<long>(i - p);
}

std::uint32_t Chars(std::string_view s) {
  std::uint32_t n = 0;
  // If the characters cannot be counted, the byte count stands in.
  return TextCharCount(s.data(), static_cast<std::uint32_t>(s.size()), &n) != 0 ? static_cast<std::uint32_t>(s.size()) : n;
}

// Equality covers both fields, so two misses agree only if their lengths agree too.
struct Answer {
  std::int32_t at;
  std::uint16_t length;
  friend bool operator==(const Answer&, const Answer&) = default;
};

// The leftmost start wins, and for that start the nearest suffix that fits. A miss returns -1 with
// the pattern's length in bytes.
Answer Reference(std::string_view t, std::string_view pat, const Settings& o) {
  Answer a{-1, static_cast<std::uint16_t>(pat.size())};
  if (t.empty() || pat.empty()) return a;
  const std::uint16_t flags = static_cast<std::uint16_t>((o.caseSensitive ? kTextRespectCase : 0) |
                                                         (o.accentSensitive ? kTextRespectAccents : 0));
  if (o.wildcards ? Chars(t) + 1 < Chars(pat) : Chars(t) < Chars(pat)) return a;
  std::size_t star = std::string_view::npos;
  // Only the first "*" is a wildcard; a later one stays in the suffix as a plain character. So
  // "**" does not match "xy", which holds no star.
  for (std::size_t j = 0; o.wildcards && j < pat.size(); j += Step(pat, j)) {
    if (pat[j] == '*' && Step(pat, j) == 1) {
      star = j;
      break;
    }
  }
  const std::string_view prefix = star == std::string_view::npos ? pat : pat.substr(0, star);
  const std::string_view suffix = star == std::string_view::npos ? std::string_view{} : pat.substr(star + 1);
  auto separator = [&](std::size_t at) { return at >= t.size() || TextIsWordSeparator(t.substr(at)); };
  std::size_t before = 0;
  // before trails p by one whole character, which lets the word test look at the character ahead
  // of the start without stepping backwards through multibyte text.
  for (std::size_t p = 0; p < t.size(); before = p, p += Step(t, p)) {
    if (o.words && p > 0 && !TextIsWordSeparator(t.substr(before))) continue;
    const long head = Here(t, p, prefix, o.wildcards, flags);
    if (head < 0) continue;
    if (star == std::string_view::npos) {
      if (o.words && !separator(p + static_cast<std::size_t>(head))) continue;
      return {static_cast<std::int32_t>(p), static_cast<std::uint16_t>(head)};
    }
    // A star at the end takes all the remaining text, so no word test is needed: the match ends
    // where the text does.
    if (suffix.empty()) return {static_cast<std::int32_t>(p), static_cast<std::uint16_t>(t.size() - p)};
    // Starting right after the prefix lets "*" match nothing.
    for (std::size_t k = p + static_cast<std::size_t>(head); k < t.size(); k += Step(t, k)) {
      const long tail = Here(t, k, suffix, o.wildcards, flags);
      if (tail < 0) continue;
      const std::size_t end = k + static_cast<std::size_t>(tail);
      // A suffix that ends inside a word sends the search on to a later suffix for the same start.
      // For "abcabc" and "a*c" the answer is {0, 3}, but with words on the "a" at 3 is no
      // separator, so it becomes {0, 6}.
      if (o.words && !separator(end)) continue;
      return {static_cast<std::int32_t>(p), static_cast<std::uint16_t>(end - p)};
    }
  }
  return a;
}

Answer Search(std::string_view t, std::string_view pat, const Settings& o) {
  // On a miss the length is compared as well, so the function has to store the pattern's length
  // over this 0.
  std::uint16_t length = 0;
  const std::int32_t at = FindTextWildcard(t.data(), static_cast<std::uint16_t>(t.size()), pat.data(),
                                           static_cast<std::uint16_t>(pat.size()), o.wildcards, o.caseSensitive,
                                           o.accentSensitive, o.words, 0, &length, nullptr);
  return {at, length};
}

std::string Describe(std::string_view t, std::string_view pat, const Settings& o) {
  std::string s = "text \"";
  for (char c : t) s += (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) ? '#' : c;
  s += "\" pattern \"" + std::string(pat) + "\" w" + std::to_string(o.wildcards) + " c" +
       std::to_string(o.caseSensitive) + " a" + std::to_string(o.accentSensitive) + " b" + std::to_string(o.words);
  return s;
}

// Eight of the sixteen combinations. In the two with wildcards off, "*" and "?" in a pattern are
// plain characters.
constexpr Settings kAllSettings[] = {
    {false, false, false, false}, {true, false, false, false}, {true, true, false, false},
    {true, false, true, false},   {true, true, true, false},   {true, false, false, true},
    {true, true, true, true},     {false, true, true, true},
};

TEST(FindTextWildcardReference, TableOfCasesUnderEverySetting) {
  const std::string e = ToPlatform("é");
  const std::string lead3 = std::string("\x14\x61\x78", 3);  // later bytes read "ax"
  // For lead3 + "x" with "*x", the "x" inside the three-byte character must be passed over, giving
  // {0, 4} and not a match that ends at 3.
  const std::pair<std::string, std::string> cases[] = {
      {"aaaa", "*x"},         {"aaax", "*x"},        {"xaaa", "*x"},       {"abcabc", "a*c"},
      {"abab", "b*a"},        {"ab ab", "ab*b"},     {"concat cat", "c*t"}, {"cat dog", "c*g"},
      {"a to z", "a*Z"},      {"ba", "a*b"},         {"aab", "a?*b"},      {"abxab", "ab*ab"},
      {"ab", "ab*"},          {"x", "*"},            {"xy", "**"},         {"a*b", "a*b*"},
      {"one two", "o*o"},     {"on two", "o* t"},    {"abc", "?*?"},       {"ab", "???*"},
      {"caf" + e + " x", "f*X"}, {"e " + e, "e*e"},  {lead3 + "x", "*x"},  {lead3 + "ax", "a*x"},
      {"x" + lead3, "x*?"},   {"a.b.c", "*.c"},      {"word words", "wor*s"}, {"w ws", "w*"},
  };
  for (const auto& [text, pattern] : cases)
    for (const Settings& o : kAllSettings)
      EXPECT_EQ(Search(text, pattern, o), Reference(text, pattern, o)) << Describe(text, pattern, o);
}

TEST(FindTextWildcardReference, RandomTextsAndPatterns) {
  const std::string e = ToPlatform("é");
  // The lone "\x14" can land before any other piece or at the very end, so the searches also meet
  // a lead byte without its proper later bytes.
  const std::string pieces[] = {"a", "b", "A", "x", "X", " ", ".", "?", "*", e, std::string("\x14\x61\x78", 3),
                                std::string("\x14", 1)};
  // The fixed seed makes each run draw the same cases, so a failure can be repeated. Adding a draw
  // or changing the pieces changes the cases that follow.
  std::mt19937 random(45);
  auto make = [&](std::size_t most, bool pattern) {
    std::string s;
    const std::size_t n = random() % (most + 1);
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t pick = random() % std::size(pieces);
      // About half of the stars picked for a text are dropped, so a text can have fewer than n
      // pieces.
      if (!pattern && pieces[pick] == "*" && random() % 2 == 0) continue;
      s += pieces[pick];
    }
    return s;
  };
  for (int i = 0; i < 20000; ++i) {
    const std::string text = make(14, false);
    const std::string pattern = make(5, true);
    const Settings& o = kAllSettings[random() % std::size(kAllSettings)];
    ASSERT_EQ(Search(text, pattern, o), Reference(text, pattern, o)) << Describe(text, pattern, o);
  }
}

// Long runs of plain bytes are passed a block at a time: a character that
// may start a match is found before and after block edges, whether it is a
// case variant, a plain byte one case bit away ("`" beside "@"), a byte of
// the upper half, a character of three bytes equal to "x" (full width), or
// an "x" that is only the later byte of a longer character.
TEST(FindTextWildcardReference, LongRunsAroundBlockEdges) {
  const std::string pieces[] = {"x",   "X",  "`", "@", "\t", ToPlatform("é"), ToPlatform("ｘ"),
                                std::string("\x14\x78\x78", 3), "e"};
  const std::string patterns[] = {"*x", "x", "a*x", "*@", "*e", "?x", "ax*"};
  const Settings settings[] = {{true, false, true, false}, {true, true, true, false}, {true, false, false, false},
                               {true, false, true, true},  {false, false, true, false}};
  // The offsets sit on both sides of 128 and 256. A length of 130 ends just past the first edge,
  // and 300 goes beyond the second.
  for (const std::size_t length : {130u, 300u}) {
    for (const std::size_t at : {0u, 1u, 126u, 127u, 128u, 129u, 255u, 256u, 257u}) {
      if (at >= length) continue;
      for (const std::string& piece : pieces) {
        std::string text(length, 'a');
        // One "a" gives way to the whole piece, so longer pieces lengthen the text: a three-byte
        // piece at 127 covers 127 to 129, across the edge at 128.
        text.replace(at, 1, piece);
        for (const std::string& pattern : patterns)
          for (const Settings& o : settings)
            ASSERT_EQ(Search(text, pattern, o), Reference(text, pattern, o)) << at << " " << Describe(text, pattern, o);
      }
    }
  }
}

}  // namespace
}  // namespace vorta
