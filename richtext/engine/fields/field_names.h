// Field names against a script's FieldSpec pattern (RemoveFields,
// UserModifyField).
#pragma once

#include <cstdint>
#include <string_view>

namespace vorta {

// Whether the pattern (wildcards on, case ignored) covers the whole name.
// The pattern reaches the engine in the platform set, as the script's
// content texts do; a field's name is kept as the script wrote it, so it
// goes into the platform set before the two compare. A null or empty
// pattern covers every name.
bool FieldPatternCovers(std::string_view name, const char* pattern, std::uint32_t patternLength,
                        bool accentSensitive);

}  // namespace vorta
