/*
 * Checks the design-note lookups against a database holding one note of each kind. SetUp writes
 * the notes and keeps the ids the later tests compare with. The first test then asks each finder
 * for each name, so a finder that takes a neighbouring kind shows up as well as one that misses
 * its own. The last test needs no database and matches flag strings directly against the form
 * pattern.
 */
#include "foundation/data/design_lookup.h"

#include <algorithm>
#include <vector>

#include "platform/store/lookup/design.h"

#include "tests/foundation/data_store_fixture.h"

namespace vorta {
namespace {

using Finder = std::uint32_t (*)(KeldoSession*, DbHandle, const char*, NoteId*);

// Finder has no place for the fifth argument of FindScriptLibraryNote, so this wrapper and the
// next fix it and let both searches sit in the table of cases. With 1 the note flagged "h" is
// found, with 0 the one flagged ".".
std::uint32_t FindClientLibrary(KeldoSession* s, DbHandle db, const char* name, NoteId* out) {
  return FindScriptLibraryNote(s, db, name, out, 1);
}
std::uint32_t FindServerLibrary(KeldoSession* s, DbHandle db, const char* name, NoteId* out) {
  return FindScriptLibraryNote(s, db, name, out, 0);
}

class DesignLookupTest : public testing::DataStoreTest {
 protected:
  // The base SetUp has to come first, since NewDb needs the temporary store it opens.
  void SetUp() override {
    DataStoreTest::SetUp();
    db_ = NewDb("kinds.rzd");
    // Each element of a kind bears the name of its kind, with the $Flags
    // the library writes or the fixture values of the kinds it never writes.
    ids_.form = Design(db_, note_class::kForm, "Form", "");
    // From here to the theme the notes share the form class, so only "$Flags" can tell a page or a
    // style sheet from a form.
    ids_.subform = Design(db_, note_class::kForm, "Subform", "CUA3");
    ids_.page = Design(db_, note_class::kForm, "Page", "C34WQ");
    ids_.sheet = Design(db_, note_class::kForm, "Sheet", "D34C=Q");
    ids_.file = Design(db_, note_class::kForm, "File", "345CgQ");
    ids_.xpage = Design(db_, note_class::kForm, "Main.xsp", "gK");
    ids_.control = Design(db_, note_class::kForm, "Control.xsp", "g;");
    ids_.theme = Design(db_, note_class::kForm, "Theme", "~Cg`");
    ids_.code = Design(db_, note_class::kFilter, "Code", "s");
    ids_.client = Design(db_, note_class::kFilter, "Client", "h");
    ids_.server = Design(db_, note_class::kFilter, "Server", ".");
    ids_.field = Design(db_, note_class::kField, "Field", "");
    ids_.view = Design(db_, note_class::kView, "View", "");
    ids_.folder = Design(db_, note_class::kView, "Folder", "F");
    // The id is dropped because no finder may return this note. It has the class of views and
    // folders, and its "G" must keep it out of the view search.
    Design(db_, note_class::kView, "Navigator", "G");
  }
  DbHandle db_ = 0;
  struct {
    NoteId form, subform, page, sheet, file, xpage, control, theme, code, client, server, field,
        view, folder;
  } ids_{};
};

TEST_F(DesignLookupTest, EachFinderFindsItsKindOnly) {
  // `finder` is only a label for failure messages; `finds` lists the titles that must be found,
  // and any other title must miss.
  struct Case {
    const char* finder;
    Finder find;
    std::vector<const char*> finds;
  };
  const Case cases[] = {
      {"xsp", FindXspDesignNote, {"Control.xsp"}},
      {"file resource", FindFileResourceNote, {"File"}},
      {"form", FindFormNote, {"Form"}},
      {"code library", FindCodeLibraryNote, {"Code"}},
      {"client library", FindClientLibrary, {"Client"}},
      {"server library", FindServerLibrary, {"Server"}},
      {"page", FindDesignNoteW, {"Page"}},
      {"shared field", FindClass1024DesignNote, {"Field"}},
      {"style sheet", FindStyleSheetNote, {"Sheet"}},
      {"subform", FindDesignNoteU, {"Subform"}},
      {"theme", FindThemeNote, {"Theme"}},
      {"view", FindViewNote, {"View", "Folder"}},
  };
  const char* names[] = {"Form",   "Subform", "Page",   "Sheet",  "File",  "Main.xsp",
                         "Control.xsp", "Theme", "Code", "Client", "Server", "Field",
                         "View",   "Folder",  "Navigator"};
  // Twelve finders by fifteen names make 180 lookups. "Main.xsp" and "Navigator" are in no `finds`
  // list, so they must miss everywhere.
  for (const Case& c : cases) {
    for (const char* name : names) {
      const bool expected = std::find_if(c.finds.begin(), c.finds.end(), [&](const char* n) {
                              // The string_view makes this a comparison of text; two plain
                              // pointers would be compared by address.
                              return std::string_view(n) == name;
                            }) != c.finds.end();
      // Starts at zero for each lookup, so the check after a miss sees anything the finder wrote.
      NoteId id = 0;
      EXPECT_EQ(c.find(session(), db_, name, &id), expected ? 1u : 0u) << c.finder << " / " << name;
      if (!expected) {
        EXPECT_EQ(id, 0u) << c.finder << " / " << name;
      }
    }
  }
}

TEST_F(DesignLookupTest, NoteIdsAndNullPointers) {
  NoteId id = 0;
  ASSERT_EQ(FindFormNote(session(), db_, "form", &id), 1u);  // names compare without case
  EXPECT_EQ(id, ids_.form);
  // The id pointer is optional: the note is still reported as found.
  EXPECT_EQ(FindThemeNote(session(), db_, "Theme", nullptr), 1u);
  // A nonzero marker also reveals a finder that clears the id on a miss. It survives all the
  // misses below until the client library is found.
  id = 12345;
  EXPECT_EQ(FindDesignNoteU(session(), db_, "Form", &id), 0u);
  EXPECT_EQ(id, 12345u);  // untouched on failure
  EXPECT_EQ(FindDesignNoteW(session(), db_, "Form", &id), 0u);
  EXPECT_EQ(FindViewNote(session(), db_, nullptr, &id), 0u);
  EXPECT_EQ(FindScriptLibraryNote(session(), db_, "Client", &id, 0), 0u);
  EXPECT_EQ(FindScriptLibraryNote(session(), db_, "Client", &id, 1), 1u);
  EXPECT_EQ(id, ids_.client);
}

TEST(FormPattern, CarriesTheBarAsAPlainCharacter) {
  EXPECT_STREQ(kFormNotePattern, "-FQMUGXWy#i:|@0nK;g~%z^");
  // A working copy hidden from the Raziz client is not a form to render.
  EXPECT_FALSE(DesignFlagsMatch(kFormNotePattern, "n"));
  // The pattern holds "|", and a flag string of "|" is refused like any other listed character, so
  // the bar does not split the pattern into alternatives.
  EXPECT_FALSE(DesignFlagsMatch(kFormNotePattern, "|"));
  // The pattern has "W" but not "w", so this match also shows that flags compare with case.
  EXPECT_TRUE(DesignFlagsMatch(kFormNotePattern, "w"));
}

}  // namespace
}  // namespace vorta
