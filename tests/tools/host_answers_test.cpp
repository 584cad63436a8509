// What the host prints for the values a script gets back: True and False
// for the members that answer a truth value, numbers for the others (also
// when they are -1 or 0), Nothing for no object and an empty text for no
// value at all.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using HostAnswersTest = HostRunTest;

TEST_F(HostAnswersTest, TruthValuesPrintAsTrueAndFalseAndNumbersAsNumbers) {
  ASSERT_EQ(Run("answers.json", R"({"steps": [
    {"document": {"db": "answers.nsf", "create": true, "items": {"Subject": "Grüße, Ελλάδα, 你好 😀"}}, "as": "doc"},
    {"create": "KeldoRTItem", "as": "item"},
    {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
    {"get": "item.IsConnected"},
    {"get": "item.Modified", "as": "modified"},
    {"get": "item.ContainerType"},
    {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
    {"call": "all.AppendText", "args": ["Привет, мир"]},
    {"call": "all.AppendTable", "args": [2, 2, "", "a", "b"], "as": "nothing"},
    {"call": "item.DefineChunk", "args": ["Table 1"], "as": "table"},
    {"call": "table.AppendRow", "as": "row"},
    {"call": "table.GetNextTarget", "as": "next"},
    {"print": ["Modified:", "$modified", "next:", "$next", "row:", "$row", "table:", "[", "$nothing", "]"]},
    {"create": "KeldoCollection", "as": "collection"},
    {"get": "collection.MaxToAdd"},
    {"create": "KeldoSession", "as": "session"},
    {"get": "session.BatchRTItem"},
    {"print": ["literals:", true, false, -1, 0]},
    {"call": "item.GetAsText", "as": "text"},
    {"print": ["copied:", "$next"]},
    {"call": "all.GetCount", "args": ["Table"], "as": "next"},
    {"print": ["reused:", "$next"]}
  ]})"),
            0)
      << err_.str();
  const std::string out = out_.str();
  for (const char* line : {"item.IsConnected = True\n", "item.ContainerType = 0\n",
                           "Modified: False next: False row: True table: [  ]\n", "collection.MaxToAdd = -1\n",
                           "session.BatchRTItem = Nothing\n", "literals: True False -1 0\n", "copied: False\n",
                           "reused: 1\n"}) {
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  }
}

TEST_F(HostAnswersTest, AMimeFieldIsOfContainerTypeThree) {
  ASSERT_EQ(Run("mime.json", R"({"steps": [
    {"document": {"db": "mime.nsf", "create": true, "items": {"Subject": "MIME"}}, "as": "doc"},
    {"save": "doc", "as": "id"},
    {"create": "KeldoRTItem", "as": "item"},
    {"call": "item.CreateMime", "args": ["", "mime.nsf", "$id", "Body"]},
    {"get": "item.ContainerType"}
  ]})"),
            0)
      << err_.str();
  EXPECT_NE(out_.str().find("item.ContainerType = 3\n"), std::string::npos) << out_.str();
}

}  // namespace
}  // namespace vorta
