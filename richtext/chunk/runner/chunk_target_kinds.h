// Element kinds of a chunk's innermost clause (KeldoRTChunk::targetType).
#pragma once

#include <cstdint>

namespace vorta::target_kind {

constexpr std::uint16_t kTable = 1;
constexpr std::uint16_t kButton = 3;
constexpr std::uint16_t kSection = 4;
constexpr std::uint16_t kRow = 5;
constexpr std::uint16_t kOle = 13;

}  // namespace vorta::target_kind
