// Chunk definitions with non-ASCII texts, through the host: the definition
// finds the text run that holds its text.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using DefinitionHostTest = HostRunTest;

// Each case stores one run through the chunk Everything, defines a second chunk by the case's
// definition and appends a marker through that one. The text is then read back from the whole
// item, not from the chunk, so a marker that landed anywhere else would show as well.
TEST_F(DefinitionHostTest, NonAsciiDefinitionsFindTheirText) {
  struct Case {
    const char* run;
    const char* definition;
  };
  // The texts are UTF-8 bytes in hex escapes. An escape takes in each hex digit that follows it,
  // so a new text with a digit or a letter from a to f right behind one needs its literal split
  // there. In the "Starts" case only the ASCII letters change case; the ï is the same two bytes,
  // C3 AF, in both.
  const Case cases[] = {
      {"caf\xC3\xA9", "Text 'caf\xC3\xA9'"},
      {"Price 5\xE2\x82\xAC each", "Text Substr '\xE2\x82\xAC'"},
      {"\xE5\xAD\xA6\xE7\xBF\x92\xE6\xBC\xA2\xE5\xAD\x97\xE3\x81\xA7\xE3\x81\x99", "Text Substr '\xE6\xBC\xA2\xE5\xAD\x97'"},
      {"na\xC3\xAFve start", "Text Starts 'NA\xC3\xAFVE'"},
      {"ends in \xF0\x9F\x98\x80", "Text Ends '\xF0\x9F\x98\x80'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.definition);
    const std::string script = R"js({"steps": [
      {"document": {"db": "define.rzd", "create": true, "items": {"Subject": "Definitions"}}, "as": "doc"},
      {"create": "KeldoRTItem", "as": "item"},
      {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
      {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
      {"call": "all.AppendText", "args": [")js" + std::string(c.run) + R"js("]},
      {"call": "item.DefineChunk", "args": [")js" + std::string(c.definition) + R"js("], "as": "found"},
      {"call": "found.AppendText", "args": ["<found>"]},
      {"call": "item.GetAsText", "args": [""], "as": "text"},
      {"print": ["$text"]}
    ]})js";
    ASSERT_EQ(Run("define.json", script), 0) << err_.str();
    // A definition by substring still stands for the whole run: the euro sign is in the middle of
    // "Price 5€ each", yet the marker comes after "each". The full output is compared, so out_ has
    // to hold the latest Run alone.
    EXPECT_EQ(out_.str(), std::string(c.run) + "<found>\n");
  }
}

// The search and replacement texts of ReplaceText reach the platform set
// the runs are stored in, whatever characters they hold.
TEST_F(DefinitionHostTest, NonAsciiReplacementsFindAndWriteTheirText) {
  struct Case {
    const char* run;
    const char* target;
    const char* replacement;
    const char* result;
  };
  // Target and replacement differ in bytes in three of the cases, so the text behind the match has
  // to move: "café" is 5 bytes and "thé" 4, and € is 3 where " euros" is 6, which gives "5" + "
  // euros" + " each". The last case replaces a whole run and leaves nothing around it.
  const Case cases[] = {
      {"un caf\xC3\xA9 noir", "caf\xC3\xA9", "th\xC3\xA9", "un th\xC3\xA9 noir"},
      {"5\xE2\x82\xAC each", "\xE2\x82\xAC", " euros", "5 euros each"},
      {"learn \xE6\xBC\xA2\xE5\xAD\x97 now", "\xE6\xBC\xA2\xE5\xAD\x97", "\xE3\x81\x8B\xE3\x81\xAA", "learn \xE3\x81\x8B\xE3\x81\xAA now"},
      {"smile", "smile", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    const std::string script = R"js({"steps": [
      {"document": {"db": "replace.rzd", "create": true, "items": {"Subject": "Replace"}}, "as": "doc"},
      {"create": "KeldoRTItem", "as": "item"},
      {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
      {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
      {"call": "all.AppendText", "args": [")js" + std::string(c.run) + R"js("]},
      {"call": "all.ReplaceText", "args": [")js" + std::string(c.target) + R"js(", ")js" + std::string(c.replacement) + R"js("]},
      {"call": "item.GetAsText", "args": [""], "as": "text"},
      {"print": ["$text"]}
    ]})js";
    ASSERT_EQ(Run("replace.json", script), 0) << err_.str();
    EXPECT_EQ(out_.str(), std::string(c.result) + "\n");
  }
}

}  // namespace
}  // namespace vorta
