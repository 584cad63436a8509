// Operation codes the chunk class passes to the executor: member ids of
// the chunk's methods, and the internal codes of smaller pieces of work.
#pragma once

#include <cstdint>

namespace vorta::op {

// Internal codes.
constexpr std::uint16_t kLocate = 1;           // find the target; report by the member id in arg1
constexpr std::uint16_t kCollectSortKeys = 2;
constexpr std::uint16_t kExamineTarget = 37;   // before other rich text goes in; leaves ParagraphIdBase
constexpr std::uint16_t kMergeTextRuns = 49;

// Member ids run as operations.
constexpr std::uint16_t kAppendRow = 2355;
constexpr std::uint16_t kAppendTable = 2359;
constexpr std::uint16_t kAppendText = 2361;
constexpr std::uint16_t kAppendViewAsTable = 2443;

}  // namespace vorta::op
