// The chunk's yes-or-no questions about what it holds, through the host:
// plain text in one font is neither complex nor only attachments, a second
// font makes it complex, and a body of nothing but an attached file holds
// only attachments.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using ContainmentTest = HostRunTest;

struct Case {
  const char* what;
  const char* steps;     // appended to the empty body's chunk `all`
  const char* expected;  // ContainsSomething ContainsText ComplexText OnlyAttachments
};

TEST_F(ContainmentTest, EachQuestionAnswersByWhatTheChunkHolds) {
  const Case cases[] = {
      {"an empty body", "", "False False False True"},
      {"plain text", R"({"call": "all.AppendText", "args": ["Hello wide world"]},)", "True True False False"},
      {"plain text in many scripts",
       R"({"call": "all.AppendText", "args": ["Grüße, Ελληνικά, Русский, 中文, عربي 😀"]},)", "True True False False"},
      {"a bold word after plain text", R"({"call": "all.AppendText", "args": ["Привет "]},
          {"call": "all.AppendText", "args": ["中文", "Bold"]},)",
       "True True True False"},
      {"an attached file alone", R"({"call": "all.AppendFileAttachment", "args": ["picture.gif"]},)",
       "True False True True"},
      {"an attached file and text", R"({"call": "all.AppendFileAttachment", "args": ["picture.gif"]},
          {"call": "all.AppendText", "args": ["Grüße"]},)",
       "True True True False"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Run("containment.json", std::string(R"({"inputs": ["picture.gif"], "steps": [
      {"document": {"db": "c.rzd", "create": true, "items": {"Subject": "Ελληνικά"}}, "as": "doc"},
      {"create": "KeldoRTItem", "as": "item"},
      {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
      {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},)") +
                                         c.steps + R"(
      {"get": "all.ContainsSomething", "as": "something"},
      {"get": "all.ContainsText", "as": "text"},
      {"get": "all.ComplexText", "as": "complex"},
      {"get": "all.OnlyAttachments", "as": "attachments"},
      {"print": ["Answers:", "$something", "$text", "$complex", "$attachments"]}]})"),
              0)
        << err_.str();
    EXPECT_EQ(Printed("Answers: "), c.expected) << out_.str();
  }
}

}  // namespace
}  // namespace vorta
