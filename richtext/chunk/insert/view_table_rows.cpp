#include "richtext/chunk/insert/view_table_rows.h"

#include <span>
#include <string_view>

#include "foundation/base/le_bytes.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "foundation/data/database.h"
#include "foundation/data/design_lookup.h"
#include "platform/core/memory.h"
#include "platform/formula/formula.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item_text.h"
#include "platform/store/core/note.h"
#include "platform/store/lookup/design.h"
#include "platform/view/view_design.h"
#include "platform/text/xlate.h"
#include "platform/view/view_index.h"
#include "script/classes/error_table.h"

namespace vorta {
namespace {

constexpr std::uint32_t kReadMask = view_read::kNoteId | view_read::kSummary;
constexpr std::size_t kEntryFixed = 4;  // the note id before the summary table

std::string Text(Status s) { return std::string(StatusTextView(s)); }

// What one call holds open, closed in reverse order when it ends.
struct Opened {
  DbHandle db = 0;
  ViewIndexHandle index = 0;
  ComputeHandle selection = 0;
  Opened() = default;
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;
  ~Opened() {
    if (selection != 0) FormulaEnd(selection);
    if (index != 0) ViewIndexClose(index);
    if (db != 0) DbClose(db);
  }
};

std::uint16_t Refuse(KeldoSession* session, std::string_view name, const std::string& reason, std::uint16_t error) {
  NoteFailure(session, name, reason);
  return error;
}

// The script's selection formula, taken into the platform's set the
// compiler reads.
Status StartSelection(std::string_view scriptText, ComputeHandle* compute) {
  const std::string text = ToPlatform(scriptText);
  if (text.size() > kFormulaMaxText) return st::kFormulaTooLong;
  MemHandle compiled = 0;
  std::uint16_t length = 0;
  Status s = FormulaCompile(text.data(), static_cast<std::uint16_t>(text.size()), nullptr, &compiled, &length,
                            nullptr);
  if (s == 0) {
    MemLockGuard lock(compiled);
    s = FormulaStart(lock.get(), length, compute);
  }
  if (compiled != 0) MemFree(compiled);
  return s;
}

// Whether the selection formula selects the document.
bool Selected(ComputeHandle selection, DbHandle db, NoteId id) {
  NoteHandle note = 0;
  if (NoteOpen(db, id, 0, &note) != 0) return false;
  bool select = false;
  MemHandle result = 0;
  const Status s = FormulaEvaluate(selection, note, &result, nullptr, &select, nullptr, nullptr);
  if (result != 0) MemFree(result);
  NoteClose(note);
  return s == 0 && select;
}

// One cell per column from an entry's summary table (a value without a text
// form, or a column without a value, gives an empty cell).
void AddCells(const std::uint8_t* summary, std::uint32_t length, ViewTableRows* rows) {
  const std::uint32_t count = GetU16(summary, 2);
  std::uint32_t at = 4 + 2 * count;
  for (std::uint32_t i = 0; i < rows->columns; ++i) {
    std::string text;
    if (i < count && at <= length) {
      const std::uint32_t size = GetU16(summary, 4 + 2 * i);
      if (size <= length - at) {
        store::ValueText(std::span<const std::uint8_t>(summary + at, size), ',', false, &text);
        at += size;
      }
    }
    rows->cells.push_back(std::move(text));
  }
}

// The document rows the selection picks, in the view's order.
Status ReadDocumentRows(const Opened& o, ViewTableRows* rows) {
  ViewPosition position = ViewFirstPosition();
  std::uint16_t signal = kSignalMore;
  for (bool first = true; (signal & kSignalMore) != 0; first = false) {
    MemHandle buffer = 0;
    std::uint32_t returned = 0;
    const Status s = ViewIndexReadEntries(o.index, &position, first ? view_nav::kCurrent : view_nav::kNext, first ? 0 : 1,
                                          view_nav::kNext, 0xFFFFFFFFu, kReadMask, &buffer, &returned, &signal);
    if (s != 0) return s;
    if (buffer == 0) break;
    {
      MemLockGuard lock(buffer);
      const auto* bytes = lock.as<const std::uint8_t>();
      const std::uint32_t size = MemSize(buffer);
      std::uint32_t at = 0;
      for (std::uint32_t i = 0; i < returned && size - at >= kEntryFixed + 4; ++i) {
        const NoteId id = GetU32(bytes, at);
        const std::uint8_t* summary = bytes + at + kEntryFixed;
        const std::uint32_t length = GetU16(summary, 0);
        if (length < 4 || length > size - at - kEntryFixed) break;
        at += kEntryFixed + length;
        if ((id & kCategoryRow) == 0 && Selected(o.selection, o.db, id)) AddCells(summary, length, rows);
      }
    }
    MemFree(buffer);
    if (returned == 0) break;
  }
  return 0;
}

}  // namespace

std::uint16_t ReadViewTableRows(KeldoSession* session, const ViewTableSource& source, ViewTableRows* rows) {
  rows->columns = 0;
  rows->cells.clear();
  Opened o;
  if (const Status s = OpenDatabaseByName(session, source.server, source.path, &o.db); s != 0) {
    o.db = 0;
    return Refuse(session, source.path, "the database cannot be opened: " + Text(s), script_error::kCannotOpenDatabase);
  }
  NoteId view = 0;
  if (LookupViewByTitle(o.db, source.view, nullptr, &view) != 0) {
    return Refuse(session, source.view, "no view of that name in '" + std::string(source.path) + "'",
                  script_error::kArgumentInvalid);
  }
  std::vector<ViewIndexColumn> columns;
  if (const Status s = ReadViewColumnsOfNote(o.db, view, &columns); s != 0 || columns.empty()) {
    return Refuse(session, source.view, s != 0 ? "its columns cannot be read: " + Text(s) : "the view has no column",
                  script_error::kApiError);
  }
  if (columns.size() > static_cast<std::size_t>(kTableLayoutColumns)) {
    return Refuse(session, source.view,
                  "the view has " + std::to_string(columns.size()) + " columns; a table holds at most " +
                      std::to_string(kTableLayoutColumns),
                  script_error::kArgumentInvalid);
  }
  if (const Status s = StartSelection(source.selection, &o.selection); s != 0) {
    o.selection = 0;
    return Refuse(session, source.selection, "Selection does not compile: " + Text(s), script_error::kArgumentInvalid);
  }
  if (const Status s = ViewIndexOpen(o.db, o.db, view, 0, &o.index); s != 0) {
    o.index = 0;
    return Refuse(session, source.view, "its index cannot be read: " + Text(s), script_error::kApiError);
  }
  rows->columns = static_cast<std::uint16_t>(columns.size());
  for (const ViewIndexColumn& c : columns) rows->cells.push_back(c.title);
  if (const Status s = ReadDocumentRows(o, rows); s != 0) {
    return Refuse(session, source.view, "its rows cannot be read: " + Text(s), script_error::kApiError);
  }
  const std::size_t documents = rows->rows() - 1u;
  if (documents + 1 > static_cast<std::size_t>(kTableLayoutRows)) {
    return Refuse(session, source.selection,
                  "Selection picks " + std::to_string(documents) + " documents of the view '" + source.view +
                      "'; a table holds " + std::to_string(kTableLayoutRows - 1) + " rows below its heading",
                  script_error::kArgumentInvalid);
  }
  return 0;
}

}  // namespace vorta
