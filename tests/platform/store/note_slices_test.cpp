// A note's body kept in slices, the first in the note's own row: a save
// writes what changed, a stale copy never stands in for the file's, damaged
// slices read as a corrupt note, and files of the earlier formats (one body
// per row; every slice apart from the row; slices under note and number)
// are brought over.
#include <sqlite3.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/base/store_status.h"
#include "store_fixture.h"

namespace vorta::testing {
namespace {

class NoteSlicesTest : public StoreTest {
 protected:
  // Texts in several scripts, each a few thousand bytes, so that the body
  // spans several slices.
  static std::string Filler(const std::string& word, std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += word;
    return text;
  }
  const std::vector<std::pair<std::string, std::string>> items_ = {
      {"German", Filler("Grüße aus Köln, ", 3000)},   {"Greek", Filler("Καλημέρα κόσμε, ", 3000)},
      {"Russian", Filler("Привет, мир! ", 3000)},     {"Chinese", Filler("你好，世界。", 3000)},
      {"Arabic", Filler("مرحبا بالعالم ", 3000)},     {"Emoji", Filler("smile 😀 ", 3000)},
  };

  NoteId SaveNote(DbHandle db) {
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db, &note), st::kOk);
    for (const auto& [name, text] : items_) EXPECT_EQ(ItemSetText(note, name, text), st::kOk);
    EXPECT_EQ(NoteUpdate(note, 0), st::kOk);
    const NoteId id = NoteGetId(note);
    NoteClose(note);
    return id;
  }
  static std::string LongText(NoteHandle note, const char* name) {
    std::vector<char> buf(8192);
    ItemGetText(note, name, buf.data(), static_cast<std::uint16_t>(buf.size()));
    return buf.data();
  }
  // Runs SQL on the closed file, outside the store.
  void Raw(const std::string& path, const std::string& sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ + "/" + path).c_str(), &raw), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << sql;
    sqlite3_free(error);
    sqlite3_close(raw);
  }
  // The first column of the first row of a query on the file.
  std::int64_t Number(const std::string& path, const std::string& sql) {
    sqlite3* raw = nullptr;
    sqlite3_stmt* q = nullptr;
    std::int64_t value = -1;
    if (sqlite3_open((dir_ + "/" + path).c_str(), &raw) == SQLITE_OK &&
        sqlite3_prepare_v2(raw, sql.c_str(), -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
      value = sqlite3_column_int64(q, 0);
    sqlite3_finalize(q);
    sqlite3_close(raw);
    return value;
  }
  // The slices of note `id` after the first, in a query on the file.
  static std::string SlicesOf(NoteId id) {
    const std::string key = std::to_string(id) + " * 4294967296";
    return "note_slices WHERE key BETWEEN " + key + " AND " + key + " + 4294967295";
  }
  // Turns the file of the current format into the one of format 4: bodies
  // cut in slices of 4,000 bytes.
  void ToFormat4(const std::string& path) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ + "/" + path).c_str(), &raw), SQLITE_OK);
    std::vector<NoteId> ids;
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT id FROM notes", -1, &q, nullptr), SQLITE_OK);
    while (sqlite3_step(q) == SQLITE_ROW) ids.push_back(static_cast<NoteId>(sqlite3_column_int64(q, 0)));
    sqlite3_finalize(q);
    for (const NoteId id : ids) {
      const std::vector<std::uint8_t> body = StoredBody(raw, id);
      ASSERT_EQ(sqlite3_exec(raw, ("DELETE FROM " + SlicesOf(id)).c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
      for (std::size_t n = 0; n == 0 || n * 4000 < body.size(); ++n) {
        const std::size_t size = std::min<std::size_t>(4000, body.size() - n * 4000);
        const std::uint8_t* slice = body.data() + n * 4000;
        const char* sql = n == 0 ? "UPDATE notes SET first_crc = ?, first_slice = ? WHERE id = ?"
                                 : "INSERT INTO note_slices(crc, data, key) VALUES (?, ?, ?)";
        ASSERT_EQ(sqlite3_prepare_v2(raw, sql, -1, &q, nullptr), SQLITE_OK);
        sqlite3_bind_int64(q, 1, crc32(0, slice, static_cast<uInt>(size)));
        sqlite3_bind_blob(q, 2, slice, static_cast<int>(size), SQLITE_STATIC);
        sqlite3_bind_int64(q, 3, n == 0 ? id : (std::int64_t{id} << 32) + static_cast<std::int64_t>(n));
        EXPECT_EQ(sqlite3_step(q), SQLITE_DONE);
        sqlite3_finalize(q);
      }
    }
    EXPECT_EQ(sqlite3_exec(raw, "UPDATE header SET format = 4; PRAGMA user_version = 4", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
  }
  // Turns the file of the current format into the one of format 3: slices
  // of format 4 under note and number, no body size in the row.
  void ToFormat3(const std::string& path) {
    ToFormat4(path);
    Raw(path,
        "CREATE TABLE by_number(note_id INTEGER NOT NULL, n INTEGER NOT NULL, crc INTEGER NOT NULL, "
        "data BLOB NOT NULL, PRIMARY KEY (note_id, n)); "
        "INSERT INTO by_number SELECT key >> 32, key & 4294967295, crc, data FROM note_slices; "
        "DROP TABLE note_slices; ALTER TABLE by_number RENAME TO note_slices; "
        "ALTER TABLE notes DROP COLUMN body_size; UPDATE header SET format = 3; PRAGMA user_version = 3");
  }
  // A file of two large notes, one to be damaged, a spare, and a small one.
  struct OldFile {
    NoteId large, damaged, spare, small;
  };
  OldFile SaveOldFile(const std::string& path) {
    DbHandle db = NewDb(path);
    OldFile file{SaveNote(db), SaveNote(db), SaveNote(db), 0};
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db, &note), st::kOk);
    EXPECT_EQ(ItemSetText(note, "Arabic", "مرحبا"), st::kOk);
    EXPECT_EQ(NoteUpdate(note, 0), st::kOk);
    file.small = NoteGetId(note);
    NoteClose(note);
    DbCloseAll();
    return file;
  }
  // Opened twice, the file reads as it was saved but for the damaged note,
  // and keeps a save in the current format.
  void ExpectBroughtOver(const std::string& path, const OldFile& file) {
    for (int open = 0; open < 2; ++open) {
      DbHandle db = 0;
      ASSERT_EQ(DbOpen(path, &db), st::kOk) << open;
      NoteHandle note = 0;
      EXPECT_EQ(NoteOpen(db, file.damaged, 0, &note), st::kNoteCorrupt);
      ASSERT_EQ(NoteOpen(db, file.small, 0, &note), st::kOk);
      EXPECT_EQ(LongText(note, "Arabic"), "مرحبا");
      NoteClose(note);
      ASSERT_EQ(NoteOpen(db, file.large, 0, &note), st::kOk);
      for (const auto& [name, text] : items_)
        EXPECT_EQ(LongText(note, name.c_str()), open == 0 || name != "Greek" ? text : "Γειά");
      ASSERT_EQ(ItemSetText(note, "Greek", "Γειά"), st::kOk);
      ASSERT_EQ(NoteUpdate(note, 0), st::kOk);
      DbCloseAll();
    }
    EXPECT_EQ(Number(path, "PRAGMA user_version"), 5);
    EXPECT_EQ(Number(path, "SELECT format FROM header"), 5);
  }
  // The body of a note as the file holds it, its slices joined.
  static std::vector<std::uint8_t> StoredBody(sqlite3* raw, NoteId id) {
    std::vector<std::uint8_t> body;
    sqlite3_stmt* q = nullptr;
    const std::string sql = "SELECT first_slice FROM notes WHERE id = " + std::to_string(id) +
                            " UNION ALL SELECT data FROM (SELECT data FROM " + SlicesOf(id) + " ORDER BY key)";
    EXPECT_EQ(sqlite3_prepare_v2(raw, sql.c_str(), -1, &q, nullptr), SQLITE_OK);
    while (sqlite3_step(q) == SQLITE_ROW) {
      const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(q, 0));
      body.insert(body.end(), p, p + sqlite3_column_bytes(q, 0));
    }
    sqlite3_finalize(q);
    return body;
  }
};

TEST_F(NoteSlicesTest, ASmallChangeToALargeNoteWritesAFewPages) {
  DbHandle db = NewDb("large.rzd");
  NoteHandle note = 0;
  ASSERT_EQ(NoteCreate(db, &note), st::kOk);
  for (int i = 0; i < 40; ++i)
    ASSERT_EQ(ItemSetText(note, "Part" + std::to_string(i), Filler("Grüße, Καλημέρα, 你好 😀 ", 5000)), st::kOk);
  ASSERT_EQ(NoteUpdate(note, 0), st::kOk);
  const auto wal = dir_ + "/large.rzd-wal";
  const auto before = std::filesystem::file_size(wal);
  ASSERT_EQ(ItemSetText(note, "Part39", Filler("Привет, мир! ", 5000)), st::kOk);
  ASSERT_EQ(NoteUpdate(note, 0), st::kOk);
  // The note is 200 KB; the save logs the slices of its last item and the row.
  EXPECT_LT(std::filesystem::file_size(wal) - before, 40u * 1024);
  NoteClose(note);
  DbCloseAll();
  ASSERT_EQ(DbOpen("large.rzd", &db), st::kOk);
  ASSERT_EQ(NoteOpen(db, 4, 0, &note), st::kOk);
  EXPECT_EQ(LongText(note, "Part0"), Filler("Grüße, Καλημέρα, 你好 😀 ", 5000));
  EXPECT_EQ(LongText(note, "Part39"), Filler("Привет, мир! ", 5000));
}

// Two handles of one note: the second was read before the first saved, so
// its save is refused, and the note stays whole as the first left it; read
// again, the second's change goes in.
TEST_F(NoteSlicesTest, ASaveOverAnotherHandlesSaveIsRefused) {
  DbHandle db = NewDb("twice.rzd");
  const NoteId id = SaveNote(db);
  NoteHandle first = 0, second = 0;
  ASSERT_EQ(NoteOpen(db, id, 0, &first), st::kOk);
  ASSERT_EQ(NoteOpen(db, id, 0, &second), st::kOk);
  ASSERT_EQ(ItemSetText(first, "German", "Erste Fassung"), st::kOk);
  ASSERT_EQ(NoteUpdate(first, 0), st::kOk);
  ASSERT_EQ(ItemSetText(second, "Emoji", "second 🎉"), st::kOk);
  EXPECT_EQ(NoteUpdate(second, 0), st::kNoteConflict);
  EXPECT_EQ(NoteUpdate(second, kUpdateForce), st::kNoteConflict);
  NoteClose(second);
  ASSERT_EQ(NoteOpen(db, id, 0, &second), st::kOk);
  ASSERT_EQ(ItemSetText(second, "Emoji", "second 🎉"), st::kOk);
  ASSERT_EQ(NoteUpdate(second, 0), st::kOk);
  // The first handle's copy is now the stale one.
  EXPECT_EQ(NoteUpdate(first, 0), st::kNoteConflict);
  NoteClose(first);
  NoteClose(second);
  DbCloseAll();
  ASSERT_EQ(DbOpen("twice.rzd", &db), st::kOk);
  NoteHandle note = 0;
  ASSERT_EQ(NoteOpen(db, id, 0, &note), st::kOk);
  EXPECT_EQ(LongText(note, "German"), "Erste Fassung");
  EXPECT_EQ(LongText(note, "Chinese"), items_[3].second);
  EXPECT_EQ(LongText(note, "Emoji"), "second 🎉");
}

// A save compares each slice with the bytes the file holds, not with what
// the note read: a slice cut, blanked or lost after the read (by another
// program) is written again by the next save, though the note's change lies
// in a later slice, and the note reads whole.
TEST_F(NoteSlicesTest, ASaveWritesAgainASliceDamagedSinceTheRead) {
  const std::string damages[] = {
      "UPDATE note_slices SET data = substr(data, 1, 100) WHERE key = 4 * 4294967296 + 2",
      "UPDATE note_slices SET data = zeroblob(length(data)) WHERE key = 4 * 4294967296 + 2",
      "DELETE FROM note_slices WHERE key = 4 * 4294967296 + 2",
  };
  for (const std::string& damage : damages) {
    DbHandle db = NewDb("mended.rzd");
    ASSERT_EQ(SaveNote(db), 4u);
    NoteHandle note = 0;
    ASSERT_EQ(NoteOpen(db, 4, 0, &note), st::kOk);
    Raw("mended.rzd", damage);
    ASSERT_EQ(ItemSetText(note, "Emoji", "party 🎉"), st::kOk);
    ASSERT_EQ(NoteUpdate(note, 0), st::kOk) << damage;
    DbCloseAll();
    ASSERT_EQ(DbOpen("mended.rzd", &db), st::kOk);
    ASSERT_EQ(NoteOpen(db, 4, 0, &note), st::kOk) << damage;
    for (const auto& [name, text] : items_)
      EXPECT_EQ(LongText(note, name.c_str()), name == "Emoji" ? "party 🎉" : text) << damage;
    DbCloseAll();
    for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(dir_ + "/mended.rzd" + end);
  }
}

TEST_F(NoteSlicesTest, DamagedSlicesReadAsACorruptNote) {
  const std::string slices = SlicesOf(4);
  const std::string damages[] = {
      "UPDATE note_slices SET crc = crc + 1 WHERE key = 4 * 4294967296 + 1",
      "UPDATE note_slices SET data = substr(data, 1, 100) WHERE key = 4 * 4294967296 + 1",
      "DELETE FROM note_slices WHERE key = 4 * 4294967296 + 2",
      "DELETE FROM " + slices + " AND key = (SELECT max(key) FROM " + slices + ")",
      "DELETE FROM " + slices,
      "UPDATE notes SET first_crc = first_crc + 1 WHERE id = 4",
      "UPDATE notes SET first_slice = x'', first_crc = 0 WHERE id = 4",
      // The slices are whole but for the size the row gives them.
      "UPDATE notes SET body_size = body_size + 1 WHERE id = 4",
      "UPDATE notes SET body_size = body_size - 1 WHERE id = 4",
      "UPDATE notes SET body_size = 1 WHERE id = 4",
      "UPDATE notes SET body_size = 1 << 60 WHERE id = 4",
  };
  for (const std::string& damage : damages) {
    DbHandle db = NewDb("damaged.rzd");
    ASSERT_EQ(SaveNote(db), 4u);
    const NoteId intact = SaveNote(db);
    DbCloseAll();
    Raw("damaged.rzd", damage);
    ASSERT_EQ(DbOpen("damaged.rzd", &db), st::kOk);
    NoteHandle note = 0;
    EXPECT_EQ(NoteOpen(db, 4, 0, &note), st::kNoteCorrupt) << damage;
    // Its items' values, read without an open, fail as the open does.
    Unid unid;
    ASSERT_EQ(UnidFromNoteId(db, 4, &unid), st::kOk);
    const std::string_view names[] = {"German"};
    std::vector<std::string> values;
    EXPECT_EQ(NoteItemValues(db, 4, unid, names, &values), st::kNoteCorrupt) << damage;
    ASSERT_EQ(NoteOpen(db, intact, 0, &note), st::kOk) << damage;
    EXPECT_EQ(LongText(note, "Arabic"), items_[4].second);
    DbCloseAll();
    for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(dir_ + "/damaged.rzd" + end);
  }
}

// The values of named items, read from the row and the slices without
// opening the note, are the bytes the open note's items hold: items of any
// slice, names in any case, a text list, a number, a name the note lacks; a note id that names another note (a replica's) is passed
// over for the universal id, and a deleted note is not found.
TEST_F(NoteSlicesTest, ItemValuesReadWithoutAnOpenAreTheNotesOwn) {
  DbHandle db = NewDb();
  const NoteId id = SaveNote(db);
  NoteHandle note = 0;
  ASSERT_EQ(NoteOpen(db, id, 0, &note), st::kOk);
  ASSERT_EQ(ItemAppendTextEntry(note, "emoji", "a second Emoji item 😀"), st::kOk);
  ASSERT_EQ(ItemSetNumber(note, "Count", 12.5), st::kOk);
  ASSERT_EQ(NoteUpdate(note, 0), st::kOk);
  OriginatorId oid;
  ASSERT_EQ(NoteGetHeader(note, NoteMember::Originator, &oid), st::kOk);
  const NoteId other = SaveNote(db);
  const std::string_view names[] = {"german", "ARABIC", "Emoji", "Count", "Missing"};
  const auto openValue = [&](std::string_view name) {
    BlockId item{}, value{};
    std::uint16_t type = 0;
    std::uint32_t length = 0;
    if (ItemInfo(note, name.data(), static_cast<std::uint16_t>(name.size()), &item, &type, &value, &length) != st::kOk)
      return std::string();
    const std::vector<std::uint8_t> bytes = Value(value, length);  // its type word first
    return std::string(bytes.begin(), bytes.end());
  };
  for (const NoteId given : {id, other, NoteId{0}}) {
    std::vector<std::string> values;
    ASSERT_EQ(NoteItemValues(db, given, oid.unid, names, &values), st::kOk) << given;
    ASSERT_EQ(values.size(), std::size(names));
    for (std::size_t k = 0; k < std::size(names); ++k)
      EXPECT_TRUE(values[k] == openValue(names[k])) << names[k] << " from note " << given;
    EXPECT_TRUE(values[4].empty());
    char text[16384];
    const std::span<const std::uint8_t> arabic(reinterpret_cast<const std::uint8_t*>(values[1].data()), values[1].size());
    ValueGetTextJoined(arabic, text, sizeof text, ',');
    EXPECT_TRUE(std::string(text) == items_[4].second);
  }
  NoteClose(note);
  ASSERT_EQ(NoteDelete(db, id, 0), st::kOk);
  std::vector<std::string> values;
  EXPECT_EQ(NoteItemValues(db, id, oid.unid, names, &values), st::kNoteNotFound);
}

TEST_F(NoteSlicesTest, AFileOfTheEarlierFormatIsBroughtOver) {
  DbHandle db = NewDb("old.rzd");
  const NoteId good = SaveNote(db);
  const NoteId bad = SaveNote(db);
  DbCloseAll();
  // The same file as the earlier format kept it: each body whole in its
  // row, version 1, its CRC-32 at the end; the second note's check fails.
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open((dir_ + "/old.rzd").c_str(), &raw), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(raw, "ALTER TABLE notes ADD COLUMN body BLOB", nullptr, nullptr, nullptr), SQLITE_OK);
  for (const NoteId id : {good, bad}) {
    std::vector<std::uint8_t> body = StoredBody(raw, id);
    sqlite3_stmt* q = nullptr;
    body[0] = 1;
    const auto crc = static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))) + (id == bad);
    for (int i = 0; i < 4; ++i) body.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    ASSERT_EQ(sqlite3_prepare_v2(raw, "UPDATE notes SET body = ? WHERE id = ?", -1, &q, nullptr), SQLITE_OK);
    sqlite3_bind_blob(q, 1, body.data(), static_cast<int>(body.size()), SQLITE_STATIC);
    sqlite3_bind_int64(q, 2, id);
    EXPECT_EQ(sqlite3_step(q), SQLITE_DONE);
    sqlite3_finalize(q);
  }
  ASSERT_EQ(sqlite3_exec(raw,
                         "DROP TABLE note_slices; ALTER TABLE notes DROP COLUMN body_tag; "
                         "ALTER TABLE notes DROP COLUMN body_size; "
                         "ALTER TABLE notes DROP COLUMN first_crc; ALTER TABLE notes DROP COLUMN first_slice; "
                         "UPDATE header SET format = 1; PRAGMA user_version = 1",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(raw);

  for (int open = 0; open < 2; ++open) {
    ASSERT_EQ(DbOpen("old.rzd", &db), st::kOk) << open;
    NoteHandle note = 0;
    EXPECT_EQ(NoteOpen(db, bad, 0, &note), st::kNoteCorrupt);
    ASSERT_EQ(NoteOpen(db, good, 0, &note), st::kOk);
    for (const auto& [name, text] : items_) EXPECT_EQ(LongText(note, name.c_str()), open == 0 || name != "Greek" ? text : "Γειά");
    ASSERT_EQ(ItemSetText(note, "Greek", "Γειά"), st::kOk);
    ASSERT_EQ(NoteUpdate(note, 0), st::kOk);
    DbCloseAll();
  }
}

// A note of one slice is its row alone; one that grows gets slices after
// the row's, and loses them when it shrinks back.
TEST_F(NoteSlicesTest, ANoteGrowsPastItsRowAndShrinksBack) {
  DbHandle db = NewDb("grow.rzd");
  NoteHandle note = 0;
  ASSERT_EQ(NoteCreate(db, &note), st::kOk);
  ASSERT_EQ(ItemSetText(note, "Greeting", "Γειά σου, 世界 😀"), st::kOk);
  ASSERT_EQ(NoteUpdate(note, 0), st::kOk);
  const NoteId id = NoteGetId(note);
  const std::string slices = "SELECT count(*) FROM " + SlicesOf(id);
  EXPECT_EQ(Number("grow.rzd", slices), 0);
  for (const auto& [name, text] : items_) ASSERT_EQ(ItemSetText(note, name, text), st::kOk);
  ASSERT_EQ(NoteUpdate(note, 0), st::kOk);
  EXPECT_GT(Number("grow.rzd", slices), 2);
  for (const auto& [name, text] : items_) ASSERT_EQ(ItemDelete(note, name.c_str(), static_cast<std::uint16_t>(name.size())), st::kOk);
  ASSERT_EQ(NoteUpdate(note, 0), st::kOk);
  NoteClose(note);
  EXPECT_EQ(Number("grow.rzd", slices), 0);
  DbCloseAll();
  ASSERT_EQ(DbOpen("grow.rzd", &db), st::kOk);
  ASSERT_EQ(NoteOpen(db, id, 0, &note), st::kOk);
  EXPECT_EQ(LongText(note, "Greeting"), "Γειά σου, 世界 😀");
  EXPECT_EQ(LongText(note, "German"), "");
}

TEST_F(NoteSlicesTest, AFileThatKeptEverySliceApartIsBroughtOver) {
  const OldFile file = SaveOldFile("apart.rzd");
  // The same file as the earlier format kept it: the first slice among the
  // others, damaged for the second note.
  ToFormat3("apart.rzd");
  Raw("apart.rzd",
      "INSERT INTO note_slices(note_id, n, crc, data) SELECT id, 0, first_crc, first_slice FROM notes; "
      "UPDATE note_slices SET crc = crc + 1 WHERE n = 0 AND note_id = " + std::to_string(file.damaged) + "; "
      "ALTER TABLE notes DROP COLUMN first_crc; ALTER TABLE notes DROP COLUMN first_slice; "
      "UPDATE header SET format = 2; PRAGMA user_version = 2");
  ExpectBroughtOver("apart.rzd", file);
  EXPECT_EQ(Number("apart.rzd", "SELECT count(*) FROM note_slices WHERE key % 4294967296 = 0"), 0);
}

// Format 3 kept the slices under note and number with an index of their
// own: they move to the table's keys, and each row learns its body's size,
// so that a lost last slice then reads as damage.
TEST_F(NoteSlicesTest, AFileOfSlicesUnderNoteAndNumberIsBroughtOver) {
  const OldFile file = SaveOldFile("numbered.rzd");
  ToFormat3("numbered.rzd");
  Raw("numbered.rzd", "UPDATE note_slices SET crc = crc + 1 WHERE n = 2 AND note_id = " + std::to_string(file.damaged));
  ExpectBroughtOver("numbered.rzd", file);
  // The slices' table alone, with no index beside it.
  EXPECT_EQ(Number("numbered.rzd", "SELECT count(*) FROM sqlite_schema WHERE tbl_name LIKE 'note_slices%'"), 1);
  Raw("numbered.rzd", "DELETE FROM " + SlicesOf(file.spare) + " AND key = (SELECT max(key) FROM " +
                          SlicesOf(file.spare) + ")");
  DbHandle db = 0;
  ASSERT_EQ(DbOpen("numbered.rzd", &db), st::kOk);
  NoteHandle note = 0;
  EXPECT_EQ(NoteOpen(db, file.spare, 0, &note), st::kNoteCorrupt);
}

// Format 4 cut bodies in slices of 4,000 bytes: they are cut again, but for
// the damaged note's, which stay as they were.
TEST_F(NoteSlicesTest, AFileOfSmallerSlicesIsCutAgain) {
  const OldFile file = SaveOldFile("smaller.rzd");
  // And a note that two slices of 4,000 held and one of 4,050 holds.
  DbHandle db = 0;
  ASSERT_EQ(DbOpen("smaller.rzd", &db), st::kOk);
  NoteHandle note = 0;
  ASSERT_EQ(NoteCreate(db, &note), st::kOk);
  const std::string text(3990, 'x');
  ASSERT_EQ(ItemSetText(note, "Text", text), st::kOk);
  ASSERT_EQ(NoteUpdate(note, 0), st::kOk);
  const NoteId twoSlices = NoteGetId(note);
  DbCloseAll();
  ToFormat4("smaller.rzd");
  const std::string size = "SELECT body_size FROM notes WHERE id = " + std::to_string(twoSlices);
  ASSERT_GT(Number("smaller.rzd", size), 4000);
  ASSERT_LE(Number("smaller.rzd", size), 4050);
  Raw("smaller.rzd", "UPDATE note_slices SET crc = crc + 1 WHERE key = " + std::to_string(file.damaged) +
                         " * 4294967296 + 2");
  ExpectBroughtOver("smaller.rzd", file);
  for (const NoteId id : {file.large, file.spare})
    EXPECT_EQ(Number("smaller.rzd", "SELECT max(length(data)) FROM " + SlicesOf(id)), 4050) << id;
  EXPECT_EQ(Number("smaller.rzd", "SELECT max(length(data)) FROM " + SlicesOf(file.damaged)), 4000);
  EXPECT_EQ(Number("smaller.rzd", "SELECT count(*) FROM " + SlicesOf(twoSlices)), 0);
  // It reads whole, and grows past its one slice again.
  ASSERT_EQ(DbOpen("smaller.rzd", &db), st::kOk);
  ASSERT_EQ(NoteOpen(db, twoSlices, 0, &note), st::kOk);
  EXPECT_EQ(LongText(note, "Text"), text);
  ASSERT_EQ(ItemSetText(note, "Greek", items_[1].second), st::kOk);
  ASSERT_EQ(NoteUpdate(note, 0), st::kOk);
  DbCloseAll();
  ASSERT_EQ(DbOpen("smaller.rzd", &db), st::kOk);
  ASSERT_EQ(NoteOpen(db, twoSlices, 0, &note), st::kOk);
  EXPECT_EQ(LongText(note, "Text"), text);
  EXPECT_EQ(LongText(note, "Greek"), items_[1].second);
}

// A slice is as large as its table's leaf page keeps: one page each, with
// no overflow page beside it and next to nothing of the page left over.
TEST_F(NoteSlicesTest, EverySliceButTheLastFillsOnePage) {
  DbHandle db = NewDb("full.rzd");
  const NoteId id = SaveNote(db);
  DbCloseAll();
  const std::int64_t slices = Number("full.rzd", "SELECT count(*) FROM " + SlicesOf(id));
  ASSERT_GT(slices, 2);
  EXPECT_EQ(Number("full.rzd", "PRAGMA page_size"), 4096);
  EXPECT_EQ(Number("full.rzd", "SELECT count(*) FROM dbstat WHERE name = 'note_slices' AND pagetype = 'overflow'"), 0);
  EXPECT_EQ(Number("full.rzd", "SELECT count(*) FROM dbstat WHERE name = 'note_slices' AND pagetype = 'leaf'"), slices);
  const std::int64_t full = Number("full.rzd", "SELECT count(*) FROM " + SlicesOf(id) + " AND length(data) = 4050");
  EXPECT_GE(full, slices - 1);
  EXPECT_EQ(Number("full.rzd", "SELECT count(*) FROM dbstat WHERE name = 'note_slices' AND pagetype = 'leaf' "
                               "AND unused <= 32"),
            full);
}

}  // namespace
}  // namespace vorta::testing
