// Databases: create and open, paths and servers, header values, special
// notes, objects, and bad input.
#include <cstring>
#include <filesystem>

#include <sqlite3.h>

#include "platform/store/base/store_status.h"
#include "store_fixture.h"
#include "tests/support/store_fixtures.h"

namespace vorta::testing {
namespace {

using DbTest = StoreTest;

// Drives the database calls from outside: paths go in relative to the data directory dir_, handles
// come out, and results are checked through statuses, text buffers and files on disk. Some tests
// reach below these calls and prepare a file with plain writes, links or raw SQLite, then expect
// DbOpen to give the fitting status. Where the file was a live database, DbCloseAll comes first so
// that no open connection still holds it.
TEST_F(DbTest, CreateOpenAndHeaderValuesSurviveReopen) {
  ASSERT_EQ(DbCreate("apps/one.rzd", "First, the title"), st::kOk);
  // The refused second create must leave the file alone; the title read further down is still the
  // first one.
  EXPECT_EQ(DbCreate("apps/one.rzd"), st::kDbExists);
  DbHandle db = 0;
  ASSERT_EQ(DbOpen("apps/one.rzd", &db), st::kOk);
  EXPECT_GT(db, 0u);
  ReplicaId rid;
  DbId dbid;
  ASSERT_EQ(DbReplicaId(db, &rid), st::kOk);
  ASSERT_EQ(DbGetId(db, &dbid), st::kOk);
  char buf[256];
  ASSERT_EQ(DbTitle(db, buf, sizeof buf), st::kOk);
  EXPECT_STREQ(buf, "First, the title");
  ASSERT_EQ(DbPath(db, buf, sizeof buf), st::kOk);
  EXPECT_STREQ(buf, "apps/one.rzd");
  ASSERT_EQ(DbFullPath(db, buf, sizeof buf), st::kOk);
  // DbFullPath is expected to start with the directory after symbolic links are resolved, while
  // DbPath above gives the path relative to it.
  EXPECT_EQ(std::string(buf), std::filesystem::canonical(dir_).string() + "/apps/one.rzd");
  ASSERT_EQ(DbSetTitle(db, "Renamed"), st::kOk);
  ASSERT_EQ(DbClose(db), st::kOk);

  // Backslashes and another case of the letters find the same file.
  ASSERT_EQ(DbOpen("APPS\\One.RZD", &db), st::kOk);
  ReplicaId again;
  ASSERT_EQ(DbReplicaId(db, &again), st::kOk);
  // An equal replica id shows that the other spelling reached the same database and not a new one;
  // the title then shows that the rename outlived the close.
  EXPECT_EQ(again, rid);
  ASSERT_EQ(DbTitle(db, buf, sizeof buf), st::kOk);
  EXPECT_STREQ(buf, "Renamed");

  // A second handle is independent: closing one keeps the other.
  DbHandle second = 0;
  ASSERT_EQ(DbReopen(db, &second), st::kOk);
  EXPECT_NE(second, db);
  ASSERT_EQ(DbClose(db), st::kOk);
  EXPECT_EQ(DbReplicaId(second, &again), st::kOk);
}

TEST_F(DbTest, CreateWithoutTitleGivesAnEmptyTitle) {
  ASSERT_EQ(DbCreate("untitled.rzd"), st::kOk);
  DbHandle db = 0;
  ASSERT_EQ(DbOpen("untitled.rzd", &db), st::kOk);
  // Filled beforehand, so a call that returned kOk without writing to the buffer would fail the
  // comparison.
  char title[16] = "x";
  EXPECT_EQ(DbTitle(db, title, sizeof title), st::kOk);
  EXPECT_STREQ(title, "");
  DbClose(db);
}

TEST_F(DbTest, ServersMapToTheirRootDirectories) {
  // The setting names the server as Alpha/Acme, while the path below says CN=Alpha/O=Acme; both
  // must lead to one directory. A relative root such as "alpha" lies under the data directory, an
  // absolute one is taken as it stands.
  EnvSetOverride("Server.Alpha/Acme", "alpha");
  EnvSetOverride("Server.Beta", dir_ + "/beta");
  ASSERT_EQ(DbCreate("CN=Alpha/O=Acme!!mail/ann.rzd", "Ann"), st::kOk);
  ASSERT_EQ(DbCreate("Beta!!mail/ann.rzd", "Ann on Beta"), st::kOk);
  // The same relative path now exists under three roots, so only the title can tell which file an
  // open has reached.
  ASSERT_EQ(DbCreate("mail/ann.rzd", "Local Ann"), st::kOk);
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/alpha/mail/ann.rzd"));
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/beta/mail/ann.rzd"));

  char full[256];
  ASSERT_EQ(DbBuildNetPath("Beta", "mail/ann.rzd", full, sizeof full), st::kOk);
  EXPECT_STREQ(full, "Beta!!mail/ann.rzd");
  DbHandle db = 0;
  ASSERT_EQ(DbOpen(full, &db), st::kOk);
  char buf[256];
  ASSERT_EQ(DbTitle(db, buf, sizeof buf), st::kOk);
  EXPECT_STREQ(buf, "Ann on Beta");
  ASSERT_EQ(DbPath(db, buf, sizeof buf), st::kOk);
  EXPECT_STREQ(buf, "Beta!!mail/ann.rzd");

  char server[64], file[64];
  ASSERT_EQ(DbParseNetPath(full, server, sizeof server, file, sizeof file), st::kOk);
  EXPECT_STREQ(server, "Beta");
  EXPECT_STREQ(file, "mail/ann.rzd");
  // A path without "!!" is local: the server comes back empty and the file unchanged. Building
  // with a null server is the reverse and adds no "!!".
  ASSERT_EQ(DbParseNetPath("local.rzd", server, sizeof server, file, sizeof file), st::kOk);
  EXPECT_STREQ(server, "");
  EXPECT_STREQ(file, "local.rzd");
  ASSERT_EQ(DbBuildNetPath(nullptr, "x.rzd", full, sizeof full), st::kOk);
  EXPECT_STREQ(full, "x.rzd");
  // The result takes 18 characters and the end mark, 19 bytes in all. A buffer of 10 must give a
  // status and not a shortened path, which could name another file.
  EXPECT_EQ(DbBuildNetPath("Beta", "mail/ann.rzd", full, 10), st::kBufferTooSmall);

  EXPECT_EQ(DbOpen("Gamma!!mail/ann.rzd", &db), st::kUnknownServer);
  // db still held the handle of the open above, so this shows that a failed open resets it to 0.
  EXPECT_EQ(db, 0u);
}

TEST_F(DbTest, BadPathsAndFilesGiveStatuses) {
  DbHandle db = 7;
  EXPECT_EQ(DbOpen("missing.rzd", &db), st::kDbNotFound);
  EXPECT_EQ(db, 0u);
  EXPECT_EQ(DbOpen("../outside.rzd", &db), st::kBadPath);
  // The first ".." only cancels "a"; the second climbs out of the data directory, so the path is
  // judged as a whole and not by how it starts.
  EXPECT_EQ(DbCreate("a/../../b.rzd"), st::kBadPath);
  // An empty path is good for DbOpen, which gives a directory handle for it, but it cannot name a
  // new database.
  EXPECT_EQ(DbCreate(""), st::kBadPath);

  WriteFile(dir_ + "/empty.rzd", "");
  // Long enough to hold the 100-byte header of a SQLite file, but without the signature it begins
  // with.
  WriteFile(dir_ + "/text.rzd", std::string(4096, 'x'));
  EXPECT_EQ(DbOpen("empty.rzd", &db), st::kDbCorrupt);
  EXPECT_EQ(DbOpen("text.rzd", &db), st::kDbCorrupt);

  // A real database whose pages are damaged.
  {
    DbHandle good = NewDb("broken.rzd");
    NoteHandle note = 0;
    ASSERT_EQ(NoteCreate(good, &note), st::kOk);
    ASSERT_EQ(ItemSetText(note, "Body", std::string(20000, 'b')), st::kOk);
    ASSERT_EQ(NoteUpdate(note, 0), st::kOk);
    DbCloseAll();
  }
  std::string bytes = ReadFile(dir_ + "/broken.rzd");
  // A write-ahead log left beside the file could bring undamaged pages back. remove does nothing
  // when there is no such file.
  std::filesystem::remove(dir_ + "/broken.rzd-wal");
  // The first 100 bytes, SQLite's file header, stay intact, so the file still looks like a
  // database and the damage shows only when its pages are read.
  for (std::size_t i = 100; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
  WriteFile(dir_ + "/broken.rzd", bytes);
  Status s = DbOpen("broken.rzd", &db);
  // The damage may be noticed at the open or only when a note is read. Both are accepted, but a
  // note that opens is not.
  if (s == st::kOk) {
    NoteHandle note = 0;
    EXPECT_NE(NoteOpen(db, 4, 0, &note), st::kOk);
  } else {
    EXPECT_EQ(s, st::kDbCorrupt);
  }
}

// A link in the data directory whose target is not there yet does not let
// a database be made or opened outside it.
// A data directory named relative to the working one is kept absolute, so
// that a database's full path starts with it (links made from the two
// would otherwise start with "//").
TEST_F(DbTest, RelativeDataDirectoryPrefixesFullPaths) {
  const std::filesystem::path cwd = std::filesystem::current_path();
  const std::filesystem::path dir(dir_);
  std::filesystem::current_path(dir.parent_path());
  // The trailing slash must go as well: DataDirectory() has to equal dir_, or the full path below
  // would hold "//".
  SetDataDirectory(dir.filename().string() + "/");
  EXPECT_EQ(DataDirectory(), dir_);
  ASSERT_EQ(DbCreate("rel.rzd"), st::kOk);
  DbHandle db = 0;
  ASSERT_EQ(DbOpen("rel.rzd", &db), st::kOk);
  char buf[512];
  ASSERT_EQ(DbFullPath(db, buf, sizeof buf), st::kOk);
  EXPECT_EQ(std::string(buf), DataDirectory() + "/rel.rzd");
  ASSERT_EQ(DbClose(db), st::kOk);
  // The working directory belongs to the whole process, so later tests would otherwise resolve
  // relative paths from another place.
  std::filesystem::current_path(cwd);
}

TEST_F(DbTest, LinksOutOfTheDataDirectoryAreRefused) {
  std::string outside = (std::filesystem::temp_directory_path() / "vorta-db-out-XXXXXX").string();
  // mkdtemp replaces the X letters in place, so the string has to be writable and holds the real
  // directory name from here on.
  ASSERT_NE(mkdtemp(outside.data()), nullptr);
  std::filesystem::create_symlink(outside + "/new.rzd", dir_ + "/new.rzd");
  // The first link points to a file that does not exist, the second to a directory that does, so
  // both a dangling and a working way out are tried.
  std::filesystem::create_directory_symlink(outside, dir_ + "/door");
  DbHandle db = 7;
  EXPECT_EQ(DbCreate("new.rzd"), st::kOsOutsideRoot);
  EXPECT_EQ(DbCreate("door/sub/new.rzd"), st::kOsOutsideRoot);
  EXPECT_EQ(DbOpen("new.rzd", &db), st::kOsOutsideRoot);
  // The refusal has to come before anything is created: neither new.rzd nor the directory sub may
  // appear behind the links.
  EXPECT_TRUE(std::filesystem::is_empty(outside));
  std::filesystem::remove_all(outside);
}

TEST_F(DbTest, FilesOfAnotherFormatVersionAreRefused) {
  // Each case stamps another version number on a freshly made database and leaves its tables as
  // they are. Only 5 agrees with those tables and opens; 6 is refused as not supported, and the
  // lower numbers no longer fit what the file holds.
  struct Case {
    int userVersion;
    Status expected;
  };
  // A file marked as an earlier format whose tables are not is corrupt.
  for (const Case c : {Case{0, st::kDbCorrupt}, Case{6, st::kNotSupported}, Case{-1, st::kDbCorrupt},
                       Case{1, st::kDbCorrupt}, Case{2, st::kDbCorrupt}, Case{3, st::kDbCorrupt},
                       Case{4, st::kDbCorrupt}, Case{5, st::kOk}}) {
    NewDb("versioned.rzd");
    DbCloseAll();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ + "/versioned.rzd").c_str(), &raw), SQLITE_OK);
    const std::string pragma = "PRAGMA user_version = " + std::to_string(c.userVersion);
    ASSERT_EQ(sqlite3_exec(raw, pragma.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    DbHandle db = 7;
    EXPECT_EQ(DbOpen("versioned.rzd", &db), c.expected) << c.userVersion;
    DbCloseAll();
    // The next case makes a database of the same name. A -wal file left over from this one could
    // be taken for the log of the new file.
    std::filesystem::remove(dir_ + "/versioned.rzd");
    std::filesystem::remove(dir_ + "/versioned.rzd-wal");
    std::filesystem::remove(dir_ + "/versioned.rzd-shm");
  }
}

TEST_F(DbTest, ClosedAndForeignHandlesAreRefused) {
  DbHandle db = NewDb();
  NoteHandle note = 0;
  ASSERT_EQ(NoteCreate(db, &note), st::kOk);
  ReplicaId rid;
  EXPECT_EQ(DbReplicaId(note, &rid), st::kBadHandle);  // a note handle is no database
  EXPECT_EQ(ItemSetText(db, "X", "y"), st::kBadHandle);  // nor a database handle a note
  ASSERT_EQ(DbClose(db), st::kOk);
  EXPECT_EQ(DbClose(db), st::kBadHandle);
  EXPECT_EQ(DbReplicaId(db, &rid), st::kBadHandle);
  EXPECT_EQ(NoteUpdate(note, 0), st::kBadHandle);  // its database is gone
  // A handle is not given out again, so a stale one never reaches another database.
  DbHandle other = 0;
  ASSERT_EQ(DbOpen("test.rzd", &other), st::kOk);
  EXPECT_NE(other, db);
  EXPECT_EQ(DbReplicaId(0, &rid), st::kBadHandle);
  EXPECT_EQ(DbReplicaId(12345, &rid), st::kBadHandle);
}

TEST_F(DbTest, DirectoryHandleFindsDatabasesByReplicaId) {
  NewDb("a.rzd");  // a database beside the one found
  DbHandle b = NewDb("sub/b.rzd");
  ReplicaId rb;
  ASSERT_EQ(DbReplicaId(b, &rb), st::kOk);
  DbHandle directory = 0;
  ASSERT_EQ(DbOpen("", &directory), st::kOk);
  char path[256];
  // The path that is found includes the subdirectory, so the search has to go below the top of the
  // data directory, and its result can be passed to DbOpen.
  ASSERT_EQ(DbFindByReplicaId(directory, rb, path, sizeof path), st::kOk);
  EXPECT_STREQ(path, "sub/b.rzd");
  ReplicaId none{{1, 2}};
  EXPECT_EQ(DbFindByReplicaId(directory, none, path, sizeof path), st::kDbNotFound);
  NoteHandle note = 0;
  EXPECT_EQ(NoteCreate(directory, &note), st::kDbIsDirectory);
  DbHandle dot = 0;
  ASSERT_EQ(DbOpen(".", &dot), st::kOk);
  EXPECT_EQ(NoteCreate(dot, &note), st::kDbIsDirectory);
}

TEST_F(DbTest, SpecialNotes) {
  DbHandle db = NewDb();
  // A failed lookup leaves the id as it was, here 77, unlike DbOpen, which sets its handle to 0
  // when it fails.
  NoteId id = 77;
  EXPECT_EQ(DbSpecialNote(db, kSpecialDefaultForm, &id), st::kItemNotFound);
  EXPECT_EQ(id, 77u);
  NoteHandle form = 0, icon = 0;
  ASSERT_EQ(NoteCreate(db, &form), st::kOk);
  ASSERT_EQ(NoteSetClass(form, note_class::kForm), st::kOk);
  ASSERT_EQ(ItemSetText(form, "$TITLE", "Memo"), st::kOk);
  ASSERT_EQ(NoteUpdate(form, 0), st::kOk);
  ASSERT_EQ(DbSetSpecialNote(db, kSpecialDefaultForm, NoteGetId(form)), st::kOk);
  // The icon note becomes the special note of its class when it is stored.
  ASSERT_EQ(NoteCreate(db, &icon), st::kOk);
  ASSERT_EQ(NoteSetClass(icon, note_class::kIcon), st::kOk);
  ASSERT_EQ(ItemSetText(icon, "$DBTheme", "Blue"), st::kOk);
  ASSERT_EQ(NoteUpdate(icon, 0), st::kOk);

  ASSERT_EQ(DbSpecialNote(db, kSpecialDefaultForm, &id), st::kOk);
  EXPECT_EQ(id, NoteGetId(form));
  ASSERT_EQ(DbSpecialNote(db, kSpecialIconNote, &id), st::kOk);
  EXPECT_EQ(id, NoteGetId(icon));
  // Nobody set a note for the design collection, yet the call succeeds and gives the selector
  // itself in place of a note id.
  ASSERT_EQ(DbSpecialNote(db, kSpecialDesignCollection, &id), st::kOk);
  EXPECT_EQ(id, kSpecialDesignCollection);

  // The selectors also open the notes directly.
  NoteHandle opened = 0;
  ASSERT_EQ(NoteOpen(db, kSpecialIconNote, kOpenPlain, &opened), st::kOk);
  EXPECT_EQ(Text(opened, "$DBTheme"), "Blue");
  NoteClose(opened);
  ASSERT_EQ(NoteOpen(db, kSpecialDefaultForm, 0, &opened), st::kOk);
  EXPECT_EQ(Text(opened, "$TITLE"), "Memo");
  NoteClose(opened);
  // A role without a note gives kNoteNotFound when opened, but kItemNotFound when asked for
  // through DbSpecialNote, so callers have to test for different statuses.
  EXPECT_EQ(NoteOpen(db, kSpecialDefaultView, 0, &opened), st::kNoteNotFound);

  // Deleting the note ends its special role.
  ASSERT_EQ(NoteDelete(db, NoteGetId(form), 1), st::kOk);
  EXPECT_EQ(DbSpecialNote(db, kSpecialDefaultForm, &id), st::kItemNotFound);
}

TEST_F(DbTest, ObjectsAllocateWriteReadFree) {
  DbHandle db = NewDb();
  std::uint32_t obj = 0;
  ASSERT_EQ(DbObjectAlloc(db, 10, 0, &obj), st::kOk);
  ASSERT_EQ(DbObjectWrite(db, obj, 0, "hello", 5), st::kOk);
  ASSERT_EQ(DbObjectWrite(db, obj, 5, "world", 5), st::kOk);
  // Offset 6 plus 5 bytes is 11, one past the size of 10. The write must fail as a whole, and the
  // later read of "helloworld" shows that it changed nothing.
  EXPECT_EQ(DbObjectWrite(db, obj, 6, "world", 5), st::kObjectRange);  // no silent cut
  std::uint32_t size = 0;
  ASSERT_EQ(DbObjectSize(db, obj, 0, &size), st::kOk);
  EXPECT_EQ(size, 10u);

  MemHandle h = 0;
  // The length 0xFFFFFFFF asks for everything up to the end. Other lengths are taken exactly: 3
  // and 4 give "lowo", while 8 and 4 would end at 12 and are refused.
  ASSERT_EQ(DbObjectRead(db, obj, 0, 0xFFFFFFFFu, &h), st::kOk);
  ASSERT_EQ(MemSize(h), 10u);
  EXPECT_EQ(std::memcmp(MemLock(h), "helloworld", 10), 0);
  // The read hands its memory handle to the caller, who locks it to reach the bytes and afterwards
  // unlocks and frees it.
  MemUnlock(h);
  MemFree(h);
  ASSERT_EQ(DbObjectRead(db, obj, 3, 4, &h), st::kOk);
  EXPECT_EQ(std::memcmp(MemLock(h), "lowo", 4), 0);
  MemUnlock(h);
  MemFree(h);
  EXPECT_EQ(DbObjectRead(db, obj, 8, 4, &h), st::kObjectRange);
  // h still held the handle freed above; a failed read has to clear it, so that the caller does
  // not free it twice.
  EXPECT_EQ(h, 0u);

  ASSERT_EQ(DbObjectFree(db, obj), st::kOk);
  EXPECT_EQ(DbObjectSize(db, obj, 0, &size), st::kObjectNotFound);
  EXPECT_EQ(DbObjectRead(db, obj, 0, 1, &h), st::kObjectNotFound);
  EXPECT_EQ(DbObjectFree(db, obj), st::kObjectNotFound);
}

TEST_F(DbTest, StatusTextsAreRegistered) {
  EXPECT_EQ(StatusTextView(st::kDbNotFound), "Database file does not exist");
  EXPECT_EQ(StatusTextView(st::kItemNotFound), "Item not found");
  // Runs through every number between the two codes, so a status added inside this range without a
  // registered text fails here.
  for (Status s = st::kDbNotFound; s <= st::kNoteSealed; ++s)
    EXPECT_EQ(StatusTextView(s).find("Unknown"), std::string_view::npos) << s;
}

}  // namespace
}  // namespace vorta::testing
