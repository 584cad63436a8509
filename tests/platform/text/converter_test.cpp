/*
 * Runs text through a charset converter in both directions and compares the bytes with
 * hand-written forms. Most conversion tests go through Convert, which opens a converter for one
 * id, calls CharsetConvert with a direction flag and trims the output to the reported length. The
 * platform set is the pivot: host literals pass through ToPlatform first, so the source has the
 * form the flag promises. The measuring tests call the converter functions directly, and the UTF-8
 * checks at the end use no converter at all.
 */
#include "platform/text/converter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/charset_ids.h"
#include "platform/text/text_status.h"
#include "platform/text/xlate.h"

namespace vorta {
namespace {

using namespace std::string_literals;

// Converts with a fresh converter; gives the status and the output.
Status Convert(std::uint16_t id, std::uint16_t flags, const std::string& src, std::string* out,
               std::uint32_t cap = 4096) {
  CharsetConverter conv;
  Status status = CharsetConverterOpen(id, &conv);
  // On a failed open the caller's string is left untouched, so a test of that path can't read
  // anything from it.
  if (status != st::kOk) return status;
  out->assign(cap, '\0');
  // The length is passed both ways: it goes in as the room in the buffer and comes back as the
  // number of bytes written.
  std::uint32_t len = cap;
  status = CharsetConvert(conv, flags, src.data(), static_cast<std::uint32_t>(src.size()),
                          out->data(), &len);
  // Trims after a failed conversion too. The overflow test depends on this, as it reads the part
  // that was written before the room ran out.
  out->resize(len);
  return status;
}

// The encoded form is a std::string because UTF-16 text holds zero bytes, which a plain C string
// would end at. The UTF-8 side must therefore stay free of NULs.
struct RoundTrip {
  std::uint16_t id;
  const char* utf8;      // text the set can hold
  std::string encoded;   // its bytes in that set
};

// The kCharsetUnicode bytes are UTF-16 with the low byte first: U+20AC is AC 20, and U+1F600 is
// the pair D83D DE00, stored as 3D D8 00 DE. In the UTF-7 row, é is the 16 bits 00E9, which split
// into the six-bit values 0, 14 and 36 and give "AOk".
const RoundTrip kRoundTrips[] = {
    {kCharsetUtf8, "caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80",
     "caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80"},
    {kCharsetHost, "\xC3\xBC\xC3\x9F", "\xC3\xBC\xC3\x9F"},
    {kCharsetLatin1, "caf\xC3\xA9 \xC3\xBC\xC3\x9F \xC2\xA9", "caf\xE9 \xFC\xDF \xA9"},
    {kCharsetAscii, "plain text", "plain text"},
    {kCharsetWindows1252, "\xE2\x82\xAC \xE2\x84\xA2 \xE2\x80\xA6 \xC3\xA9",
     "\x80 \x99 \x85 \xE9"},
    {kCharsetWindows1250, "\xC4\x85\xC5\x82", "\xB9\xB3"},     // ął
    {kCharsetWindows1251, "\xD0\x96\xD0\xB0", "\xC6\xE0"},     // Жа
    {kCharsetWindows1255, "\xD7\x90\xD7\x91", "\xE0\xE1"},     // אב
    {kCharsetUnicode, "\xC3\xA9\xE2\x82\xAC\xE4\xB8\xAD\xF0\x9F\x98\x80",
     "\xE9\x00\xAC\x20\x2D\x4E\x3D\xD8\x00\xDE"s},
    {kCharsetUtf7, "caf\xC3\xA9", "caf+AOk-"},
    {kCharsetPlatform, "\xE2\x82\xAC\xC3\xA9", "\x14\x20\xAC\x82"},
};

TEST(CharsetConvert, RoundTripsBetweenThePlatformSetAndOthers) {
  for (const RoundTrip& rt : kRoundTrips) {
    // The expected platform text comes from ToPlatform, so this test proves that the two routes
    // agree; the exact platform bytes are fixed only in the kCharsetPlatform row.
    const std::string platform = ToPlatform(rt.utf8);
    std::string out;
    ASSERT_EQ(Convert(rt.id, kConvFromPlatform, platform, &out), st::kOk) << rt.id;
    EXPECT_EQ(out, rt.encoded) << rt.id;
    std::string back;
    ASSERT_EQ(Convert(rt.id, kConvToPlatform, out, &back), st::kOk) << rt.id;
    EXPECT_EQ(back, platform) << rt.id;
    // Starts again from the encoded bytes, not from the platform text, so this checks the direct
    // way to UTF-8. Convert refills the string, so nothing of the previous result remains.
    ASSERT_EQ(Convert(rt.id, kConvToUtf8, out, &back), st::kOk) << rt.id;
    EXPECT_EQ(back, rt.utf8) << rt.id;
  }
}

TEST(CharsetConvert, DirectionMatters) {
  // UTF-8 bytes taken as platform text are other characters: é is C3 A9,
  // which in the platform set are two Latin-1 letters.
  const std::string utf8 = "\xC3\xA9";
  std::string out;
  ASSERT_EQ(Convert(kCharsetUtf8, kConvFromPlatform, utf8, &out), st::kOk);
  EXPECT_NE(out, utf8);
  // Read as UTF-8, the same two bytes are one character, which the platform set holds in the
  // single byte 82.
  ASSERT_EQ(Convert(kCharsetUtf8, kConvToPlatform, utf8, &out), st::kOk);
  EXPECT_EQ(out, "\x82");
  // The per-character flag word goes the same way as 0x90.
  ASSERT_EQ(Convert(kCharsetUtf8, kConvCharToUtf8, "\x82", &out), st::kOk);
  EXPECT_EQ(out, utf8);
}

TEST(CharsetConvert, FlagWordsAndHandles) {
  std::string out;
  // A flag word must name one direction: none at all and two at once are both refused with the
  // same status.
  EXPECT_EQ(Convert(kCharsetUtf8, 0, "a", &out), st::kConvertFlags);
  EXPECT_EQ(Convert(kCharsetUtf8, kConvFromPlatform | kConvToPlatform, "a", &out),
            st::kConvertFlags);
  CharsetConverter closed;
  std::uint32_t len = 4;
  char dst[4];
  EXPECT_EQ(CharsetConvert(closed, kConvFromPlatform, "a", 1, dst, &len), st::kBadHandle);
  CharsetConverter conv;
  ASSERT_EQ(CharsetConverterOpen(kCharsetLatin1, &conv), st::kOk);
  EXPECT_EQ(conv.id(), kCharsetLatin1);
  // A freed converter must act like one that was never opened: it is no longer valid and gives the
  // same bad-handle status as above.
  CharsetConverterFree(&conv);
  EXPECT_FALSE(conv.valid());
  EXPECT_EQ(CharsetConvert(conv, kConvFromPlatform, "a", 1, dst, &len), st::kBadHandle);
}

TEST(CharsetConvert, UnsupportedIdsFailAndSupportedOnesOpen) {
  // A failed open must also leave the converter invalid, so that a caller who overlooks the status
  // can't convert with it.
  for (std::uint16_t id : {0, 3299, 2816, 3314, 3338, 12345}) {
    CharsetConverter conv;
    EXPECT_EQ(CharsetConverterOpen(id, &conv), st::kCharsetUnsupported) << id;
    EXPECT_FALSE(conv.valid());
  }
  for (std::uint16_t id : {171, 32, 31, 170, 80, 81, 82, 85, 160, 256, 257, 258, 65535, 26, 27,
                           3276, 3301, 3303, 3308, 3358}) {
    CharsetConverter conv;
    EXPECT_EQ(CharsetConverterOpen(id, &conv), st::kOk) << id;
  }
}

TEST(CharsetConvert, MissingCharactersBecomeQuestionMarks) {
  std::string out;
  // The literal is split before "b" because b is a hex digit and would otherwise be read as part
  // of the escape. The character takes three bytes in the source yet gives one question mark, so
  // replacement goes by character, not by byte.
  ASSERT_EQ(Convert(kCharsetLatin1, kConvFromPlatform, ToPlatform("a\xE4\xB8\xAD" "b"), &out),
            st::kOk);
  EXPECT_EQ(out, "a?b");
  ASSERT_EQ(Convert(kCharsetAscii, kConvFromPlatform, ToPlatform("\xC3\xA9"), &out), st::kOk);
  EXPECT_EQ(out, "?");
}

TEST(CharsetConvert, ZeroBytesAndEmptyInput) {
  std::string out;
  // The s suffix keeps the zero byte in the string. Conversion goes by the length passed in, so
  // the byte is copied and the é after it is still converted.
  ASSERT_EQ(Convert(kCharsetUtf8, kConvFromPlatform, "a\0\x82"s, &out), st::kOk);
  EXPECT_EQ(out, "a\0\xC3\xA9"s);
  ASSERT_EQ(Convert(kCharsetUtf8, kConvFromPlatform, "", &out), st::kOk);
  EXPECT_EQ(out, "");
}

TEST(CharsetConvert, OverflowKeepsWholeCharacters) {
  std::string out;
  // 中 is three bytes in UTF-8: four bytes of room hold one.
  EXPECT_EQ(Convert(kCharsetUtf8, kConvFromPlatform, ToPlatform("\xE4\xB8\xAD\xE6\x96\x87"), &out,
                    4),
            st::kBufferTooSmall);
  // The second character would need bytes 4 to 6, so the fourth byte of room stays unused and the
  // reported length is 3.
  EXPECT_EQ(out, "\xE4\xB8\xAD");
  EXPECT_EQ(Convert(kCharsetUnicode, kConvFromPlatform, "abc", &out, 5), st::kBufferTooSmall);
  // Each letter takes two bytes here, so five bytes hold two letters and the odd byte is not
  // filled.
  EXPECT_EQ(out, "a\0b\0"s);
  // Into the platform set, € takes three bytes.
  EXPECT_EQ(Convert(kCharsetUtf8, kConvToPlatform, "a\xE2\x82\xAC", &out, 3),
            st::kBufferTooSmall);
  // One byte is used by the letter and two are left, which is too few for the three-byte form, so
  // no part of it is written.
  EXPECT_EQ(out, "a");
  EXPECT_EQ(Convert(kCharsetUtf8, kConvFromPlatform, "abc", &out, 0), st::kBufferTooSmall);
  EXPECT_EQ(out, "");
}

TEST(CharsetMeasure, BytesOfCharsInTheConvertersSet) {
  // A plain count stops before the terminator, while kAllChars includes it: the first text has
  // characters of 1, 2, 3 and 1 bytes, so a count of 9 gives 7 and kAllChars gives 8. The value
  // 65534 is still a plain count, hence 4 for "caf\xE9". A surrogate pair counts as one character,
  // so two characters take 2 + 4 bytes.
  struct Case {
    std::uint16_t id;
    std::string text;  // NUL-terminated in its set
    std::uint16_t chars;
    std::uint32_t want;
  } cases[] = {
      {kCharsetUtf8, "a\xC3\xA9\xE4\xB8\xAD" "b\0"s, 3, 6},
      {kCharsetUtf8, "a\xC3\xA9\xE4\xB8\xAD" "b\0"s, 9, 7},          // stops at the NUL
      {kCharsetUtf8, "a\xC3\xA9\xE4\xB8\xAD" "b\0"s, kAllChars, 8},  // counts the NUL
      {kCharsetUnicode, "a\0\xE9\0\0\0"s, kAllChars, 6},             // two-byte NUL
      {kCharsetUnicode, "a\0\x3D\xD8\x00\xDE\0\0"s, 2, 6},           // a surrogate pair
      {kCharsetLatin1, "caf\xE9\0"s, 65534, 4},
      {kCharsetPlatform, "\x10\x92\x86\x82\0"s, 1, 3},
  };
  for (const Case& c : cases) {
    CharsetConverter conv;
    ASSERT_EQ(CharsetConverterOpen(c.id, &conv), st::kOk);
    std::uint32_t bytes = 0;
    ASSERT_EQ(CharsetBytesOfChars(conv, c.text.data(), c.chars, &bytes,
                                  static_cast<std::uint32_t>(c.text.size())),
              st::kOk);
    EXPECT_EQ(bytes, c.want) << c.id << " " << c.chars;
  }
  // Without a limit the walk still ends at the terminator.
  CharsetConverter conv;
  ASSERT_EQ(CharsetConverterOpen(kCharsetUtf8, &conv), st::kOk);
  std::uint32_t bytes = 0;
  // The terminator that the compiler adds to the literal ends this walk: two bytes for é and one
  // for the NUL.
  ASSERT_EQ(CharsetBytesOfChars(conv, "\xC3\xA9", kAllChars, &bytes), st::kOk);
  EXPECT_EQ(bytes, 3u);
}

TEST(CharsetMeasure, WholeCharactersWithinALimit) {
  // The result is bounded by both the text size and the limit, then lowered to the last character
  // boundary. With "ab" and a three-byte character, a limit of 4 gives 2 and a limit of 5 gives 5.
  struct Case {
    std::uint16_t id;
    std::string text;
    std::uint32_t max;
    std::uint32_t want;
  } cases[] = {
      {kCharsetUtf8, "ab\xE4\xB8\xAD" "c", 4, 2},  // 中 would be cut
      {kCharsetUtf8, "ab\xE4\xB8\xAD" "c", 5, 5},
      {kCharsetUtf8, "ab\xE4\xB8", 9, 2},         // cut at the end of the text
      {kCharsetUtf8, "\xE4\xB8\xAD", 2, 0},
      {kCharsetUnicode, "a\0b\0"s, 3, 2},
      {kCharsetPlatform, "a\x10\x92\x86", 3, 1},
      {kCharsetPlatform, "a\0b"s, 9, 3},          // a zero byte is a character
  };
  for (const Case& c : cases) {
    CharsetConverter conv;
    ASSERT_EQ(CharsetConverterOpen(c.id, &conv), st::kOk);
    // Starts at a value that no case expects, so that the case wanting 0 shows the result was
    // really written.
    std::uint32_t bytes = 99;
    ASSERT_EQ(CharsetWholeCharBytes(conv, c.text.data(), static_cast<std::uint32_t>(c.text.size()),
                                    c.max, &bytes),
              st::kOk);
    EXPECT_EQ(bytes, c.want) << c.id << " " << c.max;
  }
}

// Well-formed UTF-8 is exactly the text that decoding as UTF-8 gives back
// byte for byte: checked over the edges of each sequence length
// (overlong forms, surrogates, the last code point and past it, cut and
// stray continuation bytes) and over random bytes.
TEST(Utf8Check, WellFormedIsWhatDecodingKeeps) {
  std::vector<std::string> cases = {
      "", "plain ASCII", "Gr\xC3\xBC\xC3\x9F Gott", "\xCE\xB1\xCE\xBB\xCF\x86\xCE\xB1", "\xD0\x9C\xD0\xB8\xD1\x80",
      "\xE4\xB8\xAD\xE6\x96\x87", "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", "\xF0\x9F\x98\x80", "nul\0inside"s,
      "\xC0\x80", "\xC1\xBF", "\xC2\x80", "\xDF\xBF", "\xE0\x9F\xBF", "\xE0\xA0\x80", "\xED\x9F\xBF",
      "\xED\xA0\x80", "\xED\xBF\xBF", "\xEE\x80\x80", "\xEF\xBF\xBF", "\xF0\x8F\xBF\xBF", "\xF0\x90\x80\x80",
      "\xF4\x8F\xBF\xBF", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xFF", "\x80", "a\xC3", "a\xE4\xB8",
      "\xF0\x9F\x98", "\xC3\xA9\xA9"};
  // A fixed seed makes the byte strings the same on each run, so a failure can be repeated. The
  // unsigned arithmetic wraps by definition.
  std::uint32_t seed = 12345;
  for (int n = 0; n < 2000; ++n) {
    std::string bytes;
    for (int k = 0; k < 6; ++k) {
      seed = seed * 1103515245 + 12345;
      const auto b = static_cast<char>(seed >> 16);
      // Mostly the bytes that start or go on a sequence.
      bytes += (seed & 0x100) != 0 ? static_cast<char>(0x80 | (b & 0x3F)) : static_cast<char>(0xC0 | (b & 0x3F));
    }
    cases.push_back(bytes);
  }
  for (const std::string& bytes : cases) {
    std::string decoded;
    // Decoding must succeed on malformed bytes as well, since damage is to show as changed text
    // and not as a failure.
    ASSERT_TRUE(DecodeNamedCharsetToUtf8("UTF-8", bytes, &decoded));
    // Compares two truth values, so the check fails both when damaged text is accepted and when
    // good text is refused.
    EXPECT_EQ(WellFormedUtf8(bytes), decoded == bytes) << testing::PrintToString(bytes);
  }
}

TEST(Utf8Check, NamesOfUtf8) {
  for (const char* name : {"UTF-8", "utf-8", "utf8", "UTF8", "unicode-1-1-utf-8"}) EXPECT_TRUE(NamesUtf8(name)) << name;
  for (const char* name : {"", "ISO-8859-1", "windows-1251", "UTF-16LE", "shift_jis", "no-such-set"})
    EXPECT_FALSE(NamesUtf8(name)) << name;
}

}  // namespace
}  // namespace vorta
