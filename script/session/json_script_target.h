// The document a session's JSONScript calls work on, kept open from one call
// to the next: a call that names the same database and note as the call
// before it takes the handles as that call saved them, instead of opening
// the database and reading the note afresh. With them goes the item the
// JSON-RPC service made over the note's field, when the call's requests left
// it as a fresh item would be but for its records: the next run goes on
// from those records instead of reading and walking the field again.
#pragma once

#include <string>

#include "platform/core/ids.h"

namespace vorta {

struct KeldoSession;
class RSXBase;

// The database and note a call names, as its arguments give them.
struct JsonScriptName {
  std::string server;
  std::string path;
  std::string id;
  bool operator==(const JsonScriptName&) const = default;
};

// The handles the last call kept, when they are for `name` and still what
// an open would give: the path opens the same file, nothing changed the
// note in memory since its save, and the file holds the note as saved (no
// save through another handle or process came in between). Otherwise the
// kept handles are closed and false is answered. Taken handles are the
// caller's; the kept item is on offer to the call's run.
bool TakeJsonScriptTarget(KeldoSession* session, const JsonScriptName& name, DbHandle* db, NoteHandle* note);
// The note of the call about to run its requests: items over it may be
// carried to the next call.
void BeginJsonScriptRun(KeldoSession* session, NoteHandle note);
// The end of a call: with `keep` (its note was just saved) the handles, and
// the item the run carried, stay for the next call; otherwise they are
// closed. Without a session object nothing is kept.
void FinishJsonScriptCall(KeldoSession* session, JsonScriptName name, DbHandle db, NoteHandle note, bool keep);
// Closes what is kept (the session's end, before its objects go).
void DropJsonScriptTarget(KeldoSession* session);

// The item on offer to a JSON-RPC run over `note` of the running call (null
// when none); taken, it is the run's.
RSXBase* TakeCarriedJsonItem(KeldoSession* session, NoteHandle note);
// A run's item over `note`, to go with the note to the next call: false
// (nothing kept) unless `note` is the running call's.
bool CarryJsonItem(KeldoSession* session, NoteHandle note, RSXBase* item);

}  // namespace vorta
