// Full-text search handles and queries.
#include "platform/store/lookup/fulltext.h"

#include <mutex>
#include <set>
#include <vector>

#include "platform/store/base/store_status.h"
#include "platform/store/core/fulltext_index.h"
#include "platform/store/core/store_internal.h"
#include "platform/view/id_table.h"

namespace vorta {

namespace {

// Guards both the set of open handles and the counter for the next one.
std::mutex gSearchMutex;
std::set<FtSearchHandle> gSearches;
FtSearchHandle gNextSearch = 1;

bool SearchOpen(FtSearchHandle h) {
  std::lock_guard<std::mutex> lock(gSearchMutex);
  return gSearches.count(h) != 0;
}

// The ids of the documents that match, ascending.
Status FullTextMatches(store::DbRecord& db, const std::string& match, std::uint16_t limit, std::vector<NoteId>* ids) {
  // The query text is bound as a parameter, so the engine parses it in Step, not when the
  // statement is prepared.
  store::Stmt q(db.conn, "SELECT rowid FROM note_text WHERE note_text MATCH ? ORDER BY rowid");
  if (!q.ok()) return q.status();
  q.Text(1, match);
  int rc;
  while ((rc = q.Step()) == SQLITE_ROW) {
    ids->push_back(static_cast<NoteId>(q.ColInt(0)));
    // A limit of 0 means no limit. Rows come by id, so a limit of 3 keeps the three lowest
    // matching ids, not the best matches.
    if (limit != 0 && ids->size() >= limit) return st::kOk;
  }
  if (rc == SQLITE_DONE) return st::kOk;
  // The engine refuses what it cannot parse with its generic error.
  return rc == SQLITE_ERROR ? st::kFtBadQuery : q.status();
}

}  // namespace

Status FtSearchGet(FtSearchHandle* out) {
  if (out == nullptr) return st::kBadArgument;
  std::lock_guard<std::mutex> lock(gSearchMutex);
  // A counter that has wrapped to 0 starts again at 1.
  if (gNextSearch == 0) gNextSearch = 1;
  while (gSearches.count(gNextSearch) != 0) ++gNextSearch;
  *out = gNextSearch++;
  gSearches.insert(*out);
  return st::kOk;
}

Status FtSearchRelease(FtSearchHandle search) {
  std::lock_guard<std::mutex> lock(gSearchMutex);
  // Releasing a handle a second time gives kBadHandle, unless FtSearchGet has handed the number
  // out again.
  return gSearches.erase(search) != 0 ? st::kOk : st::kBadHandle;
}

Status FtSearch(DbHandle db, FtSearchHandle search, std::string_view query, std::uint32_t options,
                std::uint16_t limit, MemHandle* table) {
  if (table == nullptr) return st::kBadArgument;
  *table = 0;
  // The lock is held only for this check, not during the search.
  if (!SearchOpen(search)) return st::kBadHandle;
  if (options != kFtResultsAsTable) return st::kFtBadOptions;
  std::string match;
  // The query is translated before the database is looked up, so a bad query is reported first.
  if (Status s = FtTranslateQuery(query, &match); s != st::kOk) return s;
  Status s;
  store::DbRecord* rec = store::FindDb(db, &s);
  if (rec == nullptr) return s;
  // Runs before the match, and its failure ends the search.
  if (s = store::FtRefreshStale(*rec); s != st::kOk) return s;
  std::vector<NoteId> ids;
  if (s = FullTextMatches(*rec, match, limit, &ids); s != st::kOk) return s;
  // ORDER BY rowid supplies the ascending order. No match is not an error: the empty list goes
  // through here too.
  return IdTableFromAscending(ids, table);
}

}  // namespace vorta
