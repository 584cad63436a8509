// Full-text search: words, phrases, absent words, refused queries, the
// index kept by save and delete, and files made before the index or its
// marks.
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/core/settings.h"
#include "platform/store/base/store_status.h"
#include "platform/store/lookup/fulltext.h"
#include "platform/text/xlate.h"
#include "platform/view/id_table.h"
#include "tests/platform/store/store_fixture.h"
#include "tests/support/store_fixtures.h"

namespace vorta::testing {
namespace {

class FullText : public StoreTest {
 protected:
  NoteId Doc(DbHandle db, const char* subject, const char* body = nullptr) {
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db, &note), 0);
    ItemSetText(note, "Subject", subject);
    if (body != nullptr) {
      // A rich-text body: one paragraph and one text run.
      std::vector<std::uint8_t> v = {0x81, 0x02, 0x85, 0xFF, 0, 0, 1, 0, 0, 10};
      v.insert(v.end(), body, body + std::strlen(body));
      v[4] = static_cast<std::uint8_t>(8 + std::strlen(body));
      if (v.size() % 2 != 0) v.push_back(0);
      EXPECT_EQ(ItemAppend(note, 0, "Body", 4, item_type::kComposite, v.data(), static_cast<std::uint32_t>(v.size())), 0);
    }
    EXPECT_EQ(NoteUpdate(note, 0), 0);
    const NoteId id = NoteGetId(note);
    NoteClose(note);
    return id;
  }

  // The ids a query finds, or the status.
  Status Search(DbHandle db, const char* query, std::vector<NoteId>* ids, std::uint32_t options = 16) {
    FtSearchHandle search = 0;
    EXPECT_EQ(FtSearchGet(&search), 0);
    MemHandle table = 0;
    const Status s = FtSearch(db, search, query, options, 0, &table);
    EXPECT_EQ(FtSearchRelease(search), 0);
    ids->clear();
    if (s != 0) {
      EXPECT_EQ(table, 0u);
      return s;
    }
    EXPECT_NE(table, 0u);
    NoteId id = 0;
    for (bool more = IdTableScan(table, true, &id); more; more = IdTableScan(table, false, &id)) ids->push_back(id);
    MemFree(table);
    return 0;
  }
};

TEST_F(FullText, WordsPhrasesAndAbsentWords) {
  DbHandle db = NewDb();
  const NoteId fox = Doc(db, "The quick brown fox", "jumps over the lazy dog");
  const NoteId dog = Doc(db, "A brown dog", "sleeps all day");
  const NoteId cat = Doc(db, "Quick cat", nullptr);
  const NoteId drop = Doc(db, "drop table notes");
  struct Case {
    const char* query;
    std::vector<NoteId> want;
  };
  const std::vector<Case> cases = {
      {"brown", {fox, dog}},
      {"QUICK", {fox, cat}},
      {"lazy", {fox}},                    // a rich-text run
      {"brown dog", {fox, dog}},          // words ANDed
      {"\"brown dog\"", {dog}},           // a phrase
      {"\"lazy dog\" quick", {fox}},
      {"zebra", {}},                      // absent everywhere: an empty table
      {"brown OR zebra", {}},             // no operators: "or" is a word too
      {"'); DROP TABLE notes; --", {drop}},  // only words
      {"bro*", {}},                       // nor prefixes
  };
  for (const Case& c : cases) {
    std::vector<NoteId> ids;
    ASSERT_EQ(Search(db, c.query, &ids), 0) << c.query;
    EXPECT_EQ(ids, c.want) << c.query;
  }
}

TEST_F(FullText, RefusedQueriesAndOptionsGiveStatuses) {
  DbHandle db = NewDb();
  Doc(db, "alpha");
  std::vector<NoteId> ids;
  for (const char* q : {"", "   ", "\"unclosed", "alpha \"", "\"\"", "x\" OR 1=1 --"}) EXPECT_EQ(Search(db, q, &ids), st::kFtBadQuery) << q;
  EXPECT_EQ(Search(db, "alpha", &ids, 0), st::kFtBadOptions);
  MemHandle table = 0;
  EXPECT_EQ(FtSearch(db, 0, "alpha", 16, 0, &table), st::kBadHandle);
  FtSearchHandle search = 0;
  ASSERT_EQ(FtSearchGet(&search), 0);
  EXPECT_EQ(FtSearchRelease(search), 0);
  EXPECT_EQ(FtSearchRelease(search), st::kBadHandle);
}

TEST_F(FullText, SaveAndDeleteKeepTheIndex) {
  DbHandle db = NewDb();
  const NoteId id = Doc(db, "first words");
  std::vector<NoteId> ids;
  NoteHandle note = 0;
  ASSERT_EQ(NoteOpen(db, id, 0, &note), 0);
  ItemSetText(note, "Subject", "second words");
  ASSERT_EQ(NoteUpdate(note, 0), 0);
  NoteClose(note);
  ASSERT_EQ(Search(db, "first", &ids), 0);
  EXPECT_TRUE(ids.empty());
  ASSERT_EQ(Search(db, "second", &ids), 0);
  EXPECT_EQ(ids, std::vector<NoteId>{id});
  ASSERT_EQ(NoteDelete(db, id, 0), 0);
  ASSERT_EQ(Search(db, "words", &ids), 0);
  EXPECT_TRUE(ids.empty());
  // Design notes and "$" items are not searched.
  ASSERT_EQ(NoteCreate(db, &note), 0);
  NoteSetClass(note, 4);
  ItemSetText(note, "$TITLE", "formname");
  ItemSetText(note, "Subject", "designword");
  ASSERT_EQ(NoteUpdate(note, 0), 0);
  NoteClose(note);
  ASSERT_EQ(Search(db, "designword", &ids), 0);
  EXPECT_TRUE(ids.empty());
}

TEST_F(FullText, SealedItemsStayOutOfTheIndex) {
  EnvSetOverride("SealKey", "a test key, not a real one");
  DbHandle db = NewDb();
  NoteHandle note = 0;
  ASSERT_EQ(NoteCreate(db, &note), 0);
  ASSERT_EQ(NoteSetEncryption(note, true), 0);
  ItemSetText(note, "Subject", "openword");
  const char* secret = "hiddenword";
  ASSERT_EQ(ItemAppend(note, item_flag::kSeal, "Body", 4, item_type::kText, secret, std::strlen(secret)), 0);
  ASSERT_EQ(NoteUpdate(note, 0), 0);
  const NoteId id = NoteGetId(note);
  NoteClose(note);
  std::vector<NoteId> ids;
  ASSERT_EQ(Search(db, "openword", &ids), 0);
  EXPECT_EQ(ids, std::vector<NoteId>{id});
  ASSERT_EQ(Search(db, "hiddenword", &ids), 0);
  EXPECT_TRUE(ids.empty());
  DbClose(db);
  EXPECT_EQ(FileBytes("test.rzd").find(secret), std::string::npos);
}

// Saves mark notes and the search takes them in: the marks outlive the
// handle that saved, a note that stops being a document leaves the index,
// and a note saved twice before a search is found by its last text.
TEST_F(FullText, MarkedSavesAreTakenInByTheNextSearch) {
  DbHandle db = NewDb();
  const NoteId kept = Doc(db, "kept words");
  const NoteId moved = Doc(db, "moved words");
  NoteHandle note = 0;
  ASSERT_EQ(NoteOpen(db, kept, 0, &note), 0);
  ItemSetText(note, "Subject", "kept words again");
  ASSERT_EQ(NoteUpdate(note, 0), 0);
  // Items hold the platform's set; the query comes in UTF-8.
  ItemSetText(note, "Subject", ToPlatform("kept words \u00fcberall \u0444\u0440\u0430\u0437\u0430"));
  ASSERT_EQ(NoteUpdate(note, 0), 0);
  NoteClose(note);
  ASSERT_EQ(NoteOpen(db, moved, 0, &note), 0);
  NoteSetClass(note, 4);
  ASSERT_EQ(NoteUpdate(note, 0), 0);
  NoteClose(note);
  DbClose(db);
  ASSERT_EQ(DbOpen("test.rzd", &db), 0);
  std::vector<NoteId> ids;
  ASSERT_EQ(Search(db, "words", &ids), 0);
  EXPECT_EQ(ids, std::vector<NoteId>{kept});
  ASSERT_EQ(Search(db, "again", &ids), 0);
  EXPECT_TRUE(ids.empty());
  ASSERT_EQ(Search(db, "\u00dcBERALL \u0444\u0440\u0430\u0437\u0430", &ids), 0);
  EXPECT_EQ(ids, std::vector<NoteId>{kept});
}

// A note new to the file with nothing the index reads leaves no mark for
// the next search; once it has text it is marked and found.
TEST_F(FullText, ANewNoteWithoutTextLeavesNoMark) {
  DbHandle db = NewDb();
  NoteHandle note = 0;
  ASSERT_EQ(NoteCreate(db, &note), 0);
  ItemSetText(note, "$FileName", "bericht-über.bin");
  ASSERT_EQ(ItemSetNumber(note, "Size", 64382), 0);
  ASSERT_EQ(NoteUpdate(note, 0), 0);
  const NoteId id = NoteGetId(note);
  NoteClose(note);
  NoteHandle design = 0;
  ASSERT_EQ(NoteCreate(db, &design), 0);
  NoteSetClass(design, 4);
  ItemSetText(design, "Subject", "designword");
  ASSERT_EQ(NoteUpdate(design, 0), 0);
  NoteClose(design);
  DbClose(db);
  const auto marks = [&] {
    sqlite3* raw = nullptr;
    sqlite3_stmt* q = nullptr;
    std::int64_t n = -1;
    if (sqlite3_open((dir_ + "/test.rzd").c_str(), &raw) == SQLITE_OK &&
        sqlite3_prepare_v2(raw, "SELECT count(*) FROM note_text_stale", -1, &q, nullptr) == SQLITE_OK &&
        sqlite3_step(q) == SQLITE_ROW)
      n = sqlite3_column_int64(q, 0);
    sqlite3_finalize(q);
    sqlite3_close(raw);
    return n;
  };
  EXPECT_EQ(marks(), 0);
  ASSERT_EQ(DbOpen("test.rzd", &db), 0);
  ASSERT_EQ(NoteOpen(db, id, 0, &note), 0);
  ItemSetText(note, "Subject", "Отчёт report");
  ASSERT_EQ(NoteUpdate(note, 0), 0);
  NoteClose(note);
  DbClose(db);
  EXPECT_EQ(marks(), 1);
  ASSERT_EQ(DbOpen("test.rzd", &db), 0);
  std::vector<NoteId> ids;
  ASSERT_EQ(Search(db, "report", &ids), 0);
  EXPECT_EQ(ids, std::vector<NoteId>{id});
  ASSERT_EQ(Search(db, "designword", &ids), 0);
  EXPECT_TRUE(ids.empty());
}

// Files written before the index, or before its marks, are searched as
// ones made now: the tables a file lacks are made when it is opened.
TEST_F(FullText, OlderFilesGetTheTablesTheyLackOnOpen) {
  for (const char* drop : {"DROP TABLE note_text; DROP TABLE note_text_stale;", "DROP TABLE note_text_stale;",
                           "DROP TABLE note_text;"}) {
    DbCloseAll();
    std::remove((dir_ + "/test.rzd").c_str());
    DbHandle db = NewDb();
    const NoteId id = Doc(db, "older file");
    std::vector<NoteId> ids;
    // The index is current when the marks are dropped.
    ASSERT_EQ(Search(db, "older", &ids), 0);
    DbClose(db);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ + "/test.rzd").c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, drop, nullptr, nullptr, nullptr), SQLITE_OK) << drop;
    sqlite3_close(raw);
    ASSERT_EQ(DbOpen("test.rzd", &db), 0) << drop;
    ASSERT_EQ(Search(db, "older", &ids), 0) << drop;
    EXPECT_EQ(ids, std::vector<NoteId>{id}) << drop;
    const NoteId later = Doc(db, "later file");
    ASSERT_EQ(Search(db, "file", &ids), 0) << drop;
    EXPECT_EQ(ids, (std::vector<NoteId>{id, later})) << drop;
    DbClose(db);
  }
}

TEST(FullTextQuery, TranslatesIntoQuotedTerms) {
  struct Case {
    const char* query;
    const char* match;
  };
  for (const Case& c : {Case{"one", "\"one\""}, Case{"  one   two ", "\"one\" AND \"two\""},
                        Case{"\"a b\" c", "\"a b\" AND \"c\""}, Case{"a\"b c\"", "\"a\" AND \"b c\""},
                        Case{"NEAR(x", "\"NEAR(x\""}, Case{"\"\" x", "\"x\""}}) {
    std::string match;
    EXPECT_EQ(FtTranslateQuery(c.query, &match), 0) << c.query;
    EXPECT_EQ(match, c.match) << c.query;
  }
  std::string match;
  EXPECT_EQ(FtTranslateQuery(std::string(5000, 'a'), &match), st::kFtBadQuery);
}

}  // namespace
}  // namespace vorta::testing
