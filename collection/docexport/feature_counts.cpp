// Rendering features over the documents of a collection, one note at a
// time through the record layer's counter.
#include "collection/docexport/feature_counts.h"


#include "collection/core/object/coll.h"
#include "collection/core/object/coll_entries.h"
#include "collection/core/object/coll_slots.h"
#include "platform/store/core/note.h"
#include "richtext/item/design/session_services.h"

namespace vorta {

std::uint32_t CountRenderingFeatures(KeldoCollection* collection, const char* filter,
                                     RenderingFeatureCounts& counters, std::uint32_t perDocument,
                                     std::uint32_t* improved, std::uint32_t* examined) {
  if (collection == nullptr || collection->entries.first == nullptr) return 0;
  std::uint32_t found = improved != nullptr ? *improved : 0;
  for (CollectionEntry* e = NextCollectionEntry(collection->entries.first, 1, 0); e != nullptr;
       e = NextCollectionEntry(e, 0, 0)) {
    if (e->identity.note == Unid{}) continue;
    CollectionSelectDatabase(collection, e->identity.replica, 1);
    const DbHandle db = CurrentCollectionDatabase(collection);
    NoteId id = 0;
    NoteHandle note = 0;
    if (db == 0 || NoteIdFromUnid(db, e->identity.note, &id) != 0 || NoteOpen(db, id, 0, &note) != 0) continue;
    if (examined != nullptr) ++*examined;
    if (RSXRsiSession::CountRenderingFeatures(collection->session(), note, filter, counters.data(), perDocument) == 1)
      ++found;
    NoteClose(note);
  }
  if (improved != nullptr) *improved = found;
  return found != 0 ? 1 : 0;
}

}  // namespace vorta
