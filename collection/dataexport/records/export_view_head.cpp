// The head of an HTML view table export: the page head and table start,
// the heading row from the view's columns, and the course of the rows:
// the whole table from the view renderer, or the row colours for the
// document loop. The view's selection formula is prepared for the loop.
#include <cstdio>
#include <cstring>
#include <string>

#include "collection/dataexport/items/export_items.h"
#include "collection/dataexport/engine/export_records.h"
#include "collection/dataexport/engine/export_run.h"
#include "collection/dataexport/engine/export_view.h"
#include "collection/core/design/view_rows_html.h"
#include "files/codecs/escape.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "platform/formula/formula.h"
#include "platform/core/memory.h"
#include "platform/text/ascii_case.h"
#include "render/text/text_convert.h"
#include "richtext/engine/fields/formula_eval.h"

namespace vorta {

namespace {

constexpr char kDoctype[] = "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">";
constexpr char kTableStart[] =
    "<table style=\"border:none;padding:0;border-spacing:0;border-collapse:collapse;\">";
constexpr char kDefaultCharset[] = "UTF-8";
constexpr char kBorderCategory[] = "border-bottom:1px solid #9c9c9c;border-top:1px solid #9c9c9c;";
constexpr char kBorderAfterCategory[] = "border-left:none;border:1px solid #9c9c9c;";
constexpr char kBorderPlain[] = "border:1px solid #9c9c9c;";
constexpr std::uint16_t kColourIsRgb = 0x0001;

std::string CharsetName(const ExportRun& run) {
  std::string name;
  if (!RunOption(run, "Charset=", &name, kOptionShortMax) || name.empty()) name = kDefaultCharset;
  return XmlEscaped(name);
}

// The document around the table. The html element opens the page, so the
// head sits inside it.
void WritePageHead(ExportRun& run) {
  // Doctype= stands for the document type, as in the other HTML exports.
  std::string doctype;
  AppendOutput(run, RunOption(run, "Doctype=", &doctype) ? doctype : std::string(kDoctype));
  const std::string charset = CharsetName(run);
  const std::string meta =
      "<meta http-equiv=\"content-type\" content=\"text/html; charset=" + charset + "\"  />";
  const char* view = run.viewName != nullptr ? run.viewName : "";
  const std::size_t length = std::strlen(view);
  if (length > 0 && length <= kViewTitleNameMax) {
    // The view's name is the script's, in the host set; the column titles
    // below are the view design's, in the platform's.
    const std::string name = ExportNameText(run.outputCharset, view);
    AppendOutput(run, "<html><head><title>" + name + " (view)</title>" + meta +
                          "</head><body style=\"font-family:Arial,sans-serif;\">");
    AppendOutput(run, "<h3 style=\"border-bottom: 1px solid #00AA00;\">" + name + "</h3>");
  } else {
    AppendOutput(run, "<html><head><title>Document View</title>" + meta + "</head><body>");
  }
}

std::uint32_t FormulaTrueMode(const ExportRun& run) {
  std::string value;
  if (!RunOption(run, "FormulaTrue=", &value, kOptionShortMax)) return 0;
  if (ValueContains(value, "notes")) return 0x201;
  if (ValueContains(value, "web")) return 0x401;
  return 0;
}

std::string HeadingRowStart(const ViewFormatInfo& info) {
  const ViewColor& c = info.thirdColor;
  if (info.hasExtendedColors == 0 || (c.flags & kColourIsRgb) == 0) return "<tr bgcolor=\"#f0f0f0\">";
  char text[32];
  std::snprintf(text, sizeof text, "<tr bgcolor=\"#%02x%02x%02x\">", c.red, c.green, c.blue);
  return text;
}

void WriteHeadingRow(ExportRun& run, const ViewFormatInfo& info) {
  std::string row = HeadingRowStart(info);
  bool afterCategory = false;
  for (const ViewColumn* c = run.viewColumns; c != nullptr; c = c->next) {
    if (c->shown == 0) continue;
    const bool category = ViewColumnCategorized(*c);
    const char* border = category ? kBorderCategory : afterCategory ? kBorderAfterCategory : kBorderPlain;
    afterCategory = category;
    char start[256];
    std::snprintf(start, sizeof start, "<td id=\"h_wc%d\" style=\"%swidth: %4.2fin;font-size:%dpt;font-weight:bold;\">",
                  c->columnNumber, border, static_cast<double>(ViewColumnInches(*c)), c->format.font.pointSize);
    row += start;
    // A category column's title would stand over its rows' values, so it
    // is shown only from the third column on.
    const bool titled = c->title[0] != '\0' && (!category || c->columnNumber > 2);
    row += titled ? ExportTitleText(run.outputCharset, c->title) : std::string("&nbsp;");
    row += "</td>";
  }
  row += "</tr>";
  AppendOutput(run, row);
}

// An option's value in the output set, at most `maximum` bytes.
std::string TranslatedOption(const ExportRun& run, const char* name, std::size_t maximum) {
  std::string value;
  if (!RunOption(run, name, &value)) return {};
  std::string out(value.size() * 4 + 16, '\0');
  std::uint32_t length = static_cast<std::uint32_t>(out.size() - 1);
  TranslateToOutputCharset(run.session, value, out.data(), &length, zero_mode::kSpace);
  out.resize(std::min<std::size_t>(length, out.size()));
  if (out.size() > maximum) out.resize(maximum);
  return out;
}

// Writes what the buffer holds to the output file, so that the renderer's
// rows follow it there.
void WriteAheadOfRenderer(ExportRun& run) {
  if (run.outputFile == nullptr) return;
  WritePendingOutput(run);
  std::fflush(run.outputFile);
  ClearOutput(run);
}

Status WriteWholeTable(ExportRun& run, const ViewFormatInfo& info) {
  ExportRecordState& r = run.records;
  r.viewCategory = TranslatedOption(run, "RestrictToCategory=", kExportUniqueIdMax);
  const std::string noDocs = TranslatedOption(run, "NoDocsMsg=", kNoDocsMessageMax);
  WriteAheadOfRenderer(run);
  if (run.collection->entries.first == nullptr || run.viewColumns == nullptr) {
    AppendOutput(run, "<tr><td width='100%'><i>" + noDocs + "</i></td></tr>");
    WriteAheadOfRenderer(run);
    return 0;
  }
  const char* directory = run.exportDirectory != nullptr && run.exportDirectory[0] != '\0' ? run.exportDirectory : nullptr;
  char* at = run.writePosition;
  const std::uint32_t room = run.outputFile == nullptr ? kExportBufferSize - PendingOutput(run) : 0;
  const ViewRowsStyle style{.info = &info,
                            .columns = run.viewColumns,
                            .emptyText = noDocs.c_str(),
                            .charset = run.outputCharset,
                            .linkExtension = r.linkExtension.c_str()};
  const ViewRowsOutput output{
      .file = run.outputFile, .directory = directory, .memory = run.outputFile == nullptr ? &at : nullptr, .capacity = room};
  const Status s = RenderViewAsHtml(run.collection, &run.viewCursor, run.databaseHandle, run.viewName,
                                    r.viewCategory.c_str(), style, output);
  if (run.outputFile == nullptr && s == 0) run.writePosition = at;
  run.lastStatus = s;
  return s;
}

void SetRowColours(ExportRun& run, const ViewFormatInfo& info) {
  ExportRecordState& r = run.records;
  r.rowColour = ViewRowColour(info, info.backgroundColor, info.backgroundColorIndex);
  r.alternateRowColour = ViewRowColour(info, info.alternateColor, info.alternateColorIndex);
  r.alternateColours = (info.tableFlags & kViewAlternateRows) != 0;
  r.alternateRow = false;
}

// The view's selection formula as a running computation for the loop; an
// empty formula selects every document and needs none.
void StartSelection(ExportRun& run) {
  char text[kViewSelectionMax + 1] = {};
  if (GetDesignFormula(run.session, run.databaseHandle, run.viewName, nullptr, text, kViewSelectionMax, 1) != 0)
    return;
  const std::size_t length = ::strnlen(text, kViewSelectionMax);
  if (length == 0) return;
  MemHandle compiled = 0;
  std::uint16_t compiledLength = 0;
  if (FormulaCompile(text, static_cast<std::uint16_t>(length), nullptr, &compiled, &compiledLength, nullptr) != 0)
    return;
  const void* bytes = MemLock(compiled);
  ComputeHandle computation = 0;
  if (bytes != nullptr && FormulaStart(bytes, compiledLength, &computation) == 0) run.viewFormula = computation;
  MemUnlock(compiled);
  MemFree(compiled);
}

}  // namespace

float ViewColumnInches(const ViewColumn& column) {
  return static_cast<float>(column.width) * 8.0f / 1440.0f;
}

Status WriteExportViewHead(ExportRun& run) {
  run.envelope = ExportEnvelope::kViewTable;
  run.embeddedView = RunOptionYesNo(run, "EmbeddedView=", false);
  if (run.embeddedView) {
    // The renderer that asked for the table translates what it emits.
    FreeOutputConverter(run.session);
    run.outputCharset = 0;
  } else {
    WritePageHead(run);
  }
  AppendOutput(run, kTableStart);
  FlushOutput(run, false);
  const bool haveView = run.databaseHandle != 0 && run.viewName != nullptr && run.viewName[0] != '\0';
  ViewFormatInfo info;
  if (haveView) {
    const std::uint32_t mode = FormulaTrueMode(run);
    if (run.viewColumns != nullptr) FreeViewColumnList(run.session, run.viewColumns);
    run.viewColumns = ReadViewColumns(run.session, run.databaseHandle, run.viewName, &run.records.viewUnid, &info, 0,
                                      run.records.viewCategory.empty() ? 0 : 1, nullptr, mode);
    std::string titles;
    if (run.viewColumns != nullptr && RunOption(run, "FieldTitles=", &titles, kOptionShortMax) &&
        AsciiEqualNoCase(titles, "Yes"))
      WriteHeadingRow(run, info);
  }
  Status status = 0;
  if (run.viewRenderedWhole) status = WriteWholeTable(run, info);
  else SetRowColours(run, info);
  if (haveView) StartSelection(run);
  return status;
}

}  // namespace vorta
