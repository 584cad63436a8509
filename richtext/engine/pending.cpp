// Cases of operations that are not built yet. Each fails with
// lib::kNotBuilt and writes nothing, so a run of such an
// operation fails and the item keeps its records.
#include "richtext/engine/formula_eval.h"
#include "richtext/engine/op_cases.h"

namespace vorta {



}  // namespace vorta
