// Generated addresses: blanks and characters beyond ASCII percent-encoded
// from UTF-8, a whole address keeping its reserved characters and escapes,
// a file name as one path segment.
#include <gtest/gtest.h>

#include "platform/text/xlate.h"
#include "files/codecs/url_text.h"

namespace vorta {
namespace {

TEST(UrlText, EncodesWhatAnAddressCannotHold) {
  struct Case {
    const char* utf8;
    const char* url;
    const char* segment;
  } cases[] = {
      {"https://example.org/a b?x=1&y=2#top", "https://example.org/a%20b?x=1&y=2#top",
       "https:%2F%2Fexample.org%2Fa%20b%3Fx=1&y=2%23top"},
      {"caf\u00e9", "caf%C3%A9", "caf%C3%A9"},
      {"Report (2024).csv", "Report%20(2024).csv", "Report%20(2024).csv"},
      {"50%25 and 50%", "50%25%20and%2050%25", "50%2525%20and%2050%25"},
      {"\U0001F600\"<>", "%F0%9F%98%80%22%3C%3E", "%F0%9F%98%80%22%3C%3E"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.utf8);
    EXPECT_EQ(UrlText(ToPlatform(k.utf8)), k.url);
    EXPECT_EQ(UrlSegmentText(ToPlatform(k.utf8)), k.segment);
  }
}

}  // namespace
}  // namespace vorta
