// Field values of a data export by stored type: texts value by value with
// their numbered series, text, number, time and note-reference lists,
// numbers with their limits, times, and the pseudo-fields. Every stored
// list is checked against the value's length before it is read.
#include "collection/dataexport/fields/export_values.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "collection/dataexport/engine/export_run.h"
#include "foundation/base/datetext.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/number_text.h"
#include "foundation/base/session.h"
#include "foundation/base/textlist.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/text/ascii_case.h"
#include "platform/text/charset_ids.h"
#include "platform/text/converter.h"
#include "platform/text/platform_set.h"
#include "platform/time/timedate.h"
#include "render/text/text_convert.h"

namespace vorta {

namespace {

std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

TimeDate TimeAt(const unsigned char* p) {
  TimeDate td;
  for (int w = 0; w < 2; ++w)
    td.w[w] = static_cast<std::uint32_t>(p[4 * w]) | (static_cast<std::uint32_t>(p[4 * w + 1]) << 8) |
              (static_cast<std::uint32_t>(p[4 * w + 2]) << 16) | (static_cast<std::uint32_t>(p[4 * w + 3]) << 24);
  return td;
}

double DoubleAt(const unsigned char* p) {
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[i];
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

// A text value is whole, however long: the output takes it in pieces.
std::uint32_t Room(const std::string& value) {
  constexpr std::uint32_t kWhole = 0x7FFFFFFF;
  return value.size() >= kWhole ? 0 : kWhole - static_cast<std::uint32_t>(value.size());
}

void AppendLimited(std::string& out, std::string_view text) { out.append(text.substr(0, Room(out))); }

// How the run's output set is written.
enum class OutputSet : std::uint8_t { kRaw, kUtf8, kConverter };

OutputSet OutputSetOf(const ExportRun& run) {
  const CharsetConverter* conv = run.session->state != nullptr ? run.session->state->outputConverter : nullptr;
  if (conv == nullptr || !conv->valid()) return OutputSet::kRaw;  // the converter would copy it
  return conv->id() == kCharsetUtf8 ? OutputSet::kUtf8 : OutputSet::kConverter;
}

// Platform text into the output set, appended within `room` bytes. Text
// without zero bytes is written here when the set is UTF-8 (as the UTF-8
// converter writes it, without its copies of the whole text) or there is
// no converter; the rest goes through the converter.
void AppendInOutputSet(ExportRun& run, std::string& out, std::string_view text, std::uint32_t room,
                       std::uint16_t zeroMode) {
  if (room == 0 || text.empty()) return;
  const std::size_t at = out.size();
  const std::uint32_t allotted = static_cast<std::uint32_t>(std::min<std::size_t>(room, text.size() * 4 + 8));
  const OutputSet set = text.find('\0') == std::string_view::npos ? OutputSetOf(run) : OutputSet::kConverter;
  if (set == OutputSet::kConverter) {
    out.resize(at + allotted + 1);
    std::uint32_t length = allotted;
    TranslateToOutputCharset(run.session, text, out.data() + at, &length, zeroMode);
    out.resize(at + std::min(length, allotted));
    return;
  }
  if (set == OutputSet::kRaw) out.append(text);
  else AppendPlatformAsUtf8(text, &out, U'?');
  // Cut as the converter's text is: a closing zero byte dropped, then what
  // passes the allotted bytes.
  std::size_t n = out.size() - at;
  if (n > 1 && out.back() == '\0') --n;
  if (n >= allotted) n = allotted - 1;
  out.resize(at + n);
}

// Platform text into the output set, appended within the value's capacity.
void AppendTranslated(ExportRun& run, std::string& out, std::string_view text, std::uint16_t zeroMode) {
  AppendInOutputSet(run, out, text, Room(out), zeroMode);
}

// One text value: NUL bytes at the ends dropped, inside ones as blanks.
void AppendTextValue(ExportRun& run, ExportItemDef& def, std::string& out, std::string_view v) {
  if ((def.flags & export_flag::kBoolean) != 0) {
    AppendLimited(out, ExportBooleanWord(v, false) ? "true" : "false");
    return;
  }
  if ((def.flags & export_flag::kNumber) != 0) {
    AppendNumberText(run, out, ClampToLimits(run, def, ExportNumberFromText(v)));
    return;
  }
  while (!v.empty() && v.front() == '\0') v.remove_prefix(1);
  while (!v.empty() && v.back() == '\0') v.remove_suffix(1);
  if (v.find('\0') == std::string_view::npos) {
    AppendTranslated(run, out, v, zero_mode::kKeep);
    return;
  }
  std::string blanks(v);
  for (char& c : blanks)
    if (c == '\0') c = ' ';
  AppendTranslated(run, out, blanks, zero_mode::kKeep);
}

// The naming of a numbered series, fixed at its first value.
struct SeriesNames {
  std::string stem;
  int offset = 0;  // the k-th name is stem + (k + offset)
};

bool Exists(NoteHandle note, const std::string& name) { return name.size() <= kExportItemNameMax && ItemExists(note, name); }

SeriesNames ChooseSeries(NoteHandle note, const std::string& name) {
  if (!name.empty() && name.back() == '1') {
    const std::string less = name.substr(0, name.size() - 1);
    if (Exists(note, less + "2")) return {less, 1};
  }
  if (Exists(note, name + "_1")) return {name + "_", 0};
  if (Exists(note, name + "_2")) return {name + "_", 1};
  return {name + "_", 0};
}

void ConvertText(ExportRun& run, std::string_view text, bool repeatField) {
  ExportFieldState& f = run.fields;
  ExportItemDef& def = *f.definition;
  const ListJoin join = FieldListJoin(run, repeatField);
  const bool series = (def.flags & export_flag::kI) != 0 && def.name != nullptr;
  f.value.clear();
  AppendTextValue(run, def, f.value, text);
  if (series) {
    const SeriesNames names = ChooseSeries(f.note, def.name);
    std::string item(kExportSeriesItemMax + 1, '\0');
    for (int k = 1; Room(f.value) > 0; ++k) {
      const std::string next = names.stem + std::to_string(k + names.offset);
      if (!Exists(f.note, next)) break;
      AppendLimited(f.value, join.separator);
      const std::uint16_t n = ItemGetText(f.note, next, item.data(), kExportSeriesItemMax + 1);
      AppendTextValue(run, def, f.value, std::string_view(item.data(), n));
      // In JSON the series is an array: the writer brackets a list.
      if (join.seriesBrackets) f.valueType = item_type::kTextList;
      ++f.listEntries;
    }
  }
}

// A stored text list: a u16 count, the u16 lengths, the texts.
bool ReadTextList(const unsigned char* data, std::uint32_t length, std::vector<std::string_view>* entries) {
  if (length < 2) return false;
  const std::uint32_t count = U16(data);
  if (2u + 2u * count > length) return false;
  std::uint32_t at = 2 + 2 * count;
  entries->clear();
  entries->reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t n = U16(data + 2 + 2 * i);
    if (n > length - at) return false;
    entries->emplace_back(reinterpret_cast<const char*>(data + at), n);
    at += n;
  }
  return true;
}

// XML with SeparateListEntries: each entry translated and escaped (or in
// its own CDATA section), joined by the element's real tags.
void JoinXmlEntries(ExportRun& run, const std::vector<std::string_view>& entries) {
  ExportFieldState& f = run.fields;
  std::string name = ExportElementName(run, *f.definition).substr(0, 255);
  const std::string tags = f.cdataOpen ? "]]></" + name + ">\n<" + name + "><![CDATA[" : "</" + name + ">\n<" + name + ">";
  std::string entry;
  f.value.clear();
  for (std::size_t i = 0; i < entries.size() && Room(f.value) > 0; ++i) {
    if (i > 0) AppendLimited(f.value, tags);
    entry.clear();
    AppendTranslated(run, entry, entries[i], zero_mode::kLf);
    const std::string escaped = XmlValueText(entry, f.cdataOpen);
    AppendLimited(f.value, escaped);
  }
  f.valueFinal = true;
}

bool ConvertTextList(ExportRun& run, const unsigned char* data, std::uint32_t length, bool repeatField) {
  ExportFieldState& f = run.fields;
  std::vector<std::string_view> entries;
  if (!ReadTextList(data, length, &entries)) return false;
  f.listEntries = static_cast<std::uint16_t>(entries.size());
  if ((run.mode & export_mode::kXml) != 0 && run.separateListEntries && !repeatField) {
    JoinXmlEntries(run, entries);
    return true;
  }
  const ListJoin join = FieldListJoin(run, repeatField);
  f.value.clear();
  for (std::size_t i = 0; i < entries.size() && Room(f.value) > 0; ++i) {
    if (i > 0) AppendLimited(f.value, join.separator);
    AppendTranslated(run, f.value, entries[i], zero_mode::kLf);
  }
  return true;
}

bool ConvertNoteRefs(ExportRun& run, const unsigned char* data, std::uint32_t length, bool repeatField) {
  ExportFieldState& f = run.fields;
  if (length < 2 || 2u + 16u * U16(data) > length) return false;
  const std::uint32_t count = U16(data);
  const ListJoin join = FieldListJoin(run, repeatField);
  f.value.clear();
  f.listEntries = static_cast<std::uint16_t>(count);
  for (std::uint32_t i = 0; i < count && Room(f.value) > 32; ++i) {
    if (i > 0) AppendLimited(f.value, join.separator);
    char text[40];
    Unid u;
    for (int w = 0; w < 4; ++w) {
      const unsigned char* p = data + 2 + 16 * i + 4 * w;
      u.w[w] = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
               (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }
    std::snprintf(text, sizeof text, "%08X%08X%08X%08X", u.w[1], u.w[0], u.w[3], u.w[2]);
    AppendLimited(f.value, text);
  }
  return true;
}

// A number or time list: a u16 entry count and a u16 range count, the
// entries, then the ranges (pairs).
bool ListCounts(const unsigned char* data, std::uint32_t length, std::uint32_t entrySize, std::uint16_t* entries,
                std::uint16_t* ranges) {
  if (length < 4) return false;
  *entries = U16(data);
  *ranges = U16(data + 2);
  return 4ull + static_cast<std::uint64_t>(entrySize) * *entries + 2ull * entrySize * *ranges <= length;
}

bool ConvertNumberList(ExportRun& run, const unsigned char* data, std::uint32_t length) {
  ExportFieldState& f = run.fields;
  if (!ListCounts(data, length, 8, &f.listEntries, &f.rangeEntries)) return false;
  f.value.clear();
  for (std::uint32_t i = 0; i < f.listEntries && Room(f.value) > 32; ++i) {
    if (i > 0) f.value += ',';
    AppendNumberText(run, f.value, DoubleAt(data + 4 + 8 * i));
  }
  return true;
}

std::string DefaultTimeText(const TimeDate& td) {
  char text[96] = {};
  std::uint16_t n = 0;
  TimeToText(nullptr, td, text, 81, &n);
  return text;
}

bool ConvertTimeList(ExportRun& run, const unsigned char* data, std::uint32_t length, bool repeatField) {
  ExportFieldState& f = run.fields;
  if (!ListCounts(data, length, 8, &f.listEntries, &f.rangeEntries)) return false;
  const ListJoin join = FieldListJoin(run, repeatField);
  f.value.clear();
  for (std::uint32_t i = 0; i < f.listEntries && Room(f.value) > 80; ++i) {
    if (i > 0) AppendLimited(f.value, join.separator);
    AppendLimited(f.value, DefaultTimeText(TimeAt(data + 4 + 8 * i)));
  }
  const unsigned char* pairs = data + 4 + 8 * f.listEntries;
  for (std::uint32_t i = 0; i < f.rangeEntries && Room(f.value) > 170; ++i) {
    if (!f.value.empty()) AppendLimited(f.value, join.separator);
    AppendLimited(f.value, DefaultTimeText(TimeAt(pairs + 16 * i)) + " - " + DefaultTimeText(TimeAt(pairs + 16 * i + 8)));
  }
  // Ranges count as entries for the brackets of a JSON list.
  f.listEntries = static_cast<std::uint16_t>(f.listEntries + f.rangeEntries);
  return true;
}

}  // namespace

std::string TextInOutputSet(ExportRun& run, std::string_view text) {
  std::string out;
  AppendInOutputSet(run, out, text, static_cast<std::uint32_t>(std::min<std::size_t>(text.size() * 4 + 8, 0xFFFFFFF0u)),
                    zero_mode::kKeep);
  return out;
}

ListJoin FieldListJoin(const ExportRun& run, bool repeatField) {
  // Repeated entries are split again at "^;^" in every format.
  if (repeatField) return {"^;^", false};
  if ((run.mode & export_mode::kJson) != 0) return {"];[", true};
  return {";", false};
}

void AppendNumberText(const ExportRun& run, std::string& out, double value) {
  // JSON has no infinity nor NaN: such a value is null there.
  if (!std::isfinite(value) && (run.mode & export_mode::kJson) != 0) {
    AppendLimited(out, "null");
    return;
  }
  AppendLimited(out, ShortestNumberText(value));
}

double ClampToLimits(ExportRun& run, ExportItemDef& def, double value) {
  if (def.maximum == 0 || !(def.maximum > def.minimum)) {
    def.minimum = -9999999.0;
    def.maximum = 9999999.1;
    return value;
  }
  const char* format = nullptr;
  double limit = 0;
  if (value < def.minimum && def.minimum > -9999999.0) {
    format = "%s field '%s' value of %f below minimum of %f. Adjusted.\n";
    limit = def.minimum;
  } else if (value > def.maximum && def.maximum < 9999999.0) {
    format = "%s field '%s' value of %f above maximum of %f. Adjusted.\n";
    limit = def.maximum;
  }
  if (format == nullptr) return value;
  std::FILE* log = run.collection->exportLog;
  if (log != nullptr && run.collection->exportLogLevel >= 1) {
    std::fprintf(log, format, run.records.uniqueId.c_str(), def.name != nullptr ? def.name : "", value, limit);
    std::fflush(log);
  }
  return limit;
}

bool ConvertStoredValue(ExportRun& run, std::uint16_t type, const unsigned char* data, std::uint32_t length,
                        bool repeatField) {
  ExportFieldState& f = run.fields;
  ExportItemDef& def = *f.definition;
  f.value.clear();
  switch (type) {
    case item_type::kText:
      ConvertText(run, std::string_view(reinterpret_cast<const char*>(data), length), repeatField);
      return true;
    case item_type::kTextList:
      return ConvertTextList(run, data, length, repeatField);
    case item_type::kNoteRefs:
      return ConvertNoteRefs(run, data, length, repeatField);
    case item_type::kNumber: {
      if (length < 8) return false;
      const double value = DoubleAt(data);
      if ((def.flags & export_flag::kBoolean) != 0) f.value = value != 0 ? "true" : "false";
      else AppendNumberText(run, f.value, ClampToLimits(run, def, value));
      return true;
    }
    case item_type::kNumberRange:
      return ConvertNumberList(run, data, length);
    case item_type::kTime: {
      if (length < 8) return false;
      const TimeDate td = TimeAt(data);
      char text[96] = {};
      std::uint16_t n = 0;
      if (FormatIsoDateTime(&td, text, &n, run.isoDateMode) != 0 && text[0] != '\0') f.value = text;
      else f.value = DefaultTimeText(td);
      return true;
    }
    case item_type::kTimeRange:
      return ConvertTimeList(run, data, length, repeatField);
    default:
      return true;  // any other type: an empty value
  }
}

bool PseudoFieldValue(ExportRun& run, std::string_view name) {
  ExportFieldState& f = run.fields;
  f.value.clear();
  char path[1024] = {};
  if (AsciiEqualNoCase(name, "#DBName") || AsciiStartsWithNoCase(name, "#DBPath")) {
    if (DbPath(run.databaseHandle, path, sizeof path) != 0) return false;
    std::string_view p(path);
    if (AsciiEqualNoCase(name, "#DBName")) {
      std::size_t cut = p.rfind('\\');
      if (cut == std::string_view::npos) cut = p.rfind('/');
      if (cut != std::string_view::npos) p.remove_prefix(cut + 1);
    }
    f.value = p;
    return true;
  }
  if (AsciiStartsWithNoCase(name, "#DBFullPath")) {
    if (DbFullPath(run.databaseHandle, path, sizeof path) != 0) return false;
    f.value = path;
    return true;
  }
  if (AsciiStartsWithNoCase(name, "#UNID")) {
    f.value = run.records.unidText;
    return true;
  }
  if (AsciiEqualNoCase(name, "#Responses")) {
    f.value = "-1";
    return true;
  }
  return false;  // a name none of these: missing
}

}  // namespace vorta
