// A script of many single appends through the host: it finishes, and a
// second run reads every text back in order.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using ManyAppendsHostTest = HostRunTest;

// Every append is a step of its own, so the script makes ten thousand calls on one chunk before a
// single Save, and only the text read back by a later run is compared.
TEST_F(ManyAppendsHostTest, TenThousandAppendsAndASaveReadBackInOrder) {
  constexpr int kAppends = 10000;
  std::string script = R"js({"steps": [
    {"document": {"db": "many.rzd", "create": true, "items": {"Subject": "Many"}}, "as": "doc"},
    {"create": "KeldoRTItem", "as": "item"},
    {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
    {"call": "item.DefineChunk", "args": ["Everything"], "as": "chunk"},)js";
  std::string expected;
  // Each text carries its number, so a lost, doubled or swapped append changes the result. The
  // texts t0; to t9999; make 58,890 bytes. Each step ends in a comma because the Save step
  // follows.
  for (int i = 0; i < kAppends; ++i) {
    const std::string text = "t" + std::to_string(i) + ";";
    script += "\n    {\"call\": \"chunk.AppendText\", \"args\": [\"" + text + "\"]},";
    expected += text;
  }
  script += R"js(
    {"call": "item.Save"},
    {"save": "doc", "as": "id"},
    {"print": ["Saved note", "$id"]}
  ]})js";
  ASSERT_EQ(Run("many.json", script), 0) << err_.str();
  const std::string id = Printed("Saved note ");
  ASSERT_FALSE(id.empty()) << out_.str();

  const std::string read = R"js({"steps": [
    {"document": {"db": "many.rzd", "note": )js" + id + R"js(}, "as": "doc"},
    {"create": "KeldoRTItem", "as": "item"},
    {"call": "item.ConnectBackend", "args": ["$doc", "Body", false]},
    {"call": "item.GetAsText", "args": [""], "as": "text"},
    {"print": ["$text"]}
  ]})js";
  ASSERT_EQ(Run("read.json", read), 0) << err_.str();
  // A plain comparison keeps a failure from printing both long strings: only the sizes are shown,
  // 58,891 expected with the line end print adds.
  EXPECT_TRUE(out_.str() == expected + "\n") << "read " << out_.str().size() << " bytes of " << expected.size() + 1;
}

}  // namespace
}  // namespace vorta
