// Services the paragraph and record passes call that are not built yet.
// Each has an honest body in pending_para.cpp that fails with a status.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

struct KeldoSession;

// Platform: deletes the embedded OLE object of that name from the note.
Status DeleteNoteOleObject(NoteHandle note, const char* name);

// Item and chunk classes: width and height of graphic 1 of an image
// resource's "$ImageData" item, through a temporary item and chunk.
Status MeasureImageResource(KeldoSession* session, DbHandle db, NoteId noteId, std::uint16_t* width,
                            std::uint16_t* height);

}  // namespace vorta
