// Element builders and importers that the element insertion calls and that
// are not built yet: sections, layers, graphics, hotspots and buttons,
// fields, links, attachments, image maps, file import, and the body
// insertion. Each has the signature its callers use and fails with
// lib::kNotBuilt until it is built, so no insertion reports an
// element it did not write.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"
// The builders that are built.
#include "richtext/engine/build_link.h"
#include "richtext/engine/build_attachment.h"
#include "richtext/engine/build_graphic.h"
#include "richtext/engine/build_hotspot.h"
#include "richtext/engine/build_image_map.h"
#include "richtext/engine/build_layer.h"
#include "richtext/engine/build_section.h"

namespace vorta {

struct OperationState;
struct KeldoSession;
struct ItemBase;
class KeldoRTChunk;

// A form field from the chunk's field slots (build_field.cpp): its name made
// unique in the note ("Add", "Copy"), kept ("Raw") or left unregistered
// ("Modify"), its font, and its events. The first failing status.
Status BuildFieldEvents(const char* name, const char* fontText, std::uint32_t wrap, const char* mode,
                        OperationState* state);
// One region of the image map after a graphic.
Status BuildImageMapRecords(const char* shape, const char* coordinates, const char* url, const char* id,
                            const char* target, std::uint32_t beginMap, std::uint32_t endMap, const char* options,
                            OperationState* state);
// The body of another chunk, item, design element or document at the
// current point of the run (body_insert.cpp), for the body operations
// (other codes insert nothing); `highest` is the target's highest
// paragraph-definition id, 0 for no renumbering. lib::kMissing without a chunk.
Status InsertBodyFromNote(KeldoRTChunk* chunk, OperationState* state, std::uint32_t highest);

// Plain text files (native image files: image_records.h; import filters:
// files/filters.h).
Status ImportTextFileAsRichText(const char* path, std::uint32_t lineLength, OperationState* state);

}  // namespace vorta
