/*
 * Runs RemoveFields on a note and checks which items are left. Each test gets a new note in its
 * own database, on which Set makes plain items and List makes the lists that name fields.
 * Form-description items go whatever the options say, while the fields named in the lists go only
 * when the option string asks for it. The note is changed in memory and is not saved here.
 */
#include "foundation/data/field_removal.h"

#include <string>
#include <vector>

#include "tests/foundation/data_store_fixture.h"

namespace vorta {
namespace {

// Every form-description item that goes whatever the options say.
const std::vector<std::string>& DescriptionItems() {
  // Built once, on the first call, and kept for the rest of the run, so the returned reference
  // stays valid.
  static const std::vector<std::string> items = [] {
    std::vector<std::string> v = {"$Body", "$Body_StoredForm", "$StoredFormCRC", "$Info",
                                  "$Flags", "$TITLE", "$Fields", "$$FormScript", "$Script",
                                  "$$Script_O", "$$FormAction", "$ACTIONS", "$V5ACTIONS",
                                  "$$ScriptName"};
    // Adds the stored-form and stored-subform variants. "$Info" gives "$Info_StoredForm" and
    // "$Info_StoredSubform1", "2" and "24"; with the 14 names above the list comes to 37.
    for (const char* base : {"$Body", "$Info", "$Comment", "$DesignerVersion", "$HTMLCode",
                             "$$ScriptName"}) {
      // "$Body_StoredForm" is already in the starting list and would otherwise appear twice.
      if (std::string(base) != "$Body") v.push_back(std::string(base) + "_StoredForm");
      for (int n : {1, 2, 24}) v.push_back(std::string(base) + "_StoredSubform" + std::to_string(n));
    }
    return v;
  }();
  return items;
}

class FieldRemovalTest : public testing::DataStoreTest {
 protected:
  void SetUp() override {
    DataStoreTest::SetUp();
    db_ = NewDb("forms.rzd");
    ASSERT_EQ(NoteCreate(db_, &note_), st::kOk);
  }
  void Set(const std::string& name, const char* value = "x") {
    ASSERT_EQ(ItemSetText(note_, name, value), st::kOk);
  }
  // Adds to what the item already holds, one entry at a time, so a list must be gone before it can
  // be written afresh.
  void List(const std::string& name, std::vector<const char*> entries) {
    for (const char* e : entries) ASSERT_EQ(ItemAppendTextEntry(note_, name, e), st::kOk);
  }
  bool Has(const std::string& name) { return ItemExists(note_, name); }

  DbHandle db_ = 0;
  NoteHandle note_ = 0;
};

TEST_F(FieldRemovalTest, DescriptionItemsGoFieldsStayWithoutTheOption) {
  // No options, empty options and an explicit 'No' must act alike. The cast is needed because a
  // bare nullptr has another type than the strings and the braced list could not be deduced. The
  // same note serves all three rounds, so its items are set again each time.
  for (const char* options : {static_cast<const char*>(nullptr), "", "RemoveFields='No'"}) {
    for (const std::string& item : DescriptionItems()) {
      // "$Fields" must be a list of names, so List writes it below in place of the plain "x".
      if (item != "$Fields") Set(item);
    }
    List("$Fields", {"Subject", "Price"});
    Set("Subject");
    Set("Price");
    EXPECT_EQ(RemoveFields(session(), note_, options, 0), st::kOk);
    for (const std::string& item : DescriptionItems()) EXPECT_FALSE(Has(item)) << item;
    EXPECT_TRUE(Has("Subject"));
    EXPECT_TRUE(Has("Price"));
  }
}

TEST_F(FieldRemovalTest, ListedFieldsAndTheirOptionItems) {
  // The empty entry in the middle must not end the walk: "Price" after it still has to go.
  List("$Fields", {"Subject", "", "Price"});
  for (const char* item : {"Subject", "Price", "$Price_O", "$Subject_O"}) Set(item);
  // The last argument of 1 spares "Subject" together with its "_O" item. The value counts in lower
  // case and with a blank after the closing quote.
  EXPECT_EQ(RemoveFields(session(), note_, "RemoveFields='yes' ", 1), st::kOk);
  EXPECT_TRUE(Has("Subject"));  // a mail field, kept on request
  EXPECT_TRUE(Has("$Subject_O"));
  EXPECT_FALSE(Has("Price"));
  EXPECT_FALSE(Has("$Price_O"));

  // The first call removed "$Fields", so the list is written again. Its lower-case "subject" must
  // still match the item "Subject", and YES works without quotes.
  List("$Fields", {"subject"});
  EXPECT_EQ(RemoveFields(session(), note_, "RemoveFields=YES", 0), st::kOk);
  EXPECT_FALSE(Has("Subject"));
  EXPECT_FALSE(Has("$Subject_O"));
}

TEST_F(FieldRemovalTest, StoredFormAndEveryStoredSubform) {
  List("$Fields_StoredForm", {"Total"});
  // No first subform list; the second's first field has no "_O" item.
  List("$Fields_StoredSubform2", {"First", "Second"});
  // With no list for subform 1 and none between 2 and 24, this shows that a gap in the numbers
  // does not stop the search.
  List("$Fields_StoredSubform24", {"Last"});
  for (const char* item : {"Total", "First", "Second", "$Second_O", "Last"}) Set(item);
  Set("$Body_StoredSubform1");
  Set("$Body_StoredSubform3");  // after a gap
  Set("$Info_StoredSubform7");
  EXPECT_EQ(RemoveFields(session(), note_, "RemoveFields='Yes'", 0), st::kOk);
  for (const char* item : {"Total", "First", "Second", "$Second_O", "Last", "$Body_StoredSubform1",
                           "$Body_StoredSubform3", "$Info_StoredSubform7"})
    EXPECT_FALSE(Has(item)) << item;
}

TEST_F(FieldRemovalTest, AFieldNamedLikeItsList) {
  // The list names itself before "Price", so the remaining entries must still be handled after the
  // list's own name has had its turn.
  List("$Fields", {"$Fields", "Price"});
  Set("Price");
  EXPECT_EQ(RemoveFields(session(), note_, "RemoveFields='Yes'", 0), st::kOk);
  EXPECT_FALSE(Has("Price"));
}

TEST_F(FieldRemovalTest, FormIsWrittenOnlyWhenMissing) {
  EXPECT_EQ(RemoveFields(session(), note_, "Form='Order'", 0), st::kOk);
  EXPECT_EQ(Text(note_, "Form"), "Order");
  // An existing "Form" wins over the option, and the call still reports success.
  EXPECT_EQ(RemoveFields(session(), note_, "Form='Other'", 0), st::kOk);
  EXPECT_EQ(Text(note_, "Form"), "Order");
  // A second note that never had a "Form", to show that options without a form name do not create
  // one. The fixture does not know this handle, so the test closes it.
  NoteHandle bare = 0;
  ASSERT_EQ(NoteCreate(db_, &bare), st::kOk);
  EXPECT_EQ(RemoveFields(session(), bare, "RemoveFields='Yes'", 0), st::kOk);
  EXPECT_FALSE(ItemExists(bare, "Form"));
  NoteClose(bare);
}

TEST_F(FieldRemovalTest, ABadNoteIsAFailure) {
  EXPECT_NE(RemoveFields(session(), 0, "RemoveFields='Yes'", 0), st::kOk);
}

}  // namespace
}  // namespace vorta
