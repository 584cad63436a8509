// Connecting the item to design elements through its script methods.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/base/member_ids.h"
#include "foundation/data/database.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "richtext/item/design/session_services.h"
#include "richtext/item/object/rtitem.h"
#include "script/classes/error_table.h"
#include "tests/richtext/item/item_runtime_fixture.h"

namespace vorta {
namespace {

// Design stores elements in db_, and Connect reaches them the way a script does, by the path
// "test.rzd" and a method id. Connect hands back the item whether or not the element was found, so
// the tests read the outcome from isConnected, lastStatus and rt_.errors.
class ItemDesignTest : public testing::ItemRuntimeTest {
 protected:
  // A stored design note; its body is a one-run "$Body" when `withBody`.
  NoteId Design(const char* title, const char* flags, std::uint16_t noteClass = note_class::kForm,
                bool withBody = true) {
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db_, &note), 0);
    EXPECT_EQ(NoteSetClass(note, noteClass), 0);
    EXPECT_EQ(ItemSetText(note, "$TITLE", title), 0);
    EXPECT_EQ(ItemSetText(note, "$Flags", flags), 0);
    // The body always goes into "$Body", even for kinds whose item has another name. Such an
    // element therefore starts without the item its kind connects to.
    if (withBody) {
      const std::uint8_t run[] = {0x85, 0xFF, 10, 0, 1, 0, 0, 10, 'h', 'i'};
      EXPECT_EQ(ItemAppend(note, 0, "$Body", 5, 1, run, sizeof run), 0);
    }
    EXPECT_EQ(NoteUpdate(note, 1), 0);
    const NoteId id = NoteGetId(note);
    NoteClose(note);
    return id;
  }
  // Calls one of the connect methods on a new item.
  KeldoRTItem* Connect(std::uint32_t method, const char* name, const char* cloned = nullptr,
                       const char* options = nullptr) {
    KeldoRTItem* item = Bare();
    std::vector<RsxValue> args = {Text(""), Text("test.rzd"), Text(name)};
    // Arguments go by position, so options given without a cloned name need an empty text before
    // them. Connect(m, "Hidden", nullptr, "HideFromWeb=Yes") passes "", "test.rzd", "Hidden", "",
    // "HideFromWeb=Yes". With neither given, the method gets three arguments only.
    if (cloned != nullptr || options != nullptr) args.push_back(Text(cloned != nullptr ? cloned : ""));
    if (options != nullptr) args.push_back(Text(options));
    RsxMethodCall call = Call(method, args);
    // The 0 says only that the call was dispatched; an unknown element gives 0 as well.
    EXPECT_EQ(item->ExecuteMethod(&call), 0);
    return item;
  }
  static std::string Title(KeldoRTItem* item) {
    char title[80] = {};
    // The title is read from the note the item is connected to, which for a clone is the new note.
    ItemGetText(item->noteHandle, "$TITLE", title, sizeof title);
    return title;
  }
};

TEST_F(ItemDesignTest, EachMethodFindsItsKindByPattern) {
  struct Case {
    std::uint32_t method;
    const char* title;  // the stored name
    const char* asked;  // the name the script gives
    // Eight of the nine rows share the class kForm, so their stored flags are what sets the kinds
    // apart.
    const char* flags;
    std::uint16_t noteClass;
    // The item of the note that fieldName must name after the connect.
    const char* itemName;
  };
  // Two rows ask for a name other than the stored one. "Start" has to find "Start.xsp", so the
  // ending is added, and "Ctl.XSP" has to find "Ctl.xsp", so case does not matter there.
  const Case cases[] = {
      {item_member::kConnectSubformBody, "Sub", "Sub", "U", note_class::kForm, "$Body"},
      {item_member::kConnectFormBody, "Main", "Main", "", note_class::kForm, "$Body"},
      {item_member::kConnectPageBody, "Home", "Home", "W", note_class::kForm, "$Body"},
      {item_member::kConnectImageResource, "logo.gif", "logo.gif", "i", note_class::kForm, "$ImageData"},
      {item_member::kConnectSharedField, "Shared", "Shared", "", 1024, "$Body"},
      {item_member::kConnectFrameSet, "Frames", "Frames", "#", note_class::kForm, "$FrameSet"},
      {item_member::kConnectFileResource, "site.css", "site.css", "g", note_class::kForm, "$FileData"},
      {item_member::kConnectXPage, "Start.xsp", "Start", "gK", note_class::kForm, "$FileData"},
      {item_member::kConnectCustomControl, "Ctl.xsp", "Ctl.XSP", "g;", note_class::kForm, "$FileData"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    // Elements of earlier rows stay in the database, so each later lookup has to choose among more
    // notes. Comparing the id below proves that it chose the right one.
    const NoteId id = Design(c.title, c.flags, c.noteClass);
    KeldoRTItem* item = Connect(c.method, c.asked);
    // A failing ASSERT ends the whole test, not just this row; the trace names the method and the
    // message gives the status.
    ASSERT_EQ(item->isConnected, 1) << item->lastStatus;
    EXPECT_EQ(item->noteId, id);
    EXPECT_STREQ(item->fieldName, c.itemName);
    EXPECT_EQ(item->state->designItem, 1u);
    EXPECT_EQ(item->state->imageDataItem, c.method == item_member::kConnectImageResource ? 1 : 0);
    EXPECT_EQ(item->state->handlesBorrowed, 0u);
    EXPECT_NE(item->defaultChunk, nullptr);
    // The kind's item is there, made blank when the element lacked it.
    EXPECT_TRUE(ItemExists(item->noteHandle, c.itemName));
    // The first item is released before a second one connects to the same element.
    Drop(item);
    // The body the dispatcher runs, called by its name, connects alike.
    KeldoRTItem* direct = Bare();
    std::vector<RsxValue> args = {Text(""), Text("test.rzd"), Text(c.asked)};
    RsxMethodCall call = Call(c.method, args);
    KeldoRTItem::ConnectDesignElement(direct, &call);
    ASSERT_EQ(direct->isConnected, 1) << direct->lastStatus;
    EXPECT_EQ(direct->noteId, id);
    EXPECT_STREQ(direct->fieldName, c.itemName);
    Drop(direct);
  }
  // Errors collect over the whole loop, so one comparison at the end covers each row and both ways
  // of connecting.
  EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{});
}

TEST_F(ItemDesignTest, XPageNamesEndInXsp) {
  // An ending already there is recognised in any case and kept as written, so "main.XSP" does not
  // change. A name that is nothing but ".xsp" counts as having no ending and gets one, and the
  // empty name becomes ".xsp" alone.
  const std::pair<const char*, const char*> cases[] = {
      {"Main", "Main.xsp"}, {"main.XSP", "main.XSP"}, {".xsp", ".xsp.xsp"}, {"", ".xsp"}};
  for (const auto& [given, used] : cases) EXPECT_EQ(XspDesignName(given), used) << given;
}

TEST_F(ItemDesignTest, RefusedArgumentsAndUnknownElements) {
  Design("Main", "");
  KeldoRTItem* item = Bare();
  std::vector<RsxValue> noPath = {Text(""), Text(""), Text("Main")};
  RsxMethodCall call = Call(item_member::kConnectFormBody, noPath);
  // Neither refused call connects the item, so the same one can serve for both.
  item->ExecuteMethod(&call);
  std::vector<RsxValue> noName = {Text(""), Text("test.rzd"), Text("")};
  call = Call(item_member::kConnectFormBody, noName);
  item->ExecuteMethod(&call);
  EXPECT_EQ(rt_.errors, (std::vector<RsxStatus>{script_error::kNotRichText, script_error::kNotRichText}));
  // The comparisons are with the whole list, so it is emptied before the next case.
  rt_.errors.clear();
  // An unknown element: its status, and a script error that names it.
  KeldoRTItem* missing = Connect(item_member::kConnectFormBody, "Nowhere");
  EXPECT_EQ(missing->isConnected, 0);
  EXPECT_NE(missing->lastStatus, 0);
  EXPECT_EQ(rt_.errors, std::vector<RsxStatus>{script_error::kApiError});
  rt_.errors.clear();
  // A subform is not a form.
  Design("Part", "U");
  // The title "Part" does exist, so the refusal can come only from the kind of the element.
  EXPECT_EQ(Connect(item_member::kConnectFormBody, "Part")->isConnected, 0);
}

TEST_F(ItemDesignTest, HidingOptionsNarrowThePattern) {
  // The element carries the flag "w". Asking for HideFromWeb=Yes shuts it out, HideFromNotes=Yes
  // does not, and HideFromWeb=No acts as if the option were absent.
  Design("Hidden", "w");
  EXPECT_EQ(Connect(item_member::kConnectFormBody, "Hidden", nullptr, "HideFromWeb=Yes")->isConnected, 0);
  EXPECT_EQ(Connect(item_member::kConnectFormBody, "Hidden", nullptr, "HideFromNotes=Yes")->isConnected, 1);
  EXPECT_EQ(Connect(item_member::kConnectFormBody, "Hidden", nullptr, "HideFromWeb=No")->isConnected, 1);
}

TEST_F(ItemDesignTest, ClonesTakeTheNextFreeTitle) {
  const NoteId original = Design("Main", "");
  // This takes the title "Copy" in advance, so the clone below has to become "Copy1".
  Design("Copy", "");
  KeldoRTItem* item = Connect(item_member::kConnectFormBody, "Main", "Copy");
  ASSERT_EQ(item->isConnected, 1) << item->lastStatus;
  EXPECT_EQ(Title(item), "Copy1");
  // The item ends up on the clone, not on the element it was made from.
  EXPECT_NE(item->noteId, original);
  // Without a cloned name the element itself.
  EXPECT_EQ(Connect(item_member::kConnectFormBody, "Main", "")->noteId, original);
  KeldoRTItem* fresh = Connect(item_member::kConnectFormBody, "Main", "WebCopy", "DesignToHTML=Yes");
  // The connect holds although lastStatus is not 0 afterwards, so isConnected is what tells
  // whether the item can be used.
  EXPECT_EQ(fresh->isConnected, 1);
  // "WebCopy" is not taken yet, so it is used without a number.
  EXPECT_EQ(Title(fresh), "WebCopy");
  // The chunk's HTML rendering is not built: its status stays on the item.
  EXPECT_EQ(fresh->lastStatus, st::kNotSupported);
}

// The native connects of the frameset, XPage and custom control kinds are
// their script methods' own: the same element, the same outcome.
TEST_F(ItemDesignTest, NativeConnectsAreTheMethodsOfTheirKind) {
  Design("Rahmen", "#", note_class::kForm, false);
  Design("Seite", "gK", note_class::kForm, false);
  Design("Steuerung", "g;", note_class::kForm, false);
  using Connector = Status (*)(KeldoRTItem*, const char*, const char*, const char*, const char*);
  const struct {
    Connector connect;
    std::uint32_t method;
  } kinds[] = {{ConnectFrameSetItem, item_member::kConnectFrameSet},
               {ConnectXPageItem, item_member::kConnectXPage},
               {ConnectCustomControlItem, item_member::kConnectCustomControl}};
  // Three kinds times four names makes twelve pairs. The fourth name is stored nowhere, and the
  // others belong to elements of different kinds, so misses are compared too.
  for (const auto& kind : kinds)
    for (const char* name : {"Rahmen", "Seite", "Steuerung", "Κανένα"}) {
      SCOPED_TRACE(std::to_string(kind.method) + " " + name);
      KeldoRTItem* viaMethod = Connect(kind.method, name);
      KeldoRTItem* direct = Bare();
      // The returned status is not looked at here. The two routes are compared with each other
      // through the state of their items, not with a fixed outcome.
      kind.connect(direct, "", "test.rzd", name, nullptr);
      EXPECT_EQ(direct->isConnected, viaMethod->isConnected);
      EXPECT_EQ(direct->noteId, viaMethod->noteId);
      EXPECT_EQ(direct->lastStatus, viaMethod->lastStatus);
    }
}

TEST_F(ItemDesignTest, InDatabaseUsesTheDatabaseGiven) {
  const NoteId id = Design("Main", "", note_class::kForm, false);
  KeldoRTItem* item = Bare();
  // The pattern and the item name are given by the caller here, where the script methods choose
  // them by kind.
  EXPECT_EQ(ConnectDesignItemInDatabase(item, db_, "Main", nullptr, "-U-W", "$Body"), 0);
  EXPECT_EQ(item->noteId, id);
  EXPECT_NE(item->dbHandle, 0u);
  EXPECT_EQ(item->isConnected, 1);
  // The item's handle is its own; another handle is another database to it.
  Design("Other", "");
  EXPECT_EQ(ConnectDesignItemInDatabase(item, db_, "Other", nullptr, "-U-W", "$Body"), lib::kInvalid);
  // Each of these refusals uses a new item, so an earlier connection cannot be the cause: first a
  // database handle of 0, then an empty item name.
  EXPECT_EQ(ConnectDesignItemInDatabase(Bare(), 0, "Main", nullptr, "-U-W", "$Body"), lib::kInvalid);
  EXPECT_EQ(ConnectDesignItemInDatabase(Bare(), db_, "Main", nullptr, "-U-W", ""), lib::kInvalid);
}

}  // namespace
}  // namespace vorta
