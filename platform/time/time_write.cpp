// Time-date to text under a format and the international settings.
#include <cstring>

#include "platform/time/text_out.h"
#include "platform/time/zone.h"

namespace vorta {

// Needs a non-null out with room for at least one byte, since failure writes there too. Failure
// leaves *len alone; the formatters set it to 0 beforehand.
Status CopyTextOut(const TextOut& t, char* out, std::size_t cap, std::uint16_t* len) {
  if (t.over || t.n + 1 > cap) {
    out[0] = '\0';
    return st::kBufferTooSmall;
  }
  std::memcpy(out, t.b, t.n);
  out[t.n] = '\0';
  if (len != nullptr) *len = static_cast<std::uint16_t>(t.n);
  return st::kOk;
}

void PutClock(const IntlSettings& intl, const TimeParts& p, int parts, std::string_view separator, TextOut* t) {
  const bool clock24 = (intl.flags & kIntlClock24) != 0;
  // On the 12-hour clock 0 and 12 both show as 12, and 13 shows as 1.
  const int hour = clock24 ? p.hour : (p.hour % 12 == 0 ? 12 : p.hour % 12);
  t->Num(hour, 2);
  if (parts >= 2) {
    t->Str(separator);
    t->Num(p.minute, 2);
  }
  if (parts >= 3) {
    t->Str(separator);
    t->Num(p.second, 2);
  }
  if (parts >= 4) {
    t->Str(intl.decimal);
    t->Num(p.hundredth, 2);
  }
  if (!clock24) {
    t->Ch(' ');
    // Uses the unconverted hour, since the shown one no longer tells morning from afternoon.
    t->Str(p.hour < 12 ? intl.am : intl.pm);
  }
}

TimeFormat TimeFormatFromField(const std::uint8_t bytes[4]) {
  const TimeFormat f{bytes[0], bytes[1], bytes[2], bytes[3]};
  // One byte out of range discards all four for the default format, whereas TimeToText reports
  // kTimeBadFormat.
  if (f.date > 6 || f.time > 2 || f.zone > 2 || f.structure > 3) return TimeFormat{};
  return f;
}

Status TimeToText(const TimeFormat* format, const TimeDate& td, char* out, std::size_t cap,
                  std::uint16_t* len) {
  return TimeToText(nullptr, format, td, out, cap, len);
}

Status TimeToText(const IntlSettings* settings, const TimeFormat* format, const TimeDate& td, char* out,
                  std::size_t cap, std::uint16_t* len) {
  if (len != nullptr) *len = 0;
  if (out == nullptr || cap == 0) return st::kBadArgument;
  out[0] = '\0';
  const IntlSettings& intl = settings != nullptr ? *settings : IntlDefaults();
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
    // Zone form 1 shows the zone only when the stored one differs from local time; form 2 shows it
    // regardless.
    if (fmt.zone == 2 || zone != p.zone || dst != p.dst) {
      p.zone = zone;
      p.dst = dst;
      // All parts are computed again, because the day can change along with the hour.
      if ((s = TimeToPartsInOwnZone(td, &p)) != st::kOk) return s;
      showZone = true;
    }
  }

  const bool wantDate = fmt.structure != 1;
  // A date-only value has no time to show, so structure 1 gives empty text for it.
  const bool wantTime = fmt.structure != 0 && p.hour >= 0;
  TextOut t;
  if (wantDate) {
    // -1 stays when the year isn't needed or the clock can't be read, and the year is then not
    // hidden as current.
    int currentYear = -1;
    if (fmt.date == 1 || fmt.date == 5) {
      TimeParts now;
      if (TimeToLocalParts(TimeNow(), &now) == st::kOk) currentYear = now.year;
    }
    const bool withDay = fmt.date != 3 && fmt.date != 6;
    const bool withYear = !(fmt.date == 2 || ((fmt.date == 1 || fmt.date == 5) && currentYear == p.year));
    const int yearWidth = fmt.date >= 4 ? 4 : 2;
    // The parts present, in the settings' order.
    char order[3];
    std::size_t count = 0;
    const char* sequence = intl.dateOrder == kIntlMdy ? "MDY" : (intl.dateOrder == kIntlYmd ? "YMD" : "DMY");
    for (const char* c = sequence; *c != '\0'; ++c)
      if ((*c == 'D' && withDay) || *c == 'M' || (*c == 'Y' && withYear)) order[count++] = *c;
    // Separators go only between parts that were kept, so a dropped day or year leaves no stray
    // one.
    for (std::size_t i = 0; i < count; ++i) {
      if (i > 0) t.Str(intl.dateSeparator);
      if (order[i] == 'D') t.Num(p.day, 2);
      if (order[i] == 'M') t.Num(p.month, 2);
      if (order[i] == 'Y') t.Num(yearWidth == 4 ? p.year : p.year % 100, yearWidth);
    }
  }
  if (wantTime) {
    if (wantDate) t.Ch(' ');
    // A higher time form shows less: 0 asks for three parts, 2 for the hour alone.
    PutClock(intl, p, 3 - fmt.time, intl.timeSeparator, &t);
    if (showZone) {
      int west = 0;
      ZoneWestMinutes(p.zone, &west);
      // Summer time moves the offset an hour east: 300 minutes west with dst gives -240, printed
      // as "-0400".
      const int east = -west + (p.dst ? 60 : 0);
      t.Ch(' ');
      t.Ch(east < 0 ? '-' : '+');
      // The sign is already out, so hours and minutes are split from the magnitude: -210 gives 03
      // and 30.
      t.Num((east < 0 ? -east : east) / 60, 2);
      t.Num((east < 0 ? -east : east) % 60, 2);
    }
  }
  return CopyTextOut(t, out, cap, len);
}

}  // namespace vorta
