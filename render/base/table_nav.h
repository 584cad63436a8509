// Walking a table in the record chain: a table begin, cells each followed
// by their content (which may hold whole nested tables), a table end. The
// answers come from walking the chain from a cell; no grid is built. A cell
// that holds a span stands at the last row and column of its span.
#pragma once

#include <array>
#include <cstdint>

#include "richtext/records/chain/core/record_chain.h"
#include "script/rendering/render_context.h"

namespace vorta {

namespace cell_flag {
constexpr std::uint8_t kWideBorders = 0x02;
constexpr std::uint8_t kHCovered = 0x04;
constexpr std::uint8_t kVCovered = 0x08;
constexpr std::uint8_t kGradient = 0x10;
constexpr std::uint8_t kMiddle = 0x20;
constexpr std::uint8_t kGradientAcross = 0x40;
constexpr std::uint8_t kBottom = 0x80;
constexpr std::uint8_t kCovered = kHCovered | kVCovered;
}  // namespace cell_flag

namespace border_side {
constexpr std::uint16_t kLeft = 0x000F, kRight = 0x00F0, kTop = 0x0F00, kBottom = 0xF000;
}

bool IsCell(const RecordNode* r);
bool IsTableBegin(const RecordNode* r);
bool IsTableEnd(const RecordNode* r);

// Cell fields; a record cut short reads 0 (spans as 1).
std::uint8_t CellRow(const RecordNode* cell);
std::uint8_t CellColumn(const RecordNode* cell);
std::uint8_t CellFlags(const RecordNode* cell);
std::uint8_t CellRowSpan(const RecordNode* cell);
std::uint8_t CellColumnSpan(const RecordNode* cell);
inline bool CellHasSpan(const RecordNode* cell) { return CellRowSpan(cell) >= 2 || CellColumnSpan(cell) >= 2; }
// The four widths as left, right, top, bottom (2-bit or 4-bit form).
std::array<std::uint16_t, 4> CellBorders(const RecordNode* cell);
// The width under one side mask.
std::uint16_t CellBorder(const RecordNode* cell, std::uint16_t side);

// The first cell of the table that `begin` starts, or null.
const RecordNode* FirstCellOf(const RecordNode* begin);
const RecordNode* NextCellOrEnd(const RenderContext* c, const RecordNode* cell);
const RecordNode* PrevCellOrBegin(const RenderContext* c, const RecordNode* node, bool acceptEnd);
const RecordNode* FindTableEnd(const RenderContext* c, const RecordNode* node);
const RecordNode* FindSpanningCell(const RenderContext* c, const RecordNode* cell);
// The cell lies in the rectangle that `spanning`'s spans cover.
bool InsideSpan(const RecordNode* cell, const RecordNode* spanning);
bool SpanStartsAt(const RenderContext* c, const RecordNode* cell, const RecordNode* spanning);
bool IsRowWhollyCovered(const RenderContext* c, const RecordNode* cell);
bool IsRowStartCell(const RenderContext* c, const RecordNode* cell);
// 1 when there is no neighbour on that side or its facing width equals
// `own`; 0 with the neighbour's facing width in *width otherwise.
std::uint32_t GetNeighbourCellBorder(const RenderContext* c, const RecordNode* cell, std::uint16_t side,
                                     std::uint16_t own, std::uint16_t* width, bool resolveSpans);
// With RespectHiddenFormulas=: 1 and the cursor past the table end when
// every paragraph of the table was already written.
std::uint32_t AllTablePabsEmitted(RenderContext* c, RecordNode** cursor);
bool AllColumnBitsSet(const RecordNode* layout);
std::uint32_t FindCellMarkFlags(const RecordNode* node);

}  // namespace vorta
