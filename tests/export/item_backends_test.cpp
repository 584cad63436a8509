// The item's small back ends: the form name, the rich-text field list and
// the JSON methods, the collection and JSON services stood in for.
#include <cstring>
#include <string>
#include <vector>

#include "export/item/item_fields.h"
#include "export/item/json_backends.h"
#include "export/item/json_hooks.h"
#include "foundation/base/memory.h"
#include "platform/store/core/db.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/item/object/item_hooks.h"
#include "foundation/elements/names/default_form.h"
#include "richtext/item/properties/item_props.h"
#include "script/session/json_rpc_hook.h"
#include "tests/export/note_fixture.h"
#include "tests/support/store_fixtures.h"

namespace vorta {
namespace {

// Runs the item's back ends on notes of a test store, with fake functions installed as the
// JSON-RPC processor, the document writer and the updater. The fakes get no test object, so they
// leave what they were handed in the global gSeen, which SetUp clears before each test. SetUp also
// saves the document hooks in force, and TearDown puts them back and removes the processor, so
// that no test sees another's fakes. A test installs what it needs, calls the back end, then
// compares the status, the item's lastStatus and gSeen.
struct Seen {
  int calls = 0;
  const char* itemList = "(unset)";
  std::string list;
  KeldoRTChunk* chunk = nullptr;
  std::uint16_t kind = 0;
  std::string source;
};
Seen gSeen;

char* FakeRpc(KeldoSession* session, DbHandle, NoteHandle note, KeldoCollection*, KeldoRTItem*, KeldoRTChunk* chunk,
              const char* request, const cJSON*) {
  ++gSeen.calls;
  gSeen.chunk = chunk;
  // Leaves a mark in the open note, so that a test can tell from the stored note whether the back
  // end saved it after the call.
  ItemSetText(note, "Touched", request);
  // The reply goes to a caller that releases it with KeldoFree, so it has to come from
  // KeldoAllocate. The text takes 12 characters and a terminator, 13 of the 16 bytes.
  auto* reply = static_cast<char*>(KeldoAllocate(session, __LINE__, "test", 16, 1));
  std::strcpy(reply, "{\"result\":1}");
  return reply;
}

Status FakeWriter(KeldoSession*, DbHandle, NoteHandle, const char* kind, const char* itemList, const char*,
                  std::uint32_t, std::string* json) {
  ++gSeen.calls;
  // Kept only to be compared with null, which the string in list cannot tell from an empty list.
  // The text itself is copied because the pointer may not outlive the call.
  gSeen.itemList = itemList;
  gSeen.list = itemList != nullptr ? itemList : "";
  *json = std::string("{\"kind\":\"") + kind + "\"}";
  return 0;
}

Status FakeUpdater(KeldoSession*, KeldoRTItem* item, DbHandle, NoteHandle, std::uint16_t kind, const char* source,
                   const char*) {
  ++gSeen.calls;
  gSeen.kind = kind;
  gSeen.source = source;
  item->lastStatus = 0;
  return 0;
}

class ItemBackendsTest : public NoteFixture {
 protected:
  void SetUp() override {
    NoteFixture::SetUp();
    gSeen = Seen{};
    saved_ = CurrentDocumentJsonHooks();
  }
  void TearDown() override {
    InstallJsonRpcProcessor(nullptr);
    InstallDocumentJsonHooks(saved_);
    NoteFixture::TearDown();
  }
  std::string Fields(NoteHandle note, std::uint32_t richTextOnly, std::uint32_t skipDollar) {
    std::string out(4300, '\0');
    EXPECT_EQ(CurrentItemHooks().listRichTextFieldNames(session(), note, richTextOnly, skipDollar, out.data(),
                                                        out.size()),
              0);
    // Going through c_str() ends the string at the first NUL, so the unused rest of the buffer
    // does not take part in comparisons.
    return out.c_str();
  }
  std::string FormName(NoteHandle note, Status expected = 0) {
    char name[64] = {};
    EXPECT_EQ(GetNoteFormName(session(), db_, note, name, sizeof name), expected);
    return name;
  }
  DocumentJsonHooks saved_;
};

TEST_F(ItemBackendsTest, FieldListNamesAFieldInSeveralItemsOnce) {
  Store(note_, "Body", {testing::TextRunOf("second")});
  Store(note_, "Body", {testing::TextRunOf("third")});
  Store(note_, "$Body", {testing::TextRunOf("design")});
  // Mail is not rich text and $Body begins with a dollar sign, so each drops out under one of the
  // two filters. With both filters off the names come in the order in which they were first
  // stored.
  ASSERT_EQ(ItemAppend(note_, 0, "Mail", 4, 25, "\0\0\0\0", 4), 0);
  Store(note_, "Notes", {testing::TextRunOf("notes")});
  EXPECT_EQ(Fields(note_, 1, 1), "Body,Notes");
  EXPECT_EQ(Fields(note_, 0, 0), "Body,$Body,Mail,Notes");
  EXPECT_EQ(Fields(NewNote(), 1, 1), "");
}

TEST_F(ItemBackendsTest, FieldListStopsOnceItHoldsMoreThanItsLimit) {
  const NoteHandle note = NewNote();
  // The running number keeps names apart once the letters repeat after 26. Sixty names of 91 or 92
  // characters with their commas come to 5569 characters, more than the 4300-byte buffer of
  // Fields, so the list has to stop early.
  for (int i = 0; i < 60; ++i) {
    const std::string name = std::string(90, static_cast<char>('a' + i % 26)) + std::to_string(i);
    Store(note, name.c_str(), {testing::TextRunOf("x")});
  }
  const std::string list = Fields(note, 1, 1);
  const std::size_t last = list.rfind(',');
  ASSERT_NE(last, std::string::npos);
  // The limit is tested before a name is added, not after. What stood before the last comma was
  // still within the limit, and the last name took the list past it by at most one comma and one
  // name.
  EXPECT_LE(last, kFieldListLimit);
  EXPECT_GT(list.size(), kFieldListLimit);
  EXPECT_LT(list.size(), kFieldListLimit + 1 + kFieldNameLimit + 1);
}

// The FormName and ContainerType back ends of an item: the note's form,
// else the default form (and that it was the default); the state block's
// container word.
TEST_F(ItemBackendsTest, ItemFormNameAndContainerType) {
  char name[kDefaultFormNameSize] = {};
  // Starts at a value that is neither answer, so the later check for 0 proves that the failing
  // call wrote it too.
  std::uint32_t defaultUsed = 9;
  void* memory = RsxNewWithSession(rt_.context(), sizeof(KeldoRTItem));
  KeldoRTItem* loose = new (memory) KeldoRTItem(session(), nullptr);
  EXPECT_EQ(GetFormName(loose, name, &defaultUsed), lib::kNotConnected);
  loose->Destroy(1);
  EXPECT_EQ(defaultUsed, 0u);
  EXPECT_EQ(GetFormName(nullptr, name, nullptr), lib::kNotConnected);
  EXPECT_EQ(GetContainerType(nullptr), 0);
  // The form's title carries an alias after a comma; the name that comes back ends before that
  // comma.
  const NoteHandle form = NewForm("Ελληνικά, alias", "", {testing::TextRunOf("x")});
  ASSERT_EQ(DbSetSpecialNote(db_, kSpecialDefaultForm, NoteGetId(form)), 0);
  Store(note_, "Body", {testing::TextRunOf("body")});
  KeldoRTItem* item = ItemOn(note_, "Body");
  ASSERT_EQ(item->isConnected, 1);
  EXPECT_EQ(GetFormName(item, nullptr, nullptr), 20017);
  EXPECT_EQ(GetFormName(item, name, &defaultUsed), 0);
  EXPECT_STREQ(name, "Ελληνικά");
  EXPECT_EQ(defaultUsed, 1u);
  // A Form item in the note wins over the default form, and the flag goes back from 1 to 0.
  ASSERT_EQ(ItemSetText(note_, "Form", "Письмо"), 0);
  EXPECT_EQ(GetFormName(item, name, &defaultUsed), 0);
  EXPECT_STREQ(name, "Письмо");
  EXPECT_EQ(defaultUsed, 0u);
  EXPECT_EQ(GetContainerType(item), kContainerRichText);
}

TEST_F(ItemBackendsTest, FormNameFallsBackToTheDefaultForm) {
  char none[64] = {};
  // With neither a Form item nor a default form the call fails and leaves an empty name.
  EXPECT_NE(GetNoteFormName(session(), db_, note_, none, sizeof none), 0);
  EXPECT_STREQ(none, "");
  const NoteHandle form = NewForm("Memo, with alias", "", {testing::TextRunOf("x")});
  ASSERT_EQ(DbSetSpecialNote(db_, kSpecialDefaultForm, NoteGetId(form)), 0);
  EXPECT_EQ(FormName(note_), "Memo");
  ASSERT_EQ(ItemSetText(note_, "Form", std::string(80, 'F')), 0);
  EXPECT_EQ(FormName(note_), std::string(kFormItemLimit, 'F'));
}

TEST_F(ItemBackendsTest, JsonScriptRunsOnAChunkAndSavesWhenAsked) {
  InstallJsonRpcProcessor(&FakeRpc);
  // Starts as a failure, so the 0 expected below must have been written by the back end.
  Status status = 1;
  char* reply = JSONScriptBackend(item_, "{\"method\":\"m\"}", 1, "", &status);
  ASSERT_NE(reply, nullptr);
  EXPECT_STREQ(reply, "{\"result\":1}");
  KeldoFree(session(), __LINE__, "test", reply);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(gSeen.chunk, item_->defaultChunk);
  NoteHandle stored = 0;
  // Opens the note again by its ID, because note_ in memory holds the mark whether or not it was
  // saved.
  ASSERT_EQ(NoteOpen(db_, NoteGetId(note_), 0, &stored), 0);
  EXPECT_TRUE(ItemExists(stored, "Touched"));
  NoteClose(stored);
  // A chunk of its own for a definition, gone afterwards.
  reply = RunJSONScriptOnChunk(item_, "{}", 0, "Paragraph 1", &status);
  // Only the address is compared, as the chunk is gone by now. The default chunk is still alive,
  // so the other one cannot have had its address.
  EXPECT_NE(gSeen.chunk, item_->defaultChunk);
  KeldoFree(session(), __LINE__, "test", reply);
}

TEST_F(ItemBackendsTest, GetJsonFailsUntilTheCollectionWriterIsThere) {
  Status status = 0;
  EXPECT_EQ(GetJSONBackend(item_, "*", "", &status), nullptr);
  EXPECT_EQ(status, lib::kNotBuilt);
  EXPECT_EQ(item_->lastStatus, lib::kNotBuilt);
  DocumentJsonHooks hooks;
  hooks.writeDocumentJson = &FakeWriter;
  InstallDocumentJsonHooks(hooks);
  struct Case {
    const char* given;
    const char* passed;
  };
  // A star reaches the writer as a null list, an empty string as the item's own field name, and a
  // list of names unchanged.
  for (const Case& c : {Case{"*", nullptr}, Case{"", "Body"}, Case{"Subject,Body", "Subject,Body"}}) {
    char* text = GetJSONBackend(item_, c.given, "", &status);
    ASSERT_NE(text, nullptr) << c.given;
    EXPECT_STREQ(text, "{\"kind\":\"XHTML\"}");
    KeldoFree(session(), __LINE__, "test", text);
    EXPECT_EQ(gSeen.itemList == nullptr, c.passed == nullptr) << c.given;
    if (c.passed != nullptr) {
      EXPECT_EQ(gSeen.list, c.passed) << c.given;
    }
  }
}

TEST_F(ItemBackendsTest, UpdateWithJsonBySourceKind) {
  EXPECT_EQ(UpdateWithJSONBackend(item_, "FILE", "a.json", ""), lib::kNotBuilt);
  DocumentJsonHooks hooks;
  hooks.updateDocumentFromJson = &FakeUpdater;
  InstallDocumentJsonHooks(hooks);
  // URL and NONE succeed without reaching the updater, which the count of 0 confirms; an unknown
  // kind is refused.
  EXPECT_EQ(UpdateWithJSONBackend(item_, "URL", "http://x/", ""), 0);
  EXPECT_EQ(UpdateWithJSONBackend(item_, "NONE", "", ""), 0);
  EXPECT_EQ(gSeen.calls, 0);
  EXPECT_EQ(UpdateWithJSONBackend(item_, "Other", "{}", ""), lib::kMissing);
  EXPECT_EQ(UpdateWithJSONBackend(item_, "INLINE", "{}", ""), 0);
  EXPECT_EQ(gSeen.kind, 3);
  // An empty source kind is handled as a file, kind 1, while INLINE gave 3.
  EXPECT_EQ(UpdateWithJSONBackend(item_, "", "b.json", ""), 0);
  EXPECT_EQ(gSeen.kind, 1);
  EXPECT_EQ(gSeen.calls, 2);
  // A package that cannot be loaded is reported and nothing is updated.
  const Status failed = UpdateWithJSONBackend(item_, "FILE", "c.json", "Package=missing.zip");
  EXPECT_NE(failed, 0);
  // The fake updater would have set lastStatus to 0, so the failure kept here also shows that it
  // was not called.
  EXPECT_EQ(item_->lastStatus, failed);
  EXPECT_EQ(gSeen.calls, 2);
}

}  // namespace
}  // namespace vorta
