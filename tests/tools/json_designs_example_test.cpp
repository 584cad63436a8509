// The JSON designs example through the host: a letter's placeholders
// filled from JSON, the record as a table of labels and values, orders
// added, a view made from one order record and
// the documents it lists under its first key.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using JsonDesignsExampleTest = HostRunTest;

TEST_F(JsonDesignsExampleTest, FillsTheLetterAndMakesTheView) {
  ASSERT_EQ(RunExample("json-designs.json"), 0) << err_.str();
  EXPECT_EQ(Printed("Letter: "), "Dear Ms. Smith, your 3 items ship on Monday. Gift wrapped: yes.") << out_.str();
  EXPECT_EQ(Printed("Table: "), "Customer Name:Ms. SmithItem Count:3Gift Wrap?True") << out_.str();
  EXPECT_EQ(Printed("Orders added: "), "3") << out_.str();
  EXPECT_EQ(Printed("View made: "), "True") << out_.str();
  EXPECT_EQ(Printed("First row (Acme) documents: "), "2") << out_.str();
}

// The chunk's AppendFieldsWithJSON over a list of field names makes real
// fields only on the body of a form; on a document's Body it writes each
// label with the document's own value, and no field.
TEST_F(JsonDesignsExampleTest, FieldNamesGiveFieldsOnAFormAndValuesOnADocument) {
  const std::string fields = R"J(["firstName", "city", {"FieldName": "Mail", "Text": "E-Mail (Ελληνικά)"}])J";
  const auto lay = [&](const std::string& note, const std::string& body) {
    return R"J({"document": {"db": "fields.rzd", "create": true, )J" + note + R"J(}, "as": "doc"},
      {"create": "KeldoRTItem", "as": "item"},
      {"call": "item.ConnectBackend", "args": ["$doc", )J" + body + R"J(, true]},
      {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
      {"call": "all.AppendFieldsWithJSON", "args": [)J" + Quoted(fields) + R"J(, ""]},
      {"call": "all.GetCount", "args": ["Field"], "as": "count"},
      {"call": "item.GetAsText", "args": [""], "as": "text"})J";
  };
  ASSERT_EQ(Run("fields.json", R"J({"steps": [)J" +
                                   lay(R"J("class": "form", "items": {"$TITLE": "Kontakt"})J", R"J("$$Body")J") + R"J(,
      {"print": ["Form fields:", "$count"]}, {"print": ["Form text:", "$text"]},)J" +
                                   lay(R"J("items": {"firstName": "Jürgen", "city": "Москва 北京 🎉"})J", R"J("Body")J") + R"J(,
      {"print": ["Document fields:", "$count"]}, {"print": ["Document text:", "$text"]}]})J"),
            0)
      << err_.str() << out_.str();
  EXPECT_EQ(Printed("Form fields: "), "3") << out_.str();
  EXPECT_EQ(Printed("Document fields: "), "0") << out_.str();
  const std::string text = Printed("Document text: ");
  for (const char* shown : {"First Name: Jürgen", "City: Москва 北京 🎉", "E-Mail (Ελληνικά):"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
}

}  // namespace
}  // namespace vorta
