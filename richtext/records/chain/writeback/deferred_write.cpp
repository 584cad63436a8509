// The items waiting for their write-back, and the store's items hook.
#include "richtext/records/chain/writeback/deferred_write.h"

#include <algorithm>
#include <new>
#include <vector>

#include "foundation/base/entry_guard.h"
#include "foundation/base/memory.h"
#include "foundation/base/status.h"
#include "platform/core/log.h"
#include "platform/store/base/store_status.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/writeback/write_back.h"

namespace vorta {

namespace {

// Few items wait at any time: a list is enough.
std::vector<ItemBase*>& Waiting() {
  static std::vector<ItemBase*> items;
  return items;
}

// The hook the store had before ours. The store holds ours only while a
// chain waits: once the last item is gone, as at the library's unload, the
// store must not call into the library, whose code may be gone as well.
NoteItemsHook& ReplacedHook() {
  static NoteItemsHook hook = nullptr;
  return hook;
}

NoteHandle NoteOf(const ItemBase* item) {
  const ParsedItem* records = item->state != nullptr ? item->state->records : nullptr;
  return records != nullptr && records->noteHandle != 0 ? records->noteHandle : item->noteHandle;
}

}  // namespace

void MarkRecordsStored(ItemBase* item) {
  if (item == nullptr || item->state == nullptr) return;
  item->state->recordsStamp = NoteChangeStamp(NoteOf(item));
}

void DeferWriteBack(ItemBase* item) {
  if (item == nullptr || item->state == nullptr || item->state->records == nullptr) return;
  if (item->state->writeBackWaiting != 0) return;
  item->state->writeBackWaiting = 1;
  Waiting().push_back(item);
  if (const NoteItemsHook before = SetNoteItemsHook(&WriteBackNote); before != &WriteBackNote) ReplacedHook() = before;
}

bool WriteBackWaiting(const ItemBase* item) {
  return item != nullptr && item->state != nullptr && item->state->writeBackWaiting != 0;
}

void ForgetWriteBack(ItemBase* item) {
  if (!WriteBackWaiting(item)) return;
  item->state->writeBackWaiting = 0;
  item->state->writeBackStatus = 0;
  auto& items = Waiting();
  items.erase(std::remove(items.begin(), items.end(), item), items.end());
  if (!items.empty()) return;
  // Another layer's hook, set since ours, stays.
  if (const NoteItemsHook current = SetNoteItemsHook(ReplacedHook()); current != &WriteBackNote) {
    SetNoteItemsHook(current);
  }
  ReplacedHook() = nullptr;
}

namespace {

// The name a OneItemRead limits the hook to, or null.
thread_local const char* readItemName = nullptr;

// The records of an item whose chain a run holds split: the run's output
// up to the last record as it stood, cut there while it is written.
Status WriteSplitChain(ItemBase* item) {
  ItemStateBlock* state = item->state;
  ParsedItem* output = state->outputRecords;
  RecordNode* cut = state->standingLast;
  RecordNode* rest = cut->next;
  RecordNode* last = output->lastRecord;
  cut->next = nullptr;
  output->lastRecord = cut;
  const Status status = WriteRecordChainToItem(output, item);
  cut->next = rest;
  output->lastRecord = last;
  return status;
}

}  // namespace

OneItemRead::OneItemRead(const char* name) : outer_(readItemName) { readItemName = name; }
OneItemRead::~OneItemRead() { readItemName = outer_; }

Status WriteBackNow(ItemBase* item, WriteBackScope scope) {
  if (!WriteBackWaiting(item)) return 0;
  ItemStateBlock* state = item->state;
  // Split, and not yet known whole: the write-back waits for the run.
  if (state->chainSplit != 0 && (state->standingLast == nullptr || state->outputRecords == nullptr)) return 0;
  const bool split = state->chainSplit != 0;
  ParsedItem* records = split ? state->outputRecords : state->records;
  // Off the list while it is written: the store's hook, which the writing
  // runs, must not start the same write-back again.
  ForgetWriteBack(item);
  if (records == nullptr) return 0;
  Status status = 0;
  if (NoteChangeStamp(NoteOf(item)) != state->recordsStamp) {
    // Someone changed the note's items without the hook: writing the chain
    // now would put it over their change.
    status = st::kNoteChanged;
    LogMessage(status, "Item %s was changed by another object; its changes are kept in memory",
               records->itemName != nullptr ? records->itemName : "");
  } else {
    try {
      status = split ? WriteSplitChain(item) : WriteRecordChainToItem(records, item, scope);
    } catch (const std::bad_alloc&) {
      // Still waiting, and the entry answers the failure.
      DeferWriteBack(item);
      state->writeBackStatus = static_cast<std::uint16_t>(lib::kNoMemory);
      throw;
    }
  }
  if (status != 0) {
    DeferWriteBack(item);
    state->writeBackStatus = static_cast<std::uint16_t>(status);
    return status;
  }
  MarkRecordsStored(item);
  return 0;
}

bool DropStaleRecords(ItemBase* item) {
  if (item == nullptr || item->state == nullptr || item->state->records == nullptr) return false;
  if (WriteBackWaiting(item) || NoteChangeStamp(NoteOf(item)) == item->state->recordsStamp) return false;
  FreeParsedItem(item->session, item->state->records);
  KeldoFree(item->session, __LINE__, "rtproc2", item->state->records);
  item->state->records = nullptr;
  return true;
}

// The store calls it amid its own work, where no exception may go: a
// failed allocation is held for the entry, and the walk copies nothing.
void WriteBackNote(NoteHandle note) {
  HoldNoMemory([note] {
    auto& items = Waiting();
    // A write-back takes its item off the list, and one that fails puts it
    // back at the end: the items waiting now are looked at once each.
    std::size_t i = 0;
    for (std::size_t left = items.size(); left > 0 && i < items.size(); --left) {
      ItemBase* item = items[i];
      if (NoteOf(item) == note &&
          (readItemName == nullptr || (item->fieldName != nullptr && AsciiEqualNoCase(item->fieldName, readItemName))))
        WriteBackNow(item);
      if (i < items.size() && items[i] == item) ++i;  // it still waits where it was
    }
  });
}

void WriteBackOthers(const ItemBase* item) {
  if (item == nullptr || Waiting().empty()) return;
  const NoteHandle note = NoteOf(item);
  const std::vector<ItemBase*> items = Waiting();
  for (ItemBase* other : items)
    if (other != item && NoteOf(other) == note) WriteBackNow(other);
}

void WriteBackSession(KeldoSession* session) {
  const std::vector<ItemBase*> items = Waiting();
  for (ItemBase* item : items)
    if (item->session == session) WriteBackNow(item);
}

}  // namespace vorta
