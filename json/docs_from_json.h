// JSON text into documents: one open note updated from the object that
// names it, existing documents updated by their "@unid", new documents
// made one per object, and one new document whose HTML members become rich
// text and may run JSON-RPC scripts against it.
//
// Source kinds 1 (file), 2 (URL), 3 (inline text) and 4 (body context) all
// take the text as JSON; any other kind, a missing text, text that is not
// JSON, or a missing database gives lib::kInvalid. Otherwise a call answers
// the first failure it met (a member refused or not written, a note that
// did not open, save or come into being), or 0. Members are looked up
// without regard to case; "@" members are not written, except "@form"
// (the item "form"). "ChildOf=" names the path (".", "/" or "\") from the
// root to the documents; a part that is not found is passed over.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

struct KeldoSession;
class KeldoRTItem;

// The note (the item's own when it holds one) from its object: the one
// whose "@unid" is the note's universal id, else, when no object has an
// "@unid", the root object. lib::kMissing (1028) when there is none.
// AllowNewItems=No refuses members the note has no item for. Saved when
// something was written: through the item (UpdateItemNote) when given,
// else updated. The note stays open.
Status UpdateDocumentFromJSON(KeldoSession* session, KeldoRTItem* item, DbHandle db, NoteHandle note,
                              std::uint16_t sourceKind, const char* json, const char* options);
// Each object with a string "@unid" of 32 hexadecimal digits updates that
// document (others are passed over); AllowNewItems= as above.
// lib::kMissing when no object names a document.
Status UpdateDocsByUnidFromJSON(KeldoSession* session, DbHandle db, std::uint16_t sourceKind, const char* json,
                                const char* options);
// One new document per object with members that wrote an item; Form=
// (at most 131 characters) names the form of those without a "Form" item.
// *count (may be null) receives the number saved; lib::kMissing when
// there is none and nothing failed.
Status AddDocsFromJSON(KeldoSession* session, DbHandle db, std::uint16_t sourceKind, const char* json,
                       const char* options, std::uint32_t* count);
// One new document from the first object. A member {"type": "html" or
// "richtext", "content": ..., "script": ...} becomes rich text, and its
// "script" (a JSON-RPC request or batch) runs on that item; *unid (may be
// null) receives the saved document's universal id. lib::kMissing when
// the first document has no members.
Status CreateDocumentFromJSON(KeldoSession* session, DbHandle db, std::uint16_t sourceKind, const char* json,
                              const char* options, Unid* unid);

}  // namespace vorta
