// The rows of a view index in display order, shared by its builder, its
// reads and its summary values. Internal to platform/view.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/ids.h"
#include "platform/core/status.h"
#include "platform/formula/formula.h"
#include "platform/view/view_design.h"

namespace vorta::view {

constexpr std::uint32_t kNone = 0xFFFFFFFFu;
// A position holds 32 tumblers: rows sit at depths 0-31.
constexpr std::uint16_t kMaxDepth = 31;
constexpr NoteId kCategoryBit = 0x80000000u;

struct Row {
  NoteId id = 0;          // bit 31 and the category number on category rows
  Unid unid;              // all zero on category rows
  std::uint16_t noteClass = 0;  // 0 on category rows
  std::uint16_t depth = 0;      // tumblers - 1
  std::uint16_t indent = 0;     // response depth; 0 for main documents and categories
  std::uint32_t parent = kNone; // row above it, kNone at the top
  std::uint32_t end = 0;        // first row after its subtree
  std::uint32_t ordinal = 0;    // 1-based among its siblings
  std::uint32_t kidsAt = 0;     // its children in Tree::kids
  std::uint32_t kidsCount = 0;
  std::uint32_t category = kNone;  // index into Tree::categories
};

struct Category {
  std::string text;
  std::uint16_t column = 0;
};

struct Tree {
  std::vector<Row> rows;
  std::vector<std::uint32_t> kids;  // children of each row, then the top rows
  std::uint32_t topAt = 0;
  std::uint32_t topCount = 0;
  std::vector<Category> categories;
  // Folded key of each row for find-by-key; empty when the view has no
  // sorted column. Only main document rows are matched.
  std::vector<std::string> keys;
};

// What the reads need of the view design: its columns and their compiled
// formulas (started once per build).
struct Columns {
  std::vector<ViewIndexColumn> list;
  std::vector<ComputeHandle> compute;  // 0 where the column reads its item
  ~Columns();
  void Clear();
};

// Fills `tree` (and `columns`) from the view note `viewNote` of `viewDb`
// over the documents of `dataDb`; the design collection for
// kDesignCollection. A damaged design gives its status and no rows.
Status BuildTree(DbHandle viewDb, DbHandle dataDb, NoteId viewNote, Tree* tree, Columns* columns);

// Links rows appended in display order (depth and category set): parents,
// subtree ends, ordinals and the child lists.
void LinkRows(Tree* tree);

// The summary table of a row (see view_index.h) appended to `out`.
void AppendSummary(DbHandle db, const Tree& tree, const Columns& columns, const Row& row,
                   std::vector<std::uint8_t>* out);

// A column's value for a note: its formula's result, else its item's
// value (type word first); empty when it has none.
std::vector<std::uint8_t> ColumnValue(NoteHandle note, const ViewIndexColumn& column, ComputeHandle compute);

}  // namespace vorta::view
