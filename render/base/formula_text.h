// A formula's value against the rendered note, as text, for the writers
// that show computed values (the run's folder name, section titles, values
// in pass-through HTML).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/ids.h"
#include "platform/core/status.h"
#include "script/rendering/render_context.h"

namespace vorta {

// The text result of a formula text (the first entry of a text list), cut
// to `limit` bytes; empty when it does not compile or gives no text.
std::string EvaluateFormulaText(std::string_view formula, NoteHandle note, std::size_t limit);

// The value of a compiled formula as text: a text, text list entries joined
// with ";", "%g" of a number (the first of a list), time-dates in the
// platform's text and their ranges as "a - b", joined with ";". Empty for
// any other type, and when the computation cannot start or fails.
std::string ComputedValueText(const void* compiled, std::uint16_t length, NoteHandle note, std::size_t limit);

// The value text of a compiled formula held in a record, with the
// FormulaTrue= replacements of the run applied first.
std::string StoredFormulaValue(const RenderContext* c, const std::uint8_t* formula, std::uint16_t length,
                               std::size_t limit);

// The same for a formula text, compiled first; empty when it does not compile.
std::string FormulaTextValue(std::string_view formula, NoteHandle note, std::size_t limit);

// The value of a hotspot formula on the rendered note as text, into `out`
// of `capacity` bytes: a text, list entries joined with ";", "%g" of a
// number, time-dates and their ranges. The data may be the compiled form
// or its text. 0, or the status of compiling it; a formula that fails
// leaves `out` empty, never its own text.
Status FormulaValueText(RenderContext* c, const char* formula, std::uint16_t length, char* out,
                        std::size_t capacity);

}  // namespace vorta
