#include "richtext/engine/fields/field_names.h"

#include <string>

#include "platform/text/xlate.h"
#include "richtext/records/scan/text_search.h"

namespace vorta {

bool FieldPatternCovers(std::string_view name, const char* pattern, std::uint32_t patternLength,
                        bool accentSensitive) {
  if (pattern == nullptr || patternLength == 0) return true;
  const std::string stored = ToPlatform(name);
  if (stored.empty() || stored.size() > 0xFFFF || patternLength > 0xFFFF) return false;
  std::uint16_t matched = static_cast<std::uint16_t>(patternLength);
  const std::int32_t at = FindTextWildcard(stored.data(), static_cast<std::uint16_t>(stored.size()), pattern,
                                           static_cast<std::uint16_t>(patternLength), 1, 0, accentSensitive ? 1 : 0,
                                           0, 0, &matched, nullptr);
  return at == 0 && matched == stored.size();
}

}  // namespace vorta
