#include "htmlimport/handlers/image_notes.h"

#include <algorithm>

#include "htmlimport/context/import_context.h"
#include "platform/core/log.h"
#include "platform/core/status.h"
#include "platform/store/core/note.h"

namespace vorta {

namespace {

constexpr std::uint16_t kNoteDeleteFlags = 0x200;

}  // namespace

void QueueImageNoteDeletion(ImportHtmlContext* context, DbHandle db, NoteId id) {
  if (context == nullptr || db == 0 || id == 0) return;
  auto& queue = context->imageNotesToDelete;
  const bool queued = std::any_of(queue.begin(), queue.end(), [&](const auto& n) { return n.db == db && n.id == id; });
  if (!queued) queue.push_back({db, id});
}

void FinishImageNotes(ImportHtmlContext* context, bool succeeded) {
  if (context == nullptr) return;
  const bool keep = (context->importFlags & import_html::kImageNotesFlag) != 0;
  if (succeeded && !keep) {
    for (const auto& note : context->imageNotesToDelete) {
      const Status s = NoteDelete(note.db, note.id, kNoteDeleteFlags);
      if (s != 0) LogMessage(s, "Image document %lX not deleted: %.*s", static_cast<unsigned long>(note.id),
                             static_cast<int>(StatusTextView(s).size()), StatusTextView(s).data());
    }
  }
  context->imageNotesToDelete.clear();
}

}  // namespace vorta
