#include <cstring>
#include <fstream>
#include <iterator>

#include "foundation/data/database.h"
#include "platform/store/base/store_status.h"
#include "platform/store/lookup/design.h"
#include "tests/foundation/data_store_fixture.h"
#include "tests/support/platform_seams.h"
#include "tests/support/store_fixtures.h"

namespace vorta {
namespace {

using testing::DataStoreTest;

class DatabaseOpenTest : public DataStoreTest {};

TEST_F(DatabaseOpenTest, MissingPathIsRefused) {
  DbHandle db = 99;
  EXPECT_EQ(OpenDatabaseByName(session(), nullptr, nullptr, &db), lib::kMissing);
  EXPECT_EQ(db, 0u);
  EXPECT_EQ(OpenDatabaseByName(session(), "Alpha", "", &db), lib::kMissing);
  EXPECT_TRUE(Shown("VORTA: Invalid database name"));
}

TEST_F(DatabaseOpenTest, LocalAndServerDatabases) {
  NewDb("apps/local.rzd");
  DbHandle db = 0;
  ASSERT_EQ(OpenDatabaseByName(session(), nullptr, "apps/local.rzd", &db), st::kOk);
  EXPECT_NE(db, 0u);
  DbClose(db);
  ASSERT_EQ(OpenDatabaseByName(session(), "", "apps/local.rzd", &db), st::kOk);
  DbClose(db);

  const std::string serverRoot = dir_ + "/alpha";
  std::filesystem::create_directories(serverRoot);
  EnvSetOverride("Server.Alpha", serverRoot);
  ASSERT_EQ(DbCreate("Alpha!!apps/remote.rzd", "Remote"), st::kOk);
  ASSERT_EQ(OpenDatabaseByName(session(), "Alpha", "apps/remote.rzd", &db), st::kOk);
  char path[300] = {};
  DbPath(db, path, sizeof path);
  EXPECT_STREQ(path, "Alpha!!apps/remote.rzd");
  DbClose(db);
}

TEST_F(DatabaseOpenTest, BlanksAroundTheServerName) {
  NewDb("apps/x.rzd");
  const std::string serverRoot = dir_ + "/alpha";
  std::filesystem::create_directories(serverRoot);
  EnvSetOverride("Server.Alpha", serverRoot);
  ASSERT_EQ(DbCreate("Alpha!!apps/x.rzd", "Server copy"), st::kOk);

  // Blanks alone name no server: the local database.
  DbHandle db = 0;
  ASSERT_EQ(OpenDatabaseByName(session(), "   ", "apps/x.rzd", &db), st::kOk);
  char title[64] = {};
  DbTitle(db, title, sizeof title);
  EXPECT_STREQ(title, "Test");
  DbClose(db);
  // A blank in front of a server name still names that server, never the
  // local database of the same path.
  ASSERT_EQ(OpenDatabaseByName(session(), " Alpha", "apps/x.rzd", &db), st::kOk);
  DbTitle(db, title, sizeof title);
  EXPECT_STREQ(title, "Server copy");
  DbClose(db);
}

TEST_F(DatabaseOpenTest, FailuresLeaveTheStatusText) {
  DbHandle db = 7;
  const Status missing = OpenDatabaseByName(session(), nullptr, "nothing.rzd", &db);
  EXPECT_NE(missing, st::kOk);
  EXPECT_EQ(db, 0u);
  EXPECT_TRUE(Shown("VORTA: Unable to open database."));
  EXPECT_STREQ(session()->importMessage, std::string(StatusTextView(missing)).c_str());

  LogClear();
  const Status unknown = OpenDatabaseByName(session(), "Nowhere", "x.rzd", &db);
  EXPECT_EQ(unknown, st::kUnknownServer);
  EXPECT_TRUE(Shown("VORTA: Unable to open database."));

  // Server and path longer than a full path can hold.
  LogClear();
  const std::string longPath(300, 'p');
  const Status tooLong = OpenDatabaseByName(session(), "Alpha", longPath.c_str(), &db);
  EXPECT_NE(tooLong, st::kOk);
  EXPECT_TRUE(Shown("VORTA: Invalid server-database name"));
  EXPECT_STREQ(session()->importMessage, std::string(StatusTextView(tooLong)).c_str());
}

class DesignElementTest : public DataStoreTest {
 protected:
  void SetUp() override {
    DataStoreTest::SetUp();
    db_ = NewDb("design.rzd");
    orders_ = Design(db_, note_class::kForm, "Orders", "");
    orders1_ = Design(db_, note_class::kForm, "Orders1", "");
    price_ = Design(db_, note_class::kField, "Price", "");
  }

  Status Open(const char* name, const char* pattern, const char* copy, NoteHandle* out,
              NoteId id = 0) {
    return OpenDesignElement(session(), db_, id, name, pattern, copy, out, 0, 0, nullptr);
  }

  DbHandle db_ = 0;
  NoteId orders_ = 0, orders1_ = 0, price_ = 0;
};

TEST_F(DesignElementTest, ByNameAndPattern) {
  NoteHandle note = 0;
  ASSERT_EQ(Open("Orders", "-U-W", nullptr, &note), st::kOk);
  EXPECT_EQ(NoteGetId(note), orders_);
  NoteClose(note);
  // A shared field is found with the pattern "*" only, and "*" finds no form.
  ASSERT_EQ(Open("Price", "*", nullptr, &note), st::kOk);
  EXPECT_EQ(NoteGetId(note), price_);
  NoteClose(note);
  EXPECT_NE(Open("Price", "-U-W", nullptr, &note), st::kOk);
  EXPECT_EQ(note, 0u);
  EXPECT_NE(Open("Orders", "*", nullptr, &note), st::kOk);
  // Without a name the note id is opened.
  ASSERT_EQ(Open(nullptr, nullptr, nullptr, &note, orders1_), st::kOk);
  EXPECT_EQ(NoteGetId(note), orders1_);
  NoteClose(note);
}

TEST_F(DesignElementTest, FailuresAndTheirMessages) {
  NoteHandle note = 0;
  EXPECT_EQ(Open("Invoices", "-U-W", nullptr, &note), st::kNotFound);
  EXPECT_TRUE(Shown("VORTA: Unable to find design element 'Invoices'."));

  LogClear();
  MessageSuppression = 1;
  EXPECT_EQ(Open("Invoices", "-U-W", nullptr, &note), st::kNotFound);
  EXPECT_FALSE(Shown("VORTA: Unable to find design element"));

  // A bad note id is reported whatever the suppression.
  const Status status = Open(nullptr, nullptr, nullptr, &note, 0x7FF0);
  EXPECT_EQ(status, st::kNoteNotFound);
  EXPECT_TRUE(Shown("VORTA: Unable to find note using NoteID."));
  EXPECT_TRUE(Shown(StatusTextView(status)));
  EXPECT_EQ(note, 0u);
}

TEST_F(DesignElementTest, WorkingCopyGetsTheFirstFreeTitle) {
  NoteHandle copy = 0;
  ASSERT_EQ(Open("Orders", "-U-W", "Orders", &copy), st::kOk);
  EXPECT_EQ(Text(copy, "$TITLE"), "Orders2");
  EXPECT_EQ(Text(copy, "$$ScriptName"), "Orders2");
  EXPECT_EQ(NoteGetId(copy), 0u);
  Unid sourceUnid, copyUnid;
  ASSERT_EQ(UnidFromNoteId(db_, orders_, &sourceUnid), st::kOk);
  OriginatorId originator;
  ASSERT_EQ(NoteGetHeader(copy, NoteMember::Originator, &originator), st::kOk);
  copyUnid = originator.unid;
  EXPECT_NE(copyUnid, sourceUnid);

  // Saved, it is a design element of its own; the original keeps its title.
  ASSERT_EQ(NoteUpdate(copy, 0), st::kOk);
  NoteClose(copy);
  NoteId id = 0;
  EXPECT_EQ(DesignLookup(db_, "Orders2", note_class::kForm, "-U-W", &id), st::kOk);
  NoteHandle original = 0;
  ASSERT_EQ(NoteOpen(db_, orders_, 0, &original), st::kOk);
  EXPECT_EQ(Text(original, "$TITLE"), "Orders");
  NoteClose(original);
}

TEST_F(DesignElementTest, WebCopyKeepsTheCopyName) {
  SetDesignOptions(session(), "DesignToHTML='Yes'");
  NoteHandle copy = 0;
  ASSERT_EQ(Open("Orders", "-U-W", "Orders", &copy), st::kOk);
  EXPECT_EQ(Text(copy, "$TITLE"), "Orders");
  NoteClose(copy);
  // The options belong to the session that set them.
  KeldoSession other;
  EXPECT_EQ(DesignOptions(&other), nullptr);
  EXPECT_STREQ(DesignOptions(session()), "DesignToHTML='Yes'");
}

TEST_F(DesignElementTest, FlagsOfTheWorkingCopy) {
  struct Case {
    const char* options;
    const char* flags;
  };
  const Case cases[] = {
      {nullptr, "C3n"},
      {"Other='1'", "C3n"},
      {"DesignToHTML='No'", "C3n"},
      {"DesignToHTML='Yes' HideFromWeb='Yes'", "C3n"},
      {"DesignToHTML='Yes' HideFromNotes='Yes'", "C3w"},
      {"DesignToHTML='Yes' HideFromWeb='Yes' HideFromNotes='Yes'", "C3n"},
      {"DesignToHTML='Yes'", "wCn3"},
  };
  Design(db_, note_class::kForm, "Flagged", "wCn3");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options != nullptr ? c.options : "(none)");
    SetDesignOptions(session(), c.options);
    NoteHandle copy = 0;
    ASSERT_EQ(Open("Flagged", "-U-W", "Flagged", &copy), st::kOk);
    EXPECT_EQ(Text(copy, "$Flags"), c.flags);
    NoteClose(copy);
  }
}

TEST_F(DesignElementTest, SharedFieldCopiesAreUniqueAmongSharedFields) {
  Design(db_, note_class::kField, "Price1", "");
  NoteHandle copy = 0;
  ASSERT_EQ(Open("Price", "*", "Price", &copy), st::kOk);
  EXPECT_EQ(Text(copy, "$TITLE"), "Price2");
  EXPECT_EQ(NoteGetClass(copy), note_class::kField);
  NoteClose(copy);
}

TEST_F(DesignElementTest, LongCopyNamesStillVary) {
  const std::string name(70, 'L');
  Design(db_, note_class::kForm, name.substr(0, 63), "");
  NoteHandle copy = 0;
  ASSERT_EQ(Open("Orders", "-U-W", name.c_str(), &copy), st::kOk);
  EXPECT_EQ(Text(copy, "$TITLE"), name.substr(0, 62) + "1");
  NoteClose(copy);
}

TEST_F(DesignElementTest, NoCopyWhenEveryTitleIsTaken) {
  // Q, Q1 ... Q9998 as aliases of three forms (a text list holds 64 KB).
  for (int part = 0; part < 3; ++part) {
    NoteHandle note = 0;
    ASSERT_EQ(NoteCreate(db_, &note), st::kOk);
    ASSERT_EQ(NoteSetClass(note, note_class::kForm), st::kOk);
    for (int n = part * 3333; n < (part + 1) * 3333; ++n) {
      const std::string title = n == 0 ? "Q" : "Q" + std::to_string(n);
      ASSERT_EQ(ItemAppendTextEntry(note, "$TITLE", title), st::kOk);
    }
    Save(note);
  }
  NoteHandle copy = 77;
  EXPECT_EQ(Open("Orders", "-U-W", "Q", &copy), lib::kNoFreeTitle);
  EXPECT_EQ(copy, 0u);
  EXPECT_TRUE(Shown("VORTA: No free title for a copy named 'Q'."));
}

TEST_F(DesignElementTest, DecryptedCopyStaysSealedWhenSaved) {
  EnvSetOverride("SealKey", "test-seal-key");
  NoteHandle note = 0;
  ASSERT_EQ(NoteCreate(db_, &note), st::kOk);
  ASSERT_EQ(NoteSetClass(note, note_class::kForm), st::kOk);
  ASSERT_EQ(ItemSetText(note, "$TITLE", "Secret"), st::kOk);
  const char secret[] = "clear-words-of-the-sealed-item";
  ASSERT_EQ(ItemAppend(note, item_flag::kSeal, "Code", 4, item_type::kText, secret,
                       sizeof secret - 1),
            st::kOk);
  ASSERT_EQ(NoteSetEncryption(note, true), st::kOk);
  Save(note);

  std::uint8_t key[8] = {};
  NoteHandle copy = 0;
  ASSERT_EQ(OpenDesignElement(session(), db_, 0, "Secret", "-U-W", "Secret", &copy, 0, 1, key),
            st::kOk);
  EXPECT_NE(std::memcmp(key, "\0\0\0\0\0\0\0\0", 8), 0);
  EXPECT_EQ(Text(copy, "Code"), secret);
  ASSERT_EQ(NoteUpdate(copy, 0), st::kOk);
  const NoteId copyId = NoteGetId(copy);
  NoteClose(copy);

  NoteHandle stored = 0;
  ASSERT_EQ(NoteOpen(db_, copyId, 0, &stored), st::kOk);
  EXPECT_TRUE(NoteIsEncrypted(stored));
  EXPECT_EQ(Text(stored, "Code"), "");
  std::uint8_t again[8] = {};
  ASSERT_EQ(NoteDecrypt(stored, 0, again), st::kOk);
  EXPECT_EQ(Text(stored, "Code"), secret);
  NoteClose(stored);

  DbCloseAll();
  for (const char* suffix : {"", "-wal"}) {
    std::ifstream file(dir_ + "/design.rzd" + suffix, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find(secret), std::string::npos) << suffix;
  }
}

TEST_F(DesignElementTest, CombinedOpenClosesOnFailure) {
  DbHandle db = 5;
  NoteHandle note = 6;
  EXPECT_EQ(OpenDatabaseAndDesignElement(session(), nullptr, "design.rzd", 0, "Nope", "-U-W",
                                         nullptr, &db, &note, 0, 0, nullptr),
            st::kNotFound);
  EXPECT_EQ(db, 0u);
  EXPECT_EQ(note, 0u);
  ASSERT_EQ(OpenDatabaseAndDesignElement(session(), nullptr, "design.rzd", 0, "Orders1", "-U-W",
                                         nullptr, &db, &note, 0x2000000, 0, nullptr),
            st::kOk);
  EXPECT_EQ(NoteGetId(note), orders1_);
  EXPECT_EQ(CloseNoteAndDatabase(db, note), st::kOk);
  EXPECT_NE(NoteGetId(note), orders1_);  // closed
}

TEST_F(DesignElementTest, NotesByUniversalId) {
  NoteHandle doc = 0;
  ASSERT_EQ(NoteCreate(db_, &doc), st::kOk);
  ASSERT_EQ(ItemSetText(doc, "Form", "Memo"), st::kOk);
  ItemAppend(doc, 0, "Body", 4, item_type::kComposite, "\0\0", 2);
  const NoteId docId = Save(doc);
  Unid unid;
  ASSERT_EQ(UnidFromNoteId(db_, docId, &unid), st::kOk);

  NoteHandle note = 0;
  ASSERT_EQ(OpenNoteByUnid(session(), db_, &unid, &note, 0, 0, nullptr), st::kOk);
  EXPECT_EQ(NoteGetId(note), docId);
  EXPECT_EQ(GetItemType(note, "Body"), kItemTypeRichText);
  EXPECT_EQ(GetItemType(note, "Form"), item_type::kText);
  EXPECT_EQ(GetItemType(note, "Missing"), 0);
  NoteClose(note);

  DbHandle db = 0;
  ASSERT_EQ(OpenDatabaseAndNoteByUnid(session(), nullptr, "design.rzd", &unid, &db, &note, 0, 0,
                                      nullptr),
            st::kOk);
  CloseNoteAndDatabase(db, note);

  Unid unknown = unid;
  unknown.w[3] ^= 0x5A5A;
  EXPECT_NE(OpenDatabaseAndNoteByUnid(session(), nullptr, "design.rzd", &unknown, &db, &note, 0, 0,
                                      nullptr),
            st::kOk);
  EXPECT_EQ(db, 0u);
  EXPECT_EQ(note, 0u);
  EXPECT_TRUE(Shown("VORTA: Unable to find note using Universal ID."));
}

class ViewOpenTest : public DataStoreTest {
 protected:
  void SetUp() override {
    DataStoreTest::SetUp();
    db_ = NewDb("views.rzd");
    all_ = Design(db_, note_class::kView, "All|($All)");
    abc_ = Design(db_, note_class::kView, "A,B,C");
    hidden_ = Design(db_, note_class::kView, "Hidden", "G");
  }
  Unid UnidOf(NoteId id) {
    Unid unid;
    EXPECT_EQ(UnidFromNoteId(db_, id, &unid), st::kOk);
    return unid;
  }
  DbHandle db_ = 0;
  NoteId all_ = 0, abc_ = 0, hidden_ = 0;
};

TEST_F(ViewOpenTest, ByNameAndAlias) {
  NoteHandle view = 0;
  Unid unid;
  NoteId id = 0;
  ASSERT_EQ(OpenViewByName(session(), db_, "($All)", &unid, &id, 1, 0, &view), st::kOk);
  EXPECT_EQ(NoteGetId(view), all_);
  EXPECT_EQ(id, all_);
  EXPECT_EQ(unid, UnidOf(all_));
  NoteClose(view);
  // Without the fill flag the ids stay.
  NoteId kept = 0;
  ASSERT_EQ(OpenViewByName(session(), db_, "All", nullptr, &kept, 0, 0, nullptr), st::kOk);
  EXPECT_EQ(kept, 0u);
}

TEST_F(ViewOpenTest, SemicolonsBecomeCommasOneAtATime) {
  NoteHandle view = 0;
  ASSERT_EQ(OpenViewByName(session(), db_, "A;B;C", nullptr, nullptr, 0, 0, &view), st::kOk);
  EXPECT_EQ(NoteGetId(view), abc_);
  NoteClose(view);
  Design(db_, note_class::kView, "A,B;C");
  NoteId id = 0;
  ASSERT_EQ(OpenViewByName(session(), db_, "A;B;C", nullptr, &id, 1, 0, nullptr), st::kOk);
  EXPECT_NE(id, abc_);  // the first change already finds one
}

TEST_F(ViewOpenTest, PlainLookupFirstFindsViewsThePatternHides) {
  NoteId id = 0;
  EXPECT_EQ(OpenViewByName(session(), db_, "Hidden", nullptr, &id, 1, 0, nullptr), st::kNotFound);
  EXPECT_TRUE(LogContains("Vorta: Unable to find specified view 'Hidden' in database."));
  ASSERT_EQ(OpenViewByName(session(), db_, "Hidden", nullptr, &id, 1, 1, nullptr), st::kOk);
  EXPECT_EQ(id, hidden_);
}

TEST_F(ViewOpenTest, ByNoteIdAndUniversalId) {
  NoteId id = abc_;
  Unid unid;
  NoteHandle view = 0;
  ASSERT_EQ(OpenViewByName(session(), db_, nullptr, &unid, &id, 1, 0, &view), st::kOk);
  EXPECT_EQ(unid, UnidOf(abc_));
  NoteClose(view);

  struct Case {
    const char* name;
    NoteId target;
    const char* line;
  };
  const Case cases[] = {
      {nullptr, all_, "DBG: viewname blank and viewname_retrieved 'All|($All)'"},
      {"All", all_, nullptr},  // found by name: no universal id needed
      {"Gone", all_, "DBG: viewname 'Gone' differs from viewname_retrieved 'All|($All)'"},
      // The view pattern hides it by name; its universal id still finds it.
      {"Hidden", hidden_, "DBG: viewname and viewname_retrieved identical: 'Hidden'"},
  };
  for (const Case& c : cases) {
    LogClear();
    Unid wanted = UnidOf(c.target);
    NoteId found = 0;
    ASSERT_EQ(OpenViewByName(session(), db_, c.name, &wanted, &found, 1, 0, &view), st::kOk);
    EXPECT_EQ(NoteGetId(view), c.target);
    EXPECT_EQ(found, c.target);
    NoteClose(view);
    if (c.line != nullptr) {
      EXPECT_TRUE(LogContains(c.line)) << c.line;
    } else {
      EXPECT_FALSE(LogContains("DBG: viewname"));
    }
  }
}

TEST_F(ViewOpenTest, RefusalsAndFailures) {
  NoteHandle view = 0;
  EXPECT_EQ(OpenViewByName(session(), db_, "", nullptr, nullptr, 0, 0, &view), lib::kInvalid);
  EXPECT_EQ(OpenViewByName(nullptr, db_, "All", nullptr, nullptr, 0, 0, &view), lib::kInvalid);
  EXPECT_EQ(OpenViewByName(session(), 0, "All", nullptr, nullptr, 0, 0, &view), lib::kInvalid);
  EXPECT_TRUE(LogContains("Attempt to open unnamed or null view failed."));

  LogClear();
  Unid unknown;
  unknown.w[0] = 1;
  EXPECT_NE(OpenViewByName(session(), db_, nullptr, &unknown, nullptr, 1, 0, &view), st::kOk);
  EXPECT_TRUE(LogContains("Vorta: Unable to find view by id in database."));
  EXPECT_EQ(view, 0u);
  // Only a note id of 0 and no universal id: no lookup ran.
  NoteId none = 0;
  EXPECT_EQ(OpenViewByName(session(), db_, nullptr, nullptr, &none, 1, 0, &view), lib::kMissing);
}

}  // namespace
}  // namespace vorta
