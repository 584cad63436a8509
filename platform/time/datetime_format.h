// The date-time formatter: a time-date to text under a field's own display
// settings (weekday, day, month and year forms, which parts show, special
// date flags, separators), made once per field and freed after use.
//
// The settings record is 56 bytes in memory form:
//   0 u8 preference: 1 when the settings say something; with 0 every format
//     call fails with kDateTimeNoSettings, so the caller falls back to the
//     field's own format bytes
//   4 u32 input flags (reading only; no effect here)
//   8 u32 flags (no effect here)
//  12 u8 weekday form: 1 "Tue", 2 "Tuesday", 3 "(Tue)", 4 "(Tuesday)" [2]
//  13 u8 year form: 1 two digits, 2 four digits, 3-8 era forms, printed as
//     four digits [2]
//  14 u8 month form: 1 "M", 2 "MM", 3 "Dec", 4 "December" [2]
//  15 u8 day form: 1 "D", 2 "DD" [2]
//  16 u8 date parts: 1 weekday, day, month, year; 2 year and month;
//     3 weekday, month and day; 4 weekday; 5 month; 6 month and day;
//     7 month, day and year; 8 day; 9 year [0: day, month and year]
//  17 u8 time parts: 1 hour; 2 hour and minute; 3 hour, minute, second;
//     4 as 3 with hundredths [0: as 3]
//  18 u8 special date flags: 0x01 "Today" for the current date, 0x02 four
//     digits for the year always, 0x04 four digits for a year of another
//     century, 0x08 no year in the current year
//  19 u8 reserved
//  24, 32, 40, 48: separator texts (NUL-terminated; null or empty: the
//     default): after the first date part and after the second [the
//     settings' date separator], after the third [none], between the time
//     parts [the settings' time separator]
// Names of months and weekdays are English. A byte out of range counts as
// its default. Date parts keep the settings' date order (day, month, year);
// a weekday comes first, followed by a blank. A value with a time of day
// also shows its time, after a blank, in local time; a date-only value
// shows its date alone.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/status.h"
#include "platform/time/intl.h"
#include "platform/time/timedate.h"

namespace vorta {

namespace st {
constexpr Status kDateTimeNoSettings = kTimeBase + 9;  // the preference byte is 0
}  // namespace st

struct DateTimeSettings {
  std::uint8_t preference = 0;
  std::uint8_t pad0[3] = {};
  std::uint32_t inputFlags = 0;
  std::uint32_t flags = 0;
  std::uint8_t weekdayForm = 0;
  std::uint8_t yearForm = 0;
  std::uint8_t monthForm = 0;
  std::uint8_t dayForm = 0;
  std::uint8_t dateParts = 0;
  std::uint8_t timeParts = 0;
  std::uint8_t specialFlags = 0;
  std::uint8_t reserved = 0;
  std::uint8_t pad1[4] = {};
  const char* separators[4] = {};
};
static_assert(sizeof(DateTimeSettings) == 56);
static_assert(offsetof(DateTimeSettings, inputFlags) == 4 && offsetof(DateTimeSettings, flags) == 8);
static_assert(offsetof(DateTimeSettings, weekdayForm) == 12 && offsetof(DateTimeSettings, dateParts) == 16);
static_assert(offsetof(DateTimeSettings, separators) == 24);

constexpr std::uint8_t kDateToday = 0x01;
constexpr std::uint8_t kDateYear4Always = 0x02;
constexpr std::uint8_t kDateYear4OtherCentury = 0x04;
constexpr std::uint8_t kDateHideCurrentYear = 0x08;

struct DateTimeFormatterRecord;
using DateTimeFormatter = DateTimeFormatterRecord*;

// Makes a formatter from the settings (copied, separators included).
Status DateTimeFormatterCreate(const DateTimeSettings* settings, DateTimeFormatter* out);
// Formats `td` (NUL-terminated, length in *len). `intl` gives the date
// order, default separators and clock; null formats without them, under
// the defaults.
Status DateTimeFormatterFormat(DateTimeFormatter formatter, const IntlSettings* intl, const TimeDate& td,
                               char* out, std::size_t cap, std::uint16_t* len);
void DateTimeFormatterFree(DateTimeFormatter formatter);

}  // namespace vorta
