// Values a data export takes from chunks of a field's rich text instead of
// rendering it: counts, properties, the "Convertible" test and, in JSON
// and XML, nested objects or arrays with several properties per element.
// With the letter P the values are also kept in "$$field.property" items
// of the document. A nested value is built within its fixed room: one that
// does not fit ends after its last whole occurrence, closed, and is
// reported.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "collection/core/object/coll.h"
#include "collection/dataexport/items/export_items.h"
#include "collection/dataexport/engine/export_repeat.h"
#include "collection/dataexport/fields/export_richtext.h"
#include "collection/dataexport/engine/export_run.h"
#include "collection/dataexport/engine/export_run_checks.h"
#include "files/codecs/escape.h"
#include "foundation/base/number_text.h"
#include "foundation/base/logging.h"
#include "foundation/base/numberlist.h"
#include "platform/store/core/item.h"
#include "platform/text/ascii_case.h"
#include "render/text/text_convert.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/hooks/chunk_hooks.h"
#include "richtext/records/scan/element_scans.h"

namespace vorta {

namespace {

constexpr std::size_t kNestedMax = kExportBufferSize - 1;  // characters a nested value holds
constexpr std::uint16_t kRawTextMax = 2048;
constexpr std::size_t kEntityTextMax = 4095;
constexpr std::uint16_t kFurtherTextMax = 200;
constexpr std::size_t kFurtherEntityMax = 255;
constexpr std::size_t kFurtherEscapedMax = 240;
constexpr std::size_t kStoreNameMax = 131;
constexpr std::size_t kKindWordMax = 63;
constexpr std::uint32_t kValueMax = 65342;

struct ChunkField {
  ExportRun& run;
  ExportItemDef& d;
  KeldoRTChunk* chunk = nullptr;  // FieldChunk; may be null in form B
  bool json = false;
  bool xml = false;
  bool array() const { return (d.flags & export_flag::kArray) != 0; }
  bool bare() const { return (d.flags & export_flag::kR) != 0; }
  bool storeOnly() const { return (d.flags & export_flag::kPlainText) != 0; }
  bool number() const { return (d.flags & export_flag::kNumericProperty) != 0; }
  bool boolean() const { return (d.flags & export_flag::kBoolean) != 0; }
  const char* regex() const { return (d.flags & export_flag::kLiteral) != 0 ? nullptr : d.pattern; }
};

void DestroyChunk(KeldoRTChunk* chunk) {
  if (chunk != nullptr) chunk->Destroy(1);
}

std::string StoreName(const ExportItemDef& d, std::string_view property) {
  const char* field = ExportFieldName(d);
  if (field == nullptr || field[0] == '\0') return {};
  std::string name = std::string("$$") + field + "." + std::string(property);
  if (name.size() > kStoreNameMax) name.resize(kStoreNameMax);
  return name;
}

// Platform text as HTML of the output set: line breaks dropped, markup and
// non-ASCII characters as entities, at most `maximum` characters.
std::string Entities(const ExportRun& run, std::string_view text, std::size_t maximum) {
  std::vector<char> out(maximum + 1, '\0');
  // A text whose entities do not fit is shortened until they do.
  while (!TextToHtmlEntities(run.session, run.outputCharset, text, out.data(), out.size(), true, false, false)) {
    if (text.empty()) return {};
    text.remove_suffix(std::max<std::size_t>(1, text.size() / 8));
    out.assign(maximum + 1, '\0');
  }
  return std::string(out.data());
}

std::string Escaped(const ChunkField& f, std::string_view text) {
  if (f.json) return JsonEscaped(text);
  if (f.xml) return XmlEscaped(text);
  return std::string(text);
}

// An escaped text within `maximum` bytes, never ending inside an escape.
std::string EscapedWithin(const ChunkField& f, std::string text, std::size_t maximum) {
  std::string out = Escaped(f, text);
  while (out.size() > maximum && !text.empty()) {
    text.pop_back();
    out = Escaped(f, text);
  }
  return out;
}

std::string NumberText(double v) { return ShortestNumberText(v); }

// --- storing -------------------------------------------------------------------------

void StoreListText(ExportRun& run, const std::string& name, std::string_view text, bool first) {
  if (name.empty()) return;
  if (first) ItemDelete(run.noteHandle, name.c_str(), static_cast<std::uint16_t>(name.size()));
  run.lastStatus = ItemAppendTextEntry(run.noteHandle, name, text);
}

void StoreListNumber(ExportRun& run, const std::string& name, double v, bool first) {
  if (name.empty()) return;
  if (first) ItemDelete(run.noteHandle, name.c_str(), static_cast<std::uint16_t>(name.size()));
  run.lastStatus = AddNumberToNumberList(run.session, run.noteHandle, name.c_str(), v, 1);
}

void StoreNamedText(ExportRun& run, const std::string& name, std::string_view text) {
  if (!name.empty()) run.lastStatus = ItemSetText(run.noteHandle, name, text);
}

// --- property reads ------------------------------------------------------------------

// The text property steps: read, cut, entities, escaped for the format.
std::string TextProperty(ChunkField& f, const char* name, const char* sub, std::size_t nestedLength,
                         const std::string* storeName, bool firstOccurrence, bool list) {
  const std::uint32_t limit = f.d.length;
  const bool limited = limit >= 1 && limit <= kExportLengthMax;
  const std::uint32_t room = (limited ? limit : kValueMax) > nestedLength
                                 ? static_cast<std::uint32_t>((limited ? limit : kValueMax) - nestedLength)
                                 : 0;
  const auto capacity = static_cast<std::uint16_t>(std::min<std::uint32_t>(room, 0xFFFF));
  std::string raw(capacity + 1u, '\0');
  std::uint16_t n = 0;
  if (f.chunk != nullptr && capacity > 0)
    n = KeldoRTChunk::GetSubChunkPropertyTextRegex(f.chunk, name, raw.data(), capacity, f.regex(), nullptr, sub);
  raw.resize(std::min<std::size_t>(n, std::strlen(raw.c_str())));
  if (storeName != nullptr) {
    if (list) StoreListText(f.run, *storeName, raw, firstOccurrence);
    else StoreNamedText(f.run, *storeName, raw);
  }
  if (raw.size() > kRawTextMax) raw.resize(kRawTextMax);
  if (limited && nestedLength + raw.size() > limit) raw.resize(limit > 0 ? limit - 1 : 0);
  return Escaped(f, Entities(f.run, raw, kEntityTextMax));
}

double NumberProperty(ChunkField& f, const char* name, const char* sub) {
  if (f.chunk == nullptr) return 0;
  return KeldoRTChunk::GetSubChunkPropertyNumber(f.chunk, name, sub);
}

std::string FurtherText(ChunkField& f, const char* name, const char* sub, const std::string& store, bool first,
                        bool list) {
  std::string raw(kFurtherTextMax + 1u, '\0');
  std::uint16_t n = 0;
  if (f.chunk != nullptr)
    n = KeldoRTChunk::GetSubChunkPropertyTextRegex(f.chunk, name, raw.data(), kFurtherTextMax, nullptr, nullptr, sub);
  raw.resize(std::min<std::size_t>(n, std::strlen(raw.c_str())));
  if (f.storeOnly()) {
    if (list) StoreListText(f.run, store, raw, first);
    else StoreNamedText(f.run, store, raw);
  }
  return EscapedWithin(f, Entities(f.run, raw, kFurtherEntityMax), kFurtherEscapedMax);
}

// --- nested forms --------------------------------------------------------------------

std::string InQuotes(const std::string& v) { return "\"" + v + "\""; }

// The further properties of an element, each a name with its sigil.
std::vector<const char*> FurtherProperties(const ExportItemDef& d) {
  std::vector<const char*> out;
  for (const char* p : d.extraProperties) {
    if (p == nullptr || p[0] == '\0') break;
    out.push_back(p);
  }
  return out;
}

std::string KindWord(const std::string& definition) {
  std::string word = definition;
  const std::size_t semi = definition.rfind(';');
  if (semi != std::string::npos) {
    std::size_t start = semi + 1;
    while (start < definition.size() && definition[start] == ' ') ++start;
    if (start < definition.size()) word = definition.substr(start);
  }
  if (word.size() > kKindWordMax) word.resize(kKindWordMax);
  const std::size_t blank = word.find(' ');
  if (blank != std::string::npos) word.resize(blank);
  return word;
}

// One element's text: its further properties, then the chunk property.
std::string Occurrence(ChunkField& f, const std::string& kind, int n, int count, std::size_t nestedLength) {
  const std::string sub = kind + " " + std::to_string(n);
  const std::string key = InQuotes(kind + "_" + std::to_string(n)) + ": ";
  const std::string tag = kind + "_" + std::to_string(n);
  std::string text;
  const bool first = n == 1;
  for (const char* p : FurtherProperties(f.d)) {
    const bool isText = p[0] == '$';
    const char* name = p + 1;
    const std::string store = f.storeOnly() ? StoreName(f.d, name) : std::string();
    std::string value;
    if (isText) {
      value = FurtherText(f, name, sub.c_str(), store, first, true);
    } else {
      const double v = NumberProperty(f, name, sub.c_str());
      value = NumberText(v);
      if (f.storeOnly()) StoreListNumber(f.run, store, v, first);
    }
    const bool fresh = text.empty();
    if (f.json) {
      if (f.array() && f.bare()) {
        text += (isText ? InQuotes(value) : value) + ", ";
        continue;
      }
      if (fresh) text += f.array() ? "{" : key + "{";
      text += InQuotes(name) + ": " + (isText ? InQuotes(value) : value) + ", ";
    } else if (f.xml) {
      if (fresh && f.array()) text += "<" + tag + ">";
      text += "<" + std::string(name) + ">" + value + "</" + name + ">";
    }
  }
  const bool fresh = text.empty();
  const char* property = f.d.property;
  const std::string store = f.storeOnly() ? StoreName(f.d, property) : std::string();
  std::string value;
  bool quoted = false;
  if (f.number()) {
    const double v = NumberProperty(f, property, sub.c_str());
    if (f.storeOnly()) StoreListNumber(f.run, store, v, first);
    value = ChunkNumberText(v, f.boolean());
  } else {
    value = TextProperty(f, property, sub.c_str(), nestedLength + text.size(), f.storeOnly() ? &store : nullptr, first,
                         true);
    quoted = true;
  }
  const std::string shown = quoted ? InQuotes(value) : value;
  if (f.json) {
    if (f.array() && !fresh && !f.bare()) text += InQuotes(property) + ": " + shown + "}";
    else if (f.array()) text += shown;
    else if (!fresh) text += InQuotes(property) + ": " + shown + "}";
    else text += key + shown;
    if (n < count) text += ",";
  } else if (f.xml) {
    text += "<" + std::string(property) + ">" + value + "</" + property + ">";
    if (f.array() && !fresh) text += "</" + tag + ">";
  }
  return text;
}

std::string NestedOccurrences(ChunkField& f, const std::string& definition) {
  std::string nested;
  if (f.json) nested = f.array() ? "[" : "{";
  const std::string kind = KindWord(definition);
  const std::int32_t count = f.chunk != nullptr ? KeldoRTChunk::GetCount(f.chunk, kind.c_str()) : 0;
  if (count <= 0) return f.json ? std::string() : std::string();
  bool cut = false;
  for (int n = 1; n <= count; ++n) {
    std::string occurrence = Occurrence(f, kind, n, count, nested.size());
    if (nested.size() + occurrence.size() + 1 > kNestedMax) {
      cut = true;
      break;
    }
    nested += occurrence;
  }
  if (cut) {
    // The last whole occurrence may have left its separator.
    if (f.json && !nested.empty() && nested.back() == ',') nested.pop_back();
    ReportRecordFailure(f.run, std::string("The nested value does not fit and ends early for field '") + f.d.name + "'");
  }
  if (f.json) nested += f.array() ? "]" : "}";
  return nested;
}

// Form B's single object over the whole chunk.
std::string SingleObject(ChunkField& f) {
  std::string text;
  if (f.json) text = f.array() ? "[" : "{";
  bool fresh = true;
  for (const char* p : FurtherProperties(f.d)) {
    const bool isText = p[0] == '$';
    const char* name = p + 1;
    const std::string store = f.storeOnly() ? StoreName(f.d, name) : std::string();
    std::string value;
    if (isText) {
      value = FurtherText(f, name, nullptr, store, true, false);
    } else {
      const double v = NumberProperty(f, name, nullptr);
      if (f.storeOnly()) StoreListNumber(f.run, store, v, true);
      value = NumberText(v);
    }
    const std::string shown = isText ? InQuotes(value) : value;
    if (f.json) {
      if (f.array() && f.bare()) text += shown + ", ";
      else text += std::string(f.array() && fresh ? "{" : "") + InQuotes(name) + ": " + shown + ", ";
    } else if (f.xml) {
      if (fresh) text += "<Obj";
      text += std::string(" ") + name + "=" + (isText ? InQuotes(value) : value);
    }
    fresh = false;
  }
  const char* property = f.d.property;
  std::string value;
  bool quoted = false;
  if (f.number()) {
    value = ChunkNumberText(NumberProperty(f, property, nullptr), f.boolean());
  } else {
    const std::string store = f.storeOnly() ? StoreName(f.d, property) : std::string();
    value = TextProperty(f, property, nullptr, text.size(), f.storeOnly() ? &store : nullptr, true, false);
    quoted = true;
  }
  const std::string shown = quoted ? InQuotes(value) : value;
  if (f.json) {
    if (f.array() && !fresh && !f.bare()) text += InQuotes(property) + ": " + shown + "}";
    else if (f.array()) text += shown;
    else text += InQuotes(property) + ": " + shown;
    text += f.array() ? "]" : "}";
  } else if (f.xml) {
    text += fresh ? "<Obj>" + value + "</Obj>" : ">" + value + "</Obj>";
  }
  return text;
}

// The limit cut and the P rule of the nested forms.
void SetNestedValue(ChunkField& f, std::string nested, RichTextValue& out) {
  const std::uint32_t limit = f.d.length;
  if (limit >= 1 && limit <= kExportLengthMax && nested.size() >= limit) nested.resize(limit - 1);
  out.text = f.storeOnly() ? std::string() : std::move(nested);
  out.present = true;
}

bool Convertible(ExportRun& run) {
  KeldoRTItem* item = run.repeat.fieldItem;
  std::uint16_t error = 0;
  return item != nullptr && ContainsElementKinds(item, "+", nullptr, 0, &error) != kKindsFound;
}

// This Part's quoting rules before the value stage.
void DecideQuotes(const ChunkField& f, RichTextValue& out) {
  const ExportItemDef& d = f.d;
  const bool chunkValue = (d.flags & (export_flag::kHasProperty | export_flag::kNumericProperty)) != 0;
  const char first = out.text.empty() ? '\0' : out.text.front();
  if (f.storeOnly() || !f.json) out.needsQuotes = false;
  else if ((d.flags & export_flag::kObject) != 0 && first == '{' && chunkValue) out.needsQuotes = false;
  else if ((d.flags & (export_flag::kObject | export_flag::kArray)) != 0 && first == '[' && chunkValue) out.needsQuotes = false;
  else if ((d.flags & export_flag::kI) != 0) out.needsQuotes = false;
  else if (!out.needsQuotes && (d.flags & export_flag::kHasProperty) != 0 && (d.flags & export_flag::kNumericProperty) == 0) out.needsQuotes = true;
}

RichTextValue Count(ChunkField& f, bool store) {
  RichTextValue out;
  out.skipped = false;
  out.chunkValue = true;
  out.entry = RichTextEntry::kShort;
  std::int32_t n = f.chunk != nullptr ? KeldoRTChunk::GetCount(f.chunk, f.d.property) : 0;
  if (n < 0) n = 0;
  out.text = std::to_string(n);
  out.present = true;
  if (store && f.storeOnly()) {
    const std::string name = StoreName(f.d, f.d.property);
    if (!name.empty()) f.run.lastStatus = ItemSetNumber(f.run.noteHandle, name, n);
  }
  return out;
}

RichTextValue Property(ChunkField& f, const std::string& definition, bool chunkPath) {
  RichTextValue out;
  out.skipped = false;
  out.chunkValue = true;
  const ExportItemDef& d = f.d;
  const bool nested = (f.json || f.xml) && (d.flags & (export_flag::kArray | export_flag::kObject)) != 0;
  if (AsciiEqualNoCase(d.property, "Convertible")) {
    out.text = ChunkNumberText(Convertible(f.run) ? 1 : 0, f.boolean());
    out.present = true;
  } else if (nested && chunkPath) {
    SetNestedValue(f, NestedOccurrences(f, definition), out);
  } else if (nested) {
    // Without a chunk there is nothing to take the object from.
    if (f.chunk != nullptr) SetNestedValue(f, SingleObject(f), out);
  } else if (chunkPath) {
    if (f.number()) out.text = ChunkNumberText(NumberProperty(f, d.property, nullptr), f.boolean());
    else out.text = TextProperty(f, d.property, nullptr, 0, nullptr, true, false);
    out.present = true;
  } else {
    KeldoRTItem* item = f.run.repeat.fieldItem;
    KeldoRTChunk* chunk = f.chunk != nullptr ? f.chunk : item != nullptr ? item->defaultChunk : nullptr;
    if (f.number()) {
      out.text = NumberText(chunk != nullptr ? KeldoRTChunk::GetPropertyNumber(chunk, d.property) : 0);
    } else {
      std::string raw(kValueMax + 1u, '\0');
      std::uint16_t n = 0;
      if (chunk != nullptr)
        n = KeldoRTChunk::GetPropertyTextRegex(chunk, d.property, raw.data(), static_cast<std::uint16_t>(kValueMax),
                                               f.regex(), ",");
      raw.resize(std::min<std::size_t>(n, std::strlen(raw.c_str())));
      if (f.storeOnly()) StoreNamedText(f.run, StoreName(d, d.property), raw);
      out.text = Entities(f.run, raw, kEntityTextMax);
    }
    out.present = true;
  }
  DecideQuotes(f, out);
  return out;
}

}  // namespace

std::string ChunkNumberText(double number, bool boolean) {
  if (!boolean) return NumberText(number);
  const bool inRange = number > -1.0 && number < 4294967296.0;
  const auto truncated = inRange ? static_cast<std::uint32_t>(number) : 0u;
  return truncated != 0 ? "true" : "false";
}

// A nested form whose definition ends in a bare kind ("Table 1; Row")
// takes its elements from the part before it: the kind names the elements,
// not one chunk.
std::string NestedContainer(const std::string& definition) {
  const std::size_t semi = definition.rfind(';');
  const std::string last = semi == std::string::npos ? definition : definition.substr(semi + 1);
  if (last.find_first_of("0123456789*") != std::string::npos) return definition;
  if (semi == std::string::npos) return "Everything";
  std::string container = definition.substr(0, semi);
  while (!container.empty() && container.back() == ' ') container.pop_back();
  return container.empty() ? std::string("Everything") : container;
}

RichTextValue ExportChunkValue(ExportRun& run, ExportItemDef& d, const std::string& definition, bool chunkPath) {
  ChunkField f{run, d};
  f.json = (run.mode & export_mode::kJson) != 0;
  f.xml = (run.mode & export_mode::kXml) != 0;
  KeldoRTItem* item = run.repeat.fieldItem;
  const bool nested = (f.json || f.xml) && (d.flags & (export_flag::kArray | export_flag::kObject)) != 0 && chunkPath &&
                      (d.flags & export_flag::kHasProperty) != 0 && !AsciiEqualNoCase(d.property, "Convertible");
  const std::string chunkDefinition = nested ? NestedContainer(definition) : definition;
  if (item != nullptr) f.chunk = CreateItemChunk(item, chunkDefinition.c_str());
  RichTextValue out;
  out.skipped = false;
  out.chunkValue = true;
  if (chunkPath && f.chunk == nullptr) return out;
  if ((d.flags & export_flag::kCount) != 0) out = Count(f, chunkPath);
  else if (d.property != nullptr) out = Property(f, definition, chunkPath);
  DestroyChunk(f.chunk);
  return out;
}

}  // namespace vorta
