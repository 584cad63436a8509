// The summary values of a row: one value per column of the view.
#include <string>

#include "platform/store/base/bytes.h"
#include "platform/store/core/item.h"
#include "platform/store/core/item_text.h"
#include "platform/store/core/note.h"
#include "platform/view/view_tree.h"

namespace vorta::view {

namespace {

constexpr std::size_t kTableMax = 0xFFFF;

std::vector<std::uint8_t> TextValue(std::string_view text) {
  std::vector<std::uint8_t> v(2);
  store::PutU16(v.data(), item_type::kText);
  v.insert(v.end(), text.begin(), text.end());
  return v;
}

// Values keep the four types the readers know: text, text list, number and
// time. A list of numbers or times gives its first entry; anything else
// its text form, or an empty text.
std::vector<std::uint8_t> Normalise(std::vector<std::uint8_t> v) {
  if (v.size() < 2) return TextValue({});
  const std::uint16_t type = store::GetU16(v.data());
  switch (type) {
    case item_type::kText:
    case item_type::kTextList:
      return v;
    case item_type::kNumber:
    case item_type::kTime:
      if (v.size() == 10) return v;
      return TextValue({});
    case item_type::kNumberRange:
    case item_type::kTimeRange: {
      if (v.size() < 14 || store::GetU16(v.data() + 2) == 0) return TextValue({});
      std::vector<std::uint8_t> one(10);
      store::PutU16(one.data(), type == item_type::kNumberRange ? item_type::kNumber : item_type::kTime);
      std::copy(v.begin() + 6, v.begin() + 14, one.begin() + 2);
      return one;
    }
    default: {
      std::string text;
      if (!store::ValueText(v, ';', false, &text)) text.clear();
      return TextValue(text);
    }
  }
}

}  // namespace

void AppendSummary(DbHandle db, const Tree& tree, const Columns& columns, const Row& row,
                   std::vector<std::uint8_t>* out) {
  const std::size_t count = columns.list.size();
  std::vector<std::vector<std::uint8_t>> values;
  values.reserve(count);
  if (row.category != kNone) {
    const Category& c = tree.categories[row.category];
    for (std::size_t i = 0; i < count; ++i) values.push_back(TextValue(i == c.column ? c.text : std::string_view()));
  } else {
    NoteHandle note = 0;
    const bool open = count != 0 && NoteOpen(db, row.id, 0, &note) == 0;
    for (std::size_t i = 0; i < count; ++i)
      values.push_back(Normalise(open ? ColumnValue(note, columns.list[i], columns.compute[i]) : std::vector<std::uint8_t>()));
    if (open) NoteClose(note);
  }
  // A table longer than its u16 total gives its late values as empty texts.
  std::size_t total = 4 + 2 * count;
  for (auto& v : values) {
    if (total + v.size() > kTableMax) v = TextValue({});
    total += v.size();
  }
  const std::size_t at = out->size();
  out->resize(at + 4 + 2 * count);
  store::PutU16(out->data() + at, static_cast<std::uint16_t>(total));
  store::PutU16(out->data() + at + 2, static_cast<std::uint16_t>(count));
  for (std::size_t i = 0; i < count; ++i)
    store::PutU16(out->data() + at + 4 + 2 * i, static_cast<std::uint16_t>(values[i].size()));
  for (const auto& v : values) out->insert(out->end(), v.begin(), v.end());
}

}  // namespace vorta::view
