// The walk over the notes of a database.
#include <algorithm>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/call_out.h"
#include "platform/store/base/store_status.h"
#include "platform/store/core/db.h"
#include "platform/store/core/note.h"
#include "platform/store/core/store_internal.h"

namespace vorta {

namespace {

// Rows are read a batch at a time and the statement is reset before the
// callback runs; the next batch starts after the last id seen.
constexpr int kBatch = 512;

struct ScanRow {
  NoteId id;
  OriginatorId oid;
  std::uint16_t noteClass;
};

Status ReadBatch(DbHandle db, std::uint16_t classMask, NoteId after, std::vector<ScanRow>* rows) {
  rows->clear();
  Status s;
  store::DbRecord* rec = store::FindDb(db, &s);
  if (rec == nullptr) return s;
  store::Stmt q(rec->conn,
         "SELECT id, unid, class, sequence, sequence_time FROM notes "
         "WHERE id > ? AND (class & ?) != 0 ORDER BY id LIMIT ?");
  if (!q.ok()) return q.status();
  q.Int(1, after);
  q.Int(2, classMask);
  q.Int(3, kBatch);
  int rc;
  while ((rc = q.Step()) == SQLITE_ROW) {
    ScanRow r;
    r.id = static_cast<NoteId>(q.ColInt(0));
    if (q.ColSize(1) != 16 || q.ColSize(4) != 8) {
      LogMessage(st::kNoteCorrupt, "Store: note %X of '%s' has damaged ids", r.id, rec->netPath.c_str());
      return st::kNoteCorrupt;
    }
    r.oid.unid = store::GetUnid(q.ColBlob(1));
    r.noteClass = static_cast<std::uint16_t>(q.ColInt(2));
    r.oid.sequence = static_cast<std::uint32_t>(q.ColInt(3));
    r.oid.sequenceTime = store::GetTimeDate(q.ColBlob(4));
    rows->push_back(r);
  }
  return rc == SQLITE_DONE ? st::kOk : q.status();
}

// The rows in note-id order. Ids are multiples of 4 from 4 and rarely
// lost, so rows whose ids fill most of their range are placed by id in
// one pass; sparse ones are sorted.
template <typename Row>
std::vector<const Row*> InIdOrder(const std::vector<Row>& rows) {
  std::vector<const Row*> order;
  if (rows.empty()) return order;
  const auto [low, high] = std::minmax_element(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.id < b.id; });
  const auto first = low->id;  // a lambda of clang 14 takes no structured binding
  const std::uint64_t span = (std::uint64_t{high->id} - first) / 4 + 1;
  const bool placed = span <= 2 * rows.size() &&
                      std::all_of(rows.begin(), rows.end(), [&](const Row& r) { return (r.id - first) % 4 == 0; });
  if (!placed) {
    for (const Row& r : rows) order.push_back(&r);
    std::sort(order.begin(), order.end(), [](const Row* a, const Row* b) { return a->id < b->id; });
    return order;
  }
  std::vector<const Row*> slots(span, nullptr);
  for (const Row& r : rows) slots[(r.id - first) / 4] = &r;
  for (const Row* r : slots)
    if (r != nullptr) order.push_back(r);
  return order;
}

}  // namespace

Status DbScanNotes(DbHandle db, std::uint16_t classMask, DbNoteScanFn fn, void* context) {
  if (fn == nullptr) return st::kBadArgument;
  Status s;
  if (store::FindDb(db, &s) == nullptr) return s;
  std::vector<ScanRow> rows;
  rows.reserve(kBatch);
  NoteId after = 0;
  while (true) {
    if (Status r = ReadBatch(db, classMask, after, &rows); r != st::kOk) return r;
    for (const ScanRow& r : rows) {
      if (Status c = CallOut(fn, r.id, r.oid, r.noteClass, context); c != st::kOk) return c;
    }
    if (rows.size() < static_cast<std::size_t>(kBatch)) return st::kOk;
    after = rows.back().id;
  }
}

namespace {

// One whole-number answer of a query of no parameter (count, min, max).
Status QueryNumber(store::DbRecord* rec, const char* sql, std::int64_t* out) {
  store::Stmt q(rec->conn, sql);
  if (!q.ok()) return q.status();
  const int rc = q.Step();
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? st::kOk : q.status();
  *out = q.ColInt(0);
  return st::kOk;
}

bool ById(const DbNoteUnid& a, const DbNoteUnid& b) { return a.id < b.id; }

}  // namespace

Status DbListNoteUnids(DbHandle db, std::uint16_t classMask, std::vector<DbNoteUnid>* out) {
  if (out == nullptr) return st::kBadArgument;
  out->clear();
  Status s;
  store::DbRecord* rec = store::FindDb(db, &s);
  if (rec == nullptr) return s;
  // The notes that are not plain documents, few beside them: their classes
  // by id, from the index of classes.
  std::vector<std::pair<NoteId, std::uint16_t>> others;
  {
    store::Stmt q(rec->conn, "SELECT id, class FROM notes WHERE class < ?1 OR class > ?1");
    if (!q.ok()) return q.status();
    q.Int(1, note_class::kDocument);
    int rc;
    while ((rc = q.Step()) == SQLITE_ROW)
      others.emplace_back(static_cast<NoteId>(q.ColInt(0)), static_cast<std::uint16_t>(q.ColInt(1)));
    if (rc != SQLITE_DONE) return q.status();
  }
  std::sort(others.begin(), others.end());
  const auto classOf = [&](NoteId id) {
    const auto at = std::lower_bound(others.begin(), others.end(), std::make_pair(id, std::uint16_t{0}));
    return at != others.end() && at->first == id ? at->second : note_class::kDocument;
  };
  // The index of universal ids lists the notes in universal-id order. Ids
  // are multiples of 4 from 4 and rarely lost: when they fill most of the
  // range the count and the ends give (each from an index, without a walk
  // of the rows), each note goes straight to its id's place; the rest, and
  // every note of a sparse range, are sorted in after.
  std::int64_t count = 0, low = 0, high = -1;
  if (Status r = QueryNumber(rec, "SELECT count(*) FROM notes", &count); r != st::kOk) return r;
  if (Status r = QueryNumber(rec, "SELECT min(id) FROM notes", &low); r != st::kOk) return r;
  if (Status r = QueryNumber(rec, "SELECT max(id) FROM notes", &high); r != st::kOk) return r;
  const std::int64_t span = high >= low ? (high - low) / 4 + 1 : 0;
  const bool placed = count > 0 && span <= 2 * count;
  if (placed) out->assign(static_cast<std::size_t>(span), DbNoteUnid{});
  else out->reserve(static_cast<std::size_t>(count));
  std::vector<DbNoteUnid> strays;
  {
    store::Stmt q(rec->conn, "SELECT id, unid FROM notes");
    if (!q.ok()) return q.status();
    int rc;
    while ((rc = q.Step()) == SQLITE_ROW) {
      const NoteId id = static_cast<NoteId>(q.ColInt(0));
      if (q.ColSize(1) != 16) {
        LogMessage(st::kNoteCorrupt, "Store: note %X of '%s' has damaged ids", id, rec->netPath.c_str());
        return st::kNoteCorrupt;
      }
      const std::uint16_t noteClass = classOf(id);
      if ((noteClass & classMask) == 0) continue;
      const DbNoteUnid row{id, noteClass, store::GetUnid(q.ColBlob(1))};
      if (!placed) out->push_back(row);
      else if (id >= low && id <= high && (id - low) % 4 == 0) (*out)[(id - low) / 4] = row;
      else strays.push_back(row);  // saved since the ends were read, or off the grid
    }
    if (rc != SQLITE_DONE) return q.status();
  }
  if (!placed) {
    std::sort(out->begin(), out->end(), ById);
    return st::kOk;
  }
  // Places no note filled (id 0) go; the strays are merged in by id.
  out->erase(std::remove_if(out->begin(), out->end(), [](const DbNoteUnid& r) { return r.id == 0; }), out->end());
  if (!strays.empty()) {
    std::sort(strays.begin(), strays.end(), ById);
    const std::size_t listed = out->size();
    out->insert(out->end(), strays.begin(), strays.end());
    std::inplace_merge(out->begin(), out->begin() + static_cast<std::ptrdiff_t>(listed), out->end(), ById);
  }
  return st::kOk;
}

Status DbScanNoteUnids(DbHandle db, std::uint16_t classMask, DbNoteUnidScanFn fn, void* context) {
  if (fn == nullptr) return st::kBadArgument;
  std::vector<DbNoteUnid> rows;
  if (Status s = DbListNoteUnids(db, classMask, &rows); s != st::kOk) return s;
  for (const DbNoteUnid& r : rows)
    if (Status c = CallOut(fn, r.id, r.unid, r.noteClass, context); c != st::kOk) return c;
  return st::kOk;
}

Status DbScanParents(DbHandle db, DbParentScanFn fn, void* context) {
  if (fn == nullptr) return st::kBadArgument;
  Status s;
  store::DbRecord* rec = store::FindDb(db, &s);
  if (rec == nullptr) return s;
  // Responses are few beside the documents: one read through the partial
  // index of parents, then the callbacks in note-id order.
  std::vector<std::pair<NoteId, Unid>> rows;
  {
    store::Stmt q(rec->conn, "SELECT id, parent FROM notes INDEXED BY notes_parent WHERE parent IS NOT NULL");
    if (!q.ok()) return q.status();
    int rc;
    while ((rc = q.Step()) == SQLITE_ROW) {
      if (q.ColSize(1) != 16) continue;  // a damaged reference names no parent
      rows.emplace_back(static_cast<NoteId>(q.ColInt(0)), store::GetUnid(q.ColBlob(1)));
    }
    if (rc != SQLITE_DONE) return q.status();
  }
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [id, parent] : rows)
    if (Status c = CallOut(fn, id, parent, context); c != st::kOk) return c;
  return st::kOk;
}

}  // namespace vorta
