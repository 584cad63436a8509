// The operation catalogue of the per-record processor: one row per
// operation code, in dispatch order.
#pragma once

#include <cstdint>
#include <span>

#include "richtext/engine/op_processor.h"

namespace vorta {

struct OperationCase {
  std::uint16_t code;
  OperationCaseFn run;  // null: every record passes unchanged
  // The case leaves every record MatchLeavesRecord names as it came: the
  // processor passes them over.
  bool leavesUngrouped = false;
};

std::span<const OperationCase> OperationCatalogue();
// The row of a code, or null for a code the catalogue does not hold.
const OperationCase* FindOperationCase(std::uint16_t opCode);

}  // namespace vorta
