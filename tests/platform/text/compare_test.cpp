#include "platform/text/compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/text/xlate.h"

namespace vorta {
namespace {

constexpr std::uint16_t kNone = 0;
constexpr std::uint16_t kAccents = kTextRespectAccents;
constexpr std::uint16_t kCase = kTextRespectCase;
constexpr std::uint16_t kBoth = kTextRespectAccents | kTextRespectCase;

// The plain key of `text` appended to `out`; false, with nothing appended,
// for text that has none.
bool AppendPlainCollationKey(std::string_view text, std::uint32_t flags, std::string* out) {
  const std::size_t at = out->size();
  out->resize(at + PlainCollationKeyRoom(text.size(), flags));
  const std::size_t n = WritePlainCollationKey(text, flags, out->data() + at);
  out->resize(n == kNotPlainKey ? at : at + n);
  return n != kNotPlainKey;
}

TEST(TextCompareChars, CaseAndAccentFlags) {
  struct Case {
    const char* a;
    const char* b;
    bool equalNone, equalAccents, equalCase, equalBoth;
  } cases[] = {
      {"a", "a", true, true, true, true},
      {"a", "A", true, true, false, false},
      {"e", "\xC3\xA9", true, false, true, false},          // e é
      {"E", "\xC3\xA9", true, false, false, false},         // E é
      {"\xC3\x89", "\xC3\xA9", true, true, false, false},   // É é
      {"\xCE\xB1", "\xCE\x91", true, true, false, false},   // α Α
      {"\xE4\xB8\xAD", "\xE6\x96\x87", false, false, false, false},  // 中 文
      {"a", "b", false, false, false, false},
      {"\x01", "\x02", false, false, false, false},         // ignorable controls differ
      {"\xE2\x82\xAC", "\xE2\x82\xAC", true, true, true, true},
  };
  for (const Case& c : cases) {
    const std::string a = ToPlatform(c.a);
    const std::string b = ToPlatform(c.b);
    EXPECT_EQ(TextCompareChars(a, b, kNone) == 0, c.equalNone) << c.a << " " << c.b;
    EXPECT_EQ(TextCompareChars(a, b, kAccents) == 0, c.equalAccents) << c.a << " " << c.b;
    EXPECT_EQ(TextCompareChars(a, b, kCase) == 0, c.equalCase) << c.a << " " << c.b;
    EXPECT_EQ(TextCompareChars(a, b, kBoth) == 0, c.equalBoth) << c.a << " " << c.b;
  }
  // Only the first character of each text is compared.
  EXPECT_EQ(TextCompareChars(ToPlatform("ax"), ToPlatform("Ay"), kNone), 0);
}

TEST(TextWordSeparator, LettersDigitsAndMarksAreWordCharacters) {
  for (const char* word : {"a", "Z", "7", "_", "\xC3\xA9", "\xCE\xA9", "\xE4\xB8\xAD"}) {
    EXPECT_FALSE(TextIsWordSeparator(ToPlatform(word))) << word;
  }
  for (const char* sep : {" ", ",", ".", "-", "\t", "\n", "\xE2\x82\xAC", "\xE2\x80\xA6"}) {
    EXPECT_TRUE(TextIsWordSeparator(ToPlatform(sep))) << sep;
  }
  EXPECT_TRUE(TextIsWordSeparator(std::string(1, '\0')));
  EXPECT_TRUE(TextIsWordSeparator(""));
}

TEST(TextCharClasses, AgreeWithAsciiAndExtendBeyond) {
  for (int c = 0; c < 0x80; ++c) {
    const std::string ch = ToPlatform(std::string(1, static_cast<char>(c)));
    const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    EXPECT_EQ(TextCharIs(ch, CharClass::Letter), alpha) << c;
    EXPECT_EQ(TextCharIs(ch, CharClass::Digit), digit) << c;
    EXPECT_EQ(TextCharIs(ch, CharClass::LetterOrDigit), alpha || digit) << c;
    EXPECT_EQ(TextCharIs(ch, CharClass::Control), c < 0x20 || c == 0x7F) << c;
    EXPECT_EQ(TextCharIs(ch, CharClass::Printable), c >= 0x20 && c < 0x7F) << c;
  }
  EXPECT_TRUE(TextCharIs(ToPlatform("\xC3\xA9"), CharClass::Letter));
  EXPECT_TRUE(TextCharIs(ToPlatform("\xE4\xB8\xAD"), CharClass::LetterOrDigit));
  EXPECT_FALSE(TextCharIs(ToPlatform("\xE2\x82\xAC"), CharClass::Letter));
  EXPECT_TRUE(TextCharIs(ToPlatform("\xE2\x82\xAC"), CharClass::Printable));
  EXPECT_TRUE(TextCharIs("\t", CharClass::Space));
  EXPECT_FALSE(TextCharIs("", CharClass::Letter));
}

std::vector<std::string> Sorted(std::vector<std::string> words, std::uint32_t flags) {
  for (std::string& w : words) w = ToPlatform(w);
  std::stable_sort(words.begin(), words.end(), [flags](const std::string& a, const std::string& b) {
    return TextCollate(a, b, flags) < 0;
  });
  for (std::string& w : words) w = FromPlatform(w);
  return words;
}

TEST(TextCollate, OrdersAccentsAndCaseByFlags) {
  // Accented letters sort with their base letter, not after "z" as bytes would.
  const std::vector<std::string> words = {"zebra", "\xC3\xA9t\xC3\xA9", "ete", "Ete", "apple"};
  EXPECT_EQ(Sorted(words, kNone),
            (std::vector<std::string>{"apple", "\xC3\xA9t\xC3\xA9", "ete", "Ete", "zebra"}));
  EXPECT_EQ(Sorted(words, kBoth),
            (std::vector<std::string>{"apple", "ete", "Ete", "\xC3\xA9t\xC3\xA9", "zebra"}));
  EXPECT_EQ(Sorted(words, kAccents),
            (std::vector<std::string>{"apple", "ete", "Ete", "\xC3\xA9t\xC3\xA9", "zebra"}));

  const std::string e = ToPlatform("ete"), E = ToPlatform("Ete"), ee = ToPlatform("\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(TextCollate(e, E, kNone), 0);
  EXPECT_EQ(TextCollate(e, ee, kNone), 0);
  EXPECT_EQ(TextCollate(e, E, kAccents), 0);
  EXPECT_LT(TextCollate(e, ee, kAccents), 0);
  EXPECT_LT(TextCollate(e, E, kCase), 0);
  EXPECT_EQ(TextCollate(e, ee, kCase), 0);
  EXPECT_GT(TextCollate(E, e, kBoth), 0);
  // Lengths are honoured: a prefix sorts first.
  EXPECT_LT(TextCollate(ToPlatform("ab"), ToPlatform("abc"), kBoth), 0);
  EXPECT_LT(TextCollate(ToPlatform("\xE4\xB8\xAD"), ToPlatform("\xE4\xB8\xAD\xE6\x96\x87"), kNone),
            0);
}

// Keys compared byte by byte order texts as the collation does, under
// every flag, for accents, case, prefixes, controls and non-Latin text;
// a key is appended to what the buffer holds.
TEST(TextCollationKey, OrdersAsTheCollation) {
  const std::vector<std::string> words = {"",      "a",         "A",  "ab", "abc", "\xC3\xA9t\xC3\xA9", "ete", "Ete",
                                          "e\x01", "e\x02",     "10", "9",  "\xE4\xB8\xAD", "\xE4\xB8\xAD\xE6\x96\x87"};
  const auto sign = [](int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
  for (std::uint32_t flags : {kNone, kAccents, kCase, kBoth})
    for (const std::string& a : words)
      for (const std::string& b : words) {
        const std::string pa = ToPlatform(a), pb = ToPlatform(b);
        std::string ka = "prefix", kb;
        AppendTextCollationKey(pa, flags, &ka);
        AppendTextCollationKey(pb, flags, &kb);
        EXPECT_EQ(sign(ka.substr(6).compare(kb)),
                  sign(TextCollate(pa, pb, flags)))
            << a << " / " << b << " flags " << flags;
      }
}

// Plain keys order plain texts as the collation does, under every flag:
// every pair of plain characters, then texts of a few characters each, with
// case, blanks, punctuation, digits, controls and prefixes. Other text gets
// no plain key.
TEST(TextCollationKey, PlainKeysOrderAsTheCollation) {
  std::vector<std::string> texts;
  for (int c = 0; c < 0x80; ++c)
    if ((c >= 0x20) || c == '\t' || c == '\n' || c == '\r') texts.emplace_back(1, static_cast<char>(c));
  const std::vector<std::string> pieces = {"a", "A", "b", "Z", "0", "9", " ", "-", "_", "\t", "\x7F", ""};
  for (const std::string& x : pieces)
    for (const std::string& y : pieces)
      for (const std::string& z : {std::string("a"), std::string("B1")}) texts.push_back(x + y + z);
  const auto sign = [](int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
  for (std::uint32_t flags : {kNone, kAccents, kCase, kBoth}) {
    std::vector<std::string> keys;
    for (const std::string& t : texts) {
      std::string key = "prefix";
      ASSERT_TRUE(AppendPlainCollationKey(t, flags, &key)) << t;
      keys.push_back(key.substr(6));
    }
    for (std::size_t i = 0; i < texts.size(); ++i)
      for (std::size_t j = 0; j < texts.size(); ++j)
        ASSERT_EQ(sign(keys[i].compare(keys[j])), sign(TextCollate(texts[i], texts[j], flags)))
            << "\"" << texts[i] << "\" / \"" << texts[j] << "\" flags " << flags;
  }
  for (const std::string& other : {ToPlatform("\xC3\xA9"), ToPlatform("e\x01"), ToPlatform("\xE4\xB8\xAD"),
                                   std::string("ab\x85")}) {
    std::string key = "kept";
    EXPECT_FALSE(AppendPlainCollationKey(other, kNone, &key)) << other;
    EXPECT_EQ(key, "kept");
  }
  // A character that is not plain at every place of a longer text.
  for (std::size_t at = 0; at < 9; ++at) {
    std::string text = "abcdefghi";
    text[at] = '\x85';
    std::string key = "kept";
    EXPECT_FALSE(AppendPlainCollationKey(text, kCase, &key)) << at;
    EXPECT_EQ(key, "kept");
  }
}

// A plain key is the ranks of the text's characters, then with case a 0
// byte and their case marks: a long text made of one piece over and over
// gets the piece's ranks over and over, whatever its length, and a long
// text that is not plain gets no key.
TEST(TextCollationKey, LongPlainTextsRepeatTheKeysOfTheirPieces) {
  const std::string piece = "Ab c-\x7F" "9";
  for (std::uint32_t flags : {kNone, kCase}) {
    std::string pieceKey;
    ASSERT_TRUE(AppendPlainCollationKey(piece, flags, &pieceKey));
    const std::size_t split = flags == kCase ? pieceKey.find('\0') : pieceKey.size();
    for (const std::size_t times : {std::size_t{1}, std::size_t{146}, std::size_t{147}, std::size_t{400}}) {
      std::string text, primary, marks;
      for (std::size_t i = 0; i < times; ++i) {
        text += piece;
        primary += pieceKey.substr(0, split);
        if (flags == kCase) marks += pieceKey.substr(split + 1);
      }
      std::string key = "kept";
      ASSERT_TRUE(AppendPlainCollationKey(text, flags, &key)) << times;
      EXPECT_EQ(key, "kept" + primary + (flags == kCase ? std::string(1, '\0') + marks : std::string())) << times;
    }
  }
  std::string key = "kept";
  EXPECT_FALSE(AppendPlainCollationKey(std::string(2000, 'a') + "\x85", kNone, &key));
  EXPECT_EQ(key, "kept");
}

}  // namespace
}  // namespace vorta
