// The design note finder of the XPage dependency copy: form-class notes
// whose design flags match "*gK".
#include "htmlimport/xpage/design_pattern.h"

#include "platform/store/core/note.h"
#include "platform/store/lookup/design.h"

namespace vorta {

std::uint32_t FindDesignNoteByPattern(KeldoSession*, DbHandle db, const char* name, NoteId* noteId) {
  if (name == nullptr) return 0;
  NoteId found = 0;
  if (DesignLookup(db, name, note_class::kForm, "*gK", &found) != 0) return 0;
  if (noteId != nullptr) *noteId = found;
  return 1;
}

}  // namespace vorta
