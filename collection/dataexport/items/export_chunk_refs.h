// Export formulas that refer to the rich-text chunk the export is working
// on ("@ChunkStr(name)", "@ChunkNum(name)"), and formula conditions.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/formula/formula.h"

namespace vorta {

class KeldoRTChunk;
struct KeldoSession;

// Replaces each chunk reference of `text` (NUL-terminated, `capacity`
// bytes of room) with the property's value: a text as a formula string
// constant (its '"' and '\' always behind a backslash, so the chunk's text
// never becomes formula code; JSON-style escapes unless the mode is plain
// text or HTML), a number by "%g". A reference without a name or without
// its ')' stays. Returns the length; a zero note or a null chunk leaves
// the text as it is.
std::uint32_t SubstituteChunkReferences(KeldoSession* session, KeldoRTChunk* chunk, NoteHandle note, char* text,
                                        std::uint32_t capacity, std::uint16_t mode, bool escapeNewlines);

// The condition's value against the note, chunk references substituted:
// true for an empty formula, false without chunk or note, for a formula
// that does not compile or fails, and for a result that is not a non-zero
// number.
bool EvaluateFormulaWithChunks(KeldoSession* session, KeldoRTChunk* chunk, NoteHandle note, const char* formula,
                               std::uint16_t mode, bool escapeNewlines);

// The same test of a started computation, which stays started: 1 for a
// non-zero number (or a number range whose first number is not 0), 0 for
// anything else and for a failed evaluation.
std::uint16_t EvaluateFormulaIsTrue(KeldoSession* session, NoteHandle note, ComputeHandle computation);
// The view selection's entry to that test, as the data export asks it of a
// document it is about to take.
std::uint16_t EvaluateFormulaToNumber(KeldoSession* session, NoteHandle note, ComputeHandle computation);

}  // namespace vorta
