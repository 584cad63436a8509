// Stripping a note of its form's fields and form-description items, before
// a form's design note is rebuilt.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

struct KeldoSession;

// Options: RemoveFields='Yes' removes the items of every field named in
// $Fields, $Fields_StoredForm and $Fields_StoredSubform1 to 24, each with
// its "$<field>_O" items (with `keepMailFields` the mail fields Body,
// Subject, From, ... stay). The form-description items ($Body, $Info,
// $Flags, $TITLE, the "_StoredForm" and "_StoredSubform<n>" copies, the
// scripts and actions) always go. Form= writes a Form item when the note
// has none. Result: 0, or the first failure other than an absent item.
Status RemoveFields(KeldoSession* session, NoteHandle note, const char* options,
                    std::uint32_t keepMailFields);

}  // namespace vorta
