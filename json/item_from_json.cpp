#include "json/item_from_json.h"

#include <cjson/cJSON.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/charsets.h"
#include "foundation/base/datetext.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "json/first_failure.h"
#include "json/html_item.h"
#include "json/json_paths.h"
#include "json/stored_text.h"
#include "platform/core/memory.h"
#include "platform/store/core/item.h"
#include "platform/text/ascii_case.h"
#include "platform/text/charset_ids.h"
#include "platform/text/platform_set.h"
#include "platform/store/content/textlist.h"

namespace vorta {

namespace {

// Item kinds as the platform's data types name them.
namespace kind {
constexpr std::uint16_t kNone = 0;
constexpr std::uint16_t kRichText = item_type::kComposite;
constexpr std::uint16_t kNumber = item_type::kNumber;
constexpr std::uint16_t kTime = item_type::kTime;
constexpr std::uint16_t kTimeRange = item_type::kTimeRange;
constexpr std::uint16_t kText = item_type::kText;
constexpr std::uint16_t kTextList = item_type::kTextList;
}  // namespace kind

constexpr std::uint16_t kCurrentTextMax = 4096;  // 4,095 characters and the terminator
constexpr std::uint16_t kNumberTextMax = 101;
constexpr std::uint16_t kAccessFlags = item_flag::kReaders | item_flag::kAuthors | item_flag::kNames;

// What a member's type word (and a typed member's switches) say.
struct Declared {
  std::uint16_t kind = kind::kNone;  // kNone: the word named no kind
  bool dateOnly = false;
  std::uint16_t flags = item_flag::kSummary;
};

// The type words, in the order the first match decides.
Declared ReadTypeWord(const cJSON* type) {
  Declared d;
  if (!cJSON_IsString(type) || type->valuestring == nullptr) return d;
  const char* w = type->valuestring;
  if (AsciiEqualNoCase(w, "html") || AsciiEqualNoCase(w, "richtext")) {
    d.kind = kind::kRichText;
  } else if (AsciiEqualNoCase(w, "number") || AsciiStartsWithNoCase(w, "bool")) {
    d.kind = kind::kNumber;
  } else if (AsciiEqualNoCase(w, "date")) {
    d.kind = kind::kTime;
    d.dateOnly = true;
  } else if (AsciiStartsWithNoCase(w, "time") || AsciiStartsWithNoCase(w, "date")) {
    d.kind = kind::kTime;
  } else if (AsciiEqualNoCase(w, "text") || AsciiEqualNoCase(w, "string")) {
    d.kind = kind::kText;
  } else if (AsciiStartsWithNoCase(w, "reader")) {
    d.kind = kind::kTextList;
    d.flags |= item_flag::kReaders;
  } else if (AsciiStartsWithNoCase(w, "author")) {
    d.kind = kind::kTextList;
    d.flags |= item_flag::kAuthors;
  } else if (AsciiEqualNoCase(w, "names")) {
    d.kind = kind::kTextList;
    d.flags |= item_flag::kNames;
  }
  return d;
}

// The switches of a typed member set or clear their flag.
void ReadSwitches(const cJSON* typed, Declared* d) {
  struct Switch {
    const char* name;
    std::uint16_t flag;
  };
  static constexpr Switch kSwitches[] = {{"summary", item_flag::kSummary},
                                         {"readers", item_flag::kReaders},
                                         {"names", item_flag::kNames},
                                         {"authors", item_flag::kAuthors}};
  for (const Switch& s : kSwitches) {
    const cJSON* value = cJSON_GetObjectItem(typed, s.name);
    if (cJSON_IsTrue(value)) d->flags |= s.flag;
    else if (cJSON_IsFalse(value)) d->flags &= static_cast<std::uint16_t>(~s.flag);
  }
}

// The longest prefix of platform text within `limit` bytes that ends at a
// whole character.
std::size_t WholeCharsWithin(std::string_view text, std::size_t limit) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t n = TextCharLength(text.substr(at));
    if (n == 0 || at + n > limit) break;
    at += n;
  }
  return at;
}

// UTF-8 text in the platform set, at most `limit` bytes of whole characters.
std::string ItemFromUtf8(KeldoSession* session, const char* text, std::size_t limit) {
  if (text == nullptr || *text == '\0') return {};
  const std::size_t length = std::strlen(text);
  // A platform character takes at most one and a half times its UTF-8 bytes.
  const std::size_t room = std::min(limit, length + length / 2 + 4) + 1;
  std::string out(room, '\0');
  const std::uint16_t written = ConvertFromCharset(session, text, kWholeText, out.data(),
                                                   static_cast<std::uint16_t>(room), kCharsetUtf8);
  out.resize(WholeCharsWithin(std::string_view(out.data(), written), limit));
  return out;
}

// One member (or inner member) write of a call.
struct ItemWrite {
  KeldoSession* session;
  NoteHandle note;
  bool allowNewItems;
  std::uint32_t* changed;
  std::uint32_t record = 0;       // the record's place in its list, 0 when it stands alone
  std::string member;             // the member being written, as the JSON names it
  FirstFailure result{};

  void Keep(Status s) { result.Keep(s); }
  // A value no item of its kind takes: the call's failure, by record,
  // member and value.
  void Refuse(std::string_view value, const std::string& reason) {
    std::string detail = record != 0 ? "record " + std::to_string(record) + ", " : std::string();
    detail.append("member '").append(member).append("': the value \"").append(value).append("\" ").append(reason);
    NoteErrorDetail(session, detail);
    Keep(lib::kInvalid);
  }
  void Wrote(Status s) {
    *changed = 1;
    Keep(s);
  }
};

// Flags of the item just written under the name: the derived flags, less
// the summary flag for text too long to be summary data.
void ApplyFlags(NoteHandle note, const std::string& name, std::uint16_t flags) {
  BlockId item;
  if (ItemInfo(note, name.data(), static_cast<std::uint16_t>(name.size()), &item, nullptr, nullptr, nullptr) == 0)
    (void)ItemSetFlags(note, item, flags);
}

std::uint16_t TextFlags(std::uint16_t flags, std::size_t textBytes) {
  return textBytes < kSummaryTextBelow ? flags : static_cast<std::uint16_t>(flags & ~item_flag::kSummary);
}

std::string CurrentText(NoteHandle note, const std::string& name, std::uint16_t max) {
  std::string text(max, '\0');
  text.resize(ItemGetTextJoined(note, name, text.data(), max, ','));
  return text;
}

bool SameBoolean(NoteHandle note, const std::string& name, bool value) {
  const std::string current = CurrentText(note, name, kCurrentTextMax);
  const char* c = current.c_str();
  return value ? (AsciiEqualNoCase(c, "true") || std::strcmp(c, "1") == 0 || std::strcmp(c, "-1") == 0)
               : (AsciiEqualNoCase(c, "false") || std::strcmp(c, "0") == 0);
}

bool SameNumber(NoteHandle note, const std::string& name, std::uint16_t itemKind, double value) {
  double current = 0;
  if (itemKind == kind::kNumber) {
    // The whole stored number, so that 5.5 and 5 differ.
    if (!ItemGetNumber(note, name, &current)) current = 0;
  } else {
    const std::string text = CurrentText(note, name, kNumberTextMax);
    current = std::strtod(text.empty() ? "0" : text.c_str(), nullptr);
  }
  return current == value;
}

void WriteBoolean(ItemWrite& w, const std::string& name, bool value, std::uint16_t flags) {
  const Status s = ItemSetText(w.note, name, value ? "true" : "false");
  if (s == 0) ApplyFlags(w.note, name, flags);
  w.Wrote(s);
}

void WriteNumberItem(ItemWrite& w, const std::string& name, double value, std::uint16_t flags) {
  const Status s = ItemSetNumber(w.note, name, value);
  if (s == 0) ApplyFlags(w.note, name, flags);
  w.Wrote(s);
}

// A value in the platform set, whole: a text item takes any length.
std::string WholeItemText(const char* utf8) {
  return utf8 == nullptr ? std::string() : ConvertWholeFromCharset(utf8, kCharsetUtf8);
}

void WriteText(ItemWrite& w, const std::string& name, const char* utf8, std::uint16_t flags) {
  const std::string text = WholeItemText(utf8);
  const Status s = ItemSetText(w.note, name, text);
  if (s == 0) ApplyFlags(w.note, name, TextFlags(flags, text.size()));
  w.Wrote(s);
}

// Why a date text cannot be kept as written, empty when it can. The
// reader takes a field out of range as 0 or 1: such a value would be kept
// as another date.
std::string TimeTextProblem(const char* text, bool dateOnly, TimeDate* when) {
  if (const std::string problem = IsoDateTimeProblem(text); !problem.empty())
    return "is not a valid date and time: " + problem;
  if (ParseIsoDateTime(when, text, dateOnly ? 1 : 0) == 0) return "is not a date and time the import reads";
  return {};
}

// False when the text is no date: nothing is written.
bool WriteTime(ItemWrite& w, const std::string& name, const char* text, const Declared& declared) {
  TimeDate when;
  if (const std::string problem = TimeTextProblem(text, declared.dateOnly, &when); !problem.empty()) {
    w.Refuse(text, problem);
    return false;
  }
  const Status s = ItemSetTime(w.note, name, when);
  if (s == 0) ApplyFlags(w.note, name, declared.flags);
  w.Wrote(s);
  return true;
}

void WriteRichText(ItemWrite& w, const std::string& name, const char* html) {
  const Status s = WriteHtmlItem(w.session, w.note, name.c_str(), html);
  if (s == 0) *w.changed = 1;
  w.Keep(s);
}

// The text of one array element; false for those that give no entry.
bool EntryText(const cJSON* element, std::string* out) {
  if (cJSON_IsFalse(element)) {
    *out = "false";
  } else if (cJSON_IsTrue(element)) {
    *out = "true";
  } else if (cJSON_IsNumber(element)) {
    *out = JsonNumberText(element->valuedouble);
  } else if (cJSON_IsString(element)) {
    *out = WholeItemText(element->valuestring);
  } else {
    return false;
  }
  return true;
}

// An array rewrites the item as a text list, built whole before the old
// item goes.
void WriteArray(ItemWrite& w, const std::string& name, const cJSON* array, std::uint16_t flags) {
  std::vector<std::string> texts;
  for (const cJSON* e = array->child; e != nullptr; e = e->next) {
    std::string text;
    if (EntryText(e, &text)) texts.push_back(std::move(text));
  }
  const std::vector<std::string_view> entries(texts.begin(), texts.end());
  MemHandle list = 0;
  if (!entries.empty()) {
    if (const Status s = TextListFromEntries(true, entries, &list); s != 0) {
      w.Keep(s);
      return;
    }
  }
  const auto nameLength = static_cast<std::uint16_t>(name.size());
  (void)ItemDelete(w.note, name.data(), nameLength);
  Status s = 0;
  if (list != 0) {
    std::size_t bytes = 0;
    for (std::string_view e : entries) bytes += e.size();
    const std::uint32_t size = TextListSize(true, static_cast<std::uint32_t>(entries.size()),
                                            static_cast<std::uint32_t>(bytes));
    s = ItemAppendHandle(w.note, TextFlags(flags, size), name.data(), nameLength, list, size);
  }
  w.Wrote(s);
}

// Writes `value` under `name`; `declared` holds what a type word said.
// False when the value is refused (no item of the name while new items
// are not allowed) or is no date: the call ends there.
bool WriteValue(ItemWrite& w, const std::string& name, const cJSON* value, const Declared& declared) {
  // null, objects and empty arrays write nothing, so nothing is refused.
  if (cJSON_IsNull(value) || cJSON_IsObject(value) || (cJSON_IsArray(value) && value->child == nullptr)) return true;
  std::uint16_t itemType = 0;
  const bool exists =
      ItemInfo(w.note, name.data(), static_cast<std::uint16_t>(name.size()), nullptr, &itemType, nullptr, nullptr) == 0;
  if (!exists && !w.allowNewItems) {
    w.Keep(lib::kMissing);
    return false;
  }
  std::uint16_t k = exists ? itemType : kind::kNone;
  if (k == item_type::kMimePart) k = kind::kRichText;
  if (declared.kind != kind::kNone) k = declared.kind;
  const bool known = k != kind::kNone;

  if (cJSON_IsBool(value)) {
    const bool b = cJSON_IsTrue(value);
    if (!known || !SameBoolean(w.note, name, b)) WriteBoolean(w, name, b, declared.flags);
  } else if (cJSON_IsNumber(value)) {
    if (!known || !SameNumber(w.note, name, k, value->valuedouble))
      WriteNumberItem(w, name, value->valuedouble, declared.flags);
  } else if (cJSON_IsString(value)) {
    const char* text = value->valuestring != nullptr ? value->valuestring : "";
    if (k == kind::kRichText) {
      WriteRichText(w, name, text);
    } else if (k == kind::kTime || k == kind::kTimeRange) {
      return WriteTime(w, name, text, declared);
    } else if (!known || CurrentText(w.note, name, kCurrentTextMax) != text) {
      WriteText(w, name, text, declared.flags);
    }
  } else if (cJSON_IsArray(value)) {
    WriteArray(w, name, value, declared.flags);
  }
  return true;
}

// The first value of a typed member (or of the typed object's members)
// that its type refuses, noted as the call's failure.
bool RefusedTypedValue(ItemWrite& w, const cJSON* member) {
  const cJSON* type = cJSON_GetObjectItem(member, "type");
  const Declared declared = ReadTypeWord(type);
  if (declared.kind != kind::kTime) return false;
  auto refused = [&](const cJSON* value) {
    if (!cJSON_IsString(value) || value->valuestring == nullptr) return false;
    TimeDate when;
    const std::string problem = TimeTextProblem(value->valuestring, declared.dateOnly, &when);
    if (!problem.empty()) w.Refuse(value->valuestring, problem);
    return !problem.empty();
  };
  if (const cJSON* content = cJSON_GetObjectItem(member, "content"); content != nullptr) return refused(content);
  for (const cJSON* inner = member->child; inner != nullptr; inner = inner->next) {
    if (inner == type) continue;
    w.member = std::string(member->string) + "." + (inner->string != nullptr ? inner->string : "");
    if (refused(inner)) return true;
  }
  return false;
}

std::string InnerItemName(KeldoSession* session, const std::string& outer, const char* innerName) {
  std::string name = outer + "." + ItemFromUtf8(session, innerName, kJsonItemNameMax);
  name.resize(WholeCharsWithin(name, kJsonItemNameMax));
  return name;
}

}  // namespace

std::string JsonItemName(KeldoSession* session, const char* memberName) {
  const char* n = memberName != nullptr ? memberName : "";
  if (*n == '@') ++n;
  return ItemFromUtf8(session, n, kJsonItemNameMax);
}

Status UpdateItemFromJSON(KeldoSession* session, NoteHandle note, const cJSON* member, bool allowNewItems,
                          std::uint32_t* changed, std::uint32_t record) {
  if (note == 0 || member == nullptr || member->string == nullptr) return lib::kInvalid;
  std::uint32_t ignored = 0;
  ItemWrite w{session, note, allowNewItems, changed != nullptr ? changed : &ignored, record, member->string};
  const std::string name = JsonItemName(session, member->string);
  const cJSON* type = cJSON_GetObjectItem(member, "type");
  const cJSON* content = cJSON_GetObjectItem(member, "content");
  if (cJSON_IsObject(member) && type != nullptr && content != nullptr) {
    Declared declared = ReadTypeWord(type);
    ReadSwitches(member, &declared);
    WriteValue(w, name, content, declared);
  } else if (cJSON_IsObject(member) && member->child != nullptr) {
    // One level only: inner objects are passed over by WriteValue. A
    // refused member or a text that is no date ends the call, as for a
    // member of its own: the members after it are not written.
    const Declared declared = ReadTypeWord(type);
    for (const cJSON* inner = member->child; inner != nullptr; inner = inner->next) {
      w.member = std::string(member->string) + "." + (inner->string != nullptr ? inner->string : "");
      if (!WriteValue(w, InnerItemName(session, name, inner->string), inner, declared)) break;
    }
  } else {
    WriteValue(w, name, member, Declared{});
  }
  return w.result.status;
}

bool JsonRecordRefused(KeldoSession* session, const cJSON* record, std::uint32_t place) {
  if (!cJSON_IsObject(record)) return false;
  std::uint32_t ignored = 0;
  for (const cJSON* m = record->child; m != nullptr; m = m->next) {
    if (m->string == nullptr || !cJSON_IsObject(m)) continue;
    ItemWrite w{session, 0, false, &ignored, place, m->string};
    if (RefusedTypedValue(w, m)) return true;
  }
  return false;
}

}  // namespace vorta
