// A field's value as text: read from the note or computed, then formatted
// by its data type under the field's own display settings.
#include "richtext/engine/fields/field_value.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/base/le_bytes.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "foundation/data/formula_text.h"
#include "platform/core/memory.h"
#include "platform/formula/formula.h"
#include "platform/store/core/item.h"
#include "platform/time/datetime_format.h"
#include "platform/time/number_text.h"
#include "platform/time/timedate.h"
#include "richtext/engine/records/field_record.h"
#include "richtext/engine/records/record_layout.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/records/chain/core/record_chain.h"

namespace vorta {

namespace {

constexpr std::uint32_t kOutMax = kConvertTextSize - 1;  // text before the NUL
constexpr std::uint32_t kUsableValue = 65343;           // an item value this long or longer is not used
constexpr std::uint32_t kEntryTextMax = 80;
constexpr std::uint32_t kSeparatorRoom = 132;
constexpr std::uint16_t kEditable = 0x0002;
constexpr std::uint16_t kComputed = 0x0100;

bool IsTime(std::uint16_t type) { return type == item_type::kTime || type == item_type::kTimeRange; }

// The value being formatted: its type word and the data after it.
struct Value {
  std::uint16_t type = item_type::kText;
  const std::uint8_t* data = nullptr;
  std::uint32_t length = 0;
};

// What the routine holds while it works; released by its destructor.
struct Work {
  BlockId itemValue;
  MemHandle result = 0;
  ComputeHandle compute = 0;
  DateTimeFormatter formatter = nullptr;
  ~Work() {
    if (formatter != nullptr) DateTimeFormatterFree(formatter);
    if (result != 0) {
      MemUnlock(result);
      MemFree(result);
    }
    if (compute != 0) FormulaEnd(compute);
    if (!itemValue.null()) ValueUnlock(itemValue);
  }
};

// The output: the session's conversion buffer.
struct Out {
  char* text;
  std::uint32_t length = 0;
  // Appends `piece` whole, or nothing when it does not fit.
  bool Put(std::string_view piece) {
    if (length + piece.size() > kOutMax) return false;
    std::memcpy(text + length, piece.data(), piece.size());
    length += static_cast<std::uint32_t>(piece.size());
    text[length] = '\0';
    return true;
  }
};

void ClearOutput(KeldoSession* session) {
  const std::uint32_t used = session->resultLength;
  std::memset(session->ConvertText, 0, used == 0 || used > kOutMax ? 100 : used);
  session->resultLength = 0;
}

// The note's item of the name when its value is short enough to use.
bool ReadItem(NoteHandle note, std::string_view name, Work& work, Value* value) {
  if (name.empty()) return false;
  BlockId block;
  std::uint32_t length = 0;
  if (ItemInfo(note, name.data(), static_cast<std::uint16_t>(name.size()), nullptr, nullptr, &block, &length) != 0)
    return false;
  if (length < 2 || length >= kUsableValue) return false;
  const auto* bytes = static_cast<const std::uint8_t*>(ValueLock(block));
  if (bytes == nullptr) return false;
  work.itemValue = block;
  *value = Value{GetU16(bytes, 0), bytes + 2, length - 2};
  return true;
}

bool EmptyResult(const Value& v) {
  // No entry, or one empty entry (the count and one length word).
  if (v.type == item_type::kTextList) return v.length < 5;
  return v.type == item_type::kText && v.length == 0;
}

// Replaces the note's items of the name with the computed value.
Status StoreValue(NoteHandle note, std::string_view name, std::uint16_t fieldFlags, const Value& v) {
  const auto nameLength = static_cast<std::uint16_t>(name.size());
  if (Status s = ItemDelete(note, name.data(), nameLength); s != 0 && s != st::kItemNotFound) return s;
  return ItemAppend(note, FieldItemFlags(fieldFlags), name.data(), nameLength, v.type, v.data, v.length);
}

enum class Evaluated { kNone, kResult, kUseItem };

// Runs the default-value formula (`formula`, `length` bytes) against the
// note, in the conversion buffer's room.
Evaluated Evaluate(KeldoSession* session, const OperationState* state, NoteHandle note, std::string_view name,
                   const std::uint8_t* formula, std::uint16_t length, Work& work, Value* value, Status* status) {
  char* area = session->ConvertText;
  if (length > kConvertTextSize) {
    *status = lib::kNoRoom;
    return Evaluated::kNone;
  }
  std::memcpy(area, formula, length);
  if (state != nullptr && (state->arg3 & 1) != 0) {
    const std::string fieldName(name);
    length = PrepareFormulaText(fieldName.c_str(), state->arg3, 0, area, length,
                                static_cast<std::uint16_t>(kConvertTextSize));
  }
  const Status started = FormulaStart(area, length, &work.compute);
  std::memset(area, 0, length);
  if (started != 0) {
    *status = started;
    return Evaluated::kNone;
  }
  std::uint32_t resultLength = 0;
  if (Status s = FormulaEvaluate(work.compute, note, &work.result, &resultLength, nullptr, nullptr, nullptr); s != 0) {
    *status = s;
    work.result = 0;
    return Evaluated::kNone;
  }
  const auto* bytes = static_cast<const std::uint8_t*>(MemLock(work.result));
  if (bytes == nullptr || resultLength < 2) {
    *status = lib::kNoMemory;
    return Evaluated::kNone;
  }
  *value = Value{GetU16(bytes, 0), bytes + 2, resultLength - 2};
  if (EmptyResult(*value) && !name.empty() && ItemExists(note, name)) {
    FormulaEnd(work.compute);
    work.compute = 0;
    return Evaluated::kUseItem;
  }
  return Evaluated::kResult;
}

// The field's date-time display settings, when it has them; the separator
// texts follow the extension's four other texts.
void MakeFormatter(const RecordNode* extension2, Work& work, char separators[4][kSeparatorRoom]) {
  if (extension2 == nullptr || extension2->length < kExtension2Fixed) return;
  const std::uint8_t* e = extension2->data;
  if ((GetU32(e, 60) & 1) != 0) return;
  DateTimeSettings settings;
  settings.preference = e[52];
  settings.inputFlags = GetU32(e, 56);
  settings.flags = GetU32(e, 60);
  settings.weekdayForm = e[64];
  settings.yearForm = e[65];
  settings.monthForm = e[66];
  settings.dayForm = e[67];
  settings.dateParts = e[72];
  settings.timeParts = e[74];
  settings.specialFlags = e[73];
  settings.reserved = e[75];
  std::uint64_t at = std::uint64_t{kExtension2Fixed} + GetU32(e, 8) + GetU32(e, 12) + GetU32(e, 16) + GetU32(e, 36);
  for (int i = 0; i < 4; ++i) {
    const std::uint8_t n = e[68 + i];
    separators[i][0] = '\0';
    if (n != 0 && at + n <= extension2->length) {
      std::memcpy(separators[i], e + at, std::min<std::uint32_t>(n, kSeparatorRoom - 1));
      separators[i][std::min<std::uint32_t>(n, kSeparatorRoom - 1)] = '\0';
    }
    at += n;
    settings.separators[i] = separators[i];
  }
  if (DateTimeFormatterCreate(&settings, &work.formatter) != 0) work.formatter = nullptr;
}

std::string NumberText(const IntlSettings& intl, const std::uint8_t* field, double number) {
  const NumberFormat format{field[10], field[11], field[12], field[13]};
  char text[128];
  std::uint16_t length = 0;
  if (NumberToText(&intl, &format, number, text, sizeof text, &length) == 0) return std::string(text, length);
  std::snprintf(text, sizeof text, "%g", number);
  return text;
}

std::string TimeText(const IntlSettings& intl, const std::uint8_t* field, DateTimeFormatter formatter,
                     const std::uint8_t* value, bool withIntl, std::uint32_t cap) {
  TimeDate td;
  td.w[0] = GetU32(value, 0);
  td.w[1] = GetU32(value, 4);
  std::string text(cap + 1, '\0');
  std::uint16_t length = 0;
  if (formatter != nullptr &&
      DateTimeFormatterFormat(formatter, withIntl ? &intl : nullptr, td, text.data(), text.size(), &length) == 0) {
    text.resize(length);
    return text;
  }
  const TimeFormat format = TimeFormatFromField(field + 14);
  if (TimeToText(&intl, &format, td, text.data(), text.size(), &length) != 0) return "";
  text.resize(length);
  return text;
}

// A number or time-date list: single entries, then ranges as "a-b", the
// separator between entries; cut at the last entry that fits.
template <typename EntryText>
void PutList(Out& out, const Value& v, std::uint32_t width, char separator, EntryText entry) {
  if (v.length < 4) return;
  const std::uint16_t count = GetU16(v.data, 0);
  const std::uint16_t ranges = GetU16(v.data, 2);
  std::uint32_t at = 4;
  bool first = true;
  for (std::uint32_t i = 0; i < count + ranges; ++i) {
    const bool range = i >= count;
    if (at + (range ? 2 * width : width) > v.length) return;
    std::string text;
    if (!first) text.push_back(separator);
    text.append(entry(v.data + at));
    if (range) text.append(1, '-').append(entry(v.data + at + width));
    at += range ? 2 * width : width;
    if (!out.Put(text)) return;
    first = false;
  }
}

void Format(Out& out, const Value& v, const std::uint8_t* field, char separator, const IntlSettings& intl,
            DateTimeFormatter formatter) {
  switch (v.type) {
    case item_type::kText:
      out.Put(std::string_view(reinterpret_cast<const char*>(v.data), std::min(v.length, kOutMax)));
      return;
    case item_type::kTextList: {
      // Joined here, cut at the last entry that fits.
      std::vector<std::string_view> entries;
      if (!TextListEntries({v.data, v.length}, &entries)) return;
      for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i != 0 && !out.Put(std::string_view(&separator, 1))) return;
        if (!out.Put(entries[i])) {
          if (i != 0) out.text[--out.length] = '\0';  // no separator at the end
          return;
        }
      }
      return;
    }
    case item_type::kNumber:
      if (v.length >= 8) out.Put(NumberText(intl, field, GetF64(v.data, 0)));
      return;
    case item_type::kNumberRange:
      PutList(out, v, 8, separator, [&](const std::uint8_t* p) { return NumberText(intl, field, GetF64(p, 0)); });
      return;
    case item_type::kTime:
      if (v.length >= 8) out.Put(TimeText(intl, field, formatter, v.data, true, kOutMax));
      return;
    case item_type::kTimeRange:
      PutList(out, v, 8, separator,
              [&](const std::uint8_t* p) { return TimeText(intl, field, formatter, p, false, kEntryTextMax); });
      return;
    default:
      return;
  }
}

}  // namespace

bool TextListEntries(std::span<const std::uint8_t> list, std::vector<std::string_view>* out) {
  if (list.size() < 2) return false;
  const std::uint32_t count = GetU16(list.data(), 0);
  std::uint64_t at = 2 + 2ull * count;
  if (at > list.size()) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint16_t n = GetU16(list.data(), 2 + 2 * i);
    if (at + n > list.size()) return false;
    out->emplace_back(reinterpret_cast<const char*>(list.data()) + at, n);
    at += n;
  }
  return true;
}

char FieldListSeparator(std::uint16_t delimiters) {
  switch (delimiters & 0xF000) {
    case 0x1000:
      return ' ';
    case 0x2000:
      return ',';
    case 0x4000:
    case 0x5000:
      return '\0';
    default:
      return ';';
  }
}

std::uint16_t FieldItemFlags(std::uint16_t fieldFlags) {
  struct Pair {
    std::uint16_t field, item;
  };
  static constexpr Pair kPairs[] = {{0x0400, item_flag::kProtected},
                                    {0x0004, item_flag::kNames},
                                    {0x0010, item_flag::kReaders},
                                    {0x0001, item_flag::kAuthors}};
  std::uint16_t flags = item_flag::kSummary;
  for (const Pair& p : kPairs)
    if ((fieldFlags & p.field) != 0) flags |= p.item;
  return flags;
}

Status GetFieldValueText(KeldoSession* session, const OperationState* state, NoteHandle note,
                         const RecordNode* field, const RecordNode* /*extension*/, const RecordNode* extension2,
                         const RecordNode* /*control*/, std::uint32_t store) {
  if (field == nullptr || session == nullptr) return lib::kInvalid;
  const std::uint8_t* f = field->data;
  const std::string_view name = FieldNameOf(field);
  ClearOutput(session);
  if (field->length < kFieldFixed) return lib::kInvalid;
  const std::uint16_t flags = GetU16(f, 4);
  const std::uint16_t fieldType = GetU16(f, kFieldDataType);
  std::uint16_t formulaLength = GetU16(f, 24);
  if (kFieldFixed + formulaLength > field->length) formulaLength = 0;
  const bool computed = (flags & kEditable) == 0 || (flags & kComputed) != 0;
  const bool hasFormula = formulaLength != 0;

  Work work;
  Value value{item_type::kText, nullptr, 0};
  bool found = false;
  bool tried = false;
  Status status = 0;
  auto evaluate = [&] {
    tried = true;
    Value result;
    const Evaluated e = Evaluate(session, state, note, name, f + kFieldFixed, formulaLength, work, &result, &status);
    if (e == Evaluated::kUseItem) {
      found = ReadItem(note, name, work, &value);
    } else if (e == Evaluated::kResult) {
      value = result;
      found = true;
      if (store != 0 && !name.empty()) {
        if (Status s = StoreValue(note, name, flags, value); s != 0 && status == 0) status = s;
      }
    }
  };
  if (computed && hasFormula) {
    // An empty item is what a new field leaves in the note: its formula
    // gives the value until one is stored.
    found = ReadItem(note, name, work, &value);
    if (found && EmptyResult(value)) {
      ValueUnlock(work.itemValue);
      work.itemValue = BlockId{};
      found = false;
    }
    if (!found) evaluate();
  } else {
    found = ReadItem(note, name, work, &value);
  }

  IntlSettings intl;
  IntlRead(&intl);
  char separators[4][kSeparatorRoom] = {};
  if (IsTime(fieldType) || IsTime(value.type)) MakeFormatter(extension2, work, separators);
  const char separator = FieldListSeparator(GetU16(f, 8));
  if (!found && !tried && hasFormula) evaluate();

  Out out{session->ConvertText};
  if (!found) {
    const auto max = static_cast<std::uint16_t>(kConvertTextSize);
    if (fieldType == item_type::kText)
      out.length = ItemGetText(note, name, out.text, max);
    else
      out.length = ItemGetTextJoined(note, name, out.text, max, separator);
  } else {
    Format(out, value, f, separator, intl, work.formatter);
  }
  session->resultLength = static_cast<std::uint16_t>(out.length);
  return status;
}

}  // namespace vorta
