// View indexes: the documents a view shows, in view order.
//
// An index is built from the view note when it is opened and again at each
// update: the documents (note class 1) that the view's "$Formula"
// selection selects (none or an empty one: every document), each with the
// value of the view's first sorted column as its key. The sorted column is
// the one "$Collation" names, else the first column of "$ViewFormat" with
// the sorted flag; its value is its formula's result, or else its item
// read as text (list entries joined by ";"). Entries are sorted by that key
// with case ignored (descending when the collation or the column says so),
// documents of equal keys in note-id order; a view with no sorted column
// keeps note-id order.
//
// The special note id kDesignCollection opens the design collection: every
// design note, ordered by note id, keyed by its first "$TITLE" entry.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

using ViewIndexHandle = std::uint16_t;  // 0 = none

constexpr NoteId kDesignCollection = 0xFFFF0020u;
// The read signal while entries remain after those returned.
constexpr std::uint16_t kSignalMore = 0x20;

// Opens the index of the view note `viewNote` of `viewDb` over the
// documents of `dataDb` (the same database for a local view).
Status ViewIndexOpen(DbHandle viewDb, DbHandle dataDb, NoteId viewNote, std::uint32_t flags,
                     ViewIndexHandle* out);
// Builds the index again from the view note and the documents as they are
// now. On the design collection it never fails.
Status ViewIndexUpdate(ViewIndexHandle index);
Status ViewIndexClose(ViewIndexHandle index);

// Number of entries.
std::uint32_t ViewIndexCount(ViewIndexHandle index);
// Reads up to `capacity` note ids from entry *position (1 is the first) on
// into `ids`; *position moves past them, *returned gets their number and
// *signal kSignalMore when entries remain. kNotFound (1028) when *position
// is past the last entry.
Status ViewIndexRead(ViewIndexHandle index, std::uint32_t* position, std::uint32_t capacity, NoteId* ids,
                     std::uint32_t* returned, std::uint16_t* signal);
// The first entry whose key equals `key` (case ignored) and the number of
// entries with that key; kNotFound when none has it.
Status ViewIndexFindByKey(ViewIndexHandle index, std::string_view key, std::uint32_t flags,
                          std::uint32_t* position, std::uint32_t* matches);

}  // namespace vorta
