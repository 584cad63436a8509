// The form a collection export renders a document with: its open design
// note, its background colour and whether it has a background image,
// looked up once per database and kept in the slot's form cache.
#pragma once

#include <cstddef>

#include "platform/core/ids.h"

namespace vorta {

class KeldoCollection;

constexpr std::size_t kFormNoteIdTextSize = 32;

// The open form note for `formName` in the current slot's database (0 when
// there is none): first `formName` + `suffix`, then `formName`; the
// collection's forced form name, when set, takes the place of both ("*" in
// it stands for `formName`; a universal id opens that note). colourOut (8
// bytes or more, may be null) gets "#ffffff" first, then the form's colour,
// empty when no form is found. formNoteIdOut (kFormNoteIdTextSize bytes,
// may be null) gets the form's note id in decimal when the form has a
// background image and was opened by this call.
//
// With `db` the form is first searched there directly: that note is the
// caller's to close. Cached notes stay open until the collection's
// databases are closed.
NoteHandle ResolveFormBackgroundColor(KeldoCollection* collection, const char* formName, const char* suffix,
                                      char* colourOut, char* formNoteIdOut, DbHandle db);
NoteHandle ResolveFormBackgroundColorDefault(KeldoCollection* collection, const char* formName, const char* suffix,
                                             char* colourOut, char* formNoteIdOut);

// Whether the note is one of the current slot's cached forms (not the
// caller's to close).
bool IsCachedFormNote(const KeldoCollection* collection, NoteHandle form);

}  // namespace vorta
