#include "platform/text/platform_set.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/text/charset_ids.h"
#include "platform/text/converter.h"
#include "platform/text/icu_util.h"
#include "platform/text/xlate.h"

namespace vorta {
namespace {

using namespace std::string_literals;

struct Sample {
  const char* utf8;
  std::string platform;
};

// Forms the library relies on (entity tables, fallbacks, font choice).
const Sample kSamples[] = {
    {"A~}", "A~}"},
    {"\xC3\xA9", "\x82"},                    // é
    {"\xC2\xA1", "\xAD"},                    // ¡
    {"\xC2\xA9", "\xB8"},                    // ©
    {"\xC3\xBF", "\x98"},                    // ÿ
    {"\xC6\x92", "\x9F"},                    // ƒ
    {"\xCE\x91", "\x02\xA4"},                // Α
    {"\xCE\xB1", "\x02\xD6"},                // α
    {"\xE2\x82\xAC", "\x14\x20\xAC"},        // € (override)
    {"\xE2\x84\xA2", "\x01\x76"},            // ™ (override)
    {"\xE2\x80\xA6", "\x01\x28"},            // … (override)
    {"\xE4\xB8\xAD", "\x10\x92\x86"},        // 中 in group 0x10
    {"\xF0\x9F\x98\x80", "\x14\xD8\x3D\x14\xF6\xDE"},  // emoji: two 3-byte characters
    {"a\tb\nc\rd", "a\tb\nc\rd"},
    {"\x01", "\x0F\x21"},
};

TEST(PlatformSet, EncodesTheFormsCallersRelyOn) {
  for (const Sample& s : kSamples) {
    EXPECT_EQ(ToPlatform(s.utf8), s.platform) << s.utf8;
    EXPECT_EQ(FromPlatform(s.platform), s.utf8) << s.utf8;
  }
}

TEST(PlatformSet, ReadsTheOtherFormsToo) {
  EXPECT_EQ(FromPlatform("\x03\x80"), "\xE2\x82\xAC");
  EXPECT_EQ(FromPlatform("\x03\x99"), "\xE2\x84\xA2");
  EXPECT_EQ(FromPlatform("\x03\x85"), "\xE2\x80\xA6");
  // A two-byte form 01 x stands for the one-byte x.
  EXPECT_EQ(FromPlatform("\x01\x82"), FromPlatform("\x82"));
}

TEST(PlatformSet, CharacterLengthByFirstByte) {
  for (int b = 0; b < 256; ++b) {
    std::uint32_t want = 1;
    if (b >= 0x10 && b <= 0x14) want = 3;
    else if (b >= 0x01 && b <= 0x0F && b != 0x07 && b != 0x09 && b != 0x0A && b != 0x0C &&
             b != 0x0D && b != 0x0E)
      want = 2;
    EXPECT_EQ(TextLeadLength(static_cast<std::uint8_t>(b)), want) << b;
    EXPECT_EQ(TextIsLeadByte(static_cast<std::uint8_t>(b)), want > 1) << b;
  }
  EXPECT_EQ(TextCharLength(""), 0u);
  EXPECT_EQ(TextCharLength("\x10\x92"), 2u);  // cut at the end of the view
  EXPECT_EQ(TextCharLength("\x10\x92\x86z"), 3u);
}

std::string Utf8(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

// Every character the encoder writes must split where the length rule
// says, hold no zero byte after its first, and read back as itself; else
// the matchers would step into characters and line breaks would appear.
TEST(PlatformSet, EveryCharacterFollowsTheLengthRuleAndRoundTrips) {
  int failures = 0;
  auto check = [&](char32_t cp, std::uint32_t wantChars) {
    const std::string utf8 = Utf8(cp);
    const std::string platform = ToPlatform(utf8);
    std::uint32_t chars = 0;
    TextCharCount(platform.data(), static_cast<std::uint32_t>(platform.size()), &chars);
    const bool inner0 = platform.find('\0', 1) != std::string::npos;
    if (chars != wantChars || inner0 || FromPlatform(platform) != utf8) {
      if (++failures < 10) ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(cp);
    }
  };
  for (char32_t cp = 1; cp < 0x10000; ++cp) {
    if ((cp >= 0xD800 && cp < 0xE000) || cp == 0xFFFE || cp == 0xFFFF) continue;
    check(cp, 1);
  }
  for (char32_t cp = 0x10000; cp < 0x110000; cp += 0x3FF) check(cp, 2);
  EXPECT_EQ(failures, 0);
}

TEST(PlatformSet, CharCountCountsZeroBytesAndCutCharacters) {
  const std::string text = "a\0\x82\x02\xA4\x10\x92"s;  // a NUL é Α and a cut 中
  std::uint32_t chars = 0;
  ASSERT_EQ(TextCharCount(text.data(), static_cast<std::uint32_t>(text.size()), &chars), st::kOk);
  EXPECT_EQ(chars, 5u);
  ASSERT_EQ(TextCharCount(nullptr, 0, &chars), st::kOk);
  EXPECT_EQ(chars, 0u);
  EXPECT_EQ(TextCharCount(nullptr, 3, &chars), st::kBadArgument);
}

TEST(PlatformSet, BytesOfChars) {
  const std::string text = "a\x02\xA4\x10\x92\x86z"s;  // a Α 中 z, NUL-terminated
  struct Case {
    std::uint16_t chars;
    std::uint32_t limit;
    std::uint32_t want;
  } cases[] = {
      {0, kNoByteLimit, 0},   {1, kNoByteLimit, 1},     {2, kNoByteLimit, 3},
      {3, kNoByteLimit, 6},   {4, kNoByteLimit, 7},     {9, kNoByteLimit, 7},  // stops at the NUL
      {kAllChars, kNoByteLimit, 8},                                          // counts the NUL
      {3, 5, 5},  // cut by the limit
      {kAllChars, 7, 7},
  };
  for (const Case& c : cases) {
    std::uint32_t bytes = 99;
    ASSERT_EQ(TextBytesOfChars(text.c_str(), c.chars, &bytes, c.limit), st::kOk);
    EXPECT_EQ(bytes, c.want) << c.chars << " " << c.limit;
  }
  // A character cut by a NUL is not read past it.
  const char cut[] = "\x10\x92";
  std::uint32_t bytes = 0;
  ASSERT_EQ(TextBytesOfChars(cut, kAllChars, &bytes), st::kOk);
  EXPECT_EQ(bytes, 3u);
  ASSERT_EQ(TextBytesOfChars("", 1, &bytes), st::kOk);
  EXPECT_EQ(bytes, 0u);
  ASSERT_EQ(TextBytesOfChars("", kAllChars, &bytes), st::kOk);
  EXPECT_EQ(bytes, 1u);
}

TEST(PlatformSet, CodePoints) {
  std::uint32_t len = 0;
  EXPECT_EQ(TextCodePoint("\x82", &len), U'\u00E9');
  EXPECT_EQ(len, 1u);
  EXPECT_EQ(TextCodePoint("\x14\x20\xAC", &len), U'\u20AC');
  EXPECT_EQ(len, 3u);
  EXPECT_EQ(TextCodePoint(ToPlatform("\xF0\x9F\x98\x80"), &len), U'\U0001F600');
  EXPECT_EQ(len, 6u);
  EXPECT_EQ(TextCodePoint("\x10\x92", &len), U'\uFFFD');
  EXPECT_EQ(TextCodePoint("", &len), U'\0');
  EXPECT_EQ(len, 0u);
}

// The direct conversion gives what the whole text through UTF-16 gives,
// for mixed texts and for damaged ones (cut characters, stray lead bytes).
TEST(PlatformSet, DirectUtf8MatchesTheWholeTextThroughUtf16) {
  const auto throughUtf16 = [](std::string text) {
    for (std::size_t pos = 0; pos < text.size();) {
      if (text[pos] == 0) text[pos] = '\n';
      pos += TextLeadLength(static_cast<std::uint8_t>(text[pos]));
    }
    std::string out;
    IcuUtf16ToUtf8(PlatformToUtf16(text), &out);
    return out;
  };
  std::vector<std::string> texts = {"", "plain text\ttab\r\n", "a\0b"s, "caf\x82 au lait", "\x14\x20\xAC 5",
                                    "cut \x14\x20", "\x10\x92", "\x01\x76\x01\x28 x", "\x0F\x81z\x07\x1F"};
  std::mt19937 random(20);
  const char alphabet[] = {'a', ' ', '\0', '\x01', '\x03', '\x07', '\x0F', '\x10', '\x14', '\x1F', '\x20', '\x41',
                           '\x80', '\x82', '\x99', '\xAC', '\xFF'};
  for (int i = 0; i < 300; ++i) {
    std::string text(random() % 24, 'a');
    for (char& c : text) c = alphabet[random() % sizeof alphabet];
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    std::string direct;
    AppendPlatformAsUtf8(text, &direct);
    EXPECT_EQ(direct, throughUtf16(text)) << ::testing::PrintToString(text);
    EXPECT_EQ(FromPlatform(text), direct);
  }
  EXPECT_EQ(PlainPrefixLength("ab\tc\x82"), 4u);
}

// With '?' for a surrogate without its pair, the direct conversion of a
// text without zero bytes gives what the UTF-8 converter writes.
TEST(PlatformSet, DirectUtf8WithQuestionMarksMatchesTheUtf8Converter) {
  CharsetConverter utf8;
  ASSERT_EQ(CharsetConverterOpen(kCharsetUtf8, &utf8), st::kOk);
  std::vector<std::string> texts = {"plain", "lone \x14\xD8\x3D high", "lone \x14\xDE\x14", "cut \x14\xD8",
                                    "caf\x82 \x0F\x41 \x01\x76", ToPlatform("Grüße Ζωή Иван 李小龙 سارة")};
  std::mt19937 random(21);
  const char alphabet[] = {'a', ' ', '\x01', '\x0F', '\x10', '\x14', '\x14', '\x3D', '\x82', '\xD8', '\xDB', '\xDC', '\xDE'};
  for (int i = 0; i < 2000; ++i) {
    std::string text(1 + random() % 16, 'a');
    for (char& c : text) c = alphabet[random() % sizeof alphabet];
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    std::string converted(text.size() * 4 + 8, '\0');
    std::uint32_t n = static_cast<std::uint32_t>(converted.size());
    ASSERT_EQ(CharsetConvert(utf8, kConvFromPlatform, text.data(), static_cast<std::uint32_t>(text.size()),
                             converted.data(), &n), st::kOk);
    converted.resize(n);
    std::string direct;
    AppendPlatformAsUtf8(text, &direct, U'?');
    EXPECT_EQ(direct, converted) << ::testing::PrintToString(text);
  }
}

}  // namespace
}  // namespace vorta
