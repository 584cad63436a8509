// The shared pieces of the two cases that give a chunk's paragraphs
// changed definitions under new ids (paragraph changes and the hide
// formula write), so that paragraphs outside the chunk keep their look.
//
// A definition renumbered inside the target is kept, under its old id, in
// the session's list of obsoleted definitions; the writer puts it back in
// front of the first later reference to that id.
#pragma once

#include <cstdint>

#include "platform/core/status.h"
#include "richtext/engine/walk/op_state.h"

namespace vorta {

// True when the run's chunk covers only part of the item.
bool ChunkIsPartOfItem(const OperationState* state);

// The writer's table level, 0 outside tables.
int WriterTableLevel(const RecordWriter& writer);

// Definitions kept for the writer so far in this run.
std::uint32_t ObsoletedPabCount(KeldoSession* session);

// Keeps a copy of `pab` (its own length word says how much) under its id.
// A full list logs "Unable to save additional obsoleted PAB definitions."
// and refuses (lib::kRefused): changing the definition under its old id
// would change paragraphs outside the target too.
Status SaveObsoletedPab(OperationState* state, const std::uint8_t* pab);

// Copies into `out` (kPabMemorySize bytes, zeroed first) the definition a
// paragraph of `id` uses at the current record: the nearest earlier
// definition record of that id. False when there is none.
bool FindPabBefore(OperationState* state, std::uint16_t id, std::uint8_t* out);

// Copies into `out` the definition kept for the writer's current column,
// when a table is open at its level and holds one. False otherwise.
bool CopyColumnPab(const RecordWriter& writer, std::uint8_t* out);

// A definition changed by the run's parsed paragraph settings, when it
// meets the run's criteria; true when it did (and was changed).
bool ApplyParagraphChange(std::uint8_t* pab, OperationState* state);

}  // namespace vorta
