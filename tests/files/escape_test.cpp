#include "files/escape.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>


namespace vorta {
namespace {

std::string Json(const std::string& text, std::uint32_t capacity = 4096) {
  std::vector<char> buf(capacity + 8, '#');
  std::memcpy(buf.data(), text.c_str(), text.size() + 1);
  EscapeJsonInPlace(buf.data(), capacity);
  if (text.size() + 1 <= capacity) {
    EXPECT_EQ(buf[capacity], '#');  // nothing past the capacity
  }
  return buf.data();
}

TEST(Escape, JsonRule) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"a\"b/c", "a\\\"b\\/c"},
      {"x\r\ny", "x\\r\\ny"},
      {"back\\slash", "back\\\\slash"},
      {"tab\there", "tab\\there"},  // raw control bytes would make invalid JSON
      {std::string("\x01\x1f\b\f", 4), "\\u0001\\u001f\\b\\f"},
      {"caf\xC3\xA9 \xFF", "caf\xC3\xA9 \xFF"},  // bytes above 127 pass
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Json(c.in), c.out) << c.in;
}

TEST(Escape, XmlRule) {
  EXPECT_EQ(XmlEscaped("<a href=\"x\">Tom & Jerry's</a>\xE9"),
            "&lt;a href=&quot;x&quot;&gt;Tom &amp; Jerry&apos;s&lt;/a&gt;\xE9");
  EXPECT_EQ(XmlEscaped(""), "");
}

TEST(Escape, CapacityAndShortForm) {
  std::string plain(200, 'p');
  char buf[256];
  std::strcpy(buf, plain.c_str());
  EXPECT_FALSE(EscapeJsonShort(buf));
  EXPECT_EQ(std::strlen(buf), 159u);
  std::string quoteAtEnd = std::string(158, 'p') + "\"";
  std::strcpy(buf, quoteAtEnd.c_str());
  EXPECT_TRUE(EscapeJsonShort(buf));
  EXPECT_EQ(std::strlen(buf), 160u);  // the caller's buffer holds 161 bytes
  std::string control = std::string(157, 'p') + "\x01";
  std::strcpy(buf, control.c_str());
  EXPECT_FALSE(EscapeJsonShort(buf));  // \u0001 would pass 160
  EXPECT_EQ(std::strlen(buf), 157u);
  // The capacity forms never produce more than capacity - 1 characters.
  for (std::uint32_t cap : {1u, 2u, 3u, 5u, 8u}) {
    const std::string out = Json("a/b/c/d", cap);
    EXPECT_LE(out.size() + 1, cap) << cap;
  }
  EXPECT_EQ(Json("a/b", 6), "a\\/b");
  EXPECT_EQ(Json("a/b", 5), "a\\/");
}

}  // namespace
}  // namespace vorta
