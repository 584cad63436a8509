// JSON into designs and text: placeholders of a chunk filled from a JSON
// record.
#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <string>

#include "foundation/base/status.h"
#include "json/delimited_text.h"
#include "platform/store/note.h"
#include "tests/json/json_fixture.h"

namespace vorta {
namespace {

using testing::JsonPtr;
using testing::ParseJson;

class JsonDesigns : public testing::JsonRpcTest {
 protected:
  // A chunk over a new note's "Body" holding `text`.
  KeldoRTChunk* BodyWith(const std::string& text) {
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db_, &note), 0);
    notes_.push_back(note);
    KeldoRTItem* item = NewItem(0);
    EXPECT_EQ(ConnectItemToNote(item, note, "Body", 1), 0);
    KeldoRTChunk* chunk = Define(item, "Everything");
    EXPECT_EQ(KeldoRTChunk::AppendText(chunk, text.data(), static_cast<std::uint32_t>(text.size()), nullptr), 0);
    return chunk;
  }
  std::string Filled(const std::string& text, const std::string& json, const char* options, Status expected = 0) {
    KeldoRTChunk* chunk = BodyWith(text);
    const JsonPtr root = ParseJson(json);
    EXPECT_NE(root, nullptr) << json;
    EXPECT_EQ(ReplaceDelimitedTextWithJSON(chunk, root.get(), options, 1), expected);
    return TextOf(chunk);
  }
};

TEST_F(JsonDesigns, PlaceholdersTakeTheRecordsValues) {
  struct Row {
    const char* label;
    const char* text;
    const char* json;
    const char* options;
    const char* filled;
  };
  const Row rows[] = {
      {"a string", "Dear {{Name}},", R"({"Name":"Smith"})", "", "Dear Smith,"},
      {"other delimiters", "[[Name]] {{Name}}", R"({"Name":"Smith","a[[b":"x"})", "StartDelim=[[ EndDelim=]]",
       "Smith {{Name}}"},
      {"a name holding a delimiter", "{{a{{b}}", R"({"a{{b":"x"})", "", "{{a{{b}}"},
      {"true string", "{{Ok}}/{{No}}", R"({"Ok":true,"No":false})", "TrueString=Yes", "Yes/false"},
      {"true by default", "{{Ok}}", R"({"Ok":true})", "", "true"},
      {"numbers", "{{A}} and {{B}}", R"({"A":3,"B":2.5})", "", "3 and 2.5"},
      {"null removes", "x{{Gone}}y", R"({"Gone":null})", "", "xy"},
      {"objects and arrays stay", "{{O}} {{L}}", R"({"O":{"a":1},"L":[1]})", "", "{{O}} {{L}}"},
      {"only the first record", "{{N}}", R"([{"N":"first"},{"N":"second"}])", "", "first"},
      {"metadata passed over", "{{@unid}}", R"({"@unid":"x"})", "", "{{@unid}}"},
      {"ChildOf path", "{{N}}", R"({"data":[{"rec":{"N":"deep"}}]})", "ChildOf=data.rec", "deep"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    EXPECT_EQ(Filled(r.text, r.json, r.options), r.filled);
  }
}

TEST_F(JsonDesigns, UnusableRecordsAreRefused) {
  KeldoRTChunk* chunk = BodyWith("{{a}}");
  for (const char* json : {"[]", "{}", "\"text\"", "[1,2]"}) {
    SCOPED_TRACE(json);
    const JsonPtr root = ParseJson(json);
    EXPECT_EQ(ReplaceDelimitedTextWithJSON(chunk, root.get(), "", 1), lib::kInvalid);
  }
  EXPECT_EQ(ReplaceDelimitedTextWithJSON(chunk, nullptr, "", 1), lib::kInvalid);
  const JsonPtr root = ParseJson(R"({"a":"x"})");
  EXPECT_EQ(ReplaceDelimitedTextWithJSON(nullptr, root.get(), "", 1), lib::kInvalid);
  // A record reached without members replaces nothing.
  const JsonPtr empty = ParseJson(R"({"r":{}})");
  EXPECT_EQ(ReplaceDelimitedTextWithJSON(chunk, empty.get(), "ChildOf=r", 1), 0);
  EXPECT_EQ(TextOf(chunk), "{{a}}");
}

}  // namespace
}  // namespace vorta
