// The walk over a database's notes: class filter, order, ids handed out,
// a callback that changes the database, stop status and bad handles.
#include <string>
#include <vector>

#include "platform/store/base/store_status.h"
#include "platform/store/core/store_internal.h"
#include "store_fixture.h"

namespace vorta::testing {
namespace {

// Walks the notes of a database with DbScanNotes and DbScanNoteUnids and compares what the
// callbacks were given with what was stored. The callbacks reach their state through a context
// pointer, in most tests a vector of Seen. Record fills it for the row walk; a lambda does so for
// the walk by universal ids and sets only the unid of the originator id. Add makes the notes, and
// the expected lists follow the order in which they were made, because later notes get higher ids.
struct Seen {
  NoteId id;
  OriginatorId oid;
  std::uint16_t noteClass;
};

// The context must point to a std::vector<Seen>, since the cast cannot check it. Returning kOk
// lets the walk go on to its end.
Status Record(NoteId id, const OriginatorId& oid, std::uint16_t noteClass, void* context) {
  static_cast<std::vector<Seen>*>(context)->push_back({id, oid, noteClass});
  return st::kOk;
}

std::vector<NoteId> Ids(const std::vector<Seen>& seen) {
  std::vector<NoteId> ids;
  for (const auto& s : seen) ids.push_back(s.id);
  return ids;
}

class DbScan : public StoreTest {
 protected:
  // The checks are EXPECT because GoogleTest's ASSERT macros return without a value and do not
  // compile in a function that returns an id. The id is read before NoteClose, while the handle is
  // still good.
  NoteId Add(DbHandle db, std::uint16_t noteClass) {
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db, &note), st::kOk);
    EXPECT_EQ(NoteSetClass(note, noteClass), st::kOk);
    EXPECT_EQ(ItemSetText(note, "Form", "Memo"), st::kOk);
    EXPECT_EQ(NoteUpdate(note, 0), st::kOk);
    const NoteId id = NoteGetId(note);
    EXPECT_EQ(NoteClose(note), st::kOk);
    return id;
  }
};

TEST_F(DbScan, ClassFilterOrderAndIds) {
  DbHandle db = NewDb();
  // The fifth note carries two class bits, so a mask with either of them has to find it.
  const std::uint16_t classes[] = {note_class::kDocument, note_class::kForm, note_class::kDocument,
                                   note_class::kView, note_class::kForm | note_class::kPrivate,
                                   note_class::kDocument};
  std::vector<NoteId> ids;
  for (auto c : classes) ids.push_back(Add(db, c));
  // A second update moves the sequence number on; the walk must give it.
  NoteHandle again = 0;
  ASSERT_EQ(NoteOpen(db, ids[2], 0, &again), st::kOk);
  // No item was changed, so the update is forced. ids[2] has then been stored twice and ids[0]
  // once, which is the difference of one in sequence that the end of the test expects.
  ASSERT_EQ(NoteUpdate(again, kUpdateForce), st::kOk);
  ASSERT_EQ(NoteClose(again), st::kOk);
  // The deleted note is a document, yet neither the document mask nor 0xFFFF may bring it back.
  ASSERT_EQ(NoteDelete(db, ids[5], 0), st::kOk);

  struct Case {
    std::uint16_t mask;
    std::vector<NoteId> want;
  };
  // A note matches when it shares at least one bit with the mask. A mask of 0, or of a class that
  // no note has, is no error: the walk returns kOk without a call.
  const Case cases[] = {
      {note_class::kDocument, {ids[0], ids[2]}},
      {note_class::kForm, {ids[1], ids[4]}},
      {note_class::kForm | note_class::kView, {ids[1], ids[3], ids[4]}},
      {note_class::kPrivate, {ids[4]}},
      {0xFFFF, {ids[0], ids[1], ids[2], ids[3], ids[4]}},
      {0, {}},
      {note_class::kAcl, {}},
  };
  for (const auto& c : cases) {
    std::vector<Seen> seen;
    ASSERT_EQ(DbScanNotes(db, c.mask, Record, &seen), st::kOk);
    EXPECT_EQ(Ids(seen), c.want) << "mask " << c.mask;
    // What the callback received is compared with the header of the note opened by its id, so the
    // walk cannot pass on values that differ from the stored note.
    for (const auto& s : seen) {
      NoteHandle note = 0;
      ASSERT_EQ(NoteOpen(db, s.id, 0, &note), st::kOk);
      OriginatorId oid;
      ASSERT_EQ(NoteGetHeader(note, NoteMember::Originator, &oid), st::kOk);
      EXPECT_EQ(s.oid.unid, oid.unid);
      EXPECT_EQ(s.oid.sequence, oid.sequence);
      EXPECT_EQ(s.oid.sequenceTime, oid.sequenceTime);
      EXPECT_EQ(s.noteClass, NoteGetClass(note));
      ASSERT_EQ(NoteClose(note), st::kOk);
    }
  }
  std::vector<Seen> seen;
  ASSERT_EQ(DbScanNotes(db, note_class::kDocument, Record, &seen), st::kOk);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].oid.sequence, seen[0].oid.sequence + 1);
}

// The callback opens, updates and deletes notes, and walks again, over more
// notes than one read of the table takes: every note comes exactly once.
TEST_F(DbScan, CallbackMayChangeTheDatabase) {
  DbHandle db = NewDb();
  std::vector<NoteId> ids;
  // Even positions become documents and odd ones forms: 550 of each, with every document followed
  // by the form that the callback will delete.
  for (int k = 0; k < 1100; ++k) ids.push_back(Add(db, k % 2 == 0 ? note_class::kDocument : note_class::kForm));
  std::vector<NoteId> docs;
  for (std::size_t k = 0; k < ids.size(); k += 2) docs.push_back(ids[k]);

  struct Ctx {
    DbHandle db;
    std::vector<NoteId> seen;
    Status failure = st::kOk;
  } ctx{db, {}};
  auto touch = [](NoteId id, const OriginatorId&, std::uint16_t, void* context) -> Status {
    auto* c = static_cast<Ctx*>(context);
    c->seen.push_back(id);
    NoteHandle note = 0;
    Status s = NoteOpen(c->db, id, 0, &note);
    if (s == st::kOk) s = ItemSetText(note, "Seen", "yes");
    if (s == st::kOk) s = NoteUpdate(note, 0);
    if (note != 0) NoteClose(note);
    // A note made during the walk gets a higher id and is of another class.
    NoteHandle extra = 0;
    if (s == st::kOk) s = NoteCreate(c->db, &extra);
    if (s == st::kOk) s = NoteSetClass(extra, note_class::kView);
    if (s == st::kOk) s = NoteUpdate(extra, 0);
    if (extra != 0) NoteClose(extra);
    // Notes made one after another have ids four apart, so id + 4 is the form that Add made right
    // after this document. The last document is ids[1098] and its form ids[1099], so the views
    // made here, with ids above those, are not hit.
    if (s == st::kOk) s = NoteDelete(c->db, id + 4, 0);  // the form after it
    std::vector<Seen> inner;
    // The nested walk starts while the outer one is midway, after 300 of the 550 forms are gone.
    // Only its status is checked; the outer walk must carry on from its own place afterwards.
    if (s == st::kOk && c->seen.size() == 300) s = DbScanNotes(c->db, note_class::kForm, Record, &inner);
    // Kept in the context as well as returned, so that a failure in here is noticed even if the
    // walk were to answer kOk.
    if (s != st::kOk) c->failure = s;
    return s;
  };
  ASSERT_EQ(DbScanNotes(db, note_class::kDocument, touch, &ctx), st::kOk);
  EXPECT_EQ(ctx.failure, st::kOk);
  // Equal lists mean that no document was missed, repeated or moved, although each was rewritten
  // while the walk stood on it.
  EXPECT_EQ(ctx.seen, docs);

  std::vector<Seen> forms;
  ASSERT_EQ(DbScanNotes(db, note_class::kForm, Record, &forms), st::kOk);
  EXPECT_TRUE(forms.empty());
  std::vector<Seen> views;
  ASSERT_EQ(DbScanNotes(db, note_class::kView, Record, &views), st::kOk);
  // One view came from each call, so 550 calls leave 550 views.
  EXPECT_EQ(views.size(), docs.size());
  NoteHandle note = 0;
  ASSERT_EQ(NoteOpen(db, docs.back(), 0, &note), st::kOk);
  EXPECT_EQ(Text(note, "Seen"), "yes");
  NoteClose(note);
}

// The walk by universal ids reads the indexes alone: it must list the
// notes the row walk lists, with their ids, universal ids and classes, in
// the same order, whether the ids fill their range or deletions leave it
// sparse.
TEST_F(DbScan, UnidWalkListsWhatTheRowWalkLists) {
  DbHandle db = NewDb();
  const std::uint16_t classes[] = {note_class::kDocument, note_class::kForm, note_class::kDocument | note_class::kPrivate,
                                   note_class::kView, note_class::kDocument};
  std::vector<NoteId> ids;
  for (int k = 0; k < 60; ++k) ids.push_back(Add(db, classes[k % 5]));
  auto unids = [](NoteId id, const Unid& unid, std::uint16_t noteClass, void* context) -> Status {
    OriginatorId oid;
    oid.unid = unid;
    static_cast<std::vector<Seen>*>(context)->push_back({id, oid, noteClass});
    return st::kOk;
  };
  // Runs both walks with each mask; the text in when says which state of the table a failure
  // belongs to. The id lists are compared first with ASSERT, so the loop over rows can index both
  // vectors. A failed ASSERT leaves only this lambda, and the test goes on.
  const auto same = [&](const char* when) {
    for (const std::uint16_t mask : {note_class::kDocument, note_class::kForm, note_class::kPrivate,
                                     std::uint16_t(note_class::kView | note_class::kForm), std::uint16_t(0xFFFF),
                                     std::uint16_t(0), note_class::kAcl}) {
      std::vector<Seen> rows, indexed;
      ASSERT_EQ(DbScanNotes(db, mask, Record, &rows), st::kOk);
      ASSERT_EQ(DbScanNoteUnids(db, mask, unids, &indexed), st::kOk);
      ASSERT_EQ(Ids(indexed), Ids(rows)) << when << ", mask " << mask;
      for (std::size_t k = 0; k < rows.size(); ++k) {
        EXPECT_EQ(indexed[k].oid.unid, rows[k].oid.unid) << when << " " << rows[k].id;
        EXPECT_EQ(indexed[k].noteClass, rows[k].noteClass) << when << " " << rows[k].id;
      }
    }
  };
  same("ids filling their range");
  // Two notes off the grid of ids the store hands out, the last of them
  // past the others: each takes its place by id among the placed ones.
  Status found;
  store::DbRecord* rec = store::FindDb(db, &found);
  ASSERT_NE(rec, nullptr);
  // With ids four apart, ids[20] + 1 still lies before ids[21], so that note keeps its place,
  // while ids.back() + 2 becomes the highest id of all.
  const std::string moved = "UPDATE notes SET id = id + 1 WHERE id = " + std::to_string(ids[20]) +
                            "; UPDATE notes SET id = id + 2 WHERE id = " + std::to_string(ids.back()) + ";";
  ASSERT_EQ(rec->conn.Exec(moved.c_str()), st::kOk);
  same("ids off the grid");
  // The old ids have to return before the deletions: ids.back() is k = 59, which the loop below
  // deletes by the id kept in the vector.
  ASSERT_EQ(rec->conn.Exec(("UPDATE notes SET id = id - 1 WHERE id = " + std::to_string(ids[20] + 1) +
                            "; UPDATE notes SET id = id - 2 WHERE id = " + std::to_string(ids.back() + 2) + ";")
                               .c_str()),
            st::kOk);
  for (std::size_t k = 0; k < ids.size(); ++k) {
    // Keeps k = 0, 4, 8 up to 56, which is 15 of the 60 notes, spread over the whole range.
    if (k % 4 == 0) continue;
    ASSERT_EQ(NoteDelete(db, ids[k], 0), st::kOk);
  }
  same("three in four deleted");
  EXPECT_EQ(DbScanNoteUnids(db, note_class::kDocument, nullptr, nullptr), st::kBadArgument);
  // The callback would write through the null context, so the handle has to be refused before the
  // first call.
  EXPECT_EQ(DbScanNoteUnids(DbHandle{0}, note_class::kDocument, unids, nullptr), st::kBadHandle);
}

TEST_F(DbScan, CallbackStatusStopsTheWalk) {
  DbHandle db = NewDb();
  for (int k = 0; k < 5; ++k) Add(db, note_class::kDocument);
  struct Ctx {
    int calls = 0;
  } ctx;
  auto stop = [](NoteId, const OriginatorId&, std::uint16_t, void* context) -> Status {
    // Five notes match, but the third call returns a status of its own. The walk must hand back
    // that very value and make no fourth call.
    return ++static_cast<Ctx*>(context)->calls == 3 ? Status{0x4321} : st::kOk;
  };
  EXPECT_EQ(DbScanNotes(db, note_class::kDocument, stop, &ctx), 0x4321);
  EXPECT_EQ(ctx.calls, 3);
}

TEST_F(DbScan, BadHandlesAndArguments) {
  DbHandle db = NewDb();
  Add(db, note_class::kDocument);
  std::vector<Seen> seen;
  EXPECT_EQ(DbScanNotes(db, note_class::kDocument, nullptr, nullptr), st::kBadArgument);

  DbHandle directory = 0;
  ASSERT_EQ(DbOpen("", &directory), st::kOk);
  NoteHandle note = 0;
  ASSERT_EQ(NoteCreate(db, &note), st::kOk);
  DbHandle closed = 0;
  // Closing a second handle leaves db itself open, so the refusal below is due to the stale handle
  // and not to a closed database.
  ASSERT_EQ(DbReopen(db, &closed), st::kOk);
  ASSERT_EQ(DbClose(closed), st::kOk);
  // The braced list compiles only because note and database handles are the same integer type. The
  // compiler therefore cannot tell them apart, and the check has to happen at run time.
  for (DbHandle bad : {DbHandle{0}, closed, note, DbHandle{0xFFFFFFFF}}) {
    EXPECT_EQ(DbScanNotes(bad, note_class::kDocument, Record, &seen), st::kBadHandle) << bad;
  }
  EXPECT_NE(DbScanNotes(directory, note_class::kDocument, Record, &seen), st::kOk);
  EXPECT_TRUE(seen.empty());
  NoteClose(note);
}

}  // namespace
}  // namespace vorta::testing
