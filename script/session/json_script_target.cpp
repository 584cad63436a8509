#include "script/session/json_script_target.h"

#include "foundation/data/database.h"
#include "platform/core/settings.h"
#include "platform/store/core/db.h"
#include "platform/store/core/note.h"
#include "script/session/rsxsess.h"

namespace vorta {

struct JsonScriptTarget {
  JsonScriptName name;
  DbHandle db = 0;
  NoteHandle note = 0;
  RSXBase* item = nullptr;
  // The note's change stamp right after its save.
  std::uint64_t stamp = 0;
  // The data directory the name was resolved in when the target was kept.
  std::string dataDirectory;
};

namespace {

// The kept target, out of the session's hands.
JsonScriptTarget* Release(RSXRsiSession* object) {
  if (object == nullptr) return nullptr;
  JsonScriptTarget* kept = object->jsonScriptTarget;
  object->jsonScriptTarget = nullptr;
  return kept;
}

// The name was resolved to the database when the target was kept; while the
// data directory is the same and the file at the database's path is the one
// it opened, the name still names it, and it is not resolved again per call.
bool StillCurrent(const JsonScriptTarget& kept) {
  return DataDirectory() == kept.dataDirectory && DbFileUnchanged(kept.db) && NoteChangeStamp(kept.note) == kept.stamp &&
         NoteMatchesStored(kept.note);
}

void DestroyItem(RSXBase* item) {
  if (item != nullptr) item->Destroy(1);
}

// The item goes before the note it works on.
void Close(JsonScriptTarget* kept) {
  if (kept == nullptr) return;
  DestroyItem(kept->item);
  CloseNoteAndDatabase(kept->db, kept->note);
  delete kept;
}

RSXBase* TakeItem(RSXRsiSession* object) {
  if (object == nullptr) return nullptr;
  RSXBase* item = object->carriedJsonItem;
  object->carriedJsonItem = nullptr;
  return item;
}

}  // namespace

bool TakeJsonScriptTarget(KeldoSession* session, const JsonScriptName& name, DbHandle* db, NoteHandle* note) {
  RSXRsiSession* object = SessionObjectOf(session);
  JsonScriptTarget* kept = Release(object);
  if (kept == nullptr) return false;
  if (!(kept->name == name) || !StillCurrent(*kept)) {
    Close(kept);
    return false;
  }
  *db = kept->db;
  *note = kept->note;
  DestroyItem(TakeItem(object));
  object->carriedJsonItem = kept->item;
  delete kept;
  return true;
}

void BeginJsonScriptRun(KeldoSession* session, NoteHandle note) {
  if (RSXRsiSession* object = SessionObjectOf(session)) object->jsonScriptNote = note;
}

void FinishJsonScriptCall(KeldoSession* session, JsonScriptName name, DbHandle db, NoteHandle note, bool keep) {
  RSXRsiSession* object = SessionObjectOf(session);
  Close(Release(object));
  RSXBase* item = TakeItem(object);
  if (object != nullptr) object->jsonScriptNote = 0;
  if (!keep || object == nullptr || note == 0) {
    DestroyItem(item);
    CloseNoteAndDatabase(db, note);
    return;
  }
  // The call opened `db` by this name, or took it from a target that still
  // held: the name names it in the data directory of now.
  object->jsonScriptTarget =
      new JsonScriptTarget{std::move(name), db, note, item, NoteChangeStamp(note), DataDirectory()};
}

void DropJsonScriptTarget(KeldoSession* session) {
  RSXRsiSession* object = SessionObjectOf(session);
  DestroyItem(TakeItem(object));
  Close(Release(object));
  if (object != nullptr) object->jsonScriptNote = 0;
}

RSXBase* TakeCarriedJsonItem(KeldoSession* session, NoteHandle note) {
  RSXRsiSession* object = SessionObjectOf(session);
  return object != nullptr && note != 0 && note == object->jsonScriptNote ? TakeItem(object) : nullptr;
}

bool CarryJsonItem(KeldoSession* session, NoteHandle note, RSXBase* item) {
  RSXRsiSession* object = SessionObjectOf(session);
  if (object == nullptr || note == 0 || note != object->jsonScriptNote) return false;
  DestroyItem(TakeItem(object));
  object->carriedJsonItem = item;
  return true;
}

}  // namespace vorta
