// FindDependencies and CopyWithDependencies between two databases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/base/member_ids.h"
#include "platform/core/log.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/store/lookup/design.h"
#include "richtext/item/design/design_dependencies.h"
#include "richtext/item/design/file_resource.h"
#include "richtext/item/design/session_services.h"
#include "richtext/item/object/rtitem.h"
#include "script/classes/error_table.h"
#include "tests/richtext/item/item_runtime_fixture.h"
#include "tests/support/platform_seams.h"
#include "tests/support/store_fixtures.h"

namespace vorta {
namespace {

// Tests copy from db_, which the items reach by the path "test.rzd", into other_, a second
// database that starts without any of the elements. Design stores elements that differ in their
// "Marker" text, and Marker reads that text back, so a test can tell which version of an element a
// database holds.
class ItemDependenciesTest : public testing::ItemRuntimeTest {
 protected:
  void SetUp() override {
    ItemRuntimeTest::SetUp();
    ASSERT_EQ(DbCreate("other.rzd", "Other"), 0);
    ASSERT_EQ(DbOpen("other.rzd", &other_), 0);
  }
  // other_ is closed before the base fixture takes down its own state, the reverse of the order in
  // SetUp.
  void TearDown() override {
    DbClose(other_);
    ItemRuntimeTest::TearDown();
  }
  static NoteId Design(DbHandle db, const char* title, const char* flags, const char* body = "design") {
    NoteHandle note = 0;
    // EXPECT is used because the ASSERT macros of gtest need a function returning void, and this
    // one returns the id.
    EXPECT_EQ(NoteCreate(db, &note), 0);
    EXPECT_EQ(NoteSetClass(note, note_class::kForm), 0);
    EXPECT_EQ(ItemSetText(note, "$TITLE", title), 0);
    EXPECT_EQ(ItemSetText(note, "$Flags", flags), 0);
    EXPECT_EQ(ItemSetText(note, "Marker", body), 0);
    EXPECT_EQ(NoteUpdate(note, 1), 0);
    // The id is taken after the update has stored the note and before the close gives up the
    // handle.
    const NoteId id = NoteGetId(note);
    NoteClose(note);
    return id;
  }
  // The source's theme "Blue" naming two style sheets, of which it holds one.
  void Theme() {
    // The icon note names the theme "Blue", while the theme's own note is titled "Blue.theme". An
    // ASSERT failing in here ends only this helper, and the calling test runs on.
    NoteHandle icon = 0;
    ASSERT_EQ(NoteCreate(db_, &icon), 0);
    ASSERT_EQ(NoteSetClass(icon, note_class::kIcon), 0);
    ASSERT_EQ(ItemSetText(icon, "$DBTheme", "Blue"), 0);
    ASSERT_EQ(NoteUpdate(icon, 1), 0);
    ASSERT_EQ(DbSetSpecialNote(db_, kSpecialIconNote, NoteGetId(icon)), 0);
    NoteClose(icon);
    NoteHandle theme = 0;
    ASSERT_EQ(NoteCreate(db_, &theme), 0);
    ASSERT_EQ(NoteSetClass(theme, note_class::kForm), 0);
    ASSERT_EQ(ItemSetText(theme, "$TITLE", "Blue.theme"), 0);
    ASSERT_EQ(ItemSetText(theme, "$Flags", "~Cg"), 0);
    // Two calls with one item name build a list of two entries. Only site.css gets a note below,
    // so gone.css is the missing one.
    ASSERT_EQ(ItemAppendTextEntry(theme, "$CSSFILES", "site.css"), 0);
    ASSERT_EQ(ItemAppendTextEntry(theme, "$CSSFILES", "gone.css"), 0);
    ASSERT_EQ(NoteUpdate(theme, 1), 0);
    NoteClose(theme);
    Design(db_, "site.css", "=", "sheet v2");
  }
  KeldoRTItem* ConnectForm(const char* name) {
    KeldoRTItem* item = Bare();
    // The item is returned even when the connect failed, so a test that depends on it checks
    // isConnected itself.
    EXPECT_EQ(ConnectFormItem(item, "", "test.rzd", name, nullptr), 0);
    return item;
  }
  static std::string Marker(DbHandle db, const char* title, const char* pattern) {
    NoteId id = 0;
    // Failures come back as texts that no stored marker equals, so a failed comparison shows
    // whether the lookup or the open went wrong.
    if (DesignLookup(db, title, note_class::kForm, pattern, &id) != 0) return "<none>";
    NoteHandle note = 0;
    if (NoteOpen(db, id, 0, &note) != 0) return "<closed>";
    char text[64] = {};
    ItemGetText(note, "Marker", text, sizeof text);
    NoteClose(note);
    return text;
  }
  void Run(KeldoRTItem* item, std::uint32_t method, std::vector<RsxValue> args) {
    RsxMethodCall call = Call(method, args);
    // ExecuteMethod returns 0 even when the method itself fails. Such a failure shows in the
    // item's lastStatus and in rt_.errors.
    EXPECT_EQ(item->ExecuteMethod(&call), 0);
  }

  DbHandle other_ = 0;
};

TEST_F(ItemDependenciesTest, CopyTheElementAndTheThemesStyleSheets) {
  Theme();
  Design(db_, "Memo", "", "memo v2");
  KeldoRTItem* item = ConnectForm("Memo");
  ASSERT_EQ(item->isConnected, 1);
  // Clearing after the connect makes sure that the log lines checked below come from the copy.
  LogClear();
  // The element name is left empty, and the copy takes that of the connected element, as 'Memo' in
  // the log shows. The missing gone.css does not make the copy fail.
  EXPECT_EQ(CopyWithDependencies(item, "", "other.rzd", "", ""), 0);
  EXPECT_EQ(Marker(other_, "Memo", "-U-W"), "memo v2");
  // A style sheet the destination lacks is copied; one the source lacks is reported.
  EXPECT_EQ(Marker(other_, "site.css", "+="), "sheet v2");
  EXPECT_TRUE(LogContains("CwD: Step 9 formname='Memo'"));
  EXPECT_TRUE(LogContains("Theme(2) for database ='Blue.theme' exists"));
  EXPECT_TRUE(LogContains("gone.css stylesheet does not exist"));
}

TEST_F(ItemDependenciesTest, ExistingCopiesStayWithoutOverwrite) {
  Design(db_, "Memo", "", "memo v2");
  Design(other_, "Memo", "", "memo v1");
  Design(db_, "Main.xsp", "gK", "page v2");
  Design(other_, "Main.xsp", "gK", "page v1");
  KeldoRTItem* form = ConnectForm("Memo");
  // Keeping the old copy also returns 0, so only the log line and the unchanged marker "memo v1"
  // show that nothing was written.
  EXPECT_EQ(CopyWithDependencies(form, "", "other.rzd", "Memo", ""), 0);
  EXPECT_EQ(Marker(other_, "Memo", "-U-W"), "memo v1");
  EXPECT_TRUE(LogContains("Design element 'Memo' was found, but not overwritten."));
  EXPECT_EQ(CopyWithDependencies(form, "", "other.rzd", "Memo", "Overwrite='yes'"), 0);
  EXPECT_EQ(Marker(other_, "Memo", "-U-W"), "memo v2");
  // An XPage is looked for as well, not copied again beside the old one.
  KeldoRTItem* page = Bare();
  // The page is asked for as "Main" and found under its stored title "Main.xsp".
  ASSERT_EQ(ConnectXPageItem(page, "", "test.rzd", "Main", nullptr), 0);
  EXPECT_EQ(CopyWithDependencies(page, "", "other.rzd", "", ""), 0);
  EXPECT_EQ(Marker(other_, "Main.xsp", "*gK"), "page v1");
}

TEST_F(ItemDependenciesTest, RefusedCopies) {
  Design(db_, "Memo", "", "memo");
  KeldoRTItem* form = ConnectForm("Memo");
  // Source and destination are the same database here, which has its own status, 1283.
  EXPECT_EQ(CopyWithDependencies(form, "", "test.rzd", "Memo", ""), 1283);
  EXPECT_EQ(CopyWithDependencies(form, "", "", "Memo", ""), 257);
  EXPECT_NE(CopyWithDependencies(form, "", "missing/none.rzd", "Memo", ""), 0);
  // An item made over note_, not connected to a design element, is refused with the same 257 as an
  // empty destination path.
  EXPECT_EQ(CopyWithDependencies(Item(note_), "", "other.rzd", "Memo", ""), 257);
  // Through the script: the status stays with the item and raises 20014.
  Run(form, item_member::kCopyWithDependencies, {Text(""), Text("test.rzd"), Text("Memo")});
  EXPECT_EQ(form->lastStatus, 1283);
  Run(form, item_member::kCopyWithDependencies, {Text(""), Text(""), Text("Memo")});
  // Errors add up over both runs: the failed copy raises kApiError, the empty path
  // kArgumentInvalid. The direct calls above raised no script error.
  EXPECT_EQ(rt_.errors, (std::vector<RsxStatus>{script_error::kApiError, script_error::kArgumentInvalid}));
}

TEST_F(ItemDependenciesTest, FindDependenciesReportsTheTheme) {
  Theme();
  Design(db_, "Memo", "", "memo");
  KeldoRTItem* form = ConnectForm("Memo");
  LogClear();
  EXPECT_EQ(FindDependenciesBackend(form, ""), 0);
  EXPECT_TRUE(LogContains("site.css stylesheet exists"));
  EXPECT_TRUE(LogContains("gone.css stylesheet does not exist"));
  // XPage source goes to XPage import, which is not built: the script learns it.
  KeldoRTItem* resource = Bare();
  Design(db_, "Main.xsp", "gK");
  ASSERT_EQ(ConnectXPageItem(resource, "", "test.rzd", "Main", nullptr), 0);
  const char text[] = "<xp:view/>";
  // The length leaves out the terminating zero: 10 bytes of the 11 in the array.
  ASSERT_EQ(StoreFileResourceText(resource, "xsp", text, sizeof text - 1), 0);
  Run(resource, item_member::kFindDependencies, {Text("")});
  EXPECT_EQ(resource->lastStatus, st::kNotSupported);
  EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{script_error::kApiError});
}

}  // namespace
}  // namespace vorta
