// WriteCollectionTimeZones: one record per distinct zone of a collection's
// documents, each new zone's block written once.
#include <string>

#include "export/ics/collection_hooks.h"
#include "export/ics/ics_zone.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"

namespace vorta {

namespace {

// The open note of an entry, closed by the holder.
struct EntryNote {
  NoteHandle handle = 0;
  EntryNote() = default;
  EntryNote(const EntryNote&) = delete;
  EntryNote& operator=(const EntryNote&) = delete;
  ~EntryNote() {
    if (handle != 0) NoteClose(handle);
  }
};

void OpenEntryNote(KeldoCollection* collection, const CollectionEntry* entry, EntryNote* note) {
  const CollectionExportHooks& hooks = CurrentCollectionExportHooks();
  ReplicaId replica;
  Unid unid;
  if (!hooks.collectionEntryNote(entry, &replica, &unid)) return;
  hooks.collectionSelectDatabase(collection, replica, 1);
  const DbHandle db = hooks.currentCollectionDatabase(collection);
  if (db != 0 && NoteOpenByUnid(db, unid, 0, &note->handle) != 0) note->handle = 0;
}

}  // namespace

ZoneRecord* WriteCollectionTimeZones(KeldoCollection* collection, std::FILE* stream) {
  if (collection == nullptr) return nullptr;
  const CollectionExportHooks& hooks = CurrentCollectionExportHooks();
  ZoneRecord* list = nullptr;
  std::string previous;
  CollectionEntry* first = hooks.firstCollectionEntry(collection);
  for (CollectionEntry* entry = first != nullptr ? hooks.nextCollectionEntry(first, 1, 0) : nullptr;
       entry != nullptr; entry = hooks.nextCollectionEntry(entry, 0, 0)) {
    EntryNote note;
    OpenEntryNote(collection, entry, &note);
    if (note.handle == 0) continue;
    const std::string name = ZoneNameOfNote(note.handle);
    if (name.empty() || name == previous) continue;
    previous = name;
    ZoneRecord* zone = FindZoneForNote(note.handle, list);
    if (zone == nullptr) {
      char text[kZoneItemMax + 1] = {};
      ItemGetText(note.handle, "StartTimeZone", text, sizeof text);
      bool refused = false;
      zone = BuildZoneFromText(nullptr, text, &refused);
      if (zone == nullptr && refused) continue;  // its documents are written in UTC
      if (zone == nullptr) {
        FreeZoneList(nullptr, list);
        return nullptr;
      }
      // Only a record made here joins the list: a found one is in it already.
      zone->next = list;
      list = zone;
    }
    if (stream != nullptr && zone->written == 0) {
      std::string block;
      AppendZoneBlock(*zone, "\n", &block);
      std::fwrite(block.data(), 1, block.size(), stream);
      zone->written = 1;
    }
  }
  return list;
}

}  // namespace vorta
