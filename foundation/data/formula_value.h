// A formula result as the text the matching and naming code uses: a text,
// text-list entries joined by ";" (at most 65,342 bytes), a number or the
// first number of a list by "%g", a time-date in the platform's text form
// (at most 80 characters), a time-date list's dates then its ranges (each
// at most 163 characters) joined by ";". Any other type: the empty text.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/ids.h"
#include "platform/formula/formula.h"

namespace vorta {

constexpr std::uint32_t kFormulaTextMax = 65342;

// `value` starts with the result's type word.
std::string FormulaResultText(const std::uint8_t* value, std::uint32_t length);
// Evaluates the computation against `note`; false (empty text) when the
// evaluation fails.
bool EvaluateToText(ComputeHandle compute, NoteHandle note, std::string* text);

}  // namespace vorta
