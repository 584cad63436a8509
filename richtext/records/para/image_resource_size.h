// An image resource of a database, looked up by name, with its size.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

struct KeldoSession;

// 1 when the database holds an image resource of that name (cut at its
// last "?", else its last "!"), 0 otherwise. With both width and height
// given, a zero one is replaced by the graphic's size when that can be
// measured; otherwise both stay as they were.
std::uint32_t GetImageResourceSize(KeldoSession* session, DbHandle db, const char* name, NoteId* noteId,
                                   std::uint16_t* width, std::uint16_t* height);

// Width and height of graphic 1 of an image resource's "$ImageData" item,
// in pixels. The chunk class measures it (through a temporary item and
// chunk) and installs itself here; until then it fails, never succeeds.
using ImageMeasureFn = Status (*)(KeldoSession* session, DbHandle db, NoteId noteId, std::uint16_t* width,
                                  std::uint16_t* height);
void InstallImageMeasure(ImageMeasureFn measure);
Status MeasureImageResource(KeldoSession* session, DbHandle db, NoteId noteId, std::uint16_t* width,
                            std::uint16_t* height);

}  // namespace vorta
