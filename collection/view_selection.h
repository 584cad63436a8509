// The collections layer's lookup of the documents of a view or a selection
// formula (foundation/data/view_selection.h), and its installation.
#pragma once

#include "foundation/data/view_selection.h"

namespace vorta {

Status OpenViewOrSelectionInStore(KeldoSession* session, DbHandle db, const char* source, const char* key,
                                  NoteId threadNote, std::uint16_t* cachedIndex, MemHandle* table,
                                  ViewNoteIdList* list);

// Installs it as the library's OpenViewOrSelection.
void InstallCollectionServices();

}  // namespace vorta
