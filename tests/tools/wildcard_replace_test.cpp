// A wildcard replace of "*x" over 64 KB of text through the host: it
// finishes (the search is linear in the run), and every "x" ends exactly one
// match, so the text keeps no "x" and gains one "y" for each, however the
// text is cut into runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using WildcardReplaceHostTest = HostRunTest;

TEST_F(WildcardReplaceHostTest, StarXOver64KilobytesFinishes) {
  // Ten matches in the first ten kilobytes, then 54 KB that hold none: the
  // search used to try every offset after every start there.
  std::string text;
  for (int i = 0; i < 10; ++i) text.append(999, 'a').append("x");
  text += std::string(65536 - text.size(), 'a');
  const std::string script = R"js({"steps": [
    {"document": {"db": "wild.rzd", "create": true, "items": {"Subject": "Wild"}}, "as": "doc"},
    {"create": "KeldoRTItem", "as": "item"},
    {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
    {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
    {"call": "all.AppendText", "args": [")js" + text + R"js("]},
    {"set": "all.TextWildcards", "value": true},
    {"call": "all.ReplaceText", "args": ["*x", "y"]},
    {"call": "item.GetAsText", "args": [""], "as": "result"},
    {"print": ["$result"]}
  ]})js";
  ASSERT_EQ(Run("wild.json", script), 0) << err_.str();
  const std::string out = out_.str();
  EXPECT_EQ(std::count(out.begin(), out.end(), 'x'), 0);
  EXPECT_EQ(std::count(out.begin(), out.end(), 'y'), 10);
  EXPECT_GE(std::count(out.begin(), out.end(), 'a'), 54000);
}

}  // namespace
}  // namespace vorta
