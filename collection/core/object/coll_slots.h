// The steps over a collection's database slots (coll_database_list.h):
// registering a database, making its place current, and opening, setting
// aside and closing the databases.
#pragma once

#include <cstdint>
#include <string>

#include "collection/core/object/coll_database_list.h"
#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

class KeldoCollection;

// Registers a replica id: 1 when it is registered (already, or now, and
// then its place is current), 0 when 14 places are in use.
int AddCollectionDatabaseSlot(KeldoCollection* collection, const ReplicaId& replicaId);
// Makes the place of `replicaId` current: 0 (current place 0) when none
// holds it. With `open` a closed database is opened; the answer is 1 also
// when that open fails (the place's handle stays 0).
int CollectionSelectDatabase(KeldoCollection* collection, const ReplicaId& replicaId, int open);
// Registers the database an add operation reads from and makes its place
// current; 0 only when the table is full. The handle is not kept here.
int RegisterCollectionDatabase(KeldoCollection* collection, DbHandle db);
// Empties the form caches and closes every database; the places stay, so
// a later select opens them again.
void CloseCollectionDatabases(KeldoCollection* collection);
// Opens every registered database without a handle; a failed open leaves
// that place closed. Answers the number of places walked (at most 14, so
// never a status), or the status of a path that cannot be built, which
// ends the walk.
Status OpenCollectionDatabases(KeldoCollection* collection);
// Puts a second handle in place of each open one, keeping the first aside.
void ReopenCollectionDatabases(KeldoCollection* collection);
// Closes those second handles and puts the first ones back.
void RestoreCollectionDatabases(KeldoCollection* collection);
// The current place's open database, or 0.
DbHandle CurrentCollectionDatabase(const KeldoCollection* collection);
// Whether `db` is the open (or set-aside) handle of one of the places.
bool CollectionHoldsDatabase(const KeldoCollection* collection, DbHandle db);

}  // namespace vorta
