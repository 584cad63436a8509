// The lookups of a collection's entries by note UNID, which answer as a
// front-to-back walk of its entry list does.
#pragma once

#include "collection/core/object/coll_entry_list.h"
#include "platform/core/ids.h"

namespace vorta {

// A document entry, which the UNID index holds (not a view range).
bool IsIndexedCollectionEntry(const CollectionEntry* entry);
// The document entries from `from` on into the UNID index, in list order.
void IndexCollectionEntriesFrom(CollectionEntryList& list, CollectionEntry* from);
// The UNID index with every document entry in it. An add that checked no
// duplicates leaves its entries out (list.firstUnindexed on): they go in
// together here, at the first lookup or checked append that needs them, so
// that a collection never looked up in builds no index.
UnidIndex& IndexedCollectionEntries(CollectionEntryList& list);

// The front-most entry whose note UNID is `unid` (the database plays no
// part), or null.
CollectionEntry* FindCollectionEntryByUnid(KeldoCollection* collection, const Unid& unid);
// The same; when nothing matches and the first entry is a view-range
// entry, that entry is pointed at `unid` and answered.
CollectionEntry* FindOrReuseCollectionEntryByUnid(KeldoCollection* collection, const Unid& unid);
// The front-most document entry with both this replica id and note UNID.
CollectionEntry* FindCollectionEntryByIdentity(KeldoCollection* collection, const ReplicaId& replica,
                                               const Unid& unid);

}  // namespace vorta
