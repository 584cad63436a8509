// Which merged table cell covers a given cell, found by walking the item's
// stored records.
#pragma once

#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

struct ItemBase;


// The part of an operation's state the search uses. Rows and columns are
// 1-based; 0 when not found.
struct CellSpanSearch {
  ItemBase* item = nullptr;
  std::uint32_t recordCounter = 0;
  std::uint32_t targetRecord = 0;  // record number of the cell asked about
  std::uint32_t foundRow = 0, foundColumn = 0;
  std::uint32_t targetRow = 0, targetColumn = 0;
  std::uint16_t errorToRaise = 0;  // 20026 when an item of the name is not rich text
  bool stopped = false;            // the record step ended the walk
};

// Resets the search's counter and results, then walks the items of the
// item's field name. 0 also when no cell covers the target; lib::kInvalid with
// errorToRaise 20026 for an item that is not rich text.
Status FindSpanningTableCell(std::uint32_t targetRecord, CellSpanSearch* search);

// The per-record step: 0 goes on, lib::kInvalid stops.
Status TestCellSpan(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length, void* search);

}  // namespace vorta
