// The entry list of a collection: document entries and view-range entries
// in the order they were added, walked with NextCollectionEntry.
//
// Beside the list the collection keeps an index of its document entries by
// note UNID (the front-most entry of each UNID) and the list of its
// view-range entries, whose note UNID moves as they are walked; a lookup
// answers as a front-to-back walk of the list does. Entries, key records
// and categories come from the collection's blocks and live until the
// collection's entries are destroyed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "collection/core/base/block_pool.h"
#include "collection/core/base/unid_index.h"
#include "collection/core/object/view_cursor.h"
#include "platform/core/ids.h"
#include "platform/core/status.h"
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

struct CollectionEntry;

// A sort key holds at most 62 characters of its text, converted (an entity
// stands for one); each takes at most 10 bytes ("&#1114111;", "&thetasym;").
constexpr std::size_t kSortKeyChars = 62;
constexpr std::size_t kSortKeySize = kSortKeyChars * 10 + 1;

// A category of the sorted collection: its two keys and the chain of its
// entries (through their key records).
struct CollectionCategory {
  std::string key1;
  std::string key2;
  CollectionEntry* firstEntry = nullptr;
  CollectionEntry* lastEntry = nullptr;
  CollectionCategory* next = nullptr;
};

// The sort keys of a document entry, ready for output; the sort fills them.
struct EntryKeyRecord {
  std::string titleKey;
  CollectionCategory* category = nullptr;
  CollectionEntry* nextInCategory = nullptr;
  CollectionEntry* linkingEntry = nullptr;  // the entry whose links led here
};

struct CollectionEntry {
  EntryKeyRecord* key = nullptr;  // document entries
  ViewCursor* cursor = nullptr;   // view-range entries
  std::uint16_t kind = 0;
  EntryIdentity identity;
  std::uint32_t documentCount = 0;
  std::uint16_t level = 0;
  NoteId noteId = 0;  // document entries: the note id the add found, 0 when it gave none
  CollectionEntry* next = nullptr;
  KeldoCollection* collection = nullptr;
  std::uint64_t order = 0;  // place in the list, for lookups
};

struct CollectionEntryList {
  CollectionEntry* first = nullptr;
  CollectionEntry* last = nullptr;
  std::uint64_t appended = 0;
  UnidIndex documents;                       // front-most document entry per UNID
  std::vector<CollectionEntry*> viewRanges;  // in list order
  CollectionCategory* firstCategory = nullptr;
  CollectionCategory* lastCategory = nullptr;
  BlockPool<CollectionEntry> entryBlocks;
  BlockPool<EntryKeyRecord> keyBlocks;
  BlockPool<CollectionCategory> categoryBlocks;
};

// A cleared entry from the collection's blocks.
CollectionEntry* NewCollectionEntry(KeldoCollection* collection);
// Makes room in the UNID index for `count` more document entries.
void ReserveCollectionEntries(KeldoCollection* collection, std::size_t count);

// Fills a document entry (from NewCollectionEntry) and appends it; without
// an identity or a collection the entry is left unfilled (kind 0) and not
// appended.
CollectionEntry* InitCollectionEntry(CollectionEntry* entry, KeldoCollection* collection,
                                     const EntryIdentity* identity, bool withKeyRecord);
// Fills a view-range entry over an open view index, standing for
// `documentCount` documents and reading at most `batchCount` (0: all) in a
// walk, and appends it. The entry owns the index from then on. `formName`
// (may be null) is kept in its cursor.
CollectionEntry* InitViewCollectionEntry(CollectionEntry* entry, KeldoCollection* collection,
                                         const EntryIdentity& identity, ViewIndexHandle index,
                                         std::uint32_t documentCount, std::uint32_t batchCount, NoteId threadNoteId,
                                         const char* formName = nullptr, const char* viewName = nullptr);
// 1 when the document entry has (or now has) its key record, 0 for others.
int AttachEntryKeyRecord(CollectionEntry* entry);
// Opens the document of an entry: by the note id it holds while that note
// is still the entry's document in the database, else by its UNID.
Status OpenCollectionEntryNote(DbHandle db, const CollectionEntry* entry, std::uint32_t flags, NoteHandle* out);
// The document's "Title", else its "Subject", whole (platform set); "" when
// it has neither.
std::string DocumentTitleText(NoteHandle note);
// Releases what the entry owns (its cursor and the cursor's view index).
void DestroyCollectionEntry(CollectionEntry* entry);
// Destroys every entry and category and empties the list and its index.
void DestroyCollectionEntries(KeldoCollection* collection);

// The entry to process next, or null when the walk is over. `start`
// begins at `entry` (pass the first entry); without it the walk moves past
// `entry`. A view-range entry yields its document rows one by one; its
// category rows are passed over and do not count toward its batch. A view
// read that fails ends that range: the walk goes on with the next entry,
// and the running method fails with 20014 naming the view and the reason.
CollectionEntry* NextCollectionEntry(CollectionEntry* entry, int start, int once);

// The front-most entry whose note UNID is `unid` (the database plays no
// part), or null.
CollectionEntry* FindCollectionEntryByUnid(KeldoCollection* collection, const Unid& unid);
// The same; when nothing matches and the first entry is a view-range
// entry, that entry is pointed at `unid` and answered.
CollectionEntry* FindOrReuseCollectionEntryByUnid(KeldoCollection* collection, const Unid& unid);
// The front-most document entry with both this replica id and note UNID.
CollectionEntry* FindCollectionEntryByIdentity(KeldoCollection* collection, const ReplicaId& replica,
                                               const Unid& unid);
// Renumbers the list and rebuilds its index after the list was reordered.
void RebuildCollectionEntryIndex(KeldoCollection* collection);

}  // namespace vorta
