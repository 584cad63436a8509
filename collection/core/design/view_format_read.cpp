// "$ViewFormat" into ViewColumn records.
#include "collection/core/design/view_format_read.h"

#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/base/copy_cut.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/memory.h"
#include "foundation/data/formula_text.h"
#include "platform/core/log.h"
#include "platform/core/memory.h"
#include "platform/formula/formula.h"
#include "platform/ods/ods.h"
#include "platform/store/core/item.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

constexpr const char* kModule = "viewcols";
constexpr std::size_t kUiPrefixSize = 9;
// Each entry is exactly kUiPrefixSize characters long, since it is compared with a piece of that
// length. The names are cut on purpose short: "@ClientTy" also matches "@ClientType". An entry of
// another length would never match.
constexpr std::string_view kUiPrefixes[] = {"@ClientTy", "@WhichFol", "@IsNewDoc", "@IsDocBei"};
// A hidden column's formula shorter than this is taken for a helper column.
constexpr std::uint16_t kShortFormula = 30;

// The part of the value not read yet.
struct Cursor {
  // A view into the caller's bytes, so copying a Cursor is cheap and gives an independent
  // position, which ReadColumns uses to look ahead.
  std::span<const std::uint8_t> rest;
  bool Read(std::uint16_t type, void* mem) { return OdsReadBounded(rest, type, mem, 1) == 0; }
  bool Take(std::size_t n, std::span<const std::uint8_t>* out) {
    // A size that runs past the value fails before the cursor moves. The sizes come from the
    // stored records, so this check keeps the reading inside the value.
    if (n > rest.size()) return false;
    *out = rest.first(n);
    rest = rest.subspan(n);
    return true;
  }
};

// Makes no copy: the text lasts only as long as the bytes do and has no closing NUL.
std::string_view AsText(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A compiled formula in a buffer of its own, rewritten when asked. Room is
// left for the rewriting to grow it.
std::vector<std::uint8_t> PreparedFormula(std::span<const std::uint8_t> compiled, const char* itemName,
                                          std::uint32_t flags) {
  // The rewriting works in place, and the source bytes belong to the locked item value, so it gets
  // a copy.
  std::vector<std::uint8_t> copy(compiled.begin(), compiled.end());
  if ((flags & formula_flag::kPrepare) == 0 || copy.empty()) return copy;
  // Twice the size plus 256, capped at 0xFFFE so that it fits the 16-bit argument: a formula of
  // 100 bytes gets 456. One already above the cap is returned unchanged.
  const std::size_t room = copy.size() * 2 + 256 < 0xFFFE ? copy.size() * 2 + 256 : 0xFFFE;
  if (copy.size() > room) return copy;
  copy.resize(room);
  const std::uint16_t length = PrepareFormulaText(itemName, flags, 0, copy.data(),
                                                  static_cast<std::uint16_t>(compiled.size()),
                                                  static_cast<std::uint16_t>(room));
  // Cuts the buffer back to the length reported by the rewriting, so the spare room is never taken
  // for formula bytes.
  copy.resize(length);
  return copy;
}

std::string FormulaText(const std::vector<std::uint8_t>& compiled) {
  if (compiled.empty() || compiled.size() > 0xFFFF) return {};
  MemHandle text = 0;
  std::uint16_t length = 0;
  if (FormulaDecompile(compiled.data(), static_cast<std::uint16_t>(compiled.size()), &text, &length) != 0) return {};
  std::string out;
  {
    // The guard has its own scope so that the lock is gone before the handle is freed.
    MemLockGuard lock(text);
    out.assign(lock.as<const char>(), length);
  }
  MemFree(text);
  return out;
}

// A formula evaluated without a document that gives a non-zero number.
bool HidesColumn(const std::vector<std::uint8_t>& compiled) {
  // Every failure here answers false, so a formula that cannot be started or evaluated, perhaps
  // because it needs a document, leaves the column shown.
  if (compiled.empty() || compiled.size() > 0xFFFF) return false;
  ComputeHandle compute = 0;
  if (FormulaStart(compiled.data(), static_cast<std::uint16_t>(compiled.size()), &compute) != 0) return false;
  MemHandle result = 0;
  std::uint32_t length = 0;
  bool hides = false;
  if (FormulaEvaluate(compute, 0, &result, &length, nullptr, nullptr, nullptr) == 0 && result != 0) {
    MemLockGuard lock(result);
    const auto* v = lock.as<const std::uint8_t>();
    // The result starts with a 2-byte type. A single number follows at offset 2 and needs 2 + 8 =
    // 10 bytes. A range has 4 more header bytes, so its first number is at offset 6 and needs 14;
    // later numbers are not looked at.
    const std::uint16_t type = length >= 2 ? GetU16(v, 0) : 0;
    if (type == item_type::kNumber && length >= 10) hides = GetF64(v, 2) != 0.0;
    // A range: its header (count, ranges), then the numbers.
    if (type == item_type::kNumberRange && length >= 14 && GetU16(v, 2) > 0) hides = GetF64(v, 6) != 0.0;
  }
  // Tested apart from the evaluation's status, so a result handed out by a failed call is freed
  // too. The lock above has already ended.
  if (result != 0) MemFree(result);
  FormulaEnd(compute);
  return hides;
}

// Tells whether the formula's text keeps the column out of exports. A text that is just a pair of
// quotes counts only for a column with a constant or an icon; the function prefixes count for any
// column, wherever in the text they stand and in any letter case.
bool ExcludedByText(std::string_view text, bool constantOrIcon) {
  if (constantOrIcon && text == "\"\"") return true;
  if (text.size() < kUiPrefixSize) return false;
  for (std::size_t p = text.find('@'); p != std::string_view::npos && p + kUiPrefixSize < text.size();
       p = text.find('@', p + 1)) {
    for (std::string_view prefix : kUiPrefixes)
      if (AsciiEqualNoCase(text.substr(p, kUiPrefixSize), prefix)) return true;
  }
  return false;
}

// Tells a named item from one with only digits and signs: "$Total" has a letter, "$12" has none.
// ApplyThirdFormat excludes only columns of the second kind.
bool HasLetter(const char* text) {
  for (; *text != '\0'; ++text)
    if (IsAsciiLetter(*text)) return true;
  return false;
}

// The copy is tracked by the session and closed with a NUL. It belongs to the record it is stored
// in and is released by FreeViewColumnList, so it must come from KeldoAllocate.
char* Keep(KeldoSession* session, std::string_view text) {
  auto* p = static_cast<char*>(KeldoAllocate(session, __LINE__, kModule, static_cast<std::uint32_t>(text.size() + 1), 0));
  if (p == nullptr) return nullptr;
  std::memcpy(p, text.data(), text.size());
  p[text.size()] = '\0';
  return p;
}

// Owns the records while they are being read. Each early return in ReadViewFormatValue frees the
// unfinished list with its texts through the destructor, unless Release has handed it over.
struct ListBuilder {
  KeldoSession* session;
  ViewColumn* first = nullptr;
  ViewColumn* last = nullptr;
  ~ListBuilder() { FreeViewColumnList(session, first); }
  ViewColumn* Append() {
    void* memory = KeldoAllocate(session, __LINE__, kModule, sizeof(ViewColumn), 1);
    if (memory == nullptr) return nullptr;
    // Constructed in tracked memory, so the record must be destroyed by hand and given back with
    // KeldoFree, never with delete.
    auto* c = new (memory) ViewColumn;
    // Columns start out included and shown; the rules applied later only take this away.
    c->included = 1;
    c->shown = 1;
    c->columnNumber = static_cast<std::uint16_t>(last != nullptr ? last->columnNumber + 1 : 1);
    (last != nullptr ? last->next : first) = c;
    last = c;
    return c;
  }
  ViewColumn* Release() {
    ViewColumn* list = first;
    // Leaves the destructor nothing to free; otherwise the caller would receive a list that is
    // freed at once.
    first = last = nullptr;
    return list;
  }
};

void TraceColumn(const ViewFormatReadOptions& o, const ViewColumn& c, std::string_view constant) {
  if (!o.trace) return;
  const ViewColumnFormat& f = c.format;
  if (f.constantSize == 0) {
    LogMessage(0, "DBG viewname=%s wColumn=%d, ItemName='%.*s', Title='%.*s', FormulaSize=%d", o.viewName,
               c.columnNumber, static_cast<int>(std::strlen(c.itemName)), c.itemName,
               static_cast<int>(std::strlen(c.title)), c.title, f.formulaSize);
  } else {
    LogMessage(0,
               "DBG viewname=%s wColumn=%d, ItemName='%.*s', Title='%.*s', FormulaSize=%d, ConstantValueSize=%d, "
               "Constant='%.*s'",
               o.viewName, c.columnNumber, static_cast<int>(std::strlen(c.itemName)), c.itemName,
               static_cast<int>(std::strlen(c.title)), c.title, f.formulaSize, f.constantSize,
               static_cast<int>(constant.size()), constant.data());
  }
}

// Reports the state the rules have left, so it has to run after them. The link mark is not part of
// it, because ChooseLinkColumn may still change that.
void TraceRules(const ViewFormatReadOptions& o, const ViewColumn& c, bool hiddenByFormula) {
  if (!o.trace) return;
  struct Flag {
    bool set;
    const char* name;
  };
  const std::uint16_t f1 = c.format.flags1, f2 = c.format.flags2, f3 = c.format2.flags;
  const Flag flags[] = {{(f1 & view_column1::kHidden) != 0, " Hidden"},
                        {(f1 & view_column1::kResponse) != 0, " Response"},
                        {(f1 & view_column1::kIcon) != 0, " Icon"},
                        {(f2 & view_column2::kSubtotal) != 0, " SubtotalCode"},
                        {(f2 & view_column2::kShowValuesAsLinks) != 0, " ShowValuesAsLinks"},
                        {(f3 & view_column3::kFlatInV5) != 0, " FlatInV5"},
                        {(f3 & view_column3::kHideWhenFormula) != 0, " HideWhenFormula"},
                        {(f3 & view_column3::kTwistieResource) != 0, " TwistieResource"},
                        {(f3 & view_column3::kColor) != 0, " Color"},
                        {(f3 & view_column3::kUserDefinableColor) != 0, " UserDefinableColor"},
                        {(f3 & view_column3::kHideInR5) != 0, " HideInR5"}};
  std::string line;
  for (const Flag& flag : flags)
    if (flag.set) line += flag.name;
  if (c.included == 0) {
    line += " --> NOT included";
  } else if (c.shown == 0) {
    line += hiddenByFormula ? " --> INCLUDED [NOT SHOWN by hidewhen]" : " --> INCLUDED [NOT SHOWN]";
  } else {
    line += (f3 & view_column3::kHideWhenFormula) != 0 ? " --> INCLUDED [SHOWN with hidewhen]" : " --> INCLUDED [SHOWN]";
  }
  LogMessage(0, "DBG viewname=%s wColumn=%d %s", o.viewName, c.columnNumber, line.c_str());
}

// Item name, title, compiled formula and constant of one column.
Status ReadColumnTexts(KeldoSession* session, Cursor& in, const ViewFormatReadOptions& o, ViewColumn& c) {
  const ViewColumnFormat& f = c.format;
  std::span<const std::uint8_t> name, title, formula, constant;
  // The order of the calls is the order of the bytes. All four parts are taken before any is used,
  // which leaves the cursor at the next column's name.
  if (!in.Take(f.nameSize, &name) || !in.Take(f.titleSize, &title) || !in.Take(f.formulaSize, &formula) ||
      !in.Take(f.constantSize, &constant))
    return view_format::kIncompatible;
  // Filled before the trace and the formula step, which both use the item name. A stored name
  // longer than the array is shortened here, while the format record keeps its full size.
  CopyCut(c.itemName, AsText(name));
  CopyCut(c.title, AsText(title));
  c.width = static_cast<std::uint16_t>(f.displayWidth * 4);
  c.categorized = (f.flags1 & view_column1::kCategorized) != 0 ? 1 : 0;
  TraceColumn(o, c, AsText(constant));
  if (!formula.empty()) {
    const std::string text = FormulaText(PreparedFormula(formula, c.itemName, o.formulaFlags));
    const bool constantOrIcon = !constant.empty() || (f.flags1 & view_column1::kIcon) != 0;
    if (ExcludedByText(text, constantOrIcon)) c.included = 0;
    // Running out of memory fails the whole read instead of leaving a column without its text.
    // Texts already attached to the records are freed with the list.
    if (o.keepTexts != 0 && !text.empty() && (c.formulaText = Keep(session, text)) == nullptr)
      return view_format::kNoMemory;
  }
  if (o.keepTexts != 0 && !constant.empty() && (c.constantText = Keep(session, AsText(constant))) == nullptr)
    return view_format::kNoMemory;
  return 0;
}

// The hide-when formula and twistie resource of one column, then the rules.
bool ApplyThirdFormat(Cursor& in, const ViewFormatReadOptions& o, ViewColumn& c) {
  std::span<const std::uint8_t> hideWhen, twistie;
  // Both parts are taken even for a column that is already excluded; skipping them would misplace
  // every later column. The twistie bytes are only stepped over.
  if (!in.Take(c.format2.hideWhenSize, &hideWhen) || !in.Take(c.format2.twistieSize, &twistie)) return false;
  const bool byFormula = !hideWhen.empty() && HidesColumn(PreparedFormula(hideWhen, c.itemName, o.formulaFlags));
  const std::uint16_t f1 = c.format.flags1, f3 = c.format2.flags;
  // The hidden flag does not count for an icon column or when the hide-when flag is set; in that
  // second case the evaluated formula decides.
  const bool hidden = (f1 & view_column1::kHidden) != 0 && (f3 & view_column3::kHideWhenFormula) == 0 &&
                      (f1 & view_column1::kIcon) == 0;
  const bool subtotal = (c.format.flags2 & view_column2::kSubtotal) != 0;
  if (byFormula) c.shown = 0;
  // A hidden column "$5" with a 12-byte formula is excluded. With 30 bytes it stays included,
  // unless it is a subtotal, and is only not shown. A hidden column "Total" stays included at any
  // size, because its name has letters.
  if (c.included != 0 && ((hidden && c.format.formulaSize < kShortFormula) || subtotal) && !HasLetter(c.itemName))
    c.included = 0;
  // These columns stay in the export but are not displayed. This must follow the exclusion rule
  // and come before the link rule, which looks only at shown columns.
  if (c.included != 0 && (hidden || subtotal || (f3 & view_column3::kColor) != 0)) c.shown = 0;
  if (c.included == 0) c.shown = 0;
  // Marks candidates only, so several columns may carry the mark until ChooseLinkColumn runs. A
  // response or icon column gets here only through its own show-values-as-links flag.
  if (c.shown != 0 && ((c.format.flags2 & view_column2::kShowValuesAsLinks) != 0 ||
                       ((f1 & (view_column1::kResponse | view_column1::kIcon)) == 0 && (f3 & view_column3::kColor) == 0)))
    c.showAsLink = 1;
  TraceRules(o, c, byFormula);
  return true;
}

// Leaves at most one link column, so it needs the whole list with all rules applied. With a
// categorized column 1 and plain columns 2 and 3 all marked, 1 is cleared, 2 is kept and 3 is
// cleared.
void ChooseLinkColumn(const ViewFormatReadOptions& o, ViewColumn* first) {
  bool kept = false;
  for (ViewColumn* c = first; c != nullptr; c = c->next) {
    if (c->showAsLink == 0) continue;
    if (kept || c->categorized != 0 || (c->format.flags1 & view_column1::kResponse) != 0) {
      c->showAsLink = 0;
      continue;
    }
    kept = true;
    if (o.trace) LogMessage(0, "DBG viewname=%s wColumn=%d SHOW AS LINK", o.viewName, c->columnNumber);
  }
  if (kept) return;
  // With no usable candidate the first shown column takes the link, even a categorized or response
  // one. This is also the way a link is chosen when the value has no third table format, since
  // nothing is marked then.
  for (ViewColumn* c = first; c != nullptr; c = c->next) {
    if (c->shown == 0) continue;
    c->showAsLink = 1;
    if (o.trace) LogMessage(0, "DBG viewname=%s wColumn=%d SHOW AS LINK (suboptimal)", o.viewName, c->columnNumber);
    return;
  }
}

Status ReadColumns(KeldoSession* session, Cursor& in, const ViewFormatReadOptions& o, ViewFormatInfo* info,
                   ListBuilder& list) {
  ViewFormatHeader header;
  // The header is checked on a copy of the cursor, because the table format read next starts at
  // the same bytes and includes them.
  Cursor peek = in;
  if (!peek.Read(ods::kViewFormatHeader, &header) || header.version != 1 || (header.flags >> 4) != 0)
    return view_format::kIncompatible;
  ViewTableFormat table;
  if (!in.Read(ods::kViewTableFormat, &table)) return view_format::kIncompatible;
  info->tableFlags = table.tableFlags;
  info->tableFlags2 = table.tableFlags2;
  // The column records come first, so a count past the value fails before
  // anything is allocated for it.
  if (std::size_t{table.columns} * OdsLength(ods::kViewColumnFormat) > in.rest.size())
    return view_format::kIncompatible;
  // All fixed records stand before the first text, and they hold the sizes of those texts, so the
  // list is built completely before the texts are read in a second pass.
  for (std::uint16_t i = 0; i < table.columns; ++i) {
    ViewColumn* c = list.Append();
    if (c == nullptr) return view_format::kNoMemory;
    if (!in.Read(ods::kViewColumnFormat, &c->format)) return view_format::kIncompatible;
  }
  for (ViewColumn* c = list.first; c != nullptr; c = c->next)
    if (Status s = ReadColumnTexts(session, in, o, *c); s != 0) return s;
  // A view format may end after its columns' texts.
  if (in.rest.empty()) return 0;
  ViewTableFormat2 table2;
  if (!in.Read(ods::kViewTableFormat2, &table2)) return view_format::kIncompatible;
  info->format2Value = table2.titleFont;
  info->backgroundColorIndex = table2.background;
  info->alternateColorIndex = table2.alternate;
  for (ViewColumn* c = list.first; c != nullptr; c = c->next)
    if (!in.Read(ods::kViewColumnFormat2, &c->format2)) return view_format::kIncompatible;
  // A value that ends here leaves hasExtendedColors at 0, and the rules of ApplyThirdFormat are
  // not applied to its columns.
  if (in.rest.empty()) return 0;
  ViewTableFormat3 table3;
  if (!in.Read(ods::kViewTableFormat3, &table3)) return view_format::kIncompatible;
  info->hasExtendedColors = 1;
  info->backgroundColor = table3.background;
  info->alternateColor = table3.alternate;
  info->thirdColor = table3.third;
  // Each column's hide-when and twistie bytes lie together, so this must go column by column in
  // list order.
  for (ViewColumn* c = list.first; c != nullptr; c = c->next)
    if (!ApplyThirdFormat(in, o, *c)) return view_format::kIncompatible;
  return 0;
}

}  // namespace

// On failure `out` is null and `info` is zeroed again, so the caller never sees a half-read
// format. On success the caller owns the list and frees it with FreeViewColumnList.
Status ReadViewFormatValue(KeldoSession* session, std::span<const std::uint8_t> value,
                           const ViewFormatReadOptions& options, ViewFormatInfo* info, ViewColumn** out) {
  *out = nullptr;
  *info = ViewFormatInfo{};
  if (value.size() < 2) return view_format::kIncompatible;
  // The table format begins at the third byte; the first two are stepped over unread.
  Cursor in{value.subspan(2)};
  ListBuilder list{session};
  if (Status s = ReadColumns(session, in, options, info, list); s != 0) {
    *info = ViewFormatInfo{};
    return s;
  }
  // Must come before Release, which empties `list.first`.
  ChooseLinkColumn(options, list.first);
  *out = list.Release();
  return 0;
}

void FreeViewColumnList(KeldoSession* session, ViewColumn* first) {
  while (first != nullptr) {
    // The link and the owned texts are reached through the record, so they are used before the
    // record is destroyed and freed. A null list is accepted and does nothing, which ListBuilder
    // relies on after Release.
    ViewColumn* next = first->next;
    if (first->formulaText != nullptr) KeldoFree(session, __LINE__, kModule, first->formulaText);
    if (first->constantText != nullptr) KeldoFree(session, __LINE__, kModule, first->constantText);
    first->~ViewColumn();
    KeldoFree(session, __LINE__, kModule, first);
    first = next;
  }
}

}  // namespace vorta
