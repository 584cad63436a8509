#include "foundation/elements/names/default_form.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "foundation/base/status.h"
#include "foundation/data/database.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/platform_set.h"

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

Status GetDatabaseTitle(DbHandle db, char* out) {
  if (db == 0 || out == nullptr) return lib::kInvalid;
  out[0] = '\0';
  // A title may be longer than the part kept: read it whole, then cut.
  std::string title(1024, '\0');
  Status status = DbTitle(db, title.data(), title.size());
  if (status != 0) return status;
  title.resize(std::min(std::strlen(title.c_str()), title.find(',')));
  std::size_t kept = 0;
  while (kept < title.size()) {
    const std::size_t next = kept + TextCharLength(std::string_view(title).substr(kept));
    if (next >= kDatabaseTitleSize) break;
    kept = next;
  }
  title.resize(kept);
  std::memcpy(out, title.c_str(), title.size() + 1);
  return 0;
}

}  // namespace vorta
