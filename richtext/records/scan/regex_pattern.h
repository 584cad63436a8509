// Regular expressions of the matching methods: a pattern compiled once per
// call, kept in the chunk's side record, and matched against text runs.
//
// Patterns come from scripts, so each match is bounded: a pattern that
// backtracks past the match or depth limit fails with
// lib::kPatternTooCostly instead of running for ever.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/base/status.h"

namespace vorta {

struct MatchPattern;

// Offset pairs of one match: the whole match and up to ten groups.
constexpr int kPatternPairs = 11;
constexpr int kPatternOffsets = 33;  // pairs * 3, as the matcher's vector is sized
// Bounds of one match attempt.
constexpr std::uint32_t kPatternMatchLimit = 1000000;
constexpr std::uint32_t kPatternDepthLimit = 10000;

// The compiled pattern (default options), or null; on a compile error the
// message "Error in regex at offset %d: %s\n" goes to `message` (cut to
// `capacity`, NUL-terminated). With `utf8` the pattern and the texts it is
// matched against are UTF-8, and a class or a dot stands for a character.
MatchPattern* CompileMatchPattern(std::string_view pattern, char* message, std::size_t capacity,
                                  bool utf8 = false);
// Frees a pattern made by CompileMatchPattern (null does nothing); takes
// the side record's untyped pointer.
void FreeMatchPattern(void* pattern);

// No match of the pattern is shorter (0: none is known); a text left
// shorter than this from the start has no match, as MatchPatternAt answers
// for it without the matcher.
std::uint32_t ShortestPatternMatch(const MatchPattern* pattern);

// One match from `start`: *pairs receives the number of offset pairs filled
// (0: no match), `offsets` the start and end of each, -1 for a group that
// took no part. 0, lib::kPatternTooCostly past a limit, lib::kInvalid for
// any other failure of the matcher.
Status MatchPatternAt(MatchPattern* pattern, const char* text, std::uint32_t length, std::uint32_t start,
                      std::int32_t (&offsets)[kPatternOffsets], int* pairs);

}  // namespace vorta
