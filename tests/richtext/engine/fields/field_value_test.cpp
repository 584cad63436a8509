// Field values as text: the item or the default formula, formatted by
// type under the field's formats and list delimiters, and stored on request.
#include <cstring>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "foundation/data/formula_text.h"
#include "platform/store/core/item.h"
#include "platform/time/timedate.h"
#include "richtext/engine/fields/field_value.h"
#include "richtext/engine/records/field_records.h"
#include "richtext/engine/walk/op_state.h"
#include "tests/richtext/engine/body_fixture.h"

namespace vorta::testing {
namespace {

// Runs GetFieldValueText on field records built in memory and reads the resulting text from the
// session. A FieldSpec holds the settings, Field() turns it into record bytes and a node, Value()
// makes the call against note_, and Text() takes the answer. The item "F" on the note is the other
// input, so the tests append, delete or query it around the call. Together the cases fix whether
// the item or the formula supplies the value, how lists are joined, and what storing does to the
// note.
struct FieldSpec {
  std::uint16_t flags = 0;
  std::uint16_t type = 0x0500;
  std::uint16_t delimiters = 0;
  std::uint8_t number[4] = {};
  std::uint8_t time[4] = {4, 0, 0, 0};
  std::string formula;  // source text, compiled into the record
  std::string name = "F";
};
constexpr std::uint16_t kEditable = 0x0002;
FieldSpec Spec(std::uint16_t flags, std::uint16_t type, std::uint16_t delimiters = 0, std::string formula = {}) {
  FieldSpec s;
  s.flags = flags;
  s.type = type;
  s.delimiters = delimiters;
  s.formula = std::move(formula);
  return s;
}
// Sets the number format under which the value 5 is written as "5.00".
FieldSpec Fixed2(FieldSpec s) {
  s.number[0] = 2;
  s.number[1] = 1;
  return s;
}

class FieldValueTest : public BodyTest {
 protected:
  std::vector<Bytes> Records() override { return {MemRun("x")}; }

  RecordNode* Field(const FieldSpec& s) {
    std::vector<std::uint8_t> compiled;
    // Compiling has to succeed even for a formula that is meant to fail, so that the failure
    // arises when the value is computed.
    EXPECT_EQ(CompileFieldFormula(s.formula.data(), static_cast<std::uint16_t>(s.formula.size()), &compiled), 0);
    // The fixed part is 40 bytes. The compiled formula follows and then the name, with their
    // lengths at 24 and 32, so a formula of 20 bytes and the name "F" make a record of 61.
    Bytes& r = keep_.emplace_back(40, 0);
    PutU16(r.data(), 0, 0xFF8A);
    PutU16(r.data(), 4, s.flags);
    PutU16(r.data(), 6, s.type);
    PutU16(r.data(), 8, s.delimiters);
    std::memcpy(r.data() + 10, s.number, 4);
    std::memcpy(r.data() + 14, s.time, 4);
    PutU16(r.data(), 24, static_cast<std::uint16_t>(compiled.size()));
    PutU16(r.data(), 32, static_cast<std::uint16_t>(s.name.size()));
    r.insert(r.end(), compiled.begin(), compiled.end());
    r.insert(r.end(), s.name.begin(), s.name.end());
    // The total length, and the data pointer that Node() stores, are taken after the last insert,
    // because a growing vector may move its bytes.
    PutU16(r.data(), 2, static_cast<std::uint16_t>(r.size()));
    return Node(r, 0xFF8A);
  }
  RecordNode* Node(Bytes& r, std::uint16_t signature) {
    RecordNode& n = nodes_.emplace_back();
    n.signature = signature;
    n.length = static_cast<std::uint32_t>(r.size());
    n.data = r.data();
    return &n;
  }
  Status Value(const RecordNode* field, std::uint32_t store = 0, const RecordNode* extension2 = nullptr) {
    return GetFieldValueText(session_.get(), nullptr, note_, field, nullptr, extension2, nullptr, store);
  }
  // The length comes from the session, since a zero-byte delimiter would end a C string early.
  std::string Text() { return std::string(session_->ConvertText, session_->resultLength); }
  void Append(const char* name, std::uint16_t type, const Bytes& value) {
    ASSERT_EQ(ItemAppend(note_, 0, name, static_cast<std::uint16_t>(std::strlen(name)), type, value.data(),
                         static_cast<std::uint32_t>(value.size())),
              0);
  }
  // Nodes point into these buffers, and a test may still use an earlier node after building
  // another. A deque leaves its existing elements in place when it grows at the end; a vector
  // would not.
  std::deque<Bytes> keep_;
  std::deque<RecordNode> nodes_;
};

TEST_F(FieldValueTest, ValuesFollowTheFieldsFormatsAndDelimiters) {
  struct Case {
    const char* what;
    FieldSpec spec;
    std::uint16_t itemType;  // 0: no item
    Bytes item;
    std::string text;
  };
  Bytes range(4 + 24);  // one number, then one range of two
  // The two counts take 4 bytes, the number 1 takes 8 and the pair 2 and 3 takes 16, which reads
  // as "1;2-3".
  PutU16(range.data(), 0, 1);
  PutU16(range.data(), 2, 1);
  PutF64(range.data(), 4, 1);
  PutF64(range.data(), 12, 2);
  PutF64(range.data(), 20, 3);
  const Bytes ab = TextListValue({"a", "b"});
  Bytes cut = ab;
  // The list is a count, two length words and two letters, 8 bytes in all, so a length of 50
  // cannot fit. The call still succeeds, with empty text.
  PutU16(cut.data(), 4, 50);  // the second entry passes the value's end
  // In a computed field an item that holds a value goes before the formula, and an empty item
  // counts as no value. The delimiter word picks the separator of a text list: 0x1000 a space,
  // 0x2000 a comma, 0x3000 a semicolon, 0x4000 a zero byte.
  const Case cases[] = {
      {"computed empty result shows the item", Spec(0, 0x0500, 0, "\"\""), 0x0500, Bytes{'k', 'e', 'p', 't'},
       "kept"},
      {"editable number without item: default formula", Fixed2(Spec(kEditable, 0x0300, 0, "5")), 0,
       {}, "5.00"},
      {"comma delimiter", Spec(kEditable, 0x0501, 0x2000), 0x0501, ab, "a,b"},
      {"space delimiter", Spec(kEditable, 0x0501, 0x1000), 0x0501, ab, "a b"},
      {"zero-byte delimiter", Spec(kEditable, 0x0501, 0x4000), 0x0501, ab, std::string("a\0b", 3)},
      {"computed field over the empty item a new field leaves", Spec(0, 0x0500, 0, "\"Ann\""), 0x0500, {},
       "Ann"},
      {"computed field whose item holds a value", Spec(0, 0x0500, 0, "\"Ann\""), 0x0500, Bytes{'B', 'o'}, "Bo"},
      {"computed list from the formula", Spec(0, 0x0501, 0x3000, "\"x\":\"y\""),
       0, {}, "x;y"},
      {"number list with a range as a pair", Spec(kEditable, 0x0300), 0x0301, range, "1;2-3"},
      {"missing item of an editable text field", Spec(kEditable, 0x0500), 0, {}, ""},
      {"list whose entries pass its end", Spec(kEditable, 0x0501, 0x2000), 0x0501, cut, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cases with item type 0 rely on the previous case's item being gone. The status is ignored,
    // as the first round has nothing to delete.
    ItemDelete(note_, "F", 1);
    if (c.itemType != 0) Append("F", c.itemType, c.item);
    ASSERT_EQ(Value(Field(c.spec)), 0);
    EXPECT_EQ(Text(), c.text);
  }
}

TEST_F(FieldValueTest, DatesUseTheFieldsDisplaySettingsOrItsFormat) {
  TimeDate day;
  ASSERT_EQ(TimeFromText("15/12/2026", &day), 0);
  ASSERT_EQ(ItemSetTime(note_, "F", day), 0);
  const RecordNode* field = Field(Spec(kEditable, 0x0400));
  ASSERT_EQ(Value(field), 0);
  EXPECT_EQ(Text(), "15/12/2026");
  // Display settings that show the year alone; the separators follow the
  // extension's other texts (one of 3 bytes here).
  Bytes& e = keep_.emplace_back(88, 0);
  PutU16(e.data(), 0, 0xFFFE);
  PutU32(e.data(), 8, 3);
  e[52] = 1;
  e[72] = 9;
  e[68] = 1;
  // The '-' lies behind the three other bytes, at 88 + 3 = 91. The record length is written only
  // after this insert.
  e.insert(e.end(), {'a', 'b', 'c', '-'});
  PutU16(e.data(), 2, static_cast<std::uint16_t>(e.size()));
  // Field and item are the same as above, so the change from the full date to the year comes from
  // the extension alone.
  ASSERT_EQ(Value(field, 0, Node(e, 0xFFFE)), 0);
  EXPECT_EQ(Text(), "2026");
}

TEST_F(FieldValueTest, StoredValuesReplaceTheItemWithTheFieldsFlags) {
  // An item too long to use is replaced, never joined by a second one.
  Append("F", 0x0500, Bytes(70000, 'z'));
  // The 70000-byte item is passed over, so the formula supplies the value, and the store argument
  // of 1 writes it to the note.
  ASSERT_EQ(Value(Field(Spec(0x0004, 0x0500, 0, "\"short\"")), 1), 0);
  EXPECT_EQ(Text(), "short");
  BlockId item;
  ASSERT_EQ(ItemInfo(note_, "F", 1, &item, nullptr, nullptr, nullptr), 0);
  std::uint16_t flags = 0;
  ASSERT_EQ(ItemQuery(note_, item, nullptr, 0, nullptr, &flags, nullptr, nullptr, nullptr), 0);
  // A field without flags already gives 0x0004; the field's own flag 0x0004 adds 0x0040.
  EXPECT_EQ(flags, 0x0044);
  EXPECT_NE(ItemInfoNext(note_, item, "F", 1, nullptr, nullptr, nullptr, nullptr), 0);
  char text[16] = {};
  ItemGetText(note_, "F", text, sizeof text);
  EXPECT_STREQ(text, "short");
}

TEST_F(FieldValueTest, FailuresAreReported) {
  EXPECT_EQ(Value(nullptr), lib::kInvalid);
  // A default formula that fails gives its status and stores nothing.
  const FieldSpec failing = Spec(0, 0x0500, 0, "@Command([FileSave])");
  // Storing is asked for here, otherwise the missing item below would prove nothing.
  EXPECT_NE(Value(Field(failing), 1), 0);
  EXPECT_EQ(Text(), "");
  EXPECT_FALSE(ItemExists(note_, "F"));
}

TEST_F(FieldValueTest, DefaultFormulasArePreparedOnRequest) {
  OperationState* state = CreateOperationState(session_.get());
  ASSERT_NE(state, nullptr);
  // Preparation is requested through arg3 of an operation state, which Value() leaves null.
  // @ThisName then yields the name held in the field record.
  state->arg3 = formula_flag::kPrepare | formula_flag::kThisField;
  const RecordNode* field = Field(Spec(0, 0x0500, 0, "@ThisName"));
  EXPECT_EQ(GetFieldValueText(session_.get(), state, note_, field, nullptr, nullptr, nullptr, 0), 0);
  EXPECT_EQ(Text(), "F");
  FreeOperationState(state);
}

TEST(FieldItemFlags, FollowTheFieldFlags) {
  EXPECT_EQ(FieldItemFlags(0), 0x0004);
  EXPECT_EQ(FieldItemFlags(0x0004), 0x0044);
  EXPECT_EQ(FieldItemFlags(0x0400 | 0x0010 | 0x0001), 0x0004 | 0x0200 | 0x0400 | 0x0020);
}

}  // namespace
}  // namespace vorta::testing
