#include "platform/view/view_index.h"

#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/base/bytes.h"
#include "platform/store/base/handle_table.h"
#include "platform/store/core/db.h"
#include "platform/store/core/store_internal.h"
#include "platform/text/compare.h"
#include "platform/view/view_seams.h"
#include "platform/view/view_tree.h"

namespace vorta {

using view::kNone;
using view::Row;
using view::Tree;

namespace {

// One read hands out at most this many bytes of entries (at least one).
constexpr std::size_t kReadBufferMax = 0x10000;

struct ViewIndex {
  std::uint32_t handle = 0;
  DbHandle viewDb = 0;  // the index's own handles
  DbHandle dataDb = 0;
  NoteId viewNote = 0;
  Tree tree;
  view::Columns columns;
  ~ViewIndex() {
    if (viewDb != dataDb && viewDb != 0) DbClose(viewDb);
    if (dataDb != 0) DbClose(dataDb);
  }
};

std::mutex gIndexMutex;
store::HandleTable<ViewIndex> gIndexes(1, 0xFFFF);

// The rows a read walks: [next, end) in display order.
struct Walk {
  std::uint32_t next = 0;
  std::uint32_t end = 0;
  bool Next(std::uint32_t* row) {
    if (next >= end) return false;
    *row = next++;
    return true;
  }
  bool More() const { return next < end; }
};

bool PositionIsFirst(const ViewPosition& p) { return p.level == 0 && p.tumbler[0] == 1; }

// The row a position names.
Status RowOf(const Tree& tree, const ViewPosition& p, std::uint32_t* row) {
  if (p.level > view::kMaxDepth) return st::kViewBadPosition;
  std::uint32_t at = tree.topAt;
  std::uint32_t count = tree.topCount;
  for (std::uint16_t level = 0; level <= p.level; ++level) {
    const std::uint32_t t = p.tumbler[level];
    if (t == 0 || t > count) return st::kViewBadPosition;
    *row = tree.kids[at + t - 1];
    at = tree.rows[*row].kidsAt;
    count = tree.rows[*row].kidsCount;
  }
  return 0;
}

ViewPosition PositionOf(const Tree& tree, std::uint32_t row) {
  ViewPosition p;
  p.level = tree.rows[row].depth;
  for (std::uint32_t r = row; r != kNone; r = tree.rows[r].parent) p.tumbler[tree.rows[r].depth] = tree.rows[r].ordinal;
  return p;
}

// The skip and the range of the return navigation from the start row.
Status StartWalk(const Tree& tree, std::uint32_t start, std::uint16_t skipNavigation, std::uint32_t skipCount,
                 std::uint16_t returnNavigation, Walk* walk) {
  const auto below = static_cast<std::uint64_t>(tree.rows[start].end);
  std::uint64_t at = start;
  switch (skipNavigation) {
    case view_nav::kCurrent:
      break;
    case view_nav::kNext:
      at += skipCount;
      break;
    case view_nav::kDescendants:
      at += skipCount;
      if (at >= below) at = tree.rows.size();
      break;
    default:
      return st::kBadArgument;
  }
  std::uint64_t end = tree.rows.size();
  switch (returnNavigation) {
    case view_nav::kCurrent:
    case view_nav::kNext:
      break;
    case view_nav::kDescendants:
      end = below;
      if (at == start) ++at;
      break;
    default:
      return st::kBadArgument;
  }
  walk->end = static_cast<std::uint32_t>(end);
  walk->next = static_cast<std::uint32_t>(at < end ? at : end);
  return 0;
}

void AppendRowEntry(const ViewIndex& index, const Row& row, std::uint32_t mask, std::vector<std::uint8_t>* out) {
  std::uint8_t fixed[24];
  std::size_t n = 0;
  if (mask & view_read::kNoteId) {
    store::PutU32(fixed + n, row.id);
    n += 4;
  }
  if (mask & view_read::kUnid) {
    store::PutUnid(fixed + n, row.unid);
    n += 16;
  }
  out->insert(out->end(), fixed, fixed + n);
  n = 0;
  if (mask & view_read::kNoteClass) {
    store::PutU16(fixed + n, row.noteClass);
    n += 2;
  }
  if (mask & view_read::kIndent) {
    store::PutU16(fixed + n, row.indent);
    n += 2;
  }
  out->insert(out->end(), fixed, fixed + n);
  if (mask & view_read::kSummary) view::AppendSummary(index.dataDb, index.tree, index.columns, row, out);
}

// The first main document row with the key, and their number.
Status FindByKey(const Tree& tree, std::string_view key, std::uint32_t flags, std::uint32_t* first,
            std::uint32_t* matches) {
  if ((flags & ~kFindCaseless) != 0) LogMessage(0, "View: find by name ignores flags 0x%X", flags & ~kFindCaseless);
  *matches = 0;
  const std::string folded = TextFoldCase(key);
  for (std::uint32_t i = 0; i < tree.keys.size(); ++i) {
    const Row& row = tree.rows[i];
    if (row.category != kNone || row.indent != 0 || tree.keys[i] != folded) continue;
    if ((*matches)++ == 0) *first = i;
  }
  return *matches != 0 ? 0 : st::kNotFound;
}

Status Rebuild(ViewIndex& index) {
  return view::BuildTree(index.viewDb, index.dataDb, index.viewNote, &index.tree, &index.columns);
}

}  // namespace

ViewPosition ViewFirstPosition() {
  ViewPosition p;
  p.tumbler[0] = 1;
  return p;
}

Status ViewIndexOpen(DbHandle viewDb, DbHandle dataDb, NoteId viewNote, std::uint32_t, ViewIndexHandle* out) {
  if (out == nullptr || viewDb == 0 || dataDb == 0) return st::kBadArgument;
  auto index = std::make_unique<ViewIndex>();
  index->viewNote = viewNote;
  if (Status s = DbReopen(dataDb, &index->dataDb); s != 0) return s;
  index->viewDb = index->dataDb;
  if (viewDb != dataDb) {
    if (Status s = DbReopen(viewDb, &index->viewDb); s != 0) {
      index->viewDb = 0;
      return s;
    }
  }
  if (Status s = Rebuild(*index); s != 0) return s;
  std::lock_guard<std::mutex> lock(gIndexMutex);
  *out = static_cast<ViewIndexHandle>(gIndexes.Add(std::move(index), &ViewIndex::handle));
  return 0;
}

Status ViewIndexUpdate(ViewIndexHandle handle) {
  std::lock_guard<std::mutex> lock(gIndexMutex);
  Status s = 0;
  ViewIndex* index = gIndexes.Find(handle, &s);
  if (index == nullptr) return s;
  return Rebuild(*index);
}

Status ViewIndexClose(ViewIndexHandle handle) {
  std::lock_guard<std::mutex> lock(gIndexMutex);
  return gIndexes.Remove(handle) ? 0 : st::kBadHandle;
}

std::uint32_t ViewIndexCount(ViewIndexHandle handle) {
  std::lock_guard<std::mutex> lock(gIndexMutex);
  Status s = 0;
  const ViewIndex* index = gIndexes.Find(handle, &s);
  return index != nullptr ? static_cast<std::uint32_t>(index->tree.rows.size()) : 0;
}

std::atomic<Status>& ViewNextReadFailure() {
  static std::atomic<Status> failure{0};
  return failure;
}

Status ViewIndexReadEntries(ViewIndexHandle handle, ViewPosition* position, std::uint16_t skipNavigation,
                            std::uint32_t skipCount, std::uint16_t returnNavigation, std::uint32_t returnCount,
                            std::uint32_t mask, MemHandle* buffer, std::uint32_t* returned, std::uint16_t* signal) {
  if (position == nullptr || buffer == nullptr || returned == nullptr) return st::kBadArgument;
  *buffer = 0;
  *returned = 0;
  if (signal != nullptr) *signal = 0;
  if (const Status failure = ViewNextReadFailure().exchange(0); failure != 0) return failure;
  if ((mask & ~view_read::kKnown) != 0) return st::kBadArgument;
  std::lock_guard<std::mutex> lock(gIndexMutex);
  Status s = 0;
  const ViewIndex* index = gIndexes.Find(handle, &s);
  if (index == nullptr) return s;
  const Tree& tree = index->tree;
  if (tree.rows.empty() && PositionIsFirst(*position)) return 0;
  std::uint32_t start = 0;
  if (s = RowOf(tree, *position, &start); s != 0) return s;
  Walk walk;
  if (s = StartWalk(tree, start, skipNavigation, skipCount, returnNavigation, &walk); s != 0) return s;
  std::vector<std::uint8_t> out;
  std::uint32_t row = 0;
  std::uint32_t last = kNone;
  while (*returned < returnCount && walk.Next(&row)) {
    const std::size_t before = out.size();
    AppendRowEntry(*index, tree.rows[row], mask, &out);
    if (out.size() > kReadBufferMax && *returned > 0) {
      out.resize(before);
      --walk.next;
      break;
    }
    ++*returned;
    last = row;
  }
  if (signal != nullptr && walk.More()) *signal = kSignalMore;
  if (last == kNone) return 0;
  *position = PositionOf(tree, last);
  if (out.empty()) out.push_back(0);  // a mask of 0 still hands out a buffer
  return MemFromBytes(out.data(), static_cast<std::uint32_t>(out.size()), buffer);
}

namespace {

// Find by name under the lock; `give` gets the tree and the first row.
template <typename Give>
Status FindFirst(ViewIndexHandle handle, std::string_view key, std::uint32_t flags, std::uint32_t* matches,
                 Give give) {
  *matches = 0;
  std::lock_guard<std::mutex> lock(gIndexMutex);
  Status s = 0;
  const ViewIndex* index = gIndexes.Find(handle, &s);
  if (index == nullptr) return s;
  std::uint32_t first = 0;
  if (s = FindByKey(index->tree, key, flags, &first, matches); s != 0) return s;
  give(index->tree, first);
  return 0;
}

}  // namespace

Status ViewIndexFindByName(ViewIndexHandle handle, std::string_view key, std::uint32_t flags,
                           ViewPosition* position, std::uint32_t* matches) {
  if (position == nullptr || matches == nullptr) return st::kBadArgument;
  return FindFirst(handle, key, flags, matches,
                   [position](const Tree& tree, std::uint32_t row) { *position = PositionOf(tree, row); });
}

Status ViewIndexRead(ViewIndexHandle handle, std::uint32_t* position, std::uint32_t capacity, NoteId* ids,
                     std::uint32_t* returned, std::uint16_t* signal) {
  if (position == nullptr || returned == nullptr || (ids == nullptr && capacity != 0)) return st::kBadArgument;
  *returned = 0;
  if (signal != nullptr) *signal = 0;
  std::lock_guard<std::mutex> lock(gIndexMutex);
  Status s = 0;
  const ViewIndex* index = gIndexes.Find(handle, &s);
  if (index == nullptr) return s;
  const Tree& tree = index->tree;
  if (*position == 0 || *position > tree.rows.size()) return st::kNotFound;
  Walk walk;
  if (s = StartWalk(tree, *position - 1, view_nav::kCurrent, 0, view_nav::kNext, &walk); s != 0) return s;
  std::uint32_t row = 0;
  while (*returned < capacity && walk.Next(&row))
    if (tree.rows[row].category == kNone) ids[(*returned)++] = tree.rows[row].id;
  *position = walk.next + 1;
  if (signal != nullptr && walk.More()) *signal = kSignalMore;
  return 0;
}

Status ViewIndexFindByKey(ViewIndexHandle handle, std::string_view key, std::uint32_t flags, std::uint32_t* position,
                          std::uint32_t* matches) {
  if (position == nullptr || matches == nullptr) return st::kBadArgument;
  return FindFirst(handle, key, flags, matches, [position](const Tree&, std::uint32_t row) { *position = row + 1; });
}

}  // namespace vorta
