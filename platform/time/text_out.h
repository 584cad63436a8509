// Pieces of time-date and number text shared by the formatters (not part of
// the interface): a bounded text builder and the clock and date parts under
// the international settings.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "platform/time/intl.h"
#include "platform/time/timedate.h"

namespace vorta {

// Text of at most kRoom bytes; anything past it sets `over`.
struct TextOut {
  static constexpr std::size_t kRoom = 160;
  char b[kRoom];
  std::size_t n = 0;
  bool over = false;
  void Ch(char c) {
    if (n < kRoom)
      b[n++] = c;
    else
      over = true;
  }
  void Str(std::string_view s) {
    for (char c : s) Ch(c);
  }
  void Num(long long v, int width = 1) {
    char d[24];
    int k = 0;
    unsigned long long u = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    do {
      d[k++] = static_cast<char>('0' + u % 10);
      u /= 10;
    } while (u > 0);
    while (k < width) d[k++] = '0';
    if (v < 0) Ch('-');
    while (k > 0) Ch(d[--k]);
  }
};

// Copies the text out NUL-terminated; kBufferTooSmall (out emptied) when it
// does not fit or was cut.
Status CopyTextOut(const TextOut& t, char* out, std::size_t cap, std::uint16_t* len);

// Hour, minute and second (`parts` 1 to 3, 4 adds hundredths) on the
// settings' clock with their time separator; AM/PM after a blank on the
// 12-hour clock.
void PutClock(const IntlSettings& intl, const TimeParts& p, int parts, std::string_view separator, TextOut* t);

}  // namespace vorta
