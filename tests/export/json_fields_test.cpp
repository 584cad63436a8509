// Fields appended from JSON: labels made readable, objects with their own
// label, members of an object root, both table layouts, skipped children,
// and the error object of a JSON text cut short, read back by Python.
#include "export/item/json_fields.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "foundation/base/memory.h"
#include "richtext/records/scan/scan_signatures.h"
#include "tests/export/note_fixture.h"
#include "tests/support/run_command.h"

namespace vorta {
namespace {

// Appends fields described in JSON to the Body of a new note and checks the label texts and the
// number of field records that result. Append does the whole round for one JSON text: it calls the
// back end, writes the item to its note, and reads the note back. A null reply means success, and
// anything else is an error object that the caller must release.
class JsonFieldsTest : public NoteFixture {
 protected:
  // The Body's texts after the fields were appended, and its field count.
  std::vector<std::string> Append(const char* json, const char* properties, std::size_t* fields,
                                  char** error = nullptr) {
    const NoteHandle note = NewNote();
    KeldoRTItem* item = ItemOn(note, "Body");
    char* reply = AppendFieldsWithJSONBackend(item, json, properties, "", "");
    if (error != nullptr) *error = reply;
    else EXPECT_EQ(reply, nullptr);
    // The item has to be written to its note first, since the records and texts below are read
    // from the note and not from the item.
    EXPECT_EQ(UpdateItemNote(item), 0);
    *fields = RecordsOf(note, "Body", SigField).size();
    std::vector<std::string> texts;
    // Empty runs are left out, so the expected lists hold labels only and are the same for the
    // text and the table layouts.
    for (const std::string& t : Texts(note, "Body"))
      if (!t.empty()) texts.push_back(t);
    return texts;
  }
};

TEST_F(JsonFieldsTest, EachDescriptionGivesALabelAndAField) {
  struct Case {
    const char* what;
    const char* json;
    const char* properties;
    std::vector<std::string> texts;
    std::size_t fields;
  };
  // Labels made from names get a space before an inner capital and in place of an underscore or
  // dollar sign, so "$Ref" starts with a space. A label given as Text is kept as it is, "E-mail"
  // for one. Of the five mixed children only "ok" gives a field; the object is skipped because it
  // has no FieldName.
  const Case cases[] = {
      {"names made readable", R"(["firstName", "last_name", "homePhone_2", "$Ref"])", "",
       {"first Name: ", "last name: ", "home Phone 2: ", " Ref: "}, 4},
      {"an object with its label", R"([{"Text": "E-mail", "FieldName": "Mail"}])", "", {"E-mail: "}, 1},
      {"member names ignore case", R"([{"text": "Phone", "fieldname": "Tel"}])", "", {"Phone: "}, 1},
      {"an object without a label", R"([{"FieldName": "zipCode"}])", "", {"zip Code: "}, 1},
      {"an object root read by its members", R"({"a": "x"})", "", {"x: "}, 1},
      {"children of other kinds skipped", R"([1, null, {"Text": "no name"}, ["x"], "ok"])", "", {"ok: "}, 1},
      {"no in small letters is the text layout", R"(["a", "b"])", "AsTable=no", {"a: ", "b: "}, 2},
      {"vertical table", R"(["a", "b", "c"])", "AsTable=Yes", {"a: ", "b: ", "c: "}, 3},
      {"horizontal table", R"(["a", "b"])", "AsTable=Horizontal", {"a: ", "b: "}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::size_t fields = 0;
    EXPECT_EQ(Append(c.json, c.properties, &fields), c.texts);
    EXPECT_EQ(fields, c.fields);
  }
}

TEST_F(JsonFieldsTest, AJsonTextCutShortGivesItsErrorObject) {
  std::size_t fields = 0;
  char* error = nullptr;
  // The escaped quote does not end the second string, which closes at the next quote. The c then
  // stands where a comma or a bracket is due.
  EXPECT_TRUE(Append(R"(["a", "b\" "c)", "", &fields, &error).empty());
  EXPECT_EQ(fields, 0u);
  ASSERT_NE(error, nullptr);
  const std::string text = error;
  KeldoFree(session(), __LINE__, __FILE_NAME__, error);
  // The stream is a temporary, so the file is closed at the end of this statement and complete
  // when Python opens it.
  std::ofstream(HostFile("error.json"), std::ios::binary) << text;
  std::string out;
  ASSERT_EQ(test_support::RunCommand("/usr/bin/python3 -c \"import json,sys; v=json.load(open(sys.argv[1])); "
                                     "print(v['@parser']['@error'])\" " + HostFile("error.json"),
                                     &out),
            0)
      << text;
  // The unread rest of the text, as the parser left it.
  ASSERT_FALSE(out.empty());
  // Python's print adds a newline, which is cut off before the rest is compared with the end of
  // the input.
  EXPECT_TRUE(std::string(R"(["a", "b\" "c)").ends_with(out.substr(0, out.size() - 1))) << out;
  // Nothing to append: no text, no error.
  const NoteHandle note = NewNote();
  KeldoRTItem* item = ItemOn(note, "Body");
  EXPECT_EQ(AppendFieldsWithJSONBackend(item, "", "", "", ""), nullptr);
  EXPECT_EQ(AppendFieldsWithJSONBackend(item, nullptr, "", "", ""), nullptr);
  // An empty array is no error, even when a table is asked for.
  EXPECT_EQ(AppendFieldsWithJSONBackend(item, "[]", "AsTable=Yes", "", ""), nullptr);
}

}  // namespace
}  // namespace vorta
