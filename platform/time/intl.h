// International settings: number symbols, currency, date order and
// separators, and the clock, as the formatters of numbers and time-dates use
// them.
//
// IntlRead fills the 140-byte record from these settings (defaults in
// brackets): "IntlDecimal" ["."], "IntlThousands" [","], "IntlCurrency"
// ["$"], "IntlCurrencySuffix" [0: the symbol comes first], "IntlCurrencySpace"
// [0: no blank between symbol and number],
// "IntlDateOrder" ["DMY"; also "MDY", "YMD", in capitals], "IntlDateSeparator" ["/"],
// "IntlTimeSeparator" [":"], "IntlClock" [24; 12 for a 12-hour clock],
// "IntlAM" ["AM"], "IntlPM" ["PM"]. Symbol texts are cut to the room their
// field has. The defaults give the platform's default text form
// "DD/MM/YYYY HH:MM:SS", which IntlDefaults() always returns.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorta {

constexpr std::uint16_t kIntlCurrencySuffix = 0x0001;  // the symbol follows the number
constexpr std::uint16_t kIntlCurrencySpace = 0x0002;   // a blank between symbol and number
constexpr std::uint16_t kIntlClock24 = 0x0008;         // 24-hour clock

enum IntlDateOrder : std::uint8_t { kIntlMdy = 0, kIntlDmy = 1, kIntlYmd = 2 };

// The record, 140 bytes. Texts are NUL-terminated inside their fields.
struct IntlSettings {
  std::uint16_t flags = kIntlClock24;
  std::uint8_t dateOrder = kIntlDmy;
  std::uint8_t spare = 0;
  char currency[8] = "$";
  char thousands[4] = ",";
  char decimal[4] = ".";
  char dateSeparator[4] = "/";
  char timeSeparator[4] = ":";
  char am[8] = "AM";
  char pm[8] = "PM";
  std::uint8_t reserved[96] = {};
};
static_assert(sizeof(IntlSettings) == 140);

// The record as the settings give it now.
void IntlRead(IntlSettings* out);
// The defaults, whatever the settings say.
const IntlSettings& IntlDefaults();

}  // namespace vorta
