/*
 * Exercises the lookup between character set names and numeric ids, and the conversion of text
 * from the platform's own set to a named one and back. The tests of conversion pass a null
 * session, and check both the returned byte count and the ending NUL. Lengths are stated or
 * kWholeText, and the output size includes room for the NUL.
 */
#include "foundation/base/charsets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace vorta {
namespace {

// The 7 passed in is the fallback, so a row expecting 7 means the name was not recognised: a null,
// an empty text, a prefix such as "125" or a trailing blank. Letter case does not matter.
TEST(Charsets, NamesToIds) {
  struct Case {
    const char* name;
    std::uint16_t id;
  } cases[] = {
      {"utf8", 171},          {"UTF-8", 171},        {"Utf-8", 171},       {"LATIN1", 32},
      {"iso-8859-1", 32},     {"us-ascii", 31},      {"windows-1255", 85}, {"BASE64", 3299},
      {"ks_c_5601-1987", 3303}, {"gb2312", 27},      {"ISO-2022-JP", 3276}, {"tcvn3", 3338},
      {"windows-1252", 82},   {"cp1251", 81},        {"x-1250", 80},       {"1251-1252", 82},
      {"1252", 82},           {"125", 7},            {"", 7},              {nullptr, 7},
      {"klingon", 7},         {"UTF-8 ", 7},
  };
  for (const auto& c : cases) EXPECT_EQ(CharsetIdFromName(c.name, 7), c.id) << (c.name ? c.name : "null");
}

// The lookups are not inverse: "cp1251" gives 81, yet 81 has no name and yields the default, while
// 82 comes back as "ANSI".
TEST(Charsets, IdsToNames) {
  struct Case {
    std::uint16_t id;
    const char* name;
  } cases[] = {{171, "UTF-8"}, {38, "ISO88597"}, {256, "LMBCS10"}, {3338, "VISCII3"},
               {160, "UNICODE"}, {3299, "BASE64"}, {0, "dflt"}, {80, "dflt"}, {81, "dflt"},
               {82, "ANSI"}};
  for (const auto& c : cases) EXPECT_STREQ(CharsetNameFromId(c.id, "dflt"), c.name) << c.id;
}

std::string To(const std::string& src, std::uint16_t id, std::uint16_t mode = 0,
               std::uint16_t length = kWholeText, std::uint16_t size = 64) {
  char out[128];
  // The '#' fill makes a missing terminator visible, since out[n] would then still be '#'. A size
  // above 128 would overrun this buffer.
  std::memset(out, '#', sizeof out);
  const std::uint16_t n = ConvertToCharset(nullptr, src.c_str(), length, out, size, id, mode);
  EXPECT_EQ(out[n], '\0');
  EXPECT_LT(n, size);
  return std::string(out, n);
}

TEST(Charsets, ConvertToCharset) {
  EXPECT_EQ(To("caf\x82", 171), "caf\xC3\xA9");  // é is 0x82 in the platform set
  EXPECT_EQ(To("caf\x82", 32), "caf\xE9");
  EXPECT_EQ(To("a\nb\r\nc", 171, 0), "a\nb\r\nc");
  EXPECT_EQ(To("a\nb\r\nc", 171, 1), "abc");  // character by character: no line breaks
  // The three bytes 14 20 AC are one platform character, U+20AC, which UTF-8 writes as E2 82 AC.
  EXPECT_EQ(To("\x14\x20\xAC 5", 171, 1), "\xE2\x82\xAC 5");
  EXPECT_EQ(To(std::string("\x82\0\0", 3), 171, 0, 3), "\xC3\xA9");  // trailing NULs of the length
  EXPECT_EQ(To(std::string("a\0b", 3), 171, 0, 3), std::string("a\0b", 3));  // a line break inside
  EXPECT_EQ(To("abcdef", 171, 0, 3), "abc");
  EXPECT_EQ(To("abcdef", 171, 0, kWholeText, 4), "abc");  // cut to fit
  EXPECT_EQ(To("caf\x82", 3299), "caf\x82");             // no converter: unchanged
  EXPECT_EQ(To("abc", 171, 0, kWholeText, 1), "");
  // Size 5 leaves four bytes for text. After "caf" one is left, é needs two, and conversion stops
  // there instead of going on to "xyz".
  EXPECT_EQ(To("caf\x82xyz", 171, 1, kWholeText, 5), "caf");  // é does not fit whole
  EXPECT_EQ(ConvertToCharset(nullptr, "abc", kWholeText, nullptr, 10, 171, 0), 0);
}

TEST(Charsets, ConvertFromCharset) {
  char out[64];
  // The count is in bytes written: five bytes of UTF-8 become four platform bytes.
  EXPECT_EQ(ConvertFromCharset(nullptr, "caf\xC3\xA9", kWholeText, out, sizeof out, 171), 4);
  EXPECT_STREQ(out, "caf\x82");
  EXPECT_EQ(ConvertFromCharset(nullptr, "caf\xE9", kWholeText, out, sizeof out, 32), 4);
  EXPECT_STREQ(out, "caf\x82");
  EXPECT_EQ(ConvertFromCharset(nullptr, "caf\xC3\xA9 and more", 5, out, sizeof out, 171), 5);
  EXPECT_STREQ(out, "caf\x82 ");
  EXPECT_EQ(ConvertFromCharset(nullptr, "abcdef", kWholeText, out, 4, 171), 3);
  EXPECT_STREQ(out, "abc");
  EXPECT_EQ(ConvertFromCharset(nullptr, "abc", kWholeText, out, sizeof out, 3299), 3);
  EXPECT_STREQ(out, "abc");
  EXPECT_EQ(ConvertFromCharset(nullptr, "abc", kWholeText, out, 1, 171), 0);
  EXPECT_STREQ(out, "");
}

TEST(Charsets, ConvertFromCharsetReadsNoFurtherThanAStatedLength) {
  // Exact heap blocks, so that a read past them shows under the sanitizer.
  struct Case {
    // The counted constructor keeps the embedded zeros, which a plain literal would lose.
    std::string source;
    std::uint16_t charset;
    const char* expected;
  };
  const Case cases[] = {
      {std::string("A\0B\0\0", 5), 160, "AB"},  // 16-bit text ending in one zero byte
      {std::string("\0", 1), 160, ""},
      {std::string("A\0", 2), 160, "A"},
      {std::string("abc", 3), 3299, "abc"},  // no converter: the copy stops at the length too
  };
  for (const Case& c : cases) {
    auto block = std::make_unique<char[]>(c.source.size());
    std::memcpy(block.get(), c.source.data(), c.source.size());
    char out[64];
    ConvertFromCharset(nullptr, block.get(), static_cast<std::uint16_t>(c.source.size()), out, sizeof out,
                       c.charset);
    EXPECT_STREQ(out, c.expected) << c.charset;
  }
}

}  // namespace
}  // namespace vorta
