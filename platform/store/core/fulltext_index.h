// Keeping a database's full-text index current (see platform/store/FORMAT.md).
#pragma once

#include <string>

#include "platform/store/core/store_internal.h"

namespace vorta::store {

// Creates the index of a database file made before it had one, every
// document in it to be taken in by the first search.
Status FtEnsureIndex(DbRecord& db);
// Whether the index takes text from the note: a document with a clear text
// or rich-text item.
bool FtTakesText(const NoteRecord& note);
// Marks a note saved or deleted inside the store's transaction: a save
// costs what it changed, not a new index entry of the whole note.
Status FtMarkStale(DbRecord& db, NoteId id);
// Brings the entries of the marked notes up to date, in one transaction;
// run before every search, so that searches see every save.
Status FtRefreshStale(DbRecord& db);

}  // namespace vorta::store
