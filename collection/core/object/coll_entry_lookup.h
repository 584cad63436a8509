// The lookups of a collection's entries by note UNID, which answer as a
// front-to-back walk of its entry list does.
#pragma once

#include "collection/core/object/coll_entry_list.h"
#include "platform/core/ids.h"

namespace vorta {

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
