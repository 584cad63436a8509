// The hint of an unknown name: the known name a misspelling most likely
// meant, for "did you mean …?".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorta {

// The name of `names` nearest to `want` by edit distance (letters compared
// without regard to case), or "" when none is near: at most a third of the
// longer name's letters (and at least 2) differ.
std::string NearestName(std::string_view want, const std::vector<std::string_view>& names);

// " (did you mean X?)" for the nearest name, else "".
std::string DidYouMean(std::string_view want, const std::vector<std::string_view>& names);

}  // namespace vorta
