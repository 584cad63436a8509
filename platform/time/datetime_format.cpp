/*
 * Turns a time-date into text under one field's display settings. Creation copies the settings and
 * separator texts into a heap record; formatting reads that record without changing it, splits the
 * value into local parts and builds the text in a bounded TextOut. The date side is either the
 * word Today or weekday and date parts in the international order, and the clock follows when the
 * value has a time. CopyTextOut delivers the result, so the caller gets the whole text or an empty
 * one. The handle is freed once, after its last use.
 */
#include "platform/time/datetime_format.h"

#include <array>
#include <new>
#include <string>

#include "platform/time/number_text.h"
#include "platform/time/text_out.h"

namespace vorta {

// Owns the separator texts as strings; the pointers inside settings are nulled at creation, so
// formatting must read separators from here.
struct DateTimeFormatterRecord {
  DateTimeSettings settings;
  std::string separators[4];
};

namespace {

constexpr std::array kFormatTexts = {
    StatusTextEntry{st::kNumberNotFinite, "Number is not finite"},
    StatusTextEntry{st::kDateTimeNoSettings, "The date-time settings give no format"},
};

const struct FormatTextsInit {
  FormatTextsInit() { RegisterStatusTexts(kFormatTexts); }
} kFormatTextsInit;

constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kWeekdayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Which parts a date-parts byte shows: weekday, day, month, year.
struct Parts {
  bool weekday, day, month, year;
};
constexpr Parts kDateParts[] = {
    {false, true, true, true},   // 0 default
    {true, true, true, true},    // 1 all
    {false, false, true, true},  // 2 year, month
    {true, true, true, false},   // 3 weekday, month, day
    {true, false, false, false}, // 4 weekday
    {false, false, true, false}, // 5 month
    {false, true, true, false},  // 6 month, day
    {false, true, true, true},   // 7 month, day, year
    {false, true, false, false}, // 8 day
    {false, false, false, true}, // 9 year
};

std::uint8_t InRange(std::uint8_t value, std::uint8_t low, std::uint8_t high, std::uint8_t fallback) {
  return value >= low && value <= high ? value : fallback;
}

void PutWeekday(std::uint8_t form, int weekday, TextOut* t) {
  // Weekdays count from 1 for Sunday, so 3 takes index 2, "Tuesday".
  const std::string_view name = kWeekdayNames[(weekday - 1) % 7];
  const bool shortName = form == 1 || form == 3;
  const bool parens = form >= 3;
  if (parens) t->Ch('(');
  t->Str(shortName ? name.substr(0, 3) : name);
  if (parens) t->Ch(')');
}

void PutMonth(std::uint8_t form, int month, TextOut* t) {
  const std::string_view name = kMonthNames[month - 1];
  if (form == 1) t->Num(month);
  if (form == 2) t->Num(month, 2);
  if (form == 3) t->Str(name.substr(0, 3));
  if (form == 4) t->Str(name);
}

}  // namespace

Status DateTimeFormatterCreate(const DateTimeSettings* settings, DateTimeFormatter* out) {
  if (out == nullptr) return st::kBadArgument;
  *out = nullptr;
  // The handle is already null here, so a failed creation leaves a value that formatting rejects
  // and freeing accepts.
  if (settings == nullptr) return st::kBadArgument;
  auto* record = new (std::nothrow) DateTimeFormatterRecord;
  if (record == nullptr) return st::kNoMemory;
  record->settings = *settings;
  for (int i = 0; i < 4; ++i) {
    if (settings->separators[i] != nullptr) record->separators[i] = settings->separators[i];
    // Dropping the caller's pointer lets the caller release its texts right after creation.
    record->settings.separators[i] = nullptr;
  }
  *out = record;
  return st::kOk;
}

void DateTimeFormatterFree(DateTimeFormatter formatter) { delete formatter; }

Status DateTimeFormatterFormat(DateTimeFormatter formatter, const IntlSettings* settings, const TimeDate& td,
                               char* out, std::size_t cap, std::uint16_t* len) {
  if (len != nullptr) *len = 0;
  if (formatter == nullptr || out == nullptr || cap == 0) return st::kBadArgument;
  out[0] = '\0';
  const DateTimeSettings& s = formatter->settings;
  if (s.preference == 0) return st::kDateTimeNoSettings;
  const IntlSettings& intl = settings != nullptr ? *settings : IntlDefaults();
  TimeParts p;
  const Status status = TimeToLocalParts(td, &p);
  // A value without a date is no error: the text stays empty and the length 0.
  if (status == st::kTimeNoDate) return st::kOk;
  if (status != st::kOk) return status;
  TimeParts now;
  // If the current time can't be split, the flags that compare with today or this year have no
  // effect.
  const bool haveNow = TimeToLocalParts(TimeNow(), &now) == st::kOk;

  const Parts shown = kDateParts[InRange(s.dateParts, 0, 9, 0)];
  const std::uint8_t weekdayForm = InRange(s.weekdayForm, 1, 4, 2);
  const std::uint8_t monthForm = InRange(s.monthForm, 1, 4, 2);
  const std::uint8_t dayForm = InRange(s.dayForm, 1, 2, 2);
  // Only form 1 gives two digits; 0 or 9 falls back to 2 and so to four.
  bool year4 = InRange(s.yearForm, 1, 8, 2) != 1;
  if ((s.specialFlags & kDateYear4Always) != 0) year4 = true;
  // With form 1, 1999 seen in 2024 compares 19 with 20 and prints in full.
  if ((s.specialFlags & kDateYear4OtherCentury) != 0 && haveNow && now.year / 100 != p.year / 100) year4 = true;
  bool withYear = shown.year;
  if ((s.specialFlags & kDateHideCurrentYear) != 0 && haveNow && now.year == p.year) withYear = false;
  const bool today = (s.specialFlags & kDateToday) != 0 && haveNow && now.year == p.year &&
                     now.month == p.month && now.day == p.day;

  auto separator = [&](int i, std::string_view fallback) {
    return formatter->separators[i].empty() ? fallback : std::string_view(formatter->separators[i]);
  };
  TextOut t;
  if (today) {
    t.Str("Today");
  } else {
    if (shown.weekday) PutWeekday(weekdayForm, p.weekday, &t);
    const char* sequence = intl.dateOrder == kIntlMdy ? "MDY" : (intl.dateOrder == kIntlYmd ? "YMD" : "DMY");
    int placed = 0;
    for (const char* c = sequence; *c != '\0'; ++c) {
      const bool want = (*c == 'D' && shown.day) || (*c == 'M' && shown.month) || (*c == 'Y' && withYear);
      if (!want) continue;
      // The blank waits for a first date part, so a weekday shown alone has none after it.
      if (placed == 0 && shown.weekday) t.Ch(' ');
      // Separators go by position, not by part: the first one follows the month under MDY but the
      // year under YMD.
      if (placed > 0) t.Str(separator(placed - 1, intl.dateSeparator));
      if (*c == 'D') t.Num(p.day, dayForm == 2 ? 2 : 1);
      if (*c == 'M') PutMonth(monthForm, p.month, &t);
      // 2005 in two digits is 5, padded to "05".
      if (*c == 'Y') t.Num(year4 ? p.year : p.year % 100, year4 ? 4 : 2);
      ++placed;
    }
    // The closing separator needs all three parts, so hiding the current year drops it too.
    if (placed == 3) t.Str(separator(2, ""));
  }
  // A negative hour marks a date-only value.
  if (p.hour >= 0) {
    if (t.n > 0) t.Ch(' ');
    const std::uint8_t timeParts = InRange(s.timeParts, 1, 4, 3);
    PutClock(intl, p, timeParts, separator(3, intl.timeSeparator), &t);
  }
  return CopyTextOut(t, out, cap, len);
}

}  // namespace vorta
