// Adding single documents, linked documents and note-id tables.
#include <cctype>
#include <cstring>
#include <span>
#include <vector>

#include "collection/core/base/c_string_checks.h"
#include "collection/core/object/coll.h"
#include "collection/core/object/coll_add.h"
#include "collection/core/object/coll_slots.h"
#include "collection/core/object/links_value.h"
#include "foundation/data/database.h"
#include "platform/core/log.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/view/id_table.h"
#include "richtext/records/para/unid_text.h"
#include "script/classes/error_table.h"

namespace vorta {
namespace {

bool NoteUnid(NoteHandle note, Unid* out) {
  OriginatorId originator;
  if (NoteGetHeader(note, NoteMember::Originator, &originator) != 0) return false;
  *out = originator.unid;
  return true;
}

// A document entry of the current database, unless one of the UNID is held.
int AddUnlessHeld(KeldoCollection* c, const ReplicaId& replica, const Unid& unid) {
  if (FindCollectionEntryByUnid(c, unid) != nullptr) return 0;
  EntryIdentity id;
  id.replica = replica;
  id.note = unid;
  InitCollectionEntry(NewCollectionEntry(c), c, &id, false);
  return 1;
}

// The UNID of the database's document a document id names; false when
// the database holds none (a universal id is looked up too: an entry of a
// document not there would count and export as nothing).
bool UnidOfDocumentId(DbHandle db, const char* documentId, Unid* unid) {
  char text[kUnidTextSize] = {};
  if (std::strlen(documentId) == 32) {
    std::memcpy(text, documentId, 32);
  } else {
    NoteId id = 0;
    NoteHandle note = 0;
    if (!ParseHexNoteId(documentId, &id) || NoteOpen(db, id, 0, &note) != 0) return false;
    FormatNoteUnid(note, text);
    NoteClose(note);
  }
  for (int i = 0; i < 32; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  NoteId held = 0;
  return ParseUnid(unid, text, false, false, false) != 0 && NoteIdFromUnid(db, *unid, &held) == 0;
}

bool Full(const KeldoCollection* c, std::uint32_t before) {
  return c->count >= c->maxDocs || c->count - before >= c->maxToAdd;
}

// The links of one entry's document, added as entries that remember it.
void AddLinksOf(KeldoCollection* c, CollectionEntry* entry, std::uint32_t before, std::vector<EntryIdentity>* links) {
  if (CollectionSelectDatabase(c, entry->identity.replica, 1) == 0) return;
  const DbHandle db = CurrentCollectionDatabase(c);
  NoteHandle note = 0;
  if (db == 0 || NoteOpenByUnid(db, entry->identity.note, 0, &note) != 0) return;
  BlockId item, value;
  std::uint16_t type = 0;
  std::uint32_t length = 0;
  if (ItemInfo(note, "$Links", 6, &item, &type, &value, &length) == 0) {
    if (const void* bytes = ValueLock(value); bytes != nullptr) {
      ReadNoteLinks(std::span(static_cast<const std::uint8_t*>(bytes), length), links);
      ValueUnlock(value);
    }
  }
  NoteClose(note);
  for (const EntryIdentity& link : *links) {
    if (Full(c, before)) return;
    const std::uint16_t current = c->databases.currentSlot;
    const bool reachable = AddCollectionDatabaseSlot(c, link.replica) != 0 &&
                           CollectionSelectDatabase(c, link.replica, 1) != 0 && CurrentCollectionDatabase(c) != 0;
    c->databases.currentSlot = current;
    if (!reachable || FindCollectionEntryByIdentity(c, link.replica, link.note) != nullptr) continue;
    CollectionEntry* e = InitCollectionEntry(NewCollectionEntry(c), c, &link, true);
    e->key->linkingEntry = entry;
  }
}

}  // namespace

int CollectionAddDocument(KeldoCollection* c, NoteHandle note) {
  if (c == nullptr) return 0;
  if (note == 0) {
    c->status = script_error::kBadBackendHandle;
    c->errorCode = script_error::kBadBackendHandle;
    return 0;
  }
  const DbHandle db = NoteGetDb(note);
  ReplicaId replica;
  Unid unid;
  if (RegisterCollectionDatabase(c, db) == 0 || DbReplicaId(db, &replica) != 0 || !NoteUnid(note, &unid)) return 0;
  return AddUnlessHeld(c, replica, unid);
}

int CollectionAddDocumentById(KeldoCollection* c, const char* server, const char* path, const char* documentId) {
  if (c == nullptr || !HasText(path) || documentId == nullptr) return 0;
  DbHandle db = 0;
  if (const Status s = OpenDatabaseByName(c->session(), server != nullptr ? server : "", path, &db); s != 0) {
    c->status = s;
    LogMessage(s, "Failed to open database %s on %s", path, HasText(server) ? server : "Local");
    return 0;
  }
  int made = 0;
  ReplicaId replica;
  Unid unid;
  if (RegisterCollectionDatabase(c, db) != 0 && DbReplicaId(db, &replica) == 0 &&
      UnidOfDocumentId(db, documentId, &unid))
    made = AddUnlessHeld(c, replica, unid);
  // The slot keeps no handle: walks open the database again by its path.
  DbClose(db);
  return made;
}

std::uint32_t CollectionAddLinked(KeldoCollection* c, const char*) {
  if (c == nullptr || c->count >= c->maxDocs || c->entries.first == nullptr) return 0;
  const std::uint32_t before = c->count;
  std::vector<EntryIdentity> links;
  // Entries appended on the way are walked too, so links of linked
  // documents are followed; the duplicate check ends a circle.
  for (CollectionEntry* e = c->entries.first; e != nullptr; e = e->next) {
    if (Full(c, before)) break;
    AddLinksOf(c, e, before, &links);
  }
  return c->count - before;
}

std::uint32_t CollectionAddNoteIdTable(KeldoCollection* c, DbHandle db, MemHandle table) {
  if (c == nullptr || db == 0) return 0;
  DbHandle second = 0;
  if (DbReopen(db, &second) != 0) return 0;
  ReplicaId replica;
  if (RegisterCollectionDatabase(c, second) == 0 || DbReplicaId(second, &replica) != 0 || table == 0) {
    DbClose(second);
    return 0;
  }
  const std::uint32_t before = c->count;
  ReserveCollectionEntries(c, IdTableCount(table));
  NoteId id = 0;
  for (bool more = IdTableScan(table, true, &id); more; more = IdTableScan(table, false, &id)) {
    NoteHandle note = 0;
    // A note that does not open (deleted since) is passed over.
    if (NoteOpen(second, id, 0, &note) != 0) continue;
    Unid unid;
    const bool read = NoteUnid(note, &unid);
    NoteClose(note);
    if (read) AddUnlessHeld(c, replica, unid);
  }
  DbClose(second);
  return c->count - before;
}

}  // namespace vorta
