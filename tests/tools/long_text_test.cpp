// Long texts through the host: a text of any length appended to or inserted
// into a Body is stored whole, later appends still work, and a second run
// reads it all back in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using LongTextHostTest = HostRunTest;

// `bytes` bytes of UTF-8 repeating `pattern`, cut at a character.
std::string TextOf(std::size_t bytes, const std::string& pattern) {
  std::string text;
  text.reserve(bytes + pattern.size());
  while (text.size() < bytes) text += pattern;
  std::size_t cut = bytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  text.resize(cut);
  // Pad a cut character with ASCII so that the text has its length.
  text.append(bytes - cut, 'x');
  return text;
}

struct LongCase {
  std::size_t bytes;
  const char* pattern;
  const char* method = "AppendText";  // InsertText: the text goes in before a first short text
};

constexpr const char* kAscii = "abcdefghij0123456789";
// Latin-1, euro, Han and an emoji: one, three, three and six platform bytes.
constexpr const char* kMixed = "ab\xC3\xA9\xE2\x82\xAC\xE6\xBC\xA2\xE5\xAD\x97\xF0\x9F\x98\x80z";

TEST_F(LongTextHostTest, AppendedTextIsReadBackWholeInASecondRun) {
  const LongCase cases[] = {
      {64374, kAscii}, {64375, kAscii}, {65398, kAscii}, {65399, kAscii}, {1000000, kAscii},
      {64374, kMixed}, {64375, kMixed}, {65398, kMixed}, {65399, kMixed}, {1000000, kMixed},
      {65399, kMixed, "InsertText"}, {1000000, kAscii, "InsertText"},
  };
  for (const LongCase& c : cases) {
    const std::string text = TextOf(c.bytes, c.pattern);
    SCOPED_TRACE(::testing::Message() << c.method << " of " << c.bytes << " bytes of "
                                      << (c.pattern == kAscii ? "ASCII" : "mixed text"));
    const std::string first = R"js({"steps": [
      {"document": {"db": "long.nsf", "create": true, "items": {"Subject": "Long"}}, "as": "doc"},
      {"create": "KeldoRTItem", "as": "item"},
      {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
      {"call": "item.DefineChunk", "args": ["Everything"], "as": "chunk"},
      {"call": "chunk.AppendText", "args": ["<start>"]},
      {"call": "chunk.)js" + std::string(c.method) + R"js(", "args": [")js" + text + R"js("]},
      {"call": "chunk.AppendText", "args": ["<end>"]},
      {"call": "item.Save"},
      {"save": "doc", "as": "id"},
      {"print": ["Saved note", "$id"]}
    ]})js";
    ASSERT_EQ(Run("first.json", first), 0) << err_.str();
    const std::string id = Printed("Saved note ");
    ASSERT_FALSE(id.empty()) << out_.str();

    const std::string second = R"js({"steps": [
      {"document": {"db": "long.nsf", "note": )js" + id + R"js(}, "as": "doc"},
      {"create": "KeldoRTItem", "as": "item"},
      {"call": "item.ConnectBackend", "args": ["$doc", "Body", false]},
      {"call": "item.GetAsText", "args": [""], "as": "text"},
      {"print": ["$text"]}
    ]})js";
    ASSERT_EQ(Run("second.json", second), 0) << err_.str();
    const std::string out = out_.str();
    const bool insert = std::string(c.method) == "InsertText";
    const std::string expected = insert ? text + "<start><end>\n" : "<start>" + text + "<end>\n";
    const auto differ = std::mismatch(out.begin(), out.end(), expected.begin(), expected.end());
    EXPECT_TRUE(out == expected) << "read " << out.size() << " bytes of " << expected.size()
                                 << ", first difference at byte " << (differ.first - out.begin());
  }
}

}  // namespace
}  // namespace vorta
