/*
 * Stores design notes that differ in class and flags in a new database, then looks each up by
 * name. Just the form flagged gK is found: the view has the same flags but another class.
 */
#include "htmlimport/xpage/design_pattern.h"

#include "tests/foundation/data_store_fixture.h"

namespace vorta {
namespace {

class DesignPatternTest : public testing::DataStoreTest {};

TEST_F(DesignPatternTest, FindsOnlyNotesWhoseFlagsMatch) {
  const DbHandle db = NewDb("design.rzd");
  const NoteId xpage = Design(db, note_class::kForm, "Main.xsp", "gK");
  Design(db, note_class::kForm, "Control.xsp", "g;");
  Design(db, note_class::kForm, "Form", "");
  Design(db, note_class::kView, "View.xsp", "gK");
  struct Case {
    const char* name;
    std::uint32_t found;
  } cases[] = {{"Main.xsp", 1}, {"Control.xsp", 0}, {"Form", 0}, {"View.xsp", 0}, {"Missing", 0}};
  for (const Case& c : cases) {
    // A value no lookup put there, so a miss can be seen to leave the caller's id alone.
    NoteId id = 77;
    EXPECT_EQ(FindDesignNoteByPattern(session(), db, c.name, &id), c.found) << c.name;
    EXPECT_EQ(id, c.found != 0 ? xpage : NoteId{77}) << c.name;
  }
  EXPECT_EQ(FindDesignNoteByPattern(nullptr, db, "Main.xsp", nullptr), 1u);
  EXPECT_EQ(FindDesignNoteByPattern(nullptr, db, nullptr, nullptr), 0u);
}

}  // namespace
}  // namespace vorta
