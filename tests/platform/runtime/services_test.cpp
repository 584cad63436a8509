// The context's services as a module calls them, without a module.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/runtime/utf16.h"
#include "tests/support/test_host.h"

namespace vorta {
namespace {

class ServicesTest : public ::testing::Test {
 protected:
  TestHost host;
  RsxContext* ctx = host.context();
  const RsxServices& rt = *host.context()->services;
};

TEST_F(ServicesTest, ContextCarriesVersionAndServiceTable) {
  EXPECT_EQ(ctx->version, kRsxInterfaceVersion);
  EXPECT_EQ(ctx->size, sizeof(RsxContext));
  EXPECT_EQ(rt.size, sizeof(RsxServices));
}

TEST_F(ServicesTest, StringsRoundTripAndCutAtCharacters) {
  const std::string text = "h\xC3\xA9llo \xF0\x9F\x98\x80";  // é (2 bytes), an emoji (4 bytes)
  RsxString s = rt.makeString(ctx, text.c_str(), kRsxToNul, kRsxModeText);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(std::u16string(s), Utf8ToUtf16(text));
  EXPECT_EQ(rt.stringLength(ctx, s), text.size());
  struct Case {
    std::uint32_t length;
    const char* want;
  };
  const Case cases[] = {
      {kRsxToNul, "h\xC3\xA9llo \xF0\x9F\x98\x80"},
      {2, "h"},            // would split é
      {3, "h\xC3\xA9"},
      {9, "h\xC3\xA9llo "},  // would split the emoji
      {0, ""},
  };
  for (const Case& c : cases) {
    char* t = rt.textOfString(ctx, s, c.length, kRsxModeText);
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t, c.want) << c.length;
    rt.release(ctx, t);
  }
  // An explicit length takes that many bytes, NULs included.
  RsxString part = rt.makeString(ctx, "abc\0def", 7, kRsxModeText);
  EXPECT_EQ(host.ReadString(part), std::string("abc\0def", 7));
  EXPECT_EQ(rt.stringLength(ctx, part), 7u);
  RsxString empty = rt.makeString(ctx, nullptr, kRsxToNul, kRsxModeText);
  EXPECT_EQ(host.ReadString(empty), "");
  EXPECT_EQ(rt.textOfString(ctx, nullptr, kRsxToNul, kRsxModeText), nullptr);
  EXPECT_EQ(rt.makeString(ctx, "x", 1, 5), nullptr);  // an unknown mode
  rt.release(ctx, s);
  rt.release(ctx, part);
  rt.release(ctx, empty);
  EXPECT_EQ(host.Stats().liveStrings, 0u);
  EXPECT_EQ(host.Stats().liveTexts, 0u);
}

TEST_F(ServicesTest, ReleasesOfForeignOrRepeatedBlocksAreIgnored) {
  RsxString s = rt.makeString(ctx, "once", kRsxToNul, kRsxModeText);
  rt.release(ctx, s);
  rt.release(ctx, s);  // again
  char local[8] = {};
  rt.release(ctx, local);
  rt.freeObject(ctx, local);
  EXPECT_EQ(host.Stats().badReleases, 3u);
}

TEST_F(ServicesTest, ObjectMemoryIsCountedAndCanRunOut) {
  void* a = rt.allocObject(ctx, 328);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(host.Stats().objectBlocks, 1u);
  EXPECT_EQ(host.Stats().objectBytes, 328u);
  host.FailAllocationsAfter(1);
  void* b = rt.allocObject(ctx, 16);
  EXPECT_NE(b, nullptr);
  EXPECT_EQ(rt.allocObject(ctx, 16), nullptr);
  rt.freeObject(ctx, a);
  rt.freeObject(ctx, b);
  EXPECT_EQ(host.Stats().objectBlocks, 0u);
}

TEST_F(ServicesTest, DatesFromParts) {
  RsxValue v;
  const RsxDateParts noon{2024, 2, 29, 12, 0, 0};
  ASSERT_EQ(rt.makeDate(ctx, &noon, &v), 0);
  EXPECT_EQ(v.type, rsx_type::kDate);
  EXPECT_DOUBLE_EQ(v.v.real, 45351.5);
  const RsxDateParts epoch{1899, 12, 30, 0, 0, 0};
  ASSERT_EQ(rt.makeDate(ctx, &epoch, &v), 0);
  EXPECT_DOUBLE_EQ(v.v.real, 0.0);
  EXPECT_EQ(ScriptValue::Date(45351.5).ToText(), "2024-02-29 12:00:00");
  const RsxDateParts bad[] = {{2023, 2, 29, 0, 0, 0}, {2024, 13, 1, 0, 0, 0}, {2024, 1, 1, 24, 0, 0}, {0, 1, 1, 0, 0, 0}};
  for (const RsxDateParts& p : bad) EXPECT_EQ(rt.makeDate(ctx, &p, &v), st::kRtBadDate) << p.year << "-" << p.month;
}

TEST_F(ServicesTest, ErrorTrapsNestAndCatchTheFirstError) {
  RsxTrap outer;
  RsxTrap inner;
  rt.trapEnter(ctx, &outer);
  rt.trapEnter(ctx, &inner);
  EXPECT_EQ(inner.outer, &outer);
  rt.raiseError(ctx, 20023, "first");
  rt.raiseError(ctx, 20024, "second");
  EXPECT_EQ(inner.code, 20023);
  EXPECT_STREQ(inner.text, "first");
  EXPECT_EQ(rt.trapLeave(ctx, &inner), 20023);
  EXPECT_EQ(outer.code, 0);
  rt.raiseError(ctx, 20012, "to the outer trap");
  EXPECT_EQ(rt.trapRecover(ctx, &outer), 20012);
  EXPECT_EQ(outer.code, 0);
  EXPECT_EQ(rt.trapLeave(ctx, &outer), 0);
  // Leaving a trap that is not entered is an error of the module.
  EXPECT_EQ(rt.trapLeave(ctx, &outer), st::kRtTrapOrder);
}

TEST(Utf16, IllFormedInputBecomesReplacementCharacters) {
  EXPECT_EQ(Utf8ToUtf16("a\xFF" "b"), u"a\uFFFDb");
  EXPECT_EQ(Utf8ToUtf16("\xC3"), u"\uFFFD");             // cut sequence
  EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");   // overlong
  EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");  // a surrogate
  EXPECT_EQ(Utf16ToUtf8(u"x\xD800y"), "x\xEF\xBF\xBDy");  // lone surrogate
  EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16("\xF0\x9F\x98\x80")), "\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace vorta
