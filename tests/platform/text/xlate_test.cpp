/*
 * Translates text in place between the host form, which is UTF-8 here, and the platform set, with
 * the caller giving the text length and the size of the whole buffer. Each test gets a handle
 * opened by the fixture and passes it to both directions. Results are compared with ToPlatform and
 * FromPlatform or with literal bytes. The failure test also checks that a refused call changes
 * neither the text nor the length.
 */
#include "platform/text/xlate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/text/text_status.h"

namespace vorta {
namespace {

using namespace std::string_literals;

// Host texts that differ from their platform form, so that a translation
// in the wrong direction (or none) shows.
const char* const kHostTexts[] = {
    "caf\xC3\xA9 \xC3\xBC\xC3\x9F",                         // café üß
    "\xE2\x82\xAC 5 \xE2\x84\xA2 \xE2\x80\xA6",              // € 5 ™ …
    "\xCE\x91\xCE\xB2\xCE\xB3 \xCF\x89",                     // Αβγ ω
    "\xE4\xB8\xAD\xE6\x96\x87 \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",  // 中文 日本語
    "smile \xF0\x9F\x98\x80",                                // emoji
    "line1\nline2\ttab",
};

class XlateTest : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp makes the test framework skip the test body, so no test runs with an
  // unopened handle.
  void SetUp() override { ASSERT_EQ(XlateOpen(&h_), st::kOk); }
  XlateHandle h_;
};

TEST_F(XlateTest, RoundTripsThroughThePlatformSet) {
  for (const char* host : kHostTexts) {
    const std::size_t hostLen = std::strlen(host);
    // The filler is not zero, so the NUL found after the text below must have been written by the
    // call.
    std::vector<char> buf(256, 'X');
    std::memcpy(buf.data(), host, hostLen);
    std::uint32_t len = 0;
    ASSERT_EQ(XlateHostToPlatform(h_, buf.data(), static_cast<std::uint32_t>(hostLen),
                                  static_cast<std::uint32_t>(buf.size()), &len),
              st::kOk);
    const std::string platform(buf.data(), len);
    EXPECT_EQ(platform, ToPlatform(host));
    const std::string_view hostView(host);
    // Pure ASCII text, such as the last sample, has the same bytes in both sets, so a difference
    // is demanded just for texts with high bytes.
    if (std::any_of(hostView.begin(), hostView.end(),
                    [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
      EXPECT_NE(platform, host);
    }
    EXPECT_EQ(buf[len], '\0');
    ASSERT_EQ(XlatePlatformToHost(h_, buf.data(), len, static_cast<std::uint32_t>(buf.size()),
                                  &len),
              st::kOk);
    EXPECT_EQ(std::string(buf.data(), len), host);
  }
}

TEST_F(XlateTest, LengthZeroTranslatesUpToTheNulAndCountsIt) {
  char buf[32] = "caf\xC3\xA9";
  std::uint32_t len = 0;
  ASSERT_EQ(XlateHostToPlatform(h_, buf, 0, sizeof buf, &len), st::kOk);
  // The byte count follows the target set: é shrinks from two bytes to one here and grows back
  // below, which gives 6 with the NUL.
  EXPECT_EQ(len, 5u);  // c a f é NUL
  EXPECT_EQ(std::string(buf, len), "caf\x82\0"s);
  ASSERT_EQ(XlatePlatformToHost(h_, buf, 0, sizeof buf, &len), st::kOk);
  EXPECT_EQ(len, 6u);
  EXPECT_EQ(std::string(buf, len), "caf\xC3\xA9\0"s);
}

TEST_F(XlateTest, ZeroBytesBecomeLineFeedsOnlyTowardsTheHost) {
  std::string buf = "a\0\x82\0"s;
  buf.resize(16);
  std::uint32_t len = 0;
  ASSERT_EQ(XlatePlatformToHost(h_, buf.data(), 4, 16, &len), st::kOk);
  // Because both zero bytes turn into line feeds, this step can't be undone: the way back, checked
  // next, keeps zeros and line feeds as they are.
  EXPECT_EQ(buf.substr(0, len), "a\n\xC3\xA9\n");
  std::string back = "a\0b\n"s;
  back.resize(8);
  ASSERT_EQ(XlateHostToPlatform(h_, back.data(), 4, 8, &len), st::kOk);
  EXPECT_EQ(back.substr(0, len), "a\0b\n"s);
}

TEST_F(XlateTest, FailuresLeaveTheText) {
  // é grows from one byte to two: no room.
  char small[4] = {'a', '\x82', 'b', 'c'};
  std::uint32_t len = 77;
  // The result would need five bytes in a buffer of four. The odd starting length shows that a
  // failure leaves the output length alone.
  EXPECT_EQ(XlatePlatformToHost(h_, small, 4, 4, &len), st::kBufferTooSmall);
  EXPECT_EQ(std::string(small, 4), "a\x82" "bc");
  EXPECT_EQ(len, 77u);
  // Length 0 with no NUL in the buffer.
  EXPECT_EQ(XlateHostToPlatform(h_, small, 0, 4, &len), st::kBadArgument);
  EXPECT_EQ(XlateHostToPlatform(h_, small, 5, 4, &len), st::kBadArgument);
  // Over the limit.
  std::string big(70000, 'a');
  EXPECT_EQ(XlateHostToPlatform(h_, big.data(), 65536, 70000, &len), st::kTooLarge);
  EXPECT_EQ(XlateHostToPlatform(h_, big.data(), 65535, 70000, &len), st::kOk);
  EXPECT_EQ(len, 65535u);
  // 65,535 bytes of é are too many once translated to the host.
  std::string wide(65535, '\x82');
  // The buffer has room for the 131,070 bytes of the result, so the failure below comes from the
  // size limit and not from lack of space.
  wide.resize(140000);
  EXPECT_EQ(XlatePlatformToHost(h_, wide.data(), 65535, 140000, &len), st::kTooLarge);
  // A closed handle.
  XlateHandle closed;
  EXPECT_EQ(XlateHostToPlatform(closed, big.data(), 3, 10, &len), st::kBadHandle);
  XlateClose(&h_);
  EXPECT_EQ(XlatePlatformToHost(h_, big.data(), 3, 10, &len), st::kBadHandle);
}

TEST_F(XlateTest, MalformedInputIsReplacedNotDropped) {
  std::string buf = "a\xC3"s;  // UTF-8 cut after a lead byte
  buf.resize(16);
  std::uint32_t len = 0;
  ASSERT_EQ(XlateHostToPlatform(h_, buf.data(), 2, 16, &len), st::kOk);
  // Reading the result back lets the check name U+FFFD by its UTF-8 bytes without spelling out its
  // platform form.
  EXPECT_EQ(FromPlatform(buf.substr(0, len)), "a\xEF\xBF\xBD");
  // The lead byte 10 announces three bytes but two are present; the cut character becomes a single
  // replacement character, not one for each byte.
  std::string cut = "a\x10\x92"s;  // platform text cut inside a character
  cut.resize(16);
  ASSERT_EQ(XlatePlatformToHost(h_, cut.data(), 3, 16, &len), st::kOk);
  EXPECT_EQ(cut.substr(0, len), "a\xEF\xBF\xBD");
}

}  // namespace
}  // namespace vorta
