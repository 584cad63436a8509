// Copying and creating items through the script methods, with a stand-in
// for the record copy of document export.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/base/member_ids.h"
#include "foundation/data/database.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "richtext/item/convert/rtitem_copy.h"
#include "richtext/item/object/item_hooks.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/reader/content_walk.h"
#include "script/classes/error_table.h"
#include "tests/richtext/item/item_runtime_fixture.h"

namespace vorta {
namespace {

// The hook is a plain function pointer and carries no test object, so the count has to be global.
// SetUp sets it back to 0.
int gCopies = 0;

// The record copy: the source's items under the target's name.
Status FakeScan(KeldoRTItem* source, KeldoRTItem* target, std::uint32_t, std::uint32_t) {
  // Counted before the copy is tried. An unchanged count therefore means the method stopped before
  // it reached the hook.
  ++gCopies;
  return CopyItemsUnderName(source->noteHandle, target->noteHandle, source->fieldName, target->fieldName);
}

Status FakeImport(KeldoSession*, DbHandle, NoteHandle note, const char*) {
  // The mail file is never opened and the field is always "Body", so the path a test passes need
  // not exist.
  return ItemSetText(note, "Body", "imported");
}

using Errors = std::vector<RsxStatus>;

class ItemCopyTest : public testing::ItemRuntimeTest {
 protected:
  void SetUp() override {
    ItemRuntimeTest::SetUp();
    gCopies = 0;
    saved_ = CurrentItemHooks();
    // A fresh set of hooks with only the record copy filled in. The mail import keeps its default,
    // which fails.
    ItemHooks hooks;
    hooks.scanItemForOleObjects = &FakeScan;
    InstallItemHooks(hooks);
  }
  void TearDown() override {
    // The hooks are shared by the whole process, so they are put back before another test can run
    // with the fakes.
    InstallItemHooks(saved_);
    ItemRuntimeTest::TearDown();
  }
  ItemHooks saved_;  // the hooks in force before the test: the failing defaults
  // A stored note with a one-run "Body" holding `text`, kept open.
  NoteHandle Stored(const char* text) {
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db_, &note), 0);
    std::vector<std::uint8_t> run = {0x85, 0xFF, 0, 0, 1, 0, 0, 10};
    // The length byte counts the eight header bytes and the text but not the padding. For "other"
    // it is 13 while the stored run takes 14 bytes. Being a single byte, it allows texts of at
    // most 247 characters.
    run[2] = static_cast<std::uint8_t>(8 + std::strlen(text));
    run.insert(run.end(), text, text + std::strlen(text));
    if (run.size() % 2 != 0) run.push_back(0);
    EXPECT_EQ(ItemAppend(note, 0, "Body", 4, 1, run.data(), static_cast<std::uint32_t>(run.size())), 0);
    // Saving here gives the note an id that Hex can print and a stored form that StoredValue can
    // read.
    EXPECT_EQ(NoteUpdate(note, 1), 0);
    notes_.push_back(note);
    return note;
  }
  // The first value of a name in the note as stored, type word dropped.
  std::string StoredValue(NoteId id, const char* name) {
    NoteHandle fresh = 0;
    // A second handle sees what was saved and not what is pending in the test's open note.
    // Comparing it with Value on the open handle tells a saved change from an unsaved one.
    if (NoteOpen(db_, id, 0, &fresh) != 0) return "<no note>";
    std::string out = Value(fresh, name);
    NoteClose(fresh);
    return out;
  }
  static std::string Value(NoteHandle note, const char* name) {
    BlockId value;
    std::uint32_t length = 0;
    if (ItemInfo(note, name, static_cast<std::uint16_t>(std::strlen(name)), nullptr, nullptr, &value, &length) != 0) {
      return "<none>";
    }
    const auto* bytes = static_cast<const char*>(ValueLock(value));
    // The first two bytes are the type word, so the text of the value is two shorter than its
    // length. The copy is taken before the value is unlocked.
    std::string out(bytes + 2, length - 2);
    ValueUnlock(value);
    return out;
  }
  static std::string Hex(NoteId id) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", id);
    return text;
  }
  void Run(KeldoRTItem* item, std::uint32_t method, std::vector<RsxValue> args) {
    RsxMethodCall call = Call(method, args);
    // The script methods return 0 even when they refuse, so a test has to look at TakeErrors,
    // lastStatus or the item for the outcome.
    EXPECT_EQ(item->ExecuteMethod(&call), 0);
  }
  static RsxValue Handle(NoteHandle note) {
    RsxValue v;
    RsxSetLong(v, static_cast<std::int32_t>(note));
    return v;
  }
  Errors TakeErrors() {
    Errors out = rt_.errors;
    // Clearing the list makes each check cover only the calls made since the one before.
    rt_.errors.clear();
    return out;
  }
};

TEST_F(ItemCopyTest, CopyIntoAnotherStoredNote) {
  NoteHandle source = Stored("from");
  NoteHandle other = Stored("other");
  KeldoRTItem* item = Item(source);
  const NoteId target = NoteGetId(other);
  // The id is given with an "NT" prefix here and as bare hex digits below. Both forms must find
  // the same note.
  Run(item, item_member::kCopy, {Text(""), Text("test.rzd"), Text(("NT" + Hex(target)).c_str()), Text("Copy")});
  EXPECT_EQ(TakeErrors(), Errors{});
  EXPECT_EQ(gCopies, 1);
  // Read through a fresh handle, so the method must have saved the target note itself.
  EXPECT_EQ(StoredValue(target, "Copy"), Value(source, "Body"));
  // An existing field stays without the overwrite flag, and is replaced with it.
  Run(item, item_member::kCopy, {Text(""), Text("test.rzd"), Text(Hex(target).c_str()), Text("Body")});
  // The count has not moved: the existing field is noticed before the copy starts, and keeping it
  // is not an error.
  EXPECT_EQ(gCopies, 1);
  EXPECT_EQ(StoredValue(target, "Body"), Value(other, "Body"));
  EXPECT_EQ(TakeErrors(), Errors{});
  Run(item, item_member::kCopy, {Text(""), Text("test.rzd"), Text(Hex(target).c_str()), Text("Body"), Int(1)});
  EXPECT_EQ(gCopies, 2);
  EXPECT_EQ(StoredValue(target, "Body"), Value(source, "Body"));
  // Copying must not move the item to the target note. It stays connected to its source.
  EXPECT_EQ(item->isConnected, 1);
  EXPECT_EQ(TakeErrors(), Errors{});
}

TEST_F(ItemCopyTest, CopyIntoTheItemsOwnNoteWaitsForSave) {
  NoteHandle note = Stored("mine");
  KeldoRTItem* item = Item(note);
  // The database name is in upper case, so the method has to recognise the item's own note
  // regardless of case.
  Run(item, item_member::kCopy, {Text(""), Text("TEST.RZD"), Text(Hex(NoteGetId(note)).c_str()), Text("Second")});
  EXPECT_EQ(TakeErrors(), Errors{});
  // The copy goes into the note that is already open. Copying through a second handle would leave
  // this one without the field.
  EXPECT_EQ(Value(note, "Second"), Value(note, "Body"));
  EXPECT_EQ(StoredValue(NoteGetId(note), "Second"), "<none>");
}

TEST_F(ItemCopyTest, RefusedIdTextsAndFields) {
  KeldoRTItem* item = Item(Stored("x"));
  // An empty id, then texts of 17, 18 and 32 characters. The last consists of hex digits
  // throughout, so its length is what refuses it.
  const char* refused[] = {"", "12345678901234567", "A12345678901234567", "0123456789ABCDEF0123456789ABCDEF"};
  for (const char* id : refused) {
    Run(item, item_member::kCopy, {Text(""), Text("test.rzd"), Text(id), Text("Copy")});
    EXPECT_EQ(TakeErrors(), Errors{script_error::kNotRichText}) << id;
  }
  // Three calls with one wrong argument each: no database, no field name, and a database that does
  // not exist. They share one error code.
  Run(item, item_member::kCopy, {Text(""), Text(""), Text("1"), Text("Copy")});
  Run(item, item_member::kCopy, {Text(""), Text("test.rzd"), Text("1"), Text("")});
  Run(item, item_member::kCopy, {Text(""), Text("missing.rzd"), Text("1"), Text("Copy")});
  EXPECT_EQ(TakeErrors(), (Errors{script_error::kNotRichText, script_error::kNotRichText, script_error::kNotRichText}));
  // A handle of 0 is told apart from the bad arguments above by its own error.
  Run(item, item_member::kCopyBackend, {Handle(0), Text("Copy")});
  EXPECT_EQ(TakeErrors(), Errors{script_error::kBadBackendHandle});
  EXPECT_EQ(gCopies, 0);
  // A disconnected item copies nothing.
  Run(Bare(), item_member::kCopy, {Text(""), Text("test.rzd"), Text("1"), Text("Copy")});
  EXPECT_EQ(TakeErrors(), Errors{script_error::kItemNotConnected});
}

TEST_F(ItemCopyTest, CopyBackendIntoACallersNote) {
  NoteHandle source = Stored("from");
  NoteHandle other = Stored("other");
  KeldoRTItem* item = Item(source);
  Run(item, item_member::kCopyBackend, {Handle(other), Text("Copy")});
  EXPECT_EQ(TakeErrors(), Errors{});
  EXPECT_EQ(Value(other, "Copy"), Value(source, "Body"));
  // The caller's note stays open and unsaved.
  EXPECT_EQ(StoredValue(NoteGetId(other), "Copy"), "<none>");
  Run(item, item_member::kCopyBackend, {Handle(other), Text("Body")});
  // A new note with the same text serves as the reference, which shows that the existing "Body"
  // was kept without the overwrite flag.
  EXPECT_EQ(Value(other, "Body"), Value(Stored("other"), "Body"));
}

TEST_F(ItemCopyTest, WithoutTheRecordCopyTheScriptLearnsIt) {
  // Takes out the fake that SetUp installed, so that the failing default answers.
  InstallItemHooks(saved_);
  NoteHandle source = Stored("from");
  NoteHandle other = Stored("other");
  KeldoRTItem* item = Item(source);
  Run(item, item_member::kCopy, {Text(""), Text("test.rzd"), Text(Hex(NoteGetId(other)).c_str()), Text("Copy")});
  EXPECT_EQ(TakeErrors(), Errors{script_error::kApiError});
  // The script gets the general API error, and the precise reason is kept in lastStatus.
  EXPECT_EQ(item->lastStatus, st::kNotSupported);
  Run(item, item_member::kCopyBackend, {Handle(other), Text("Copy")});
  EXPECT_EQ(TakeErrors(), Errors{script_error::kApiError});
  // A failed copy must not leave an empty or partial field in the caller's note.
  EXPECT_FALSE(ItemExists(other, "Copy"));
}

TEST_F(ItemCopyTest, CreateKeepsOrReplacesTheField) {
  NoteHandle note = Stored("kept");
  const std::string id = Hex(NoteGetId(note));
  const std::string before = StoredValue(NoteGetId(note), "Body");
  KeldoRTItem* item = Bare();
  Run(item, item_member::kCreate, {Text(""), Text("test.rzd"), Text(id.c_str()), Text("Body")});
  EXPECT_EQ(item->isConnected, 1);
  // Read through the item's own handle, because the method was given a database and an id and not
  // the open `note`.
  EXPECT_EQ(Value(item->noteHandle, "Body"), before);
  Run(item, item_member::kCreate, {Text(""), Text("test.rzd"), Text(id.c_str()), Text("Body"), Int(1)});
  EXPECT_EQ(item->isConnected, 1);
  // With the flag set the old text is thrown away, so the value differs from the one stored
  // before.
  EXPECT_NE(Value(item->noteHandle, "Body"), before);
  // A database that does not open: disconnected, no script error.
  Run(item, item_member::kCreate, {Text(""), Text("missing.rzd"), Text(id.c_str()), Text("Body")});
  EXPECT_EQ(item->isConnected, 0);
  // This failure shows only in the item's state. The final check of the test confirms that none of
  // the calls raised a script error.
  EXPECT_NE(item->lastStatus, 0);
  Run(item, item_member::kCreateBackend, {Handle(note), Text("Fresh")});
  EXPECT_EQ(item->isConnected, 1);
  EXPECT_TRUE(ItemExists(note, "Fresh"));
  EXPECT_EQ(TakeErrors(), Errors{});
}

TEST_F(ItemCopyTest, CreateMimeKeepsAFieldWithoutOverwrite) {
  NoteHandle note = Stored("kept");
  const std::string id = Hex(NoteGetId(note));
  KeldoRTItem* item = Bare();
  Run(item, item_member::kCreateMime, {Text(""), Text("test.rzd"), Text(id.c_str()), Text("Body")});
  EXPECT_EQ(item->isConnected, 1);
  // Although MIME was asked for, the kept field decides the container: it is rich text, so the
  // item connects as rich text.
  EXPECT_EQ(item->state->containerType, kContainerRichText);
  EXPECT_TRUE(ItemExists(item->noteHandle, "Body"));
  Run(item, item_member::kCreateMime, {Text(""), Text("test.rzd"), Text(id.c_str()), Text("Body"), Int(1)});
  EXPECT_EQ(item->isConnected, 1);
  EXPECT_EQ(item->state->containerType, kContainerMime);
  // Overwriting removes the old field and creates nothing in its place yet. The item counts as
  // connected to MIME while the note has no such field.
  EXPECT_FALSE(ItemExists(item->noteHandle, "Body"));

  Run(item, item_member::kCreateMimeBackend, {Handle(note), Text("Body"), Int(1)});
  EXPECT_EQ(item->isConnected, 1);
  EXPECT_FALSE(ItemExists(note, "Body"));
  // A MIME field kept is connected as MIME, as it is.
  ASSERT_EQ(ItemAppend(note, 0, "Mime", 4, kItemTypeMimePart, "x", 1), 0);
  Run(item, item_member::kCreateMimeBackend, {Handle(note), Text("Mime")});
  EXPECT_EQ(item->isConnected, 1);
  EXPECT_EQ(item->state->containerType, kContainerMime);
  EXPECT_EQ(GetItemType(note, "Mime"), kItemTypeMimePart);
  EXPECT_EQ(TakeErrors(), Errors{});
  // The body the dispatcher runs, called by its name on a new item.
  KeldoRTItem* direct = Bare();
  // The field name is Greek, eight letters in sixteen bytes of UTF-8, and must come back unchanged
  // in fieldName. The overwrite flag is set although there is no such field, which must not be an
  // error.
  std::vector<RsxValue> args = {Handle(note), Text("Ελληνικά"), Int(1)};
  RsxMethodCall call = Call(item_member::kCreateMimeBackend, args);
  KeldoRTItem::CreateMimeBackend(direct, &call);
  EXPECT_EQ(direct->isConnected, 1);
  EXPECT_STREQ(direct->fieldName, "Ελληνικά");
  EXPECT_EQ(TakeErrors(), Errors{});
}

TEST_F(ItemCopyTest, AFailedMailImportKeepsTheField) {
  NoteHandle note = Stored("kept");
  const std::string before = Value(note, "Body");
  KeldoRTItem* item = Bare();
  // The overwrite flag is set, yet the failed import must leave the old field alone. Removing it
  // before the import has succeeded would lose the content.
  Run(item, item_member::kCreateMimeBackend, {Handle(note), Text("Body"), Int(1), Text("/nowhere/mail.eml")});
  EXPECT_EQ(TakeErrors(), Errors{script_error::kApiError});
  EXPECT_EQ(item->isConnected, 0);
  EXPECT_EQ(Value(note, "Body"), before);
  ItemHooks hooks;
  hooks.createMimeFromMailFile = &FakeImport;
  // This replaces the whole set of hooks, so the fake record copy is no longer in force from here
  // on.
  InstallItemHooks(hooks);
  Run(item, item_member::kCreateMimeBackend, {Handle(note), Text("Body"), Int(1), Text("/some/mail.eml")});
  EXPECT_EQ(TakeErrors(), Errors{});
  EXPECT_EQ(item->isConnected, 1);
  // The fake wrote plain text, so the container type follows from the method called and not from
  // the kind of field found.
  EXPECT_EQ(item->state->containerType, kContainerMime);
}

TEST_F(ItemCopyTest, CopiesFromAnotherNoteOfTheLibrary) {
  NoteHandle source = Stored("from");
  NoteHandle other = Stored("other");
  KeldoRTItem* item = Item(source);
  const std::string otherBody = Value(other, "Body");
  // From another note into the item: one copy.
  EXPECT_EQ(CopyItemFromOtherNote(item, other, "Body", 0), 0);
  EXPECT_EQ(gCopies, 1);
  EXPECT_EQ(Value(source, "Body"), otherBody);
  // The library call returns its failure directly, unlike the script methods, which return 0 and
  // raise an error.
  EXPECT_EQ(CopyItemFromOtherNote(item, other, "Missing", 0), 257);
}

}  // namespace
}  // namespace vorta
