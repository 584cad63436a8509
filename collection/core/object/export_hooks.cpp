// What the document exports read of a collection: its entry walk, the
// database an entry comes from and the entry's identity.
#include "collection/core/object/export_hooks.h"

#include "collection/core/object/coll.h"
#include "collection/core/object/coll_entries.h"
#include "collection/core/object/coll_slots.h"
#include "export/ics/collection_hooks.h"

namespace vorta {

namespace {

CollectionEntry* FirstCollectionEntry(KeldoCollection* collection) {
  return collection != nullptr ? collection->entries.first : nullptr;
}

// A document row carries its note's universal id; anything else has none.
bool EntryNote(const CollectionEntry* entry, ReplicaId* replica, Unid* note) {
  if (entry == nullptr || entry->identity.note == Unid{}) return false;
  if (replica != nullptr) *replica = entry->identity.replica;
  if (note != nullptr) *note = entry->identity.note;
  return true;
}

}  // namespace

void InstallCollectionExports() {
  CollectionExportHooks hooks;
  hooks.nextCollectionEntry = &NextCollectionEntry;
  hooks.collectionSelectDatabase = &CollectionSelectDatabase;
  hooks.firstCollectionEntry = &FirstCollectionEntry;
  hooks.collectionEntryNote = &EntryNote;
  hooks.currentCollectionDatabase = &CurrentCollectionDatabase;
  InstallCollectionExportHooks(hooks);
}

}  // namespace vorta
