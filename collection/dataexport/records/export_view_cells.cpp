// The cells of an HTML view table row written by the document loop: each
// field's cell styled by its view column (width, size, colour, bold,
// italic), a category column spanning the shown columns after it, and the
// link to the document around the first linking cell's text.
#include <cstdio>
#include <string>

#include "collection/dataexport/engine/export_fields.h"
#include "collection/dataexport/engine/export_records.h"
#include "collection/dataexport/engine/export_run.h"
#include "collection/dataexport/engine/export_view.h"
#include "files/codecs/escape.h"
#include "foundation/elements/colors/colors.h"

namespace vorta {

namespace {

// "font-size:..;color:rgb(..);" and the bold and italic texts: the colour
// of the palette entry, red in its lowest byte.
std::string FontStyle(const ViewColumn& sized, const ViewColumn& faced) {
  const std::uint32_t rgb = PaletteRgb(sized.format.font.color);
  const std::uint8_t attributes = faced.format.font.attributes;
  char text[160];
  std::snprintf(text, sizeof text, "font-size:%dpt;color:rgb(%u,%u,%u);%s%s", sized.format.font.pointSize,
                rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF, (attributes & 0x01) != 0 ? "font-weight:bold;" : "",
                (attributes & 0x02) != 0 ? "font-style: italic;" : "");
  return text;
}

std::string Width(const ViewColumn& c) {
  char text[32];
  std::snprintf(text, sizeof text, "width: %4.2fin;", static_cast<double>(ViewColumnInches(c)));
  return text;
}

std::string CellStart(const ViewColumn* c) {
  if (c == nullptr) return "<td>";
  if (!ViewColumnCategorized(*c)) return "<td style=\"" + Width(*c) + FontStyle(*c, *c) + "\">";
  int span = 0;
  for (const ViewColumn* k = c; k != nullptr; k = k->next)
    if (k->shown != 0) ++span;
  std::string start = "<td style=\"" + FontStyle(*c, *c) + "\"";
  return start + (span > 1 ? " colspan=" + std::to_string(span) + ">" : ">");
}

void CloseLink(ExportRun& run) {
  ExportViewCells& v = run.viewCells;
  if (!v.linkOpen) return;
  // The link always has a text to click.
  if (PendingOutput(run) == v.linkTextStart) AppendOutput(run, "[Link]");
  AppendOutput(run, "</a>");
  v.linkOpen = false;
  v.linkTextStart = 0;
}

void Advance(ExportRun& run) {
  ExportViewCells& v = run.viewCells;
  if (v.currentColumn == nullptr) return;
  v.currentColumn = v.currentColumn->next;
  ++v.columnIndex;
}

}  // namespace

bool ViewColumnCategorized(const ViewColumn& c) {
  return c.categorized != 0 || (c.format.flags1 & view_column1::kCategorized) != 0;
}

void StartViewRowCells(ExportRun& run) {
  ExportViewCells& v = run.viewCells;
  // A column's cell start is the same in every row.
  if (v.cellStarts.empty())
    for (const ViewColumn* c = run.viewColumns; c != nullptr; c = c->next) v.cellStarts.push_back(CellStart(c));
  v.currentColumn = run.viewColumns;
  v.columnIndex = 0;
  run.viewCells.linkOpen = false;
  run.viewCells.linkTextStart = 0;
}

Status OpenViewCell(ExportRun& run) {
  ExportViewCells& v = run.viewCells;
  ExportRecordState& r = run.records;
  // A cell still open (an extra field's) ends where the next one starts.
  run.viewCellOpen = false;
  AppendOutput(run, v.currentColumn != nullptr && v.columnIndex < v.cellStarts.size() ? v.cellStarts[v.columnIndex]
                                                                                       : CellStart(v.currentColumn));
  run.viewCellOpen = true;
  if (r.rowFirstCell && (v.currentColumn == nullptr || v.currentColumn->showAsLink != 0)) {
    const std::string target = !r.linkUrlDirectory.empty() ? r.linkUrlDirectory + r.unidText
                                                            : r.unidText + "." + r.linkExtension;
    AppendOutput(run, "<a href=\"" + XmlEscaped(target) + "\">");
    v.linkOpen = true;
    r.rowFirstCell = false;
    v.linkTextStart = PendingOutput(run);
  } else {
    v.linkOpen = false;
  }
  return 0;
}

// An extra field's cell (no column) is left to the next cell or the row's
// end, as the cell end tag may be.
void CloseViewCell(ExportRun& run) {
  CloseLink(run);
  if (run.viewCellOpen && run.viewCells.currentColumn != nullptr) {
    AppendOutput(run, "</td>");
    Advance(run);
  }
  run.viewCellOpen = false;
}

}  // namespace vorta
