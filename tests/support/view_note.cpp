/*
 * Builds a view note's items as stored bytes and writes them into a database. ViewNoteWrite
 * compiles the selection and column formulas first, then creates the note and appends its title,
 * selection, view format and, if a column is sorted, a collation. ViewFormat and Collation lay out
 * the byte blocks from the same list of columns, using Write for fixed structures and Append for
 * the text that follows them.
 */
#include "tests/support/view_note.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/memory.h"
#include "platform/formula/formula.h"
#include "platform/ods/ods.h"
#include "platform/ods/view_format.h"
#include "platform/store/base/bytes.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/view/view_design.h"

namespace vorta {

namespace {

constexpr std::uint16_t kNoteColumnSignature = 0x4356;
constexpr std::uint8_t kCollationSignature = 0x44;
constexpr std::uint8_t kDescriptorSignature = 0x66;

Status Compile(std::string_view text, const char* columnName, std::vector<std::uint8_t>* out) {
  out->clear();
  // Empty text gives an empty vector and success, which the callers take as no formula.
  if (text.empty()) return 0;
  MemHandle compiled = 0;
  std::uint16_t length = 0;
  if (Status s = FormulaCompile(text.data(), static_cast<std::uint16_t>(text.size()), columnName, &compiled, &length,
                                nullptr);
      s != 0)
    return s;
  {
    // The bytes are copied out under the lock, and the inner block ends the lock before the handle
    // is freed.
    MemLockGuard lock(compiled);
    const auto* p = lock.as<const std::uint8_t>();
    out->assign(p, p + length);
  }
  MemFree(compiled);
  return 0;
}

void Append(std::vector<std::uint8_t>& v, std::string_view bytes) { v.insert(v.end(), bytes.begin(), bytes.end()); }

// The item is a view into the caller's description, so that text must outlive the column; the
// compiled formula is owned.
struct Column {
  std::string_view item;
  std::uint16_t flags = 0;
  std::vector<std::uint8_t> formula;  // compiled
};

// The structures go through the structure conversions into their stored form.
template <typename T>
void Write(std::vector<std::uint8_t>& v, std::uint16_t type, const T& mem) {
  const std::size_t at = v.size();
  v.resize(at + OdsLength(type));
  // The pointer is taken after the resize, which may move the buffer.
  std::uint8_t* p = v.data() + at;
  OdsWrite(type, &p, &mem, 1);
}

// The table structure comes first, then one fixed structure per column, then each column's name,
// title and formula in the same order. The sizes in the fixed part must match those bytes, as
// nothing separates them: "Subject" without a formula has sizes 7, 7 and 0 and adds
// "SubjectSubject".
std::vector<std::uint8_t> ViewFormat(const std::vector<Column>& columns) {
  std::vector<std::uint8_t> v;
  ViewTableFormat table;  // version 1, a table view
  table.columns = static_cast<std::uint16_t>(columns.size());
  table.tableFlags = 0x001A;
  Write(v, ods::kViewTableFormat, table);
  for (const Column& col : columns) {
    ViewColumnFormat f;
    f.signature = kNoteColumnSignature;
    f.flags1 = col.flags;
    f.nameSize = static_cast<std::uint16_t>(col.item.size());
    f.titleSize = static_cast<std::uint16_t>(col.item.size());
    f.formulaSize = static_cast<std::uint16_t>(col.formula.size());
    f.displayWidth = 10 * 8;
    f.dataType = 2;
    f.spare = 0x3004;
    Write(v, ods::kViewColumnFormat, f);
  }
  for (const Column& col : columns) {
    Append(v, col.item);
    Append(v, col.item);  // the title
    v.insert(v.end(), col.formula.begin(), col.formula.end());
  }
  return v;
}

std::vector<std::uint8_t> Collation(const Column& column) {
  std::vector<std::uint8_t> v;
  CollationHeader header;
  header.count = 1;
  header.signature = kCollationSignature;
  // The size covers both fixed structures and the name, so for "Subject" it is their two stored
  // lengths plus 7.
  header.size = static_cast<std::uint16_t>(OdsLength(ods::kCollationHeader) + OdsLength(ods::kCollateDescriptor) +
                                           column.item.size());
  Write(v, ods::kCollationHeader, header);
  CollateDescriptor d;
  // An ascending column gives 0x08, a descending one 0x09.
  d.flags = static_cast<std::uint8_t>(0x08 | ((column.flags & column_flag::kDescending) != 0 ? 0x01 : 0));
  d.signature = kDescriptorSignature;
  d.nameSize = static_cast<std::uint16_t>(column.item.size());
  Write(v, ods::kCollateDescriptor, d);
  Append(v, column.item);
  return v;
}

// The columns of a description, their formulas compiled under their item names.
Status Columns(const ViewNoteSpec& spec, std::vector<Column>* out) {
  // Declared outside the branch because specs may point into it until the loop below ends.
  std::vector<ViewColumnSpec> one;
  std::span<const ViewColumnSpec> specs = spec.columns;
  if (specs.empty()) {
    one.push_back({spec.columnItem, spec.columnFormula,
                   static_cast<std::uint16_t>((spec.sorted ? column_flag::kSorted : 0) |
                                              (spec.descending ? column_flag::kDescending : 0))});
    specs = one;
  }
  for (const ViewColumnSpec& c : specs) {
    Column col{c.item, c.flags, {}};
    // A string_view need not end in a zero byte, so the name is copied to get a C string for the
    // compiler.
    const std::string item(c.item);
    if (Status s = Compile(c.formula, item.c_str(), &col.formula); s != 0) return s;
    out->push_back(std::move(col));
  }
  return 0;
}

}  // namespace

Status ViewNoteWrite(DbHandle db, const ViewNoteSpec& spec, NoteId* out) {
  std::vector<std::uint8_t> selection;
  std::vector<Column> columns;
  // Every formula is compiled before the note exists, so a bad one returns with nothing to close
  // or undo.
  if (Status s = Compile(spec.selection, nullptr, &selection); s != 0) return s;
  if (Status s = Columns(spec, &columns); s != 0) return s;
  NoteHandle note = 0;
  if (Status s = NoteCreate(db, &note); s != 0) return s;
  // From here a failure is carried in s instead of returned: later steps are skipped, but
  // NoteClose is still reached.
  Status s = NoteSetClass(note, 8);
  if (s == 0) s = ItemSetText(note, "$TITLE", spec.name);
  if (s == 0 && !selection.empty())
    s = ItemAppend(note, 0, "$Formula", 8, item_type::kFormula, selection.data(),
                   static_cast<std::uint32_t>(selection.size()));
  if (s == 0) {
    const std::vector<std::uint8_t> format = ViewFormat(columns);
    s = ItemAppend(note, item_flag::kSummary, "$ViewFormat", 11, item_type::kViewFormat, format.data(),
                   static_cast<std::uint32_t>(format.size()));
  }
  // Only the first sorted column with an item name is collated, even if several are sorted; with
  // none, "$Collation" is left out.
  const auto sorted = std::find_if(columns.begin(), columns.end(), [](const Column& c) {
    return (c.flags & column_flag::kSorted) != 0 && !c.item.empty();
  });
  if (s == 0 && sorted != columns.end()) {
    const std::vector<std::uint8_t> collation = Collation(*sorted);
    s = ItemAppend(note, item_flag::kSummary, "$Collation", 10, item_type::kCollation, collation.data(),
                   static_cast<std::uint32_t>(collation.size()));
  }
  if (s == 0) s = NoteUpdate(note, 0);
  // The id is read while the handle is still open, and *out stays unchanged after any failure.
  if (s == 0 && out != nullptr) *out = NoteGetId(note);
  NoteClose(note);
  return s;
}

}  // namespace vorta
