/*
 * Turns time-dates into ISO 8601, RFC 822 and plain texts, reads such texts back, and names a
 * written field that no calendar or clock has. The formatters break a value into local fields, or
 * UTC fields for the layouts ending in "Z", and print them into the caller's buffer. The reader
 * cuts the text at its "T", reads date and clock apart and builds a value from the fields; a text
 * it has no layout for goes to the platform's own reading. The check for impossible fields splits
 * dates by the same rules as the reader, so a layout changed in one must change in the other.
 */
#include "foundation/base/datetext.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/text/ascii_case.h"
#include "platform/time/timedate.h"

namespace vorta {

namespace {

constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};

// Formats into the caller's kDateTextSize bytes; fields are in range, so
// nothing is ever cut, but the bound holds whatever they hold.
__attribute__((format(printf, 2, 3))) void Print(char* output, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(output, kDateTextSize, format, args);
  va_end(args);
}

bool UtcLayout(std::uint16_t layout) {
  return layout == iso_layout::kExtendedUtc || layout == iso_layout::kBasicUtc ||
         layout == iso_layout::kSecondsUtc;
}

// Fixed-width decimal field; reading stops at the first non-digit.
int Number(const char* s, std::size_t width) {
  int v = 0;
  for (std::size_t i = 0; i < width && IsAsciiDigit(s[i]); ++i) v = v * 10 + (s[i] - '0');
  return v;
}

bool Digits(const char* s, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (!IsAsciiDigit(s[i])) return false;
  return true;
}

// A run of digits of any length; past six digits the value stays above
// every field's range instead of overflowing.
int LeadingFieldNumber(const char* s) {
  constexpr int kBeyondAnyField = 1000000;
  int v = 0;
  for (; IsAsciiDigit(*s); ++s) v = v < kBeyondAnyField ? v * 10 + (*s - '0') : kBeyondAnyField;
  return v;
}

// A time-date from local fields: the local zone, with daylight saving when
// the local rule has it at that time.
Status MakeLocal(TimeParts p, TimeDate* out) {
  TimeParts now;
  if (Status s = TimeToLocalParts(TimeNow(), &now); s != 0) return s;
  p.zone = now.zone;
  p.dst = false;
  TimeDate td;
  if (Status s = TimeFromParts(p, &td); s != 0) return s;
  // The flag is found by trial: the fields are first taken as standard time, and the local
  // breakdown of that moment tells whether daylight saving holds then. Today's flag would not do,
  // as a July date may be read in January.
  TimeParts check;
  if (TimeToLocalParts(td, &check) == 0 && check.dst) {
    p.dst = true;
    if (Status s = TimeFromParts(p, &td); s != 0) return s;
  }
  *out = td;
  return 0;
}

// Local fields for the two plain formatters, with the output emptied; a
// value without time of day counts as noon.
bool LocalPartsForText(const TimeDate* td, char* output, TimeParts* p) {
  if (td == nullptr || output == nullptr) return false;
  output[0] = '\0';
  if (TimeToLocalParts(*td, p) != 0) return false;
  // A negative hour marks fields without a time of day; ParseIsoDateTime builds its date-only
  // values with the same mark.
  if (p->hour < 0) {
    p->hour = 12;
    p->minute = p->second = p->hundredth = 0;
  }
  return true;
}

std::uint32_t Fallback(TimeDate* td, const char* text) {
  TimeDate t;
  if (TimeFromText(text, &t) != 0) return 0;
  *td = t;
  return 1;
}

}  // namespace

// Division and remainder truncate towards zero, so both parts of the zone value keep its sign.
// -3005 splits into -5 hours and -30 minutes, together -330; negated this is 330 minutes east,
// answered as "+", 5 and 30.
void ZoneOffsetEast(int zone, bool dst, char* sign, int* hours, int* minutes) {
  // Zone value: hours + 100 x minutes, west of Greenwich positive.
  int east = -((zone % 100) * 60 + zone / 100);
  if (dst) east += 60;
  *sign = east < 0 ? '-' : '+';
  // The sign is stored before the value turns positive, so hours and minutes both come out without
  // one.
  if (east < 0) east = -east;
  *hours = east / 60;
  *minutes = east % 60;
}

std::string GmtZoneText(std::string_view zoneValue) {
  std::string_view v = zoneValue.substr(0, zoneValue.find('$'));
  std::string zone = "GMT";
  // West of Greenwich is positive in the value and "-" in the text.
  zone += !v.empty() && v[0] == '-' ? '+' : '-';
  // The sign is already in the text. It has to go before the length is looked at, since the number
  // of digits alone tells whether the value holds minutes.
  if (!v.empty() && (v[0] == '-' || v[0] == '+')) v.remove_prefix(1);
  if (v.size() == 1) {
    zone.append("0").append(v).append(":00");
  } else if (v.size() == 2 || v.size() == 3) {
    zone.append(v).append(":00");
  } else if (v.size() >= 4) {
    // The minutes lead the value: its last two digits are the hours.
    zone.append(v.substr(2, 2)).append(":").append(v.substr(0, 2));
  }
  return zone;
}

std::uint32_t FormatRfc822Date(const TimeDate* td, char* output) {
  TimeParts p;
  if (!LocalPartsForText(td, output, &p)) return 0;
  char sign;
  int zh, zm;
  ZoneOffsetEast(p.zone, p.dst, &sign, &zh, &zm);
  Print(output, "%s, %2d %s %04d %02d:%02d:%02d %c%02d%02d",
                p.weekday >= 1 && p.weekday <= 7 ? kWeekdays[p.weekday - 1] : "???", p.day,
                p.month >= 1 && p.month <= 12 ? kMonths[p.month - 1] : "???", p.year, p.hour,
                p.minute, p.second, sign, zh, zm);
  return 1;
}

std::uint32_t FormatDateTimeHundredths(const TimeDate* td, char* output) {
  TimeParts p;
  if (!LocalPartsForText(td, output, &p)) return 0;
  Print(output, "%04d %02d:%02d:%02d.%02d", p.year, p.hour, p.minute,
                p.second, p.hundredth);
  return 1;
}

// The RFC 822 layout is handed on, a date-only value prints just its date, and the rest print by
// layout. Once the arguments are accepted, a failure leaves an empty output and a length of 0.
std::uint32_t FormatIsoDateTime(const TimeDate* td, char* output, std::uint16_t* length,
                                std::uint16_t layout) {
  if (td == nullptr || length == nullptr || output == nullptr) return 0;
  if (layout > 7 && layout != iso_layout::kRfc822) return 0;
  if (layout == iso_layout::kRfc822) {
    const std::uint32_t r = FormatRfc822Date(td, output);
    *length = static_cast<std::uint16_t>(std::strlen(output));
    return r;
  }
  output[0] = '\0';
  *length = 0;
  TimeParts p;
  if (TimeToLocalParts(*td, &p) != 0) return 0;
  const bool dateOnly = TimeIsDateOnly(*td);
  char sign;
  int zh, zm;
  // The offset belongs to the local fields, so it is worked out before a UTC layout overwrites
  // them. Only layouts 0 and 1 print it.
  ZoneOffsetEast(p.zone, p.dst, &sign, &zh, &zm);
  // Without a time of day there is nothing to shift between zones, so each layout shrinks to its
  // date: 4 gives 2021-03-15 and 5 gives 20210315.
  if (dateOnly) {
    const bool extended = layout == 0 || layout == 2 || layout == 4 || layout == 7;
    Print(output, extended ? "%04d-%02d-%02d" : "%04d%02d%02d", p.year,
                  p.month, p.day);
  } else {
    // Zone and flag are set before the call because the breakdown works for the zone it finds in
    // the fields; 10:15 at +01:00 becomes 09:15.
    if (UtcLayout(layout)) {
      p.zone = 0;
      p.dst = false;
      if (TimeToPartsInOwnZone(*td, &p) != 0) return 0;
    }
    switch (layout) {
      case iso_layout::kExtendedLocal:
        Print(output, "%04d-%02d-%02dT%02d:%02d:%02d.%02d%c%02d:%02d", p.year,
                      p.month, p.day, p.hour, p.minute, p.second, p.hundredth, sign, zh, zm);
        break;
      case iso_layout::kBasicLocal:
        Print(output, "%04d%02d%02dT%02d%02d%02d%c%02d%02d", p.year, p.month,
                      p.day, p.hour, p.minute, p.second, sign, zh, zm);
        break;
      case iso_layout::kDate:
        Print(output, "%04d-%02d-%02d", p.year, p.month, p.day);
        break;
      case iso_layout::kBasicDate:
        Print(output, "%04d%02d%02d", p.year, p.month, p.day);
        break;
      case iso_layout::kExtendedUtc:
        Print(output, "%04d-%02d-%02dT%02d:%02d:%02d.%02dZ", p.year, p.month,
                      p.day, p.hour, p.minute, p.second, p.hundredth);
        break;
      case iso_layout::kBasicUtc:
        Print(output, "%04d%02d%02dT%02d%02d%02dZ", p.year, p.month, p.day,
                      p.hour, p.minute, p.second);
        break;
      case iso_layout::kBasicNoZone:
        Print(output, "%04d%02d%02dT%02d%02d%02d", p.year, p.month, p.day,
                      p.hour, p.minute, p.second);
        break;
      default:
        Print(output, "%04d-%02d-%02dT%02d:%02d:%02dZ", p.year, p.month,
                      p.day, p.hour, p.minute, p.second);
        break;
    }
  }
  *length = static_cast<std::uint16_t>(std::strlen(output));
  return *length != 0 ? 1 : 0;
}

namespace {

bool LeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must lie in 1 to 12, as it indexes the table; IsoDateTimeProblem checks it before
// asking.
int DaysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && LeapYear(year) ? 29 : kDays[month - 1];
}

// The clock fields of the text after "T": the hour, then minutes and
// seconds where a ":" or a run of digits writes them.
std::string ClockProblem(std::string_view t) {
  struct Field {
    const char* name;
    int limit;
  };
  static constexpr Field kFields[] = {{"hour", 23}, {"minute", 59}, {"second", 59}};
  std::size_t at = 0;
  for (const Field& f : kFields) {
    // Anything but two digits ends the check without a complaint: the end of the text, a fraction
    // or a zone. Since colons are optional, 10:75 and 1075 both report minute 75.
    if (at + 2 > t.size() || !IsAsciiDigit(t[at]) || !IsAsciiDigit(t[at + 1])) break;
    const int v = (t[at] - '0') * 10 + (t[at + 1] - '0');
    if (v > f.limit) return "there is no " + std::string(f.name) + " " + std::to_string(v);
    at += 2;
    if (at < t.size() && t[at] == ':') ++at;
  }
  return {};
}

}  // namespace

// Reports the first impossible field, going from month to day to clock. The length limits are
// those of ParseIsoDateTime, and a text outside them, or in none of the date layouts, gets an
// empty answer.
std::string IsoDateTimeProblem(std::string_view text) {
  if (text.size() < 8 || text.size() >= 30 || text[3] == ',') return {};
  const std::size_t t = text.find('T');
  const std::string date(text.substr(0, t));
  int year = 0, month = 0, day = 0;
  // Tells a day left out from a day written as 00: 2026-02T10:15 passes, while 2026-02-00 is
  // reported.
  bool hasDay = false;
  if (date.size() > 2 && date[2] == '-') {
    year = LeadingFieldNumber(date.c_str());
    month = LeadingFieldNumber(date.c_str() + 3);
    hasDay = date.size() > 6;
    day = hasDay ? LeadingFieldNumber(date.c_str() + 6) : 0;
  } else if (date.size() > 4 && date[4] == '-') {
    year = LeadingFieldNumber(date.c_str());
    month = date.size() > 5 ? LeadingFieldNumber(date.c_str() + 5) : 0;
    hasDay = date.size() > 8;
    day = hasDay ? LeadingFieldNumber(date.c_str() + 8) : 0;
  } else if ((date.size() == 8 && Digits(date.c_str(), 8)) ||
             (t != std::string_view::npos && date.size() == 6 && Digits(date.c_str(), 6))) {
    // The last four digits are month and day and the rest is the year: 20260230 splits into 2026,
    // 02 and 30, and 260230 into 26, 02 and 30.
    const std::size_t y = date.size() - 4;
    year = Number(date.c_str(), y);
    month = Number(date.c_str() + y, 2);
    day = Number(date.c_str() + y + 2, 2);
    hasDay = true;
  } else {
    return {};
  }
  // Has to come before the day is checked, since the length of February depends on the full year.
  if (year < 100) year += 2000;
  if (month < 1 || month > 12) return "there is no month " + std::to_string(month);
  if (hasDay && (day < 1 || day > DaysIn(year, month))) {
    return std::string(kMonthNames[month - 1]) + " " + std::to_string(year) + " has no day " + std::to_string(day);
  }
  return t == std::string_view::npos ? std::string() : ClockProblem(text.substr(t + 1));
}

// The caller's value is written only on paths that answer 1, so it survives a text that cannot be
// read.
std::uint32_t ParseIsoDateTime(TimeDate* td, const char* text, std::uint32_t dateOnly) {
  if (td == nullptr || text == nullptr) return 0;
  const std::size_t n = std::strlen(text);
  // The upper limit also bounds the copy made below: at most 29 characters and their NUL go into
  // its 32 bytes.
  if (n < 3 || n >= 30) return 0;
  if ((n == 3 && AsciiEqualNoCase(text, "now")) || (n == 5 && AsciiEqualNoCase(text, "today"))) {
    *td = TimeNow();
    return 1;
  }
  if (n < 8) return 0;
  if (text[3] == ',') return Fallback(td, text);

  char copy[32];
  std::memcpy(copy, text, n + 1);
  char* t = std::strchr(copy, 'T');
  // Cutting the copy here makes date and clock two separate C texts. A null `t` means that no time
  // was written, which the steps below rely on.
  if (t != nullptr) *t++ = '\0';
  const char* date = copy;
  const std::size_t dateLen = std::strlen(date);
  TimeParts p;
  p.year = p.month = p.day = 0;
  if (date[2] == '-') {
    p.year = LeadingFieldNumber(date);
    p.month = LeadingFieldNumber(date + 3);
    p.day = dateLen > 6 ? LeadingFieldNumber(date + 6) : 0;
  } else if (date[4] == '-') {
    p.year = LeadingFieldNumber(date);
    p.month = LeadingFieldNumber(date + 5);
    p.day = dateLen > 8 ? LeadingFieldNumber(date + 8) : 0;
  } else if (dateLen == 8 && Digits(date, 8)) {
    // Basic form YYYYMMDD, with or without a time after it.
    p.year = Number(date, 4);
    p.month = Number(date + 4, 2);
    p.day = Number(date + 6, 2);
  } else if (t != nullptr && dateLen == 6 && Digits(date, 6)) {
    p.year = Number(date, 2);
    p.month = Number(date + 2, 2);
    p.day = Number(date + 4, 2);
  } else {
    // No date this reader knows: the platform's reading decides, rather
    // than a made-up 1 January 2000.
    return Fallback(td, text);
  }

  p.hour = p.minute = p.second = p.hundredth = 0;
  bool hasZone = false;
  int zone = 0;
  if (t != nullptr) {
    const std::size_t tl = std::strlen(t);
    const char* designator = nullptr;
    if (tl > 1) {
      // The date has been cut off by now, so a "-" found here is no date separator and can be
      // taken as the sign of a zone.
      designator = std::strchr(t + 1, 'Z');
      if (designator == nullptr) designator = std::strchr(t + 1, '-');
      if (designator == nullptr) designator = std::strchr(t + 1, '+');
    }
    // Characters before the designator (or the end) belong to the clock.
    const std::size_t clock = designator != nullptr ? static_cast<std::size_t>(designator - t) : tl;
    p.hour = Number(t, 2);
    bool basic = false;
    if (clock > 2 && t[2] == ':') {
      p.minute = Number(t + 3, 2);
    } else if (clock >= 4 && Digits(t + 2, 2)) {
      p.minute = Number(t + 2, 2);
      // Seconds without a colon are accepted only after minutes without one: 101503 reads as 10,
      // 15 and 3.
      basic = true;
    }
    if (clock > 5 && t[5] == ':') {
      p.second = Number(t + 6, 2);
    } else if (basic && clock >= 6 && Digits(t + 4, 2)) {
      p.second = Number(t + 4, 2);
    }
    const char* frac = std::strchr(t, '.');
    if (frac == nullptr) frac = std::strchr(t, ',');
    if (frac != nullptr && (designator == nullptr || frac < designator)) {
      // Hundredths from the fraction's first two digits: .5 is 50, .789 is 78.
      const char* d = frac + 1;
      int digits = 0, v = 0;
      while (digits < 2 && IsAsciiDigit(d[digits]) && (designator == nullptr || d + digits < designator)) {
        v = v * 10 + (d[digits] - '0');
        ++digits;
      }
      p.hundredth = digits == 1 ? v * 10 : v;
    }
    if (designator != nullptr) {
      hasZone = true;
      if (*designator != 'Z') {
        const char* z = designator + 1;
        const int hours = Number(z, 2);
        z += 2;
        if (*z == ':') ++z;
        const int minutes = Number(z, 2);
        // Packed as ZoneOffsetEast unpacks it, with west positive: +05:30 gives 5 + 3000 = 3005
        // and then, being east, -3005.
        zone = hours + 100 * minutes;
        if (*designator == '+') zone = -zone;
      }
    }
  }

  if (p.year < 100) p.year += 2000;
  // From here on a field outside its range takes its lowest value and the reading goes on, so
  // month 13 becomes January. A caller that must refuse such a text asks IsoDateTimeProblem.
  if (p.month < 1 || p.month > 12) p.month = 1;
  if (p.day < 1 || p.day > 31) p.day = 1;
  if (p.hour < 0 || p.hour > 23) p.hour = 0;
  if (p.minute < 0 || p.minute > 59) p.minute = 0;
  if (p.second < 0 || p.second > 59) p.second = 0;
  if (p.hundredth < 0 || p.hundredth > 99) p.hundredth = 0;

  // Midnight counts as no time of day, so with `dateOnly` the text 2021-03-15T00:00:00 gives a
  // date-only value too.
  const bool noTimeOfDay = t == nullptr || (p.hour == 0 && p.minute == 0 && p.second == 0);
  if (dateOnly != 0 && noTimeOfDay) {
    // A date-only value keeps the date as written.
    TimeParts d = p;
    d.hour = -1;
    TimeDate out;
    if (TimeFromParts(d, &out) != 0) return Fallback(td, text);
    *td = out;
    return 1;
  }

  TimeDate made;
  Status s;
  // A written zone is the whole offset, so no daylight saving is added to it; without one the
  // local rule for that date decides.
  if (hasZone) {
    p.zone = zone;
    p.dst = false;
    s = TimeFromParts(p, &made);
  } else {
    s = MakeLocal(p, &made);
  }
  if (s != 0) return Fallback(td, text);
  *td = made;
  // The moment is taken apart in UTC and built again, so that the stored value comes from zone 0
  // fields and not from the zone it was read in. If either step fails, the value stored above
  // stands.
  TimeParts utc;
  utc.zone = 0;
  utc.dst = false;
  if (TimeToPartsInOwnZone(made, &utc) == 0) {
    utc.zone = 0;
    utc.dst = false;
    TimeDate again;
    if (TimeFromParts(utc, &again) == 0) *td = again;
  }
  return 1;
}

}  // namespace vorta
