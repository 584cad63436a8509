// Tabbed, caption and click tables: the tab list, the header row drawn
// before each row, and the row attributes that the page's scripts use.
#include <cstdio>
#include <cstring>

#include "foundation/base/options.h"
#include "foundation/elements/properties/record_signatures.h"
#include "render/base/records.h"
#include "render/base/tag_stack.h"
#include "render/base/output_text.h"
#include "render/text/text_run_style.h"
#include "render/table/table_call.h"
#include "render/base/table_nav.h"
#include "render/text/text_convert.h"

namespace vorta {
namespace {

// The signature alone does not make a tab label: the functions below also require bit 0x0002 in
// the word at offset 138.
constexpr std::uint16_t kSigTableLabel = 0xFFE3;

// The tab label text of a label record, or empty.
std::string_view LabelText(const RecordNode* r) {
  if (r == nullptr || r->signature != kSigTableLabel || r->length <= 4 || (RecordWord(r, 138) & 0x0002) == 0) return {};
  const char* text = reinterpret_cast<const char*>(r->data) + 4;
  // The text runs from byte 4 to its null byte, to the end of the record or for 134 bytes, which
  // stops right before the flag word (4 + 134 = 138). The view points into the record's data, so
  // it must not outlive the record.
  const std::size_t limit = std::min<std::size_t>(r->length - 4, 134);
  return std::string_view(text, strnlen(text, limit));
}

// The first tab label of the row that begins at `cell`, before the
// table's next cell or end.
const RecordNode* RowLabel(const RecordNode* cell) {
  // Counting table begins and ends keeps a label inside a nested table from being taken for this
  // row's label. A null cell gives null.
  std::uint32_t depth = 0;
  for (const RecordNode* r = cell != nullptr ? cell->next : nullptr; r != nullptr; r = r->next) {
    if (IsTableBegin(r)) ++depth;
    else if (IsTableEnd(r)) {
      if (depth == 0) return nullptr;
      --depth;
    } else if (depth == 0 && IsCell(r)) {
      // A cell of the same row ends the search as well, so a label that follows the row's second
      // cell is not found from the first.
      return nullptr;
    } else if (depth == 0 && r->signature == kSigTableLabel && (RecordWord(r, 138) & 0x0002) != 0) {
      return r;
    }
  }
  return nullptr;
}

const char* Setting(const RenderContext* c, int index, const char* fallback) {
  const char* v = c->tabColors[index];
  return v != nullptr && v[0] != '\0' ? v : fallback;
}

void WriteLabelText(RenderContext* c, std::string_view text, std::uint32_t breakForm) {
  // The length parameter is 16 bits wide, so the size is capped before the cast. Without the cap,
  // a text of 65536 bytes would wrap to length 0.
  WriteTextAsHtmlAt(c, text.data(), static_cast<std::uint16_t>(std::min<std::size_t>(text.size(), 65000)), 1, 1, 0, 0,
                    breakForm);
}

// A label record is written as it stands, even when its text is empty. Without a record the
// BlankTabLabel option decides: a lookup result of 0 gives the built-in text, an empty value gives
// nothing, and a value such as Untitled is written between escaped angle brackets.
void WriteTableLabel(TableCall* call, const RecordNode* label) {
  RenderContext* c = call->c;
  const std::string_view text = LabelText(label);
  if (label != nullptr) {
    WriteLabelText(c, text, 0);
    return;
  }
  char value[256] = {};
  const char* nbsp = c->nbsp != nullptr ? c->nbsp : "&nbsp;";
  if (GetIndexedOptionValue(c->optionNames, c->optionLengths, c->optionCount, "BlankTabLabel=", value,
                            sizeof value - 1) == 0) {
    EmitFormat(c, "&lt;No%stab%slabel&gt;", nbsp, nbsp);
  } else if (value[0] != '\0') {
    Emit(c, "&lt;");
    WriteLabelText(c, value, 1);
    Emit(c, "&gt;");
  }
}

// Gives the label cell's width in percent, growing with the text: 10 characters give (10 + 3) / 4
// + 15 = 18, and the longest text of 134 gives 49. A row without a label record gets 10.
std::string LabelWidth(const RecordNode* label) {
  const std::string_view text = LabelText(label);
  const int percent = label != nullptr ? static_cast<int>((text.size() + 3) / 4 + 15) : 10;
  return std::to_string(percent);
}

// The label's font: the table's tab font record through the text-run
// style writer, else a fixed span. Returns the stack mark to close to.
const OpenTagEntry* OpenLabelFont(TableCall* call, const char* fallback) {
  RenderContext* c = call->c;
  const RecordNode* font = call->level().tabFont;
  if (font == nullptr || font->length < 52) {
    Emit(c, fallback);
    return nullptr;
  }
  // The mark is the stack top before the style writer runs, so CloseLabelFont closes just what was
  // opened after it.
  const OpenTagEntry* mark = call->w->tags[0];
  TextRunStyleArgs args;
  // The length tests match these reads: 52 bytes leave four from offset 48 on, and 62 leave six
  // from offset 56 on.
  args.font = font->data + 48;
  if (font->length >= 62) args.textProperties = font->data + 56;
  const Status s = WriteTextRunStyle(c, args);
  // A failure is kept in the call's status but does not stop the row; the mark is still returned,
  // so tags already opened get closed.
  if (s != 0) call->status = s;
  return mark;
}

// The caller's usedFont must repeat the test in OpenLabelFont (a font record of at least 52
// bytes). If the two differ, either the fallback span stays open or an end tag is written for a
// span that was never opened.
void CloseLabelFont(TableCall* call, const OpenTagEntry* mark, bool usedFont) {
  RenderContext* c = call->c;
  if (!usedFont) {
    Emit(c, "</span>");
    return;
  }
  std::string text;
  CloseTagsAbove(c, 0, mark, &text);
  Emit(c, text);
}

}  // namespace

// Counts a row at its cell in column 0, so a table of three rows and two columns gives 3, not 6.
// WriteTabList puts this count into its links, so it has to run first.
void CountTableRows(TableCall* call, const RecordNode* layout, TableLevel* next) {
  next->rowCount = 0;
  const RecordNode* begin = layout->next;
  while (begin != nullptr && !IsTableBegin(begin) && !IsCell(begin)) begin = begin->next;
  // A cell met before a table begin, or the end of the chain, means that no table follows the
  // layout record; the count then stays 0.
  if (!IsTableBegin(begin)) return;
  std::uint32_t depth = 0;
  for (const RecordNode* r = begin->next; r != nullptr; r = r->next) {
    if (IsTableBegin(r)) ++depth;
    else if (IsTableEnd(r)) {
      if (depth == 0) return;
      --depth;
    } else if (depth == 0 && IsCell(r) && CellColumn(r) == 0) {
      ++next->rowCount;
    }
  }
  (void)call;
}

void WriteTabList(TableCall* call, const RecordNode* layout, TableLevel* next) {
  RenderContext* c = call->c;
  call->improve();
  // The table is not current yet, so its number is foreseen as the counter plus one. The links
  // work only if the table's rows later carry that same number in their ids.
  const unsigned number = call->t->counter + 1u;
  const bool pseudo = call->flag6(rf6::kPseudoJavaScript);
  const bool hidden = pseudo && call->flag6(rf6::kExpandAll);
  EmitFormat(c, "<div id=\"ttbl%u\"></div><ul class=\"RTTabUL\" %sid=\"tabnav\">", number,
             hidden ? "style='display:none;' " : "");
  next->tabCount = 0;
  const RecordNode* begin = layout->next;
  while (begin != nullptr && !IsTableBegin(begin) && !IsCell(begin)) begin = begin->next;
  std::uint32_t depth = 0;
  // Without a table begin the loop does not run, and the list is closed empty. Nested tables are
  // passed over by depth, so their labels make no tabs here.
  for (const RecordNode* r = IsTableBegin(begin) ? begin->next : nullptr; r != nullptr; r = r->next) {
    if (IsTableBegin(r)) ++depth;
    else if (IsTableEnd(r)) {
      if (depth == 0) break;
      --depth;
    } else if (depth == 0 && r->signature == kSigTableLabel && (RecordWord(r, 138) & 0x0002) != 0) {
      const unsigned tab = ++next->tabCount;
      const unsigned rows = next->rowCount;
      // Both forms hand the page's script the same three numbers: row count, table number, tab.
      // For the third tab of table 2 with 4 rows, that is the class switchTab_4_2_3 or the call
      // switchTab(4, 2, 3).
      if (pseudo)
        EmitFormat(c, "<li id=\"tab%u\"><a href=\"#ttbl%u\" id='t%ulink%u' class=\"switchTab_%u_%u_%u\" ", tab, number,
                   number, tab, rows, number, tab);
      else
        EmitFormat(c, "<li id=\"tab%u\"><a href=\"#ttbl%u\" id='t%ulink%u' onclick=\"switchTab(%u, %u, %u)\" ", tab,
                   number, number, tab, rows, number, tab);
      // The first tab takes the colour pair 5 and 4 and the others 3 and 2, in line with
      // WriteKindRowAttributes, which shows the first row at the start.
      if (tab == 1)
        EmitFormat(c, "%cstyle=\"color:%s;background:%s\">", '\n', Setting(c, 5, "#000000"), Setting(c, 4, "#f7f7f7"));
      else
        EmitFormat(c, "%cstyle=\"color:%s;background:%s;\">", '\n', Setting(c, 3, "#0e0e0e"), Setting(c, 2, "#e0e0e0"));
      WriteLabelText(c, LabelText(r), 0);
      EmitFormat(c, "</a></li>%c", '\n');
    }
  }
  Emit(c, "</ul>");
}

// Each branch opens a style attribute and leaves it open, so that the row height can be added
// before the closing quote at the end. The ids are built from table number and row, the same
// numbers the script calls carry.
void WriteKindRowAttributes(TableCall* call, const RecordNode* cell, const std::string& other) {
  RenderContext* c = call->c;
  const TableLevel& L = call->level();
  const std::uint8_t flags = CellFlags(cell);
  // The bottom flag wins when both flags are set; with neither, the row aligns to the top.
  const char* valign = (flags & cell_flag::kBottom) != 0 ? "bottom" : (flags & cell_flag::kMiddle) != 0 ? "middle" : "top";
  // Cell rows count from 0 while ids and script arguments count from 1, so row 0 becomes row 1,
  // the one that starts visible.
  const unsigned row = CellRow(cell) + 1u, number = L.tableNumber;
  const bool expand = call->flag6(rf6::kExpandAll);
  const char* display = "block";
  if (L.tabbed && call->flag2(rf2::kTabbedTablesInCss)) {
    if (const RecordNode* label = RowLabel(cell)) {
      Emit(c, " title=\"");
      WriteLabelText(c, LabelText(label), 1);
      Emit(c, "\"");
    }
    display = row > 1 && !expand ? "none" : "block";
    EmitFormat(c, " id='ttbl%urow%u' style=\"display:%s;vertical-align:%s;", number, row, display, valign);
  } else if (L.caption) {
    display = row > 1 && call->flag5(rf5::kCaptionTablesInCss) && !expand ? "none" : "block";
    EmitFormat(c, " id='ctbl%urow%u' style=\"display:%s;vertical-align:%s;", number, row, display, valign);
  } else {
    // Unlike the two branches above, this one does not look at the expand flag: with the CSS
    // option set, the rows after the first start hidden in any case.
    const bool css = call->flag5(rf5::kOnClickTablesInCss);
    if (css && call->flag6(rf6::kPseudoJavaScript))
      EmitFormat(c, " class=\"clickTblForward_%u_%u_%u\"", static_cast<unsigned>(L.rowCount), number, row);
    else if (css)
      EmitFormat(c, " onclick=\"clickTblForward(%u,%u,%u)\"", static_cast<unsigned>(L.rowCount), number, row);
    display = row > 1 && css ? "none" : "block";
    EmitFormat(c, " id='ktbl%urow%u' style=\"display:%s;vertical-align:%s;", number, row, display, valign);
  }
  // The height is in twips, 1440 to the inch, and becomes pixels at 96 to the inch: 720 gives
  // 48px. A height among the author's own attributes takes precedence.
  const std::uint16_t height = RecordWord(L.layout, 22);
  if (height != 0 && !HasOptionKey(other, "height=")) EmitFormat(c, "min-height:%upx;", height * 96u / 1440u);
  Emit(c, "\"");
}

void WriteKindHeaderRow(TableCall* call, const RecordNode* cell) {
  RenderContext* c = call->c;
  TableRunState* t = call->t;
  const TableLevel& L = call->level();
  const bool pseudo = call->flag6(rf6::kPseudoJavaScript);
  // The pseudo-script mode asks for a tab row even when the tabs are done in CSS. A table that is
  // both tabbed and captioned gets the tab row when this holds, and the caption row otherwise.
  const bool tabRow = L.tabbed && ((call->flag5(rf5::kPlimTabs) && !call->flag2(rf2::kTabbedTablesInCss)) || pseudo);
  if (!tabRow && !L.caption) return;
  // The label is looked up from the stored row cell when there is one, since RowLabel stops at the
  // next cell and could miss it from a later cell.
  const RecordNode* rowCell = t->rowCell != nullptr ? t->rowCell : cell;
  const RecordNode* label = RowLabel(rowCell);
  // The header row lies outside the table's own cells, so it takes the colour of the enclosing
  // cell one level up. At level 1, or with no colour written there, it is white.
  const std::string outer = t->level > 1 ? TableAt(t, static_cast<std::uint16_t>(t->level - 1)).cellColour : "";
  const std::string paper = outer.empty() ? "#ffffff" : outer;
  const char* nbsp = c->nbsp != nullptr ? c->nbsp : "&nbsp;";
  const std::string width = LabelWidth(label);
  const bool fontTags = call->flag1(rf1::kStandardFontTags);
  // The label's width goes into the label cell's own tag.
  const std::string widthText = fontTags ? " width='" + width + "%'" : " style='width:" + width + "%;'";
  const unsigned row = CellRow(rowCell) + 1u;
  if (tabRow) {
    const char* display = pseudo ? (call->flag6(rf6::kExpandAll) ? "display:block;" : "display:none;") : "";
    EmitFormat(c, "<tr class='RTTabTR' style='padding-top:4px;%s'><td ", display);
    EmitFormat(c, "width='100%%' style='border: none; ' bgcolor='%s'>", paper.c_str());
    // The indent grows with the nesting: 7px at level 1, 12px at level 2.
    EmitFormat(c, "<div style='margin-left: %dpx; position: relative; margin-top: 2px; '><table ", t->level * 5 + 2);
    // The shadow is written only when the CSS3 box feature is on, and falls to the left in
    // right-to-left text.
    const char* shadow = (c->css3Features & render_css3::kBox) == 0 ? ""
                         : call->w->block.rightToLeft != 0     ? "box-shadow:-1px 0px 1px #888888;"
                                                               : "box-shadow:1px 0px 1px #888888;";
    EmitFormat(c,
               "style=\"padding:0;border-spacing:0;border-collapse:collapse;margin-top:2px;margin-left:2px;border-bottom: "
               "none; border-left: 1px solid #000000; border-right: 1px solid #000000; border-top: 1px solid #000000;%s\"",
               shadow);
    Emit(c, "><tr><td");
    // The text holds a single percent sign, so it goes through Emit; EmitFormat would read the
    // sign as the start of a conversion.
    Emit(c, widthText);
    Emit(c, ">");
    const bool usedFont = L.tabFont != nullptr && L.tabFont->length >= 52;
    const OpenTagEntry* mark =
        OpenLabelFont(call, "<span style=\"font-size: 10pt; color: rgb(0,0,0); font-family: sans-serif; \">");
    Emit(c, "<font color=\"#000000\" size=\"4\">&#x2302;</font>");
    WriteTableLabel(call, label);
    Emit(c, nbsp);
    CloseLabelFont(call, mark, usedFont);
    Emit(c, "</td></tr></table></div></td></tr>");
    return;
  }
  EmitFormat(c,
             "<tr class='RTCapTblH' id='ctblh%u_%u' style='vertical-align:top;'><td><table style=\"border:1px solid "
             "#000000;width:100%%;\" bgcolor='%s' ",
             static_cast<unsigned>(L.tableNumber), row, paper.c_str());
  // The inner table's start tag is still open here. Each branch first closes it, then starts the
  // row and leaves the cell tag open for the width that follows. The script numbers are row count,
  // table number and row, as in switchCaption_4_3_2 for row 2 of table 3 with 4 rows.
  if (!call->flag5(rf5::kCaptionTablesInCss))
    Emit(c, "><tr><td");
  else if (pseudo)
    EmitFormat(c, "><tr class=\"switchCaption_%u_%u_%u\"><td", static_cast<unsigned>(L.rowCount),
               static_cast<unsigned>(L.tableNumber), row);
  else
    EmitFormat(c, "><tr onclick=\"switchCaption(%u,%u,%u)\"><td", static_cast<unsigned>(L.rowCount),
               static_cast<unsigned>(L.tableNumber), row);
  EmitFormat(c, " style='width:95%%'>");
  const bool usedFont = L.tabFont != nullptr && L.tabFont->length >= 52;
  const OpenTagEntry* mark = OpenLabelFont(call, "<span style=\"font-size:10pt; color:rgb(0,0,0); font-family:sans-serif;\">");
  WriteTableLabel(call, label);
  CloseLabelFont(call, mark, usedFont);
  // Ends the label cell, adds the narrow second cell, and closes both the inner table and the
  // outer row opened above.
  EmitFormat(c,
             "</td><td style=\"width:5%%;background:#f0f0f0;border-right:1px solid #000000;border-bottom:1px "
             "solid #000000;\">%s</td></tr></table></td></tr>",
             nbsp);
}

}  // namespace vorta
