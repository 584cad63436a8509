// Joining platform text lists and universal-id lists into one text.
//
// Every join is bounded by the output size; entries that no longer fit are
// not taken. A failed entry read stops the join: the output holds what was
// joined so far, the result is its length, and *status (optional) receives
// the failure (0 otherwise) so that a status is never mistaken for a length.
#pragma once

#include <cstdint>

#include "platform/core/status.h"
#include "platform/text/converter.h"
#include "platform/text/xlate.h"

namespace vorta {

// Line-break modes of JoinTextListConverted: what a zero byte inside an
// entry becomes.
namespace line_break {
constexpr std::uint16_t kKeep = 0;    // entries are converted whole
constexpr std::uint16_t kLf = 1;
constexpr std::uint16_t kCrLf = 2;
constexpr std::uint16_t kDrop = 3;
constexpr std::uint16_t kSpace = 4;
}  // namespace line_break

// `list` starts with the u16 entry count (no type word). Separator: ";"
// when null; an empty one puts a NUL byte between entries.
std::uint16_t JoinTextList(const void* list, char* output, const char* separator,
                           std::uint16_t outputSize, Status* status = nullptr);

// The same with each entry converted from the platform set by `converter`
// (flag 0x90). Without both handles it is JoinTextList. A null separator
// joins without one.
std::uint16_t JoinTextListConverted(const void* list, char* output, const char* separator,
                                    std::uint16_t outputSize, const CharsetConverter* converter,
                                    const XlateHandle* measure, std::uint16_t lineBreakMode,
                                    Status* status = nullptr);
std::uint16_t JoinTextListConvertedDefault(const void* list, char* output, const char* separator,
                                           std::uint16_t outputSize,
                                           const CharsetConverter* converter,
                                           const XlateHandle* measure, Status* status = nullptr);

// `list` is a u16 count followed by 16-byte universal ids; each is written
// as 32 hexadecimal digits, separated by "," when no separator is given.
// Ids that do not fit in `outputSize` bytes are left out (*status then
// st::kBufferTooSmall).
std::uint32_t JoinUnidList(const void* list, char* output, std::uint32_t outputSize,
                           const char* separator, Status* status = nullptr);

}  // namespace vorta
