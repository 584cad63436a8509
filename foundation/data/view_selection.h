// The documents named by a view or a selection formula, as the collections
// layer finds them; it installs its entry here when the library starts.
// Until then the entry fails with lib::kNotBuilt and returns nothing.
//
// `source` is a view name, or a selection formula: a text that begins with
// "SELECT " (case ignored) and holds "@" or "=" ("SELECT @All": every
// document). With a key only the view's entries under that key count. The
// view's index is kept in *cachedIndex (may be null) for the caller to
// close; a call with a key reuses an index kept there. On success *table is
// a note-id table the caller frees, and `list` (may be null) receives the
// note ids in view order, at most kViewListMax of them (`cut` set when
// more were there).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/ids.h"
#include "platform/core/memory.h"
#include "platform/core/status.h"

namespace vorta {

struct KeldoSession;

constexpr std::uint32_t kViewListMax = 16350;

struct ViewNoteIdList {
  std::vector<NoteId> ids;
  bool cut = false;
};

using OpenViewOrSelectionFn = Status (*)(KeldoSession* session, DbHandle db, const char* source, const char* key,
                                         NoteId threadNote, std::uint16_t* cachedIndex, MemHandle* table,
                                         ViewNoteIdList* list);

Status OpenViewOrSelection(KeldoSession* session, DbHandle db, const char* source, const char* key,
                           NoteId threadNote, std::uint16_t* cachedIndex, MemHandle* table, ViewNoteIdList* list);

// A text that begins with "SELECT " (case ignored) and holds "@" or "=": a
// selection formula where a view's name may stand.
bool IsSelectionFormula(const char* source);

// Installs the entry (null: back to the failing default).
void InstallViewSelection(OpenViewOrSelectionFn fn);

}  // namespace vorta
