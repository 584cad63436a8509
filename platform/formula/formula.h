// The formula service: compile, decompile, evaluate and search.
//
// A formula text is compiled into a self-contained byte form (FORMAT.md) that
// callers store in items (type 0x0600), in rich-text records and in view
// formats, and start again from there. Decompiling gives back the text exactly
// as it was written. A computation evaluates a compiled formula against a
// note, or against no note at all, and hands out results as memory handles
// holding a u16 data type word followed by the value in stored form:
//   0x0500 text, 0x0501 text list, 0x0300 number, 0x0301 number list,
//   0x0400 time-date, 0x0401 time-date list.
// A single-entry list comes out as the single type.
//
// Evaluation never writes to a note or a database: FIELD assignments and
// @SetField change a copy of the field kept by the computation for the rest
// of that evaluation and set the `modified` answer; action @functions
// (@Command, @PostedCommand) compile but fail when evaluated. Evaluation is
// bounded in work, memory, list size and nesting, so formulas from outside
// input cannot run away.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/ids.h"
#include "platform/core/memory.h"
#include "platform/core/status.h"

namespace vorta {

namespace st {
// Compile errors (the error position says where).
constexpr Status kFormulaUnknownFunction = kFormulaBase + 1;
constexpr Status kFormulaMissingParen = kFormulaBase + 2;
constexpr Status kFormulaMissingOperand = kFormulaBase + 3;
constexpr Status kFormulaUnexpected = kFormulaBase + 4;
constexpr Status kFormulaUnterminatedText = kFormulaBase + 5;
constexpr Status kFormulaBadNumber = kFormulaBase + 6;
constexpr Status kFormulaBadTime = kFormulaBase + 7;
constexpr Status kFormulaArgCount = kFormulaBase + 8;
constexpr Status kFormulaBadAssignment = kFormulaBase + 9;
constexpr Status kFormulaBadKeyword = kFormulaBase + 10;
constexpr Status kFormulaTooLong = kFormulaBase + 11;
constexpr Status kFormulaTooDeep = kFormulaBase + 12;
constexpr Status kFormulaMissingSemicolon = kFormulaBase + 13;
constexpr Status kFormulaFieldNameExpected = kFormulaBase + 14;
// Compiled forms and computations.
constexpr Status kFormulaCorrupt = kFormulaBase + 0x20;
constexpr Status kFormulaNoColumnName = kFormulaBase + 0x21;
// Evaluation errors; @IsError catches those up to kFormulaNoDocument.
constexpr Status kFormulaWrongType = kFormulaBase + 0x40;
constexpr Status kFormulaDivideByZero = kFormulaBase + 0x41;
constexpr Status kFormulaBadValue = kFormulaBase + 0x42;
constexpr Status kFormulaNotNumber = kFormulaBase + 0x43;
constexpr Status kFormulaErrorValue = kFormulaBase + 0x44;
constexpr Status kFormulaFieldType = kFormulaBase + 0x45;
constexpr Status kFormulaBadItem = kFormulaBase + 0x46;
constexpr Status kFormulaNoDocument = kFormulaBase + 0x47;
// Evaluation errors that end the evaluation whatever the formula does.
constexpr Status kFormulaLimit = kFormulaBase + 0x60;
constexpr Status kFormulaListTooLarge = kFormulaBase + 0x61;
constexpr Status kFormulaActionNotAllowed = kFormulaBase + 0x62;
}  // namespace st

// The longest formula text: its compiled form (6 bytes more) must fit the
// largest even u16 length. A column name or summary entries take room too.
constexpr std::uint16_t kFormulaMaxText = 65528;

// Compile `length` bytes of `text` (platform character set). `columnName`
// (NUL-terminated, or null) compiles a view column formula under that item
// name. On success *compiled is a new handle of exactly *compiledLen bytes
// (always even, never 0); the caller frees it. On a syntax error the status
// says what is wrong and *errorPos (if given) the byte offset where.
// The empty text compiles: as a selection formula it selects every note.
Status FormulaCompile(const char* text, std::uint16_t length, const char* columnName,
                      MemHandle* compiled, std::uint16_t* compiledLen, std::uint16_t* errorPos);

// True when `text` (platform character set) is one name of the language, in
// whatever script: a formula of it alone reads the note's item of that name.
bool FormulaIsName(std::string_view text);

// The formula text back, exactly as compiled (for a merged view formula: the
// selection text). *text is a new handle of *textLen bytes without a NUL.
// `length` may exceed the compiled form (callers round up to even).
Status FormulaDecompile(const void* compiled, std::uint16_t length, MemHandle* text,
                        std::uint16_t* textLen);

// View formulas. Both calls resize the selection formula's handle in place
// (it must not be locked) and give its new length (may be null).
// Adds `itemName` as a summary entry (no formula; the item's value).
Status FormulaAddSummaryItem(MemHandle selection, std::string_view itemName,
                             std::uint16_t* selectionLen);
// Puts a column formula compiled under a column name into the selection
// formula's entry of that name (added when missing).
Status FormulaMerge(MemHandle column, MemHandle selection, std::uint16_t* selectionLen);

// Computations. The compiled bytes are copied: the caller may free them
// right after the start.
using ComputeHandle = std::uint32_t;  // 0 = none

Status FormulaStart(const void* compiled, std::uint16_t length, ComputeHandle* out);

// Evaluates against `note` (0: no note; every field then reads as "").
// On success *result is a new handle of *resultLen bytes (type word first),
// which the caller frees. `shouldSelect` is false only when a SELECT
// statement was false; `shouldDelete` is always false (no formula deletes);
// `modified` says a FIELD assignment or @SetField ran. Every output may be
// null. A failed evaluation gives no result and the status of the failure.
Status FormulaEvaluate(ComputeHandle compute, NoteHandle note, MemHandle* result,
                       std::uint32_t* resultLen, bool* shouldSelect, bool* shouldDelete,
                       bool* modified);

Status FormulaEnd(ComputeHandle compute);

// Formula search: every note of `db` whose class has a bit of `noteClass` is
// evaluated with the compiled formula (null or length 0: every note matches,
// as "SELECT @All") and reported to `fn`, with bit 0 of matchFlags set when
// the formula selects it. A note on which the formula fails with an
// evaluation error is reported as not matching. A non-zero callback status
// ends the search and is returned. `summary` is always null: the search
// builds no summary buffer. A note whose stored body cannot be decoded reads
// as a note whose fields all fail, so it matches only formulas that read no
// field; a note deleted during the search is skipped. Without a formula the
// notes are listed by their universal ids alone: a match's originator holds
// the universal id, its sequence number and time 0. `candidates` is the
// number of notes the search offers the formula in all, so that a caller
// keeping the matches of a search without one can make room for them.
struct FormulaSearchMatch {
  NoteId id = 0;
  OriginatorId originator;
  std::uint16_t noteClass = 0;
  std::uint8_t matchFlags = 0;
  std::uint32_t candidates = 0;
};
constexpr std::uint8_t kSearchMatch = 0x01;

using FormulaSearchFn = Status (*)(void* context, const FormulaSearchMatch* match,
                                   const void* summary);

Status FormulaSearch(DbHandle db, const void* compiled, std::uint16_t length,
                     std::uint16_t noteClass, FormulaSearchFn fn, void* context);

}  // namespace vorta
