// Services the paragraph and record passes call: the platform's deletion of
// an embedded object, and the measuring of an image resource, which is not
// built yet (its body in pending_para.cpp fails with a status).
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

struct KeldoSession;

// Deletes the embedded OLE object of that name from the note. An object the
// note no longer holds counts as deleted (0), so that a walk goes on to the
// objects after it; other failures are the platform's status.
Status DeleteNoteOleObject(NoteHandle note, const char* name);

// Item and chunk classes: width and height of graphic 1 of an image
// resource's "$ImageData" item, through a temporary item and chunk.
Status MeasureImageResource(KeldoSession* session, DbHandle db, NoteId noteId, std::uint16_t* width,
                            std::uint16_t* height);

}  // namespace vorta
