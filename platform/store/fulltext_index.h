// Keeping a database's full-text index current (see FORMAT.md).
#pragma once

#include <string>

#include "platform/store/store_internal.h"

namespace vorta::store {

// Creates and fills the index of a database file made before it had one.
Status FtEnsureIndex(DbRecord& db);
// Replaces the stored note's index entry; run inside the store's
// transaction. Only documents have entries.
Status FtIndexNote(DbRecord& db, NoteId id, NoteRecord& note);
Status FtDropNote(DbRecord& db, NoteId id);
// The indexed text of a note: its clear text and rich-text items, "$"
// items and sealed items left out.
std::string FtNoteText(NoteRecord& note);

}  // namespace vorta::store
