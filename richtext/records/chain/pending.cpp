// Placeholders until the chunk class, the chunk definitions
// and the HTML import are built. Nothing here can be handed
// an object those parts make, so a non-null one is reported, not touched.
#include "richtext/records/chain/pending.h"

#include "platform/core/log.h"

namespace vorta {


}  // namespace vorta
