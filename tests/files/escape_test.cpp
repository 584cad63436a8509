/*
 * Pins down how text is escaped for JSON and XML, first in place within a fixed capacity, then
 * through a write callback, into a C file and onto a session's named text. The in-place forms cut
 * text that grows too long but never leave half an escape. The streaming form gathers output and
 * hands it on in pieces, and the file and session forms are judged by reading back what arrived.
 */
#include "files/codecs/escape.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/session.h"
#include "tests/files/named_text_capture.h"

namespace vorta {
namespace {

// Runs the in-place form in a buffer eight bytes larger than the capacity it is told, filled with
// '#' so that an overrun shows. The text and its terminator must fit in capacity + 8.
std::string Json(const std::string& text, std::uint32_t capacity = 4096) {
  std::vector<char> buf(capacity + 8, '#');
  std::memcpy(buf.data(), text.c_str(), text.size() + 1);
  EscapeJsonInPlace(buf.data(), capacity);
  // A longer text overwrites the guard byte when it is copied in, before any escaping, so the
  // check would mean nothing then.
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
  char buf[128] = "<a href=\"x\">Tom & Jerry's</a>\xE9";
  EXPECT_TRUE(EscapeXmlInPlace(buf, sizeof buf));
  EXPECT_STREQ(buf, "&lt;a href=&quot;x&quot;&gt;Tom &amp; Jerry&apos;s&lt;/a&gt;\xE9");
  char lt[10] = "<<<";
  EXPECT_FALSE(EscapeXmlInPlace(lt, sizeof lt));  // a second entity would not fit
  EXPECT_STREQ(lt, "&lt;");
}

TEST(Escape, CapacityAndShortForm) {
  std::string plain(200, 'p');
  char buf[256];
  std::strcpy(buf, plain.c_str());
  // Plain text stops at 159 characters, although an escape may still bring the length to 160.
  EXPECT_FALSE(EscapeJsonShort(buf));
  EXPECT_EQ(std::strlen(buf), 159u);
  // 158 plain characters and the two of the escaped quote make exactly 160.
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
  // The result needs 5 bytes with its terminator. It is whole in 6, but in 5 the last plain
  // character is dropped.
  EXPECT_EQ(Json("a/b", 6), "a\\/b");
  EXPECT_EQ(Json("a/b", 5), "a\\/");
}

// Keeps the size of each write beside the joined bytes, so a test can check both the content and
// where it was divided. The context pointer must be a Recorder.
struct Recorder {
  std::vector<std::uint32_t> writes;
  std::string bytes;
  static Status Write(const char* b, std::uint32_t n, void* ctx) {
    auto* r = static_cast<Recorder*>(ctx);
    r->writes.push_back(n);
    r->bytes.append(b, n);
    return 0;
  }
};

TEST(Escape, StreamsInPiecesOfAbout500) {
  const std::string quotes(1000, '"');
  Recorder r;
  EXPECT_EQ(EscapeStream(quotes.c_str(), JsonEscapeChar, Recorder::Write, &r), 0);
  // Each quote becomes two characters, and a piece goes out once it has passed 500: 251 quotes
  // make 502. Three such pieces leave 494 of the 2000.
  EXPECT_EQ(r.writes, (std::vector<std::uint32_t>{502, 502, 502, 494}));
  EXPECT_EQ(r.bytes.size(), 2000u);
  Recorder x;
  const std::string amps(300, '&');
  EscapeStream(amps.c_str(), XmlEscapeChar, Recorder::Write, &x);
  // An ampersand becomes the five characters of its entity, so a length that is no multiple of 5
  // would mean a divided entity.
  for (std::size_t i = 0; i + 1 < x.writes.size(); ++i) EXPECT_EQ(x.writes[i] % 5, 0u);  // never split
}

TEST(Escape, FilesAndFailedWrites) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(WriteJsonEscaped("say \"hi\"", f), 0);
  EXPECT_EQ(WriteXmlEscaped(" & <b>", f), 0);
  // Empty text and a null file both count as success and add nothing to what is read back below.
  EXPECT_EQ(WriteJsonEscaped("", f), 0);
  EXPECT_EQ(WriteJsonEscaped("x", nullptr), 0);
  std::rewind(f);
  char got[64] = {};
  std::fread(got, 1, sizeof got - 1, f);
  EXPECT_STREQ(got, "say \\\"hi\\\" &amp; &lt;b&gt;");
  std::fclose(f);
  // A stream opened only for reading refuses the write, which must come back as a status and not
  // be lost in buffering.
  std::FILE* ro = std::fopen("/dev/null", "r");
  ASSERT_NE(ro, nullptr);
  EXPECT_EQ(WriteJsonEscaped("cannot be written", ro), st::kIoError);
  std::fclose(ro);
}

TEST(Escape, ActOnTextAppends) {
  auto s = testing::BufferSession();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(AppendJsonEscapedToActOnText(s.get(), "a/b", "tag"), 0);
  EXPECT_EQ(AppendXmlEscapedToActOnText(s.get(), "<x>", "tag"), 0);
  // An empty tag or a null session makes the call a successful no-op, so neither "ignored" may
  // appear in the text.
  EXPECT_EQ(AppendJsonEscapedToActOnText(s.get(), "ignored", ""), 0);
  EXPECT_EQ(AppendJsonEscapedToActOnText(nullptr, "ignored", "tag"), 0);
  EXPECT_EQ(testing::NamedText(s.get(), "ActOnText"), "a\\/b&lt;x&gt;");
  auto refusing = testing::RefusingSession();
  EXPECT_EQ(AppendJsonEscapedToActOnText(refusing.get(), "x", "tag"), lib::kNoMemory);
}

}  // namespace
}  // namespace vorta
