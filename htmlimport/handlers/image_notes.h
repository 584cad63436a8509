// Image documents of the image view whose attachment an import copied into
// its own note. They are deleted once each, after the import has ended
// well, never while it runs: a later element of the same HTML may still
// look them up. PreserveImageNotes= keeps them. Nothing else of another
// note is ever removed by an import.
#pragma once

#include "platform/core/ids.h"

namespace vorta {

struct ImportHtmlContext;

// Call only after the note's attachment was copied into the import's note.
// A note queued twice is deleted once; a zero database or note id is not
// queued.
void QueueImageNoteDeletion(ImportHtmlContext* context, DbHandle db, NoteId id);
// With `succeeded`, deletes the queued notes (flag 0x200) unless
// PreserveImageNotes= is set; in every case empties the queue. A failed
// delete is logged with its status text and does not fail the import.
void FinishImageNotes(ImportHtmlContext* context, bool succeeded);

}  // namespace vorta
