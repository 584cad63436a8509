// Text search and replacement in text runs.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "foundation/base/session.h"
#include "platform/text/xlate.h"
#include "richtext/records/scan/text_search.h"

namespace vorta {
namespace {

struct Found {
  std::int32_t at;
  std::uint16_t length;
  friend bool operator==(const Found&, const Found&) = default;
};
std::ostream& operator<<(std::ostream& os, const Found& f) { return os << "{" << f.at << "," << f.length << "}"; }

struct Options {
  bool wildcards = false;
  bool caseSensitive = false;
  bool accentSensitive = true;
  bool words = false;
};

Found Find(const std::string& text, const std::string& pattern, Options o = {}) {
  std::uint16_t length = 0;
  const std::int32_t at =
      FindTextWildcard(text.data(), static_cast<std::uint16_t>(text.size()), pattern.data(),
                       static_cast<std::uint16_t>(pattern.size()), o.wildcards, o.caseSensitive, o.accentSensitive,
                       o.words, 0, &length, nullptr);
  return {at, at < 0 ? std::uint16_t{0} : length};
}

constexpr Found kNone{-1, 0};

TEST(FindTextWildcard, QuestionMarkIsAWildcardOnlyWithWildcardsOn) {
  const Options wild{.wildcards = true};
  EXPECT_EQ(Find("xabc", "a?c", wild), (Found{1, 3}));
  EXPECT_EQ(Find("a-c", "a?c", wild), (Found{0, 3}));
  EXPECT_EQ(Find("abc", "a?c"), kNone);
  EXPECT_EQ(Find("one a?c two", "a?c"), (Found{4, 3}));
}

TEST(FindTextWildcard, StarMatchesTheRest) {
  const Options wild{.wildcards = true};
  EXPECT_EQ(Find("xxabyy", "ab*", wild), (Found{2, 4}));  // to the end of the text
  EXPECT_EQ(Find("say ab to cd here", "ab*cd", wild), (Found{4, 8}));
  EXPECT_EQ(Find("ab*cd", "ab*cd"), (Found{0, 5}));  // a literal star without wildcards
  EXPECT_EQ(Find("abxyz", "ab*cd", wild), kNone);
  EXPECT_EQ(Find("a1b2", "a*?2", wild), (Found{0, 4}));
}

TEST(FindTextWildcard, CaseAndAccentsHoldInEveryPart) {
  const Options wild{.wildcards = true};
  EXPECT_EQ(Find("TOTAL", "total"), (Found{0, 5}));
  EXPECT_EQ(Find("TOTAL", "total", {.caseSensitive = true}), kNone);
  // The suffix after "*" respects the settings too.
  EXPECT_EQ(Find("a to z", "a*Z", wild), (Found{0, 6}));
  EXPECT_EQ(Find("a to z", "a*Z", {.wildcards = true, .caseSensitive = true}), kNone);
  const std::string cafe = ToPlatform("café");
  const std::string plain = "cafe";
  EXPECT_EQ(Find(cafe, plain), kNone);
  EXPECT_EQ(Find(cafe, plain, {.accentSensitive = false}), (Found{0, static_cast<std::uint16_t>(cafe.size())}));
  const std::string suffix = ToPlatform("x ... é");
  EXPECT_EQ(Find(suffix, "x*e", wild), kNone);
  EXPECT_EQ(Find(suffix, "x*e", {.wildcards = true, .accentSensitive = false}).at, 0);
}

TEST(FindTextWildcard, WordBoundaries) {
  const Options words{.words = true};
  EXPECT_EQ(Find("concat", "cat", words), kNone);
  EXPECT_EQ(Find("cats", "cat", words), kNone);
  EXPECT_EQ(Find("the cat sat", "cat", words), (Found{4, 3}));
  EXPECT_EQ(Find("cat", "cat", words), (Found{0, 3}));
  EXPECT_EQ(Find("concat cat", "ca*t", {.wildcards = true, .words = true}), (Found{7, 3}));
  EXPECT_EQ(Find("concat cat", "c*t", {.wildcards = true, .words = true}), (Found{0, 6}));
}

TEST(FindTextWildcard, StepsByCharactersNotBytes) {
  // A three-byte character whose later bytes read "ab": no match may start
  // inside it.
  const std::string text = std::string("\x14\x61\x62", 3) + "ab";
  EXPECT_EQ(Find(text, "ab"), (Found{3, 2}));
  EXPECT_EQ(Find(text, "b"), (Found{4, 1}));
  EXPECT_EQ(Find(text, "?b", {.wildcards = true}), (Found{3, 2}));
  // "?" takes the whole character.
  EXPECT_EQ(Find(text, "?a", {.wildcards = true}), (Found{0, 4}));
}

TEST(FindTextWildcard, ShortOrEmptyTextsFindNothing) {
  EXPECT_EQ(Find("ab", "abc"), kNone);
  EXPECT_EQ(Find("", "a"), kNone);
  EXPECT_EQ(Find("abc", ""), kNone);
  std::uint16_t length = 0;
  EXPECT_EQ(FindTextWildcard("ab", 2, "abc", 3, 0, 0, 1, 0, 0, &length, nullptr), -1);
  EXPECT_EQ(length, 3);  // the pattern length stands until a match
}

class ReplaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session_ = std::make_unique<KeldoSession>();
    ASSERT_EQ(SessionInit(session_.get()), 0);
  }
  void TearDown() override { SessionTeardown(session_.get()); }
  std::string Replace(const std::string& text, const char* search, const char* replacement, bool wildcards = false) {
    TextReplaceRequest r;
    r.session = session_.get();
    r.searchText = search;
    r.replacementText = replacement;
    r.wildcardsOn = wildcards ? 1 : 0;
    std::string out = "stale";
    EXPECT_EQ(ReplaceTextInRun(text.data(), static_cast<std::uint16_t>(text.size()), r, out), 0);
    return out;
  }
  std::unique_ptr<KeldoSession> session_;
};

TEST_F(ReplaceTest, ReplacesEveryMatch) {
  EXPECT_EQ(Replace("axbxc", "x", "yy"), "ayybyyc");
  EXPECT_EQ(Replace("axbxc", "x", nullptr), "abc");
  EXPECT_EQ(Replace("axbxc", "q", "yy"), "axbxc");
  EXPECT_EQ(Replace("One ONE one", "one", "1"), "1 1 1");
  EXPECT_EQ(Replace("a1b a2b", "a?b", "#", true), "# #");
  EXPECT_EQ(Replace("", "x", "y"), "");
}

TEST_F(ReplaceTest, UserReplaceTextWaitsForTheChunkEvent) {
  // The chunk class that raises ActOnReplaceText is not built: the run fails
  // and the result is left alone rather than replaced blindly.
  TextReplaceRequest r;
  r.session = session_.get();
  r.searchText = "x";
  r.replacementText = "yy";
  r.operationId = kUserReplaceText;
  std::string out = "before";
  EXPECT_NE(ReplaceTextInRun("axb", 3, r, out), 0);
  EXPECT_EQ(out, "before");
  // Without a match no event is needed.
  EXPECT_EQ(ReplaceTextInRun("abc", 3, r, out), 0);
  EXPECT_EQ(out, "abc");
}

// The expansion; a held template expands to the same, whatever template
// was held before it.
std::string Expand(const char* subject, std::vector<std::int32_t> offsets, const char* tmpl) {
  std::string out;
  const auto n = static_cast<std::int32_t>(offsets.size() / 2);
  const auto subjectLength = static_cast<std::uint16_t>(std::strlen(subject));
  const std::uint32_t length = ExpandRegexReplacement(out, subject, subjectLength, 0, offsets.data(), n, tmpl);
  EXPECT_EQ(length, out.size());
  static RegexReplacement held;
  char buffer[512];
  for (const char* before : {"$1 other", tmpl}) {
    held.Take(before);
    held.Take(tmpl);
    const std::uint32_t heldLength = held.Expand(buffer, sizeof buffer, subject, subjectLength, offsets.data(), n);
    EXPECT_EQ(std::string(buffer, heldLength), out) << (tmpl != nullptr ? tmpl : "null");
  }
  return out;
}

TEST(ExpandRegexReplacement, GroupReferences) {
  // Match "ab" at 0-2 with group 1 = "b".
  EXPECT_EQ(Expand("abc", {0, 2, 1, 2}, "$1-$0"), "b-ab");
  EXPECT_EQ(Expand("abc", {0, 2, 1, 2}, "$5"), "$5");         // no such group
  EXPECT_EQ(Expand("abc", {0, 2, 1, 2}, "\\$1"), "\\$1");     // an escaped dollar stays
  EXPECT_EQ(Expand("abc", {0, 2, 1, 2}, ""), "ab");           // the whole match
  EXPECT_EQ(Expand("abc", {0, 2, 1, 2}, nullptr), "ab");
  EXPECT_EQ(Expand("abc", {0, 2, 1, 2}, "cost $"), "cost $"); // a last dollar
  // A dollar before a non-digit is kept with what follows it.
  EXPECT_EQ(Expand("abc", {0, 2, 1, 2}, "$x$1"), "$xb");
  EXPECT_EQ(Expand("abc", {0, 2, 1, 2}, "$ 1"), "$ 1");
  // Leading zeros are one reference; a group that took no part gives nothing.
  EXPECT_EQ(Expand("abc", {0, 2, 1, 2}, "[$01]"), "[b]");
  EXPECT_EQ(Expand("abc", {0, 2, -1, -1}, "[$1]"), "[]");
  // Two-digit groups.
  std::vector<std::int32_t> offsets(24, -1);
  offsets[0] = 0;
  offsets[1] = 3;
  offsets[22] = 2;
  offsets[23] = 3;
  EXPECT_EQ(Expand("abc", offsets, "<$11>"), "<c>");
}

// A template of known length ends there: a reference or a dollar at its
// end reads nothing past it.
TEST(ExpandRegexReplacement, TemplateOfKnownLength) {
  std::vector<std::int32_t> offsets(24, -1);
  offsets[0] = 0;
  offsets[1] = 3;
  offsets[2] = 1;
  offsets[3] = 2;
  offsets[22] = 2;
  offsets[23] = 3;
  struct Case {
    std::string_view tmpl;
    const char* expected;
  };
  const char buffer[] = "<$11>$1$";
  const Case cases[] = {
      {std::string_view(buffer, 3), "<b"},     // "<$1" of "<$11"
      {std::string_view(buffer, 4), "<c"},     // "<$11"
      {std::string_view(buffer + 4, 3), ">b"}, // ">$1"
      {std::string_view(buffer + 4, 2), ">$"}, // a last dollar
      {std::string_view(buffer, 0), "abc"},    // the whole match
  };
  for (const Case& c : cases) {
    std::string out = "before";
    EXPECT_EQ(ExpandRegexReplacement(out, "abc", 3, offsets.data(), 12, c.tmpl), std::strlen(c.expected));
    EXPECT_EQ(out, c.expected) << c.tmpl;
    // The NUL-ended template of the same text makes the same.
    EXPECT_EQ(Expand("abc", offsets, std::string(c.tmpl).c_str()), c.expected);
  }
}

// A "$n" names a group only up to the match's count, which differs from
// match to match under one held template; the expansion stops at the room
// it is given.
TEST(RegexReplacement, CountOfEachMatchAndRoom) {
  RegexReplacement held;
  held.Take("<$1$99$2>");
  const std::int32_t offsets[] = {0, 3, 1, 2, 2, 3};
  char out[16];
  EXPECT_EQ(std::string(out, held.Expand(out, sizeof out, "abc", 3, offsets, 3)), "<b$99c>");
  EXPECT_EQ(std::string(out, held.Expand(out, sizeof out, "abc", 3, offsets, 2)), "<b$99$2>");
  EXPECT_EQ(std::string(out, held.Expand(out, sizeof out, "abc", 3, offsets, 1)), "<$1$99$2>");
  EXPECT_EQ(std::string(out, held.Expand(out, 4, "abc", 3, offsets, 3)), "<b$9");
  held.Take(nullptr);
  EXPECT_EQ(std::string(out, held.Expand(out, sizeof out, "abc", 3, offsets, 3)), "abc");
  EXPECT_EQ(held.Expand(out, sizeof out, "abc", 3, offsets, 0), 0u);
}

TEST(IsHexDigits, Cases) {
  EXPECT_EQ(IsHexDigits("0aF9", 0), 1u);
  EXPECT_EQ(IsHexDigits("0aG9", 0), 0u);
  EXPECT_EQ(IsHexDigits("0aG9", 2), 1u);
  EXPECT_EQ(IsHexDigits("", 0), 1u);
  EXPECT_EQ(IsHexDigits("ab", 5), 1u);  // the NUL ends the test
  EXPECT_EQ(IsHexDigits(nullptr, 0), 0u);
}

}  // namespace
}  // namespace vorta
