// The embedded-object deletion of the record passes, and the measuring of an
// image resource, which is not built yet and never reports success.
#include "richtext/records/pending_para.h"

#include "platform/store/attach.h"

namespace vorta {

Status DeleteNoteOleObject(NoteHandle note, const char* name) {
  const Status status = NoteDeleteOleObject(note, name, 1, 0, 0);
  return status == st::kItemNotFound ? 0 : status;
}

// Reading a graphic's size needs the chunk's number properties, which the
// chunk class does not offer yet.
Status MeasureImageResource(KeldoSession*, DbHandle, NoteId, std::uint16_t*, std::uint16_t*) {
  return st::kNotSupported;
}

}  // namespace vorta
