// Time-date to the platform's text form.
#include <cstring>

#include "platform/time/timedate.h"
#include "platform/time/zone.h"

namespace vorta {
namespace {

struct TextOut {
  char b[96];
  std::size_t n = 0;
  void Ch(char c) { b[n++] = c; }
  void Num(int v, int width) {
    char d[12];
    int k = 0;
    do {
      d[k++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v > 0);
    while (k < width) d[k++] = '0';
    while (k > 0) Ch(d[--k]);
  }
};

}  // namespace

Status TimeToText(const TimeFormat* format, const TimeDate& td, char* out, std::size_t cap,
                  std::uint16_t* len) {
  if (len != nullptr) *len = 0;
  if (out == nullptr || cap == 0) return st::kBadArgument;
  out[0] = '\0';
  const TimeFormat fmt = format != nullptr ? *format : TimeFormat{};
  if (fmt.date > 6 || fmt.time > 2 || fmt.zone > 2 || fmt.structure > 3) return st::kTimeBadFormat;

  TimeParts p;
  Status s = TimeToLocalParts(td, &p);
  if (s == st::kTimeNoDate) return st::kOk;
  if (s != st::kOk) return s;
  bool showZone = false;
  if (!TimeIsDateOnly(td) && fmt.zone != 0) {
    int zone = 0;
    bool dst = false;
    StoredZone(td, &zone, &dst);
    if (fmt.zone == 2 || zone != p.zone || dst != p.dst) {
      p.zone = zone;
      p.dst = dst;
      if ((s = TimeToPartsInOwnZone(td, &p)) != st::kOk) return s;
      showZone = true;
    }
  }

  const bool wantDate = fmt.structure != 1;
  const bool wantTime = fmt.structure != 0 && p.hour >= 0;
  TextOut t;
  if (wantDate) {
    int currentYear = -1;
    if (fmt.date == 1 || fmt.date == 5) {
      TimeParts now;
      if (TimeToLocalParts(TimeNow(), &now) == st::kOk) currentYear = now.year;
    }
    const bool dayMonth = fmt.date != 3 && fmt.date != 6;
    const bool noYear = fmt.date == 2 || ((fmt.date == 1 || fmt.date == 5) && currentYear == p.year);
    const int yearWidth = fmt.date >= 4 ? 4 : 2;
    if (dayMonth) {
      t.Num(p.day, 2);
      t.Ch('/');
    }
    t.Num(p.month, 2);
    if (!noYear) {
      t.Ch('/');
      t.Num(yearWidth == 4 ? p.year : p.year % 100, yearWidth);
    }
  }
  if (wantTime) {
    if (wantDate) t.Ch(' ');
    t.Num(p.hour, 2);
    if (fmt.time <= 1) {
      t.Ch(':');
      t.Num(p.minute, 2);
    }
    if (fmt.time == 0) {
      t.Ch(':');
      t.Num(p.second, 2);
    }
    if (showZone) {
      int west = 0;
      ZoneWestMinutes(p.zone, &west);
      const int east = -west + (p.dst ? 60 : 0);
      t.Ch(' ');
      t.Ch(east < 0 ? '-' : '+');
      t.Num((east < 0 ? -east : east) / 60, 2);
      t.Num((east < 0 ? -east : east) % 60, 2);
    }
  }
  if (t.n + 1 > cap) return st::kBufferTooSmall;
  std::memcpy(out, t.b, t.n);
  out[t.n] = '\0';
  if (len != nullptr) *len = static_cast<std::uint16_t>(t.n);
  return st::kOk;
}

}  // namespace vorta
