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

#include "collection/core/object/coll_entry_list.h"
#include "collection/core/object/coll_entry_lookup.h"
#include "collection/core/object/view_cursor.h"
#include "platform/core/ids.h"
#include "platform/core/status.h"
#include "platform/view/view_index.h"

namespace vorta {

class KeldoCollection;

// A cleared entry from the collection's blocks.
CollectionEntry* NewCollectionEntry(KeldoCollection* collection);
// Makes room in the UNID index for `count` more document entries.
void ReserveCollectionEntries(KeldoCollection* collection, std::size_t count);
// An add into a collection without entries from a source that names each
// note once needs no duplicate check: its entries are appended unindexed,
// and go into the UNID index together at the first need
// (IndexedCollectionEntries), in one walk of the index. True when the
// collection is empty and the index is deferred; the add's end
// (EndEntryIndexDeferral) checks the appends after it again.
bool DeferEntryIndex(KeldoCollection* collection);
void EndEntryIndexDeferral(KeldoCollection* collection);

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

// Renumbers the list after its entries were reordered, and finds again the
// front-most entry of each UNID that more than one entry holds.
void RebuildCollectionEntryIndex(KeldoCollection* collection);

}  // namespace vorta
