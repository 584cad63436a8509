// "StartTimeZone" into a ZoneRecord, the record's VTIMEZONE block, and
// times in the zone's own time.
#include "export/ics/ics_zone.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "foundation/base/options.h"
#include "platform/store/core/item.h"
#include "platform/time/timedate.h"

namespace vorta {

namespace {

// The rule dates are those of 1950, which began on a Sunday.
constexpr int kRuleYear = 1950;
constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr const char* kDayNames[8] = {"SU", "SU", "MO", "TU", "WE", "TH", "FR", "SA"};
constexpr int kMaxOffsetMinutes = 15 * 60;
constexpr std::size_t kOptionRoom = 254;

bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int MonthLength(int year, int month) { return month == 2 && LeapYear(year) ? 29 : kMonthDays[month - 1]; }

// Days since 1 January 1970 of a proleptic Gregorian date.
long DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// 0 Sunday .. 6 Saturday.
int WeekdayOf(long days) { return static_cast<int>(((days % 7) + 11) % 7); }

const char* DayName(int weekday) { return weekday >= 1 && weekday <= 7 ? kDayNames[weekday] : "SU"; }
int DayIndex(int weekday) { return weekday >= 1 && weekday <= 7 ? weekday - 1 : 0; }

// The day of the first such weekday of the month, moved on by the week
// (weeks of 0 or below stay on the first), kept inside the month.
int FirstRuleDay(int year, const ZoneChange& c) {
  const int first = WeekdayOf(DaysFromCivil(year, c.month, 1));
  const int d = DayIndex(c.weekday);
  int day = 1 + (d - first + 7) % 7;
  if (c.week > 0) day += 7 * (c.week - 1);
  while (day > MonthLength(year, c.month)) day -= 7;
  return day;
}

// The day the rule falls on in a given year: negative weeks count back
// from the month's last such weekday, as the RRULE says.
int RuleDay(int year, const ZoneChange& c) {
  if (c.week >= 0) return FirstRuleDay(year, c);
  const int length = MonthLength(year, c.month);
  const int last = WeekdayOf(DaysFromCivil(year, c.month, length));
  int day = length - (last - DayIndex(c.weekday) + 7) % 7;
  day += 7 * (c.week + 1);
  while (day < 1) day += 7;
  return day;
}

void AppendOffset(std::string* out, const char* name, int minutes) {
  char line[40];
  const int a = minutes < 0 ? -minutes : minutes;
  std::snprintf(line, sizeof line, "%s:%c%02d%02d\n", name, minutes < 0 ? '-' : '+', a / 60, a % 60);
  *out += line;
}

// The day of the month the RRULE's BYDAY names in `year` (the week-th such
// weekday, counted from the end when negative), 0 when the month has none.
int RruleDay(int year, int week, const ZoneChange& c) {
  const int length = MonthLength(year, c.month);
  const int d = DayIndex(c.weekday);
  int day;
  if (week > 0) {
    day = 1 + (d - WeekdayOf(DaysFromCivil(year, c.month, 1)) + 7) % 7 + 7 * (week - 1);
  } else {
    day = length - (WeekdayOf(DaysFromCivil(year, c.month, length)) - d + 7) % 7 + 7 * (week + 1);
  }
  return day >= 1 && day <= length ? day : 0;
}

void AppendRule(std::string* out, const ZoneChange& c) {
  // Week 0 stands for the first such weekday: a BYDAY of 0 is no weekday a
  // reader accepts.
  const int week = c.week != 0 ? c.week : 1;
  // DTSTART is the rule's first onset (RFC 5545 takes it for the first
  // occurrence): the first year from 1950 on whose month has the day.
  // (A fifth February weekday comes back within the calendar's 400 years.)
  int year = kRuleYear, day = 0;
  for (; year < kRuleYear + 400 && (day = RruleDay(year, week, c)) == 0; ++year) {
  }
  char line[128];
  std::snprintf(line, sizeof line, "DTSTART:%4d%02d%02dT%02d%02d%02d\n", year, c.month, day, 2, 0, 0);
  *out += line;
  std::snprintf(line, sizeof line, "RRULE:FREQ=YEARLY;BYMINUTE=0;BYHOUR=2;BYDAY=%d%s;BYMONTH=%d\n", week,
                DayName(c.weekday), c.month);
  *out += line;
}

// Minutes west of UTC from the "Z=" text: hours with an optional fraction
// ("5.5" is five hours thirty). False for a value out of range.
bool ReadOffset(const char* text, int* west) {
  const char* p = text;
  while (*p == ' ') ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  long hours = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    hours = hours * 10 + (*p - '0');
    if (hours > 99) return false;
  }
  long minutes = hours * 60;
  if (*p == '.' || *p == ',') {
    // A fraction of an hour, to the nearest minute.
    long numerator = 0, denominator = 1;
    for (++p; *p >= '0' && *p <= '9' && denominator < 10000; ++p) {
      numerator = numerator * 10 + (*p - '0');
      denominator *= 10;
    }
    minutes += (numerator * 60 + denominator / 2) / denominator;
  }
  if (minutes > kMaxOffsetMinutes) return false;
  *west = static_cast<int>(negative ? -minutes : minutes);
  return true;
}

// Up to six numbers of "DL=": a word that is no number, or one out of its
// range, counts as 0.
void ReadDaylightRule(const char* text, int numbers[6]) {
  const char* p = text;
  for (int i = 0; i < 6; ++i) {
    while (*p == ' ') ++p;
    if (*p == '\0') return;
    char* end = nullptr;
    const long v = std::strtol(p, &end, 10);
    const bool number = end != p && (*end == ' ' || *end == '\0');
    const int slot = i % 3;
    const bool inRange = slot == 0 ? v >= 0 && v <= 12 : slot == 1 ? v >= -5 && v <= 5 : v >= -99 && v <= 99;
    numbers[i] = number && inRange ? static_cast<int>(v) : 0;
    while (*p != ' ' && *p != '\0') ++p;
  }
}

// The item text as an option string: each field value quoted after its
// name, so that GetOption reads it.
std::string OptionText(const char* text) {
  std::string out;
  for (std::size_t i = 0; text[i] != '\0' && i < kOptionRoom && out.size() < kOptionRoom; ++i) {
    if (text[i] == '=') out += "=\"";
    else if (text[i] == '$') out += "\" ";
    else out += text[i];
  }
  out += '"';
  return out;
}

std::string NameOfText(const char* text) {
  const char* eq = std::strrchr(text, '=');
  if (eq == nullptr) return {};
  std::string name;
  for (const char* p = eq + 1; *p != '\0' && name.size() < kZoneNameMax; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c >= 0x20 && c != 0x7F && c != '"') name += *p;
  }
  return name;
}

}  // namespace

std::string ZoneNameOfNote(NoteHandle note) {
  char text[kZoneItemMax + 1] = {};
  ItemGetText(note, "StartTimeZone", text, sizeof text);
  return NameOfText(text);
}

ZoneRecord* BuildZoneFromText(KeldoSession*, const char* text, bool* refused) {
  if (refused != nullptr) *refused = true;
  if (text == nullptr || std::strchr(text, '=') == nullptr) return nullptr;
  const std::string options = OptionText(text);
  char value[kOptionValueMax + 1];
  int rule[6] = {};
  if (GetOption(options.c_str(), "DL=", value) != 0 && value[0] != '\0') ReadDaylightRule(value, rule);
  int west = 0;
  if (GetOption(options.c_str(), "Z=", value) != 0 && value[0] != '\0' && !ReadOffset(value, &west)) return nullptr;
  const bool daylight = GetOption(options.c_str(), "DO=", value) != 0 && value[0] == '1';

  if (refused != nullptr) *refused = false;
  auto* zone = new (std::nothrow) ZoneRecord;
  if (zone == nullptr) return nullptr;
  const std::string name = NameOfText(text);
  std::memcpy(zone->name, name.data(), name.size());
  zone->offsetMinutes = -west;
  zone->daylight = daylight;
  zone->daylightStart = {rule[0] != 0 ? rule[0] : 3, rule[1], rule[2]};
  zone->daylightEnd = {rule[3] != 0 ? rule[3] : 11, rule[4], rule[5]};

  // STANDARD always carries both offsets; they differ only with daylight.
  std::string standard;
  AppendRule(&standard, zone->daylightEnd);
  AppendOffset(&standard, "TZOFFSETFROM", zone->offsetMinutes + (daylight ? 60 : 0));
  AppendOffset(&standard, "TZOFFSETTO", zone->offsetMinutes);
  std::memcpy(zone->standardText, standard.data(), std::min(standard.size(), kZoneRuleMax));
  if (daylight) {
    std::string text2;
    AppendRule(&text2, zone->daylightStart);
    AppendOffset(&text2, "TZOFFSETFROM", zone->offsetMinutes);
    AppendOffset(&text2, "TZOFFSETTO", zone->offsetMinutes + 60);
    std::memcpy(zone->daylightText, text2.data(), std::min(text2.size(), kZoneRuleMax));
  }
  return zone;
}

ZoneRecord* BuildZoneFromNote(KeldoSession* session, DbHandle, NoteHandle note) {
  char text[kZoneItemMax + 1] = {};
  if (ItemGetText(note, "StartTimeZone", text, sizeof text) == 0) return nullptr;
  return BuildZoneFromText(session, text);
}

ZoneRecord* FindZoneForNote(NoteHandle note, ZoneRecord* list) {
  if (list == nullptr) return nullptr;
  char text[kZoneItemMax + 1] = {};
  ItemGetText(note, "StartTimeZone", text, sizeof text);
  if (std::strchr(text, '=') == nullptr) return nullptr;
  const std::string name = NameOfText(text);
  for (ZoneRecord* z = list; z != nullptr; z = z->next)
    if (name == z->name) return z;
  return nullptr;
}

void FreeZoneList(KeldoSession*, ZoneRecord* list) {
  while (list != nullptr) {
    ZoneRecord* next = list->next;
    delete list;
    list = next;
  }
}

namespace {
void AppendLines(const char* text, const char* lineEnd, std::string* out) {
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == '\n') *out += lineEnd;
    else *out += *p;
  }
}
}  // namespace

void AppendZoneBlock(const ZoneRecord& zone, const char* lineEnd, std::string* out) {
  *out += "BEGIN:VTIMEZONE";
  *out += lineEnd;
  *out += "TZID:";
  *out += zone.name;
  *out += lineEnd;
  const struct {
    const char* name;
    const char* text;
  } blocks[] = {{"STANDARD", zone.standardText}, {"DAYLIGHT", zone.daylightText}};
  for (const auto& b : blocks) {
    if (b.text[0] == '\0') continue;
    *out += std::string("BEGIN:") + b.name + lineEnd;
    AppendLines(b.text, lineEnd, out);
    *out += std::string("END:") + b.name + lineEnd;
  }
  *out += "END:VTIMEZONE";
  *out += lineEnd;
}

bool FormatZoneTime(const ZoneRecord& zone, const TimeDate& td, char out[16]) {
  if (td.w[1] == 0 || TimeIsDateOnly(td)) return false;
  const std::int64_t standard = TimeToUnix(td) + std::int64_t{zone.offsetMinutes} * 60;
  auto civil = [](std::int64_t seconds, int* y, int* m, int* d, int* secondOfDay) {
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    if (rest < 0) {
      rest += 86400;
      --days;
    }
    // Howard Hinnant's civil-from-days.
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *y = static_cast<int>(yoe + era * 400 + (*m <= 2 ? 1 : 0));
    *secondOfDay = static_cast<int>(rest);
  };
  int y = 0, m = 0, d = 0, s = 0;
  civil(standard, &y, &m, &d, &s);
  std::int64_t local = standard;
  if (zone.daylight) {
    // Daylight begins at 02:00 standard time and ends at 02:00 daylight
    // time, 01:00 standard.
    const std::int64_t begins =
        DaysFromCivil(y, zone.daylightStart.month, RuleDay(y, zone.daylightStart)) * std::int64_t{86400} + 7200;
    const std::int64_t ends =
        DaysFromCivil(y, zone.daylightEnd.month, RuleDay(y, zone.daylightEnd)) * std::int64_t{86400} + 3600;
    const bool inside = begins < ends ? standard >= begins && standard < ends : standard >= begins || standard < ends;
    if (inside) local += 3600;
  }
  civil(local, &y, &m, &d, &s);
  if (y < 1 || y > 9999) return false;
  return std::snprintf(out, 16, "%04d%02d%02dT%02d%02d%02d", y, m, d, s / 3600, s / 60 % 60, s % 60) == 15;
}

}  // namespace vorta
