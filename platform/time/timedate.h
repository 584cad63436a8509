// Time-dates: the stored 8-byte form, broken-down time, the clock, text.
//
// Form (stable, stored in items and records), two little-endian u32 words:
//   w[0]: hundredths of a second since midnight UTC (0..8,639,999), or
//         kNoTime (0xFFFFFFFF) for a date without a time of day;
//   w[1]: bits 0-23 the day number (Julian day number of the UTC date;
//         0 = no date), bits 24-30 the zone the value was made in, in signed
//         quarter-hours west of UTC (7-bit two's complement), bit 31 the
//         daylight-saving flag it was made with.
// A date-only value keeps the local date in w[1], with zone and flag 0.
// Supported days: 1 January 0001 to 31 December 9999 (proleptic Gregorian).
//
// Zone value (TimeParts::zone and the "TimeZone" setting): the standard
// offset as hours + 100 * minutes, positive WEST of UTC (zone % 100 is the
// hours, zone / 100 the minutes, both with the zone's sign): UTC+01:00 is -1,
// UTC-05:00 is 5, UTC+05:30 is -3005, UTC-03:30 is 3003, UTC+14:00 is -14. Daylight saving is not in it: the dst flag adds one hour, so
// local time = UTC - zone + (dst ? 1 h : 0). Zones must be whole
// quarter-hours from UTC-15:45 to UTC+16:00.
//
// The local zone is the setting "TimeZone" (default 0 = UTC; a value that is
// not a usable zone counts as 0). "TimeDST" non-zero means the local zone
// keeps daylight saving from the last Sunday of March, 01:00 UTC, to the last
// Sunday of October, 01:00 UTC (default: never). Nothing depends on the
// machine's own zone, so results are repeatable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

struct IntlSettings;

constexpr std::uint32_t kNoTime = 0xFFFFFFFFu;

namespace st {
constexpr Status kTimeBadValue = kTimeBase + 1;   // words out of range
constexpr Status kTimeNoDate = kTimeBase + 2;     // the value "no date"
constexpr Status kTimeBadParts = kTimeBase + 3;   // a field out of range, e.g. 31 February
constexpr Status kTimeBadZone = kTimeBase + 4;    // zone not representable
constexpr Status kTimeBadText = kTimeBase + 5;    // text not read as a time-date
constexpr Status kTimeBadFormat = kTimeBase + 6;  // a format byte out of range
constexpr Status kTimeOutOfRange = kTimeBase + 7; // outside 0001-01-01 .. 9999-12-31
}  // namespace st

// The broken-down time (local fields).
struct TimeParts {
  int year = 0;
  int month = 0;    // 1-12
  int day = 0;      // 1-31
  int weekday = 0;  // 1 = Sunday .. 7 = Saturday (output only)
  int hour = 0;     // 0-23, or -1 for a date without a time (then minute..hundredth are 0)
  int minute = 0;
  int second = 0;
  int hundredth = 0;
  bool dst = false; // daylight saving in effect (one hour ahead of the zone)
  int zone = 0;     // zone value, see above (hours + 100 * minutes, west positive)
  TimeDate td;      // the value broken down (output only)
};

// The current time-date (the frozen clock of platform/time/time_seams.h
// when one is set), tagged with the local zone and its daylight flag at that
// instant.
TimeDate TimeNow();
// The value "no date" ({0, 0}) that initialisation with argument 0 gives.
TimeDate TimeZero();
bool TimeIsDateOnly(const TimeDate& td);

// Break down in the local zone: out->zone and out->dst become the local
// zone and its daylight flag at that instant.
Status TimeToLocalParts(const TimeDate& td, TimeParts* out);
// Break down in the zone and daylight flag that *out already holds (set
// out->zone and out->dst first; zone 0 without dst gives UTC fields).
Status TimeToPartsInOwnZone(const TimeDate& td, TimeParts* out);
// Make from the local fields, parts.zone and parts.dst; hour -1 = date only.
// Weekday and td are ignored. Fields are checked, never rolled over.
Status TimeFromParts(const TimeParts& parts, TimeDate* out);

// Text to time-date (surrounding blanks ignored, names in any case):
//  - RFC 822: ["Wdy,"] d Mon yy[yy] hh:mm[:ss] [zone], zone "+hhmm", "-hhmm",
//    "UT", "GMT", "Z", "EST", "EDT", "CST", "CDT", "MST", "MDT", "PST", "PDT";
//  - ISO 8601: YYYY-MM-DD or YYYYMMDD, optionally "T" (or a blank) and
//    hh:mm[:ss[.ff]] or hhmm[ss[.ff]], then "Z", "+hh[:mm]", "+hhmm" (or "-");
//  - the platform form: DD/MM/YYYY (or DD/MM/YY) [hh[:mm[:ss[.ff]]] [zone]].
// Two-digit years: below 50 are 20yy, otherwise 19yy. Text with a date and
// no time gives a date-only value; text without a zone is local time.
Status TimeFromText(std::string_view text, TimeDate* out);

// Format bytes of the text conversion. The default (also for a null format)
// is the platform's text form "DD/MM/YYYY HH:MM:SS" in local time (24-hour
// clock), which TimeFromText reads back to the same value; a date-only value
// prints "DD/MM/YYYY".
struct TimeFormat {
  // 0 DD/MM/YY, 1 as 0 without the year in the current year, 2 DD/MM,
  // 3 MM/YY, 4 DD/MM/YYYY, 5 as 4 without the year in the current year, 6 MM/YYYY
  std::uint8_t date = 4;
  std::uint8_t time = 0;       // 0 HH:MM:SS, 1 HH:MM, 2 HH
  // 0 never: local time, no zone; 1 when the value's zone or daylight flag
  // differs from the local ones, its own time with " +hhmm"; 2 always so
  std::uint8_t zone = 0;
  // 0 date, 1 time, 2 date and time, 3 the parts the value has (as 2 here).
  // A date-only value prints only its date (time only: empty text).
  std::uint8_t structure = 2;
};
// Time-date to text (at most 80 bytes): the text is NUL-terminated and its
// length stored in *len (len may be null). "No date" gives the empty text.
Status TimeToText(const TimeFormat* format, const TimeDate& td, char* out, std::size_t cap,
                  std::uint16_t* len);
// The same under international settings (platform/time/intl.h; null: the
// defaults): the date parts in their order with their separator, the clock
// with its separator, and on a 12-hour clock " AM" / " PM" after the time.
Status TimeToText(const IntlSettings* intl, const TimeFormat* format, const TimeDate& td, char* out,
                  std::size_t cap, std::uint16_t* len);
// A field's four format bytes (date, time, zone, structure); a byte out of
// range gives the default format as a whole.
TimeFormat TimeFormatFromField(const std::uint8_t bytes[4]);

// Hundredths of a second since 1970 UTC, modulo 4,294,967,200 (the largest
// multiple of 100 in 32 bits), so that count % 100 is the hundredths. The u32
// difference of two counts is the elapsed time, across midnight too; only an
// interval over the wrap (once in 497 days) comes out 0.96 s long.
// Date-only values count from midnight UTC of their day.
std::uint32_t TimeTicks(const TimeDate& td);
// -1, 0, 1 by (day number, w[0]); zone and daylight bits do not count, so a
// date-only value sorts after every time of the same day number.
int TimeCompare(const TimeDate& a, const TimeDate& b);
// Seconds since 1970 UTC (date-only values: midnight UTC of that day;
// "no date" gives 0).
std::int64_t TimeToUnix(const TimeDate& td);
// From seconds since 1970 UTC plus hundredths (carried into the seconds when
// outside 0-99), tagged like TimeNow; outside the supported days: TimeZero().
TimeDate TimeFromUnix(std::int64_t seconds, int hundredths = 0);

}  // namespace vorta
