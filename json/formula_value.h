// A formula evaluated against a note into a raw value record: the result's
// value bytes (after its type word) and their length.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

constexpr std::uint32_t kFormulaValueMax = 65341;  // value bytes after the type word

struct RawFormulaValue {
  std::uint16_t length = 0;
  std::uint8_t value[kFormulaValueMax] = {};
};

// 0 with the value in `out` and its type word in *type (may be null);
// lib::kInvalid without record, note or text; lib::kValueSize, with length
// 0, for a result of fewer than 2 or more than 65,343 bytes; a compile or
// evaluation failure's status. Compiled form and result are released.
Status EvaluateFormulaToValue(RawFormulaValue* out, NoteHandle note, const char* formula, std::uint16_t length,
                              std::uint16_t* type);

}  // namespace vorta
