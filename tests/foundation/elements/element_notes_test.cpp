// Lookups that read notes: the default form's name and a form's background.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/elements/names/default_form.h"
#include "foundation/elements/colors/form_background.h"
#include "foundation/base/le_bytes.h"
#include "tests/foundation/element_store_fixture.h"
#include "tests/support/store_fixtures.h"
#include "platform/text/platform_set.h"

namespace vorta::testing {
namespace {

// gtest builds a new fixture for each test, so the tests do not share db_ or the notes made in it.
class ElementNotesTest : public ElementStoreTest {
 protected:
  void SetUp() override {
    ElementStoreTest::SetUp();
    db_ = NewDb("app.rzd");
  }

  // A form note whose $Info document record holds the given colours.
  NoteHandle Form(std::uint16_t paper, std::uint16_t paperEx, ColorValue color) {
    NoteHandle note = NewNote(db_, nullptr);
    std::uint8_t info[24] = {};
    // Byte 1 repeats the size of the buffer, 24, so the two must change together. The paper index
    // sits at offset 2, the extended one at 12 and the colour value at 14.
    info[0] = 134;
    info[1] = 24;
    PutU16(info, 2, paper);
    PutU16(info, 4, 0x0080);
    PutU16(info, 12, paperEx);
    WriteColorValue(info + 14, color);
    // EXPECT is used because a gtest ASSERT returns without a value and would not compile in a
    // function that returns a handle.
    EXPECT_EQ(ItemAppend(note, 0, "$Info", 5, item_type::kComposite, info, sizeof info), st::kOk);
    return note;
  }
  std::string Background(NoteHandle note) {
    char out[16] = "junk";
    GetFormBackgroundColor(note, out);
    return out;
  }

  DbHandle db_ = 0;
};

TEST_F(ElementNotesTest, DefaultFormName) {
  // The buffer starts with text in it, so the empty string below proves that a failed call clears
  // it.
  char out[kDefaultFormNameSize] = "junk";
  EXPECT_NE(GetDefaultFormName(db_, out), 0);  // no default form yet
  EXPECT_STREQ(out, "");

  // Two $TITLE items are added and the first one, Memo, is the name. The form must be saved before
  // it can become the default, because that setting takes the note id.
  NoteHandle form = NewNote(db_, nullptr);
  ItemAppendTextEntry(form, "$TITLE", "Memo");
  ItemAppendTextEntry(form, "$TITLE", "Mail");
  NoteId id = Save(form);
  ASSERT_EQ(DbSetSpecialNote(db_, kSpecialDefaultForm, id), st::kOk);
  EXPECT_EQ(GetDefaultFormName(db_, out), 0);
  EXPECT_STREQ(out, "Memo");

  EXPECT_EQ(GetDefaultFormNameByPath(nullptr, nullptr, "app.rzd", out), 0);
  EXPECT_STREQ(out, "Memo");
  // The buffer still holds Memo from the call above, so this also shows that a database that
  // cannot be opened leaves no old name behind.
  EXPECT_NE(GetDefaultFormNameByPath(nullptr, "", "missing.rzd", out), 0);
  EXPECT_STREQ(out, "");
  // An empty path is refused with 257, the same status as a zero handle or a null buffer.
  EXPECT_EQ(GetDefaultFormNameByPath(nullptr, nullptr, "", out), 257);

  EXPECT_EQ(GetDefaultFormName(0, out), 257);
  EXPECT_EQ(GetDefaultFormName(db_, nullptr), 257);
}

std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// The title as a form name: up to its first comma, cut to the buffer
// without splitting a character.
TEST_F(ElementNotesTest, DatabaseTitle) {
  // Each Chinese character here takes 3 bytes in UTF-8, so 21 of them use 63 bytes and the
  // terminator fills the 64th. A title that begins with a comma gives an empty name, which still
  // counts as success.
  const struct {
    const char* path;
    std::u16string title;
    std::string want;
  } cases[] = {
      {"greek.rzd", u"Ημερολόγιο, αρχείο 2026", "Ημερολόγιο"},
      {"plain.rzd", u"Заметки 😀", "Заметки 😀"},
      // 30 Chinese characters take 90 bytes: 21 fit in 64.
      {"long.rzd", std::u16string(30, u'备'), Repeated("备", 21)},
      {"empty.rzd", u", عربي", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    ASSERT_EQ(DbCreate(c.path, Utf16ToPlatform(c.title)), st::kOk);
    DbHandle db = 0;
    ASSERT_EQ(DbOpen(c.path, &db), st::kOk);
    char out[kDatabaseTitleSize];
    // Filling the buffer with a letter makes a missing terminator visible as stray characters in
    // the result.
    std::memset(out, 'j', sizeof out);
    ASSERT_EQ(GetDatabaseTitle(db, out), 0);
    std::string got;
    // The title comes back in the platform character set, so it is converted before it is compared
    // with the UTF-8 text.
    AppendPlatformAsUtf8(out, &got);
    EXPECT_EQ(got, c.want);
    EXPECT_LT(std::strlen(out), kDatabaseTitleSize);
    DbClose(db);
  }
  char out[kDatabaseTitleSize];
  EXPECT_EQ(GetDatabaseTitle(0, out), 257);
  EXPECT_EQ(GetDatabaseTitle(db_, nullptr), 257);
}

// The order of choice is the RGB value if its flag is set, then the extended index, then the plain
// one, then white. Index 240 means "not set" in either field: paper 2 with 240 gives red, but with
// 17 it gives #ceefff. An RGB value of 0,0,0 is real black, because the flag decides and not the
// number.
TEST_F(ElementNotesTest, BackgroundColour) {
  EXPECT_EQ(Background(Form(5, 240, ColorValue{kColorRgb, 1, 2, 3, 0})), "#010203");
  EXPECT_EQ(Background(Form(2, 240, ColorValue{0, 0, 0, 0, 0})), "#ff0000");
  EXPECT_EQ(Background(Form(2, 17, ColorValue{0, 0, 0, 0, 0})), "#ceefff");
  EXPECT_EQ(Background(Form(240, 240, ColorValue{kColorRgb, 0, 0, 0, 0})), "#000000");
  EXPECT_EQ(Background(Form(240, 240, ColorValue{kColorNone, 0, 0, 0, 0})), "#ffffff");
  EXPECT_EQ(Background(NewNote(db_, nullptr)), "#ffffff");  // no $Info
}

TEST_F(ElementNotesTest, BackgroundColourValue) {
  std::uint16_t index = 0;
  ColorValue value;
  EXPECT_EQ(GetFormBackgroundColorValue(0, &index, &value), 546);

  // The call fails without a $Info item, yet both outputs are filled with the defaults, index 1
  // and no colour.
  EXPECT_NE(GetFormBackgroundColorValue(NewNote(db_, nullptr), &index, &value), 0);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(value, (ColorValue{kColorNone, 0, 0, 0, 0}));

  // Unlike the text form, this call does not choose between the two: the extended index 17 and the
  // RGB value are both handed back.
  EXPECT_EQ(
      GetFormBackgroundColorValue(Form(2, 17, ColorValue{kColorRgb, 9, 8, 7, 0}), &index, &value),
      0);
  EXPECT_EQ(index, 17);
  EXPECT_EQ(value, (ColorValue{kColorRgb, 9, 8, 7, 0}));
  EXPECT_EQ(GetFormBackgroundColorValue(Form(3, 240, ColorValue{0, 9, 8, 7, 0}), &index, &value),
            0);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(value, (ColorValue{kColorNone, 0, 0, 0, 0}));  // no RGB flag: the default stays
  // The colour value may be null. With both indexes at 240 the default index 1 remains.
  EXPECT_EQ(GetFormBackgroundColorValue(Form(240, 240, ColorValue{}), &index, nullptr), 0);
  EXPECT_EQ(index, 1);
}

}  // namespace
}  // namespace vorta::testing
