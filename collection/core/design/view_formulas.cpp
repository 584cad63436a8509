// The item-list text of a view's column formulas, for the exports that
// take an item list.
#include <cstdio>
#include <string>
#include <string_view>

#include "collection/core/design/view_columns.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

constexpr std::uint32_t kSmallestOutput = 32;

// The output buffer: `size` bytes, the NUL included.
struct ColumnNameList {
  char* out;
  std::size_t size;
  std::size_t length = 0;
  bool Fits(std::size_t n) const { return length + n < size; }
  void Put(std::string_view text) {
    for (char c : text) out[length++] = c;
    out[length] = '\0';
  }
  // One character when there is room; false when the output is full.
  bool PutChar(char c) {
    if (!Fits(1)) return false;
    out[length++] = c;
    out[length] = '\0';
    return true;
  }
};

bool IsNameChar(char c) { return IsAsciiAlnum(c) || c == '$'; }

std::string TitleName(std::string_view title) {
  std::string name;
  for (char c : title) {
    if (c == ' ') name += '_';
    else if (IsNameChar(c)) name += c;
  }
  return name;
}

std::string ItemNameName(std::string_view item) {
  std::string name;
  for (char c : item)
    if (IsNameChar(c)) name += c;
  return name;
}

// "=" and the name, character by character while there is room; nothing
// for a name without a kept character.
void PutName(ColumnNameList& list, std::string_view name) {
  if (name.empty()) return;
  if (!list.PutChar('=')) return;
  for (char c : name)
    if (!list.PutChar(c)) return;
}

// The formula column's name: its title, else its item name, else Column%d.
void PutColumnName(ColumnNameList& list, const ViewColumn& c, int count) {
  const std::string_view title(c.title);
  if (!title.empty()) {
    const std::string name = TitleName(title);
    if (name.empty() || list.Fits(name.size() + 1)) return PutName(list, name);
  }
  const std::string_view item(c.itemName);
  const bool numbered = item.size() >= 2 && item[0] == '$' && IsAsciiDigit(item[1]);
  if (!item.empty() && !numbered) {
    const std::string name = ItemNameName(item);
    if (name.empty() || list.Fits(name.size() + 1)) return PutName(list, name);
  }
  char column[32];
  std::snprintf(column, sizeof column, "Column%d", count);
  PutName(list, column);
}

// The column's entry without its name; empty when the column is left out.
std::string ColumnFormulaEntry(const ViewColumn& c, std::uint32_t skipComplex) {
  if (c.formulaText == nullptr) {
    if (c.constantText != nullptr) return std::string(1, '"').append(c.constantText).append(1, '"');
    return c.itemName;
  }
  const std::string_view formula(c.formulaText);
  const bool hasEquals = formula.find('=') != std::string_view::npos;
  if (skipComplex != 0 && (hasEquals || formula.find('"') != std::string_view::npos)) return {};
  return hasEquals ? std::string("@Do(").append(formula).append(1, ')') : std::string(formula);
}

}  // namespace

Status BuildViewColumnFormulas(KeldoSession* session, DbHandle db, const char* viewName, const Unid* viewUnid,
                               char* output, std::uint32_t outputSize, std::uint32_t skipComplex,
                               std::uint32_t categorySwitch) {
  if (db == 0 || viewName == nullptr || output == nullptr) return 0;
  if (outputSize == 0) return 0;
  output[0] = '\0';
  if (outputSize < kSmallestOutput) return 0;
  ViewFormatInfo info;
  ViewColumn* columns = ReadViewColumns(session, db, viewName, viewUnid, &info, 1, categorySwitch, nullptr, 0);
  ColumnNameList list{output, outputSize};
  int count = 0;
  for (const ViewColumn* c = columns; c != nullptr; c = c->next) {
    ++count;
    const std::string entry = ColumnFormulaEntry(*c, skipComplex);
    if (entry.empty()) continue;
    const std::size_t separator = list.length > 0 ? 1 : 0;
    if (!list.Fits(separator + entry.size())) continue;
    if (separator != 0) list.Put(",");
    list.Put(entry);
    if (c->formulaText != nullptr) PutColumnName(list, *c, count);
  }
  FreeViewColumnList(session, columns);
  return 0;
}

}  // namespace vorta
