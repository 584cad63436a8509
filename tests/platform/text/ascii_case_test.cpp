// The ASCII case-blind searches: where they find a word, and the texts and
// starting places in which they find none.
#include "platform/text/ascii_case.h"

#include <gtest/gtest.h>

#include <string_view>

namespace vorta {
namespace {

constexpr std::size_t kNpos = std::string_view::npos;

TEST(AsciiCaseTest, FindNoCase) {
  struct Case {
    std::string_view text, word;
    std::size_t from, want;
  };
  const Case cases[] = {
      {"Content-Type: TEXT/html", "text/HTML", 0, 14},
      {"abcABC", "abc", 1, 3},
      {"xAbxaBd abc", "ABC", 0, 8},  // first letters that begin no match
      {"abc", "abcd", 0, kNpos},
      {"abc", "c", 3, kNpos},
      {"abc", "", 3, 3},
      {"abc", "a", kNpos, kNpos},
      {"Straße", "SSE", 0, kNpos},  // only A-Z fold
      {"", "", 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(AsciiFindNoCase(c.text, c.word, c.from), c.want) << c.text << " / " << c.word;
}

TEST(AsciiCaseTest, ContainsAndEndsWith) {
  EXPECT_TRUE(AsciiContainsNoCase("mail.MBOX", ".mbox"));
  EXPECT_FALSE(AsciiContainsNoCase(".eml", "mail.eml"));
  EXPECT_TRUE(AsciiEndsWithNoCase("Photo.JPEG", ".jpeg"));
  EXPECT_FALSE(AsciiEndsWithNoCase("jpeg", "photo.jpeg"));
  EXPECT_FALSE(AsciiEndsWithNoCase("Photo.jpeg.txt", ".jpeg"));
}

// Only A-Z and a-z fold: letters of other scripts, and the signs whose codes
// differ from a letter's by the case bit, stay apart.
TEST(AsciiCaseTest, EqualFoldsOnlyAsciiLetters) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"Webdings", "WEBDINGS", true},
      {"Symbol", "Symbol ", false},
      {"@home", "`home", false},
      {"[x]", "{x}", false},
      {"\xC3\x84rger", "\xC3\xA4rger", false},          // German
      {"\xCE\xA9", "\xCF\x89", false},                  // Greek
      {"\xD0\x96", "\xD0\xB6", false},                  // Russian
      {"\xE4\xB8\xAD\xE6\x96\x87", "\xE4\xB8\xAD\xE6\x96\x87", true},  // Chinese
      {"\xF0\x9F\x98\x80" "A", "\xF0\x9F\x98\x80" "a", true},  // an emoji, then a letter
  };
  for (const Case& c : cases) EXPECT_EQ(AsciiEqualNoCase(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST(AsciiCaseTest, AbsentTextCountsAsEmpty) {
  EXPECT_TRUE(AsciiEqualTextNoCase(nullptr, nullptr));
  EXPECT_TRUE(AsciiEqualTextNoCase(nullptr, ""));
  EXPECT_TRUE(AsciiEqualTextNoCase("Server/ACME", "server/acme"));
  EXPECT_FALSE(AsciiEqualTextNoCase(nullptr, "x"));
  EXPECT_FALSE(AsciiEqualTextNoCase("x", nullptr));
}

}  // namespace
}  // namespace vorta
