// The view cursor: a view's index read in batches of at most 30 UNIDs.
#include "collection/core/object/view_cursor.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "collection/core/object/coll.h"
#include "collection/core/object/coll_entry_lookup.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/status.h"
#include "foundation/base/textlist.h"
#include "foundation/data/database.h"
#include "platform/core/memory.h"
#include "platform/store/core/item.h"

namespace vorta {
namespace {

constexpr std::uint16_t kJoinedMax = 65342;
constexpr std::uint32_t kUnidSize = sizeof(Unid);

bool IsZeroRowUnid(const Unid& u) { return u.w[0] == 0 && u.w[1] == 0 && u.w[2] == 0 && u.w[3] == 0; }
// Category rows have no note half (the last eight bytes).
bool HasNoteHalf(const Unid& u) { return u.w[2] != 0 || u.w[3] != 0; }

// One read of the cursor's index into a locked buffer.
struct Read {
  MemHandle buffer = 0;
  std::uint32_t returned = 0;
  ~Read() {
    if (buffer != 0) MemFree(buffer);
  }
};

Status ReadRows(ViewCursor* c, std::uint16_t skipNav, std::uint32_t skipCount, std::uint16_t returnNav,
                std::uint32_t count, std::uint32_t mask, Read* read) {
  return ViewIndexReadEntries(c->index, &c->position, skipNav, skipCount, returnNav, count, mask, &read->buffer,
                              &read->returned, &c->signal);
}

// The UNIDs of a mask-2 read whose note half is set, into the batch; the
// number copied.
std::uint32_t CopyDocumentUnids(ViewCursor* c, const Read& read) {
  if (read.buffer == 0) return 0;
  MemLockGuard lock(read.buffer);
  const auto* bytes = lock.as<const std::uint8_t>();
  const std::uint32_t rows = read.returned < kViewCursorBatch ? read.returned : kViewCursorBatch;
  std::uint32_t copied = 0;
  for (std::uint32_t i = 0; i < rows; ++i) {
    Unid u;
    std::memcpy(&u, bytes + i * kUnidSize, kUnidSize);
    if (HasNoteHalf(u)) c->unidBatch[copied++] = u;
  }
  return copied;
}

// The UNIDs of the leading rows of a mask-0x2002 read that match the
// cursor's key, into the batch; the number kept.
std::uint32_t CopyMatchingUnids(ViewCursor* c, const Read& read, std::uint32_t bufferLength) {
  if (read.buffer == 0) return 0;
  MemLockGuard lock(read.buffer);
  const auto* bytes = lock.as<const std::uint8_t>();
  std::uint32_t at = 0;
  std::uint32_t kept = 0;
  for (std::uint32_t i = 0; i < read.returned && kept < kViewCursorBatch; ++i) {
    if (at + kUnidSize + 2 > bufferLength) break;
    const std::uint8_t* summary = bytes + at + kUnidSize;
    const std::uint32_t tableLength = GetU16(summary, 0);
    if (at + kUnidSize + tableLength > bufferLength) break;
    if (!ViewRowMatchesKey(summary, tableLength, c->matchKey)) break;
    std::memcpy(&c->unidBatch[kept++], bytes + at, kUnidSize);
    at += kUnidSize + tableLength;
  }
  return kept;
}

std::uint32_t BufferLength(const Read& read) { return read.buffer != 0 ? MemSize(read.buffer) : 0; }

void EmptyBatch(ViewCursor* c) {
  for (Unid& u : c->unidBatch) u = Unid{};
  c->batchIndex = 0;
  c->batchCount = 0;
}

// The next batch after the position; false when the walk is over.
bool Refill(ViewCursor* c, int single) {
  EmptyBatch(c);
  Read read;
  if (c->matchKey[0] == '\0') {
    if (ReadRows(c, view_nav::kNext, 1, view_nav::kNext, kViewCursorBatch, view_read::kUnid, &read) != 0 ||
        read.returned == 0)
      return false;
    const std::uint32_t rows = read.returned < kViewCursorBatch ? read.returned : kViewCursorBatch;
    const std::uint32_t copied = CopyDocumentUnids(c, read);
    c->batchCount = copied != 0 && copied < rows ? copied : rows;
    return true;
  }
  // The position stays on the last row read: the next batch begins after it.
  if (ReadRows(c, view_nav::kNext, 1, view_nav::kCurrent, single != 0 ? 1 : kViewCursorBatch,
               view_read::kUnid | view_read::kSummary, &read) != 0 ||
      read.returned == 0)
    return false;
  const std::uint32_t kept = CopyMatchingUnids(c, read, BufferLength(read));
  if (kept == 0) return false;
  c->batchCount = kept;
  return true;
}

}  // namespace

bool ViewRowMatchesKey(const std::uint8_t* summary, std::uint32_t length, const char* key) {
  if (summary == nullptr || key == nullptr || length < 4) return false;
  const std::uint32_t count = GetU16(summary, 2);
  if (count == 0 || 4 + 2 * count > length) return false;
  const std::uint32_t valueLength = GetU16(summary, 4);
  const std::uint32_t at = 4 + 2 * count;
  if (valueLength < 2 || at + valueLength > length) return false;
  const std::uint16_t type = GetU16(summary, at);
  const std::string_view wanted(key);
  const char* data = reinterpret_cast<const char*>(summary + at + 2);
  if (type == item_type::kText) return std::string_view(data, valueLength - 2) == wanted;
  if (type != item_type::kTextList) return false;
  // The list is copied so that its end is known to the join.
  std::string list(data, valueLength - 2);
  if (list.size() < 2) return false;
  std::string joined(kJoinedMax + 1, '\0');
  const std::uint16_t n = JoinTextList(list.data(), joined.data(), ";", kJoinedMax + 1);
  return std::string_view(joined.data(), n).find(wanted) != std::string_view::npos;
}

Status OpenViewCursor(KeldoSession* session, ViewCursor* c, DbHandle db, const char* viewName, const Unid* viewUnid,
                      const char* key, std::uint32_t maximum) {
  if (c == nullptr || db == 0 || viewName == nullptr || viewName[0] == '\0') return lib::kInvalid;
  Unid unid = viewUnid != nullptr ? *viewUnid : Unid{};
  if (Status s = OpenViewByName(session, db, viewName, IsZeroRowUnid(unid) ? nullptr : &unid, &c->viewNoteId, 1, 1, nullptr);
      s != 0)
    return s;
  c->limit = maximum;
  if (Status s = ViewIndexOpen(db, db, c->viewNoteId, 0, &c->index); s != 0) {
    c->index = 0;
    return s;
  }
  c->position = ViewFirstPosition();
  EmptyBatch(c);
  bool filled = false;
  if (key != nullptr && key[0] != '\0') {
    std::uint32_t matches = 0;
    const Status s = ViewIndexFindByName(c->index, key, 0, &c->position, &matches);
    if (s != 0 || matches == 0) {
      ViewIndexClose(c->index);
      c->index = 0;
      return s != 0 ? s : st::kNotFound;
    }
    c->limit = matches;
    if (c->matchKey[0] != '\0') {
      Read read;
      // A failed read is answered, not taken for an empty walk: a success
      // here would end the caller's walk at once with nothing read. The
      // index stays open for the caller's close, as after any open.
      if (Status r = ReadRows(c, view_nav::kCurrent, 0, view_nav::kCurrent, kViewCursorBatch,
                              view_read::kUnid | view_read::kSummary, &read);
          r != 0)
        return r;
      c->batchCount = CopyMatchingUnids(c, read, BufferLength(read));
      filled = true;
    }
  }
  if (c->limit > maximum) c->limit = maximum;
  if (!filled) {
    Read read;
    const std::uint32_t count = c->limit < kViewCursorBatch ? c->limit : kViewCursorBatch;
    if (Status s = ReadRows(c, view_nav::kCurrent, 0, view_nav::kNext, count, view_read::kUnid, &read); s != 0)
      return s;
    c->batchCount = read.returned < kViewCursorBatch ? read.returned : kViewCursorBatch;
    if (read.returned == 0) return 0;
    CopyDocumentUnids(c, read);
  }
  c->signal |= kSignalMore;
  c->batchIndex = 0;
  return 0;
}

CollectionEntry* ReadNextViewEntry(KeldoSession*, ViewCursor* c, KeldoCollection* collection, int single) {
  if (c == nullptr || collection == nullptr || c->batchCount == 0 || c->returnedCount >= collection->count)
    return nullptr;
  while (c->returnedCount < c->limit) {
    if (c->batchIndex >= c->batchCount && !Refill(c, single)) return nullptr;
    while (c->batchIndex < c->batchCount) {
      const Unid& u = c->unidBatch[c->batchIndex++];
      if (IsZeroRowUnid(u)) continue;
      if (CollectionEntry* e = FindOrReuseCollectionEntryByUnid(collection, u); e != nullptr) {
        ++c->returnedCount;
        return e;
      }
    }
  }
  return nullptr;
}

Status CloseViewCursor(ViewCursor* c) {
  if (c == nullptr) return lib::kInvalid;
  if (c->index != 0) ViewIndexClose(c->index);
  c->index = 0;
  c->limit = 0;
  c->batchCount = 0;
  c->batchIndex = 0;
  c->returnedCount = 0;
  c->signal = 0;
  return 0;
}

}  // namespace vorta
