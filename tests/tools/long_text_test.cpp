// Long texts through the host: a text of any length appended to or inserted
// into a Body is stored whole, later appends still work, and a second run
// reads it all back in order; a chunk's text and a data export's plain
// text keep their characters at any length.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/run_command.h"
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
      {"document": {"db": "long.rzd", "create": true, "items": {"Subject": "Long"}}, "as": "doc"},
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
      {"document": {"db": "long.rzd", "note": )js" + id + R"js(}, "as": "doc"},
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

// True when `text` is UTF-8 without U+FFFD (what a cut or a wrong set leaves).
bool CleanUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > text.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    if (text.compare(i, n, "\xEF\xBF\xBD") == 0) return false;
    i += n;
  }
  return true;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// A chunk's Text and UnformattedText, and a rich-text field as plain text
// in the JSON, XML and CSV exports and GenerateJSON (read back by Python's
// json, xml and csv), short and past the 64 KB of the conversion buffer. The
// chunk's text holds what that buffer holds: the text, or its start up to
// a whole character.
TEST_F(LongTextHostTest, ChunkTextAndPlainTextExportsKeepTheirCharacters) {
  const std::string line = "Grüße Ελληνικά Русский 中文 عربي 😀 e\u0301 ";
  for (const std::size_t bytes : {line.size(), std::size_t{70000}}) {
    std::string text;
    while (text.size() < bytes) text += line;
    text = Trimmed(text);
    SCOPED_TRACE(::testing::Message() << text.size() << " bytes");
    const std::string db = "t" + std::to_string(bytes) + ".rzd";
    const std::string script = R"js({"steps": [
      {"document": {"db": ")js" + db + R"js(", "create": true, "items": {"Subject": "S"}}, "as": "doc"},
      {"create": "KeldoRTItem", "as": "item"},
      {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
      {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
      {"call": "all.AppendText", "args": [)js" + Quoted(text) + R"js(]},
      {"call": "item.Save"},
      {"save": "doc", "as": "id"},
      {"create": "KeldoCollection", "as": "coll"},
      {"call": "coll.AddByFormula", "args": ["", ")js" + db + R"js(", "SELECT @All"]},
      {"document": {"db": ")js" + db + R"js(", "note": "$id"}, "as": "again"},
      {"create": "KeldoRTItem", "as": "reader"},
      {"call": "reader.ConnectBackend", "args": ["$again", "Body", false]},
      {"call": "reader.DefineChunk", "args": ["Everything"], "as": "chunk"},
      {"get": "chunk.Text", "as": "t"},
      {"print": ["BEGIN Text"]}, {"print": ["$t"]}, {"print": ["END Text"]},
      {"get": "chunk.UnformattedText", "as": "u"},
      {"print": ["BEGIN UnformattedText"]}, {"print": ["$u"]}, {"print": ["END UnformattedText"]},
      {"call": "coll.ExportToJSON", "args": ["plain.json", "Body{T}", ""]},
      {"call": "coll.ExportToXML", "args": ["plain.xml", "Body{T}", ""]},
      {"call": "coll.ExportToCSV", "args": ["plain.csv", "Body{T}", "CSVFieldSizeLimit=No"]},
      {"call": "coll.GenerateJSON", "args": ["Body{T}", ""], "as": "g"},
      {"print": ["BEGIN generated"]}, {"print": ["$g"]}, {"print": ["END generated"]}
    ]})js";
    ASSERT_EQ(Run("plain.json", script), 0) << err_.str();
    for (const char* property : {"Text", "UnformattedText"}) {
      const std::string read = Trimmed(Between(property));
      EXPECT_TRUE(CleanUtf8(read)) << property;
      EXPECT_FALSE(read.empty()) << property;
      if (text.size() < 1000) EXPECT_EQ(read, text) << property;
      else EXPECT_EQ(text.compare(0, read.size(), read), 0) << property << " is no start of the text";
    }
    const std::filesystem::path data = dir_ / "data";
    std::ofstream(data / "generated.json", std::ios::binary) << Between("generated");
    std::ofstream(data / "text.txt", std::ios::binary) << text;
    std::string out;
    const std::string check =
        "import csv, json, sys, xml.etree.ElementTree as E\n"
        "d = sys.argv[1]\n"
        "want = open(d + '/text.txt', encoding='utf-8').read()\n"
        "reads = {'file': json.load(open(d + '/plain.json', encoding='utf-8')),\n"
        "         'GenerateJSON': json.load(open(d + '/generated.json', encoding='utf-8'))}\n"
        "got = {k: v['vorta-results']['documents'][0]['Body'].strip() for k, v in reads.items()}\n"
        "got['XML'] = ''.join(E.parse(d + '/plain.xml').getroot().itertext()).strip()\n"
        "got['CSV'] = list(csv.reader(open(d + '/plain.csv', encoding='utf-8', newline='')))[-1][-1].strip()\n"
        "bad = [k for k, v in got.items() if v != want]\n"
        "print(' '.join('%s: %d of %d characters' % (k, len(got[k]), len(want)) for k in bad) or 'equal')\n";
    std::ofstream(data / "check.py") << check;
    EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 " + (data / "check.py").string() + " " + data.string(), &out), 0)
        << out;
    EXPECT_EQ(out, "equal\n");
  }
}

}  // namespace
}  // namespace vorta
