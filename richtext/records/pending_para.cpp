// Not built yet: the platform's OLE object store, and the item and chunk
// classes that measure an image resource. Nothing here reports success.
#include "richtext/records/pending_para.h"

namespace vorta {

Status DeleteNoteOleObject(NoteHandle, const char*) { return st::kNotSupported; }

Status MeasureImageResource(KeldoSession*, DbHandle, NoteId, std::uint16_t*, std::uint16_t*) {
  return st::kNotSupported;
}

}  // namespace vorta
