// The data export benches' collection: a session of its own and a
// collection of the first `n` documents named, all of one database.
#pragma once

#include <cstdint>
#include <new>
#include <vector>

#include "collection/core/object/coll.h"
#include "collection/core/object/coll_entries.h"
#include "collection/core/object/coll_slots.h"
#include "foundation/base/session.h"
#include "platform/store/core/db.h"

namespace vorta {

struct BenchCollection {
  BenchCollection(DbHandle db, const std::vector<Unid>& unids, std::uint32_t n) {
    SessionInit(&session);
    c = new (memory) KeldoCollection(&session, nullptr);
    ready = RegisterCollectionDatabase(c, db) == 1;
    EntryIdentity id;
    DbReplicaId(db, &id.replica);
    ReserveCollectionEntries(c, n);
    for (std::uint32_t i = 0; i < n; ++i) {
      id.note = unids[i];
      InitCollectionEntry(NewCollectionEntry(c), c, &id, false);
    }
  }
  ~BenchCollection() {
    c->~KeldoCollection();
    SessionTeardown(&session);
  }
  BenchCollection(const BenchCollection&) = delete;
  BenchCollection& operator=(const BenchCollection&) = delete;
  KeldoSession session;
  alignas(KeldoCollection) unsigned char memory[sizeof(KeldoCollection)];
  KeldoCollection* c = nullptr;
  bool ready = false;
};

}  // namespace vorta
