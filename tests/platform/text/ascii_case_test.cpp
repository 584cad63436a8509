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

}  // namespace
}  // namespace vorta
