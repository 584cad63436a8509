/*
 * Fills the international settings record by starting from its defaults and laying over them the
 * named settings that exist. Symbol texts are cut to their fields, and each flag setting sets or
 * clears its own bit, leaving the others alone.
 */
#include "platform/time/intl.h"

#include <cstring>
#include <string>

#include "platform/core/settings.h"

namespace vorta {
namespace {

template <std::size_t N>
void Text(std::string_view name, char (&field)[N]) {
  if (!EnvHas(name)) return;
  const std::string value = EnvString(name);
  // One byte stays free for the terminator: "abcd" in a 4-byte field is not shorter than 4, so
  // three bytes are kept.
  const std::size_t n = value.size() < N ? value.size() : N - 1;
  std::memcpy(field, value.data(), n);
  field[n] = '\0';
}

void Flag(std::string_view name, std::uint16_t bit, std::uint16_t* flags) {
  if (!EnvHas(name)) return;
  if (EnvInt(name) != 0)
    *flags |= bit;
  else
    *flags &= static_cast<std::uint16_t>(~bit);
}

}  // namespace

const IntlSettings& IntlDefaults() {
  static const IntlSettings defaults;
  return defaults;
}

void IntlRead(IntlSettings* out) {
  if (out == nullptr) return;
  *out = IntlSettings();
  Text("IntlDecimal", out->decimal);
  Text("IntlThousands", out->thousands);
  Text("IntlCurrency", out->currency);
  Text("IntlDateSeparator", out->dateSeparator);
  Text("IntlTimeSeparator", out->timeSeparator);
  Text("IntlAM", out->am);
  Text("IntlPM", out->pm);
  Flag("IntlCurrencySuffix", kIntlCurrencySuffix, &out->flags);
  Flag("IntlCurrencySpace", kIntlCurrencySpace, &out->flags);
  // Only 12 clears the 24-hour bit; another value, even 0, sets it.
  if (EnvHas("IntlClock"))
    out->flags = EnvInt("IntlClock") == 12 ? static_cast<std::uint16_t>(out->flags & ~kIntlClock24)
                                           : static_cast<std::uint16_t>(out->flags | kIntlClock24);
  const std::string order = EnvString("IntlDateOrder");
  if (order == "MDY") out->dateOrder = kIntlMdy;
  if (order == "YMD") out->dateOrder = kIntlYmd;
}

}  // namespace vorta
