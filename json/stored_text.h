// Text the JSON services store in items: at most the conversion buffer's
// size, and summary data only when shorter than kSummaryTextBelow bytes.
#pragma once

#include <cstddef>

namespace vorta {

constexpr std::size_t kJsonStoredTextMax = 65342;
constexpr std::size_t kSummaryTextBelow = 16384;

}  // namespace vorta
