// Image documents used by an import: deleted once, when the import ends,
// so that every img of the page that names one still finds its picture.
#include "foundation/base/status.h"
#include "htmlimport/image_import.h"
#include "htmlimport/import_context.h"
#include "platform/store/note.h"

namespace vorta {

namespace {
constexpr std::uint16_t kDeleteFlags = 0x200;
}  // namespace

void NoteUsedImageNote(ImportHtmlContext* c, DbHandle db, NoteId id) {
  if ((c->importFlags & import_html::kImageNotesFlag) != 0 || db == 0 || id == 0) return;
  for (const auto& used : c->usedImageNotes)
    if (used.db == db && used.id == id) return;
  c->usedImageNotes.push_back({db, id});
}

Status DeleteUsedImageNotes(ImportHtmlContext* c) {
  Status first = 0;
  for (const auto& used : c->usedImageNotes) {
    const Status s = NoteDelete(used.db, used.id, kDeleteFlags);
    if (s != 0 && first == 0) first = s;
  }
  c->usedImageNotes.clear();
  return first;
}

}  // namespace vorta
