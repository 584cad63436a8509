#include "render/base/table_nav.h"

#include "foundation/elements/properties/record_signatures.h"
#include "render/base/records.h"
#include "render/base/pab_tables.h"
#include "render/base/render_work.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {
namespace {

constexpr std::uint16_t kSigMark = 87;
constexpr std::uint32_t kMarkDepthCap = 9;

std::uint8_t Byte(const RecordNode* r, std::uint32_t offset) {
  return r != nullptr && r->data != nullptr && offset < r->length ? r->data[offset] : 0;
}

// The start row and column of a cell's span.
int SpanRow(const RecordNode* c) { return CellRow(c) + 1 - CellRowSpan(c); }
int SpanColumn(const RecordNode* c) { return CellColumn(c) + 1 - CellColumnSpan(c); }

std::uint16_t Facing(std::uint16_t side) {
  switch (side) {
    case border_side::kLeft: return border_side::kRight;
    case border_side::kRight: return border_side::kLeft;
    case border_side::kTop: return border_side::kBottom;
    default: return border_side::kTop;
  }
}

}  // namespace

bool IsCell(const RecordNode* r) { return r != nullptr && IsTableCellSignature(r->signature); }
bool IsTableBegin(const RecordNode* r) { return r != nullptr && IsTableBeginSignature(r->signature); }
bool IsTableEnd(const RecordNode* r) { return r != nullptr && IsTableEndSignature(r->signature); }

std::uint8_t CellRow(const RecordNode* c) { return Byte(c, 2); }
std::uint8_t CellColumn(const RecordNode* c) { return Byte(c, 3); }
std::uint8_t CellFlags(const RecordNode* c) { return Byte(c, 11); }
std::uint8_t CellRowSpan(const RecordNode* c) {
  const std::uint8_t s = Byte(c, 14);
  return s == 0 ? 1 : s;
}
std::uint8_t CellColumnSpan(const RecordNode* c) {
  const std::uint8_t s = Byte(c, 15);
  return s == 0 ? 1 : s;
}

std::array<std::uint16_t, 4> CellBorders(const RecordNode* c) {
  if ((CellFlags(c) & cell_flag::kWideBorders) != 0) {
    const std::uint16_t w = RecordWord(c, 12);
    return {static_cast<std::uint16_t>(w & 0xF), static_cast<std::uint16_t>(w >> 4 & 0xF),
            static_cast<std::uint16_t>(w >> 8 & 0xF), static_cast<std::uint16_t>(w >> 12 & 0xF)};
  }
  const std::uint8_t b = Byte(c, 10);
  return {static_cast<std::uint16_t>(b & 3), static_cast<std::uint16_t>(b >> 2 & 3),
          static_cast<std::uint16_t>(b >> 4 & 3), static_cast<std::uint16_t>(b >> 6 & 3)};
}

std::uint16_t CellBorder(const RecordNode* c, std::uint16_t side) {
  const auto w = CellBorders(c);
  switch (side) {
    case border_side::kLeft: return w[0];
    case border_side::kRight: return w[1];
    case border_side::kTop: return w[2];
    case border_side::kBottom: return w[3];
    default: return 0;
  }
}

const RecordNode* FirstCellOf(const RecordNode* begin) {
  std::uint32_t depth = 0;
  for (const RecordNode* r = begin != nullptr ? begin->next : nullptr; r != nullptr; r = r->next) {
    if (IsTableBegin(r)) {
      ++depth;
    } else if (IsTableEnd(r)) {
      if (depth == 0) return nullptr;
      --depth;
    } else if (depth == 0 && IsCell(r)) {
      return r;
    }
  }
  return nullptr;
}

const RecordNode* NextCellOrEnd(const RenderContext*, const RecordNode* cell) {
  if (!IsCell(cell)) return nullptr;
  std::uint32_t depth = 0;
  for (const RecordNode* r = cell->next; r != nullptr; r = r->next) {
    if (IsTableBegin(r)) {
      ++depth;
    } else if (IsTableEnd(r)) {
      if (depth == 0) return r;
      --depth;
    } else if (depth == 0 && IsCell(r)) {
      return r;
    }
  }
  return nullptr;
}

const RecordNode* PrevCellOrBegin(const RenderContext*, const RecordNode* node, bool acceptEnd) {
  if (node == nullptr || !(IsCell(node) || (acceptEnd && IsTableEnd(node)))) return nullptr;
  std::uint32_t depth = 0;
  for (const RecordNode* r = node->previous; r != nullptr; r = r->previous) {
    if (IsTableEnd(r)) {
      ++depth;
    } else if (IsTableBegin(r)) {
      if (depth == 0) return r;
      --depth;
    } else if (depth == 0 && IsCell(r)) {
      return r;
    }
  }
  return nullptr;
}

const RecordNode* FindTableEnd(const RenderContext* c, const RecordNode* node) {
  const RecordNode* r = node;
  while (r != nullptr && !IsTableEnd(r)) r = NextCellOrEnd(c, r);
  return r;
}

const RecordNode* FindSpanningCell(const RenderContext* c, const RecordNode* cell) {
  if (!IsCell(cell)) return nullptr;
  if ((CellFlags(cell) & cell_flag::kCovered) == 0) return cell;
  const std::uint8_t row = CellRow(cell), column = CellColumn(cell);
  for (const RecordNode* r = NextCellOrEnd(c, cell); IsCell(r); r = NextCellOrEnd(c, r)) {
    if (CellHasSpan(r) && SpanRow(r) == row && SpanColumn(r) == column) return r;
    // A span from the cell covers its column in every later row up to its
    // holder: an uncovered cell there ends the search. The holder's own row
    // is covered from the right only, so either mark counts.
    if (CellRow(r) > row && CellColumn(r) == column && (CellFlags(r) & cell_flag::kCovered) == 0) return nullptr;
  }
  return nullptr;
}

bool InsideSpan(const RecordNode* cell, const RecordNode* spanning) {
  if (!IsCell(cell) || !IsCell(spanning)) return false;
  const int row = CellRow(cell), column = CellColumn(cell);
  return row >= SpanRow(spanning) && row <= CellRow(spanning) && column >= SpanColumn(spanning) &&
         column <= CellColumn(spanning);
}

bool SpanStartsAt(const RenderContext*, const RecordNode* cell, const RecordNode* spanning) {
  if (!IsCell(cell) || !IsCell(spanning)) return false;
  if (cell == spanning && CellRowSpan(cell) == 1 && CellColumnSpan(cell) == 1) return true;
  return SpanRow(spanning) == CellRow(cell) && SpanColumn(spanning) == CellColumn(cell);
}

// Reaching the table end counts as the end of the row: the end record is
// never read as a cell.
bool IsRowWhollyCovered(const RenderContext* c, const RecordNode* cell) {
  if (!IsCell(cell) || CellColumn(cell) != 0 || (CellFlags(cell) & cell_flag::kCovered) == 0) return false;
  auto hOnly = [](const RecordNode* r) { return (CellFlags(r) & cell_flag::kCovered) == cell_flag::kHCovered; };
  const RecordNode* candidate = hOnly(cell) ? cell : nullptr;
  const std::uint8_t row = CellRow(cell);
  for (const RecordNode* r = NextCellOrEnd(c, cell); r != nullptr; r = NextCellOrEnd(c, r)) {
    if (IsTableEnd(r) || CellRow(r) != row) return true;
    if (candidate == nullptr && hOnly(r)) candidate = r;
    if (CellHasSpan(r)) {
      if (candidate == nullptr || SpanStartsAt(c, candidate, r)) return false;
      if (CellColumnSpan(r) > 1) candidate = nullptr;
    }
  }
  return false;
}

bool IsRowStartCell(const RenderContext* c, const RecordNode* cell) {
  if (!IsCell(cell)) return false;
  if (CellColumn(cell) == 0) return true;
  for (const RecordNode* r = PrevCellOrBegin(c, cell, false); IsCell(r); r = PrevCellOrBegin(c, r, false)) {
    if (CellRow(r) < CellRow(cell)) return true;
    const std::uint8_t f = CellFlags(r);
    if ((f & cell_flag::kVCovered) != 0) {
      if (FindSpanningCell(c, r) != nullptr) return false;
      continue;
    }
    if ((f & cell_flag::kCovered) == 0 && CellRowSpan(r) == 1) return false;
    if (CellColumn(r) != 0 && CellColumnSpan(r) > 1 && CellRowSpan(r) < 2) return false;
  }
  return true;
}

std::uint32_t GetNeighbourCellBorder(const RenderContext* c, const RecordNode* cell, std::uint16_t side,
                                     std::uint16_t own, std::uint16_t* width, bool resolveSpans) {
  if (!IsCell(cell)) return 1;
  const bool forward = side == border_side::kRight || side == border_side::kBottom;
  const bool acrossRow = side == border_side::kLeft || side == border_side::kRight;
  if (side == border_side::kLeft && CellColumn(cell) == 0) return 1;
  if (side == border_side::kTop && CellRow(cell) == 0) return 1;
  if (!acrossRow && side != border_side::kTop && side != border_side::kBottom) return 1;
  const int row = CellRow(cell), column = CellColumn(cell);
  const int wantRow = acrossRow ? row : row + (forward ? 1 : -1);
  const int wantColumn = acrossRow ? column + (forward ? 1 : -1) : column;
  const RecordNode* r = cell;
  while (true) {
    r = forward ? NextCellOrEnd(c, r) : PrevCellOrBegin(c, r, false);
    if (!IsCell(r)) return 1;
    if (acrossRow && CellRow(r) != row) return 1;
    if (CellRow(r) == wantRow && CellColumn(r) == wantColumn) break;
    // Rows are in order: past the wanted one there is none.
    if (!acrossRow && (forward ? CellRow(r) > wantRow : CellRow(r) < wantRow)) return 1;
  }
  if (resolveSpans && (CellFlags(r) & cell_flag::kCovered) != 0) {
    const RecordNode* s = FindSpanningCell(c, r);
    if (s != nullptr) r = s;
  }
  const std::uint16_t theirs = CellBorder(r, Facing(side));
  if (theirs == own) return 1;
  if (width != nullptr) *width = theirs;
  return 0;
}

std::uint32_t AllTablePabsEmitted(RenderContext* c, RecordNode** cursor) {
  if ((c->flags2 & rf2::kRespectHideWhen) == 0 || cursor == nullptr || !IsTableBegin(*cursor)) return 0;
  std::uint32_t depth = 0;
  bool anyReference = false;
  RecordNode* r = *cursor;
  for (; r != nullptr; r = r->next) {
    if (IsTableBegin(r)) {
      ++depth;
    } else if (IsTableEnd(r)) {
      if (--depth == 0) {
        r = r->next;
        break;
      }
    } else if (r->signature == SigPabReference) {
      anyReference = true;
      const std::uint16_t id = RemapPabId(c, RecordWord(r, 2));
      if (IsPabIdEmitted(c, id) == 0) {
        RenderWork* w = RunWork(c);
        if (const std::int32_t i = LatestPabDefinitionWithOwnId(c, id, (*cursor)->recordNumber, true);
            w != nullptr && i >= 0)
          w->block.currentPab = static_cast<std::uint16_t>(i);
        return 0;
      }
    }
  }
  // A table without paragraph references has nothing hidden in it.
  if (!anyReference) return 0;
  *cursor = r;
  return 1;
}

bool AllColumnBitsSet(const RecordNode* layout) {
  const std::uint32_t columns = Byte(layout, 9);
  for (std::uint32_t i = 0; i < columns && i < 64; ++i) {
    const std::uint32_t word = RecordLong(layout, i < 32 ? 12 : 16);
    if ((word >> (i % 32) & 1) == 0) return false;
  }
  return true;
}

std::uint32_t FindCellMarkFlags(const RecordNode* node) {
  std::uint32_t depth = 0;
  for (const RecordNode* r = node; r != nullptr; r = r->next) {
    if (IsTableBegin(r)) {
      if (depth < kMarkDepthCap) ++depth;
    } else if (IsTableEnd(r)) {
      if (depth == 0) return 0;
      --depth;
    } else if (depth == 0 && IsCell(r)) {
      return 0;
    } else if (depth == 0 && r->signature == kSigMark && RecordWord(r, 4) == 131) {
      const std::uint32_t count = RecordWord(r, 2);
      for (std::uint32_t i = 0; i < count && 12 + 4 * i + 4 <= r->length; ++i) {
        const std::uint32_t word = RecordLong(r, 12 + 4 * i);
        if ((word & 3) != 0) return word;
      }
    }
  }
  return 0;
}

}  // namespace vorta
