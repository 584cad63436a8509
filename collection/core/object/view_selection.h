// The collections layer's lookup of the documents of a view or a selection
// formula (foundation/data/view_selection.h), and its installation.
#pragma once

#include "foundation/data/view_selection.h"
#include "platform/formula/formula.h"

namespace vorta {

// The key that, with a thread note id, asks for a document's thread.
constexpr char kThreadKey[] = "<Thread>";

// The session's label for messages ("Vorta" without one).
const char* SessionLabel(const KeldoSession* session);
// "SELECT @All" (case ignored), blanks after it allowed: every document,
// with no formula to compile.
bool SelectsAll(const char* source);
// Searches the database's documents with the selection formula (after
// "SELECT @All": every one), calling `fn` for each note; the formula, as
// the script wrote it (host set), is compiled in the platform's set with an
// empty text appended so that its value is a text. The
// compile and search failures are logged with their messages; a search
// that `fn` stops with walk::kStop answers 0.
Status SearchWithSelection(KeldoSession* session, DbHandle db, const char* source, FormulaSearchFn fn,
                           void* context);
// Brings the database's design index up to date, so that design notes
// made since are found by name at once.
Status RefreshViewIndex(DbHandle db);

Status OpenViewOrSelectionInStore(KeldoSession* session, DbHandle db, const char* source, const char* key,
                                  NoteId threadNote, std::uint16_t* cachedIndex, MemHandle* table,
                                  ViewNoteIdList* list);

// Installs it as the library's OpenViewOrSelection.
void InstallCollectionServices();

}  // namespace vorta
