// The entry list: document and view-range entries walked in order, the
// view range over its document rows only and cut at its batch, and the
// lookups by UNID.
#include <gtest/gtest.h>

#include "collection/core/object/coll_add.h"
#include "collection/core/object/coll_entries.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/view/view_design.h"
#include "tests/collection/collection_fixture.h"

namespace vorta::testing {
namespace {

class CollectionEntries : public CollectionTest {
 protected:
  void SetUp() override {
    CollectionTest::SetUp();
    c_ = NewCollection();
  }
  CollectionEntry* AddDoc(const Unid& unid, std::uint32_t replica = 1) {
    EntryIdentity id;
    id.replica = ReplicaId{{replica, 0}};
    id.note = unid;
    return InitCollectionEntry(NewCollectionEntry(c_), c_, &id, false);
  }
  // Three documents in two categories: rows Alpha, a1, a2, Beta, b1.
  ViewIndexHandle CategorizedView() {
    docs_ = {Doc(db_, {{"Cat", "Alpha"}, {"Subject", "a2"}}), Doc(db_, {{"Cat", "Beta"}, {"Subject", "b1"}}),
             Doc(db_, {{"Cat", "Alpha"}, {"Subject", "a1"}})};
    const NoteId view = View(db_, "ByCat",
                             {{"Cat", "", column_flag::kCategorized | column_flag::kSorted},
                              {"Subject", "", column_flag::kSorted}});
    ViewIndexHandle h = 0;
    EXPECT_EQ(ViewIndexOpen(db_, db_, view, 0, &h), 0);
    return h;
  }
  CollectionEntry* AddRange(ViewIndexHandle h, std::uint32_t batch) {
    return InitViewCollectionEntry(NewCollectionEntry(c_), c_, EntryIdentity{}, h, 3, batch, 0);
  }
  std::vector<Unid> Walk() {
    std::vector<Unid> out;
    for (CollectionEntry* e = NextCollectionEntry(c_->entries.first, 1, 1); e != nullptr && out.size() < 100;
         e = NextCollectionEntry(e, 0, 1))
      out.push_back(e->identity.note);
    return out;
  }
  KeldoCollection* c_ = nullptr;
  std::vector<Unid> docs_;
};

TEST_F(CollectionEntries, AnEmptyCollectionHasNoEntries) {
  EXPECT_EQ(c_->entries.first, nullptr);
  EXPECT_TRUE(Walk().empty());
  EXPECT_EQ(FindCollectionEntryByUnid(c_, U(1)), nullptr);
  // An entry without an identity is left unfilled and not appended.
  auto* e = NewCollectionEntry(c_);
  EXPECT_EQ(InitCollectionEntry(e, c_, nullptr, true)->kind, 0);
  EXPECT_EQ(c_->entries.first, nullptr);
  EXPECT_EQ(c_->count, 0u);
}

// The Subject of the entry's document as the collection opens it; "" when
// it does not open.
std::string OpenedSubject(DbHandle db, const CollectionEntry* e) {
  NoteHandle note = 0;
  if (OpenCollectionEntryNote(db, e, 0, &note) != 0) return note == 0 ? "" : "(a handle left)";
  char subject[64] = {};
  ItemGetText(note, "Subject", subject, sizeof subject);
  NoteClose(note);
  return subject;
}

TEST_F(CollectionEntries, ANoteIdOpensTheDocumentOnlyWhileItIsTheEntrys) {
  const Unid a = Doc(db_, {{"Subject", "Grüße"}}), b = Doc(db_, {{"Subject", "Ελλάδα 😀"}});
  NoteId idA = 0, idB = 0;
  ASSERT_EQ(NoteIdFromUnid(db_, a, &idA), 0);
  ASSERT_EQ(NoteIdFromUnid(db_, b, &idB), 0);
  struct Case {
    Unid unid;
    NoteId held;
    const char* subject;
  };
  // Its own id; another document's (a replica numbers its notes its own
  // way); an id no note has; none; a document the database does not hold.
  const Case cases[] = {{a, idA, "Grüße"}, {a, idB, "Grüße"}, {b, 0x7FF0, "Ελλάδα 😀"}, {b, 0, "Ελλάδα 😀"},
                        {U(99), idA, ""}};
  for (const Case& k : cases) {
    CollectionEntry* e = AddDoc(k.unid);
    e->noteId = k.held;
    EXPECT_EQ(OpenedSubject(db_, e), k.subject) << k.held;
  }
  // A selection formula's add keeps the note ids it found.
  KeldoCollection* added = NewCollection();
  char path[512] = {};
  ASSERT_EQ(DbPath(db_, path, sizeof path), 0);
  ASSERT_EQ(CollectionAddByFormula(added, "", path, "SELECT @All", nullptr), 2u);
  EXPECT_EQ(added->entries.first->noteId, idA);
  EXPECT_EQ(added->entries.first->next->noteId, idB);
}

TEST_F(CollectionEntries, KeyRecordsAreAttachedOnce) {
  CollectionEntry* e = AddDoc(U(1));
  EXPECT_EQ(e->kind, entry_kind::kDocument);
  EXPECT_EQ(AttachEntryKeyRecord(e), 1);
  EntryKeyRecord* key = e->key;
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(e->kind, entry_kind::kDocument | entry_kind::kKeyRecord);
  EXPECT_EQ(AttachEntryKeyRecord(e), 1);
  EXPECT_EQ(e->key, key);
  CollectionEntry range;
  range.kind = entry_kind::kViewRange;
  EXPECT_EQ(AttachEntryKeyRecord(&range), 0);
}

TEST_F(CollectionEntries, DocumentsViewRowsAndDocumentsWalkInOrder) {
  AddDoc(U(10));
  AddRange(CategorizedView(), 0);
  AddDoc(U(20));
  EXPECT_EQ(c_->count, 5u);
  // The categories are passed over: a1, a2, b1 in view order.
  const std::vector<Unid> expected = {U(10), docs_[2], docs_[0], docs_[1], U(20)};
  EXPECT_EQ(Walk(), expected);
  EXPECT_EQ(Walk(), expected);  // a second walk yields the same documents
}

TEST_F(CollectionEntries, AViewRangeStopsAtItsBatchCountingDocumentsOnly) {
  AddRange(CategorizedView(), 2);
  AddDoc(U(30));
  const std::vector<Unid> expected = {docs_[2], docs_[0], U(30)};
  EXPECT_EQ(Walk(), expected);
}

TEST_F(CollectionEntries, AnEmptyViewHandsOverAtOnce) {
  const NoteId view = View(db_, "Empty", {{"Subject", "", column_flag::kSorted}});
  ViewIndexHandle h = 0;
  ASSERT_EQ(ViewIndexOpen(db_, db_, view, 0, &h), 0);
  InitViewCollectionEntry(NewCollectionEntry(c_), c_, EntryIdentity{}, h, 0, 0, 0);
  AddDoc(U(40));
  EXPECT_EQ(Walk(), std::vector<Unid>{U(40)});
}

TEST_F(CollectionEntries, LookupsFindTheFrontMostEntry) {
  CollectionEntry* first = AddDoc(U(1), 1);
  AddDoc(U(2), 1);
  CollectionEntry* again = AddDoc(U(1), 2);  // the same UNID from another database
  EXPECT_EQ(FindCollectionEntryByUnid(c_, U(1)), first);
  EXPECT_EQ(FindCollectionEntryByUnid(c_, U(3)), nullptr);
  // After the list is reordered the nearer entry is still the one found.
  c_->entries.first->next->next = nullptr;
  again->next = c_->entries.first;
  c_->entries.first = again;
  c_->entries.last = first->next;
  RebuildCollectionEntryIndex(c_);
  EXPECT_EQ(FindCollectionEntryByUnid(c_, U(1)), again);
}

TEST_F(CollectionEntries, AViewRangeIsFoundByTheDocumentItLastRead) {
  CollectionEntry* range = AddRange(CategorizedView(), 0);
  CollectionEntry* doc = AddDoc(docs_[2]);
  EXPECT_EQ(FindCollectionEntryByUnid(c_, docs_[2]), doc);
  ASSERT_EQ(NextCollectionEntry(range, 1, 1), range);  // it now stands on a1
  EXPECT_EQ(FindCollectionEntryByUnid(c_, docs_[2]), range);
  // Nothing matches: the leading view range is pointed at the UNID.
  EXPECT_EQ(FindOrReuseCollectionEntryByUnid(c_, U(77)), range);
  EXPECT_EQ(range->identity.note, U(77));
  EXPECT_EQ(FindOrReuseCollectionEntryByUnid(c_, U(77)), range);
}

TEST_F(CollectionEntries, OnlyALeadingViewRangeIsReused) {
  AddDoc(U(5));
  EXPECT_EQ(FindOrReuseCollectionEntryByUnid(c_, U(6)), nullptr);
}

}  // namespace
}  // namespace vorta::testing
