// The collection's database slots.
#include "collection/core/object/coll_slots.h"

#include <string>

#include "collection/core/object/coll.h"
#include "foundation/data/database.h"
#include "platform/core/settings.h"
#include "platform/store/core/db.h"
#include "platform/store/core/note.h"

namespace vorta {
namespace {

constexpr std::size_t kPathRoom = 1025;  // 1,024 characters and the NUL
constexpr std::uint16_t kUsablePlaces = kSlotPlaces - 1;

int FindPlace(const CollectionDatabases& d, const ReplicaId& id) {
  for (int i = 0; i < d.slotCount && i < kSlotPlaces; ++i)
    if (d.slots[i].replicaId == id) return i;
  return -1;
}

// Keeps the server and file parts of a full path in the slot.
void StoreSplitPath(CollectionDatabaseSlot& slot, const char* full) {
  char server[kPathRoom] = {};
  char file[kPathRoom] = {};
  if (DbParseNetPath(full, server, sizeof server, file, sizeof file) != 0) return;
  slot.server = server;
  slot.path = file;
}

// The path to open: from the slot's server and path, else found by
// replica id in the local data directory.
Status BuildPath(const CollectionDatabaseSlot& slot, char* out) {
  if (!slot.path.empty()) return DbBuildNetPath(slot.server.c_str(), slot.path.c_str(), out, kPathRoom);
  DbHandle directory = 0;
  Status s = DbOpen(DataDirectory(), &directory);
  if (s != 0) return s;
  s = DbFindByReplicaId(directory, slot.replicaId, out, kPathRoom);
  DbClose(directory);
  return s;
}

// Opens the slot's database; the handle stays 0 when that fails. A path
// that cannot be built is answered.
Status OpenPlace(KeldoCollection* c, CollectionDatabaseSlot& slot) {
  char path[kPathRoom] = {};
  const Status s = BuildPath(slot, path);
  if (s != 0) return s;
  DbHandle db = 0;
  if (OpenDatabaseByName(c->session(), "", path, &db) != 0) return 0;
  slot.handle = db;
  if (slot.path.empty()) StoreSplitPath(slot, path);
  return 0;
}

void EmptyFormCache(CollectionDatabaseSlot& slot) {
  for (FormCacheNode* node = slot.formCache; node != nullptr;) {
    FormCacheNode* next = node->next;
    if (node->form != 0) NoteClose(node->form);
    delete node;
    node = next;
  }
  slot.formCache = nullptr;
}

}  // namespace

int AddCollectionDatabaseSlot(KeldoCollection* c, const ReplicaId& id) {
  CollectionDatabases& d = c->databases;
  if (FindPlace(d, id) >= 0) return 1;
  if (d.slotCount >= kUsablePlaces) return 0;
  CollectionDatabaseSlot& slot = d.slots[d.slotCount];
  slot = CollectionDatabaseSlot{};
  slot.replicaId = id;
  d.currentSlot = d.slotCount;
  ++d.slotCount;
  return 1;
}

int CollectionSelectDatabase(KeldoCollection* c, const ReplicaId& id, int open) {
  CollectionDatabases& d = c->databases;
  const int place = FindPlace(d, id);
  if (place < 0) {
    d.currentSlot = 0;
    return 0;
  }
  d.currentSlot = static_cast<std::uint16_t>(place);
  CollectionDatabaseSlot& slot = d.slots[place];
  if (slot.handle == 0 && open != 0) OpenPlace(c, slot);
  return 1;
}

int RegisterCollectionDatabase(KeldoCollection* c, DbHandle db) {
  ReplicaId id;
  if (DbReplicaId(db, &id) != 0) return 0;
  if (CollectionSelectDatabase(c, id, 0) != 0) return 1;
  if (AddCollectionDatabaseSlot(c, id) == 0) return 0;
  char full[kPathRoom] = {};
  // Without a path the place is found again by its replica id.
  if (DbPath(db, full, sizeof full) == 0) StoreSplitPath(c->databases.slots[c->databases.currentSlot], full);
  return 1;
}

void CloseCollectionDatabases(KeldoCollection* c) {
  CollectionDatabases& d = c->databases;
  for (int i = 0; i < d.slotCount && i < kSlotPlaces; ++i) {
    CollectionDatabaseSlot& slot = d.slots[i];
    EmptyFormCache(slot);
    if (slot.handle != 0) DbClose(slot.handle);
    slot.handle = 0;
  }
  d.currentSlot = 0;
}

Status OpenCollectionDatabases(KeldoCollection* c) {
  CollectionDatabases& d = c->databases;
  std::uint16_t walked = 0;
  for (; walked < d.slotCount && walked < kSlotPlaces; ++walked) {
    CollectionDatabaseSlot& slot = d.slots[walked];
    if (slot.handle != 0) continue;
    if (const Status s = OpenPlace(c, slot); s != 0) return s;
  }
  return walked;
}

void ReopenCollectionDatabases(KeldoCollection* c) {
  CollectionDatabases& d = c->databases;
  for (int i = 0; i < d.slotCount && i < kSlotPlaces; ++i) {
    CollectionDatabaseSlot& slot = d.slots[i];
    slot.savedHandle = slot.handle;
    if (slot.handle == 0) continue;
    DbHandle second = 0;
    slot.handle = DbReopen(slot.savedHandle, &second) == 0 ? second : 0;
  }
}

void RestoreCollectionDatabases(KeldoCollection* c) {
  CollectionDatabases& d = c->databases;
  for (int i = 0; i < d.slotCount && i < kSlotPlaces; ++i) {
    CollectionDatabaseSlot& slot = d.slots[i];
    if (slot.handle == 0 && slot.savedHandle == 0) continue;
    if (slot.handle != 0) DbClose(slot.handle);
    slot.handle = slot.savedHandle;
    slot.savedHandle = 0;
  }
}

DbHandle CurrentCollectionDatabase(const KeldoCollection* c) {
  const CollectionDatabases& d = c->databases;
  return d.currentSlot < d.slotCount ? d.slots[d.currentSlot].handle : 0;
}

bool CollectionHoldsDatabase(const KeldoCollection* c, DbHandle db) {
  if (c == nullptr || db == 0) return false;
  const CollectionDatabases& d = c->databases;
  for (int i = 0; i < d.slotCount && i < kSlotPlaces; ++i)
    if (d.slots[i].handle == db || d.slots[i].savedHandle == db) return true;
  return false;
}

}  // namespace vorta
