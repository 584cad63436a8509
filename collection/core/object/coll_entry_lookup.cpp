// The collection's lookups of its entries by UNID.
#include "collection/core/object/coll_entry_lookup.h"

#include <new>
#include <vector>

#include "collection/core/object/coll.h"

namespace vorta {

bool IsIndexedCollectionEntry(const CollectionEntry* e) {
  return (e->kind & entry_kind::kViewRange) == 0 && e->kind != 0;
}

// As one run, or one at a time when there is no memory for the run.
void IndexCollectionEntriesFrom(CollectionEntryList& list, CollectionEntry* from) {
  try {
    std::vector<UnidIndex::Item> run;
    run.reserve(list.appended - from->order);  // the entries appended from `from` on
    for (CollectionEntry* e = from; e != nullptr; e = e->next)
      if (IsIndexedCollectionEntry(e)) run.push_back({e->identity.note, e});
    list.documents.InsertRun(run);
  } catch (const std::bad_alloc&) {
    for (CollectionEntry* e = from; e != nullptr; e = e->next)
      if (IsIndexedCollectionEntry(e)) list.documents.InsertIfAbsent(e->identity.note, e);
  }
}

UnidIndex& IndexedCollectionEntries(CollectionEntryList& list) {
  // A failed allocation leaves them waiting: an entry already in keeps its
  // place, so the next need indexes them again from the same first one.
  if (list.firstUnindexed != nullptr) {
    IndexCollectionEntriesFrom(list, list.firstUnindexed);
    list.firstUnindexed = nullptr;
  }
  return list.documents;
}

CollectionEntry* FindCollectionEntryByUnid(KeldoCollection* c, const Unid& unid) {
  if (c == nullptr) return nullptr;
  CollectionEntryList& list = c->entries;
  CollectionEntry* found = IndexedCollectionEntries(list).Find(unid);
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
  CollectionEntry* e = IndexedCollectionEntries(c->entries).Find(unid);
  // The same UNID from several databases is rare: walk on from the front-most.
  for (; e != nullptr; e = e->next)
    if ((e->kind & entry_kind::kDocument) != 0 && e->identity.note == unid && e->identity.replica == replica)
      return e;
  return nullptr;
}

}  // namespace vorta
