// richtext/engine/tables/:
// Tables: the table builder with its cells and extension group, the table
// and cell changes, row appending and the row sort.
//
// The table builder: a complete new table written into the output of a
// running chunk operation (AppendTable, InsertTable, AppendViewAsTable).
//
// BuildTableRecords writes, through the operation's RecordWriter: the
// paragraph record, the table's paragraph definition when margins are asked
// for, the table extension group (when the operation has an option string),
// the table begin, every cell with its paragraph definition and contents,
// the row-cycle record, the table end and a closing paragraph.
//
// Inputs besides the arguments: the operation's option string (text1), the
// session's TableColumnLayout and the per-thread TableFitFlag and
// TableHideFormulaFlag (richtext/chunk/runner/chunk_session.h), which the table
// method fills and sets before the run, and with TableHideFormulaFlag the
// compiled hide formula in the session's conversion buffer (ConvertText,
// its length in resultLength).
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/base/status.h"

namespace vorta {

struct OperationState;

constexpr std::uint16_t kTableMaxRows = 255;
constexpr std::uint16_t kTableMaxColumns = 64;
constexpr std::size_t kTableNameMax = 4047;  // the 4,096-byte scratch less the 48-byte fixed part, even
constexpr std::size_t kTableLabelMax = 127;  // tab labels and row names

// The per-thread hide formula switch of the table method, for callers that
// set it around a run (AppendViewAsTable clears it).
void SetTableHideFormulaFlag(std::uint32_t value);

// Builds the table: columnCount 1 to 64, rowCount 1 to 255. 0, lib::kNoMemory without
// scratch memory, lib::kMissing for counts out of range or a missing state, lib::kRefused for
// a value too large for its record, or the first failing writer status
// (the build stops there).
Status BuildTableRecords(std::uint16_t columnCount, std::uint16_t rowCount, OperationState* state);

// The table extension group, written between the table's paragraph
// definition and its table begin; only with an option string. `leftMargin`
// (twips) may be changed by TableMarginLeft= and TableWidth=FIT_TO_WINDOW.
// `scratch` is at least 4,096 bytes. 0 or the first failing status.
Status WriteTableExtensionGroup(std::uint16_t columnCount, std::uint16_t rowCount, OperationState* state,
                                std::uint16_t* leftMargin, std::uint8_t* scratch, std::size_t scratchSize);

}  // namespace vorta
