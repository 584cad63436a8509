// Conversions of doubles to integers that never overflow: values out of
// range saturate and NaN gives 0, where a plain cast would be undefined.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace vorta {

template <typename Int>
constexpr Int TruncateTo(double v) {
  if (std::isnan(v)) return 0;
  if (v <= static_cast<double>(std::numeric_limits<Int>::min()))
    return std::numeric_limits<Int>::min();
  if (v >= static_cast<double>(std::numeric_limits<Int>::max()))
    return std::numeric_limits<Int>::max();
  return static_cast<Int>(v);
}

// Rounds to single precision, as the text forms of lengths are printed.
constexpr double ToSingle(double v) {
  if (std::isnan(v)) return v;
  if (v > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
  if (v < std::numeric_limits<float>::lowest()) return -std::numeric_limits<float>::infinity();
  return static_cast<double>(static_cast<float>(v));
}

// Truncates toward zero to 32 bits, then keeps the low 16 bits, as record
// fields of twips and pixels store them.
constexpr std::uint16_t TruncateToU16Bits(double v) {
  return static_cast<std::uint16_t>(static_cast<std::uint32_t>(TruncateTo<std::int32_t>(v)));
}

}  // namespace vorta
