// A document's thread, read from the row of the document down.
#include "collection/core/base/view_thread.h"

#include "foundation/base/le_bytes.h"
#include "platform/core/memory.h"

namespace vorta {

// A thread is read in two steps: FindThreadRoot turns a note id into a position in the view's
// index, and ReadThreadRows starts from that position and hands the rows to a callback in batches.
// Both repeat their reads while the index signals more, and free each returned buffer before going
// on or returning.
Status FindThreadRoot(ViewIndexHandle index, NoteId noteId, ViewPosition* root) {
  ViewPosition position = ViewFirstPosition();
  std::uint32_t seen = 0;
  std::uint16_t signal = kSignalMore;
  for (bool first = true; (signal & kSignalMore) != 0; first = false) {
    MemHandle buffer = 0;
    std::uint32_t returned = 0;
    signal = 0;
    const Status s = ViewIndexReadEntries(index, &position, first ? view_nav::kCurrent : view_nav::kNext, first ? 0 : 1,
                                          view_nav::kNext, 0xFFFFFFFFu, view_read::kNoteId, &buffer, &returned, &signal);
    if (s != 0) {
      if (buffer != 0) MemFree(buffer);
      return s;
    }
    std::int64_t at = -1;
    if (buffer != 0) {
      MemLockGuard lock(buffer);
      const auto* ids = lock.as<const std::uint8_t>();
      for (std::uint32_t i = 0; i < returned && at < 0; ++i) {
        const NoteId id = GetU32(ids, 4 * i);
        // Category rows cannot match, but they still count toward the row's offset, because the
        // skip below counts them too.
        if ((id & kCategoryRow) == 0 && id == noteId) at = i;
      }
    }
    if (buffer != 0) MemFree(buffer);
    if (at >= 0) {
      // The batch read has moved position beyond the match, so the root is reached again from the
      // top. If 500 rows were seen and the match is at index 3, 503 rows are skipped.
      const std::uint32_t rows = seen + static_cast<std::uint32_t>(at);
      *root = ViewFirstPosition();
      MemHandle one = 0;
      std::uint32_t got = 0;
      std::uint16_t ignored = 0;
      const Status r = ViewIndexReadEntries(index, root, rows == 0 ? view_nav::kCurrent : view_nav::kNext, rows,
                                            view_nav::kCurrent, 1, view_read::kNoteId, &one, &got, &ignored);
      if (one != 0) MemFree(one);
      return r != 0 ? r : (got == 1 ? 0 : st::kNotFound);
    }
    seen += returned;
    // An empty read ends the search even if more is signalled; otherwise the loop might never
    // finish.
    if (returned == 0) break;
  }
  return st::kNotFound;
}

Status ReadThreadRows(ViewIndexHandle index, const ViewPosition& root, std::uint32_t mask, const ThreadRowsFn& fn) {
  std::uint32_t done = 0;
  std::uint16_t signal = kSignalMore;
  while ((signal & kSignalMore) != 0) {
    // Every read starts from the root, so that the subtree stays the root's.
    ViewPosition position = root;
    MemHandle buffer = 0;
    std::uint32_t returned = 0;
    signal = 0;
    Status s = ViewIndexReadEntries(index, &position, done == 0 ? view_nav::kCurrent : view_nav::kDescendants,
                                    done == 0 ? 0 : done + 1, view_nav::kDescendants, 0xFFFFFFFFu, mask, &buffer,
                                    &returned, &signal);
    if (s == 0 && returned != 0 && buffer != 0) {
      // The guard's scope ends before MemFree, so the buffer is unlocked first. The callback's
      // pointer is valid only during the call.
      MemLockGuard lock(buffer);
      s = fn(lock.as<const std::uint8_t>(), returned);
    }
    if (buffer != 0) MemFree(buffer);
    if (s != 0) return s;
    if (returned == 0) break;
    done += returned;
  }
  return 0;
}

}  // namespace vorta
