// The measuring of an image resource, which is not built yet and never
// reports success.
#include "foundation/base/status.h"
#include "richtext/records/para/pending_para.h"

namespace vorta {

// Reading a graphic's size needs the chunk's number properties, which the
// chunk class does not offer yet.
Status MeasureImageResource(KeldoSession*, DbHandle, NoteId, std::uint16_t*, std::uint16_t*) {
  return lib::kNotBuilt;
}

}  // namespace vorta
