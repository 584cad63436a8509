// The entry list of a collection: document entries and view-range entries
// in the order they were added, walked with NextCollectionEntry.
//
// Beside the list the collection keeps an index of its document entries by
// note UNID (the front-most entry of each UNID) and the list of its
// view-range entries, whose note UNID moves as they are walked; a lookup
// answers as a front-to-back walk of the list does.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/ids.h"
#include "platform/view/view_index.h"

namespace vorta {

class KeldoCollection;

// An entry's identity, laid out as a platform note link.
struct EntryIdentity {
  ReplicaId replica;
  Unid view;
  Unid note;
};
static_assert(sizeof(EntryIdentity) == 40);

namespace entry_kind {
constexpr std::uint16_t kDocument = 1;
constexpr std::uint16_t kViewRange = 2;
constexpr std::uint16_t kKeyRecord = 16;  // with kDocument: the entry has its sort keys
}  // namespace entry_kind

// The sort keys of a document entry; the sort fills them.
struct EntryKeyRecord {
  std::string title;
};

// The reading state of a view-range entry: where it stands in the view's
// index, the documents read in this walk and the most to read (0: all).
struct ViewRangeCursor {
  ViewIndexHandle index = 0;
  ViewPosition position = ViewFirstPosition();
  std::uint32_t batchIndex = 0;
  std::uint32_t batchCount = 0;
  NoteId threadNoteId = 0;
};

struct CollectionEntry {
  EntryKeyRecord* key = nullptr;      // document entries
  ViewRangeCursor* cursor = nullptr;  // view-range entries
  std::uint16_t kind = 0;
  EntryIdentity identity;
  std::uint32_t documentCount = 0;
  std::uint16_t level = 0;
  CollectionEntry* next = nullptr;
  KeldoCollection* collection = nullptr;
  std::uint64_t order = 0;  // place in the list, for lookups
};

struct UnidHash {
  std::size_t operator()(const Unid& u) const noexcept {
    // splitmix64 finishing of the four words, so that ids that differ in
    // any word spread over the buckets.
    const std::uint64_t high = (std::uint64_t{u.w[2]} << 32) | u.w[3];
    std::uint64_t x = ((std::uint64_t{u.w[0]} << 32) | u.w[1]) ^ (high * 0x9E3779B97F4A7C15ull);
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::size_t>(x ^ (x >> 31));
  }
};

struct CollectionEntryList {
  CollectionEntry* first = nullptr;
  CollectionEntry* last = nullptr;
  std::uint64_t appended = 0;
  std::unordered_map<Unid, CollectionEntry*, UnidHash> documents;  // front-most per UNID
  std::vector<CollectionEntry*> viewRanges;                        // in list order
};

// Fills a document entry (allocated with new by the caller) and appends it;
// without an identity or a collection the entry is left unfilled (kind 0)
// and not appended.
CollectionEntry* InitCollectionEntry(CollectionEntry* entry, KeldoCollection* collection,
                                     const EntryIdentity* identity, bool withKeyRecord);
// Fills a view-range entry over an open view index, standing for
// `documentCount` documents and reading at most `batchCount` (0: all) in a
// walk, and appends it. The entry owns the index from then on.
CollectionEntry* InitViewRangeEntry(CollectionEntry* entry, KeldoCollection* collection,
                                    const EntryIdentity& identity, ViewIndexHandle index,
                                    std::uint32_t documentCount, std::uint32_t batchCount, NoteId threadNoteId);
// 1 when the document entry has (or now has) its key record, 0 for others.
int AttachEntryKeyRecord(CollectionEntry* entry);
// Releases what the entry owns (its key record, or its cursor and the
// cursor's view index); frees the entry when asked.
void DestroyCollectionEntry(CollectionEntry* entry, bool freeEntry);
// Destroys every entry and empties the list and its index.
void DestroyCollectionEntries(KeldoCollection* collection);

// The entry to process next, or null when the walk is over. `start`
// begins at `entry` (pass the first entry); without it the walk moves past
// `entry`. A view-range entry yields its document rows one by one; its
// category rows are passed over and do not count toward its batch.
CollectionEntry* NextCollectionEntry(CollectionEntry* entry, int start, int once);

// The front-most entry whose note UNID is `unid` (the database plays no
// part), or null.
CollectionEntry* FindCollectionEntryByUnid(KeldoCollection* collection, const Unid& unid);
// The same; when nothing matches and the first entry is a view-range
// entry, that entry is pointed at `unid` and answered.
CollectionEntry* FindOrReuseCollectionEntryByUnid(KeldoCollection* collection, const Unid& unid);
// Renumbers the list and rebuilds its index after the list was reordered.
void RebuildCollectionEntryIndex(KeldoCollection* collection);

}  // namespace vorta
