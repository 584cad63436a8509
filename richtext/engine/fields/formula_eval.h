// Formula evaluation against one note, the result formatted as text.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

struct KeldoSession;

// Runs the formula (source text, or compiled with `compiled` set) against
// the note, or through the caller's running computation, and writes the
// result as text by its type into `out` (`size` bytes; after its text with
// `append`): texts in the session's output set, lists joined by ";", "^;^",
// "];[" or "]^;^[" (the two separator flags), numbers as "%g", time-dates
// in the ISO layout `timeFormat` (else the platform's text). With
// `itemName` a text, number or number list result is also stored in the
// note. lib::kMissing for a missing note, buffer or formula; the compile,
// start, evaluation or item write status; lib::kNoRoom when the result
// does not fit. `resultType` (may be null) receives the data type.
Status EvaluateFormulaEx(KeldoSession* session, NoteHandle note, const char* formula, std::uint16_t length,
                         std::uint32_t computation, std::uint16_t* resultType, char* out, std::uint32_t size,
                         std::uint32_t append, std::uint16_t timeFormat, std::uint32_t compiled,
                         std::uint16_t translation, std::uint32_t firstSeparator, const char* itemName,
                         std::uint32_t secondSeparator);
// The same with ";" and no result item.
//
// Runs the formula (source text, or compiled with `compiled` set) against
// the note, or through the caller's running computation, and writes the
// result as text into `out` (`size` bytes; after its text with `append`).
// `resultType` (may be null) receives the result's data type.
Status EvaluateFormula(KeldoSession* session, NoteHandle note, const char* formula, std::uint16_t length,
                       std::uint32_t computation, std::uint16_t* resultType, char* out, std::uint32_t size,
                       std::uint32_t append, std::uint16_t timeFormat, std::uint32_t compiled);

// The selection formula ("$Formula") of the view `viewName` of `db`, as
// stored or (with `sourceText`) as source text, in `out` (`size` bytes,
// zeroed first). `unid` (may be null) receives the view's universal id.
// lib::kInvalid without a database or name; the lookup's or item read's
// status; lib::kNotAFormula for another item type; lib::kValueTooLong
// (the buffer untouched) when the stored formula is longer than `size`;
// the decompile status. A formula or text that does not fit leaves the
// buffer zeroed and answers 0.
Status GetDesignFormula(KeldoSession* session, DbHandle db, const char* viewName, Unid* unid, char* out,
                        std::uint16_t size, std::uint32_t sourceText);

}  // namespace vorta
