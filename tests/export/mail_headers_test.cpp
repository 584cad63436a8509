// Note items as mail header lines, and item values joined into one text.
#include "export/mime/mail_headers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/text/platform_set.h"
#include "platform/time/timedate.h"
#include "tests/export/mail_fixture.h"

namespace vorta::testing {
namespace {

// Puts items on a note and checks two results: the header lines WriteAllItemHeaders streams, and
// the single text JoinItemValuesAsText leaves in the caller's buffer. AddText and AddList append
// to the fixture's current note_, and AllHeaders then renders whatever that note holds, so a test
// sees its items in the order it added them. The table test therefore swaps in a new note for each
// case. Carriage returns are stripped before comparing, which is why the expected texts hold bare
// line feeds.
class MailHeadersTest : public MailTest {
 protected:
  // The value goes in by length, so line breaks inside it reach the item unchanged. A second call
  // with the same name adds another item and does not replace the first, which the joining test
  // relies on.
  void AddText(const std::string& name, const std::string& value, std::uint16_t flags = 0) {
    ASSERT_EQ(ItemAppend(note_, flags, name.c_str(), static_cast<std::uint16_t>(name.size()), item_type::kText,
                         value.data(), static_cast<std::uint32_t>(value.size())),
              0);
  }
  // Each entry extends one text list. ItemAppendTextEntry takes no flags, so they are set
  // afterwards on the item looked up by name; pass at least one entry so that there is an item to
  // find.
  void AddList(const std::string& name, const std::vector<std::string>& entries, std::uint16_t flags) {
    for (const std::string& e : entries) ASSERT_EQ(ItemAppendTextEntry(note_, name, e), 0);
    BlockId item{};
    ASSERT_EQ(ItemInfo(note_, name.c_str(), static_cast<std::uint16_t>(name.size()), &item, nullptr, nullptr,
                       nullptr),
              0);
    ASSERT_EQ(ItemSetFlags(note_, item, flags), 0);
  }
  std::string AllHeaders() {
    return WithoutCr(Streamed([&](std::FILE* f) { EXPECT_EQ(WriteAllItemHeaders(note_, f), 0); }));
  }
};

struct HeaderCase {
  const char* name;
  std::string value;
  std::uint16_t flags;
  // An empty text means the item gives no header at all; null marks the overlong name, whose
  // expected line is built in the loop.
  const char* expected;
};

TEST_F(MailHeadersTest, EachKindOfItemAsHeaderLines) {
  const std::string seventy = "X_" + std::string(68, 'a');
  const std::string cafe = Utf16ToPlatform(u"caf\u00e9");
  // Names starting with X_ in either case become headers of their own, while the others share
  // X-Raziz-Item and carry their name as a parameter. Flags 3 and 1 are written out, but 4 leaves
  // no flags parameter.
  const std::vector<HeaderCase> cases = {
      {"X_Mailer", "Vorta 1", 0, "X-Mailer: Vorta 1\n"},
      {"x_priority", "3", 0, "x-priority: 3\n"},
      {"X_Flagged", "yes", 3, "X-Flagged: yes;\n flags=3\n"},
      {"Form", "Memo", 4, "X-Raziz-Item: Memo;\n name=Form\n"},
      {"Status", "Sent", 1, "X-Raziz-Item: Sent;\n flags=1; name=Status\n"},
      {"subject", "Hidden", 0, ""},
      {"SUBJECT", "Hidden", 0, ""},
      {"ReceivedDate", "Today", 0, ""},
      {"X_", "bare", 0, "X-: bare\n"},
      {seventy.c_str(), "long", 0, nullptr},
      {"Note", "a\nBcc: evil@example.com\r\nTo: x", 0,
       "X-Raziz-Item: a\n Bcc: evil@example.com\n To: x;\n name=Note\n"},
      {"Word", cafe, 0, "X-Raziz-Item: =?UTF-8?B?Y2Fmw6k=?=;\n name=Word\n"},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Without a new note, the items of earlier cases would show up in this case's output.
    NoteClose(note_);
    ASSERT_EQ(NoteCreate(db_, &note_), 0);
    AddText(c.name, c.value, c.flags);
    const std::string out = AllHeaders();
    if (c.expected != nullptr) {
      EXPECT_EQ(out, c.expected);
    } else {
      // The 70-character name is cut to 64: "X-" and 62 of its 68 letters.
      EXPECT_EQ(out, "X-" + std::string(62, 'a') + ": long\n");
    }
    if (out.empty()) continue;
    Write("headers.txt", out);
    std::string parsed;
    EXPECT_EQ(Check("headers " + Path("headers.txt"), &parsed), 0) << parsed;
    // No line of a value becomes a header of its own.
    EXPECT_EQ(parsed.find("\nBcc:"), std::string::npos) << parsed;
    // The search above needs a line feed before the name, so this one covers the very first line
    // of the output.
    EXPECT_EQ(parsed.rfind("Bcc:", 0), std::string::npos) << parsed;
  }
}

TEST_F(MailHeadersTest, ListsNumbersTimesAndOtherTypes) {
  // Flags 5 come out as flags=1: the bit worth 4 is dropped here too.
  AddList("Categories", {"a", "b"}, 5);
  double number = 2.5;
  ASSERT_EQ(ItemAppend(note_, 0, "Size", 4, item_type::kNumber, &number, sizeof number), 0);
  const std::uint8_t richText[] = {1, 2, 3, 4};
  ASSERT_EQ(ItemAppend(note_, 0, "Body", 4, item_type::kComposite, richText, sizeof richText), 0);
  AppendPart("Mime", 2, "", "Content-Type: text/plain\r\n\r\n", "x\r\n");
  TimeDate when{};
  ASSERT_EQ(TimeFromText("17/12/2026 10:30:00", &when), 0);
  ASSERT_EQ(ItemSetTime(note_, "When", when), 0);
  char expectedTime[96] = {};
  // The expected time is made by the same conversion, so the test does not fix a date format.
  ASSERT_EQ(TimeToText(nullptr, when, expectedTime, sizeof expectedTime, nullptr), 0);
  // Body and Mime were added between Size and When, yet neither gives a line.
  EXPECT_EQ(AllHeaders(), "X-Raziz-Item: a,b;\n flags=1; name=Categories\n"
                          "X-Raziz-Item: 2.5;\n name=Size\n"
                          "X-Raziz-Item: " + std::string(expectedTime) + ";\n name=When\n");
}

TEST_F(MailHeadersTest, LongValuesAreCutAtACharacterBoundary) {
  // 198 ASCII bytes, then a two-byte character that would end at byte 200.
  const std::string e = Utf16ToPlatform(u"\u00e9");
  ASSERT_EQ(e.size(), 1u);
  const std::string twoByte = Utf16ToPlatform(u"\u0107");
  // The cut depends on this size: a one-byte character would end at byte 199 instead.
  ASSERT_EQ(twoByte.size(), 2u);
  AddText("Long", std::string(198, 'x') + twoByte + "tail");
  const std::string out = AllHeaders();
  // The character is dropped whole, leaving 198 bytes and no stray first half, and nothing after
  // it is written.
  EXPECT_EQ(out, "X-Raziz-Item: " + std::string(198, 'x') + ";\n name=Long\n");
}

TEST_F(MailHeadersTest, JoinsTheValuesOfEveryItemOfAName) {
  char out[64];
  std::strcpy(out, "untouched");
  // With no item of that name the call still returns 0 and leaves the buffer alone, so a caller
  // has to initialise it.
  EXPECT_EQ(JoinItemValuesAsText(note_, "$MIMETrack", "P", ",", "\n", "?", out, sizeof out), 0);
  EXPECT_STREQ(out, "untouched");

  AddText("$MIMETrack", "a");
  AddText("$MIMETrack", "b");
  // The prefix is repeated for each item, and the line feed stands between items.
  EXPECT_EQ(JoinItemValuesAsText(note_, "$MIMETrack", "P", ",", "\n", "?", out, sizeof out), 0);
  EXPECT_STREQ(out, "Pa\nPb");

  const double n = 2.5;
  ASSERT_EQ(ItemSetNumber(note_, "N", n), 0);
  EXPECT_EQ(JoinItemValuesAsText(note_, "N", "", ",", "\n", "?", out, sizeof out), 0);
  EXPECT_STREQ(out, "2.5");

  // A number list gives its first number.
  const std::uint8_t list[] = {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0x40,
                               0, 0, 0, 0, 0, 0, 0x08, 0x40};
  ASSERT_EQ(ItemAppend(note_, 0, "L", 1, item_type::kNumberRange, list, sizeof list), 0);
  EXPECT_EQ(JoinItemValuesAsText(note_, "L", "", ",", "\n", "?", out, sizeof out), 0);
  EXPECT_STREQ(out, "1");

  ASSERT_EQ(ItemAppendTextEntry(note_, "T", "x"), 0);
  ASSERT_EQ(ItemAppendTextEntry(note_, "T", "y"), 0);
  // A list is one item: the prefix comes once and "+" separates its entries.
  EXPECT_EQ(JoinItemValuesAsText(note_, "T", "-", "+", "\n", "?", out, sizeof out), 0);
  EXPECT_STREQ(out, "-x+y");

  // RFC 822 text: the native text after its 16-byte descriptor.
  std::uint8_t rfc[16 + 5] = {};
  rfc[8] = 5;
  std::memcpy(rfc + 16, "hello", 5);
  ASSERT_EQ(ItemAppend(note_, 0, "R", 1, item_type::kRfc822Text, rfc, sizeof rfc), 0);
  EXPECT_EQ(JoinItemValuesAsText(note_, "R", "", ",", "\n", "?", out, sizeof out), 0);
  EXPECT_STREQ(out, "hello");

  const std::uint8_t other[] = {9, 9};
  ASSERT_EQ(ItemAppend(note_, 0, "O", 1, item_type::kComposite, other, sizeof other), 0);
  // A type with no text form yields the fallback text with status 0, so the status does not tell
  // the two apart.
  EXPECT_EQ(JoinItemValuesAsText(note_, "O", "", ",", "\n", "<Not successfully retrieved>", out, sizeof out), 0);
  EXPECT_STREQ(out, "<Not successfully retrieved>");
}

TEST_F(MailHeadersTest, JoinedTextStaysWithinItsCapacity) {
  const std::string twoByte = Utf16ToPlatform(u"\u0107");
  AddText("V", std::string(6, 'x') + twoByte + "yy");
  char out[9];
  std::memset(out, '#', sizeof out);
  // Room for 8 bytes: the two-byte character at bytes 6-7 fits, "yy" not.
  EXPECT_EQ(JoinItemValuesAsText(note_, "V", "", ",", "\n", "?", out, sizeof out), 0);
  EXPECT_EQ(std::string(out), std::string(6, 'x') + twoByte);
  // Seven bytes fit besides the terminator. After six letters one is left, too little for the
  // two-byte character, so it stays unused.
  char small[8];
  EXPECT_EQ(JoinItemValuesAsText(note_, "V", "", ",", "\n", "?", small, sizeof small), 0);
  EXPECT_EQ(std::string(small), std::string(6, 'x'));

  TimeDate when{};
  ASSERT_EQ(TimeFromText("17/12/2026 10:30:00", &when), 0);
  ASSERT_EQ(ItemSetTime(note_, "When", when), 0);
  // Four characters and the terminator: a time is cut like any other text, again with status 0.
  char tiny[5];
  EXPECT_EQ(JoinItemValuesAsText(note_, "When", "", ",", "\n", "?", tiny, sizeof tiny), 0);
  EXPECT_EQ(std::string(tiny), "17/1");
}

}  // namespace
}  // namespace vorta::testing
