// Note-id sets from a view (its index kept open for the caller) or from a
// selection formula searched over the database's documents.
#include "collection/core/object/view_selection.h"

#include <cstring>
#include <string>

#include "collection/core/object/coll_events.h"
#include "collection/core/object/export_hooks.h"
#include "collection/core/base/view_thread.h"
#include "foundation/base/entry_guard.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "foundation/data/design_lookup.h"
#include "platform/core/log.h"
#include "platform/formula/formula.h"
#include "platform/store/core/note.h"
#include "platform/store/lookup/design.h"
#include "platform/text/ascii_case.h"
#include "platform/text/xlate.h"
#include "platform/view/id_table.h"
#include "platform/view/view_index.h"
#include "richtext/engine/walk/build_link.h"
#include "richtext/engine/walk/op_state.h"
#include "script/session/rsxsess.h"

namespace vorta {

const char* SessionLabel(const KeldoSession* session) {
  return session != nullptr && session->productName[0] != '\0' ? session->productName : "Vorta";
}

// "SELECT @All" alone (trailing blanks aside) selects every document
// without a formula; anything longer, such as "SELECT @Alll", is a
// formula and must compile.
bool SelectsAll(const char* source) {
  if (!AsciiStartsWithNoCase(source, "SELECT @All")) return false;
  for (const char* rest = source + 11; *rest != '\0'; ++rest)
    if (*rest != ' ' && *rest != '\t') return false;
  return true;
}

Status SearchWithSelection(KeldoSession* session, DbHandle db, const char* source, FormulaSearchFn fn,
                           void* context) {
  MemHandle compiled = 0;
  std::uint16_t length = 0;
  if (!SelectsAll(source)) {
    // The formula ends in an empty text so that its value is a text. It
    // comes as the script wrote it, in the host set, like a view's title;
    // the compiler reads formulas in the platform's.
    const std::string text = ToPlatform(source) + "; \"\"";
    if (text.size() >= kSessionTextSize) {
      LogMessage(lib::kNoRoom, "%s: Selection formula '%.200s...' does not compile", SessionLabel(session), source);
      return lib::kNoRoom;
    }
    if (Status s = FormulaCompile(text.data(), static_cast<std::uint16_t>(text.size()), nullptr, &compiled, &length,
                                  nullptr);
        s != 0) {
      LogMessage(s, "%s: Selection formula '%s' does not compile", SessionLabel(session), source);
      return s;
    }
  }
  Status s = 0;
  {
    MemLockGuard lock(compiled);
    s = FormulaSearch(db, lock.get(), length, note_class::kDocument, fn, context);
  }
  if (compiled != 0) MemFree(compiled);
  if (s == walk::kStop) return 0;
  if (s != 0) {
    char text[201] = {};
    StatusText(s, text, sizeof text);
    LogMessage(s, "%s: %s with formula '%s'", SessionLabel(session), text, source);
  }
  return s;
}

Status RefreshViewIndex(DbHandle db) {
  ViewIndexHandle index = 0;
  if (Status s = ViewIndexOpen(db, db, kDesignCollection, 0, &index); s != 0) return s;
  const Status updated = ViewIndexUpdate(index);
  const Status closed = ViewIndexClose(index);
  return updated != 0 ? updated : closed;
}

namespace {

constexpr NoteId kCategoryBit = 0x80000000u;
constexpr std::uint32_t kReadBatch = 256;

Status InsertSearchMatch(void* table, const FormulaSearchMatch* match, const void*) {
  if ((match->matchFlags & kSearchMatch) == 0) return 0;
  return IdTableInsert(*static_cast<MemHandle*>(table), match->id);
}

// The documents the formula selects, in note-id order.
Status SearchSelection(KeldoSession* session, DbHandle db, const char* source, MemHandle* table,
                       ViewNoteIdList* list) {
  if (Status s = SearchWithSelection(session, db, source, PlatformCallback<&InsertSearchMatch>, table); s != 0)
    return s;
  if (list != nullptr) {
    NoteId id = 0;
    for (bool more = IdTableScan(*table, true, &id); more; more = IdTableScan(*table, false, &id)) {
      if (list->ids.size() >= kViewListMax) {
        list->cut = true;
        break;
      }
      list->ids.push_back(id);
    }
  }
  return 0;
}

// The view's index: the cached one for a keyed call, else opened anew.
Status ViewIndexFor(KeldoSession* session, DbHandle db, const char* source, const char* key,
                    std::uint16_t* cachedIndex, std::uint16_t* index, bool* owned) {
  const bool keyed = key != nullptr && key[0] != '\0';
  *owned = false;
  if (keyed && cachedIndex != nullptr && *cachedIndex != 0) {
    *index = *cachedIndex;
    return 0;
  }
  NoteId view = 0;
  if (Status s = LookupViewByTitle(db, source, kViewNotePattern, &view); s != 0) {
    LogMessage(s, "%s: View '%s' not found", SessionLabel(session), source);
    return s;
  }
  if (Status s = ViewIndexOpen(db, db, view, 0, index); s != 0) return s;
  if (cachedIndex == nullptr || (keyed && *cachedIndex != 0)) {
    *owned = true;
  } else {
    if (*cachedIndex != 0) ViewIndexClose(*cachedIndex);
    *cachedIndex = *index;
  }
  return 0;
}

// Adds a document's id to the list (when asked) and the table; false once
// the list is full.
Status Collect(NoteId id, MemHandle* table, ViewNoteIdList* list, bool* full) {
  if (list != nullptr) {
    if (list->ids.size() >= kViewListMax) {
      list->cut = true;
      *full = true;
      return 0;
    }
    list->ids.push_back(id);
  }
  return IdTableInsert(*table, id);
}

// The documents below a document of the view.
Status ReadThread(std::uint16_t index, NoteId threadNote, MemHandle* table, ViewNoteIdList* list) {
  ViewPosition root;
  if (Status s = FindThreadRoot(index, threadNote, &root); s != 0) return s;
  bool full = false;
  return ReadThreadRows(index, root, view_read::kNoteId, [&](const std::uint8_t* rows, std::uint32_t returned) {
    for (std::uint32_t i = 0; i < returned && !full; ++i) {
      const NoteId id = GetU32(rows, 4 * i);
      if ((id & kCategoryBit) != 0) continue;
      if (Status t = Collect(id, table, list, &full); t != 0) return t;
    }
    return full ? walk::kStop : Status{0};
  });
}

bool IsThreadKey(const char* key, NoteId threadNote) {
  return threadNote != 0 && key != nullptr && AsciiEqualNoCase(key, kThreadKey);
}

Status ReadView(std::uint16_t index, const char* key, NoteId threadNote, MemHandle* table, ViewNoteIdList* list) {
  if (IsThreadKey(key, threadNote)) {
    const Status s = ReadThread(index, threadNote, table, list);
    return s == walk::kStop ? 0 : s;
  }
  std::uint32_t position = 1;
  std::uint32_t count = 0xFFFFFFFFu;
  if (key != nullptr && key[0] != '\0') {
    if (Status s = ViewIndexFindByKey(index, key, 2, &position, &count); s != 0) return s;
  }
  std::uint16_t signal = kSignalMore;
  NoteId ids[kReadBatch];
  while ((signal & kSignalMore) != 0 && count > 0) {
    std::uint32_t got = 0;
    const Status s = ViewIndexRead(index, &position, count < kReadBatch ? count : kReadBatch, ids, &got, &signal);
    if (s == st::kNotFound) break;  // an empty view
    if (s != 0) return s;
    count -= got;
    for (std::uint32_t i = 0; i < got; ++i) {
      if ((ids[i] & kCategoryBit) != 0) continue;
      bool full = false;
      if (Status t = Collect(ids[i], table, list, &full); t != 0) return t;
      if (full) return 0;
    }
  }
  return 0;
}

}  // namespace

Status OpenViewOrSelectionInStore(KeldoSession* session, DbHandle db, const char* source, const char* key,
                                  NoteId threadNote, std::uint16_t* cachedIndex, MemHandle* table,
                                  ViewNoteIdList* list) {
  if (table == nullptr) return lib::kMissing;
  *table = 0;
  if (list != nullptr) *list = ViewNoteIdList{};
  if (source == nullptr) source = "";
  MemHandle made = 0;
  if (Status s = IdTableCreate(4, &made); s != 0) return s;
  Status s = 0;
  if (IsSelectionFormula(source) && !(key != nullptr && key[0] != '\0' && cachedIndex != nullptr && *cachedIndex != 0)) {
    s = SearchSelection(session, db, source, &made, list);
  } else {
    std::uint16_t index = 0;
    bool owned = false;
    s = ViewIndexFor(session, db, source, key, cachedIndex, &index, &owned);
    if (s == 0) {
      s = ReadView(index, key, threadNote, &made, list);
      if ((s & kStatusMask) == st::kNotFound) s = 0;  // nothing under the key
      if (owned) ViewIndexClose(index);
    }
  }
  if (s != 0) {
    MemFree(made);
    if (list != nullptr) *list = ViewNoteIdList{};
    return s;
  }
  *table = made;
  return 0;
}

namespace {

// The engine's lookup of the documents under a key in the link-matching
// database's view, in view order; the view's index stays in the session
// for the next key.
Status KeyDocumentsInView(OperationState* state, const char* viewName, const char* key, NoteId* ids,
                          std::uint32_t capacity, std::uint32_t* count) {
  *count = 0;
  const LinkMatchDatabase* match = BuilderLinkMatch();
  if (state == nullptr || match == nullptr || match->db == 0) return lib::kMissing;
  RSXRsiSession* owner = SessionObjectOf(state->session);
  MemHandle table = 0;
  ViewNoteIdList list;
  const Status s = OpenViewOrSelectionInStore(state->session, match->db, viewName, key, 0,
                                              owner != nullptr ? &owner->matchCache.viewIndex : nullptr, &table, &list);
  if (table != 0) MemFree(table);
  if (s != 0) return s;
  for (NoteId id : list.ids) {
    if (*count >= capacity) break;
    ids[(*count)++] = id;
  }
  return 0;
}

}  // namespace

void InstallCollectionServices() {
  InstallViewSelection(&OpenViewOrSelectionInStore);
  InstallKeyDocumentLookup(&KeyDocumentsInView);
  InstallCollectionHooks();
  InstallCollectionExports();
}

}  // namespace vorta
