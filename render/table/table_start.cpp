// The table start tag's widths, borders, spacing, margins, direction and
// style, and the start tag of a wrapped cell run.
#include <algorithm>
#include <cstring>

#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/elements/properties/record_signatures.h"
#include "render/base/records.h"
#include "render/base/tag_stack.h"
#include "render/base/output_text.h"
#include "render/styles/border_style.h"
#include "render/styles/html_attributes.h"
#include "render/table/table_call.h"
#include "render/base/table_nav.h"

namespace vorta {
namespace {


// Returns the border style as a string of its own, taken from the session's scratch text, where
// WriteBorderStyle leaves it. The result is empty without a border record or a session, and
// callers take empty as no border of its own.
std::string BorderText(TableCall* call, const RecordNode* borderInfo) {
  if (borderInfo == nullptr) return {};
  KeldoSession* s = call->c->run.session;
  if (s == nullptr) return {};
  WriteBorderStyle(borderInfo, call->c, 0);
  std::string text(s->ScratchText, strnlen(s->ScratchText, sizeof s->ScratchText));
  while (!text.empty() && text.front() == ' ') text.erase(text.begin());
  return text;
}

// The attributes have one value for both opposite sides, so the larger one is used: top 10 and
// bottom 4 give a vspace of 10. A pair of zeros writes nothing.
void WriteMargins(TableCall* call, const RecordNode* borderInfo) {
  if (borderInfo == nullptr || call->xhtmlPage()) return;
  const int top = RecordWord(borderInfo, 36), left = RecordWord(borderInfo, 38);
  const int bottom = RecordWord(borderInfo, 40), right = RecordWord(borderInfo, 42);
  if (top + bottom != 0) EmitFormat(call->c, " vspace=\"%d\"", std::max(top, bottom));
  if (left + right != 0) EmitFormat(call->c, " hspace=\"%d\"", std::max(left, right));
}

// An EPUB page's tables take no spacing attributes (an EPUB 3 reader
// refuses them): the style alone carries the spacing there.
void SpacingDefaults(TableCall* call) {
  const bool attributes = !call->xhtmlPage();
  // The author's own cellspacing holds back both the attribute and the CSS default. The CSS part
  // is only gathered here, so the style attribute has to be written after this call.
  if (!HasOptionKey(call->other, "cellspacing=")) {
    if (attributes) Emit(call->c, " cellspacing='0'");
    call->style += "border-spacing:0;";
  }
  if (attributes && !HasOptionKey(call->other, "cellpadding=")) Emit(call->c, " cellpadding='0'");
}

// Reads the border from the record right after the table begin; if that is not a cell, the width
// is taken as 1.
std::uint16_t FirstTopBorder(const RecordNode* begin) {
  const RecordNode* first = begin != nullptr ? begin->next : nullptr;
  if (!IsCell(first)) return 1;
  return CellBorder(first, border_side::kTop);
}

constexpr char kFixedLayout[] = "table-layout:fixed; overflow-wrap:break-word;";

// Adds the collapse, layout and border properties to the gathered style. With no borders at all,
// only the fixed layout is added. Once an author style is present, a property is added only if the
// style does not have it yet, because a later declaration would override the author's.
void AppendStyleText(TableCall* call, const TableLevel& L, const std::string& border, bool borderInfo) {
  std::string& s = call->style;
  const bool noBorders = L.noCellBorders && border.empty();
  if (noBorders) {
    if (L.fixedLayout) s += kFixedLayout;
    return;
  }
  if (!call->authorStyle) {
    if (!borderInfo) s += "border-collapse:collapse;";
    if (L.fixedLayout) s += kFixedLayout;
    s += border;
    return;
  }
  if (!borderInfo && HasCssProperty(s.c_str(), "border-collapse") == 0) s += "border-collapse:collapse;";
  if (L.fixedLayout && HasCssProperty(s.c_str(), "table-layout") == 0) s += kFixedLayout;
  if (HasCssProperty(s.c_str(), "border") == 0) s += border;
}

}  // namespace

// Attributes go straight to the output while CSS properties gather in the call's style, which is
// written once at the end. The start tag must therefore still be open on entry, and it is left
// open on return.
void WriteTableWidthsAndBorders(TableCall* call, const RecordNode* begin) {
  RenderContext* c = call->c;
  TableRunState* t = call->t;
  TableLevel& L = call->level();
  const std::uint16_t flags = RecordWord(begin, 12);
  const std::uint32_t layoutFlags = RecordLong(L.layout, 4);
  const bool fontTags = call->flag1(rf1::kStandardFontTags);
  const bool otherWidth = HasOptionKey(call->other, "width=");

  // Full width comes from the table begin's own flag, or from the layout record's flags unless all
  // its column bits are set.
  L.fullWidth = (flags & 0x0001) != 0 ||
                (L.layout != nullptr && (layoutFlags & 0x41) != 0 && !AllColumnBitsSet(L.layout));
  // The level stays marked as full width even when the width is not written, so the width in twips
  // below is left out too.
  if (L.fullWidth && !call->flag2(rf2::kHideFullPercent) && !otherWidth) {
    if (fontTags) Emit(c, " width='100%'");
    else if (HasCssProperty(call->style.c_str(), "width") == 0) call->style += "width:100%;";
  }
  if (call->flag1(rf1::kGmail)) {
    call->style = "margin-left:1px;";
    call->improve();
  }
  if (L.tableWidth != 0 && !L.fullWidth) {
    // Twips become pixels at 96 to the inch: 7200 gives 480.
    const unsigned px = L.tableWidth * 96u / 1440u;
    if (fontTags) EmitFormat(c, " width='%u'", px);
    else if (HasCssProperty(call->style.c_str(), "width") == 0) call->style += "width:" + std::to_string(px) + "px;";
  }
  if (call->flag1(rf1::kRoundtrip) && (layoutFlags & 0x10) != 0) call->style += "--dompretable:v4spacing;";

  // Border survey over the table's own cells.
  const bool sparse = call->flag4(rf4::kSparseTable);
  const bool cssBorders = call->flag1(rf1::kCssBorders);
  // Both flags start true and the survey can only clear them; a sparse table or one without CSS
  // borders skips it and keeps both true.
  bool allSingle = true, noBorders = true;
  if (!sparse && cssBorders) {
    for (const RecordNode* cell = FirstCellOf(begin); IsCell(cell); cell = NextCellOrEnd(c, cell)) {
      auto w = CellBorders(cell);  // left, right, top, bottom
      std::uint16_t n = 0;
      // When the neighbour lookup returns 0, its border replaces the cell's own value for the
      // shared edge.
      if (GetNeighbourCellBorder(c, cell, border_side::kLeft, w[0], &n, false) == 0) w[0] = n;
      if (CellColumnSpan(cell) == 1 && GetNeighbourCellBorder(c, cell, border_side::kBottom, w[3], &n, false) == 0)
        w[3] = n;
      // Borders that are all 1 keep allSingle, and borders that are all 0 keep noBorders. A mix of
      // 0 and 1 clears both, which leads to the general branch below.
      for (std::uint16_t v : w) {
        if (v != 1) allSingle = false;
        if (v != 0) noBorders = false;
      }
    }
  }
  L.noCellBorders = noBorders;
  L.borderMode = noBorders ? border_mode::kNone : border_mode::kNormal;

  if (!sparse) {
    const bool otherBorder = HasOptionKey(call->other, "border=");
    if (!otherBorder && allSingle) {
      // Without CSS borders, a plain border attribute carries the width; nothing is added to the
      // style.
      if (!cssBorders) {
        EmitFormat(c, " border='%u'", static_cast<unsigned>(FirstTopBorder(begin)));
      } else {
        SpacingDefaults(call);
        const std::string border = BorderText(call, call->borderInfo);
        // A border text counts as author style, so AppendStyleText checks for each property before
        // adding it.
        if (!border.empty()) call->authorStyle = true;
        if (!L.noCellBorders || border.find("border=") != std::string::npos) {
          L.borderMode = border_mode::kSingle;
        } else if (call->xhtmlPage()) {
          if (HasCssProperty(call->style.c_str(), "width") == 0) call->style += "border:none;";
        } else {
          Emit(c, " border='0'");
        }
        WriteMargins(call, call->borderInfo);
        AppendStyleText(call, L, border, call->borderInfo != nullptr);
      }
    } else if (cssBorders) {
      SpacingDefaults(call);
      const std::string border = BorderText(call, call->borderInfo);
      if (!border.empty()) call->authorStyle = true;
      if (RecordWord(call->borderInfo, 8) == 0 && border.find("border=") == std::string::npos &&
          (L.noCellBorders || !allSingle))
        call->style += "border:none;";
      AppendStyleText(call, L, border, call->borderInfo != nullptr);
      WriteMargins(call, call->borderInfo);
    }
  }
  // Direction is inherited in HTML, so once a right-to-left table has been met in the run, later
  // left-to-right tables state theirs explicitly.
  if ((flags & 0x0010) != 0) {
    Emit(c, " dir='rtl'");
    t->rightToLeftMet = true;
  } else if (c->run.forceDirection != 0 || t->rightToLeftMet) {
    Emit(c, " dir='ltr'");
  }
  WriteStyleAttribute(call);
}

// Opens a table around cells, working on level 0, the entry kept for content outside tables. It
// first looks back for the border and attribute records, then writes the whole start tag and puts
// the end tag on the stack.
void WrapCellRun(TableCall* call, const RecordNode* begin, const RecordNode* cell) {
  RenderContext* c = call->c;
  TableRunState* t = call->t;
  TableLevel& L = TableAt(t, 0);
  // Going backwards, the first record of each kind is the nearest one, and it wins over earlier
  // ones. The walk stops at a record that bounds the table's own properties.
  for (const RecordNode* r = begin->previous; r != nullptr; r = r->previous) {
    if (r->signature == SigTableExtension || r->signature == 221 || r->signature == 222 || r->signature == 0xFF85 ||
        r->signature == 0xFFE4)
      break;
    if (r->signature == 0xFFFC && call->borderInfo == nullptr) call->borderInfo = r;
    if (r->signature == 0xFF7A && call->attributes == nullptr && call->other.empty()) {
      call->attributes = r;
      std::string other(ReadHtmlAttributes(r).other);
      if (TrimOther(&other)) call->other = other;
    }
  }
  // Style left from earlier gathering is dropped, so the new table does not inherit it.
  call->style.clear();
  Emit(c, "<table");
  bool id = false;
  if (call->attributes != nullptr) WriteAttributeRecord(call, call->attributes, &call->other, &id);
  // The numbered id is written only when the attribute record has none, as an element may carry
  // just one.
  if (!id) EmitFormat(c, " id='tbl%u'", static_cast<unsigned>(L.tableNumber));
  const RecordNode* before = begin->previous;
  // An extension record directly before the begin supplies the full-width flags; otherwise the
  // begin record gives both the width flag and the spaces.
  if (before == nullptr || before->signature != SigTableExtension) {
    L.fullWidth = (RecordWord(begin, 12) & 0x0001) != 0;
    L.spaces[0] = RecordWord(begin, 8);
    L.spaces[1] = RecordWord(begin, 10);
  } else {
    L.fullWidth = (RecordLong(before, 4) & 0x41) != 0;
  }
  const bool sparse = call->flag4(rf4::kSparseTable);
  const bool cssBorders = call->flag1(rf1::kCssBorders);
  // A sparse table gets the full width only when kSparseByWidth is set as well.
  if (L.fullWidth && !HasOptionKey(call->other, "width=") && !call->flag2(rf2::kHideFullPercent) &&
      !(sparse && !call->flag4(rf4::kSparseByWidth))) {
    if (call->flag1(rf1::kStandardFontTags)) Emit(c, " width='100%'");
    else call->style += "width:100%;";
  }
  std::string border;
  if (!sparse && !cssBorders && !HasOptionKey(call->other, "border=")) {
    EmitFormat(c, " border='%u'", static_cast<unsigned>(FirstTopBorder(begin)));
  } else if (!sparse && cssBorders) {
    SpacingDefaults(call);
    border = BorderText(call, call->borderInfo);
  }
  // The wrapped table's own style goes into its own start tag.
  const char* open = c->braceOpen != nullptr ? c->braceOpen : "";
  // A null brace string becomes empty, because building a std::string from null is undefined.
  const char* close = c->braceClose != nullptr ? c->braceClose : "";
  if (!sparse && cssBorders) {
    std::string text = std::string(open) + call->style + "border-collapse: separate; " + close + border;
    call->style = text;
    WriteStyleAttribute(call);
    // The margins are attributes, so they must be written before the tag is closed below.
    WriteMargins(call, call->borderInfo);
  } else {
    WriteStyleAttribute(call);
  }
  Emit(c, ">");
  // Its closing tags go on the stack, so the run always closes it.
  PushTag(c, 0, "</table>");
  t->wrappedWritten = true;
  // A run that begins in the middle of a row, at column 2 for example, has no row start of its
  // own, so the row is opened here. Its end tag is pushed after the table's and so comes off the
  // stack first.
  if (CellColumn(cell) != 0) {
    Emit(c, "<tr>");
    PushTag(c, 0, "</tr>");
    t->wrapperRow = true;
  }
}

}  // namespace vorta
