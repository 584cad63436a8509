// Filling a collection with the documents of one database: a view (whole,
// under a key, or one document's thread), a selection formula, or a
// full-text query; or one view-range entry that stands for a view's
// documents and reads them later (late binding).
#pragma once

#include <cstdint>

#include "collection/core/object/coll_entries.h"
#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

class KeldoCollection;
struct KeldoSession;

// The state of one build.
struct ViewAddContext {
  KeldoCollection* collection = nullptr;
  DbHandle database = 0;
  EntryIdentity identity;  // replica id of the database; the current document's UNID
  std::uint32_t startCount = 0;
  std::uint32_t maxToInclude = 0;  // 0: no limit
  std::uint32_t skipLeft = 0;
  std::uint32_t reportInterval = 0;  // 0: no reports
  NoteId noteId = 0;  // the current document's note id, when the source gives it
  bool everyMatch = false;  // a search without a formula: every note it offers is added
  bool unchecked = false;   // no entry can hold a UNID the source offers (DeferEntryIndex)
};

// `source`: a view name or 32-digit universal id, a selection formula, or
// (with `fullText`) a query. `key` may be null, or kThreadKey with a
// thread note id. Answers 0, walk::kStop when the view walk reached a
// limit, or the failing status; the entries added before a failure stay.
Status BuildCollectionFromView(KeldoSession* session, KeldoCollection* collection, DbHandle db, const char* source,
                               const char* key, NoteId threadNoteId, bool fullText, const char* options);

// One document found: added unless a limit, the skip count or the
// duplicate check says otherwise. With a note id the note is opened for
// its UNID; without one the UNID is already in the context's identity.
// walk::kStop when a limit is reached, 257 when the user asked to stop.
Status AddViewDocument(ViewAddContext* context, NoteId noteId, std::uint16_t indentLevel);

}  // namespace vorta
