// The collection's lookups of its entries by UNID.
#include "collection/core/object/coll_entry_lookup.h"

#include "collection/core/object/coll.h"

namespace vorta {

CollectionEntry* FindCollectionEntryByUnid(KeldoCollection* c, const Unid& unid) {
  if (c == nullptr) return nullptr;
  const CollectionEntryList& list = c->entries;
  CollectionEntry* found = list.documents.Find(unid);
  for (CollectionEntry* range : list.viewRanges) {
    if (found != nullptr && range->order > found->order) break;
    if (range->identity.note == unid) return range;
  }
  return found;
}

CollectionEntry* FindOrReuseCollectionEntryByUnid(KeldoCollection* c, const Unid& unid) {
  CollectionEntry* found = FindCollectionEntryByUnid(c, unid);
  if (found != nullptr || c == nullptr) return found;
  CollectionEntry* first = c->entries.first;
  if (first == nullptr || (first->kind & entry_kind::kViewRange) == 0) return nullptr;
  first->identity.note = unid;
  return first;
}

CollectionEntry* FindCollectionEntryByIdentity(KeldoCollection* c, const ReplicaId& replica, const Unid& unid) {
  if (c == nullptr) return nullptr;
  CollectionEntry* e = c->entries.documents.Find(unid);
  // The same UNID from several databases is rare: walk on from the front-most.
  for (; e != nullptr; e = e->next)
    if ((e->kind & entry_kind::kDocument) != 0 && e->identity.note == unid && e->identity.replica == replica)
      return e;
  return nullptr;
}

}  // namespace vorta
