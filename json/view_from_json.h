// A view design made from one JSON record: one column per usable member
// (strings, numbers, true/false and arrays), each showing the item of the
// member's name under a label made from it, sorted (and with Cats=
// categorised) on a key column, selecting the documents of one form.
#pragma once

#include "platform/core/ids.h"
#include "platform/core/status.h"

struct cJSON;

namespace vorta {

struct KeldoSession;

// Options: ChildOf= (the path to the record; an array gives its first
// element), Form=, Key= (the sorted column's item name, else the first),
// Cats= (above 0: the key column categorised), TitleFont=, ColumnFont=
// and Font=. A member name that is not a plain item name (letters, digits,
// "_", "$", "."; first a letter, "_" or "$") is never compiled: its column
// shows "Item%d". 0 when the view was made, or when a view of the name
// exists already (logged, left as it is); lib::kInvalid without session,
// database, name or root; lib::kMissing for a record without a usable
// member; else the first failing step's status, the note discarded.
Status JsonToView(KeldoSession* session, DbHandle db, const char* viewName, const cJSON* root, const char* options);

}  // namespace vorta
