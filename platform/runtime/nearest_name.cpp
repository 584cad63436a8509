/*
 * Scores each known name against the wanted one with a case-blind edit distance and keeps the
 * closest that passes a length-based limit. The hint text wraps that result, so an empty result
 * yields no hint.
 */
#include "platform/runtime/nearest_name.h"

#include <algorithm>

#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

// Levenshtein distance in one row of costs.
std::size_t Distance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // Saved before the overwrite: this previous-row cost is the next column's diagonal.
      const std::size_t above = row[j];
      const bool same = AsciiUpper(a[i - 1]) == AsciiUpper(b[j - 1]);
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::string NearestName(std::string_view want, const std::vector<std::string_view>& names) {
  std::string_view best;
  std::size_t bestDistance = 0;
  for (const std::string_view name : names) {
    const std::size_t d = Distance(want, name);
    // With 12 letters in the longer name up to 4 edits pass; with 8 or fewer the limit is 2. On
    // equal distance the earlier name stays.
    const std::size_t allowed = std::max<std::size_t>(2, std::max(want.size(), name.size()) / 3);
    if (d <= allowed && (best.empty() || d < bestDistance)) {
      best = name;
      bestDistance = d;
    }
  }
  return std::string(best);
}

std::string DidYouMean(std::string_view want, const std::vector<std::string_view>& names) {
  const std::string nearest = NearestName(want, names);
  return nearest.empty() ? std::string() : " (did you mean " + nearest + "?)";
}

}  // namespace vorta
