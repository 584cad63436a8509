#include "platform/view/view_note.h"

#include <vector>

#include "platform/core/memory.h"
#include "platform/formula/formula.h"
#include "platform/ods/ods.h"
#include "platform/store/bytes.h"
#include "platform/store/item.h"
#include "platform/store/note.h"

namespace vorta {
using namespace store;

namespace {

constexpr std::uint16_t kColumnSignature = 0x4356;
constexpr std::uint8_t kCollationSignature = 0x44;
constexpr std::uint8_t kDescriptorSignature = 0x66;

Status Compile(std::string_view text, const char* columnName, std::vector<std::uint8_t>* out) {
  out->clear();
  if (text.empty()) return 0;
  MemHandle compiled = 0;
  std::uint16_t length = 0;
  if (Status s = FormulaCompile(text.data(), static_cast<std::uint16_t>(text.size()), columnName, &compiled, &length,
                                nullptr);
      s != 0)
    return s;
  {
    MemLockGuard lock(compiled);
    const auto* p = lock.as<const std::uint8_t>();
    out->assign(p, p + length);
  }
  MemFree(compiled);
  return 0;
}

void Append(std::vector<std::uint8_t>& v, std::string_view bytes) { v.insert(v.end(), bytes.begin(), bytes.end()); }

std::vector<std::uint8_t> ViewFormat(const ViewNoteSpec& spec, const std::vector<std::uint8_t>& formula) {
  std::vector<std::uint8_t> v(OdsLength(ods::kViewTableFormat) + OdsLength(ods::kViewColumnFormat), 0);
  v[0] = 1;                 // version; table view
  PutU16(v.data() + 2, 1);  // one column
  PutU16(v.data() + 6, 0x001A);
  std::uint8_t* c = v.data() + OdsLength(ods::kViewTableFormat);
  PutU16(c, kColumnSignature);
  PutU16(c + 2, static_cast<std::uint16_t>((spec.sorted ? 0x01 : 0) | (spec.descending ? 0x04 : 0)));
  PutU16(c + 4, static_cast<std::uint16_t>(spec.columnItem.size()));
  PutU16(c + 6, static_cast<std::uint16_t>(spec.columnItem.size()));
  PutU16(c + 8, static_cast<std::uint16_t>(formula.size()));
  PutU16(c + 12, 10 * 8);
  PutU16(c + 28, 2);
  PutU16(c + 30, 0x3004);
  Append(v, spec.columnItem);
  Append(v, spec.columnItem);  // the title
  v.insert(v.end(), formula.begin(), formula.end());
  return v;
}

std::vector<std::uint8_t> Collation(const ViewNoteSpec& spec) {
  const std::size_t header = OdsLength(ods::kCollationHeader);
  std::vector<std::uint8_t> v(header + OdsLength(ods::kCollateDescriptor), 0);
  PutU16(v.data(), static_cast<std::uint16_t>(v.size() + spec.columnItem.size()));
  PutU16(v.data() + 2, 1);
  v[5] = kCollationSignature;
  std::uint8_t* d = v.data() + header;
  d[0] = static_cast<std::uint8_t>(0x08 | (spec.descending ? 0x01 : 0));
  d[1] = kDescriptorSignature;
  PutU16(d + 5, static_cast<std::uint16_t>(spec.columnItem.size()));
  Append(v, spec.columnItem);
  return v;
}

}  // namespace

Status ViewNoteWrite(DbHandle db, const ViewNoteSpec& spec, NoteId* out) {
  std::vector<std::uint8_t> selection;
  std::vector<std::uint8_t> column;
  if (Status s = Compile(spec.selection, nullptr, &selection); s != 0) return s;
  const std::string item(spec.columnItem);
  if (Status s = Compile(spec.columnFormula, item.c_str(), &column); s != 0) return s;
  NoteHandle note = 0;
  if (Status s = NoteCreate(db, &note); s != 0) return s;
  Status s = NoteSetClass(note, 8);
  if (s == 0) s = ItemSetText(note, "$TITLE", spec.name);
  if (s == 0 && !selection.empty())
    s = ItemAppend(note, 0, "$Formula", 8, item_type::kFormula, selection.data(),
                   static_cast<std::uint32_t>(selection.size()));
  if (s == 0) {
    const std::vector<std::uint8_t> format = ViewFormat(spec, column);
    s = ItemAppend(note, item_flag::kSummary, "$ViewFormat", 11, item_type::kViewFormat, format.data(),
                   static_cast<std::uint32_t>(format.size()));
  }
  if (s == 0 && spec.sorted && !spec.columnItem.empty()) {
    const std::vector<std::uint8_t> collation = Collation(spec);
    s = ItemAppend(note, item_flag::kSummary, "$Collation", 10, item_type::kCollation, collation.data(),
                   static_cast<std::uint32_t>(collation.size()));
  }
  if (s == 0) s = NoteUpdate(note, 0);
  if (s == 0 && out != nullptr) *out = NoteGetId(note);
  NoteClose(note);
  return s;
}

}  // namespace vorta
