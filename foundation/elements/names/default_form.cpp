#include "foundation/elements/names/default_form.h"

#include <cstring>

#include "foundation/base/status.h"
#include "foundation/data/database.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"

namespace vorta {

Status GetDefaultFormName(DbHandle db, char* out) {
  if (db == 0 || out == nullptr) return lib::kInvalid;
  out[0] = '\0';
  NoteId id = 0;
  Status status = DbSpecialNote(db, kSpecialDefaultForm, &id);
  if (status != 0) return status;
  NoteHandle note = 0;
  status = NoteOpen(db, id, 0, &note);
  if (status != 0) return status;
  ItemGetTextJoined(note, "$TITLE", out, kDefaultFormNameSize, ',');
  if (char* comma = std::strchr(out, ',')) *comma = '\0';
  return NoteClose(note);
}

Status GetDefaultFormNameByPath(KeldoSession* session, const char* server, const char* path,
                                char* out) {
  if (path == nullptr || *path == '\0' || out == nullptr) return lib::kInvalid;
  out[0] = '\0';
  DbHandle db = 0;
  Status status = OpenDatabaseByName(session, server, path, &db);
  if (status != 0) return status;
  status = GetDefaultFormName(db, out);
  DbClose(db);
  return status;
}

}  // namespace vorta
