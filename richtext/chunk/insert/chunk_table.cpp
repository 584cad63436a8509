// Tables at the chunk's target: the table entries of the operation layer
// and the script wrapper of AppendTable and InsertTable. Both lay out the
// columns in the session's TableColumnLayout, set the table flags and run
// operation 2359, which the table builder carries out.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/base/memory.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/base/session_channels.h"
#include "foundation/base/text.h"
#include "platform/core/memory.h"
#include "platform/formula/formula.h"
#include "platform/text/ascii_case.h"
#include "richtext/chunk/insert/view_table_rows.h"
#include "richtext/chunk/object/chunk_args.h"
#include "richtext/chunk/object/chunk_executor.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/chunk/object/chunk_wrappers.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/item/object/rtitem.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

constexpr std::uint32_t kMaxRows = kTableLayoutRows;
constexpr std::uint32_t kMaxColumns = kTableLayoutColumns;
constexpr std::uint32_t kCellRoom = 61;
constexpr std::size_t kViewServerLimit = 256;  // room after a cell text for its width attribute
constexpr std::uint32_t kDefaultPixelMultiplier = 96;
constexpr double kTableTwipsPerInch = 1440;
// Widths beyond this are no table (and keep the %ld below in range).
constexpr double kWidthLimit = 1e9;

enum class WidthUnit { Inches, Pixels, Percent };

struct TableUnits {
  std::uint32_t multiplier = kDefaultPixelMultiplier;
  WidthUnit unit = WidthUnit::Inches;
};

bool CountsValid(std::uint32_t rows, std::uint32_t columns) {
  return rows >= 1 && rows <= kMaxRows && columns >= 1 && columns <= kMaxColumns;
}

WidthUnit UnitOf(const char* value, WidthUnit fallback) {
  if (StrFindNoCase(value, "px") != nullptr) return WidthUnit::Pixels;
  if (std::strchr(value, '%') != nullptr) return WidthUnit::Percent;
  return fallback;
}

// "TableWidth=" beginning with FIT (any case).
std::uint32_t FitOption(const char* options, char* scratch) {
  if (options == nullptr || GetOption(options, "TableWidth=", scratch) == 0) return 0;
  return AsciiStartsWithNoCase(scratch, "FIT") ? 1 : 0;
}

TableUnits ReadTableUnits(const char* options, char* scratch) {
  TableUnits units;
  if (options == nullptr) return units;
  if (GetOption(options, "PixelMultiplier=", scratch) != 0) {
    const long m = std::strtol(scratch, nullptr, 10);
    units.multiplier = (m <= 0 || m > 999) ? kDefaultPixelMultiplier : static_cast<std::uint32_t>(m);
  }
  if (GetOption(options, "DefaultWidthUnit=", scratch) != 0) units.unit = UnitOf(scratch, WidthUnit::Inches);
  return units;
}

// Twips as the layout keeps them: whole, 16-bit.
std::uint16_t Twips(double value) {
  if (!(value > 0)) return 0;
  if (value >= 65535) return 65535;
  return static_cast<std::uint16_t>(value);
}

std::uint32_t AddWidth(std::uint32_t total, std::uint16_t width) { return std::min<std::uint32_t>(total + width, 65535); }

// A cell text's "Width=" option: the column's width, its fixed-width mark
// and, for pixel and percent widths, the cell attribute the HTML face
// needs. `cell` has `capacity` bytes of room.
void ApplyWidthOption(char* cell, std::size_t capacity, const TableUnits& units, std::uint32_t total,
                      char* scratch, std::uint16_t* width, std::uint16_t* fixed) {
  if (GetOption(cell, "Width=", scratch) == 0) return;
  const double w = std::strtod(scratch, nullptr);
  const WidthUnit unit = UnitOf(scratch, units.unit);
  const double a = std::min(w > 0 ? w : -w, kWidthLimit);
  const std::size_t used = std::strlen(cell);
  switch (unit) {
    case WidthUnit::Pixels:
      std::snprintf(cell + used, capacity - used, " CellHTMLOther=\"width='%ld'\"", static_cast<long>(a));
      *width = Twips(a / units.multiplier * kTableTwipsPerInch);
      break;
    case WidthUnit::Percent:
      std::snprintf(cell + used, capacity - used, " CellHTMLOther=\"width='%ld%%'\"", static_cast<long>(a));
      *width = Twips(total * a / 100);
      break;
    case WidthUnit::Inches: *width = Twips(a * kTableTwipsPerInch); break;
  }
  *fixed = w > 0 ? 0 : 1;
}

void FreeCellTexts(KeldoSession* session, TableColumnLayout& layout) {
  for (char*& text : layout.columnText) {
    KeldoFree(session, __LINE__, "chunktbl", text);
    text = nullptr;
  }
}

void ClearLayout(KeldoSession* session, TableColumnLayout& layout) {
  FreeCellTexts(session, layout);
  layout.totalWidth = 0;
  std::fill(std::begin(layout.columnWidth), std::end(layout.columnWidth), 0);
  std::fill(std::begin(layout.fixedWidth), std::end(layout.fixedWidth), 0);
}

// A tracked copy of the cell text (platform set), whole, with room for the
// width attribute; *length gets the copy's length. Null when memory is
// short.
char* NewCellText(KeldoSession* session, std::string_view text, std::size_t* length) {
  auto* cell = static_cast<char*>(KeldoAllocate(session, __LINE__, "chunktbl", text.size() + kCellRoom, 1));
  if (cell == nullptr) return nullptr;
  std::memcpy(cell, text.data(), text.size());
  cell[text.size()] = '\0';
  *length = text.size();
  return cell;
}

// The hide formula of "HideFormula=", compiled into the conversion work
// buffer. 0 when there is none; the handle is the caller's to free.
Status CompileHideFormula(KeldoSession* session, const char* options, MemHandle* compiled) {
  *compiled = 0;
  char* value = session->WorkText;
  if (options == nullptr || GetOption(options, "HideFormula=", value) == 0 || value[0] == '\0') return 0;
  std::uint16_t length = 0;
  Status status = FormulaCompile(value, static_cast<std::uint16_t>(std::strlen(value)), nullptr, compiled, &length,
                                 nullptr);
  if (status != 0) return status;
  const void* bytes = MemLock(*compiled);
  if (bytes == nullptr || !SetConversionBytes(session, bytes, length)) {
    if (bytes != nullptr) MemUnlock(*compiled);
    return st::kTooLarge;
  }
  MemUnlock(*compiled);
  TableHideFormulaFlag = 1;
  return 0;
}

}  // namespace

Status KeldoRTChunk::AppendTable(KeldoRTChunk* chunk, std::uint16_t rowCount, std::uint16_t columnCount,
                                 std::uint32_t fit, const char* tableOptions, const char* const columns[20],
                                 std::uint32_t append) {
  if (chunk == nullptr) return lib::kMissing;
  chunk->appendMode = append;
  if (!CountsValid(rowCount, columnCount)) return script_error::kArgumentInvalid;
  KeldoSession* session = chunk->session();
  ChunkSessionState* handOver = ChunkSessionOf(session);
  if (handOver == nullptr || chunk->item == nullptr) {
    chunk->status = handOver == nullptr ? lib::kNoMemory : lib::kNoItem;
    chunk->appendMode = kAppendAfter;
    return chunk->status;
  }
  TableFitFlag = fit;
  TableHideFormulaFlag = 0;
  const TableUnits units = ReadTableUnits(tableOptions, session->WorkText);
  TableColumnLayout& layout = handOver->tableLayout;
  ClearLayout(session, layout);
  const std::uint32_t total = chunk->item->defaultTableWidth;
  const std::uint16_t share = static_cast<std::uint16_t>(total / columnCount);
  layout.totalWidth = static_cast<std::uint16_t>(total);
  for (std::uint32_t i = 0; i < columnCount; ++i) {
    std::uint16_t width = share;
    std::uint16_t fixed = 0;
    const char* text = i < kTableArgumentColumns && columns != nullptr ? columns[i] : nullptr;
    if (text != nullptr && text[0] != '\0') {
      std::size_t length = 0;
      char* cell = NewCellText(session, text, &length);
      if (cell == nullptr) {
        FreeCellTexts(session, layout);
        return lib::kNoMemory;
      }
      layout.columnText[i] = cell;
      ApplyWidthOption(cell, length + kCellRoom, units, total, session->WorkText, &width, &fixed);
    }
    layout.columnWidth[i] = width;
    layout.fixedWidth[i] = fixed;
  }
  ClearConversionBytes(session);
  chunk->status = 0;
  MemHandle compiled = 0;
  if (CompileHideFormula(session, tableOptions, &compiled) != 0) {
    NoteErrorDetail(session, "the table's hide formula does not compile");
    chunk->errorCode = script_error::kArgumentInvalid;
    chunk->status = lib::kInvalid;
  }
  if (chunk->status == 0) {
    ExecuteChunkOperation(chunk, op::kAppendTable, columnCount, rowCount, 0, 0, tableOptions, nullptr, nullptr,
                          nullptr);
  }
  TableHideFormulaFlag = 0;
  FreeCellTexts(session, layout);
  if (compiled != 0) MemFree(compiled);
  chunk->appendMode = kAppendAfter;
  return chunk->status;
}

namespace {

Status TableArgs(KeldoRTChunk* chunk, std::uint16_t rowCount, std::uint16_t columnCount, const char* tableOptions,
                 const char* const columns[20], std::uint32_t append) {
  KeldoSession* session = chunk != nullptr ? chunk->session() : nullptr;
  const std::uint32_t fit = session != nullptr ? FitOption(tableOptions, session->WorkText) : 0;
  TableFitFlag = fit;
  return KeldoRTChunk::AppendTable(chunk, rowCount, columnCount, fit, tableOptions, columns, append);
}

}  // namespace

Status KeldoRTChunk::AppendTableArgs(KeldoRTChunk* chunk, std::uint16_t rowCount, std::uint16_t columnCount,
                                     const char* tableOptions, const char* col1, const char* col2,
                                     const char* col3, const char* col4, const char* col5, const char* col6,
                                     const char* col7, const char* col8, const char* col9, const char* col10,
                                     const char* col11, const char* col12, const char* col13,
                                     const char* col14, const char* col15, const char* col16,
                                     const char* col17, const char* col18, const char* col19,
                                     const char* col20) {
  const char* const columns[20] = {col1,  col2,  col3,  col4,  col5,  col6,  col7,  col8,  col9,  col10,
                                   col11, col12, col13, col14, col15, col16, col17, col18, col19, col20};
  return TableArgs(chunk, rowCount, columnCount, tableOptions, columns, 1);
}

Status KeldoRTChunk::InsertTableArgs(KeldoRTChunk* chunk, std::uint16_t rowCount, std::uint16_t columnCount,
                                     const char* tableOptions, const char* col1, const char* col2,
                                     const char* col3, const char* col4, const char* col5, const char* col6,
                                     const char* col7, const char* col8, const char* col9, const char* col10,
                                     const char* col11, const char* col12, const char* col13,
                                     const char* col14, const char* col15, const char* col16,
                                     const char* col17, const char* col18, const char* col19,
                                     const char* col20) {
  const char* const columns[20] = {col1,  col2,  col3,  col4,  col5,  col6,  col7,  col8,  col9,  col10,
                                   col11, col12, col13, col14, col15, col16, col17, col18, col19, col20};
  return TableArgs(chunk, rowCount, columnCount, tableOptions, columns, 0);
}

namespace {

// The table options of a script call: a String is the option text
// (converted into slot 1; null when empty), anything else the fit switch.
const char* ScriptTableOptions(KeldoRTChunk* chunk, const RsxValue* properties, std::uint32_t* fit,
                               TableUnits* units) {
  KeldoSession* session = chunk->session();
  *fit = 0;
  if (!IsTextArg(properties)) {
    if (properties != nullptr) *fit = ShortArg(properties) != 0 ? 1 : 0;
    return nullptr;
  }
  const char* options = ConvertArgText(chunk, 1, properties, nullptr);
  session->WorkText[0] = '\0';
  *fit = FitOption(options, session->WorkText);
  *units = ReadTableUnits(options, session->WorkText);
  return options != nullptr && options[0] == '\0' ? nullptr : options;
}

// The column layout from the column values (`read` gives column i's):
// numbers are widths in inches (negative: a fixed width); texts are cell
// options. False, with 263 in the status and the cell texts freed, when a
// cell text cannot be had.
bool LayOutColumns(KeldoRTChunk* chunk, std::uint32_t columnCount, const TableUnits& units,
                   TableColumnLayout& layout, TableColumnReader read, void* context) {
  KeldoSession* session = chunk->session();
  ClearLayout(session, layout);
  std::uint32_t total = 0;
  for (std::uint32_t i = 0; i < columnCount; ++i) {
    std::uint16_t width = 0;
    std::uint16_t fixed = 0;
    const TableColumnArg column = i < kTableArgumentColumns ? read(context, i) : TableColumnArg{};
    if (column.kind == TableColumnArg::kWidth) {
      const double w = column.width;
      width = Twips((w > 0 ? w : -w) * kTableTwipsPerInch);
      fixed = w > 0 ? 0 : 1;
      total = AddWidth(total, width);
    } else {
      if (i == 0) total = chunk->item->defaultTableWidth;
      width = static_cast<std::uint16_t>(total / columnCount);
      if (column.kind == TableColumnArg::kText && !column.text.empty()) {
        std::size_t length = 0;
        char* cell = NewCellText(session, column.text, &length);
        if (cell == nullptr) {
          chunk->status = lib::kNoMemory;
          FreeCellTexts(session, layout);
          return false;
        }
        layout.columnText[i] = cell;
        ApplyWidthOption(cell, length + kCellRoom, units, total, session->WorkText, &width, &fixed);
      }
    }
    layout.columnWidth[i] = width;
    layout.fixedWidth[i] = fixed;
    layout.totalWidth = static_cast<std::uint16_t>(total);
  }
  return true;
}

// The layout and the run of operation 2359 (or `operation` with its
// source) after the options were read.
Status RunTableWithColumns(KeldoRTChunk* chunk, std::uint16_t rowCount, std::uint16_t columnCount,
                           const char* options, std::uint32_t fit, const TableUnits& units, TableColumnReader read,
                           void* context) {
  KeldoSession* session = chunk->session();
  ChunkSessionState* handOver = ChunkSessionOf(session);
  if (handOver == nullptr || chunk->item == nullptr) {
    chunk->status = handOver == nullptr ? lib::kNoMemory : lib::kNoItem;
    return chunk->status;
  }
  TableFitFlag = fit;
  // A "HideFormula=" option gives these methods' tables no hide formula.
  TableHideFormulaFlag = 0;
  TableColumnLayout& layout = handOver->tableLayout;
  if (!LayOutColumns(chunk, columnCount, units, layout, read, context)) return chunk->status;
  chunk->status = 0;
  ExecuteChunkOperation(chunk, op::kAppendTable, columnCount, rowCount, 0, 0, options, nullptr, nullptr, nullptr);
  FreeCellTexts(session, layout);
  return chunk->status;
}

struct ScriptColumns {
  KeldoRTChunk* chunk;
  RsxMethodCall* call;
  int firstColumn;
  std::string text;  // the last column text read
};

// A script column: a number, or a String given back to its slot at once.
TableColumnArg ReadScriptColumn(void* context, std::uint32_t index) {
  auto* columns = static_cast<ScriptColumns*>(context);
  const RsxValue* value = ChunkArg(columns->call, columns->firstColumn + static_cast<int>(index));
  if (IsNumberArg(value)) return {TableColumnArg::kWidth, NumberArg(value), {}};
  std::uint32_t length = 0;
  const char* text = ConvertArgText(columns->chunk, 2, value, &length);
  columns->text.assign(text != nullptr ? text : "", text != nullptr ? length : 0);
  ReleaseChunkArgs(columns->chunk, 2, 2);
  return {TableColumnArg::kText, 0, columns->text};
}

}  // namespace

Status AppendTableWithColumns(KeldoRTChunk* chunk, std::uint16_t rowCount, std::uint16_t columnCount,
                              const char* options, TableColumnReader read, void* context) {
  if (chunk == nullptr || chunk->session() == nullptr) return lib::kMissing;
  KeldoSession* session = chunk->session();
  session->WorkText[0] = '\0';
  const std::uint32_t fit = FitOption(options, session->WorkText);
  const TableUnits units = ReadTableUnits(options, session->WorkText);
  return RunTableWithColumns(chunk, rowCount, columnCount, options != nullptr && options[0] != '\0' ? options : nullptr,
                             fit, units, read, context);
}

// The script wrapper: slot 1 the table options, slot 2 each column text in
// turn.
Status WrapAppendOrInsertTable(KeldoRTChunk* chunk, RsxMethodCall* call) {
  // The counts are named as the script gave them: a negative one is no 65535.
  const std::int16_t rowArg = ShortArg(ChunkArg(call, 0));
  const std::int16_t columnArg = ShortArg(ChunkArg(call, 1));
  const auto rowCount = static_cast<std::uint16_t>(rowArg);
  const auto columnCount = static_cast<std::uint16_t>(columnArg);
  if (!CountsValid(rowCount, columnCount)) {
    NoteErrorDetail(chunk->session(), "a table of " + std::to_string(rowArg) + " rows and " +
                                          std::to_string(columnArg) + " columns; a table holds 1 to " +
                                          std::to_string(kMaxRows) + " rows and 1 to " + std::to_string(kMaxColumns) +
                                          " columns");
    RsxRaiseError(chunk, script_error::kArgumentInvalid, chunk->session());
    return 0;
  }
  std::uint32_t fit = 0;
  TableUnits units;
  const char* options = ScriptTableOptions(chunk, ChunkArg(call, 2), &fit, &units);
  ScriptColumns columns{chunk, call, 3, {}};
  RunTableWithColumns(chunk, rowCount, columnCount, options, fit, units, &ReadScriptColumn, &columns);
  ReleaseChunkArgs(chunk, 1, 2);
  return chunk->status;
}

// AppendViewAsTable(Server, FilePath, ViewName, Selection?, TableProperties?,
// Col1? ... Col20?): a table of the view's rows (view_table_rows.h), its
// columns laid out from TableProperties and the column arguments as a
// table's are.
Status WrapAppendOrInsertViewAsTable(KeldoRTChunk* chunk, RsxMethodCall* call) {
  KeldoSession* session = chunk->session();
  ChunkSessionState* handOver = ChunkSessionOf(session);
  if (handOver == nullptr || chunk->item == nullptr) {
    chunk->status = lib::kNoMemory;
    return chunk->status;
  }
  ViewTableSource source;
  const char* server = ConvertArgText(chunk, 3, ChunkArg(call, 0), nullptr);
  if (server == nullptr || server[0] == '\0' || std::strlen(server) > kViewServerLimit) server = "";
  const char* path = ConvertArgText(chunk, 4, ChunkArg(call, 1), nullptr);
  if (path == nullptr || path[0] == '\0') {
    path = chunk->item->filePath != nullptr ? chunk->item->filePath : "";
    if (server[0] == '\0' && chunk->item->server != nullptr) server = chunk->item->server;
  }
  const char* view = ConvertArgText(chunk, 5, ChunkArg(call, 2), nullptr);
  const char* selection = ConvertArgText(chunk, 6, ChunkArg(call, 3), nullptr);
  if (view == nullptr || view[0] == '\0' || selection == nullptr || selection[0] == '\0') {
    NoteErrorDetail(session, view == nullptr || view[0] == '\0'
                                 ? "ViewName (argument 3) is missing: give the name of a view of the database"
                                 : "Selection (argument 4) is missing: give a selection formula, such as SELECT @All, "
                                   "that picks the view's documents the table shows");
    chunk->errorCode = script_error::kArgumentInvalid;
    ReleaseChunkArgs(chunk, 1, 6);
    return chunk->status;
  }
  source.server = server;
  source.path = path;
  source.view = view;
  source.selection = selection;
  ViewTableRows rows;
  if (const std::uint16_t error = ReadViewTableRows(session, source, &rows); error != 0) {
    chunk->errorCode = error;
    ReleaseChunkArgs(chunk, 1, 6);
    return chunk->status;
  }
  std::uint32_t fit = 0;
  TableUnits units;
  const char* options = ScriptTableOptions(chunk, ChunkArg(call, 4), &fit, &units);
  TableFitFlag = fit;
  TableHideFormulaFlag = 0;
  TableColumnLayout& layout = handOver->tableLayout;
  ScriptColumns columns{chunk, call, 5, {}};
  if (!LayOutColumns(chunk, rows.columns, units, layout, &ReadScriptColumn, &columns)) {
    ReleaseChunkArgs(chunk, 1, 6);
    return chunk->status;
  }
  chunk->status = 0;
  handOver->tableCellTexts = &rows.cells;
  ExecuteChunkOperation(chunk, op::kAppendViewAsTable, rows.columns, rows.rows(), 0, 0, options, selection, nullptr,
                        nullptr);
  handOver->tableCellTexts = nullptr;
  ReleaseChunkArgs(chunk, 1, 6);
  FreeCellTexts(session, layout);
  return chunk->status;
}

}  // namespace vorta
