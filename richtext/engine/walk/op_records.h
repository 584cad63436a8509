// Small record utilities of the engine: the font id that many record kinds
// carry, appending the records of a CD file to a run's output (with face
// and paragraph-definition renumbering), and two database option flags.
// Linking a node before another is the record layer's
// InsertRecordNodeBefore (richtext/records/chain/core/record_chain.h).
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"
#include "richtext/engine/walk/op_state.h"

namespace vorta {

struct FaceRemapTable;

// The face id that a merged font table gives a source face, or 0 when the
// face is not remapped (or only to an id of 200 or more).
std::uint8_t RemappedFace(const FaceRemapTable& remap, std::uint8_t face);

// Byte offset of the 32-bit font id in a record of this kind (memory
// form), or 0 for a kind that carries none.
std::uint32_t RecordFontIdOffset(std::uint16_t signature);
// The font id of a record of `length` bytes, or 0 (no such place, or the
// record too short for it).
std::uint32_t GetRecordFontId(std::uint16_t signature, const std::uint8_t* record, std::uint32_t length);
// Writes the font id; kinds without one and records too short are left
// unchanged. Named styles and tab styles take only the word at 48.
void SetRecordFontId(std::uint16_t signature, std::uint8_t* record, std::uint32_t length, std::uint32_t fontId);

// The writer's current paragraph definition becomes the default one of
// inserted records: id 1, left and first-line margins 1,440, tab 720.
void UseDefaultPab(OperationState* state);

// Appends every record of the CD file to the run's output. The platform's
// status (0 = success); a failed read sets the chunk's error 20029.
Status AppendRecordsFromBuffer(const char* fileName, OperationState* state);
// One record of the CD file (stored form): font tables are merged into the
// item's, text runs get their face renumbered, paragraph-definition ids
// move by the state's wantedPabId, and the record is appended.
Status AppendCdFileRecord(const std::uint8_t* stored, std::uint16_t signature, std::uint32_t length,
                          OperationState* state);
// Adds `offset` to the paragraph-definition ids of a record in memory form.
void OffsetPabIds(std::uint16_t signature, std::uint8_t* record, std::uint32_t length, std::uint16_t offset);

// "$AllowPost8HTML" of the database's icon note: "1" 1, "0" 0, else (and
// on any failure) `fallback`.
std::uint32_t GetDatabasePost8HtmlFlag(DbHandle database, std::uint32_t fallback);
// "$AllowRESTDbAPI" of the icon note as a decimal value, else `fallback`.
std::int32_t GetDatabaseRestApiValue(DbHandle database, std::int32_t fallback);

}  // namespace vorta
