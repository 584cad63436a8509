#include "files/codecs/base64.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/base/session.h"
#include "tests/files/named_text_capture.h"

namespace vorta {
namespace {

std::string Encode(const std::string& bytes, std::uint16_t mode, std::uint32_t lineBreaks) {
  std::vector<char> out(4 * bytes.size() + 64, '#');
  const std::uint32_t n = Base64Encode(out.data(), static_cast<std::uint32_t>(out.size()), bytes.data(),
                                       static_cast<std::uint32_t>(bytes.size()), nullptr, mode, lineBreaks);
  EXPECT_EQ(out[n], '\0');
  return std::string(out.data(), n);
}

TEST(Base64, EncodesWithTheModesLineLayout) {
  EXPECT_EQ(Encode("abc", 0, 0), "YWJj");
  EXPECT_EQ(Encode("abc", 0, 1), "YWJj\r\n");
  EXPECT_EQ(Encode("abc", 1, 1), "YWJj\n");
  EXPECT_EQ(Encode("abc", 7, 1), "YWJj\n");
  EXPECT_EQ(Encode(std::string(1, '\0'), 0, 0), "AA==");
  EXPECT_EQ(Encode(std::string(2, '\0'), 0, 0), "AAA=");
  const std::string b57(57, 'x'), b58(58, 'x'), b108(108, 'x');
  const std::string line76 = Encode(b57, 0, 0);
  ASSERT_EQ(line76.size(), 76u);
  EXPECT_EQ(Encode(b57, 0, 1), line76 + "\r\n");
  const std::string two = Encode(b58, 0, 1);
  EXPECT_EQ(two.size(), 84u);
  EXPECT_EQ(two.substr(78), "eA==\r\n");
  const std::string folded = Encode(b108, 2, 1);
  const std::string line72 = Encode(std::string(54, 'x'), 0, 0);
  EXPECT_EQ(folded, line72 + "\n " + line72 + "\n");
  EXPECT_EQ(Encode(b108, 2, 0), Encode(b108, 0, 0));  // no line breaks: no folding
}

// The pair table may be built ahead of the first encoding, as often as
// asked; the digits stay those of the standard alphabet.
TEST(Base64, PairTableBuiltAheadGivesTheStandardDigits) {
  BuildBase64PairTable();
  BuildBase64PairTable();
  EXPECT_EQ(Encode("Grüße Ωμέγα 😀", 0, 0), "R3LDvMOfZSDOqc68zq3Os86xIPCfmIA=");
  std::string every;
  for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
  EXPECT_EQ(Encode(every, 0, 0).substr(0, 8), "AAECAwQF");
}

TEST(Base64, JsonModeEscapesSlashesAndLineEnds) {
  const std::string ones("\xFF\xFF\xFF", 3);
  EXPECT_EQ(Encode(ones, 3, 1), "\\/\\/\\/\\/\\r\\n");
  EXPECT_EQ(Encode(ones, 3, 0), "\\/\\/\\/\\/");  // slashes even without line breaks
  char out[64];
  EXPECT_EQ(Base64Encode(out, sizeof out, ones.data(), 3, nullptr, 3, 1), 12u);
}

TEST(Base64, FileOutputAndBounds) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(Base64Encode(nullptr, 0, "abc", 3, f, 0, 1), 0u);
  std::rewind(f);
  char got[16] = {};
  std::fread(got, 1, sizeof got - 1, f);
  EXPECT_STREQ(got, "YWJj\r\n");
  std::fclose(f);
  char small[6];
  std::memset(small, '#', sizeof small);
  EXPECT_EQ(Base64Encode(small, 6, "abc", 3, nullptr, 0, 1), 0u);  // 6 + NUL needs 7
  EXPECT_STREQ(small, "");
  EXPECT_EQ(Base64Encode(small, 6, "abc", 3, nullptr, 0, 0), 4u);
  EXPECT_EQ(Base64Encode(nullptr, 0, "abc", 3, nullptr, 0, 0), 0u);
  EXPECT_EQ(Base64Encode(small, 6, nullptr, 3, nullptr, 0, 0), 0u);
  EXPECT_EQ(Base64Encode(small, 6, "abc", 0, nullptr, 0, 0), 0u);
}

TEST(Base64, LengthsAreExactOrSafe) {
  EXPECT_EQ(Base64EncodedLength(57, 1, 1), 77u);
  EXPECT_EQ(Base64EncodedLength(57, 0, 1), 78u);
  EXPECT_EQ(Base64EncodedLength(57, 0, 0), 76u);
  std::mt19937 rng(7);
  for (int i = 0; i < 200; ++i) {
    std::string bytes(rng() % 400 + 1, '\0');
    for (auto& c : bytes) c = static_cast<char>(rng());
    for (std::uint16_t mode : {0, 1, 2, 3}) {
      for (std::uint32_t flag : {0u, 1u}) {
        const std::string text = Encode(bytes, mode, flag);
        const auto n = static_cast<std::uint32_t>(bytes.size());
        EXPECT_EQ(Base64TextLength(bytes.data(), n, mode, flag), text.size());
        if (mode == 3) {
          EXPECT_GE(Base64EncodedLength(n, mode, flag), text.size());
        } else {
          EXPECT_EQ(Base64EncodedLength(n, mode, flag), text.size()) << mode << flag << n;
        }
      }
    }
  }
  EXPECT_EQ(Base64TextLength(nullptr, 3, 0, 0), 0u);
}

TEST(Base64, WrapsEncodedText) {
  const std::string bytes(100, 'q');
  const std::string flat = Encode(bytes, 0, 0);
  for (std::uint16_t mode : {0, 1, 2, 3}) {
    std::vector<char> out(512);
    const std::uint32_t n = WrapBase64Text(out.data(), 512, flat.data(), static_cast<std::uint32_t>(flat.size()),
                                           nullptr, mode, 1);
    EXPECT_EQ(std::string(out.data(), n), Encode(bytes, mode, 1)) << mode;
  }
}

TEST(Base64, WrapsControlBytesWhole) {
  // In the JSON mode each control byte takes six characters: a line of them
  // once ran past the line buffer.
  std::string text;
  for (int c = 0; c < 64; ++c) text += static_cast<char>(c);
  std::vector<char> out(2048);
  const std::uint32_t n = WrapBase64Text(out.data(), 2048, text.data(), static_cast<std::uint32_t>(text.size()),
                                         nullptr, 3, 1);
  const std::string wrapped(out.data(), n);
  EXPECT_EQ(wrapped.substr(0, 12), "\\u0000\\u0001");
  EXPECT_EQ(wrapped.substr(wrapped.size() - 4), "\\r\\n");
}

std::string Decode(const std::string& text, std::uint32_t capacity = 64) {
  std::vector<std::uint8_t> out(capacity + 1, 0xEE);
  const std::uint32_t n = Base64Decode(text.data(), out.data(), static_cast<std::uint32_t>(text.size()), capacity);
  EXPECT_EQ(out[capacity], 0xEE);
  return std::string(reinterpret_cast<char*>(out.data()), n);
}

TEST(Base64, DecodesLeniently) {
  EXPECT_EQ(Decode("QQ=="), "A");
  EXPECT_EQ(Decode("  QQ==\r\n"), "A");
  EXPECT_EQ(Decode(",QQ=="), "A");
  EXPECT_EQ(Decode("YW\r\nJj"), "abc");
  EXPECT_EQ(Decode("QQ==QQ=="), "AA");  // each padded group stands alone
  EXPECT_EQ(Decode("no digits?").size(), 6u);  // its letters are digits
  EXPECT_EQ(Decode("*** ..."), "");
  EXPECT_EQ(Decode("\xC3\xA9=="), "");
  EXPECT_EQ(Decode("YWJjZGVm", 4), "abcd");
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  for (std::uint16_t mode : {0, 1, 2}) EXPECT_EQ(Decode(Encode(all, mode, 1), 300), all);
  EXPECT_EQ(Base64DigitValue('A'), 0);
  EXPECT_EQ(Base64DigitValue('/'), 63);
  EXPECT_EQ(Base64DigitValue('='), -2);
  EXPECT_EQ(Base64DigitValue('*'), -1);
  EXPECT_EQ(Base64DigitValue('\xC3'), -1);
}

// The decoder takes four digits at a time where it can: over texts with
// line ends, stray characters and padding at any place, and every room, it
// answers what a reading of one character at a time answers.
TEST(Base64, DecodingByGroupsMatchesOneCharacterAtATime) {
  const auto oneByOne = [](const std::string& text, std::uint32_t capacity) {
    std::string out;
    std::uint32_t acc = 0;
    int bits = 0;
    std::size_t i = 0;
    while (i < text.size() && Base64DigitValue(text[i]) == -1) ++i;
    for (; i < text.size() && out.size() < capacity; ++i) {
      const int v = Base64DigitValue(text[i]);
      if (v == -2) {
        acc = 0;
        bits = 0;
      } else if (v >= 0) {
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
          bits -= 8;
          out += static_cast<char>(acc >> bits);
          acc &= (1u << bits) - 1;
        }
      }
    }
    return out;
  };
  std::mt19937 rng(11);
  const std::string noise = "\r\n =*\xC3";
  for (int round = 0; round < 400; ++round) {
    std::string bytes(rng() % 200, '\0');
    for (auto& c : bytes) c = static_cast<char>(rng());
    std::string text = Encode(bytes, static_cast<std::uint16_t>(rng() % 3), rng() % 2);
    for (int k = rng() % 6; k > 0 && !text.empty(); --k) text.insert(rng() % text.size(), 1, noise[rng() % noise.size()]);
    const auto capacity = static_cast<std::uint32_t>(rng() % 2 == 0 ? 400 : rng() % 160);
    SCOPED_TRACE(text);
    EXPECT_EQ(Decode(text, capacity), oneByOne(text, capacity));
  }
}

TEST(Base64, NamedTextMatchesTheBufferForm) {
  std::string bytes(100000, '\0');
  std::mt19937 rng(3);
  for (auto& c : bytes) c = static_cast<char>(rng());
  for (std::uint16_t mode : {0, 1}) {
    auto s = testing::BufferSession();
    ASSERT_NE(s, nullptr);
    const std::uint32_t n = Base64EncodeToNamedText(s.get(), bytes.data(), static_cast<std::uint32_t>(bytes.size()),
                                                    "Out", mode, 1);
    const std::string want = Encode(bytes, mode, 1);
    EXPECT_EQ(n, want.size());
    EXPECT_EQ(testing::NamedText(s.get(), "Out"), want);
    EXPECT_EQ(s->ConvertText[0], '\0');
  }
  auto s = testing::BufferSession();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Base64EncodeToNamedText(s.get(), "ab", 2, "Out", 0, 0), 4u);
  EXPECT_EQ(testing::NamedText(s.get(), "Out"), "YWI=");
  EXPECT_EQ(Base64EncodeToNamedText(s.get(), nullptr, 2, "Out", 0, 0), 0u);
  auto refusing = testing::RefusingSession();
  EXPECT_EQ(Base64EncodeToNamedText(refusing.get(), "ab", 2, "Out", 0, 0), 0u);
}

}  // namespace
}  // namespace vorta
