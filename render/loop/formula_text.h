// A formula's text result against the rendered note, for the writers that
// show computed values (the run's folder name, section titles, values in
// pass-through HTML).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/ids.h"

namespace vorta {

// The text result (the first entry of a text list), cut to `limit` bytes;
// empty when the formula does not compile or gives no text.
std::string EvaluateFormulaText(std::string_view formula, NoteHandle note, std::size_t limit);

}  // namespace vorta
