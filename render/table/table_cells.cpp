// Rows and cells: merged cells are written where their span begins, and the
// walk resumes behind them afterwards.
#include <algorithm>
#include <cstdio>

#include "foundation/elements/fonts/fontspec.h"
#include "foundation/elements/properties/record_signatures.h"
#include "platform/text/ascii_case.h"
#include "render/base/records.h"
#include "render/base/tag_stack.h"
#include "render/base/output_text.h"
#include "render/base/pab_tables.h"
#include "render/para/paragraph_block.h"
#include "render/styles/html_attributes.h"
#include "render/table/table_call.h"
#include "render/base/table_nav.h"
#include "render/text/char_html.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {
namespace {

constexpr std::uint16_t kSigCellAttributes = 0xFF7B;

// A row whose cells are covered from above still needs its own tag, or the rowspan of the merged
// cell would reach into later rows. The open cell and row are closed first, cell before row.
void EmptyRow(TableCall* call) {
  RenderContext* c = call->c;
  // The search is bounded by the table's end tag, so an open cell of an enclosing table is not
  // closed.
  if (IsTagOpenInScope(c, 0, "</td>", "</table>", nullptr, nullptr) != 0)
    CloseOpenTags(c, 0, "</td>", CloseRequest{true, true});
  if (IsTagOpenInScope(c, 0, "</tr>", "</table>", nullptr, nullptr) != 0)
    CloseOpenTags(c, 0, "</tr>", CloseRequest{true, true});
  Emit(c, "<tr></tr>");
}

// Steps past cells that are not written where they stand; false when the
// walk reached the table end (the cursor then stands on it) or the chain end.
bool SkipHidden(TableCall* call, const RecordNode** spanning, int rememberedRow, bool emptyRows) {
  RenderContext* c = call->c;
  // A reference to the run's cursor: assigning to it moves the walk itself.
  RecordNode*& cur = c->run.currentRecord;
  bool stepped = false;
  while (!SpanStartsAt(c, cur, *spanning) || (stepped && CellHasSpan(cur))) {
    const RecordNode* next = NextCellOrEnd(c, cur);
    if (next == nullptr) {
      cur = nullptr;
      return false;
    }
    // Nothing was written for the remembered row if the walk gets from it to the next row's first
    // cell or to the table end. With 2 remembered, the step onto column 0 of row 3 writes the
    // empty row. A value of -1 turns this off.
    if (emptyRows && rememberedRow >= 0 &&
        (IsTableEnd(next) || (CellColumn(next) == 0 && CellRow(next) == rememberedRow + 1)))
      EmptyRow(call);
    cur = const_cast<RecordNode*>(next);
    if (IsTableEnd(next)) return false;
    stepped = true;
    *spanning = FindSpanningCell(c, cur);
    // Follows the cursor, because RowStart takes the row number from this cell. At the table end
    // it keeps the last cell passed.
    call->t->rowCell = cur;
  }
  return true;
}

void ClosePreviousCell(TableCall* call) {
  RenderContext* c = call->c;
  // Lists opened in the cell go first, as they are nested inside it.
  CloseListsInScope(c, "</td>", "</th>");
  TableLevel& L = call->level();
  // The mark comes from CellStartTag. If it is still set here, the cell gets a line break as its
  // filling, and clearing it keeps that to one.
  if (call->flag3(rf3::kFillEmptyCells) && L.cellWritten) {
    WriteLineBreak(c, true, false);
    L.cellWritten = false;
  }
  // The search for a header cell stops at an open ordinary cell, so only the innermost of the two
  // is closed.
  if (IsTagOpenInScope(c, 0, "</th>", "</td>", "</table>", nullptr) != 0)
    CloseOpenTags(c, 0, "</th>", CloseRequest{true, true});
  else if (IsTagOpenInScope(c, 0, "</td>", "</table>", nullptr, nullptr) != 0)
    CloseOpenTags(c, 0, "</td>", CloseRequest{true, true});
}

// The cell's attribute record (before the next cell or end), or null.
const RecordNode* CellAttributes(const RecordNode* cell) {
  for (const RecordNode* r = cell->next; r != nullptr && !IsCell(r) && !IsTableEnd(r); r = r->next)
    if (r->signature == kSigCellAttributes) return r;
  return nullptr;
}

bool YesValue(const std::string& v) { return AsciiEqualNoCase(v.c_str(), "Yes"); }

// The part of the table a row's first cell asks for, its other attributes
// left in `other`.
struct RowPart {
  bool head = false, foot = false, body = false;
};
// TakeOption removes the private keys whatever their value, so they do not show up in the
// attributes left over. A value other than "Yes" leaves the part unset.
RowPart PartOf(const RecordNode* cell, std::string* other) {
  RowPart part;
  if (const RecordNode* a = CellAttributes(cell)) {
    *other = std::string(ReadHtmlAttributes(a).other);
    std::string v;
    if (TakeOption(other, "VortaTHEAD=", &v)) part.head = YesValue(v);
    if (TakeOption(other, "VortaTFOOT=", &v)) part.foot = YesValue(v);
    if (TakeOption(other, "VortaTBODY=", &v)) part.body = YesValue(v);
    TrimOther(other);
  }
  return part;
}

bool MarkedHead(const RecordNode* cell) { return (FindCellMarkFlags(cell->next) & 1) != 0; }

// Whether a row after `cell`'s belongs to the body, neither to the head
// (by its attributes or its marks) nor to the foot.
bool BodyRowFollows(const RenderContext* c, const RecordNode* cell) {
  // Only the first cell of a row is asked: later cells carry the same row number and are skipped.
  int row = CellRow(cell);
  for (const RecordNode* n = NextCellOrEnd(c, cell); n != nullptr && !IsTableEnd(n); n = NextCellOrEnd(c, n)) {
    if (CellRow(n) == row) continue;
    row = CellRow(n);
    std::string other;
    const RowPart part = PartOf(n, &other);
    if (!part.head && !part.foot && !MarkedHead(n)) return true;
  }
  return false;
}

// The font of the last text run before the cell's next cell, table end or
// attribute record; null when the cell has no text there.
const std::uint8_t* LastRunFont(const RecordNode* cell) {
  // Overwritten by each run, so the last one before the stop counts. The pointer leads into the
  // record and is not a copy.
  const std::uint8_t* font = nullptr;
  for (const RecordNode* r = cell->next; r != nullptr && !IsCell(r) && !IsTableEnd(r); r = r->next) {
    if (r->signature == kSigCellAttributes) break;
    if (IsTextRunSignature(r->signature) && r->length >= 8) font = StyleFontOf(r);
  }
  return font;
}

// Writes a row's start tag, after closing the row before it and opening or closing the table part
// around it. Those steps have to come first, since head, body and foot enclose rows. The
// attributes come from the cell at the cursor but the row number from the remembered cell, as the
// two differ when the walk has jumped to a merged cell's record.
void RowStart(TableCall* call) {
  RenderContext* c = call->c;
  TableRunState* t = call->t;
  TableLevel& L = call->level();
  const RecordNode* cur = c->run.currentRecord;
  const RecordNode* rowCell = t->rowCell != nullptr ? t->rowCell : cur;
  std::string other;
  const RowPart part = PartOf(cur, &other);
  bool head = part.head, foot = part.foot, body = part.body;
  const bool markedHead = MarkedHead(cur);
  // A table of XHTML has rows of a body: one whose rows are all of its
  // head writes them there.
  if ((head || markedHead) && !L.bodyWritten && c->dialect == render_dialect::kXhtml && !BodyRowFollows(c, cur))
    L.bodyWritten = true;
  // The table's first row has no row before it to close.
  if (CellRow(rowCell) != 0 && IsTagOpenInScope(c, 0, "</tr>", "</table>", nullptr, nullptr) != 0)
    CloseOpenTags(c, 0, "</tr>", CloseRequest{true, true});
  auto closeIfOpen = [&](const char* tag) {
    if (IsTagOpenInScope(c, 0, tag, "</table>", nullptr, nullptr) != 0) CloseOpenTags(c, 0, tag, CloseRequest{true, true});
  };
  // Asked before any part is closed below; afterwards the answer would be lost.
  const bool inBody = IsTagOpenInScope(c, 0, "</tbody>", "</table>", nullptr, nullptr) != 0;
  // A head after the body's rows is written as a body of its own, or the
  // rows stay in the body they are in.
  if (head && L.bodyWritten) {
    head = false;
    body = !inBody;
  }
  if (head) {
    // Head, foot and body are siblings, so whichever is still open has to end before the next one
    // starts.
    closeIfOpen("</thead>"), closeIfOpen("</tfoot>"), closeIfOpen("</tbody>");
    Emit(c, "<thead>");
    PushTag(c, 0, "</thead>");
  } else if (foot) {
    closeIfOpen("</thead>"), closeIfOpen("</tfoot>"), closeIfOpen("</tbody>");
    Emit(c, "<tfoot>");
    PushTag(c, 0, "</tfoot>");
  } else if (body) {
    closeIfOpen("</thead>"), closeIfOpen("</tfoot>"), closeIfOpen("</tbody>");
    Emit(c, "<tbody>");
    PushTag(c, 0, "</tbody>");
  }
  WriteKindHeaderRow(call, cur);
  // A head left open by an earlier row ends at the first row that is not a head row, and a body
  // starts there. Further head rows simply join the open head.
  if (IsTagOpenInScope(c, 0, "</thead>", "</table>", nullptr, nullptr) != 0) {
    if (!markedHead && !head) {
      CloseOpenTags(c, 0, "</thead>", CloseRequest{true, true});
      Emit(c, "<tbody>");
      PushTag(c, 0, "</tbody>");
    }
  } else if (markedHead && !L.bodyWritten) {
    closeIfOpen("</tbody>");
    Emit(c, "<thead>");
    PushTag(c, 0, "</thead>");
  }
  // Set by the first row written outside a head; from then on no later row opens one.
  if (IsTagOpenInScope(c, 0, "</thead>", "</table>", nullptr, nullptr) == 0) L.bodyWritten = true;
  Emit(c, "\n<tr");
  const unsigned row = CellRow(rowCell) + 1u;
  if (call->flag4(rf4::kTagRows)) {
    // Numbers in the id count rows from 1: the third row of table 2 is "tbl2_r3", and in a table
    // nested at level 2 "n2tbl2_r3".
    if (t->level == 1) EmitFormat(c, " id='tbl%u_r%u'", static_cast<unsigned>(L.tableNumber), row);
    else EmitFormat(c, " id='n%utbl%u_r%u'", static_cast<unsigned>(t->level), static_cast<unsigned>(L.tableNumber), row);
  } else if ((L.tabbed && call->flag2(rf2::kTabbedTablesInCss)) || L.caption || L.click) {
    WriteKindRowAttributes(call, rowCell, other);
  } else {
    const std::uint16_t height = RecordWord(L.layout, 22);
    // Twips to pixels, 1440 to 96: a height of 300 gives 20px. A height given by the author takes
    // its place.
    if (height != 0 && !HasOptionKey(other, "height="))
      EmitFormat(c, " style='min-height:%upx'", height * 96u / 1440u);
  }
  Emit(c, ">");
  PushTag(c, 0, "</tr>");
  // CellStartTag compares the later cells with these flags and writes valign only where they
  // differ.
  call->firstCellFlags = CellFlags(cur);
}

// The width of a multi-column cell from the first row's column widths.
bool SpannedWidth(TableCall* call, const RecordNode* cell, unsigned* px, float* percent) {
  const TableLevel& L = call->level();
  const int column = CellColumn(cell), span = CellColumnSpan(cell);
  // Without a width for its column the answer is false, and CellStartTag falls back on the margins
  // of the cell's first paragraph definition.
  if (column >= static_cast<int>(L.columnWidths.size()) || L.columnWidths[column] == 0) return false;
  // A table of no width cannot give shares: its columns keep pixels.
  const bool asPercent = L.tableWidth != 0 &&
                         ((RecordWord(L.begin, 12) & 0x0001) != 0 || (RecordLong(L.layout, 4) & 0x01) != 0);
  long sum = 0;
  // The cell's column number is the last of its span: column 3 with a span of 2 adds up columns 2
  // and 3.
  for (int i = column - span + 1; i <= column; ++i) {
    if (i < 0 || i >= static_cast<int>(L.columnWidths.size())) continue;
    const long w = L.columnWidths[i];
    // Each column is rounded down before it is added: three columns of 1000 in a table of 3000
    // give 99 percent, not 100.
    sum += asPercent ? w * 100 / L.tableWidth : w * 96 / 1440;
  }
  if (sum <= 0) return false;
  // Only one of the two results is set; the other keeps the caller's value.
  if (asPercent) *percent = static_cast<float>(sum);
  else *px = static_cast<unsigned>(sum);
  return true;
}

// The nearest cell record before `from` at the current nesting level.
const RecordNode* CellBefore(const RecordNode* from) {
  // The walk runs backwards, so a table end enters a nested table and a table begin leaves it.
  int depth = 0;
  for (const RecordNode* r = from->previous; r != nullptr; r = r->previous) {
    if (IsTableEnd(r)) ++depth;
    else if (IsTableBegin(r)) {
      if (depth == 0) return nullptr;
      --depth;
    } else if (depth == 0 && IsCell(r)) {
      return r;
    }
  }
  return nullptr;
}

// Writes a cell's start tag in one go: attributes go out at once, while CSS collects in the call's
// style text and is written last as a single style attribute. The other attributes of the author
// are read first, because a key found there, such as "width=" or "align=", keeps the generated one
// out of the tag.
void CellStartTag(TableCall* call) {
  RenderContext* c = call->c;
  TableRunState* t = call->t;
  TableLevel& L = call->level();
  const RecordNode* cell = c->run.currentRecord;
  const RecordNode* rowCell = t->rowCell != nullptr ? t->rowCell : cell;
  std::string other;
  bool header = false;
  const RecordNode* attributes = CellAttributes(cell);
  if (attributes != nullptr) {
    other = std::string(ReadHtmlAttributes(attributes).other);
    std::string v;
    // The key is private: it never reaches the tag, even when the font decides.
    if (TakeOption(&other, "VortaTH=", &v) && c->autoTableHeader == 0) header = YesValue(v);
    TrimOther(&other);
  }
  if (c->autoTableHeader != 0) {
    const std::uint8_t* font = LastRunFont(cell);
    // A cell without a text run has no font and is not made a header by this rule.
    header = font != nullptr && FontMatchesSpec(ReadFontId(font), c->autoHeaderFont, c->autoHeaderMask) != 0;
  }
  if (IsTagOpenInScope(c, 0, "</td>", "</tr>", "</table>", nullptr) != 0)
    CloseOpenTags(c, 0, "</td>", CloseRequest{true, true});
  else if (IsTagOpenInScope(c, 0, "</th>", "</tr>", "</table>", nullptr) != 0)
    CloseOpenTags(c, 0, "</th>", CloseRequest{true, true});
  call->style.clear();

  const std::uint32_t mark = FindCellMarkFlags(cell->next);
  const std::uint16_t mode = call->dataTableMode;
  const bool inRow0 = CellRow(rowCell) == 0, inColumn0 = CellColumn(rowCell) == 0;
  // Marks on the cell and the data table mode can make a header too, whatever the attributes or
  // the font said: modes 1 and 2 for the first row, 3 and 4 for the first column.
  header = header || mark != 0 || ((mode == 1 || mode == 2) && inRow0) || ((mode == 3 || mode == 4) && inColumn0);
  if (header) {
    Emit(c, "<th");
    if ((mark & 2) != 0) Emit(c, " scope=\"row\"");
    else if ((mark & 1) != 0) Emit(c, " scope=\"col\"");
  } else {
    Emit(c, "<td");
  }
  L.cellWritten = true;

  const int left = RecordWord(cell, 4), right = RecordWord(cell, 6);
  // Twips to pixels: edges at 1440 and 2880 give 96.
  unsigned px = right > left ? static_cast<unsigned>((right - left) * 96 / 1440) : 0;
  std::uint16_t leftBorder = CellBorder(cell, border_side::kLeft), n = 0;
  if (GetNeighbourCellBorder(c, cell, border_side::kLeft, leftBorder, &n, true) == 0) leftBorder = n;
  // CSS does not count the border in the width, so the left one is taken off; a border as wide as
  // the cell leaves the width alone.
  if (leftBorder < px) px -= leftBorder;
  float percent = 0;
  if (L.fullWidth) {
    // The share of the table's width, or without one the cell's own word measured against 28800:
    // 7200 gives 25 percent.
    if (L.tableWidth != 0) percent = right > left ? 100.0f * static_cast<float>(right - left) / L.tableWidth : 0;
    else if (RecordWord(cell, 8) != 0) percent = 100.0f * RecordWord(cell, 8) / 28800.0f;
  }
  bool hasWidth = true;
  if (CellColumnSpan(cell) > 1) hasWidth = SpannedWidth(call, cell, &px, &percent);

  // Stays 0 unless the width comes from a paragraph definition below, so only such cells get an
  // align attribute.
  std::uint16_t justify = 0;
  bool idWritten = false;
  bool definitionSeen = false;
  // Does two jobs on one pass: finds a width if none is known yet, and writes the attribute
  // record, which ends the pass. The other attributes were taken above, hence the null.
  for (const RecordNode* r = cell->next; r != nullptr && !IsCell(r) && !IsTableEnd(r); r = r->next) {
    if (r->signature == kSigCellAttributes) {
      WriteAttributeRecord(call, r, nullptr, &idWritten);
      break;
    }
    if (hasWidth || definitionSeen || (r->signature != SigPabDefinition && r->signature != SigPabReference)) continue;
    // Set before the lookup, so only the first definition or reference is tried even when it leads
    // nowhere.
    definitionSeen = true;
    const RecordNode* d = r;
    // A reference holds just an id; the margins are in the definition it names, found earlier in
    // the chain.
    if (r->signature == SigPabReference) d = DefinitionBefore(c, r, RemapPabId(c, RecordWord(r, 2)));
    if (d == nullptr) continue;
    const int lm = RecordWord(d, 14), rm = RecordWord(d, 16);
    int twips;
    // Without a usable right margin the right edge of the nearest cell record before the
    // definition takes its place: an edge at 4320 and a left margin of 1440 give 2880 twips, or
    // 192 pixels.
    if (rm <= lm) {
      const RecordNode* before = CellBefore(d);
      twips = before != nullptr ? RecordWord(before, 6) - lm : 1440;  // 1440 twips: 96 pixels
    } else {
      twips = rm - lm;
    }
    px = twips > 0 ? static_cast<unsigned>(twips * 96 / 1440) : 0;
    justify = RecordWord(d, 6);
    hasWidth = true;
  }
  const std::uint8_t flags = CellFlags(cell);
  const char* valign = (flags & cell_flag::kBottom) != 0 ? "bottom" : (flags & cell_flag::kMiddle) != 0 ? "middle" : "top";
  call->style += "vertical-align:";
  call->style += valign;
  call->style += ";";

  const bool sparse = call->flag4(rf4::kSparseTable);
  // A sparse table leaves widths out unless asked to keep them.
  if (hasWidth && !HasOptionKey(other, "width=") && (!sparse || call->flag4(rf4::kSparseByWidth))) {
    const int column = CellColumn(cell);
    // One bit for each of the first 64 columns, in two words of 32: column 35 is bit 3 of the
    // second. A set bit keeps the column in pixels even in a table of full width.
    const std::uint32_t sizing = column < 32 ? RecordLong(L.layout, 12) >> column & 1
                                 : column < 64 ? RecordLong(L.layout, 16) >> (column - 32) & 1 : 0;
    const bool pixels = !L.fullWidth || sizing != 0 || !(percent > 0);
    char text[48];
    if (call->xhtmlPage()) {
      if (pixels) std::snprintf(text, sizeof text, "width:%upx;", px);
      else std::snprintf(text, sizeof text, "width:%2.0f%%;", static_cast<double>(percent));
      call->style += text;
    } else {
      if (pixels) std::snprintf(text, sizeof text, " width='%u'", px);
      else std::snprintf(text, sizeof text, " width='%2.0f%%'", static_cast<double>(percent));
      Emit(c, text);
    }
  }

  const unsigned row = CellRow(cell) + 1u, column = CellColumn(cell) + 1u;
  // The cell that names a column (modes 1 and 2) or a row (modes 3 and 4). In mode 1 the header of
  // the third column gets the id "c3" and the cells below it refer to it with headers='c3'; mode 4
  // does the same with "r" and the row number.
  const bool keyedCell = (mode == 1 || mode == 2) ? inRow0 : inColumn0;
  switch (mode) {
    case 1:
    case 4: {
      const char letter = mode == 1 ? 'c' : 'r';
      const unsigned number = mode == 1 ? column : row;
      if (keyedCell) {
        // An element may have one id, so one from the attribute record goes first, and the
        // generated id is then left out.
        if (!idWritten) {
          EmitFormat(c, " id='%c%u'", letter, number);
          idWritten = true;
        }
      } else if (!HasOptionKey(other, "headers=")) {
        EmitFormat(c, " headers='%c%u'", letter, number);
      }
      break;
    }
    case 2:
    case 3:
      if (keyedCell && !HasOptionKey(other, "scope=")) EmitFormat(c, " scope='%s'", mode == 2 ? "col" : "row");
      break;
    default: break;
  }
  if (!idWritten && call->flag4(rf4::kTagCells)) {
    if (t->level == 1) EmitFormat(c, " id='tbl%u_r%u_c%u'", static_cast<unsigned>(L.tableNumber), row, column);
    else
      EmitFormat(c, " id='n%utbl%u_r%u_c%u'", static_cast<unsigned>(t->level), static_cast<unsigned>(L.tableNumber),
                 row, column);
  }
  std::string imageStyle, imageAttribute;
  // Has to run before the borders, since WriteCellBorders places the image's style ahead of the
  // border text.
  if (!call->flag1(rf1::kStandardFontTags)) PrepareBackgroundImage(call, cell, &imageStyle, &imageAttribute);
  WriteCellBorders(call, cell, imageStyle, imageAttribute, other);
  if (!HasOptionKey(other, "align=") && !sparse && !call->flag1(rf1::kForceParagraphs)) {
    static constexpr const char* kAlign[] = {"", " align='right'", " align='justify'", " align='center'"};
    if (justify >= 1 && justify <= 3) Emit(c, kAlign[justify]);
  }
  if (!HasOptionKey(other, "bgcolor=") && !sparse) WriteCellBackground(call, cell, true);
  // A page of a package has the alignment in its style alone: XHTML 5
  // knows no valign.
  if (CellColumn(cell) != 0 && flags != call->firstCellFlags && !HasOptionKey(other, "valign=") && !sparse &&
      !call->xhtmlPage())
    EmitFormat(c, " valign='%s'", valign);
  if (CellColumnSpan(cell) > 1) EmitFormat(c, " colspan='%d'", CellColumnSpan(cell));
  if (CellRowSpan(cell) > 1) {
    EmitFormat(c, " rowspan='%d'", CellRowSpan(cell));
    // Tells ResumeSpannedCell that the merged cell has really been started; until then it does not
    // go back.
    L.rowSpan = true;
  }
  const std::uint16_t tableFlags = RecordWord(L.begin, 12);
  const bool innerColour = (RecordWord(L.layout, 36) & 1) != 0;
  // The counterpart of the padding in WriteCellBorders, which covers 3D and coloured borders.
  if ((tableFlags & 0x000C) == 0 && !innerColour && (L.spaces[0] != 0 || L.spaces[1] != 0)) {
    char text[64];
    std::snprintf(text, sizeof text, "padding: %6.4fin %6.4fin; ", static_cast<double>(L.spaces[1] / 1440.0f),
                  static_cast<double>(L.spaces[0] / 1440.0f));
    call->style += text;
  }
  const std::uint16_t height = RecordWord(L.layout, 22);
  // Takes 95 percent of the row height before converting, in whole numbers: 1440 gives 1368 and
  // then 91px.
  if (height != 0) call->style += "height:" + std::to_string(height * 95u / 100u * 96u / 1440u) + "px;";
  if (!call->style.empty()) {
    std::string safe;
    // The attribute is written in double quotes, so those inside the text have to be replaced.
    for (char ch : call->style) safe += ch == '"' ? std::string("&quot;") : std::string(1, ch);
    EmitFormat(c, " style=\"%s%s%s\"", c->braceOpen != nullptr ? c->braceOpen : "", safe.c_str(),
               c->braceClose != nullptr ? c->braceClose : "");
    // The same text serves the elements that follow, which must not inherit the cell's style.
    call->style.clear();
  }
  Emit(c, ">");
  // The end tag on the stack has to match the start tag written above, as ClosePreviousCell looks
  // for either kind by name.
  PushTag(c, 0, header ? "</th>" : "</td>");
}

// Paragraph structure, colour and attributes alone show nothing.
bool HoldsContent(const RecordNode* cell) {
  for (const RecordNode* r = cell->next; r != nullptr && !IsCell(r) && !IsTableEnd(r); r = r->next) {
    switch (r->signature) {
      case SigParagraph:
      case SigPabReference:
      case SigPabDefinition:
      case SigColor2:
      case kSigCellAttributes: continue;
      default: return true;
    }
  }
  return false;
}

// A merged cell shows what its covered cells hold, as the editor does:
// their content goes inside it in record order, before its own. Moves to
// the content of the next cell of the span from `from` on that shows
// something; the spanning cell's own content ends the span.
void EnterSpanContent(TableCall* call, const RecordNode* from) {
  RenderContext* c = call->c;
  TableLevel& L = call->level();
  const RecordNode* r = from;
  // Passes over cells outside the span and covered cells that show nothing.
  while (IsCell(r) && r != L.spanHolder && !(InsideSpan(r, L.spanHolder) && HoldsContent(r)))
    r = NextCellOrEnd(c, r);
  // Reaching the spanning cell, or running out of cells, ends the span; the next cell record is
  // then handled normally again.
  if (!IsCell(r) || r == L.spanHolder) L.spanHolder = nullptr;
  c->run.currentRecord = const_cast<RecordNode*>(IsCell(r) ? r->next : r);
}

}  // namespace

bool ResumeSpannedCell(TableCall* call) {
  TableLevel& L = call->level();
  // Needs both a waiting cell and a merged cell already started. Both marks are cleared below, so
  // each waiting cell is returned to once.
  if (L.resumeCell == nullptr || !L.rowSpan) return false;
  call->c->run.currentRecord = const_cast<RecordNode*>(L.resumeCell);
  L.resumeCell = nullptr;
  L.rowSpan = false;
  return true;
}

// Takes the cell record at the cursor and leaves the cursor on the record to go on with, which may
// be the cell's content, a later cell, the table end or null. A cell covered by a merge writes no
// tag of its own: the walk jumps to the merged cell's record, writes its tag, and comes back
// afterwards through the resume cell.
bool HandleCell(TableCall* call) {
  RenderContext* c = call->c;
  TableRunState* t = call->t;
  RecordNode*& cur = c->run.currentRecord;
  TableLevel& L = call->level();
  // A merged cell is still being filled: this record only marks where the next covered cell's
  // content may begin, and no tag is written.
  if (L.spanHolder != nullptr) {
    EnterSpanContent(call, cur);
    return true;
  }
  // Going back can land on the table end, which is not a cell and is left for the next step of the
  // walk.
  if (ResumeSpannedCell(call) && !IsCell(cur)) return true;
  call->style.clear();
  if (call->noTableYet && call->flag2(rf2::kEncapsulateTable) && !t->wrappedWritten && t->level == 0) {
    const RecordNode* begin = cur;
    while (begin != nullptr && !IsTableBegin(begin)) begin = PrevCellOrBegin(c, begin, false);
    if (begin != nullptr) WrapCellRun(call, begin, cur);
  }
  t->rowCell = cur;
  // Only a walk that starts at column 0 can find a whole row without written cells.
  const int remembered = CellColumn(cur) == 0 ? CellRow(cur) : -1;
  const RecordNode* spanning = FindSpanningCell(c, cur);
  if (!SkipHidden(call, &spanning, remembered, true)) return true;
  const RecordNode* rowCell = t->rowCell;
  // The first cell of the table has no cell before it to close.
  if ((CellRow(rowCell) == 0 && CellColumn(rowCell) == 0) || (CellFlags(rowCell) & cell_flag::kCovered) != 0) {
    // A cell covered from above notes the one after it as the place to return to, unless another
    // is already waiting.
    if ((CellFlags(cur) & cell_flag::kVCovered) != 0 && L.resumeCell == nullptr) {
      L.resumeCell = NextCellOrEnd(c, cur);
      L.rowSpan = false;
    }
  } else {
    ClosePreviousCell(call);
  }
  spanning = FindSpanningCell(c, cur);
  // No merged cell claims this one, so it is passed over; a row covered as a whole is still
  // written, empty.
  if (spanning == nullptr) {
    if (CellColumn(cur) == 0 && IsRowWhollyCovered(c, cur)) EmptyRow(call);
    cur = const_cast<RecordNode*>(NextCellOrEnd(c, cur));
    return true;
  }
  if (!SkipHidden(call, &spanning, -1, false)) return true;
  t->rowCell = cur;
  const RecordNode* spanStart = cur;
  // The merged cell's record lies further on than the place where its span begins. The walk jumps
  // there and later resumes behind the span's first cell, or at the table end if no cell follows.
  if (spanning != cur) {
    const RecordNode* next = NextCellOrEnd(c, cur);
    L.resumeCell = next != nullptr ? next : FindTableEnd(c, spanning);
    L.rowSpan = false;
    cur = const_cast<RecordNode*>(spanning);
  }
  // Asked of the remembered cell and not of the cursor, which may have jumped to a record in
  // another row.
  if (IsRowStartCell(c, t->rowCell)) RowStart(call);
  CellStartTag(call);
  // The cell's content starts a container: a paragraph break due from
  // before the table (or from the cell's own first paragraph) writes no
  // line break, in the first cell as in every later one.
  RenderWork* w = call->w;
  // Tables nested deeper than the array holds go without the mark.
  if (w->tableDepth < kMaxTableDepth) w->cellJustOpened[w->tableDepth] = 1;
  w->atContainerStart = 1;
  // Without a jump the content follows directly; otherwise the covered cells are shown first,
  // starting with the one where the span begins.
  if (spanStart == cur) {
    cur = cur->next;
    return true;
  }
  L.spanHolder = cur;
  EnterSpanContent(call, spanStart);
  return true;
}

}  // namespace vorta
