// Finding and opening a view's design note (OpenViewByName).
#include <cstring>
#include <string>

#include "foundation/data/database.h"
#include "foundation/data/design_lookup.h"
#include "foundation/base/session.h"
#include "platform/core/log.h"
#include "platform/store/lookup/design.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"

namespace vorta {

namespace {

constexpr std::size_t kViewTitleMax = 255;

const char* ProductName(const KeldoSession* session) {
  return session->productName[0] != '\0' ? session->productName : "Vorta";
}

// The plain lookup (when asked), the view lookup, then the name with its
// ";" turned into "," one at a time from the left, each change kept.
Status LookupViewByName(DbHandle db, const char* name, bool plainFirst, NoteId* id) {
  Status status = lib::kMissing;
  if (plainFirst) {
    status = LookupViewByTitle(db, name, nullptr, id);
    if (status == st::kOk) return status;
  }
  status = LookupViewByTitle(db, name, kViewNotePattern, id);
  if (status == st::kOk) return status;
  std::string variant(name);
  for (std::size_t at = variant.find(';'); at != std::string::npos; at = variant.find(';', at + 1)) {
    variant[at] = ',';
    status = LookupViewByTitle(db, variant, kViewNotePattern, id);
    if (status == st::kOk) return status;
  }
  return status;
}

void FillUnid(NoteHandle note, Unid* unid) {
  if (unid == nullptr) return;
  OriginatorId originator;
  if (NoteGetHeader(note, NoteMember::Originator, &originator) == st::kOk) *unid = originator.unid;
}

void LogRetrievedTitle(NoteHandle note, const char* name) {
  char title[kViewTitleMax + 1] = {};
  ItemGetText(note, "$TITLE", title, sizeof title);
  if (name == nullptr || *name == '\0') {
    LogMessage(0, "DBG: viewname blank and viewname_retrieved '%s'", title);
  } else if (std::strcmp(name, title) == 0) {
    LogMessage(0, "DBG: viewname and viewname_retrieved identical: '%s'", title);
  } else {
    LogMessage(0, "DBG: viewname '%s' differs from viewname_retrieved '%s'", name, title);
  }
}

}  // namespace

Status OpenViewByName(KeldoSession* session, DbHandle db, const char* name, Unid* unid,
                      NoteId* noteId, std::uint32_t fillIds, std::uint32_t plainFirst,
                      NoteHandle* out) {
  const bool named = name != nullptr && *name != '\0';
  if (out != nullptr) *out = 0;
  if (session == nullptr || db == 0 || (!named && unid == nullptr && noteId == nullptr)) {
    LogMessage(0, "Attempt to open unnamed or null view failed.");
    return lib::kInvalid;
  }
  Status status = lib::kMissing;
  NoteId id = noteId != nullptr ? *noteId : 0;
  NoteHandle note = 0;

  bool foundByName = false;
  if (named) {
    NoteId found = 0;
    status = LookupViewByName(db, name, plainFirst != 0, &found);
    if (status == st::kOk) {
      foundByName = true;
      status = NoteOpen(db, found, 0, &note);
      if (status == st::kOk && fillIds != 0) {
        FillUnid(note, unid);
        if (noteId != nullptr) *noteId = found;
      }
    }
  }
  if (note == 0 && !foundByName && id != 0) {
    status = NoteOpen(db, id, 0, &note);
    if (status == st::kOk && fillIds != 0) FillUnid(note, unid);
  }
  if (note == 0 && unid != nullptr) {
    status = NoteOpenByUnid(db, *unid, 0, &note);
    if (status == st::kOk) {
      if (fillIds != 0 && noteId != nullptr) *noteId = NoteGetId(note);
      LogRetrievedTitle(note, name);
    }
  }

  if (note == 0) {
    if (named) {
      LogMessage(status, "%s: Unable to find specified view '%s' in database.", ProductName(session),
                 name);
    } else {
      LogMessage(status, "%s: Unable to find view by id in database.", ProductName(session));
    }
    return status;
  }
  if (out != nullptr) {
    *out = note;
  } else {
    NoteClose(note);
  }
  return st::kOk;
}

}  // namespace vorta
