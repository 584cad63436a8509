// Deferred write-back: the changed record chain of a connected item stays
// in memory between operations, and goes into the note's items only when
// the stored form is needed.
//
// A waiting chain is written back by Commit and Save (WriteBackNow), before
// any other read or change of the note's items through the store (the
// store's items hook, installed with the first waiting chain and taken out
// with the last, so that it is gone when the library is), before a
// reset or the item's end. A write-back that fails keeps the chain waiting
// and says so: the caller's status, or the item's writeBackStatus when the
// store's hook ran it.
//
// Staleness: the item's recordsStamp is the note's change stamp when the
// chain last matched the stored items. A chain that waits while the note
// changed anyway is never written over it (st::kNoteChanged); a chain that
// does not wait is dropped when the note changed, so that the next
// operation reads the items again.
#pragma once

#include "platform/core/status.h"
#include "platform/store/core/note.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/writeback/write_back.h"

namespace vorta {

// The item's chain matches its note's items now.
void MarkRecordsStored(ItemBase* item);
// The item's chain holds changes that the note does not have yet.
void DeferWriteBack(ItemBase* item);
// Writes a waiting chain back (0 when none waits); the chain stays in
// memory either way.
Status WriteBackNow(ItemBase* item, WriteBackScope scope = WriteBackScope::kWholeItem);
// The item's chain no longer waits (written back by other means, or dropped).
void ForgetWriteBack(ItemBase* item);
// True when the item's chain waits for its write-back.
bool WriteBackWaiting(const ItemBase* item);
// Frees a chain that does not wait and no longer matches the note's items;
// true when it did.
bool DropStaleRecords(ItemBase* item);
// Writes back the waiting chains of other items on the item's note: a run
// over a chain kept in memory reads the note as much as a fresh read would.
void WriteBackOthers(const ItemBase* item);
// Writes back every waiting chain of the note (the store's items hook).
void WriteBackNote(NoteHandle note);
// Writes back every waiting chain of the session's items (its end).
void WriteBackSession(KeldoSession* session);

// While it lives, the store's items hook on this thread writes back only
// the waiting chains of items named `name`: a read of one item of a note
// needs no other item's newest form. Nests.
class OneItemRead {
 public:
  explicit OneItemRead(const char* name);
  ~OneItemRead();
  OneItemRead(const OneItemRead&) = delete;
  OneItemRead& operator=(const OneItemRead&) = delete;

 private:
  const char* outer_;
};

// Changes other items of the item's note (attachments, objects, "$Fonts")
// as the item's own change: records that matched the note before still
// match it, so that their write-back is not refused as a change by another.
template <typename Change>
Status ChangeNoteItems(ItemBase* item, NoteHandle note, Change change) {
  const bool matched = item != nullptr && item->state != nullptr && NoteChangeStamp(note) == item->state->recordsStamp;
  const Status status = change();
  if (matched) MarkRecordsStored(item);
  return status;
}

}  // namespace vorta
