// Read scopes: reads through a handle share one read transaction, while
// writes through it are stored at once, as without the scope.
#include "platform/store/base/store_status.h"
#include "store_fixture.h"
#include "tests/support/store_fixtures.h"

namespace vorta::testing {
namespace {

class ReadScopeTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    db_ = NewDb("scope.rzd");
    ASSERT_EQ(DbReopen(db_, &other_), st::kOk);
    id_ = Save(db_, 0, "Grüße, Ελλάδα");
  }
  // Stores Subject in the note of `id` (a new note for 0); its id.
  NoteId Save(DbHandle db, NoteId id, const std::string& subject) {
    NoteHandle note = 0;
    EXPECT_EQ(id == 0 ? NoteCreate(db, &note) : NoteOpen(db, id, 0, &note), st::kOk);
    EXPECT_EQ(ItemSetText(note, "Subject", subject), st::kOk);
    EXPECT_EQ(NoteUpdate(note, 0), st::kOk);
    const NoteId saved = NoteGetId(note);
    NoteClose(note);
    return saved;
  }
  std::string Subject(DbHandle db, NoteId id) {
    NoteHandle note = 0;
    if (NoteOpen(db, id, 0, &note) != st::kOk) return "(not found)";
    std::string text = Text(note, "Subject");
    NoteClose(note);
    return text;
  }
  DbHandle db_ = 0, other_ = 0;
  NoteId id_ = 0;
};

TEST_F(ReadScopeTest, WritesThroughTheHandleAreStoredAtOnce) {
  DbReadScope reads(db_);
  EXPECT_EQ(Subject(db_, id_), "Grüße, Ελλάδα");
  // Each kind of write: a note in its own transaction, a header value and
  // an object written without one; the next read starts the scope's
  // transaction again.
  Save(db_, id_, "Москва 😀");
  EXPECT_EQ(Subject(other_, id_), "Москва 😀");
  EXPECT_EQ(Subject(db_, id_), "Москва 😀");
  EXPECT_EQ(DbSetTitle(db_, "北京"), st::kOk);
  char title[64] = {};
  ASSERT_EQ(DbTitle(other_, title, sizeof title), st::kOk);
  EXPECT_STREQ(title, "北京");
  std::uint32_t object = 0;
  ASSERT_EQ(DbObjectAlloc(db_, 3, 0, &object), st::kOk);
  ASSERT_EQ(DbObjectWrite(db_, object, 0, "abc", 3), st::kOk);
  MemHandle read = 0;
  ASSERT_EQ(DbObjectRead(other_, object, 0, 0xFFFFFFFF, &read), st::kOk);
  EXPECT_EQ(std::string(static_cast<const char*>(MemLock(read)), 3), "abc");
  MemUnlock(read);
  MemFree(read);
  const NoteId added = Save(db_, 0, "مرحبا");
  EXPECT_EQ(Subject(other_, added), "مرحبا");
}

TEST_F(ReadScopeTest, ReadsSeeOneStateUntilTheLastScopeEnds) {
  {
    DbReadScope outer(db_);
    EXPECT_EQ(Subject(db_, id_), "Grüße, Ελλάδα");
    {
      DbReadScope inner(db_);
      Save(other_, id_, "changed elsewhere");
    }
    EXPECT_EQ(Subject(db_, id_), "Grüße, Ελλάδα");
    EXPECT_EQ(Subject(other_, id_), "changed elsewhere");
  }
  EXPECT_EQ(Subject(db_, id_), "changed elsewhere");
}

TEST_F(ReadScopeTest, ScopesMoveBetweenHandlesAndOutliveClosedOnes) {
  DbReadScope reads(db_);
  EXPECT_EQ(Subject(db_, id_), "Grüße, Ελλάδα");
  reads.Hold(other_);
  Save(other_, id_, "moved");
  EXPECT_EQ(Subject(db_, id_), "moved");  // the first handle's scope ended
  EXPECT_EQ(DbClose(other_), st::kOk);
  reads.Hold(0);
  EXPECT_EQ(DbHoldReads(other_), st::kBadHandle);
  EXPECT_EQ(DbReleaseReads(other_), st::kBadHandle);
  EXPECT_EQ(DbReleaseReads(db_), st::kOk);  // more releases than holds do nothing
  Save(db_, id_, "after");
  EXPECT_EQ(Subject(db_, id_), "after");
}

}  // namespace
}  // namespace vorta::testing
