// The view design writer: the view's items written from a definition in
// memory, the stored structures through the platform's conversions.
#include "collection/core/design/view_design_write.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/memory.h"
#include "platform/formula/formula.h"
#include "platform/ods/ods.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"

namespace vorta {

namespace {

// The largest view format, as the platform's item blocks take it.
constexpr std::size_t kViewFormatBlock = 65406;
constexpr std::uint16_t kViewClass = 8;

// A compiled formula held in a memory handle.
struct Compiled {
  MemHandle handle = 0;
  std::uint16_t length = 0;
  Compiled() = default;
  Compiled(const Compiled&) = delete;
  Compiled& operator=(const Compiled&) = delete;
  // The source gives up its handle, so only one of the two destructors frees the memory.
  Compiled(Compiled&& o) noexcept : handle(o.handle), length(o.length) { o.handle = 0; }
  ~Compiled() {
    if (handle != 0) MemFree(handle);
  }
  // Copies the formula out under the lock, so the result outlives the handle and its lock. Without
  // a handle it is empty.
  std::vector<std::uint8_t> Bytes() const {
    if (handle == 0) return {};
    MemLockGuard lock(handle);
    const auto* p = lock.as<const std::uint8_t>();
    return {p, p + length};
  }
};

// The size is checked before it is narrowed to 16 bits for the compiler call. `columnName` is null
// for formulas that define no column, the selection and the hide-when formulas.
Status Compile(std::string_view text, const char* columnName, Compiled* out) {
  if (text.size() > kFormulaMaxText) return st::kTooLarge;
  return FormulaCompile(text.data(), static_cast<std::uint16_t>(text.size()), columnName, &out->handle, &out->length,
                        nullptr);
}

// What is written of one column.
struct ColumnOut {
  std::string name;
  std::vector<std::uint8_t> formula;   // compiled; empty: none stored
  std::vector<std::uint8_t> hideWhen;  // compiled; empty: none stored
  ViewColumnFormat format;
  ViewColumnFormat2 format2;
};

// `count` is the position among all columns, not among the unnamed ones: if only the third column
// lacks a name, it becomes "Item3".
std::string ColumnName(const ViewDesignColumn& c, std::size_t count) {
  if (!c.itemName.empty()) return c.itemName;
  char name[32];
  std::snprintf(name, sizeof name, "Item%zu", count);
  return name;
}

// Each column's formula compiled under its name and merged into the
// selection; the sizes the format records carry.
Status PrepareColumns(const ViewDesign& d, Compiled& selection, std::vector<ColumnOut>* out) {
  // Works on the caller's compiled selection in place: the handle stays the same while
  // `selection.length` is updated by each call, so the selection must not be copied out before
  // this loop has ended.
  for (std::size_t i = 0; i < d.columns.size(); ++i) {
    const ViewDesignColumn& c = d.columns[i];
    ColumnOut col{ColumnName(c, i + 1), {}, {}, c.format, c.format2};
    // The format records carry these lengths as 16-bit values; a longer text would be stored with
    // a size that does not match its bytes.
    if (col.name.size() > 0xFFFF || c.title.size() > 0xFFFF) return st::kTooLarge;
    // Done for every column, also one without a formula, whose name is then all that the selection
    // gets from it.
    if (Status s = FormulaAddSummaryItem(selection.handle, col.name, &selection.length); s != 0) return s;
    if (!c.formula.empty()) {
      Compiled compiled;
      if (Status s = Compile(c.formula, col.name.c_str(), &compiled); s != 0) return s;
      if (Status s = FormulaMerge(compiled.handle, selection.handle, &selection.length); s != 0) return s;
      // The caller's formula size acts as a switch here: with 0 the formula has been merged into
      // the selection but no bytes are kept for "$ViewFormat".
      if (c.format.formulaSize != 0) col.formula = compiled.Bytes();
    }
    // Hide-when bytes have their place only behind the third table format. Without that format the
    // vector stays empty and the size below becomes 0.
    if (d.hasTable3 && !c.hideWhen.empty()) {
      Compiled compiled;
      if (Status s = Compile(c.hideWhen, nullptr, &compiled); s != 0) return s;
      col.hideWhen = compiled.Bytes();
    }
    // A reader steps through the packed texts by these sizes alone, so they are taken from the
    // exact bytes BuildViewFormat puts down and not from the caller's records.
    col.format.nameSize = static_cast<std::uint16_t>(col.name.size());
    col.format.titleSize = static_cast<std::uint16_t>(c.title.size());
    col.format.formulaSize = static_cast<std::uint16_t>(col.formula.size());
    col.format2.hideWhenSize = static_cast<std::uint16_t>(col.hideWhen.size());
    // No twistie resource is written, so a size left over from the caller would make a reader take
    // bytes of the next column's hide-when formula.
    col.format2.twistieSize = 0;
    out->push_back(std::move(col));
  }
  return 0;
}

// Bytes written into the rest of the block.
struct Block {
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(kViewFormatBlock, 0);
  // Points into `bytes`, so it must be declared after it, and a Block is handed on by pointer: the
  // `rest` of a copy would still refer to the first Block's buffer.
  std::span<std::uint8_t> rest{bytes};
  Status Write(std::uint16_t type, const void* mem) { return OdsWriteBounded(type, rest, mem, 1); }
  Status Put(std::span<const std::uint8_t> data) {
    // Nothing is copied when the data does not fit, so `rest` stays where it was and Length still
    // counts only whole pieces.
    if (data.size() > rest.size()) return st::kOdsNoRoom;
    std::copy(data.begin(), data.end(), rest.begin());
    rest = rest.subspan(data.size());
    return 0;
  }
  Status Put(std::string_view text) { return Put(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())); }
  // What is no longer in `rest` has been written. The buffer keeps its full size throughout, so
  // callers must cut it to this length before storing it.
  std::uint32_t Length() const { return static_cast<std::uint32_t>(bytes.size() - rest.size()); }
};

// The order must match the one ReadColumns reads. For columns A and B it is: table format, record
// A, record B, then name, title and formula of A, the same of B, second table format, second
// records A and B, third table format, hide-when of A and of B.
Status BuildViewFormat(const ViewDesign& d, const std::vector<ColumnOut>& columns, Block* b) {
  ViewTableFormat table = d.table;
  // Set on a copy, so the count always agrees with the records that follow, whatever the
  // definition says.
  table.columns = static_cast<std::uint16_t>(columns.size());
  if (Status s = b->Write(ods::kViewTableFormat, &table); s != 0) return s;
  for (const ColumnOut& c : columns)
    if (Status s = b->Write(ods::kViewColumnFormat, &c.format); s != 0) return s;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const ColumnOut& c = columns[i];
    if (Status s = b->Put(c.name); s != 0) return s;
    if (Status s = b->Put(d.columns[i].title); s != 0) return s;
    if (Status s = b->Put(c.formula); s != 0) return s;
  }
  if (Status s = b->Write(ods::kViewTableFormat2, &d.table2); s != 0) return s;
  for (const ColumnOut& c : columns)
    if (Status s = b->Write(ods::kViewColumnFormat2, &c.format2); s != 0) return s;
  // Ending here is valid: the reader takes a value that stops after the second column records as
  // one without extended colours.
  if (!d.hasTable3) return 0;
  if (Status s = b->Write(ods::kViewTableFormat3, &d.table3); s != 0) return s;
  for (const ColumnOut& c : columns)
    if (Status s = b->Put(c.hideWhen); s != 0) return s;
  return 0;
}

// Header, one descriptor per sorted column, then their names.
Status BuildCollation(const std::vector<ColumnOut>& columns, Block* b) {
  // The header is written first but holds the count and the size of the whole value, so a first
  // pass over the sorted columns has to collect both.
  CollationHeader header;
  std::size_t names = 0;
  for (const ColumnOut& c : columns) {
    if ((c.format.flags1 & view_column1::kSorted) == 0) continue;
    ++header.count;
    names += c.name.size();
  }
  const std::size_t total =
      OdsLength(ods::kCollationHeader) + std::size_t{header.count} * OdsLength(ods::kCollateDescriptor) + names;
  if (total > 0xFFFF) return st::kTooLarge;
  header.size = static_cast<std::uint16_t>(total);
  if (Status s = b->Write(ods::kCollationHeader, &header); s != 0) return s;
  // Offsets count from the start of the name area, not of the value. With sorted columns "Date"
  // and "Subject" the descriptors get offsets 0 and 4, and the names take 11 bytes.
  std::uint16_t offset = 0;
  for (const ColumnOut& c : columns) {
    if ((c.format.flags1 & view_column1::kSorted) == 0) continue;
    CollateDescriptor d;
    // An ascending column gets 0x08, a descending one 0x09.
    d.flags = static_cast<std::uint8_t>(0x08 | ((c.format.flags1 & view_column1::kDescending) != 0 ? 0x01 : 0));
    d.keyType = (c.format.flags1 & view_column1::kCategorized) != 0 ? 7 : 0;
    d.nameOffset = offset;
    d.nameSize = static_cast<std::uint16_t>(c.name.size());
    offset = static_cast<std::uint16_t>(offset + c.name.size());
    if (Status s = b->Write(ods::kCollateDescriptor, &d); s != 0) return s;
  }
  // The names follow in the same order and under the same kSorted test as the descriptors;
  // otherwise the offsets given out above would point at the wrong names.
  for (const ColumnOut& c : columns)
    if ((c.format.flags1 & view_column1::kSorted) != 0)
      if (Status s = b->Put(c.name); s != 0) return s;
  return 0;
}

Status Append(NoteHandle note, const char* name, std::uint16_t type, std::span<const std::uint8_t> value) {
  return ItemAppend(note, item_flag::kSummary, name, static_cast<std::uint16_t>(std::string_view(name).size()), type,
                    value.data(), static_cast<std::uint32_t>(value.size()));
}

}  // namespace

// The selection is compiled before the columns are prepared, because their formulas are merged
// into it, and "$Formula" is appended only after that. NoteUpdate comes last, so a failure on the
// way returns before anything is saved.
Status WriteViewDesign(NoteHandle note, const ViewDesign& design) {
  if (note == 0) return st::kBadArgument;
  if (Status s = NoteSetClass(note, kViewClass); s != 0) return s;
  if (Status s = ItemSetText(note, "$TITLE", design.title); s != 0) return s;
  Compiled selection;
  if (Status s = Compile(design.selection, nullptr, &selection); s != 0) return s;
  std::vector<ColumnOut> columns;
  if (Status s = PrepareColumns(design, selection, &columns); s != 0) return s;
  if (Status s = Append(note, "$Formula", item_type::kFormula, selection.Bytes()); s != 0) return s;
  {
    // The inner scope releases this block of 65406 bytes before the collation takes one of the
    // same size.
    Block format;
    if (Status s = BuildViewFormat(design, columns, &format); s != 0) return s;
    if (Status s = Append(note, "$ViewFormat", item_type::kViewFormat, std::span(format.bytes).first(format.Length()));
        s != 0)
      return s;
  }
  const bool sorted = std::any_of(columns.begin(), columns.end(),
                                  [](const ColumnOut& c) { return (c.format.flags1 & view_column1::kSorted) != 0; });
  // A view without sorted columns gets no "$Collation" at all, so BuildCollation runs only with at
  // least one descriptor to write.
  if (sorted) {
    Block collation;
    if (Status s = BuildCollation(columns, &collation); s != 0) return s;
    if (Status s = Append(note, "$Collation", item_type::kCollation, std::span(collation.bytes).first(collation.Length()));
        s != 0)
      return s;
  }
  return NoteUpdate(note, 0);
}

}  // namespace vorta
