// The collection's entry list and its walk.
#include "collection/core/object/coll_entries.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "collection/core/object/coll.h"
#include "foundation/base/session.h"
#include "platform/core/memory.h"
#include "platform/core/status.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "script/classes/error_table.h"

namespace vorta {
namespace {

void AppendEntry(KeldoCollection* c, CollectionEntry* e) {
  CollectionEntryList& list = c->entries;
  e->next = nullptr;
  e->level = 0;
  e->order = list.appended++;
  if (list.first == nullptr) {
    list.first = e;
  } else {
    list.last->next = e;
  }
  list.last = e;
  if (e->kind & entry_kind::kViewRange) {
    list.viewRanges.push_back(e);
  } else if (list.deferIndex) {
    if (list.firstUnindexed == nullptr) list.firstUnindexed = e;
  } else {
    // An earlier entry of the same UNID stays the one found.
    IndexedCollectionEntries(list).InsertIfAbsent(e->identity.note, e);
  }
}

void Clear(CollectionEntry* e, KeldoCollection* c) {
  *e = CollectionEntry{};
  e->collection = c;
}

EntryKeyRecord* NewKeyRecord(KeldoCollection* c) { return c->entries.keyBlocks.Take(); }

CollectionEntry* HandOver(CollectionEntry* e) {
  return e->next != nullptr ? NextCollectionEntry(e->next, 1, 1) : nullptr;
}

bool IsZeroEntryUnid(const Unid& u) { return u.w[0] == 0 && u.w[1] == 0 && u.w[2] == 0 && u.w[3] == 0; }

// The running method fails naming the view; what the walk read stays.
void FailViewRead(const CollectionEntry* e, Status status) {
  KeldoCollection* c = e->collection;
  if (c == nullptr) return;
  const std::string_view reason = StatusTextView(status);
  NoteFailure(c->session(), "view " + e->cursor->viewName,
              "its rows could not be read (" + (reason.empty() ? "status " + std::to_string(status) : std::string(reason)) +
                  "); the walk went on without them");
  if (c->errorCode == 0) c->errorCode = script_error::kApiError;
}

// Reads the next row of a view range into the entry's note UNID. 1 when a
// row was read, 0 when the view has no more rows, -1 when the read failed.
int ReadRow(CollectionEntry* e, bool first) {
  ViewCursor* cur = e->cursor;
  MemHandle buffer = 0;
  std::uint32_t returned = 0;
  std::uint16_t signal = 0;
  const Status s = ViewIndexReadEntries(cur->index, &cur->position, first ? view_nav::kCurrent : view_nav::kNext,
                                        first ? 0 : 1, view_nav::kNext, 1, view_read::kUnid, &buffer, &returned,
                                        &signal);
  if (s != 0) {
    if (buffer != 0) MemFree(buffer);
    FailViewRead(e, s);
    return -1;
  }
  if (returned != 0 && buffer != 0) {
    const void* bytes = MemLock(buffer);
    std::memcpy(&e->identity.note, bytes, sizeof(Unid));
    MemUnlock(buffer);
  }
  if (buffer != 0) MemFree(buffer);
  return returned != 0 ? 1 : 0;
}

// The next document row of a view range; category rows (a zero UNID) are
// passed over and do not count toward the batch.
CollectionEntry* NextInViewRange(CollectionEntry* e, int start) {
  ViewCursor* cur = e->cursor;
  if (start != 0) {
    cur->batchIndex = 0;
    if (cur->threadNoteId == 0) cur->position = ViewFirstPosition();
  } else if (cur->batchCount != 0 && cur->batchIndex >= cur->batchCount) {
    return HandOver(e);
  }
  bool first = start != 0;
  for (;;) {
    e->identity.note = Unid{};
    const int read = ReadRow(e, first);
    first = false;
    if (read <= 0) return HandOver(e);
    if (!IsZeroEntryUnid(e->identity.note)) break;
  }
  ++cur->batchIndex;
  return e;
}

}  // namespace

CollectionEntry* NewCollectionEntry(KeldoCollection* c) {
  if (c == nullptr) return nullptr;
  CollectionEntry* e = c->entries.entryBlocks.Take();
  Clear(e, c);
  return e;
}

void ReserveCollectionEntries(KeldoCollection* c, std::size_t count) {
  if (c != nullptr) c->entries.documents.Reserve(c->entries.documents.size() + count);
}

bool DeferEntryIndex(KeldoCollection* c) {
  if (c == nullptr || c->entries.first != nullptr) return false;
  c->entries.deferIndex = true;
  return true;
}

void EndEntryIndexDeferral(KeldoCollection* c) {
  if (c != nullptr) c->entries.deferIndex = false;
}

CollectionEntry* InitCollectionEntry(CollectionEntry* e, KeldoCollection* c, const EntryIdentity* identity,
                                     bool withKeyRecord) {
  if (e == nullptr) return nullptr;
  Clear(e, c);
  if (identity == nullptr || c == nullptr) return e;
  e->kind = entry_kind::kDocument;
  if (withKeyRecord) {
    e->key = NewKeyRecord(c);
    e->kind |= entry_kind::kKeyRecord;
  }
  e->identity = *identity;
  e->documentCount = 1;
  c->count += 1;
  AppendEntry(c, e);
  return e;
}

std::string DocumentTitleText(NoteHandle note) {
  for (const char* item : {"Title", "Subject"}) {
    // A short title fits the first read; a longer one is read again whole.
    char first[1024] = {};
    std::uint16_t n = ItemGetText(note, item, first, sizeof first);
    if (n == 0 || first[0] == '\0') continue;
    if (n < sizeof first - 1) return std::string(first, n);
    std::string text(0xFFFF, '\0');
    n = ItemGetText(note, item, text.data(), 0xFFFF);
    text.resize(n);
    return text;
  }
  return {};
}

Status OpenCollectionEntryNote(DbHandle db, const CollectionEntry* e, std::uint32_t flags, NoteHandle* out) {
  if (e->noteId != 0 && NoteOpen(db, e->noteId, flags, out) == 0) {
    // Note ids are the file's own: a replica elsewhere may hold another
    // document under the same id.
    OriginatorId originator;
    if (NoteGetHeader(*out, NoteMember::Originator, &originator) == 0 && originator.unid == e->identity.note) return 0;
    NoteClose(*out);
    *out = 0;
  }
  return NoteOpenByUnid(db, e->identity.note, flags, out);
}

CollectionEntry* InitViewCollectionEntry(CollectionEntry* e, KeldoCollection* c, const EntryIdentity& identity,
                                         ViewIndexHandle index, std::uint32_t documentCount, std::uint32_t batchCount,
                                         NoteId threadNoteId, const char* formName, const char* viewName) {
  if (e == nullptr) return nullptr;
  Clear(e, c);
  if (c == nullptr) return e;
  e->kind = entry_kind::kViewRange;
  e->cursor = new ViewCursor{};
  e->cursor->index = index;
  if (formName != nullptr) std::snprintf(e->cursor->formName, sizeof e->cursor->formName, "%s", formName);
  if (viewName != nullptr) e->cursor->viewName = viewName;
  e->cursor->batchCount = batchCount;
  e->cursor->threadNoteId = threadNoteId;
  e->identity = identity;
  e->documentCount = documentCount;
  c->count += documentCount;
  AppendEntry(c, e);
  return e;
}

int AttachEntryKeyRecord(CollectionEntry* e) {
  if (e == nullptr || (e->kind & entry_kind::kDocument) == 0) return 0;
  if ((e->kind & entry_kind::kKeyRecord) != 0) return 1;
  if (e->collection == nullptr) return 0;
  e->key = NewKeyRecord(e->collection);
  e->kind = entry_kind::kDocument | entry_kind::kKeyRecord;
  return 1;
}

void DestroyCollectionEntry(CollectionEntry* e) {
  if (e == nullptr) return;
  e->key = nullptr;
  if (e->cursor != nullptr) {
    if (e->cursor->index != 0) ViewIndexClose(e->cursor->index);
    delete e->cursor;
    e->cursor = nullptr;
  }
  e->kind = 0;
  e->documentCount = 0;
}

void DestroyCollectionEntries(KeldoCollection* c) {
  CollectionEntryList& list = c->entries;
  for (CollectionEntry* e = list.first; e != nullptr;) {
    CollectionEntry* next = e->next;
    DestroyCollectionEntry(e);
    e = next;
  }
  list.entryBlocks.Clear();
  list.keyBlocks.Clear();
  list.categoryBlocks.Clear();
  list = CollectionEntryList{};
}

CollectionEntry* NextCollectionEntry(CollectionEntry* e, int start, int) {
  // Every walk passes category rows over, so `once` changes nothing.
  if (e == nullptr) return nullptr;
  if ((e->kind & entry_kind::kDocument) != 0) return start != 0 ? e : HandOver(e);
  if ((e->kind & entry_kind::kViewRange) != 0 && e->cursor != nullptr) return NextInViewRange(e, start);
  return HandOver(e);
}

void RebuildCollectionEntryIndex(KeldoCollection* c) {
  CollectionEntryList& list = c->entries;
  list.viewRanges.clear();
  list.appended = 0;
  std::size_t documents = 0;
  for (CollectionEntry* e = list.first; e != nullptr; e = e->next) {
    e->order = list.appended++;
    if (e->kind & entry_kind::kViewRange) list.viewRanges.push_back(e);
    documents += IsIndexedCollectionEntry(e) ? 1 : 0;
  }
  // Entries left out wait for the first need, now all in the new order.
  if (list.firstUnindexed != nullptr) {
    list.documents.Clear();
    list.firstUnindexed = list.first;
    return;
  }
  // As many UNIDs as entries: each is its UNID's only entry in any order.
  if (documents == list.documents.size()) return;
  list.documents.Clear();
  IndexCollectionEntriesFrom(list, list.first);
}

}  // namespace vorta
