// Helpers shared by the paragraph-definition sources.
#pragma once

#include "richtext/records/para/pab_definition.h"

namespace vorta {

// ORs in the bits of the first style of `styles` in list-table order.
bool PabSetFirstListStyle(PabDefinition& pab, ListTypeMask styles);
// True when the definition is of one of `styles` (LIST_TYPE: any list).
bool PabOfAnyListStyle(const PabDefinition& pab, ListTypeMask styles);

}  // namespace vorta
