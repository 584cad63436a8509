// Building a collection from a view, a selection formula or a full-text
// search.
#include "collection/core/object/view_build.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "collection/core/base/c_string_checks.h"
#include "collection/core/base/view_thread.h"
#include "collection/core/object/coll.h"
#include "collection/core/object/view_selection.h"
#include "foundation/base/entry_guard.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/options.h"
#include "foundation/base/status.h"
#include "foundation/data/design_lookup.h"
#include "platform/core/log.h"
#include "platform/core/memory.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/store/lookup/design.h"
#include "platform/store/lookup/fulltext.h"
#include "platform/text/ascii_case.h"
#include "platform/view/id_table.h"
#include "richtext/records/para/unid_text.h"

namespace vorta {
namespace {

constexpr std::uint32_t kMaxToIncludeLimit = 99999;
constexpr std::uint32_t kRowSize = 16 + 2 + 2;  // UNID, note class, indent level (mask 0x86)
constexpr std::uint32_t kRowMask = view_read::kUnid | view_read::kNoteClass | view_read::kIndent;

struct FolderAlias {
  const char* name;
  const char* folder;
};
constexpr FolderAlias kFolderAliases[] = {
    {"All Documents", "($All)"}, {"Inbox", "($Inbox)"},   {"To Do", "($ToDo)"},
    {"Sent", "($Sent)"},         {"Drafts", "($Drafts)"}, {"Trash", "($Trash)"},
};

bool IsHexUnid(const char* s) {
  if (std::strlen(s) != 32) return false;
  for (int i = 0; i < 32; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

// A decimal option value ("ReportInterval="): its leading digits, 0 without.
std::uint32_t DecimalOption(const char* options, const char* name) {
  char value[kOptionValueMax + 1];
  if (GetOption(options, name, value) == 0 || value[0] == '\0') return 0;
  return static_cast<std::uint32_t>(std::strtoul(value, nullptr, 10));
}

Status StopToZero(Status s) { return s == walk::kStop ? 0 : s; }

Status AddSearchMatch(void* context, const FormulaSearchMatch* match, const void*) {
  if ((match->matchFlags & kSearchMatch) == 0) return 0;
  auto* ctx = static_cast<ViewAddContext*>(context);
  // Every note is added and checked: room for them all in the index, once,
  // at the first (unchecked ones are indexed together when first needed).
  if (ctx->everyMatch && !ctx->unchecked && ctx->collection->count == ctx->startCount)
    ReserveCollectionEntries(ctx->collection, std::min(match->candidates, ctx->collection->maxToAdd));
  ctx->identity.note = match->originator.unid;
  ctx->noteId = match->id;
  return AddViewDocument(ctx, 0, 0);
}

Status BuildFromFullText(ViewAddContext* ctx, const char* query) {
  FtSearchHandle search = 0;
  if (Status s = FtSearchGet(&search); s != 0) return s;
  MemHandle table = 0;
  Status s = FtSearch(ctx->database, search, query, kFtResultsAsTable, 0, &table);
  FtSearchRelease(search);
  if (s != 0 || table == 0) return s;
  ReserveCollectionEntries(ctx->collection, IdTableCount(table));
  NoteId id = 0;
  for (bool more = IdTableScan(table, true, &id); more && s == 0; more = IdTableScan(table, false, &id))
    s = AddViewDocument(ctx, id, 0);
  MemFree(table);
  return StopToZero(s);
}

// A view's note id from a universal id's text, its name or its folder
// alias; a view flagged as hidden from this use is refused.
Status ResolveView(KeldoSession* session, DbHandle db, const char* source, NoteId* view) {
  Status s = lib::kMissing;
  Unid unid;
  if (IsHexUnid(source) && ParseUnid(&unid, source, false, false, false) != 0) s = NoteIdFromUnid(db, unid, view);
  if (s != 0) {
    s = LookupViewByTitle(db, source, kViewNotePattern, view);
    if (s != 0) LogMessage(s, "Failed to find '%s' view", source);
  }
  for (const FolderAlias& alias : kFolderAliases) {
    if (s == 0) break;
    if (AsciiEqualNoCase(source, alias.name)) s = LookupViewByTitle(db, alias.folder, kViewNotePattern, view);
  }
  if (s == 0) {
    NoteHandle note = 0;
    s = NoteOpen(db, *view, 0, &note);
    if (s == 0) {
      char flags[16] = {};
      ItemGetText(note, "$Flags", flags, sizeof flags);
      const bool refused = NoteGetClass(note) != note_class::kView || std::strpbrk(flags, "G^") != nullptr;
      NoteClose(note);
      if (refused) return lib::kViewRefused;
    }
  }
  if (s != 0) LogMessage(s, "%s: View '%s' not found", SessionLabel(session), source);
  return s;
}

// The view's document rows, counted up to `most`.
std::uint32_t CountDocumentRows(ViewIndexHandle index, std::uint32_t most) {
  ViewPosition position = ViewFirstPosition();
  std::uint32_t count = 0;
  std::uint16_t signal = kSignalMore;
  for (bool first = true; (signal & kSignalMore) != 0 && count < most; first = false) {
    MemHandle buffer = 0;
    std::uint32_t returned = 0;
    signal = 0;
    const Status s = ViewIndexReadEntries(index, &position, first ? view_nav::kCurrent : view_nav::kNext, first ? 0 : 1,
                                          view_nav::kNext, 0xFFFFFFFFu, view_read::kNoteId, &buffer, &returned, &signal);
    if (s == 0 && buffer != 0) {
      MemLockGuard lock(buffer);
      const auto* ids = lock.as<const std::uint8_t>();
      for (std::uint32_t i = 0; i < returned && count < most; ++i)
        if ((GetU32(ids, 4 * i) & kCategoryRow) == 0) ++count;
    }
    if (buffer != 0) MemFree(buffer);
    if (s != 0 || returned == 0) break;
  }
  return count;
}

// Late binding: one view-range entry for the view's documents. The entry
// owns the index from then on; otherwise it is closed here.
Status BindLate(ViewAddContext* ctx, const char* view, ViewIndexHandle index, NoteId threadNoteId,
                const char* options) {
  KeldoCollection* c = ctx->collection;
  c->entriesProcessed = 0;
  ViewPosition position = ViewFirstPosition();
  MemHandle buffer = 0;
  std::uint32_t returned = 0;
  std::uint16_t signal = 0;
  const Status s = ViewIndexReadEntries(index, &position, view_nav::kCurrent, 0, view_nav::kNext, 1, view_read::kUnid,
                                        &buffer, &returned, &signal);
  if (s == 0 && returned != 0 && buffer != 0) {
    MemLockGuard lock(buffer);
    std::memcpy(&ctx->identity.note, lock.get(), sizeof(Unid));
  }
  if (buffer != 0) MemFree(buffer);
  if (s != 0 || returned == 0 || c->maxToAdd == 0) {
    ViewIndexClose(index);
    return s != 0 ? s : (returned == 0 ? st::kNotFound : walk::kStop);
  }
  char form[kOptionValueMax + 1] = {};
  GetOption(options, "RestrictToForm=", form);
  form[63] = '\0';
  // Only document rows count, as Count counts documents.
  const std::uint32_t documents = CountDocumentRows(index, c->maxToAdd);
  const std::uint32_t batch = c->maxToAdd == kNoLimit ? 0 : c->maxToAdd;
  InitViewCollectionEntry(NewCollectionEntry(c), c, ctx->identity, index, documents, batch, threadNoteId, form, view);
  return 0;
}

// Adds the rows of one read (mask 0x86) that are documents.
Status AddRows(ViewAddContext* ctx, const std::uint8_t* rows, std::uint32_t returned) {
  for (std::uint32_t i = 0; i < returned; ++i) {
    const std::uint8_t* row = rows + i * kRowSize;
    if ((GetU16(row, 16) & note_class::kDocument) == 0) continue;
    std::memcpy(&ctx->identity.note, row, sizeof(Unid));
    if (Status s = AddViewDocument(ctx, 0, GetU16(row, 18)); s != 0) return s;
  }
  return 0;
}

Status AddThread(ViewAddContext* ctx, ViewIndexHandle index, NoteId threadNoteId) {
  ViewPosition root;
  if (Status s = FindThreadRoot(index, threadNoteId, &root); s != 0) return s;
  MemHandle buffer = 0;
  std::uint32_t returned = 0;
  std::uint16_t signal = 0;
  ViewPosition at = root;
  Status s = ViewIndexReadEntries(index, &at, view_nav::kCurrent, 0, view_nav::kCurrent, 1, kRowMask, &buffer, &returned,
                                  &signal);
  if (s == 0 && buffer != 0) {
    MemLockGuard lock(buffer);
    s = AddRows(ctx, lock.as<const std::uint8_t>(), returned);
  }
  if (buffer != 0) MemFree(buffer);
  if (s != 0) return s;
  return ReadThreadRows(index, root, kRowMask,
                        [ctx](const std::uint8_t* rows, std::uint32_t n) { return AddRows(ctx, rows, n); });
}

// The view's rows from the first (or from the key's first match), `count`
// of them.
Status AddViewRows(ViewAddContext* ctx, ViewIndexHandle index, ViewPosition position, std::uint32_t count) {
  ReserveCollectionEntries(ctx->collection, count != 0xFFFFFFFFu ? count : ViewIndexCount(index));
  std::uint16_t signal = kSignalMore;
  for (bool first = true; (signal & kSignalMore) != 0 && count > 0; first = false) {
    MemHandle buffer = 0;
    std::uint32_t returned = 0;
    signal = 0;
    Status s = ViewIndexReadEntries(index, &position, first ? view_nav::kCurrent : view_nav::kNext, first ? 0 : 1,
                                    view_nav::kNext, count, kRowMask, &buffer, &returned, &signal);
    if (s == 0 && buffer != 0) {
      MemLockGuard lock(buffer);
      s = AddRows(ctx, lock.as<const std::uint8_t>(), returned);
    }
    if (buffer != 0) MemFree(buffer);
    if (s != 0) return s;
    if (returned == 0) break;
    if (count != 0xFFFFFFFFu) count -= returned < count ? returned : count;
  }
  return 0;
}

Status BuildFromView(KeldoSession* session, ViewAddContext* ctx, const char* source, const char* key,
                     NoteId threadNoteId, bool late, const char* options) {
  NoteId view = 0;
  if (Status s = ResolveView(session, ctx->database, source, &view); s != 0) return s;
  ViewIndexHandle index = 0;
  if (Status s = ViewIndexOpen(ctx->database, ctx->database, view, 0, &index); s != 0) return s;
  if (late) return BindLate(ctx, source, index, threadNoteId, options);
  Status s = 0;
  if (HasText(key) && AsciiEqualNoCase(key, kThreadKey) && threadNoteId != 0) {
    s = AddThread(ctx, index, threadNoteId);
  } else if (HasText(key)) {
    ViewPosition position = ViewFirstPosition();
    std::uint32_t matches = 0;
    s = ViewIndexFindByName(index, key, 0, &position, &matches);
    if (s == 0) s = AddViewRows(ctx, index, position, matches);
  } else {
    s = AddViewRows(ctx, index, ViewFirstPosition(), 0xFFFFFFFFu);
  }
  ViewIndexClose(index);
  // A key or thread that is not there adds nothing and is no failure.
  if ((s & kStatusMask) == st::kNotFound) return 0;
  return s;
}

// A note's UNID into the identity.
bool ReadUnid(ViewAddContext* ctx, NoteHandle note) {
  OriginatorId originator;
  if (NoteGetHeader(note, NoteMember::Originator, &originator) != 0) return false;
  ctx->identity.note = originator.unid;
  return true;
}

// Skipping opens the note: a document that does not open is no document.
// true when the document is to be passed over.
bool PassOver(ViewAddContext* ctx, NoteId noteId) {
  KeldoCollection* c = ctx->collection;
  if (noteId == 0 && ctx->skipLeft == 0 && ctx->maxToInclude == 0) return false;
  NoteHandle note = 0;
  const Status s = noteId != 0 ? NoteOpen(ctx->database, noteId, 0, &note)
                               : NoteOpenByUnid(ctx->database, ctx->identity.note, 0, &note);
  if (s != 0) return true;
  const bool read = noteId == 0 || ReadUnid(ctx, note);
  NoteClose(note);
  if (!read) return true;
  ++c->entriesProcessed;
  if (ctx->skipLeft == 0) return false;
  --ctx->skipLeft;
  return true;
}

}  // namespace

Status AddViewDocument(ViewAddContext* ctx, NoteId noteId, std::uint16_t indentLevel) {
  KeldoCollection* c = ctx->collection;
  if (ctx->startCount > c->count || c->count - ctx->startCount >= c->maxToAdd || c->count >= c->maxDocs)
    return walk::kStop;
  if (ctx->maxToInclude != 0 && c->count >= ctx->maxToInclude) return 0;
  if (PassOver(ctx, noteId)) return 0;
  if (ctx->unchecked || FindCollectionEntryByUnid(c, ctx->identity.note) == nullptr) {
    CollectionEntry* e = InitCollectionEntry(NewCollectionEntry(c), c, &ctx->identity, false);
    e->level = indentLevel;
    e->noteId = ctx->noteId;
  }
  if (ctx->reportInterval != 0 && c->count % ctx->reportInterval == 0) {
    char text[40];
    std::snprintf(text, sizeof text, "Collection now has %ld entries", static_cast<long>(c->count));
    LogMessage(0, "%s", text);
  }
  if (HostUserBreak()) {
    LogMessage(lib::kInvalid, "VORTA: Interrupted by user!");
    return lib::kInvalid;
  }
  return 0;
}

Status BuildCollectionFromView(KeldoSession* session, KeldoCollection* c, DbHandle db, const char* source,
                               const char* key, NoteId threadNoteId, bool fullText, const char* options) {
  if (c == nullptr || db == 0 || source == nullptr) return lib::kInvalid;
  ViewAddContext ctx;
  if (Status s = DbReplicaId(db, &ctx.identity.replica); s != 0) return s;
  ctx.collection = c;
  ctx.database = db;
  ctx.startCount = c->count;
  ctx.skipLeft = c->skipInitial;
  char value[kOptionLongMax + 1];
  ctx.maxToInclude = static_cast<std::uint32_t>(GetOptionLongClamped(options, "MaxToInclude=", value, 0,
                                                                     kMaxToIncludeLimit, 0));
  c->entriesProcessed = 0;
  ctx.reportInterval = DecimalOption(options, "ReportInterval=");
  // "SkipChecks=" is taken and changes nothing: duplicates are always checked.
  char yesNo[kOptionShortMax + 1];
  const bool late = !HasText(key) && GetOptionYesNo(options, "LateBinding=", yesNo, 0) != 0;
  if (fullText && source[0] != '\0') return BuildFromFullText(&ctx, source);
  if (IsSelectionFormula(source)) {
    // A search offers each note of the database once.
    ctx.everyMatch = SelectsAll(source);
    ctx.unchecked = DeferEntryIndex(c);
    // However the search ends, the appends after it are checked again.
    struct DeferralEnd {
      KeldoCollection* c;
      ~DeferralEnd() { EndEntryIndexDeferral(c); }
    } deferralEnd{c};
    return SearchWithSelection(session, db, source, PlatformCallback<&AddSearchMatch>, &ctx);
  }
  return BuildFromView(session, &ctx, source, key, threadNoteId, late, options);
}

}  // namespace vorta
