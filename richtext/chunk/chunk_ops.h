// Operation-layer entries of the chunk class that are plain functions
// (the others are static members of KeldoRTChunk, rtchunk.h): existence,
// sub-chunks, link writes and property access by name.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

class KeldoRTChunk;
struct KeldoSession;

// Whether the chunk's definition locates a target. A missing target
// leaves no status behind (a case the engine lacks stays in the status).
bool ChunkExists(KeldoRTChunk* chunk);

// A new chunk of the same item naming what `definition` names inside the
// chunk's target (by position: match texts are not copied); null when
// memory is short or the text does not parse. The chunk is unchanged.
KeldoRTChunk* NewChunkFromDefinition(KeldoRTChunk* chunk, const char* definition);

// A link property write (2322-2324, 2338-2340) as a doclink change of
// every link in the chunk; an id text of the wrong length changes nothing.
void WriteLinkProperty(KeldoRTChunk* chunk, std::uint32_t id, const char* text);

// Property access by name (names compared without regard to case).
// `buffer` (may be null) receives a terminated text that never passes
// `size`; `number` (may be null) the value of a numeric property when
// `wantNumber` is 1. Returns the text length.
std::uint16_t GetChunkPropertyByName(KeldoRTChunk* chunk, const char* name, char* buffer, std::uint16_t size,
                                     double* number, std::uint16_t wantNumber, void* value,
                                     const char* subDefinition);
// A write by name, or (a null value) by an option string "Name=value"
// naming a writable property. 1 on success, 0 on failure.
std::uint32_t SetPropertyText(KeldoRTChunk* chunk, const char* nameOrOptions, const char* value,
                              std::uint16_t length);

// Width and height in pixels of graphic 1 of the image resource note's
// "$ImageData" item (installed as the record layer's image measure).
Status MeasureImageWithChunk(KeldoSession* session, DbHandle db, NoteId noteId, std::uint16_t* width,
                             std::uint16_t* height);

// The EPUB export's operations 73 (a page's table-of-contents title into
// `output`) and 76 (a page split off); 0 without running when an argument
// is missing, else the chunk's status.
Status GetChunkTocTitle(KeldoRTChunk* chunk, const char* definition, char* output);
Status PrepareChunkEpubPage(KeldoRTChunk* chunk, const char* definition, void* page);

}  // namespace vorta
