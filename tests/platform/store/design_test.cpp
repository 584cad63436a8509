// Design-note lookup: the pattern grammar against the kinds of design
// notes, names with aliases, classes and the special classes.
#include <algorithm>
#include <map>

#include "platform/store/base/store_status.h"
#include "platform/store/lookup/design.h"
#include "store_fixture.h"
#include "tests/support/store_fixtures.h"

namespace vorta::testing {
namespace {

// Fills one database with a note for each entry of kKinds and looks each of them up with each
// pattern of kRows. A pattern is a filter on the $Flags text, and a row names the notes of one
// class that it lets through; every other pairing has to fail. SetUp stores the notes and keeps
// their ids under the title's part before the bar, so tests compare with ids_["Form"] and not with
// a number. Later tests use the same notes for aliases, repeated titles and the default form, and
// the last one calls DesignFlagsMatch without a database.
struct Kind {
  const char* title;
  std::uint16_t noteClass;
  const char* flags;  // null: no $Flags item
};

// Every kind of design note, with the $Flags the library and fixtures write.
const Kind kKinds[] = {
    {"Form|F", note_class::kForm, ""},
    {"Subform", note_class::kForm, "CUA3"},
    {"Page", note_class::kForm, "C34WQ"},
    {"Image", note_class::kForm, "34CiQ"},
    {"Image2", note_class::kForm, "34CiQP"},
    {"FileRes", note_class::kForm, "345Cg>Q"},
    {"FileRes2", note_class::kForm, "345CgQ"},
    {"Style", note_class::kForm, "D34C=Q"},
    {"Frameset", note_class::kForm, "#"},
    {"XPage", note_class::kForm, "gK"},
    {"Control", note_class::kForm, "g;"},
    {"Theme", note_class::kForm, "~Cg`"},
    {"WorkCopy", note_class::kForm, "C3n"},
    {"Field", note_class::kField, ""},
    {"CodeLib", note_class::kFilter, "s"},
    {"ClientJs", note_class::kFilter, "h"},
    {"ServerJs", note_class::kFilter, "."},
    {"($All)", note_class::kView, nullptr},
    {"Folder", note_class::kView, "F"},
    {"Hidden", note_class::kView, "G"},
};

// A name left out of found claims as much as one listed in it, because the test then requires the
// lookup to fail. A new entry in kKinds therefore has to be added to each row whose pattern lets
// it through.
struct Row {
  const char* pattern;
  std::uint16_t noteClass;
  std::vector<const char*> found;  // every note of the class the pattern finds
};

// A sign opens a group of letters: + wants at least one of them in $Flags, * wants all, - wants
// none, and an empty group asks for nothing. So "+g-K[];`," takes FileRes2 (345CgQ) for its g but
// refuses XPage (gK) for its K, and "(+-*W" comes down to needing W. Case counts, which is why
// "-U-W-w" keeps WorkCopy (C3n) and "-U-W-n" drops it.
const Row kRows[] = {
    {"-U-W", note_class::kForm,
     {"Form", "Image", "Image2", "FileRes", "FileRes2", "Style", "Frameset", "XPage", "Control",
      "Theme", "WorkCopy"}},
    {"+U", note_class::kForm, {"Subform"}},
    {"(+-*W", note_class::kForm, {"Page"}},
    {"*", note_class::kField, {"Field"}},
    {"+i", note_class::kForm, {"Image", "Image2"}},
    {"(+g=-/*", note_class::kForm, {"FileRes", "FileRes2", "Style", "XPage", "Control", "Theme"}},
    {"(+-*#", note_class::kForm, {"Frameset"}},
    {"*gK", note_class::kForm, {"XPage"}},
    {"*g;", note_class::kForm, {"Control"}},
    {"+g-K[];`,", note_class::kForm, {"FileRes", "FileRes2"}},
    {"-FQMUGXWy#i:|@0nK;g~%z^", note_class::kForm, {"Form"}},
    {"(+s-jh.*", note_class::kFilter, {"CodeLib"}},
    {"+h", note_class::kFilter, {"ClientJs"}},
    {"+.", note_class::kFilter, {"ServerJs"}},
    {"+=", note_class::kForm, {"Style"}},
    {"(+U-40n*", note_class::kForm, {"Subform"}},
    {"*~Cg", note_class::kForm, {"Theme"}},
    {"-G40^", note_class::kView, {"($All)", "Folder"}},
    {"-U-W-w", note_class::kForm,
     {"Form", "Image", "Image2", "FileRes", "FileRes2", "Style", "Frameset", "XPage", "Control",
      "Theme", "WorkCopy"}},
    {"-U-W-n", note_class::kForm,
     {"Form", "Image", "Image2", "FileRes", "FileRes2", "Style", "Frameset", "XPage", "Control",
      "Theme"}},
};

class DesignTest : public StoreTest {
 protected:
  // GoogleTest skips the test body after a fatal failure in SetUp, so the tests can count on every
  // kind being stored and listed in ids_.
  void SetUp() override {
    StoreTest::SetUp();
    db_ = NewDb();
    for (const Kind& k : kKinds) {
      NoteHandle note = 0;
      ASSERT_EQ(NoteCreate(db_, &note), st::kOk);
      ASSERT_EQ(NoteSetClass(note, k.noteClass), st::kOk);
      ASSERT_EQ(ItemSetText(note, "$TITLE", k.title), st::kOk);
      // A null leaves the item out altogether, which is a different note from one with empty
      // $Flags; the view ($All) covers this case.
      if (k.flags != nullptr) {
        ASSERT_EQ(ItemSetText(note, "$Flags", k.flags), st::kOk);
      }
      ASSERT_EQ(NoteUpdate(note, 0), st::kOk);
      // Without a bar, find returns npos and substr takes the whole title: "Form|F" is kept as
      // Form, "Page" as Page.
      ids_[std::string(k.title).substr(0, std::string(k.title).find('|'))] = NoteGetId(note);
      NoteClose(note);
    }
  }
  DbHandle db_ = 0;
  std::map<std::string, NoteId> ids_;
};

TEST_F(DesignTest, PatternsFindTheirKindsOnly) {
  for (const Row& row : kRows) {
    for (const Kind& k : kKinds) {
      std::string name = std::string(k.title).substr(0, std::string(k.title).find('|'));
      // name is a std::string, so == compares the letters; two plain const char* would compare
      // addresses.
      bool want = k.noteClass == row.noteClass &&
                  std::find_if(row.found.begin(), row.found.end(),
                               [&](const char* f) { return name == f; }) != row.found.end();
      // Set anew for each pair, so an id left from an earlier hit cannot pass for a result, and a
      // failed lookup can be seen to leave it alone.
      NoteId id = 99;
      Status s = DesignLookup(db_, name, row.noteClass, row.pattern, &id);
      if (want) {
        EXPECT_EQ(s, st::kOk) << row.pattern << " should find " << name;
        EXPECT_EQ(id, ids_[name]);
      } else {
        EXPECT_NE(s, st::kOk) << row.pattern << " should not find " << name;
        EXPECT_EQ(id, 99u) << "a failed lookup leaves the id";
      }
    }
  }
}

TEST_F(DesignTest, SharedFieldsOnlyInTheirClassAndFormsNotInIt) {
  NoteId id = 0;
  // A bare "*" asks nothing of the flags, so the class alone decides in these first three lookups.
  EXPECT_EQ(DesignLookup(db_, "Field", note_class::kField, "*", &id), st::kOk);
  EXPECT_NE(DesignLookup(db_, "Field", note_class::kForm, "*", &id), st::kOk);
  EXPECT_NE(DesignLookup(db_, "Form", note_class::kField, "*", &id), st::kOk);
  // Here the class fits and the flags decide: Subform (CUA3) has the U that this pattern excludes,
  // while Form has no flags and so lacks the U and the W that the next two ask for.
  EXPECT_NE(DesignLookup(db_, "Subform", note_class::kForm, "-FQMUGXWy#i:|@0nK;g~%z^", &id), st::kOk);
  EXPECT_NE(DesignLookup(db_, "Form", note_class::kForm, "(+U-40n*", &id), st::kOk);
  EXPECT_NE(DesignLookup(db_, "Form", note_class::kForm, "(+-*W", &id), st::kOk);
}

TEST_F(DesignTest, NamesAliasesCaseAndLowestId) {
  NoteId id = 0;
  ASSERT_EQ(DesignLookup(db_, "f", note_class::kForm, "-U-W", &id), st::kOk);  // alias, any case
  EXPECT_EQ(id, ids_["Form"]);
  ASSERT_EQ(DesignLookupByClass(db_, "FORM", note_class::kForm, &id), st::kOk);
  EXPECT_EQ(id, ids_["Form"]);
  // A name has to match a whole title or alias; the start of one is not enough. The null pattern
  // filters nothing, so the refusal comes from the name.
  EXPECT_NE(DesignLookup(db_, "For", note_class::kForm, nullptr, &id), st::kOk);
  // Views without $Flags read as "" flags.
  ASSERT_EQ(DesignLookup(db_, "($all)", note_class::kView, "-G40^", &id), st::kOk);
  EXPECT_EQ(id, ids_["($All)"]);
  // A second note of one name: the lowest id wins; a text-list title counts per entry.
  NoteHandle note = 0;
  ASSERT_EQ(NoteCreate(db_, &note), st::kOk);
  ASSERT_EQ(NoteSetClass(note, note_class::kForm), st::kOk);
  ASSERT_EQ(ItemAppendTextEntry(note, "$TITLE", "Other"), st::kOk);
  ASSERT_EQ(ItemAppendTextEntry(note, "$TITLE", "Form|Alias"), st::kOk);
  ASSERT_EQ(NoteUpdate(note, 0), st::kOk);
  ASSERT_EQ(DesignLookup(db_, "Form", note_class::kForm, "", &id), st::kOk);
  EXPECT_EQ(id, ids_["Form"]);
  // Only the second entry of the new note's title holds this alias, so each entry must be split at
  // its bar and not just the first.
  ASSERT_EQ(DesignLookup(db_, "alias", note_class::kForm, "", &id), st::kOk);
  EXPECT_EQ(id, NoteGetId(note));
  // Found right after a change of title, and gone after a delete.
  ASSERT_EQ(ItemSetText(note, "$TITLE", "Renamed"), st::kOk);
  ASSERT_EQ(NoteUpdate(note, 0), st::kOk);
  // The lookups above have already found this note by its old alias, so an answer remembered from
  // them would show up here.
  EXPECT_NE(DesignLookup(db_, "alias", note_class::kForm, "", &id), st::kOk);
  ASSERT_EQ(DesignLookup(db_, "renamed", note_class::kForm, "", &id), st::kOk);
  ASSERT_EQ(NoteDelete(db_, id, 0), st::kOk);
  EXPECT_NE(DesignLookup(db_, "renamed", note_class::kForm, "", &id), st::kOk);
}

TEST_F(DesignTest, DefaultFormByClass) {
  NoteId id = 0;
  // The note called Form exists, but an empty name with this class asks for the default form, and
  // there is none until DbSetSpecialNote names one.
  EXPECT_EQ(DesignLookup(db_, "", 0x8004, nullptr, &id), st::kItemNotFound);
  ASSERT_EQ(DbSetSpecialNote(db_, kSpecialDefaultForm, ids_["Form"]), st::kOk);
  ASSERT_EQ(DesignLookup(db_, "", 0x8004, nullptr, &id), st::kOk);
  EXPECT_EQ(id, ids_["Form"]);
  // A class that holds no design notes gets a status of its own, so callers can tell a wrong class
  // from a name that was not found.
  EXPECT_EQ(DesignLookup(db_, "Form", note_class::kDocument, nullptr, &id), st::kNotDesignClass);
}

TEST(DesignFlags, GrammarEdges) {
  // An empty pattern, a bare "*" and a lone "(" ask for nothing, so whatever the flags are, they
  // match.
  EXPECT_TRUE(DesignFlagsMatch("", "anything"));
  EXPECT_TRUE(DesignFlagsMatch("*", ""));
  EXPECT_TRUE(DesignFlagsMatch("(", "x"));
  EXPECT_FALSE(DesignFlagsMatch("+W", "w"));  // case counts
  // The same two letters under both signs: one of them is enough for "+ab", while "*ab" needs
  // both.
  EXPECT_TRUE(DesignFlagsMatch("+ab", "b"));
  EXPECT_FALSE(DesignFlagsMatch("+ab", "c"));
  EXPECT_FALSE(DesignFlagsMatch("*ab", "a"));
  // Empty flags contain none of the excluded letters, so a pattern made only of exclusions lets
  // them through. This is how Form is found in kRows.
  EXPECT_TRUE(DesignFlagsMatch("-FQMUGXWy#i:|@0nK;g~%z^", ""));
  EXPECT_FALSE(DesignFlagsMatch("-FQMUGXWy#i:|@0nK;g~%z^", "|"));  // "|" is a plain character
}

}  // namespace
}  // namespace vorta::testing
