/*
 * Walks the run's records in three passes before rendering and leaves the findings in the run's
 * ParagraphState. The first pass finds the highest definition id, the second settles the hide-when
 * results, and the third counts fonts, notes the kinds of tables and sections, builds border
 * classes and hands paragraph definitions to WritePabStyleText. The third pass keeps the current
 * table and layer depth in a PrescanPlace and passes it along, so it depends on seeing the records
 * in chain order. Border classes are stored once per key, and FindBorderClass serves both that
 * check and outside callers.
 */
#include "render/para/prescan.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "foundation/base/logging.h"
#include "foundation/base/session.h"
#include "foundation/data/formula_text.h"
#include "platform/core/memory.h"
#include "platform/formula/formula.h"
#include "render/base/context_checks.h"
#include "render/base/records.h"
#include "render/para/pab_style.h"
#include "render/base/pab_tables.h"
#include "render/base/table_nav.h"
#include "render/base/render_work.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/scan/scan_signatures.h"

namespace vorta {
namespace {

constexpr std::uint16_t kSigHotspot = 0xFFAD;

// The callback returns the record to go on with, so it can step over several records at once; null
// ends the walk. The walk moves its own pointer and not run.currentRecord, which lets several
// passes start from the same place.
template <typename Fn>
void EachRecord(RenderContext* c, Fn fn) {
  for (const RecordNode* r = c->run.currentRecord; r != nullptr && !PastLast(c, r); r = fn(r)) {
  }
}

// A compiled hide-when formula against the note: true for a number (or the
// first of a number list) that is not 0; false for anything else.
bool EvaluateHideFormula(RenderContext* c, const RecordNode* r) {
  // The stored length counts the 14 bytes in front of the formula and is cut to the record's real
  // length, so the copy stays inside the data. A stored 20 in a record of 18 bytes gives 4 formula
  // bytes; 14 or less means no formula and gives false.
  const std::uint32_t stored = RecordWord(r, 2) < r->length ? RecordWord(r, 2) : r->length;
  if (stored <= 14 || r->data == nullptr) return false;
  std::uint16_t length = static_cast<std::uint16_t>(stored - 14);
  std::vector<std::uint8_t> formula(kFormulaMaxText + 2u, 0);
  std::memcpy(formula.data(), r->data + 14, length);
  if ((c->formulaFlags & render_formula::kAll) != 0)
    length = PrepareFormulaText(nullptr, c->formulaFlags, 0, formula.data(), length, kFormulaMaxText);
  ComputeHandle compute = 0;
  if (FormulaStart(formula.data(), length, &compute) != 0) return false;
  MemHandle result = 0;
  std::uint32_t resultLength = 0;
  bool value = false;
  if (FormulaEvaluate(compute, c->run.currentNote, &result, &resultLength, nullptr, nullptr, nullptr) == 0) {
    const auto* bytes = static_cast<const std::uint8_t*>(MemLock(result));
    if (bytes != nullptr && resultLength >= 2) {
      const std::uint16_t type = GetU16(bytes, 0);
      double number = 0;
      bool isNumber = false;
      // A number needs 10 bytes: the type word, then the double at offset 2. A list needs 14 and a
      // count above 0, and its first double is at offset 6. A shorter result leaves isNumber
      // false.
      if (type == kTypeNumber && resultLength >= 10) number = GetF64(bytes, 2), isNumber = true;
      if (type == kTypeNumberList && resultLength >= 14 && GetU16(bytes, 2) > 0)
        number = GetF64(bytes, 6), isNumber = true;
      // NaN counts as true, just like any other value that is not 0.
      value = isNumber && (number != 0 || std::isnan(number));
    }
    // The number has been copied out by now, so the result can be unlocked and freed. FormulaEnd
    // then runs whether or not the evaluation succeeded.
    if (bytes != nullptr) MemUnlock(result);
    MemFree(result);
  }
  FormulaEnd(compute);
  return value;
}

// The ids and results are parallel vectors, so both must grow together. A second result for the
// same id replaces the first: the last formula record in the chain wins.
void SetFormulaResult(ParagraphState& p, std::uint16_t id, bool value) {
  for (std::size_t i = 0; i < p.hideFormulaIds.size(); ++i)
    if (p.hideFormulaIds[i] == id) {
      p.hideFormulaResults[i] = value ? 1 : 0;
      return;
    }
  p.hideFormulaIds.push_back(id);
  p.hideFormulaResults.push_back(value ? 1 : 0);
}

// Counts runs, not characters: a run of one letter weighs as much as a long one.
void CountFont(ParagraphState& p, const RecordNode* run) {
  const std::uint8_t* font = StyleFontOf(run);
  // Counters that stopped at 255 would tie in any longer document and
  // make a font that is not the most used one the body font.
  ++p.faceCounts[font[0]], ++p.sizeCounts[font[3]], ++p.colorCounts[font[2]];
}

// The cell's own width stands whenever the neighbour lookup returns anything but 0.
std::uint16_t NeighbourWidth(RenderContext* c, const RecordNode* cell, std::uint16_t mask, std::uint16_t own) {
  std::uint16_t width = 0;
  return GetNeighbourCellBorder(c, cell, mask, own, &width, false) == 0 ? width : own;
}

// Records the cell and its margins first, then adds a border class if this combination of widths
// is new.
void BorderClassOf(RenderContext* c, ParagraphState& p, const RecordNode* cell, std::uint16_t depth) {
  if (depth > 0 && depth < kMaxTableDepthSlots) p.currentCells[depth] = cell;
  std::uint16_t left, right, top, bottom;
  // Two encodings: with the bit set, word 12 holds four bits a side; otherwise byte 10 holds two
  // bits a side. A word of 0x1204 gives left 4, right 0, top 2, bottom 1, and, if no neighbour
  // changes them, the key "2014".
  if ((RecordWord(cell, 10) >> 8 & 0x02) != 0) {
    const std::uint16_t w = RecordWord(cell, 12);
    left = w & 0xF, right = w >> 4 & 0xF, top = w >> 8 & 0xF, bottom = w >> 12 & 0xF;
  } else {
    const std::uint8_t b = cell->length > 10 ? cell->data[10] : 0;
    left = b & 3, right = b >> 2 & 3, top = b >> 4 & 3, bottom = b >> 6 & 3;
  }
  left = NeighbourWidth(c, cell, 0x000F, left);
  if (cell->length > 15 && cell->data[15] == 1) bottom = NeighbourWidth(c, cell, 0xF000, bottom);
  p.lastCellLeft = RecordWord(cell, 4);
  p.lastCellRight = RecordWord(cell, 6);
  // Must stay below the margin assignments: runs with standard font tags need no class, but their
  // cell margins are still recorded.
  if ((c->flags1 & rf1::kStandardFontTags) != 0) return;
  const std::string key = BorderClassKey({top, right, bottom, left});
  if (FindBorderClass(c, key) != nullptr) return;
  std::string text = "td.brdr" + key + " {";
  char piece[64];
  if (top == right && right == bottom && bottom == left) {
    if (top == 0) text += "border:none; ";
    else std::snprintf(piece, sizeof piece, "border:%dpx solid black", top), text += piece;
  } else {
    const struct {
      std::uint16_t width;
      const char* some;
      const char* none;
    } sides[] = {{top, "border-top:%dpx solid black; ", "border-top:none; "},
                 {left, "border-left:%dpx solid black; ", "border-left:none; "},
                 {right, "border-right: %dpx solid black; ", "border-right:none; "},
                 {bottom, "border-bottom: %dpx solid black; ", "border-bottom:none; "}};
    for (const auto& side : sides) {
      if (side.width == 0) text += side.none;
      else std::snprintf(piece, sizeof piece, side.some, side.width), text += piece;
    }
  }
  // Drops the separator after the last declaration; the uniform solid form has none and is left as
  // it is.
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, "; ") == 0) text.resize(text.size() - 2);
  p.borderClasses.push_back(BorderClass{key, std::move(text)});
}

}  // namespace

std::string BorderClassKey(const std::array<std::uint16_t, 4>& widths) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string key;
  for (std::uint16_t w : widths) key += kDigits[w & 0xF];
  return key;
}

// The pointer leads into a string held by the borderClasses vector, so it may dangle once another
// class is added. Use or copy it before the scan goes on.
const char* FindBorderClass(RenderContext* c, const std::string& key) {
  RenderWork* w = RunWork(c);
  if (w == nullptr) return nullptr;
  for (const BorderClass& b : w->para.borderClasses)
    if (b.key == key) return b.text.c_str();
  return nullptr;
}

void RunPrescan(RenderContext* c) {
  RenderWork* w = RunWork(c);
  if (w == nullptr) return;
  ParagraphState& p = w->para;
  if (GetDebugLevel(c->run.session) > 2) LogMessage(0, "PrXMLStr - Step 3");
  // These entries start with a lead of 50 runs over the others, so a few runs in another font do
  // not outweigh them.
  p.faceCounts[1] = 50;
  p.sizeCounts[10] = 50;
  p.colorCounts[0] = 50;
  p.hasCaptionTables = p.hasTabbedTables = p.hasSections = 0;
  p.highestId = 0;
  p.lastCellLeft = p.lastCellRight = 0;
  p.listImageWritten = 0;
  EachRecord(c, [&](const RecordNode* r) {
    if (r->signature == SigPabDefinition && RecordWord(r, pab::kId) > p.highestId) p.highestId = RecordWord(r, pab::kId);
    return r->next;
  });
  // A pass of its own, so that all formula results are in place before the first definition
  // reaches WritePabStyleText, even where a formula comes after its paragraph.
  EachRecord(c, [&](const RecordNode* r) {
    if (r->signature == SigHideFormula)
      SetFormulaResult(p, RemapPabId(c, RecordWord(r, 4)), EvaluateHideFormula(c, r));
    if (r->signature == SigPabDefinition && (RecordWord(r, pab::kFlags) & pab::kHideIf) != 0)
      p.hideIfIds.push_back(RemapPabId(c, RecordWord(r, pab::kId)));
    return r->next;
  });
  PrescanPlace place;
  const bool cssBorders = (c->flags1 & rf1::kCssBorders) != 0;
  EachRecord(c, [&](const RecordNode* r) -> const RecordNode* {
    const std::uint16_t s = r->signature;
    if (IsTextRunSignature(s) && r->length > 8) {
      CountFont(p, r);
    } else if (s == SigTableExtension) {
      switch (r->length > 20 ? r->data[20] : 0) {
        case 8: p.hasCaptionTables = 1; break;
        case 1: p.hasClickTables = 1; break;
        case 4: p.hasTabbedTables = 1; break;
        // Type 5 counts as tabbed only if its 0x80 flag is set or the run expands everything.
        case 5:
          if ((RecordLong(r, 4) & 0x80) != 0 || (c->flags6 & rf6::kExpandAll) != 0) p.hasTabbedTables = 1;
          break;
        default: break;
      }
    } else if ((s == kSigHotspot && (RecordWord(r, 4) == 12 || RecordWord(r, 4) == 13)) || s == SigSectionBar) {
      p.hasSections = 1;
    } else if (s == SigTableBegin || s == SigTableBegin2) {
      if (place.tableDepth < kMaxTableDepth - 1) ++place.tableDepth;
      p.tableWords[place.tableDepth][0] = RecordWord(r, 8);
      p.tableWords[place.tableDepth][1] = RecordWord(r, 10);
      p.currentCells[place.tableDepth] = nullptr;
    } else if (IsTableEndSignature(s)) {
      // The slot is cleared before the depth drops, so a cell of the finished table is not taken
      // for a current one later.
      p.currentCells[place.tableDepth] = nullptr;
      if (place.tableDepth > 0) --place.tableDepth;
      // A cell's margins hold for its own table only.
      p.lastCellLeft = p.lastCellRight = 0;
    } else if (s == SigBegin && ConstructOf(r) == SigLayer) {
      ++place.layerDepth;
    } else if (s == SigEnd && ConstructOf(r) == SigLayer) {
      if (place.layerDepth > 0) --place.layerDepth;
    } else if (IsTableCellSignature(s) && cssBorders) {
      BorderClassOf(c, p, r, place.tableDepth);
    } else if (s == SigPabDefinition) {
      // The pass resumes at the record this call returns, not necessarily at the next one.
      return WritePabStyleText(c, r, place);
    }
    return r->next;
  });
}

}  // namespace vorta
