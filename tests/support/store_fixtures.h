// Test support: store changes a test makes to set up its case, which the
// library itself never makes: a database's title, its special notes, a
// note's encryption mark.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

Status DbSetTitle(DbHandle db, std::string_view title);
// The note of a selector (kSpecialDefaultForm, kSpecialIconNote, ...); id 0
// removes it. The design collection's selector is refused.
Status DbSetSpecialNote(DbHandle db, std::uint32_t selector, NoteId id);
// Marks a note for encryption (or clears the mark; a note whose sealed
// items are still encrypted must be decrypted first).
Status NoteSetEncryption(NoteHandle note, bool encrypt);

}  // namespace vorta
