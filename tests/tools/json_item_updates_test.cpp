// A document updated from JSON through the host, item by item, read back
// with GetJSON and Python's json: an object member becomes items named
// parent.member, and a member that cannot be written (no such item while
// new items are not allowed, a text that is no date) ends its object, so
// the members after it keep their old values; a text that is no date fails
// the call before anything is written, naming the member and the value.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/html_pages.h"
#include "tests/support/run_command.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using JsonItemUpdatesTest = HostRunTest;

TEST_F(JsonItemUpdatesTest, AMemberThatCannotBeWrittenEndsItsObject) {
  struct Case {
    const char* label;
    std::string member;      // the JSON object's one member
    const char* properties;  // of UpdateWithJSON
    std::string items;       // addr.street|addr.zip|addr.city after the update
    const char* refusal = nullptr;  // the script error the call raises
  };
  const Case cases[] = {
      {"every member written", R"("addr": {"street": "Οδός 1", "city": "Москва 北京 😀"})", "",
       "Οδός 1||Москва 北京 😀"},
      {"a new item refused", R"("addr": {"street": "Οδός 1", "zip": "12345", "city": "Москва 北京 😀"})",
       "AllowNewItems='No'", "Οδός 1||старый"},
      {"no date", R"("addr": {"street": "2021-03-04", "zip": "nie", "city": "2021-05-06", "type": "date"})", "",
       "alt||старый",
       "expected error 20014: VORTA: Raziz C API error: member 'addr.zip': the value \"nie\" is not a date and time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string json = "{" + c.member + "}";
    ASSERT_EQ(Run("update.json", R"({"steps": [
      {"document": {"db": "json.rzd", "create": true,
                    "items": {"Subject": "Ελληνικά", "addr.street": "alt", "addr.city": "старый"}}, "as": "doc"},
      {"save": "doc"},
      {"create": "KeldoRTItem", "as": "item"},
      {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
      {"call": "item.UpdateWithJSON", "args": ["Inline", )" + Quoted(json) + ", " + Quoted(c.properties) + "]" +
                      (c.refusal != nullptr ? R"(, "error": 20014)" : "") + R"(},
      {"call": "item.GetJSON", "args": ["addr.street,addr.zip,addr.city", ""], "as": "j"},
      {"print": ["BEGIN JSON"]}, {"print": ["$j"]}, {"print": ["END JSON"]}]})"),
              0)
        << err_.str() << out_.str();
    if (c.refusal != nullptr) {
      EXPECT_NE(out_.str().find(c.refusal), std::string::npos) << out_.str();
    }
    std::string items;
    const std::string read = R"(import sys, json
d = json.loads(sys.stdin.read())['vorta-results']['documents'][0]
sys.stdout.write('|'.join(d[k] for k in ('addr_street', 'addr_zip', 'addr_city'))))";
    const std::string file = (dir_ / "items.json").string();
    test_support::WriteWholeFile(file, Between("JSON"));
    ASSERT_EQ(test_support::ReadCommandOutput("/usr/bin/python3 -c \"" + read + "\" < '" + file + "'", &items), 0)
        << Between("JSON");
    EXPECT_EQ(items, c.items) << Between("JSON");
  }
}

}  // namespace
}  // namespace vorta
