// Finders of design notes by kind: each passes its kind's note class and
// design-flag pattern to the platform's design-note lookup.
//
// Every finder answers 1 when a design note of that name is found, storing
// its note id when `out` is given, and 0 otherwise (`out` untouched).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

struct KeldoSession;

// The strict form pattern: no subforms, pages, resources, framesets,
// XPages, themes or working copies.
inline constexpr const char* kFormNotePattern = "-FQMUGXWy#i:|@0nK;g~%z^";

std::uint32_t FindXspDesignNote(KeldoSession* session, DbHandle db, const char* name, NoteId* out);
std::uint32_t FindFileResourceNote(KeldoSession* session, DbHandle db, const char* name, NoteId* out);
std::uint32_t FindFormNote(KeldoSession* session, DbHandle db, const char* name, NoteId* out);
std::uint32_t FindCodeLibraryNote(KeldoSession* session, DbHandle db, const char* name, NoteId* out);
// Client-side JavaScript libraries with `clientSide` non-zero, server-side
// ones (".jss") otherwise.
std::uint32_t FindScriptLibraryNote(KeldoSession* session, DbHandle db, const char* name, NoteId* out,
                                    std::uint32_t clientSide);
// Pages.
std::uint32_t FindDesignNoteW(KeldoSession* session, DbHandle db, const char* name, NoteId* out);
// Shared fields, by name and class alone.
std::uint32_t FindClass1024DesignNote(KeldoSession* session, DbHandle db, const char* name, NoteId* out);
std::uint32_t FindStyleSheetNote(KeldoSession* session, DbHandle db, const char* name, NoteId* out);
// Subforms.
std::uint32_t FindDesignNoteU(KeldoSession* session, DbHandle db, const char* name, NoteId* out);
std::uint32_t FindThemeNote(KeldoSession* session, DbHandle db, const char* name, NoteId* out);
std::uint32_t FindViewNote(KeldoSession* session, DbHandle db, const char* name, NoteId* out);

// The design-flag pattern of views: no folders and no private views of
// another kind.
inline constexpr const char* kViewNotePattern = "-G40^";

// Every lookup of a view by its title: the view of `title` (as the script
// or the caller's options wrote it, in the host set) among the views whose
// design flags match `pattern` (null: any). Titles are kept in the
// platform's set, as the other design titles are; the name goes into it
// here, once. 0 with *out set, else the lookup's status (*out untouched).
Status LookupViewByTitle(DbHandle db, std::string_view title, const char* pattern, NoteId* out);

}  // namespace vorta
