// What the calendar export needs of a collection, installed by the
// collection module (which comes after this one): the entry walk, the
// selection of an entry's database, and the reads of an entry's identity
// and of the database the selection made current. Until installed, each
// entry answers "nothing": no entry, no database.
#pragma once

#include "platform/core/ids.h"

namespace vorta {

class KeldoCollection;
struct CollectionEntry;

struct CollectionExportHooks {
  // The entry after `entry` (start 0), or `entry` itself (start 1); null at the end.
  CollectionEntry* (*nextCollectionEntry)(CollectionEntry* entry, int start, int once) = nullptr;
  // Makes the place of the replica current, opening it when asked; 0 when none holds it.
  int (*collectionSelectDatabase)(KeldoCollection* collection, const ReplicaId& replicaId, int open) = nullptr;
  // The collection's first entry, or null.
  CollectionEntry* (*firstCollectionEntry)(KeldoCollection* collection) = nullptr;
  // The entry's replica id and note universal id; false for an entry without them.
  bool (*collectionEntryNote)(const CollectionEntry* entry, ReplicaId* replicaId, Unid* note) = nullptr;
  // The open database of the current place, or 0.
  DbHandle (*currentCollectionDatabase)(const KeldoCollection* collection) = nullptr;
};

// Installs the non-null entries.
void InstallCollectionExportHooks(const CollectionExportHooks& hooks);
const CollectionExportHooks& CurrentCollectionExportHooks();

}  // namespace vorta
