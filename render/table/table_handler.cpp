/*
 * Walks a linked chain of rich text records and writes the HTML for the tables in it.
 * ProcessXMLTable offers the record at c->run.currentRecord to TableDispatch, which picks a
 * handler by signature; handlers write markup, move that shared cursor and answer whether the loop
 * goes on. A layout record fills the slot one level deeper than the current one, the table begin
 * record then makes that slot current, and the table end record drops back a level. TableRunState
 * carries levels and numbering from call to call, while TableCall holds what one call gathers for
 * its next table.
 */
#include "render/table/table_handler.h"

#include <cstdio>
#include <cstring>

#include "foundation/base/logging.h"
#include "foundation/base/options.h"
#include "foundation/elements/properties/record_signatures.h"
#include "platform/core/log.h"
#include "platform/text/ascii_case.h"
#include "render/base/context_checks.h"
#include "render/base/records.h"
#include "render/base/tag_stack.h"
#include "render/base/text_property.h"
#include "render/base/utilities.h"
#include "render/base/output_text.h"
#include "render/para/paragraph_block.h"
#include "render/links/doclink.h"
#include "render/styles/html_attributes.h"
#include "render/table/table_call.h"
#include "render/base/table_nav.h"
#include "render/text/char_html.h"
#include "render/text/raw_text.h"
#include "render/text/text_convert.h"
#include "richtext/records/chain/core/signatures.h"
#include "script/rendering/render_hooks.h"

namespace vorta {
namespace {

constexpr std::uint16_t kSigBorderInfo = 0xFFFC;
constexpr std::uint16_t kSigHtmlAttributes = 0xFF7A;
constexpr std::uint16_t kSigPassthru = 0xFFCC;
constexpr std::uint16_t kSigHtmlSkipped = 0xFFCD;
constexpr std::uint16_t kSigSkipped = 166;
constexpr std::uint16_t kSigGroupBegin = 221;
constexpr std::uint16_t kSigGroupEnd = 222;

// kOn keeps the loop in ProcessXMLTable running; kReturn ends that call and sets its status back
// to 0.
enum class Step { kOn, kReturn };

// Signatures that TableDispatch hands to TableContent; a record with no case of its own and not
// listed here is stepped over without output.
bool IsTableContent(std::uint16_t s) {
  switch (s) {
    case 129: case 131: case 153: case 0xFF7E: case 0xFF82: case 0xFF85: case 0xFF8F: case 0xFFA9:
    case 0xFFAD: case 0xFFE4: return true;
    default: return false;
  }
}
bool IsRunSignatureOf(const RecordNode* r) { return r->signature == 0xFF85 || r->signature == 0xFFE4; }

// An attribute record's "other" text taken for the next table, its
// caption moved out.
void TakeAttributeRecord(TableCall* call, const RecordNode* record) {
  std::string other(ReadHtmlAttributes(record).other);
  std::string caption;
  if (TakeOption(&other, "Caption=", &caption)) {
    call->caption = caption;
    call->hasCaption = true;
  }
  // Text that TrimOther rejects is dropped whole, and an empty call->other also leaves
  // FindRecordsBefore free to take a record if attributes is still null.
  if (!TrimOther(&other)) other.clear();
  call->other = other;
  call->attributes = record;
}

// Records the backward walk in CloseBeforeTable may step over. A run record passes only at length
// 8; a run of any other length stops the walk.
bool Wanted(std::uint16_t s, const RecordNode* r) {
  static constexpr std::uint16_t kPassed[] = {0xFF68, 129, 0xFF82, 166, 188, 0xFFFC, 0xFFFB, 0xFF5C, 0xFF7A, 221, 222};
  for (std::uint16_t k : kPassed)
    if (s == k) return true;
  return IsRunSignatureOf(r) && r->length == 8;
}

// Closes an open division or paragraph before the table.
void CloseBeforeTable(TableCall* call, const RecordNode* begin, bool leftOut) {
  RenderContext* c = call->c;
  const RecordNode* stop = begin->previous;
  const RecordNode* layoutOnWay = nullptr;
  while (stop != nullptr && Wanted(stop->signature, stop)) {
    // The walk goes backward, so the first layout record met is the one nearest the table, and
    // later matches must not replace it.
    if (stop->signature == SigTableExtension && layoutOnWay == nullptr) layoutOnWay = stop;
    stop = stop->previous;
  }
  const bool atReference = stop != nullptr && stop->signature == SigPabReference;
  // Division and paragraph are alternatives: an open paragraph is looked at only when no division
  // is open.
  if (IsTagOpen(c, 0, "</div>", false) != 0) {
    const TableLevel& outer = call->level();
    // The level has not been raised yet, so this still reads the enclosing table. Its division
    // stays open when that table is tabbed and written in CSS.
    const bool inCssTabs = call->t->level > 0 && outer.tabbed && call->flag2(rf2::kTabbedTablesInCss);
    const bool sectionDiv = call->flag2(rf2::kSectionsInCss) && IsTagOpen(c, 0, "</div>", true) != 0 &&
                            GetOpenTagValue(c, 0, "</div>", true) != 0;
    if (!inCssTabs && !sectionDiv && !atReference)
      CloseOpenTags(c, 0, "</div>", CloseRequest{true, true, false, false, true});
  } else if (IsTagOpen(c, 0, "</p>", false) != 0) {
    // Set before FindRecordsBefore runs, which fills t->layout only while it is null.
    if (layoutOnWay != nullptr) call->t->layout = layoutOnWay;
    if (atReference) {
      if (!leftOut) WriteLineBreak(c, true, false);
      call->level().cellWritten = false;
    }
    CloseOpenTags(c, 0, "</p>", CloseRequest{true, true});
  }
}

// Finds the attribute and border records before the table.
void FindRecordsBefore(TableCall* call, const RecordNode* begin) {
  // Going backward with null checks means the nearest record of each sort wins, and one already
  // met by TableDispatch is kept. The walk stops at a layout, paragraph reference or run record,
  // so it does not pick up records lying before that.
  for (const RecordNode* r = begin->previous; r != nullptr; r = r->previous) {
    if (r->signature == SigTableExtension) {
      if (call->t->layout == nullptr) call->t->layout = r;
      return;
    }
    if (r->signature == SigPabReference || IsRunSignatureOf(r)) return;
    if (r->signature == kSigBorderInfo && call->borderInfo == nullptr) call->borderInfo = r;
    if (r->signature == kSigHtmlAttributes && call->attributes == nullptr && call->other.empty())
      TakeAttributeRecord(call, r);
  }
}


void WriteColumnGroup(TableCall* call, const TableLevel& L) {
  // A missing or zero first width writes no column group at all.
  if (L.columnWidths.empty() || L.columnWidths[0] == 0) return;
  RenderContext* c = call->c;
  const bool percent = (RecordWord(L.begin, 12) & 0x0001) != 0 || (RecordLong(L.layout, 4) & 0x01) != 0;
  const char* closer = c->dialect == render_dialect::kXhtml ? " /" : "";
  Emit(c, "<colgroup>");
  for (std::uint16_t width : L.columnWidths) {
    // The list ends at the first column without a width, because a later one would land on the
    // wrong column: widths 1440, 0, 2880 give a single col.
    if (width == 0) break;
    // A table of no width cannot give shares: its columns keep pixels.
    if (percent && L.tableWidth != 0)
      EmitFormat(c, "<col style=\"width:%u%%;\"%s>", static_cast<unsigned>(width * 100u / L.tableWidth), closer);
    else
      EmitFormat(c, "<col style=\"width:%upx;\"%s>", static_cast<unsigned>(width * 96u / 1440u), closer);
  }
  Emit(c, "</colgroup>");
}

Step TableBegin(TableCall* call) {
  RenderContext* c = call->c;
  TableRunState* t = call->t;
  RecordNode*& cur = c->run.currentRecord;
  // The cursor's address is passed on below, so the begin record is kept apart for everything that
  // reads it later.
  RecordNode* begin = cur;
  call->noTableYet = false;
  call->style.clear();
  call->authorStyle = false;
  const bool leftOut = AllTablePabsEmitted(c, &cur) != 0;
  CloseBeforeTable(call, begin, leftOut);
  if (leftOut) return Step::kOn;
  // Tested before the level is raised, so the deepest level stays below kMaxTableNesting. A
  // refused table leaves the level unchanged.
  if (t->level + 1 >= kMaxTableNesting) {
    // Too deep to render: the table is passed over whole.
    call->w->handlerStatus = kRenderFailed;
    LogMessage(kRenderFailed, "Renderer: table nested %u deep not rendered", static_cast<unsigned>(t->level + 1));
    const RecordNode* first = FirstCellOf(begin);
    const RecordNode* end = first != nullptr ? FindTableEnd(c, first) : nullptr;
    // Without a cell or a table end the cursor becomes null, which ends the loop in
    // ProcessXMLTable.
    cur = end != nullptr ? end->next : nullptr;
    return Step::kOn;
  }
  // Copied by value because L below names the same slot and is cleared before the values are put
  // back.
  const TableLevel ahead = TableAt(t, t->level + 1);
  ++t->level;
  call->w->tableDepth = t->level;
  TableLevel& L = TableAt(t, t->level);
  L = TableLevel{};
  L.caption = ahead.caption, L.click = ahead.click, L.tabbed = ahead.tabbed;
  L.rowCount = ahead.rowCount, L.tabFont = ahead.tabFont;
  L.tableNumber = ++t->counter;
  L.begin = begin;
  L.spaces[0] = RecordWord(begin, 8);
  L.spaces[1] = RecordWord(begin, 10);
  if (t->level < kMaxTableDepth) call->w->block.tabbedTable[t->level] = L.tabbed ? 1 : 0;
  FindRecordsBefore(call, begin);
  L.layout = t->layout;
  // The layout belongs to one table; left in place, it would also be used by the next table that
  // has none.
  t->layout = nullptr;
  // Clears the slot for a nested table, so one without its own layout record does not start as
  // tabbed, caption or click.
  TableAt(t, t->level + 1) = TableLevel{};

  // The first row's column widths.
  bool firstRowCovered = false;
  // Starting limits are reversed so that the first cell replaces both. Cells at 0 to 1440 and 1440
  // to 4320 give widths 1440 and 2880 and a table width of 4320; with no cells the test after the
  // loop fails and no width is set.
  std::uint16_t lowLeft = 0xFFFF, highRight = 0;
  for (const RecordNode* cell = FirstCellOf(begin); IsCell(cell) && CellRow(cell) == 0;
       cell = NextCellOrEnd(c, cell)) {
    const std::uint16_t left = RecordWord(cell, 4), right = RecordWord(cell, 6);
    const std::uint8_t column = CellColumn(cell);
    if (column < kMaxTableColumns) {
      // Columns skipped by the cells are filled with 0, which WriteColumnGroup takes as the end of
      // the list.
      if (L.columnWidths.size() <= column) L.columnWidths.resize(column + 1u, 0);
      // Edges that are equal or reversed give 0 instead of wrapping round in 16 bits.
      L.columnWidths[column] = right > left ? static_cast<std::uint16_t>(right - left) : 0;
    }
    if ((CellFlags(cell) & cell_flag::kHCovered) != 0) firstRowCovered = true;
    if (left < lowLeft) lowLeft = left;
    if (right > highRight) highRight = right;
  }
  if (highRight > lowLeft) L.tableWidth = static_cast<std::uint16_t>(std::min(highRight - lowLeft, 28800));
  const std::uint16_t flags = RecordWord(begin, 12);
  L.fixedLayout = (flags & 0x0001) == 0 && !firstRowCovered;

  // Alignment wrapper.
  const bool xhtml = call->xhtmlPage();
  const char* wrapper = nullptr;
  // On an XHTML page the right-align bit alone gives no wrapper, but the centre bit is still
  // tested after it.
  if ((flags & 0x0020) != 0 && !xhtml) wrapper = "<div align='right'>";
  else if ((flags & 0x1000) != 0)
    wrapper = xhtml ? "<div style='margin-left:auto;margin-right:auto;width: 94%;'>" : "<div align='center'>";
  if (wrapper != nullptr) {
    // Open blocks are closed first so that the wrapper does not end up inside them; a div is not
    // allowed within a p.
    if (IsTagOpen(c, 0, "</div>", true) != 0) CloseOpenTags(c, 0, "</div>", CloseRequest{true, true});
    if (IsTagOpen(c, 0, "</p>", true) != 0) CloseOpenTags(c, 0, "</p>", CloseRequest{true, true});
    Emit(c, wrapper);
    PushTag(c, 0, "</div>");
    L.alignWrapper = true;
  }

  Emit(c, "<table");
  // A tag may carry one id only. Caption is tested before click, the attribute writer gets the
  // flag by address, and the numbered id comes last.
  bool idWritten = false;
  if (L.caption) {
    EmitFormat(c, " class='RTCapTbl' id='ctbl%u'", static_cast<unsigned>(L.tableNumber));
    idWritten = true;
  } else if (L.click) {
    EmitFormat(c, " class='RTClkTbl' id='ktbl%u'", static_cast<unsigned>(L.tableNumber));
    idWritten = true;
  }
  std::string mode;
  call->dataTableMode = 0;
  if (TakeOption(&call->other, "VortaDataTable=", &mode)) {
    const long value = std::strtol(mode.c_str(), nullptr, 10);
    // Values outside 0 to 4 count as 0, as does text that is not a number: "3" stays 3, "7"
    // becomes 0.
    call->dataTableMode = value >= 0 && value <= 4 ? static_cast<std::uint16_t>(value) : 0;
  }
  TrimOther(&call->other);
  if (call->attributes != nullptr) WriteAttributeRecord(call, call->attributes, &call->other, &idWritten);
  if (!idWritten && call->flag4(rf4::kTagTables)) {
    // Table number 3 gets the id tbl3 at level 1 and n2tbl3 at level 2.
    if (t->level == 1) EmitFormat(c, " id='tbl%u'", static_cast<unsigned>(L.tableNumber));
    else EmitFormat(c, " id='n%utbl%u'", static_cast<unsigned>(t->level), static_cast<unsigned>(L.tableNumber));
  }
  WriteTableWidthsAndBorders(call, begin);
  Emit(c, ">");
  // Registers the closing tag that TableEnd later asks CloseOpenTags for.
  PushTag(c, 0, "</table>");
  cur = begin->next;
  // Used up by this table; a later table in the same call finds its own through FindRecordsBefore.
  call->other.clear();
  call->attributes = nullptr;
  call->borderInfo = nullptr;
  // HTML wants the caption first inside the table, ahead of the column group.
  if (call->hasCaption) {
    Emit(c, "<caption>");
    // The length is passed in 16 bits, so it is capped: 70000 would otherwise wrap to 4464.
    WriteTextAsHtmlAt(c, call->caption.data(), static_cast<std::uint16_t>(std::min<std::size_t>(call->caption.size(), 65000)),
                      0, 0, 0, 0, 0);
    Emit(c, "</caption>");
    call->caption.clear();
    call->hasCaption = false;
  }
  WriteColumnGroup(call, L);
  return Step::kOn;
}

Step TableEnd(TableCall* call) {
  RenderContext* c = call->c;
  TableRunState* t = call->t;
  RecordNode*& cur = c->run.currentRecord;
  TableLevel& L = call->level();
  // When a spanned cell is resumed, the table is not finished and its level must stay.
  if (ResumeSpannedCell(call)) return Step::kOn;
  L.spanHolder = nullptr;
  if (t->level == 0) {
    // An end whose begin was not rendered.
    cur = cur->next;
    return Step::kReturn;
  }
  CloseListsInScope(c, "</table>", "</tr>");
  if (call->flag3(rf3::kFillEmptyCells) && L.cellWritten) {
    WriteLineBreak(c, true, false);
    L.cellWritten = false;
  }
  CloseOpenTags(c, 0, "</table>", CloseRequest{true, true, false, true, false});
  // The wrapper was opened outside the table, so it is closed after it. L still names this level
  // here, before the level drops.
  if (L.alignWrapper) CloseOpenTags(c, 0, "</div>", CloseRequest{true, true});
  L.alignWrapper = false;
  --t->level;
  call->w->tableDepth = t->level;
  if (t->level + 1u < kMaxTableDepthSlots) call->w->para.currentCells[t->level + 1] = nullptr;
  cur = cur->next;
  return Step::kReturn;
}

Step LayoutRecord(TableCall* call) {
  RenderContext* c = call->c;
  TableRunState* t = call->t;
  RecordNode* layout = c->run.currentRecord;
  t->layout = layout;
  TableLevel& next = TableAt(t, t->level + 1);
  // A record of 20 bytes or fewer has no byte at offset 20 and counts as kind 0.
  const std::uint8_t kind = layout->length > 20 ? layout->data[20] : 0;
  const std::uint32_t flags = RecordLong(layout, 4);
  // Kind 4 is tabbed outright; kind 5 only with bit 0x80 set or the expand-all flag on.
  next.tabbed = kind == 4 || (kind == 5 && ((flags & 0x80) != 0 || call->flag6(rf6::kExpandAll)));
  next.caption = kind == 8;
  next.click = kind == 1;
  next.tabFont = nullptr;
  // The search stops at the first table begin or cell, so tab data inside a table is not taken.
  for (const RecordNode* r = layout->next; r != nullptr && !IsTableBegin(r) && !IsCell(r); r = r->next)
    if (r->signature == SigTableTabData) {
      next.tabFont = r;
      break;
    }
  if (RecordLong(layout, 12) != 0 || RecordLong(layout, 16) != 0) call->improve();
  if (next.tabbed && call->flag2(rf2::kTabbedTablesInCss)) {
    // The row count goes into the next level's slot, from which TableBegin carries it over to the
    // table.
    CountTableRows(call, layout, &next);
    WriteTabList(call, layout, &next);
  } else if ((next.caption && call->flag5(rf5::kCaptionTablesInCss)) ||
             (next.click && call->flag5(rf5::kOnClickTablesInCss))) {
    call->improve();
    CountTableRows(call, layout, &next);
  }
  c->run.currentRecord = layout->next;
  return Step::kOn;
}

Step TableContent(TableCall* call) {
  RenderContext* c = call->c;
  RecordNode*& cur = c->run.currentRecord;
  const RecordNode* before = cur;
  const Status s = ProcessXMLStream(c, call->kind != 0 ? call->kind : SigTableBegin,
                                    static_cast<std::uint16_t>(call->nesting + 1), 0);
  if (s != 0) call->status = s;
  if (cur == nullptr) return Step::kReturn;
  // The content walk took no record: a handler that failed ends the walk
  // there, as it does outside tables; any other record is passed over.
  // Offering the same record again would never end.
  if (cur == before) {
    if (call->w->handlerStatus != 0) return Step::kReturn;
    cur = cur->next;
    return Step::kOn;
  }
  // Looks back at the record just passed: if it closed the construct this call was made for, the
  // call is over too. Outermost calls and kind 0xFFAD carry on.
  const RecordNode* p = cur->previous;
  if (call->kind != 0 && call->kind != 0xFFAD && call->nesting > 0 && p != nullptr && p->signature == kSigGroupEnd &&
      SameRecordKind(call->kind, ConstructOf(p)))
    return Step::kReturn;
  return Step::kOn;
}

Step TableDispatch(TableCall* call) {
  RenderContext* c = call->c;
  RenderWork* w = call->w;
  RecordNode*& cur = c->run.currentRecord;
  const std::uint16_t s = cur->signature;
  const std::uint16_t debug = GetDebugLevel(c->run.session);
  switch (s) {
    case SigTableExtension: return LayoutRecord(call);
    case kSigBorderInfo:
      call->borderInfo = cur;
      cur = cur->next;
      return Step::kOn;
    case kSigHtmlAttributes:
      // Only records ahead of the call's first table are taken here; after that FindRecordsBefore
      // looks for them from the table itself.
      if (call->noTableYet) TakeAttributeRecord(call, cur);
      cur = cur->next;
      return Step::kOn;
    case SigTableBegin:
    case SigTableBegin2: return TableBegin(call);
    case SigTableCell:
    case SigTableCell2: return HandleCell(call) ? Step::kOn : Step::kReturn;
    case SigTableEnd:
    case SigTableEnd2: return TableEnd(call);
    case 0xFF91:
    case 0xFF92: {
      if (debug > 2) LogMessage(0, "PrXMLTbl - About to ProcessXMLDoclink");
      const Status st = ProcessXMLDoclink(c, call->kind, call->nesting, 1, 0);
      if (debug > 2) LogMessage(0, "PrXMLTbl - Done with ProcessXMLDoclink");
      if (st != 0) {
        w->handlerStatus = st;
        LogMessage(st, "Renderer: doclink not rendered");
      }
      // Steps over a doclink record the cursor still stands on, so that it is not offered again. A
      // failure is noted in handlerStatus and the table goes on.
      if (cur != nullptr && (cur->signature == 0xFF91 || cur->signature == 0xFF92)) cur = cur->next;
      return Step::kOn;
    }
    case kSigPassthru: {
      char value[8] = {};
      if (GetIndexedOptionValue(c->optionNames, c->optionLengths, c->optionCount, "SkipPassthru=", value,
                                sizeof value) != 0 &&
          AsciiEqualNoCase(value, "Yes")) {
        cur = cur->next;
        return Step::kOn;
      }
      const Status st = RenderPassthruHtml(c, call->kind);
      if (st != 0) call->status = st;
      return cur == nullptr ? Step::kReturn : Step::kOn;
    }
    case kSigTextPropertyBegin: {
      BeginTextProperty(c, RecordLong(cur, 4));  // a failure never ends the table
      cur = cur->next;
      return Step::kOn;
    }
    case kSigTextPropertyEnd:
      w->textPropertyActive = 0;
      cur = cur->next;
      return Step::kOn;
    case kSigHtmlSkipped:
    case kSigSkipped: cur = cur->next; return Step::kOn;
    case kSigGroupBegin:
      // A nested layout group gets its own ProcessXMLTable call, one nesting level deeper; other
      // groups go through the content walk.
      if (ConstructOf(cur) == SigTableExtension) {
        const Status st = ProcessXMLTable(c, SigTableExtension, static_cast<std::uint16_t>(call->nesting + 1));
        if (st != 0) call->status = st;
        return cur == nullptr ? Step::kReturn : Step::kOn;
      }
      return TableContent(call);
    case kSigGroupEnd: {
      // Read before the cursor moves. A call entered at a layout group carries on past the end of
      // that group to reach the table after it; any other group end finishes the call.
      const std::uint16_t ended = ConstructOf(cur);
      cur = cur->next;
      return call->enteredAtLayout && ended == SigTableExtension ? Step::kOn : Step::kReturn;
    }
    default:
      if (IsTableContent(s)) return TableContent(call);
      cur = cur->next;
      return Step::kOn;
  }
}

}  // namespace

Status ProcessXMLTable(RenderContext* c, std::uint16_t kind, std::uint16_t nesting) {
  RenderWork* w = RunWork(c);
  TableRunState* t = RunTables(c);
  if (w == nullptr || t == nullptr) return kRenderNoMemory;
  TableCall call;
  call.c = c, call.w = w, call.t = t, call.kind = kind, call.nesting = nesting;
  RecordNode*& cur = c->run.currentRecord;
  const std::uint16_t debug = GetDebugLevel(c->run.session);
  if (debug > 2 && cur != nullptr)
    LogMessage(0, "PrXMLTbl IN - Record #%ld record_type=%ld Nesting_level=%d, Table nesting at %d",
               static_cast<long>(cur->recordNumber), static_cast<long>(cur->signature), nesting, t->level);
  // The group begin must be stepped over here; left under the cursor, TableDispatch would call
  // this function on the same record again without end.
  if (cur != nullptr && cur->signature == kSigGroupBegin && ConstructOf(cur) == SigTableExtension) {
    call.enteredAtLayout = true;
    cur = cur->next;
  }
  while (call.status == 0 && cur != nullptr && !PastLast(c, cur) && w->outputStatus == 0 && c->run.overflow == 0) {
    if (TableDispatch(&call) == Step::kReturn) {
      call.status = 0;
      break;
    }
  }
  if (debug > 2) {
    if (cur != nullptr)
      LogMessage(0, "PrXMLTbl OUT - Record #%ld record_type=%ld Nesting_level=%d, Table nesting at %d",
                 static_cast<long>(cur->recordNumber), static_cast<long>(cur->signature), nesting, t->level);
    else
      LogMessage(0, "PrXMLTbl OUT - Nesting_level=%d, Table nesting at %d", nesting, t->level);
  }
  // Overflow outranks the call's own status and is reported even after a kReturn has cleared it.
  if (c->run.overflow != 0) return kRenderNoMemory;
  return call.status;
}

}  // namespace vorta
