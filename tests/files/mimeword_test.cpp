// MIME header words.
#include "files/codecs/mimeword.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace vorta {
namespace {

// Raising the fifth argument to 99 or clearing the sixth leaves "abc" as it is; the seventh puts
// backslashes before quotes and slashes.
TEST(MimeHeaderWord, EncodedOrCopied) {
  char out[128];
  EXPECT_STREQ(EncodeMimeHeaderWord(nullptr, "abc", out, sizeof out, 0, 1, 0), "=?UTF-8?B?YWJj?=");
  EXPECT_STREQ(EncodeMimeHeaderWord(nullptr, "abc", out, sizeof out, 99, 1, 0), "abc");
  EXPECT_STREQ(EncodeMimeHeaderWord(nullptr, "abc", out, sizeof out, 0, 0, 0), "abc");
  EXPECT_STREQ(EncodeMimeHeaderWord(nullptr, "a\"b/", out, sizeof out, 0, 0, 1), "a\\\"b\\/");
  EXPECT_STREQ(EncodeMimeHeaderWord(nullptr, "?" "?>", out, sizeof out, 0, 1, 1), "=?UTF-8?B?Pz8+?=");
  EXPECT_EQ(EncodeMimeHeaderWord(nullptr, "abc", nullptr, 10, 0, 1, 0), nullptr);
  EXPECT_STREQ(EncodeMimeHeaderWord(nullptr, nullptr, out, sizeof out, 0, 1, 0), "");
  // A word that does not fit is not cut: nothing is written.
  EXPECT_EQ(EncodeMimeHeaderWord(nullptr, "abcdef", out, 20, 0, 1, 0), nullptr);
  // Six bytes need 10 + 8 + 2 characters and a terminator, 21 against the 20 offered. The buffer
  // was already empty from the call with null text.
  EXPECT_STREQ(out, "");
  const std::string longValue(300, 'x');
  char big[1024];
  ASSERT_NE(EncodeMimeHeaderWord(nullptr, longValue.c_str(), big, sizeof big, 0, 1, 1), nullptr);
  EXPECT_EQ(std::strlen(big), 10 + 400 + 2u);  // not cut at 159 characters
}

}  // namespace
}  // namespace vorta
