// The border word of a cell: a width of 0 to 15 per side from the border
// attributes of the cell, its row and table, and the CSS borders of the
// cell, its neighbours and its row.
#include <algorithm>
#include <optional>
#include <string>

#include "foundation/base/le_bytes.h"
#include "foundation/base/text.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/context/style_value.h"
#include "htmlimport/convert/convert_frame.h"
#include "htmlimport/convert/convert_support.h"
#include "htmlimport/convert/table_steps.h"
#include "htmlimport/css/node_queries.h"
#include "htmlimport/styles/css_numbers.h"
#include "htmlimport/tables/table_grid.h"
#include "htmlimport/tables/table_markup.h"
#include "htmlparse/tree/html_node.h"
#include "platform/text/ascii_case.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {

namespace {

constexpr std::uint16_t kWidestSide = 15;  // a side has four bits

// A value kept for the side: a copy, so shared and borrowed values mix.
using Value = std::optional<std::string>;

// How one side is read. The neighbour is the cell sharing that edge: firstLook is asked of it when
// the cell's shorthand says none, secondLook when the cell's width says none. The shift is the
// lowest bit of the side's four in the border word.
struct CellSide {
  const char* shorthand;
  const char* width;
  HtmlNode* (*neighbour)(HtmlNode*);
  const char* firstLook;
  const char* secondLook;
  std::uint32_t shift;
};
// The order matters: OneSide recognises the top side by its place at index 0, and kRight is the
// index of the right side.
constexpr CellSide kCellSides[] = {
    {"border-top", "border-top-width", FindCellAbove, "border-bottom-width", "border-bottom-width", 8},
    {"border-bottom", "border-bottom-width", FindCellBelow, "border-top", "border-top-width", 12},
    {"border-left", "border-left-width", FindLeftNeighbourCell, "border-right-width", "border-right-width", 0},
    {"border-right", "border-right-width", FindRightNeighbourCell, "border-left-width", "border-left-width", 4},
};
constexpr std::size_t kRight = 3;

// An absent property gives no value, which differs from an empty one. A null node reads as absent,
// so a missing row needs no test.
Value Css(ImportHtmlContext* context, HtmlNode* node, const char* property) {
  if (node == nullptr) return std::nullopt;
  const StyleValue v(context, node, property);
  if (!v.has()) return std::nullopt;
  return std::string(v.text());
}

// Finds the word anywhere, so "1px none" matches here but not in Equals; an absent value matches
// neither.
bool Contains(const Value& v, const char* word) { return v && AsciiContainsNoCase(*v, word); }
bool Equals(const Value& v, const char* word) { return v && AsciiEqualNoCase(*v, word); }
bool NonEmpty(const Value& v) { return v && !v->empty(); }

// Keeps the low 16 bits of the number; the cut to four bits comes later, in Place.
std::uint16_t Number(const char* text) { return static_cast<std::uint16_t>(LeadingCssInteger(text) & 0xFFFF); }

// The leading number of a non-empty border attribute, or none.
std::optional<std::uint16_t> BorderAttribute(const HtmlNode* node) {
  // border="" gives no value, so the search goes on outwards, while border="0" gives 0 and ends
  // it.
  const char* v = GetNodeAttributeValue(node, "border");
  if (v == nullptr || v[0] == '\0') return std::nullopt;
  return Number(v);
}

// Collects the sides of one cell. The right width is also kept by itself, uncapped, for
// RightMargin.
struct Borders {
  ImportHtmlContext* context;
  HtmlNode* cell;
  std::uint16_t word = 0;
  std::uint16_t right = 0;
  void Place(const CellSide& side, std::uint16_t width) {
    context->sideWidth = width;
    // Sides are ORed in, so each may be placed once on a word that starts at 0. Left 1 and top 2
    // give 0x0201; a right width of 20 is held at 15 and gives 0x00F0.
    word = static_cast<std::uint16_t>(word | (std::min(width, kWidestSide) << side.shift));
    if (side.shift == kCellSides[kRight].shift) right = width;
    context->cellBorderSet = 1;
  }
};

// 1. The width from the border attributes of the cell, its row or table.
std::uint16_t DefaultWidth(ImportHtmlContext* context, HtmlNode* cell) {
  // The cell's own attribute counts for Word documents and is a last resort: with border="3" on
  // the cell and border="1" on the table the result is 1.
  std::uint16_t width = 0;
  if (context->wordDocument != 0) {
    if (const char* v = GetNodeAttributeValue(cell, "border")) width = v[0] == '\0' ? 1 : Number(v);
  }
  HtmlNode* row = FindAncestorNamed(cell, "tr", nullptr);
  if (row == nullptr) return width;
  if (const auto own = BorderAttribute(row)) return *own;
  // Climbs through enclosing tables, so a nested table without a border number takes the one
  // around it.
  for (HtmlNode* t = FindAncestorNamed(row, "table", nullptr); t != nullptr; t = FindAncestorNamed(t, "table", nullptr))
    if (const auto fromTable = BorderAttribute(t)) return *fromTable;
  return width;
}

// A number other than 0 wins over a keyword. "0" falls through the keyword tests and ends as 0.
std::uint16_t KeywordWidth(const std::string& v) {
  if (const std::uint16_t n = Number(v.c_str()); n != 0) return n;
  if (StrFindNoCase(v.c_str(), "thin") != nullptr) return 1;
  if (StrFindNoCase(v.c_str(), "medium") != nullptr) return 2;
  if (StrFindNoCase(v.c_str(), "thick") != nullptr) return 4;
  return 0;
}

// 3. One side.
void OneSide(Borders& b, const CellSide& side, const Value& shared) {
  // Works in stages: the shorthand is checked for none, then the side's width is read, then the
  // row is asked. The fallback carries a value from the first stage to the second.
  ImportHtmlContext* context = b.context;
  Value fallback;
  HtmlNode* neighbour = nullptr;
  // The neighbour is searched for at most once per side, and a search that found nothing is
  // remembered too.
  bool looked = false;
  auto lookNeighbour = [&] {
    if (!looked) neighbour = side.neighbour(b.cell);
    looked = true;
    return neighbour;
  };
  Value candidate = Css(context, b.cell, side.shorthand);
  if (Contains(candidate, "none")) {
    candidate.reset();
    // The top side alone starts with its own width as fallback; a neighbour found below overwrites
    // it.
    if (&side == &kCellSides[0]) {
      fallback = Css(context, b.cell, "border-top-width");
      if (Contains(fallback, "none")) fallback.reset();
    }
    if (NonEmpty(shared)) {
      candidate = shared;
    } else if (HtmlNode* n = lookNeighbour()) {
      fallback = Css(context, n, side.firstLook);
      if (Contains(fallback, "none")) fallback = Css(context, n, "border-width");
    }
  }
  // The candidate can still contain none here when the shared border-width does; such a side gets
  // the default width.
  if (Contains(candidate, "none")) {
    b.Place(side, context->defaultCellBorder);
    return;
  }
  // The shorthand's text is dropped here: it steers the handling of none but gives no width
  // itself.
  candidate = Css(context, b.cell, side.width);
  if (Equals(candidate, "none")) {
    candidate.reset();
    // An empty fallback counts as absent, so the neighbour gets its turn.
    if (fallback && fallback->empty()) fallback.reset();
    if (NonEmpty(shared)) candidate = shared;
    else if (fallback) candidate = fallback;
    else if (HtmlNode* n = lookNeighbour())
      candidate = Css(context, n, side.secondLook);
  }
  if (Contains(candidate, "none")) {
    b.Place(side, context->defaultCellBorder);
    return;
  }
  // The cell gave nothing, so its row's width for the same side is used, or the shared width if
  // the row says none.
  if (!candidate) {
    candidate = Css(context, FindAncestorNamed(b.cell, "tr", nullptr), side.width);
    if (Equals(candidate, "none")) candidate = shared;
  }
  // With no value and a default of 0 the side is not placed, which leaves cellBorderSet alone for
  // the last resort in ApplyCellBorders.
  if (candidate) b.Place(side, KeywordWidth(*candidate));
  else if (context->defaultCellBorder != 0)
    b.Place(side, context->defaultCellBorder);
}

// 4. A right-justified paragraph without a right border keeps off the
// cell's edge: its right margin becomes 99 percent.
void RightMargin(ImportHtmlContext* context, std::uint16_t right) {
  RecordNode* pab = context->cellFirstPab;
  // The length test covers the word read at offset 82. The value 1 at offset 6 is right
  // justification.
  if (pab == nullptr || pab->signature != SigPabDefinition || pab->length < 84 || right != 0 ||
      GetU16(pab->data, 6) != 1)
    return;
  std::uint16_t flags = GetU16(pab->data, 68);
  // Goes on when bit 0x0400 is set, or when bit 0x0080 is set with exactly 100 at offset 82;
  // another percentage, such as 50, is kept.
  if ((flags & 0x0400) == 0 && !((flags & 0x0080) != 0 && GetU16(pab->data, 82) == 100)) return;
  flags = static_cast<std::uint16_t>((flags & ~0x0400) | 0x0080);
  PutU16(pab->data, 68, flags);
  PutU16(pab->data, 82, 99);
}

}  // namespace

void ApplyCellBorders(ConvertFrame& f) {
  ImportHtmlContext* context = f.context;
  Borders b{context, f.node};
  // Must be set before the loop, since OneSide reads it from the context.
  context->defaultCellBorder = DefaultWidth(context, f.node);
  Value shared = Css(context, f.node, "border-width");
  if (Equals(shared, "none")) shared.reset();
  for (const CellSide& side : kCellSides) OneSide(b, side, shared);
  RightMargin(context, b.right);
  // No side was placed, so the nearest table's attribute is read again, this time with a bare
  // border counting as 1: <table border> gives 0x1111.
  if (context->cellBorderSet == 0) {
    if (HtmlNode* table = FindAncestorNamed(f.node, "table", nullptr)) {
      if (const char* v = GetNodeAttributeValue(table, "border")) {
        const std::uint16_t width = v[0] == '\0' ? 1 : Number(v);
        for (const CellSide& side : kCellSides) b.Place(side, width);
      }
    }
  }
  // Needs a cell record in place; unlike the paragraph in RightMargin it is not tested for null.
  PutU16(context->cellRecord->data, cell_at::kBorderWord, b.word);
}

}  // namespace vorta
