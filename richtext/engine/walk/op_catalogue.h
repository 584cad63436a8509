// The operation catalogue of the per-record processor: one row per
// operation code, in dispatch order.
#pragma once

#include <cstdint>

#include "richtext/engine/walk/op_processor.h"

namespace vorta {

// The row of a code, or null for a code the catalogue does not hold (the
// walk asks it through FindOperationCase, engine_catalogues.h).
const OperationCase* OperationCatalogueRow(std::uint16_t opCode);

}  // namespace vorta
