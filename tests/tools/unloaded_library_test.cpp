// What a run leaves in the store once the host has unloaded the library:
// nothing of the library's may be called by a later read or close of a
// note, since its code is gone with it.
#include <gtest/gtest.h>

#include <string>

#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using UnloadedLibraryTest = HostRunTest;

// Edits that leave an item's changed chain waiting for its write-back, saved
// or not, closed by the script or left to the end of the run.
TEST_F(UnloadedLibraryTest, TheStoreKeepsNoHookOfTheLibrary) {
  const std::string edit = R"({"document": {"db": "unload.rzd", "create": true, "items": {"Subject": "Grüße"}}, "as": "doc"},
      {"create": "KeldoRTItem", "as": "item"},
      {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
      {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
      {"call": "all.AppendText", "args": ["Ελλάδα Русь 中文 عربي 😀"]})";
  const struct {
    const char* name;
    std::string tail;
  } cases[] = {
      {"unsaved", ""},
      {"saved", R"(, {"call": "item.Save"}, {"save": "doc", "as": "id"}, {"print": ["Saved"]})"},
      {"edited after the save", R"(, {"call": "item.Save"}, {"call": "all.AppendText", "args": ["Zweite Zeile"]})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Run("unload.json", "[" + edit + c.tail + "]"), 0) << err_.str();
    EXPECT_EQ(SetNoteItemsHook(nullptr), nullptr);
  }
  // A note read and closed after the runs touches nothing of the library.
  DbHandle db = 0;
  ASSERT_EQ(DbOpen((std::string(options_.dataDir) + "/unload.rzd").c_str(), &db), 0);
  NoteHandle note = 0;
  ASSERT_EQ(NoteCreate(db, &note), 0);
  EXPECT_EQ(ItemSetText(note, "Subject", "Danach"), 0);
  EXPECT_EQ(NoteClose(note), 0);
  DbClose(db);
}

}  // namespace
}  // namespace vorta
