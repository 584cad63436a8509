/*
 * Converts stored time-dates to and from broken-down fields, Unix seconds and wrapping tick
 * counts. Work that involves a zone runs on one signed 64-bit UTC count: DecodeTimeDate checks the
 * two words and builds it, LocalOffset is added to read local fields or subtracted to leave them,
 * and Encode checks the range and splits it again. Date-only values skip that shift and keep their
 * calendar day. The settings are looked up at each use, so the one piece of changing state held
 * here is the frozen clock, which TimeNow consults first.
 */
#include "platform/time/timedate.h"

#include <array>
#include <atomic>
#include <chrono>

#include "platform/core/settings.h"
#include "platform/time/time_seams.h"
#include "platform/time/zone.h"

namespace vorta {
namespace {

// Instants inside this file are hundredths since midnight of Julian day 0.
constexpr std::int64_t kDay = 8'640'000;
constexpr std::int64_t kHour = 360'000;
constexpr std::int64_t kMinute = 6'000;
constexpr std::int64_t kUnixEpochDay = 2'440'588;  // 1 January 1970
constexpr std::int64_t kMinDay = 1'721'426;        // 1 January 0001
constexpr std::int64_t kMaxDay = 5'373'484;        // 31 December 9999
// Ticks wrap at the largest multiple of 100 below 2^32, so that a count
// modulo 100 is always the hundredths of its time.
constexpr std::int64_t kTickModulus = 4'294'967'200;

constexpr std::array kTimeTexts = {
    StatusTextEntry{st::kTimeBadValue, "Invalid time-date value"},
    StatusTextEntry{st::kTimeNoDate, "Time-date has no date"},
    StatusTextEntry{st::kTimeBadParts, "Invalid date or time"},
    StatusTextEntry{st::kTimeBadZone, "Unsupported time zone"},
    StatusTextEntry{st::kTimeBadText, "Unable to interpret date or time text"},
    StatusTextEntry{st::kTimeBadFormat, "Invalid time-date format"},
    StatusTextEntry{st::kTimeOutOfRange, "Date is outside the supported range"},
};

// The constructor registers the texts during static initialisation; the table is constexpr, so it
// is complete before any constructor runs.
const struct TimeTextsInit {
  TimeTextsInit() { RegisterStatusTexts(kTimeTexts); }
} kTimeTextsInit;

// Gregorian calendar <-> Julian day number (integer arithmetic, years >= -4800).
std::int64_t DayFromCivil(std::int64_t y, int m, int d) {
  // The year is counted from March, so that a leap day falls at its end: January and February
  // become months 10 and 11 of the year before. For 1 January 1970, yy is 6769 and mm is 10, which
  // gives 306 days before the month and 2,440,588 in all.
  const int a = (14 - m) / 12;
  const std::int64_t yy = y + 4800 - a;
  const int mm = m + 12 * a - 3;
  return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

void CivilFromDay(std::int64_t jdn, TimeParts* p) {
  const std::int64_t a = jdn + 32044;
  // Undoes DayFromCivil by splitting off centuries (b), years (d) and days since 1 March (e). m is
  // 0 for March, so m / 10 is 1 just for January and February and moves them to the next year.
  const std::int64_t b = (4 * a + 3) / 146097;
  const std::int64_t c = a - 146097 * b / 4;
  const std::int64_t d = (4 * c + 3) / 1461;
  const std::int64_t e = c - 1461 * d / 4;
  const std::int64_t m = (5 * e + 2) / 153;
  p->day = static_cast<int>(e - (153 * m + 2) / 5 + 1);
  p->month = static_cast<int>(m + 3 - 12 * (m / 10));
  p->year = static_cast<int>(100 * b + d - 4800 + m / 10);
  p->weekday = static_cast<int>((jdn + 1) % 7) + 1;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

int LocalZone() {
  const long zone = EnvInt("TimeZone");
  int west = 0;
  return ZoneWestMinutes(zone, &west) ? static_cast<int>(zone) : 0;
}

std::int64_t LastSunday(int year, int month) {
  // Starts from day 31, so the month must have 31 days, as March and October do. (last + 1) % 7 is
  // the number of days since Sunday: 31 October 2024 is a Thursday, 4 days on, which gives the
  // 27th.
  const std::int64_t last = DayFromCivil(year, month, 31);
  return last - (last + 1) % 7;
}

// The local daylight rule at a UTC instant.
bool LocalDstAt(std::int64_t abs) {
  if (EnvInt("TimeDST") == 0) return false;
  TimeParts p;
  CivilFromDay(abs / kDay, &p);
  const std::int64_t start = LastSunday(p.year, 3) * kDay + kHour;
  const std::int64_t end = LastSunday(p.year, 10) * kDay + kHour;
  return abs >= start && abs < end;
}

// Hundredths to add to UTC to get the time in (zone, dst).
std::int64_t LocalOffset(int west, bool dst) { return -west * kMinute + (dst ? kHour : 0); }

struct Decoded {
  std::int64_t day = 0;
  std::int64_t abs = 0;  // UTC instant; for date-only values midnight of the day
  bool dateOnly = false;
};

Status DecodeTimeDate(const TimeDate& td, Decoded* d) {
  d->day = td.w[1] & 0xFFFFFFu;
  d->dateOnly = td.w[0] == kNoTime;
  // Day 0 is below kMinDay too; testing it first keeps "no date" distinct from a value out of
  // range.
  if (d->day == 0) return st::kTimeNoDate;
  if (d->day < kMinDay || d->day > kMaxDay) return st::kTimeBadValue;
  if (!d->dateOnly && td.w[0] >= kDay) return st::kTimeBadValue;
  d->abs = d->day * kDay + (d->dateOnly ? 0 : td.w[0]);
  return st::kOk;
}

Status Encode(std::int64_t abs, int west, bool dst, TimeDate* out) {
  const std::int64_t day = abs / kDay;
  if (abs < 0 || day < kMinDay || day > kMaxDay) return st::kTimeOutOfRange;
  // Quarter-hours in 7-bit two's complement: UTC+01:00 has west -60, so -4, stored as 124.
  // StoredZone turns 124 back into -4.
  const std::uint32_t quarters = static_cast<std::uint32_t>(west / 15) & 0x7Fu;
  out->w[0] = static_cast<std::uint32_t>(abs % kDay);
  out->w[1] = static_cast<std::uint32_t>(day) | quarters << 24 | (dst ? 0x80000000u : 0u);
  return st::kOk;
}

void FillDate(std::int64_t day, TimeParts* p) {
  CivilFromDay(day, p);
  p->hour = -1;
  p->minute = p->second = p->hundredth = 0;
}

void FillTime(std::int64_t abs, int west, bool dst, TimeParts* p) {
  // The offset goes in before the split into day and time, since it can move the value to a
  // neighbouring day.
  const std::int64_t local = abs + LocalOffset(west, dst);
  CivilFromDay(local / kDay, p);
  std::int64_t h = local % kDay;
  p->hour = static_cast<int>(h / kHour);
  h %= kHour;
  p->minute = static_cast<int>(h / kMinute);
  h %= kMinute;
  p->second = static_cast<int>(h / 100);
  p->hundredth = static_cast<int>(h % 100);
}

Status CheckDate(const TimeParts& p) {
  if (p.year < 1 || p.year > 9999 || p.month < 1 || p.month > 12 || p.day < 1 ||
      p.day > DaysInMonth(p.year, p.month))
    return st::kTimeBadParts;
  return st::kOk;
}

bool CheckClock(const TimeParts& p) {
  return p.hour >= 0 && p.hour <= 23 && p.minute >= 0 && p.minute <= 59 && p.second >= 0 &&
         p.second <= 59 && p.hundredth >= 0 && p.hundredth <= 99;
}

}  // namespace

bool ZoneWestMinutes(long zone, int* west) {
  // Both operators truncate toward zero, so hours and minutes share the sign of zone: -3005 gives
  // -5 and -30, together -330 minutes.
  const long hours = zone % 100;
  const long minutes = zone / 100;
  if (hours < -16 || hours > 16 || minutes < -59 || minutes > 59) return false;
  const long total = hours * 60 + minutes;
  // The bounds are what the 7-bit field in w[1] can hold, so 16 passes the hours test but fails
  // here with 64 quarter-hours, while -16 is accepted. On failure *west is untouched, and callers
  // that ignore the result preset it to 0.
  if (total % 15 != 0 || total / 15 < -64 || total / 15 > 63) return false;
  *west = static_cast<int>(total);
  return true;
}

void StoredZone(const TimeDate& td, int* zone, bool* dst) {
  const int quarters = static_cast<int>((td.w[1] >> 24) & 0x7Fu);
  const int west = 15 * (quarters >= 64 ? quarters - 128 : quarters);
  *zone = west / 60 + 100 * (west % 60);
  *dst = (td.w[1] & 0x80000000u) != 0;
}

Status TimeFromLocalFields(TimeParts p, TimeDate* out) {
  p.zone = LocalZone();
  p.dst = false;
  if (p.hour >= 0 && CheckDate(p) == st::kOk) {
    int west = 0;
    ZoneWestMinutes(p.zone, &west);
    const std::int64_t local = DayFromCivil(p.year, p.month, p.day) * kDay + p.hour * kHour +
                               p.minute * kMinute + p.second * 100 + p.hundredth;
    // Reads the fields as daylight time and asks whether the rule holds at that instant. In
    // UTC+01:00 with the rule on, 02:30 on the last Sunday of October is tried as 00:30 UTC,
    // before the 01:00 end, so the flag is set. On the March Sunday 00:30 UTC is before the start,
    // so the time counts as standard and is stored as 01:30 UTC.
    p.dst = LocalDstAt(local - LocalOffset(west, true));
  }
  return TimeFromParts(p, out);
}

TimeDate TimeZero() { return TimeDate{}; }

bool TimeIsDateOnly(const TimeDate& td) { return td.w[0] == kNoTime; }

std::atomic<std::int64_t>& FrozenClockSeconds() {
  // 0 means that the clock runs, so the instant 0 itself cannot be frozen.
  static std::atomic<std::int64_t> seconds{0};
  return seconds;
}

TimeDate TimeNow() {
  const std::int64_t fixed = FrozenClockSeconds().load();
  if (fixed != 0) return TimeFromUnix(fixed);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  return TimeFromUnix(ms / 1000, static_cast<int>(ms % 1000) / 10);
}

Status TimeToLocalParts(const TimeDate& td, TimeParts* out) {
  if (out == nullptr) return st::kBadArgument;
  Decoded d;
  if (const Status s = DecodeTimeDate(td, &d); s != st::kOk) return s;
  const int zone = LocalZone();
  int west = 0;
  ZoneWestMinutes(zone, &west);
  if (d.dateOnly) {
    // A date has no instant: its flag is the rule's at local noon.
    out->dst = LocalDstAt(d.abs + 12 * kHour + west * kMinute);
    FillDate(d.day, out);
  } else {
    out->dst = LocalDstAt(d.abs);
    FillTime(d.abs, west, out->dst, out);
  }
  out->zone = zone;
  out->td = td;
  return st::kOk;
}

Status TimeToPartsInOwnZone(const TimeDate& td, TimeParts* out) {
  if (out == nullptr) return st::kBadArgument;
  int west = 0;
  if (!ZoneWestMinutes(out->zone, &west)) return st::kTimeBadZone;
  Decoded d;
  if (const Status s = DecodeTimeDate(td, &d); s != st::kOk) return s;
  if (d.dateOnly)
    FillDate(d.day, out);
  else
    FillTime(d.abs, west, out->dst, out);
  out->td = td;
  return st::kOk;
}

Status TimeFromParts(const TimeParts& parts, TimeDate* out) {
  if (out == nullptr) return st::kBadArgument;
  if (const Status s = CheckDate(parts); s != st::kOk) return s;
  const std::int64_t day = DayFromCivil(parts.year, parts.month, parts.day);
  if (parts.hour == -1) {
    out->w[0] = kNoTime;
    out->w[1] = static_cast<std::uint32_t>(day);
    return st::kOk;
  }
  if (!CheckClock(parts)) return st::kTimeBadParts;
  int west = 0;
  if (!ZoneWestMinutes(parts.zone, &west)) return st::kTimeBadZone;
  const std::int64_t local = day * kDay + parts.hour * kHour + parts.minute * kMinute +
                             parts.second * 100 + parts.hundredth;
  // 00:30 on 1 January 2024 in UTC+01:00 becomes 23:30 UTC of the day before: w[0] is 8,460,000
  // and the day 2,460,310.
  return Encode(local - LocalOffset(west, parts.dst), west, parts.dst, out);
}

std::uint32_t TimeTicks(const TimeDate& td) {
  const std::int64_t day = td.w[1] & 0xFFFFFFu;
  const std::int64_t h = TimeIsDateOnly(td) ? 0 : td.w[0];
  const std::int64_t t = ((day - kUnixEpochDay) * kDay + h) % kTickModulus;
  // The remainder takes the sign of the dividend, so instants before 1970 are lifted into range:
  // one hundredth before 1970 gives 4,294,967,199, which still ends in 99.
  return static_cast<std::uint32_t>(t < 0 ? t + kTickModulus : t);
}

int TimeCompare(const TimeDate& a, const TimeDate& b) {
  const std::uint32_t da = a.w[1] & 0xFFFFFFu;
  const std::uint32_t db = b.w[1] & 0xFFFFFFu;
  if (da != db) return da < db ? -1 : 1;
  if (a.w[0] != b.w[0]) return a.w[0] < b.w[0] ? -1 : 1;
  return 0;
}

std::int64_t TimeToUnix(const TimeDate& td) {
  const std::int64_t day = td.w[1] & 0xFFFFFFu;
  if (day == 0) return 0;
  const std::int64_t seconds = TimeIsDateOnly(td) ? 0 : td.w[0] / 100;
  // Seconds count forward from midnight before 1970 too, so hundredths round down: 23:59:59.50 on
  // 31 December 1969 is -86400 + 86399 = -1.
  return (day - kUnixEpochDay) * 86400 + seconds;
}

TimeDate TimeFromUnix(std::int64_t seconds, int hundredths) {
  constexpr std::int64_t kLimit = (kMaxDay - kUnixEpochDay + 2) * 86400;
  // Keeps the multiplication by 100 below from overflowing. The limit is loose; Encode applies the
  // exact range.
  if (seconds < -kLimit || seconds > kLimit) return TimeZero();
  // One sum, so hundredths outside 0-99 carry or borrow by themselves: 10 seconds and -1
  // hundredths make 9.99 s.
  const std::int64_t abs = kUnixEpochDay * kDay + seconds * 100 + hundredths;
  int west = 0;
  ZoneWestMinutes(LocalZone(), &west);
  TimeDate td;
  if (Encode(abs, west, LocalDstAt(abs), &td) != st::kOk) return TimeZero();
  return td;
}

}  // namespace vorta
