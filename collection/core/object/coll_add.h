// The engines that fill a collection: by view, selection formula or
// full-text search; a single document; a document by its id; the
// documents that the collection's documents link to; and a note-id table.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/memory.h"

namespace vorta {

class KeldoCollection;

// The note id of a hexadecimal text of at most 8 digits, after an "N" and
// the character after it ("NT0000215A"); false for any other text.
bool ParseHexNoteId(const char* text, NoteId* id);

// Each answers the number of entries added.
std::uint32_t CollectionAddByViewName(KeldoCollection* collection, const char* server, const char* path,
                                      const char* viewName, const char* key, const char* options);
// `viewUnid` (may be null) selects the view when it names one in the
// database; "ViewUNID=" does the same when no UNID is given.
std::uint32_t CollectionAddByView(KeldoCollection* collection, const char* server, const char* path,
                                  const char* viewName, const Unid* viewUnid, const char* key, const char* options);
// An empty formula selects every document.
std::uint32_t CollectionAddByFormula(KeldoCollection* collection, const char* server, const char* path,
                                     const char* formula, const char* options);
std::uint32_t CollectionAddByFTSearch(KeldoCollection* collection, const char* server, const char* path,
                                      const char* query, const char* options);
// Over a database the caller opened; when entries were added and the slot
// has no handle, the collection takes this one.
std::uint32_t CollectionAddByFormulaInDatabase(KeldoCollection* collection, DbHandle db, const char* formula,
                                               const char* options);

// An open document (the note and its database stay the caller's): 1 when
// added. A note handle of 0 sets status and error code 20024.
int CollectionAddDocument(KeldoCollection* collection, NoteHandle note);
// A document by its 32-digit universal id or its hexadecimal note id
// (with or without the "NT" prefix): 1 when added.
int CollectionAddDocumentById(KeldoCollection* collection, const char* server, const char* path,
                              const char* documentId);
// The documents the "$Links" items of the collection's documents name, and
// those their documents name in turn. `options` is not read.
std::uint32_t CollectionAddLinked(KeldoCollection* collection, const char* options);
// The documents of a note-id table of a database the caller has open.
std::uint32_t CollectionAddNoteIdTable(KeldoCollection* collection, DbHandle db, MemHandle noteIdTable);

}  // namespace vorta
