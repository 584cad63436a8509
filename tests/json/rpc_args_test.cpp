/*
 * Reads JSON-RPC arguments through the typed getters and compares each converted value, default
 * and cursor position. A test parses a JSON text, points a cursor into the tree and calls getters
 * on that one cursor, so the order of the calls matters: each positional read leaves the cursor
 * where the next one starts. The fixture opens a real note, because an argument of the form
 * {"@evaluate": ...} is a formula computed against it.
 */
#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "foundation/base/session.h"
#include "json/rpc_args.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "tests/support/temp_store.h"

namespace vorta {
namespace {

using JsonPtr = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

// The cursors are plain pointers into this tree, so the returned owner has to outlive each read
// made through them.
JsonPtr Parse(const char* text) {
  JsonPtr p(cJSON_Parse(text), cJSON_Delete);
  EXPECT_NE(p, nullptr) << text;
  return p;
}

class ArgsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_support::OpenTempStore("jsonargs");
    ASSERT_FALSE(dir_.empty());
    session_ = test_support::NewSession();
    ASSERT_NE(session_, nullptr);
    ASSERT_EQ(DbCreate("args.rzd", "Args"), 0);
    ASSERT_EQ(DbOpen("args.rzd", &db_), 0);
    ASSERT_EQ(NoteCreate(db_, &note_), 0);
    ASSERT_EQ(ItemSetText(note_, "Subject", "Quarterly report"), 0);
  }
  // Closes in the reverse order of opening: the note before its database, both before the session,
  // and the store directory last.
  void TearDown() override {
    NoteClose(note_);
    DbClose(db_);
    SessionTeardown(session_.get());
    test_support::CloseTempStore(dir_);
  }
  KeldoSession* s() { return session_.get(); }

  std::string dir_;
  std::unique_ptr<KeldoSession> session_;
  DbHandle db_ = 0;
  NoteHandle note_ = 0;
};

// A params array read in order: each getter takes the next position.
TEST_F(ArgsTest, PositionalArgumentsConvertByKind) {
  // The value 2.5 appears twice, since the integer getter cuts it to 2 and the double getter keeps
  // it. -2.5 gives -2, which shows truncation toward zero and not rounding down.
  const JsonPtr params = Parse("[5, \"7\", true, 2.5, -2.5, 2.5, null, 70000]");
  JsonRpcCursor cursor = params.get();
  EXPECT_EQ(JsonRpcArgNumber(s(), note_, &cursor, nullptr, 11), 5);
  EXPECT_EQ(JsonRpcArgNumber(s(), note_, &cursor, nullptr, 11), 11);  // a string gives the default
  EXPECT_EQ(JsonRpcArgBool(s(), note_, &cursor, nullptr, 0), 1);
  EXPECT_EQ(JsonRpcArgNumber(s(), note_, &cursor, nullptr, 0), 2);
  EXPECT_EQ(JsonRpcArgNumber(s(), note_, &cursor, nullptr, 0), -2);
  EXPECT_DOUBLE_EQ(JsonRpcArgDouble(s(), note_, &cursor, nullptr, 0), 2.5);
  EXPECT_EQ(JsonRpcArgWord(s(), note_, &cursor, nullptr, 9), 9);  // null gives the default
  // A word keeps the low 16 bits: 70000 - 65536 = 4464. It wraps here, unlike the unsigned getter,
  // which saturates.
  EXPECT_EQ(JsonRpcArgWord(s(), note_, &cursor, nullptr, 9), 70000 & 0xFFFF);
  // Reading the last element leaves the cursor null, and a further read then falls back to its
  // default.
  EXPECT_EQ(cursor, nullptr);
  EXPECT_EQ(JsonRpcArgNumber(s(), note_, &cursor, nullptr, 3), 3);  // past the end
}

// Unsigned arguments truncate toward zero and saturate at the range's ends.
TEST_F(ArgsTest, UnsignedArgumentsTruncateAndSaturate) {
  // 4000000000.9 fits in 32 unsigned bits but not in signed ones, so it would come out wrong if
  // the getter went through a signed integer. 1e12 lies above the range and -1 below it.
  const JsonPtr params = Parse("[4000000000.9, -1, 1e12, \"x\", {\"@evaluate\": \"12\"}]");
  JsonRpcCursor cursor = params.get();
  EXPECT_EQ(JsonRpcArgUnsigned(s(), note_, &cursor, nullptr, 5), 4000000000u);
  EXPECT_EQ(JsonRpcArgUnsigned(s(), note_, &cursor, nullptr, 5), 0u);
  EXPECT_EQ(JsonRpcArgUnsigned(s(), note_, &cursor, nullptr, 5), 0xFFFFFFFFu);
  EXPECT_EQ(JsonRpcArgUnsigned(s(), note_, &cursor, nullptr, 5), 5u);  // a string gives the default
  EXPECT_EQ(JsonRpcArgUnsigned(s(), note_, &cursor, nullptr, 5), 12u);
}

// Arrays and objects count their direct children, so [2, 3] inside an array adds one. A scalar
// counts as one, even a JSON null, while a null pointer counts as zero.
TEST_F(ArgsTest, ChildCountOfEveryKind) {
  const std::pair<const char*, std::uint32_t> cases[] = {
      {"[]", 0}, {"{}", 0}, {"\"Grüße\"", 1}, {"3", 1}, {"null", 1}, {"[1, [2, 3], {}]", 3}, {"{\"α\": 1, \"b\": 2}", 2},
  };
  for (const auto& [text, count] : cases) EXPECT_EQ(JsonChildCount(Parse(text).get()), count) << text;
  EXPECT_EQ(JsonChildCount(nullptr), 0u);
}

// The default of 7 is neither 0 nor 1, so a case that falls back to it can't pass for a converted
// truth value. The string "0" is true although the number 0 is false: strings are judged as words,
// without regard to case.
TEST_F(ArgsTest, TruthOfStringsAndNumbers) {
  struct Case {
    const char* value;
    std::int32_t truth;
  };
  const Case cases[] = {
      {"\"No\"", 0},  {"\"\"", 0},   {"\"FALSE\"", 0}, {"\"0\"", 1}, {"\"yes\"", 1},
      {"0", 0},       {"-0.5", 1},   {"false", 0},     {"true", 1},  {"null", 7},
      {"[]", 7},      {"{}", 7},
  };
  for (const Case& c : cases) {
    const JsonPtr value = Parse(c.value);
    JsonRpcCursor cursor = value.get();
    EXPECT_EQ(JsonRpcArgBool(s(), note_, &cursor, nullptr, 7), c.truth) << c.value;
  }
}

// An exhausted array gives no text at all, even with a fallback, whereas a null element gives the
// fallback, or an empty text when there is none. A value outside an array is read as a single
// argument.
TEST_F(ArgsTest, TextsOfEveryKind) {
  struct Case {
    const char* params;
    const char* fallback;
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {"[2]", nullptr, "2.000000"},   {"[true]", nullptr, "true"},   {"[false]", "x", "false"},
      {"[\"abc\"]", "x", "abc"},     {"[null]", "dflt", "dflt"},    {"[null]", nullptr, ""},
      {"[{\"a\":1}]", "dflt", "dflt"}, {"[]", "dflt", std::nullopt}, {"\"lone\"", nullptr, "lone"},
  };
  for (const Case& c : cases) {
    const JsonPtr params = Parse(c.params);
    JsonRpcCursor cursor = params.get();
    EXPECT_EQ(JsonRpcArgString(s(), note_, &cursor, nullptr, c.fallback), c.text) << c.params;
  }
}

TEST_F(ArgsTest, TextIsCutToTheLimit) {
  const JsonPtr params = Parse("[\"abcdefgh\", 12.5]");
  JsonRpcCursor cursor = params.get();
  EXPECT_EQ(JsonRpcArgString(s(), note_, &cursor, nullptr, nullptr, 3), "abc");
  // "%f" that does not fit gives the default.
  EXPECT_EQ(JsonRpcArgString(s(), note_, &cursor, nullptr, "d", 5), "d");
  // Four bytes hold three characters and the terminator, so "deep" is cut to "dee" and the
  // returned length is 3. The getter steps through all three array levels to reach the string.
  char buffer[4];
  const JsonPtr nested = Parse("[[[\"deep\"]]]");
  cursor = nested.get();
  EXPECT_EQ(JsonRpcArgText(s(), note_, &cursor, nullptr, nullptr, buffer, sizeof buffer), 3u);
  EXPECT_STREQ(buffer, "dee");
}

// Names match without regard to case: "count" finds "Count" and "TEXT" finds "text". Lookups by
// name leave the cursor on the object, so they can come in any order.
TEST_F(ArgsTest, ParamsObjectIsReadByNameAndKeepsTheCursor) {
  const JsonPtr params = Parse("{\"Count\": 3, \"text\": \"hi\"}");
  JsonRpcCursor cursor = params.get();
  EXPECT_EQ(JsonRpcArgNumber(s(), note_, &cursor, "count", 0), 3);
  EXPECT_EQ(JsonRpcArgString(s(), note_, &cursor, "TEXT", nullptr), "hi");
  EXPECT_EQ(JsonRpcArgNumber(s(), note_, &cursor, "missing", 4), 4);
  EXPECT_EQ(cursor, params.get());
  // Without names an object is no argument.
  EXPECT_EQ(JsonRpcArgString(s(), note_, &cursor, nullptr, "d"), "d");
}

// The shorthand form hands the method member itself: texts and numbers
// both step into its array.
TEST_F(ArgsTest, ShorthandArrayIsSteppedIntoByEveryGetter) {
  // The first child of the request is the "AppendText" member, an array. The first getter enters
  // it and leaves the cursor on the 4 for the second.
  const JsonPtr request = Parse("{\"AppendText\": [\"hello\", 4], \"id\": 1}");
  JsonRpcCursor cursor = request->child;
  EXPECT_EQ(JsonRpcArgString(s(), note_, &cursor, nullptr, nullptr), "hello");
  EXPECT_EQ(JsonRpcArgNumber(s(), note_, &cursor, nullptr, 0), 4);
}

TEST_F(ArgsTest, FormulaArgumentsAreEvaluatedOnTheNote) {
  const JsonPtr params = Parse(
      "[{\"@evaluate\": \"3.7\"}, {\"@evaluate\": \"3.7\"}, {\"@evaluate\": \"Subject\"},"
      " {\"@evaluate\": \"@Repeat(\\\"x\\\"; 25)\"}, {\"@evaluate\": \"\\\"\\\"\"}, {\"@evaluate\": \"1 +\"}]");
  JsonRpcCursor cursor = params.get();
  EXPECT_EQ(JsonRpcArgNumber(s(), note_, &cursor, nullptr, 0), 3);
  EXPECT_DOUBLE_EQ(JsonRpcArgDouble(s(), note_, &cursor, nullptr, 0), 3.7);
  EXPECT_EQ(JsonRpcArgString(s(), note_, &cursor, nullptr, "d"), "Quarterly report");
  EXPECT_EQ(JsonRpcArgNumber(s(), note_, &cursor, nullptr, 9), 9);      // 25 characters: too long
  EXPECT_EQ(JsonRpcArgString(s(), note_, &cursor, nullptr, "d"), "");   // yields nothing
  EXPECT_EQ(JsonRpcArgString(s(), note_, &cursor, nullptr, "d"), "");   // does not compile
}

// A zero note handle means there is nothing to evaluate on, so even the constant formula "5" gives
// the default.
TEST_F(ArgsTest, FormulaWithoutNoteGivesTheDefault) {
  const JsonPtr params = Parse("[{\"@evaluate\": \"5\"}, {\"@evaluate\": \"5\"}]");
  JsonRpcCursor cursor = params.get();
  EXPECT_EQ(JsonRpcArgNumber(s(), 0, &cursor, nullptr, 1), 1);
  EXPECT_EQ(JsonRpcArgString(s(), 0, &cursor, nullptr, "d"), "d");
}

// A formula can neither change the note nor run actions.
TEST_F(ArgsTest, FormulasDoNotWriteTheNote) {
  const JsonPtr params = Parse(
      "[{\"@evaluate\": \"FIELD Subject := \\\"changed\\\"; Subject\"}, {\"@evaluate\": \"@Command([FileSave])\"}]");
  JsonRpcCursor cursor = params.get();
  // The returned text is ignored, since what counts is the item read back below.
  JsonRpcArgString(s(), note_, &cursor, nullptr, nullptr);
  EXPECT_EQ(JsonRpcArgNumber(s(), note_, &cursor, nullptr, 5), 5);
  char subject[64] = {};
  ItemGetText(note_, "Subject", subject, sizeof subject);
  EXPECT_STREQ(subject, "Quarterly report");
}

// The type tests look inside an array: "n" holds [1] and counts as a number, "s" holds ["x"] and
// counts as a string.
TEST_F(ArgsTest, ValueTests) {
  const JsonPtr v = Parse("{\"n\": [1], \"s\": [\"x\"], \"o\": {}, \"e\": []}");
  EXPECT_TRUE(JsonIsNumberOrBool(v.get(), "n"));
  EXPECT_FALSE(JsonIsNumberOrBool(v.get(), "s"));
  EXPECT_TRUE(JsonIsStringValue(v.get(), "s"));
  EXPECT_FALSE(JsonIsStringValue(v.get(), "o"));
  EXPECT_EQ(JsonChildCount(cJSON_GetObjectItem(v.get(), "e")), 0u);
  EXPECT_EQ(JsonChildCount(v.get()), 4u);
  // "x" is an element of the array and not a member name, so the lookup finds null and the count
  // is 0. Taken by index below, the same element counts as 1.
  EXPECT_EQ(JsonChildCount(cJSON_GetObjectItem(cJSON_GetObjectItem(v.get(), "s"), "x")), 0u);
  EXPECT_EQ(JsonChildCount(cJSON_GetArrayItem(cJSON_GetObjectItem(v.get(), "s"), 0)), 1u);
  EXPECT_EQ(JsonChildCount(nullptr), 0u);
}

}  // namespace
}  // namespace vorta
