// Loading a note from its row and storing it in one transaction.
#pragma once

#include "platform/store/core/store_internal.h"

namespace vorta::store {

// Reads the note of an id (or, with byUnid, of a universal id) into `note`.
Status LoadNote(DbRecord& db, NoteId id, const Unid* unid, NoteRecord* note);
// The stored values of the named items of the note of an id (or of a
// universal id), read as LoadNote reads the note, without making its items:
// for each name the value of its first item that is not sealed, type word
// first, or nothing. `unidOut` receives the note's universal id.
Status LoadNoteValues(DbRecord& db, NoteId id, const Unid* unid, std::span<const std::string_view> names,
                      std::vector<std::string>* values, Unid* unidOut);
// Stores the whole note in one transaction. With bumpSequence the sequence
// number and time and the modified time advance (an update); without, they
// are kept (a copy between databases). The note gets its id on success.
// Items with the seal flag are stored encrypted when the note is marked
// for encryption; on a note not marked the flag waits for the mark.
Status StoreNote(DbRecord& db, NoteRecord& note, bool bumpSequence);
// Whether the database holds the note as this record last read or stored
// it: the note's row carries the body tag the record knows.
bool StoredAsKnown(DbRecord& db, const NoteRecord& note);
// A universal id for a new note of the database, unique in it.
Status NewUnid(DbRecord& db, Unid* out);

}  // namespace vorta::store
