// The engine's two catalogues: the operation catalogue of the per-record
// processor (one row per operation code, in dispatch order) and the
// boundary steps by operation code (insert_catalogue.cpp).
#pragma once

#include <cstdint>

#include "richtext/engine/walk/insert_steps.h"
#include "richtext/engine/walk/op_processor.h"

namespace vorta {

// The row of a code, or null for a code the catalogue does not hold (the
// walk asks it through FindOperationCase, engine_catalogues.h).
const OperationCase* OperationCatalogueRow(std::uint16_t opCode);
// The step row of an operation code, or null when the code has no work at
// the boundaries (the walk asks it through FindBoundaryStep).
const BoundaryStep* BoundaryCatalogueRow(std::uint16_t code);

}  // namespace vorta
