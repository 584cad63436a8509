// The consistency rules between the cleaner's options; one of them defines
// a tag, so they come after the tag dictionary.
#pragma once

namespace vorta {

// The seven consistency rules, in order.
void ReconcileOptions();

}  // namespace vorta
