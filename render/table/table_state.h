// The table handler's state of one run, kept in the run's work state so
// that a later call that starts at a cell of a table already begun goes on
// with it. Per-level values grow with the nesting, so the tables of every
// depth keep their own ids and cell state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "richtext/records/chain/core/record_chain.h"
#include "script/rendering/render_context.h"

namespace vorta {

constexpr std::uint16_t kMaxTableNesting = 40;  // deeper tables end the walk
constexpr std::size_t kMaxTableColumns = 64;

namespace border_mode {
constexpr std::uint16_t kNormal = 0xFFFF;
constexpr std::uint16_t kNone = 0;
constexpr std::uint16_t kSingle = 1;
}  // namespace border_mode

struct TableLevel {
  std::uint16_t tableNumber = 0;
  bool caption = false, click = false, tabbed = false;  // set from the layout record
  std::uint16_t tabCount = 0, rowCount = 0;
  bool fullWidth = false, fixedLayout = false;
  bool noCellBorders = false;
  std::uint16_t borderMode = border_mode::kNormal;
  std::uint16_t tableWidth = 0;  // twips
  std::uint16_t spaces[2] = {};  // horizontal, vertical inter-cell spaces
  bool alignWrapper = false;
  bool cellWritten = false;
  const RecordNode* resumeCell = nullptr;
  bool rowSpan = false;
  // A row outside a head was written: HTML takes a head only before the
  // body, so a later head row goes into the body.
  bool bodyWritten = false;
  // The spanning cell whose covered cells' content is being written in it.
  const RecordNode* spanHolder = nullptr;
  std::string cellColour;  // "#rrggbb" last written for a cell, or empty
  std::vector<std::uint16_t> columnWidths;  // twips, from the first row
  const RecordNode* begin = nullptr;
  const RecordNode* layout = nullptr;
  const RecordNode* tabFont = nullptr;  // 0xFF5C after the layout record
};

struct TableRunState {
  std::vector<TableLevel> levels{1};  // [0]: outside tables and the wrapped table
  std::uint16_t level = 0;
  std::uint16_t counter = 0;
  const RecordNode* layout = nullptr;  // the last layout record before the current table
  const RecordNode* rowCell = nullptr;
  bool wrappedWritten = false;
  bool wrapperRow = false;
  bool rightToLeftMet = false;
  bool imageDirectoryMade = false;
};

// The run's table state, made when missing; null without work state.
TableRunState* RunTables(RenderContext* c);
// The level's entry, made when missing.
TableLevel& TableAt(TableRunState* tables, std::uint16_t level);

}  // namespace vorta
