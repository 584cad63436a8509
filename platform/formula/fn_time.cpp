// Time-date @functions and arithmetic.
//
// Arithmetic works on the stored form (platform/time/timedate.h): day number
// and hundredths since midnight UTC, zone and daylight bits kept. A date
// without a time moves by whole days; a time without a date (day 0, local
// time of day) wraps at midnight.
#include <cmath>

#include "platform/formula/fn_impl.h"
#include "platform/formula/formula.h"
#include "platform/time/timedate.h"

namespace vorta {
namespace {

constexpr std::uint32_t kDayMask = 0x00FFFFFFu;
constexpr std::int64_t kHundredthsPerDay = 8'640'000;

// The zone and daylight flag of the local clock, as parts carry them.
bool LocalParts(TimeParts* parts) { return TimeToLocalParts(TimeNow(), parts) == st::kOk; }

// Local fields to a time-date. The daylight flag is the local rule's at
// that instant, which may differ from today's.
bool MakeTime(int year, int month, int day, int hour, int minute, int second, int hundredth,
              TimeDate* out) {
  TimeParts p;
  if (!LocalParts(&p)) return false;
  p.year = year;
  p.month = month;
  p.day = day;
  p.hour = hour;
  p.minute = hour < 0 ? 0 : minute;
  p.second = hour < 0 ? 0 : second;
  p.hundredth = hour < 0 ? 0 : hundredth;
  if (TimeFromParts(p, out) != st::kOk) return false;
  if (hour < 0) return true;
  TimeParts check;
  if (TimeToLocalParts(*out, &check) != st::kOk) return false;
  if (check.dst == p.dst) return true;
  p.dst = check.dst;
  return TimeFromParts(p, out) == st::kOk;
}

// A time of day without a date: day 0, and the local time of day in w[0]
// (without a date there is no instant to refer to UTC).
bool MakeTimeOnly(int hour, int minute, int second, int hundredth, TimeDate* out) {
  out->w[0] = static_cast<std::uint32_t>(((hour * 60 + minute) * 60 + second) * 100 + hundredth);
  out->w[1] = 0;
  return true;
}

bool ValidDate(long long y, long long m, long long d) {
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > kDays[m - 1]) return false;
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return !(m == 2 && d == 29 && !leap);
}

bool ValidClock(long long h, long long mi, long long s) {
  return h >= 0 && h <= 23 && mi >= 0 && mi <= 59 && s >= 0 && s <= 59;
}

// The whole numbers of a call's arguments (all must be numbers).
bool Ints(std::vector<FormulaValue>& args, FormulaValue& out, long long* v) {
  for (std::size_t k = 0; k < args.size(); ++k) {
    if (!FormulaOneInt(args[k], out, -100000, 100000, &v[k])) return false;
  }
  return true;
}

// Maps every time-date of the single argument through f (false: bad value).
template <typename F>
Status MapTimes(FormulaEval& ev, std::vector<FormulaValue>& args, FormulaValue& out, FormulaKind kind,
                F f) {
  if (!FormulaWantTime(args[0], out)) return st::kOk;
  if (Status s = FormulaCharge(ev, args[0].times.size()); s != st::kOk) return s;
  FormulaValue r = FormulaValue::Empty(kind);
  for (const TimeDate& td : args[0].times) {
    if (!f(td, r)) {
      out = FormulaValue::Error(st::kFormulaBadValue);
      return st::kOk;
    }
  }
  out = std::move(r);
  return st::kOk;
}

enum class Part { Year, Month, Day };

Status PartFunction(FormulaEval& ev, std::vector<FormulaValue>& args, FormulaValue& out, Part part) {
  return MapTimes(ev, args, out, FormulaKind::Number, [&](const TimeDate& td, FormulaValue& r) {
    if ((td.w[1] & kDayMask) == 0) return false;  // a time without a date
    TimeParts p;
    if (TimeToLocalParts(td, &p) != st::kOk) return false;
    r.numbers.push_back(part == Part::Year ? p.year : (part == Part::Month ? p.month : p.day));
    return true;
  });
}

// Date and time functions from numbers: (y; m; d) or (y; m; d; h; mi; s).
Status FromNumbers(std::vector<FormulaValue>& args, FormulaValue& out, bool timeOnlyFromThree) {
  long long v[6] = {0, 0, 0, 0, 0, 0};
  if (!Ints(args, out, v)) return st::kOk;
  TimeDate td;
  bool ok = false;
  if (args.size() == 3 && timeOnlyFromThree) {
    ok = ValidClock(v[0], v[1], v[2]) &&
         MakeTimeOnly(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), 0, &td);
  } else if (args.size() == 3) {
    ok = ValidDate(v[0], v[1], v[2]) &&
         MakeTime(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), -1, 0, 0, 0, &td);
  } else {
    ok = ValidDate(v[0], v[1], v[2]) && ValidClock(v[3], v[4], v[5]) &&
         MakeTime(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                  static_cast<int>(v[3]), static_cast<int>(v[4]), static_cast<int>(v[5]), 0, &td);
  }
  out = ok ? FormulaValue::Time(td) : FormulaValue::Error(st::kFormulaBadValue);
  return st::kOk;
}

}  // namespace

bool FormulaTimeAdd(const TimeDate& td, double seconds, TimeDate* out) {
  *out = td;
  if (!std::isfinite(seconds) || std::fabs(seconds) > 1e12) return false;
  const std::int64_t day = td.w[1] & kDayMask;
  const std::uint32_t high = td.w[1] & ~kDayMask;
  if (td.w[0] == kNoTime) {
    const std::int64_t nd = day + static_cast<std::int64_t>(std::trunc(seconds / 86400));
    if (nd < 1 || nd > static_cast<std::int64_t>(kDayMask)) return false;
    out->w[1] = high | static_cast<std::uint32_t>(nd);
    return true;
  }
  const auto delta = static_cast<std::int64_t>(std::llround(seconds * 100));
  if (day == 0) {
    std::int64_t t = (static_cast<std::int64_t>(td.w[0]) + delta) % kHundredthsPerDay;
    if (t < 0) t += kHundredthsPerDay;
    out->w[0] = static_cast<std::uint32_t>(t);
    return true;
  }
  const std::int64_t total = day * kHundredthsPerDay + td.w[0] + delta;
  const std::int64_t nd = total / kHundredthsPerDay;
  if (total < 0 || nd < 1 || nd > static_cast<std::int64_t>(kDayMask)) return false;
  out->w[0] = static_cast<std::uint32_t>(total % kHundredthsPerDay);
  out->w[1] = high | static_cast<std::uint32_t>(nd);
  return true;
}

double FormulaTimeDiff(const TimeDate& a, const TimeDate& b) {
  const double days = static_cast<double>(static_cast<std::int64_t>(a.w[1] & kDayMask) -
                                          static_cast<std::int64_t>(b.w[1] & kDayMask));
  if (a.w[0] == kNoTime || b.w[0] == kNoTime) return days * 86400;
  const double hundredths = static_cast<double>(static_cast<std::int64_t>(a.w[0]) -
                                                static_cast<std::int64_t>(b.w[0]));
  return days * 86400 + hundredths / 100;
}

FormulaValue FormulaTimeConstValue(const FormulaTimeConst& t) {
  TimeDate td;
  bool ok = false;
  if (t.hasDate) {
    ok = MakeTime(t.year, t.month, t.day, t.hasTime ? t.hour : -1, t.minute, t.second, t.hundredth, &td);
  } else {
    ok = MakeTimeOnly(t.hour, t.minute, t.second, t.hundredth, &td);
  }
  return ok ? FormulaValue::Time(td) : FormulaValue::Error(st::kFormulaBadValue);
}

Status FnNow(FormulaEval&, const FormulaNode&, std::vector<FormulaValue>&, FormulaValue& out) {
  out = FormulaValue::Time(TimeNow());
  return st::kOk;
}

Status FnToday(FormulaEval&, const FormulaNode&, std::vector<FormulaValue>&, FormulaValue& out) {
  TimeParts p;
  TimeDate td;
  if (!LocalParts(&p) || !MakeTime(p.year, p.month, p.day, -1, 0, 0, 0, &td)) {
    out = FormulaValue::Error(st::kFormulaBadValue);
    return st::kOk;
  }
  out = FormulaValue::Time(td);
  return st::kOk;
}

// @Date(time-date): its local date; @Date(y; m; d [; h; mi; s]).
Status FnDate(FormulaEval& ev, const FormulaNode& call,
              std::vector<FormulaValue>& args, FormulaValue& out) {
  if (call.count == 1) {
    return MapTimes(ev, args, out, FormulaKind::Time, [](const TimeDate& td, FormulaValue& r) {
      if ((td.w[1] & kDayMask) == 0) return false;
      TimeParts p;
      TimeDate d;
      if (TimeToLocalParts(td, &p) != st::kOk || !MakeTime(p.year, p.month, p.day, -1, 0, 0, 0, &d)) {
        return false;
      }
      r.times.push_back(d);
      return true;
    });
  }
  return FromNumbers(args, out, false);
}

// @Time(time-date): its time of day; @Time(h; mi; s); @Time(y; m; d; h; mi; s).
Status FnTime(FormulaEval& ev, const FormulaNode& call,
              std::vector<FormulaValue>& args, FormulaValue& out) {
  if (call.count == 1) {
    return MapTimes(ev, args, out, FormulaKind::Time, [](const TimeDate& td, FormulaValue& r) {
      if (td.w[0] == kNoTime) return false;
      TimeDate t = td;
      if ((td.w[1] & kDayMask) != 0) {
        TimeParts p;
        if (TimeToLocalParts(td, &p) != st::kOk) return false;
        MakeTimeOnly(p.hour, p.minute, p.second, p.hundredth, &t);
      }
      r.times.push_back(t);
      return true;
    });
  }
  return FromNumbers(args, out, true);
}

Status FnYear(FormulaEval& ev, const FormulaNode&,
              std::vector<FormulaValue>& args, FormulaValue& out) {
  return PartFunction(ev, args, out, Part::Year);
}
Status FnMonth(FormulaEval& ev, const FormulaNode&,
               std::vector<FormulaValue>& args, FormulaValue& out) {
  return PartFunction(ev, args, out, Part::Month);
}
Status FnDay(FormulaEval& ev, const FormulaNode&,
             std::vector<FormulaValue>& args, FormulaValue& out) {
  return PartFunction(ev, args, out, Part::Day);
}

}  // namespace vorta
