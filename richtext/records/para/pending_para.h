// The measuring of an image resource, which the image-resource pass calls
// and which is not built yet (its body in pending_para.cpp fails with a
// status).
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

struct KeldoSession;

// Item and chunk classes: width and height of graphic 1 of an image
// resource's "$ImageData" item, through a temporary item and chunk.
Status MeasureImageResource(KeldoSession* session, DbHandle db, NoteId noteId, std::uint16_t* width,
                            std::uint16_t* height);

}  // namespace vorta
