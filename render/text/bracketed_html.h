// Bracketed text runs "[<...]" that the collection exporters leave in the
// text they render: raw HTML, and the database and note markers that
// switch the note the rest of the run uses.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"
#include "script/rendering/render_context.h"

namespace vorta {

// The collection layer answers whether a handle is one that the
// collection being exported opened; without it no marker switches notes.
struct CollectionHandleCheck {
  bool (*openedDatabase)(void* collection, DbHandle db) = nullptr;
  bool (*openedNote)(void* collection, NoteHandle note) = nullptr;
};
void InstallCollectionHandleCheck(const CollectionHandleCheck& check);

// The current record is a bracketed run: its inner text is written raw; a
// marker of the collection run being exported switches its note first.
// Returns the failed open of a marked note or the failed image save.
Status RenderBracketedHtml(RenderContext* c);

// Closes a note a marker opened and gives the run its own note back.
void EndMarkedNote(RenderContext* c);

// The capsule navigation bar image, as base64 text.
extern const char kCapsuleNavBar[];

}  // namespace vorta
