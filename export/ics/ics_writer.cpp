// WriteICalendar: the lines of one calendar document in their fixed order.
#include "export/ics/ics_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "export/ics/ics_parts.h"
#include "export/ics/ics_zone.h"
#include "foundation/base/datetext.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "foundation/elements/names/mail_names.h"
#include "files/attach/attachments.h"
#include "files/codecs/url_text.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/xlate.h"
#include "platform/time/timedate.h"
#include "richtext/chunk/html/chunk_html.h"
#include "richtext/item/object/rtitem.h"
#include "script/rendering/render_context.h"

namespace vorta {

namespace {

constexpr char kProductVersion[] = "1.0";
constexpr std::size_t kFoldWidth = 74;
constexpr std::size_t kUidFold = 68;
constexpr std::uint16_t kNameMax = 256;
constexpr std::uint16_t kAddressMax = 132;

// Where the text goes: the stream (gathered, written at each flush), the
// caller's buffer, a text that grows to hold it, or nowhere. Lines end in
// CR LF in the buffer and the text, in LF elsewhere: streams are text
// files, which make each LF a CR LF.
class IcsOut {
 public:
  IcsOut(char* buffer, std::uint32_t capacity, std::FILE* stream, std::string* text)
      : buffer_(stream == nullptr ? buffer : nullptr), capacity_(capacity), stream_(stream),
        text_(stream == nullptr && buffer_ == nullptr ? text : nullptr),
        end_(buffer_ != nullptr || text_ != nullptr ? "\r\n" : "\n") {
    if (buffer_ != nullptr && capacity_ != 0) buffer_[0] = '\0';
    if (text_ != nullptr) text_->clear();
  }
  const char* end() const { return end_; }

  // Every line is folded at 75 octets (RFC 5545 3.1), before a whole
  // UTF-8 character; the folds the text brings stay.
  void put(std::string_view text) {
    const std::string folded = Folded(text);
    if (text_ != nullptr) {
      text_->append(folded);
      return;
    }
    if (buffer_ == nullptr) {
      pending_.append(folded);
      return;
    }
    if (status_ != 0) return;
    if (capacity_ == 0 || used_ + folded.size() + 1 > capacity_) {
      status_ = lib::kNoRoom;
      return;
    }
    std::memcpy(buffer_ + used_, folded.data(), folded.size());
    used_ += static_cast<std::uint32_t>(folded.size());
    buffer_[used_] = '\0';
  }
  void line(std::string_view text) {
    put(text);
    put(end_);
  }
  std::size_t lineLength() const { return lineLength_; }
  void flush() {
    if (stream_ == nullptr) {
      pending_.clear();
      return;
    }
    if (!pending_.empty() && std::fwrite(pending_.data(), 1, pending_.size(), stream_) != pending_.size() &&
        status_ == 0)
      status_ = st::kIoError;
    pending_.clear();
  }
  std::FILE* stream() const { return stream_; }
  bool crlf() const { return end_[0] == '\r'; }
  // A buffer that is full takes no rendered description.
  bool full() const { return buffer_ != nullptr && used_ + 1 >= capacity_; }
  bool endsLine() const {
    if (buffer_ != nullptr) return used_ == 0 || buffer_[used_ - 1] == '\n';
    if (text_ != nullptr) return text_->empty() || text_->back() == '\n';
    return pending_.empty() || pending_.back() == '\n';
  }
  void fail(Status s) {
    if (status_ == 0) status_ = s;
  }
  Status status() const { return status_; }

 private:
  std::string Folded(std::string_view text) { return IcsFolded(text, end_, &lineLength_); }
  char* buffer_;
  std::uint32_t capacity_;
  std::uint32_t used_ = 0;
  std::FILE* stream_;
  std::string* text_;
  const char* end_;
  std::string pending_;
  std::size_t lineLength_ = 0;
  Status status_ = 0;
};

// Calendar text is UTF-8 (RFC 5545 3.1.4): item texts convert from the
// platform set as they are read.
std::string TextItem(NoteHandle note, const char* name, std::uint16_t max) {
  std::vector<char> text(max + 1u);
  return FromPlatform(std::string_view(text.data(), ItemGetText(note, name, text.data(), static_cast<std::uint16_t>(max + 1))));
}

// A language tag keeps letters, digits and hyphens.
std::string LanguageTag(std::string_view text) {
  std::string out;
  for (char c : text)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') out += c;
  return out;
}

// The instant as a time property's value: in the zone's own time with a
// zone, else in UTC; the time-to-text form when neither can be had.
std::string TimeValue(const TimeDate& td, const ZoneRecord* zone, bool local) {
  char text[kDateTextSize] = {};
  std::uint16_t length = 0;
  if (zone != nullptr && FormatZoneTime(*zone, td, text)) return text;
  if (FormatIsoDateTime(&td, text, &length, local ? iso_layout::kBasicNoZone : iso_layout::kBasicUtc) != 0)
    return std::string(text, length);
  char fallback[81] = {};
  TimeToText(static_cast<const TimeFormat*>(nullptr), td, fallback, sizeof fallback, &length);
  return fallback;
}

std::string ZonePrefix(const char* property, const ZoneRecord* zone) {
  if (zone == nullptr) return std::string(property) + ":";
  return std::string(property) + ";TZID=\"" + zone->name + "\":";
}

TimeDate CreationTime(NoteHandle note) {
  TimeDate td;
  if (ItemGetTime(note, "$Created", &td)) return td;
  NoteGetHeader(note, NoteMember::Created, &td);
  return td;
}

// A date without a time of day as a DATE value ("YYYYMMDD"), `days` later.
std::string DateValue(const TimeDate& td, std::uint32_t days) {
  TimeDate later = td;
  later.w[1] += days;
  TimeParts parts;
  if (TimeToPartsInOwnZone(later, &parts) != 0) return {};
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", parts.year, parts.month, parts.day);
  return text;
}

void WriteTimes(IcsOut& out, NoteHandle note, const ZoneRecord* zone) {
  TimeDate td;
  TimeDate end;
  const bool hasEnd = ItemGetTime(note, "EndDateTime", &end);
  if (ItemGetTime(note, "StartDateTime", &td) && TimeIsDateOnly(td)) {
    // An all-day event: dates, its end the day after its last (exclusive).
    out.line("DTSTART;VALUE=DATE:" + DateValue(td, 0));
    if (hasEnd) out.line("DTEND;VALUE=DATE:" + DateValue(end, TimeIsDateOnly(end) ? 1 : 0));
  } else {
    if (ItemGetTime(note, "StartDateTime", &td)) out.line(ZonePrefix("DTSTART", zone) + TimeValue(td, zone, zone != nullptr));
    else out.line("DTSTART:" + TimeValue(CreationTime(note), nullptr, false));
    if (hasEnd) out.line(ZonePrefix("DTEND", zone) + TimeValue(end, zone, zone != nullptr));
  }
  if (!ItemExists(note, "DueDateTime")) return;
  if (ItemGetTime(note, "DueDateTime", &td)) {
    out.line(ZonePrefix("DUE", zone) + TimeValue(td, zone, true));
  } else {
    char text[81] = {};
    ItemGetTextJoined(note, "DueDateTime", text, sizeof text, ';');
    out.line(ZonePrefix("DUE", zone) + IcsParameterText(FromPlatform(text)));
  }
}

std::string Summary(NoteHandle note, std::uint16_t kind) {
  for (const char* name : {"Topic", "Subject"}) {
    std::string text = TextItem(note, name, 132);
    if (!text.empty()) return text;
  }
  switch (kind) {
    case ics_kind::kEvent: return "Untitled Event";
    case ics_kind::kJournal: return "Untitled Journal";
    case ics_kind::kToDo: return "Untitled Task";
    default: return "Untitled";
  }
}

// The internet address of a directory entry, or empty.
std::string LookupAddress(KeldoSession* session, const char* entry) {
  char found[kAddressMax + 1] = {};
  if (ExpandNameList(session, nullptr, "$Users", entry, "InternetAddress", found, sizeof found, 0, 1, 0, 0, nullptr,
                     nullptr, 0, nullptr, nullptr) != 0)
    return {};
  const char* p = found;
  while (*p == ' ' || *p == ',') ++p;
  return IcsParameterText(FromPlatform(p));
}

// An entry of the form "Name <address>", read in UTF-8 (the platform set's
// later bytes may look like "<"): the display name and the address.
bool SplitMailbox(std::string_view utf8, std::string* display, std::string* address) {
  const std::size_t lt = utf8.rfind('<');
  const std::size_t gt = lt == std::string_view::npos ? lt : utf8.find('>', lt);
  if (gt == std::string_view::npos) return false;
  *address = std::string(utf8.substr(lt + 1, gt - lt - 1));
  std::string name(utf8.substr(0, lt));
  std::erase(name, '"');
  while (!name.empty() && name.back() == ' ') name.pop_back();
  while (!name.empty() && name.front() == ' ') name.erase(name.begin());
  *display = name;
  return true;
}

// The address an entry holds itself: between "<" and ">", or the entry
// when it is an address alone; empty for a name.
std::string EntryAddress(const char* entry) {
  const std::string utf8 = FromPlatform(entry);
  std::string display, address;
  if (SplitMailbox(utf8, &display, &address)) return IcsParameterText(address);
  const bool alone = utf8.find('@') != std::string::npos && utf8.find_first_of(" /=<>\"") == std::string::npos;
  return alone ? IcsParameterText(utf8) : std::string();
}

// The name a reader shows: the display name of "Name <address>", else the
// common name of a hierarchical name.
std::string CommonName(const char* entry) {
  std::string display, address;
  if (SplitMailbox(FromPlatform(entry), &display, &address) && !display.empty()) return IcsParameterText(display);
  char text[kNameMax + 1] = {};
  std::strncpy(text, entry, kNameMax);
  char common[kNameMax + 1] = {};
  if (CommonNameOf(text, common, sizeof common) == 0) return {};
  return IcsParameterText(FromPlatform(common));
}

// An attendee as RFC 5545 writes one (a CAL-ADDRESS): the common name in CN
// and, after "mailto:", the internet address: the directory's, else the one
// the entry holds. An entry without one keeps its abbreviated name there,
// percent-encoded, so that the value is still a URI. The folds before the
// name and before the address are the writer's own.
void WriteAttendee(IcsOut& out, KeldoSession* session, const char* prefix, const char* entry) {
  char source[kNameMax + 1] = {};
  std::strncpy(source, entry, kNameMax);
  char abbreviated[kNameMax + 1] = {};
  if (AbbreviateName(source, abbreviated, sizeof abbreviated) == 0 || abbreviated[0] == '\0') return;
  const std::string name = CommonName(entry);
  if (name.empty()) return;
  std::string address = LookupAddress(session, entry);
  if (address.empty()) address = EntryAddress(entry);
  const std::string value = address.empty() ? UrlSegmentText(abbreviated) : UrlSegmentText(ToPlatform(address));
  out.put(prefix);
  if (name.size() + std::strlen(prefix) + 9 > kFoldWidth) out.put(std::string(out.end()) + " ");
  out.put("\"" + name + "\":mailto");
  out.put(name.size() + out.lineLength() > kFoldWidth ? std::string(out.end()) + " :" : std::string(":"));
  out.line(value);
}

void WriteAttendees(IcsOut& out, KeldoSession* session, NoteHandle note) {
  // Names stay in the platform set until their abbreviated form is written.
  char chair[kNameMax + 1] = {};
  ItemGetText(note, "Chair", chair, sizeof chair);
  if (chair[0] != '\0') WriteAttendee(out, session, "ATTENDEE;ROLE=CHAIR;CN=", chair);
  const struct {
    const char* item;
    const char* prefix;
  } roles[] = {{"RequiredAttendees", "ATTENDEE;ROLE=REQ-PARTICIPANT;CN="},
               {"OptionalAttendees", "ATTENDEE;ROLE=OPT-PARTICIPANT;CN="},
               {"FYIAttendees", "ATTENDEE;ROLE=NON-PARTICIPANT;CN="}};
  for (const auto& role : roles) {
    const std::uint16_t count = ItemEntryCount(note, role.item);
    for (std::uint16_t i = 0; i < count; ++i) {
      char entry[kNameMax + 1] = {};
      ItemGetEntry(note, role.item, i, entry, sizeof entry);
      if (entry[0] != '\0') WriteAttendee(out, session, role.prefix, entry);
    }
  }
}

// Entries escaped one by one, joined with "," (at most 256 characters read).
void WriteCategories(IcsOut& out, NoteHandle note) {
  if (!ItemExists(note, "Categories")) return;
  std::string line = "CATEGORIES:";
  std::size_t read = 0;
  const std::uint16_t count = ItemEntryCount(note, "Categories");
  for (std::uint16_t i = 0; i < count && read < kNameMax; ++i) {
    char entry[kNameMax + 1] = {};
    const std::uint16_t n = ItemGetEntry(note, "Categories", i, entry, static_cast<std::uint16_t>(kNameMax - read + 1));
    if (i != 0) line += ',';
    AppendIcsText(FromPlatform(std::string_view(entry, n)), &line);
    read += n + 1u;
  }
  out.line(line);
}

// The renderer escapes a carriage return as "\r", which is no escape of a
// TEXT value; the line break it belongs to is "\n" already. Its folds end
// in CR LF, which a text stream writes as LF.
std::string DescriptionLines(std::string_view text, bool crlf) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '\\' && i + 1 < text.size()) {
      if (text[i + 1] != 'r') out += text[i], out += text[i + 1];
      ++i;
      continue;
    }
    if (!crlf && ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += ch;
  }
  return out;
}

// One description rendered whole at the write position, however long the
// body: the renderer's own buffer grows to hold it.
void WriteDescription(IcsOut& out, KeldoRTItem* item, const char* dialect, const std::string& options) {
  out.flush();
  if (!out.full() && out.status() == 0 && item->defaultChunk != nullptr) {
    std::string text;
    std::uint32_t length = 0;
    char attachmentName[256] = {};
    std::uint32_t doclinkState[4] = {};
    std::uint32_t doclinkCount = 0;
    ActOnTextRequest render;
    render.dialect = dialect;
    render.options = options.c_str();
    render.optionsLength = static_cast<std::uint16_t>(options.size());
    render.lengthInOut = &length;
    render.partSeries = 1;
    render.attachmentName = attachmentName;
    render.doclinkState = doclinkState;
    render.doclinkCount = &doclinkCount;
    render.text = &text;
    if (const Status s = RenderChunkForActOnText(item->defaultChunk, render); s != 0) {
      out.fail(s);
      text.clear();
    }
    out.put(DescriptionLines(text, out.crlf()));
  }
  // The value ends its line whatever the renderer left.
  if (!out.endsLine()) out.put(out.end());
  out.flush();
}

void WriteUid(IcsOut& out, NoteHandle note, const char* unid) {
  const std::string stored = TextItem(note, "$ICAL_UID", kNameMax);
  if (stored.empty()) {
    out.line(std::string("UID:") + unid + "-Raziz_Generated");
    return;
  }
  std::string uid;
  AppendIcsText(stored, &uid);
  if (uid.size() + 4 <= kFoldWidth) {
    out.line("UID:" + uid);
    return;
  }
  // One fold after the 68th character, moved back off a UTF-8 continuation.
  std::size_t cut = kUidFold;
  while (cut > 1 && (static_cast<unsigned char>(uid[cut]) & 0xC0) == 0x80) --cut;
  const std::string_view whole(uid);
  std::string first("UID:");
  first += whole.substr(0, cut);
  out.line(first);
  std::string rest(" ");
  rest += whole.substr(cut);
  out.line(rest);
}

const char* ComponentName(std::uint16_t kind) {
  switch (kind) {
    case ics_kind::kEvent: return "VEVENT";
    case ics_kind::kToDo: return "VTODO";
    case ics_kind::kJournal: return "VJOURNAL";
    default: return nullptr;
  }
}

std::string HtmlDescriptionOptions(const char* descriptionOptions, std::uint32_t images) {
  std::string options = descriptionOptions != nullptr && descriptionOptions[0] != '\0'
                            ? std::string(descriptionOptions) + " ICS=YES"
                            : std::string("ICS=YES");
  if (images == 0) options += " ICSImages=NO";
  return options;
}

void WriteHeader(IcsOut& out, KeldoSession* session, std::uint16_t kind) {
  out.line("BEGIN:VCALENDAR");
  out.line("X-RAZIZ-CHARSET:UTF-8");
  // The iCalendar version, whatever calendar version the note keeps.
  out.line("VERSION:2.0");
  const std::string product = session != nullptr && session->productName[0] != '\0'
                                  ? std::string(session->productName)
                                  : std::string("Vorta");
  out.line("PRODID:-//Keldo Software Ltd.//" + IcsParameterText(product) + " " + kProductVersion + "//EN");
  out.line(std::string("METHOD:") + (kind == ics_kind::kEvent ? "REQUEST" : "PUBLISH"));
}

}  // namespace

void AppendIcsText(std::string_view text, std::string* out) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '\\': *out += "\\\\"; break;
      case ';': *out += "\\;"; break;
      case ',': *out += "\\,"; break;
      case '\r':
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        *out += "\\n";
        break;
      case '\n': *out += "\\n"; break;
      default:
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) *out += c;
    }
  }
}

namespace {

Status WriteCalendar(IcsOut& out, KeldoRTItem* item, std::uint16_t kind, const char* descriptionOptions,
                     std::uint32_t* headerWord, std::uint32_t images, ZoneRecord* zoneList, std::uint32_t endWord,
                     const char* contentId) {
  if (item == nullptr || item->noteHandle == 0) return lib::kInvalid;
  KeldoSession* session = item->ItemBase::session;
  const NoteHandle note = item->noteHandle;
  std::FILE* const stream = out.stream();
  char unid[33] = {};
  NoteUnidText(note, unid);
  char value[kOptionShortMax + 1] = {};
  const bool attachmentLinks =
      descriptionOptions != nullptr && GetOptionYesNo(descriptionOptions, "AttachmentLinks=", value, 0) != 0;

  ZoneRecord* own = zoneList == nullptr ? BuildZoneFromNote(session, item->dbHandle, note) : nullptr;
  ZoneRecord* zone = zoneList != nullptr ? FindZoneForNote(note, zoneList) : own;

  if (headerWord != nullptr && *headerWord != 0) {
    *headerWord = 0;
    WriteHeader(out, session, kind);
  }
  if (zone != nullptr && zone->written == 0) {
    std::string block;
    AppendZoneBlock(*zone, out.end(), &block);
    out.put(block);
    zone->written = 1;
  }
  const char* component = ComponentName(kind);
  if (component != nullptr) out.line(std::string("BEGIN:") + component);

  if (ItemExists(note, "$FILE")) {
    out.line("X-RAZIZ-HASATTACH:TRUE");
    if (images != 0 && stream != nullptr) {
      out.flush();
      out.fail(WriteAttachmentParts(session, note, stream));
      out.fail(WriteLinkIconParts(item, stream, attachmentLinks ? 1 : 0));
    }
  } else if (stream != nullptr) {
    out.flush();
    out.fail(WriteLinkIconParts(item, stream, 0));
  }

  WriteTimes(out, note, zone);
  std::string summary;
  AppendIcsText(Summary(note, kind), &summary);
  const std::string language = LanguageTag(TextItem(note, "$FromPreferredLanguage", 32));
  out.line(language.empty() ? "SUMMARY:" + summary : "SUMMARY;LANGUAGE=" + language + ":" + summary);
  out.line(TextItem(note, "BookFreeTime", 2).starts_with('1') ? "TRANSP:TRANSPARENT" : "TRANSP:OPAQUE");
  // A note never saved has no modification time: it is new since its creation.
  TimeDate modified;
  if (NoteGetHeader(note, NoteMember::Modified, &modified) != 0 || modified.w[1] == 0) modified = CreationTime(note);
  out.line("LAST-MODIFIED:" + TimeValue(modified, nullptr, false));
  TimeDate posted;
  out.line("DTSTAMP:" + TimeValue(ItemGetTime(note, "PostedDate", &posted) ? posted : CreationTime(note), nullptr, false));
  double sequence = 0;
  ItemGetNumber(note, "SequenceNum", &sequence);
  out.line("SEQUENCE:" + std::to_string(static_cast<long>(sequence)));
  WriteAttendees(out, session, note);
  WriteCategories(out, note);
  out.line(ItemExists(note, "OrgConfidential") ? "CLASS:PRIVATE" : "CLASS:PUBLIC");

  const std::string cid = IcsParameterText(contentId != nullptr ? contentId : "");
  out.put(cid.empty() ? std::string("DESCRIPTION:") : "DESCRIPTION;ALTREP=\"CID:<" + cid + ">\":");
  WriteDescription(out, item, "Plain Text", "ICS=Yes Translation=Yes Charset=UTF-8");
  FreeRenderContext(session, nullptr);
  out.put("X-ALT-DESC;FMTTYPE=text/html:");
  WriteDescription(out, item, "HTML", HtmlDescriptionOptions(descriptionOptions, images));

  const std::string location = TextItem(note, "Location", kNameMax);
  if (ItemExists(note, "Location")) {
    std::string line = "LOCATION:";
    AppendIcsText(location, &line);
    out.line(line);
  }
  WriteUid(out, note, unid);
  out.line(std::string("X-RAZIZ-CHILD-UID:") + unid);
  if (component != nullptr) out.line(std::string("END:") + component);
  if (endWord != 0) out.line("END:VCALENDAR");
  out.flush();
  if (stream != nullptr && std::fflush(stream) != 0) out.fail(st::kIoError);
  FreeZoneList(session, own);
  return out.status();
}

}  // namespace

Status WriteICalendar(KeldoRTItem* item, char* outputBuffer, std::uint32_t capacity, std::FILE* stream,
                      std::uint16_t kind, const char* descriptionOptions, std::uint32_t* headerWord,
                      std::uint32_t images, ZoneRecord* zoneList, std::uint32_t endWord, const char* contentId) {
  IcsOut out(outputBuffer, capacity, stream, nullptr);
  return WriteCalendar(out, item, kind, descriptionOptions, headerWord, images, zoneList, endWord, contentId);
}

Status WriteICalendarText(KeldoRTItem* item, std::string* text, std::uint16_t kind, const char* descriptionOptions,
                          std::uint32_t* headerWord, std::uint32_t images, ZoneRecord* zoneList,
                          std::uint32_t endWord, const char* contentId) {
  if (text == nullptr) return lib::kInvalid;
  IcsOut out(nullptr, 0, nullptr, text);
  return WriteCalendar(out, item, kind, descriptionOptions, headerWord, images, zoneList, endWord, contentId);
}

}  // namespace vorta
