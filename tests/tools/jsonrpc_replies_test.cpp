// A request that fails is answered in its reply, the same through the
// session's, the item's and the chunk's JSONScript: the call itself
// succeeds, the failed request's error says why, and the request after it
// is answered -32021. The replies are read back with Python's json.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/run_command.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using JsonRpcRepliesTest = HostRunTest;

struct Failing {
  const char* what;
  std::string request;  // the failing request, id 1
  int code;
  const char* reason;  // what its error message must say
};

// A three-byte letter repeated past the longest text an argument takes.
std::string LongText() {
  std::string text;
  while (text.size() <= 65340) text += "中";
  return text;
}

// Code and message of each reply, one per line, as Python's json reads them.
std::string ReadReplies(const std::filesystem::path& file) {
  return test_support::CommandOutput(
      "/usr/bin/python3 -c 'import json,sys\n"
      "for r in json.load(open(sys.argv[1], encoding=\"utf-8\")):\n"
      "  e = r.get(\"error\") or {}\n"
      "  print(r[\"id\"], e.get(\"code\", 0), e.get(\"message\", \"\"))' '" +
      file.string() + "'");
}

TEST_F(JsonRpcRepliesTest, AFailedRequestIsAnsweredInItsReplyThroughEveryCaller) {
  const Failing cases[] = {
      {"a text argument too long", "{\"jsonrpc\":\"2.0\",\"method\":\"rtc.AppendText\",\"params\":[\"" + LongText() +
                                       "\"],\"id\":1}",
       -32602, "a text argument of more than 65340 bytes"},
      {"a row appended to no table", R"({"jsonrpc":"2.0","method":"rtc.AppendRow","params":[1],"id":1})", -32603,
       "AppendRow: 'Everything': the target's kind is Everything"},
      {"a row inserted into no table", R"({"jsonrpc":"2.0","method":"rtc.InsertRow","params":[1],"id":1})", -32603,
       "InsertRow: 'Everything': the target's kind is Everything"},
      {"no table to sort", R"({"jsonrpc":"2.0","method":"rtc.SortByRow","params":[1],"id":1})", -32603,
       "SortByRow: 'Everything': the target's kind is Everything"},
  };
  const char* callers[][2] = {
      {"session", R"("call": "s.JSONScript", "args": ["", "r.rzd", "$id", )"},
      {"item", R"("call": "item.JSONScript", "args": [)"},
      {"chunk", R"("call": "all.JSONScript", "args": [)"},
  };
  const std::string next = R"({"jsonrpc":"2.0","method":"rtc.AppendText","params":["Привет"],"id":2})";
  for (const Failing& c : cases) {
    for (const auto& caller : callers) {
      SCOPED_TRACE(std::string(c.what) + " through the " + caller[0]);
      const std::string script = R"({"steps": [
        {"document": {"db": "r.rzd", "create": true, "items": {"Subject": "Ελληνικά"}}, "as": "doc"},
        {"create": "KeldoRTItem", "as": "item"},
        {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
        {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
        {"call": "all.AppendText", "args": ["مرحبا 😀"]},
        {"call": "item.Save"},
        {"save": "doc", "as": "id"},
        {"create": "KeldoSession", "as": "s"},
        {)" + std::string(caller[1]) + Quoted("[" + c.request + "," + next + "]") +
                                 R"(, false], "as": "replies"},
        {"print": ["Replies:", "$replies"]},
        {"call": "item.GetAsText", "args": [""], "as": "text"},
        {"print": ["Body:", "$text"]}]})";
      if (Run("replies.json", script) != 0) {
        ADD_FAILURE() << err_.str() << out_.str().substr(0, 2000);
        continue;
      }
      const std::filesystem::path file = dir_ / "replies.json";
      std::ofstream(file) << Printed("Replies: ");
      const std::string read = ReadReplies(file);
      const std::string first = read.substr(0, read.find('\n'));
      EXPECT_EQ(first.rfind("1 " + std::to_string(c.code) + " ", 0), 0u) << read;
      EXPECT_NE(first.find(c.reason), std::string::npos) << read;
      EXPECT_NE(read.find("\n2 -32021 "), std::string::npos) << read;
      EXPECT_EQ(Printed("Body: "), "مرحبا 😀") << out_.str().substr(0, 2000);
    }
  }
}

}  // namespace
}  // namespace vorta
