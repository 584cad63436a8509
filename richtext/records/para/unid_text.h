// Text forms of universal ids and replica ids.
//
// A universal id prints as 32 upper-case hex digits, each 8-byte half high
// word first (w1 w0 w3 w2); a replica id as 16 digits, w1 then w0. The
// parsers also take "*NONE*" (the empty id) and, for universal ids, a JSON
// object whose "@unid" member holds the digits. Parsers never fail loudly:
// 1 when the id was set, 0 otherwise with the output untouched.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"

namespace vorta {

constexpr std::size_t kUnidTextSize = 33;     // 32 digits and the terminator
constexpr std::size_t kReplicaTextSize = 17;  // 16 digits and the terminator

std::uint32_t ParseUnid(Unid* out, const char* text, bool allowEmpty, bool allowNone,
                        bool allowJson);
std::uint32_t ParseReplicaId(ReplicaId* out, const char* text, bool allowEmpty, bool allowNone);

// Each fills `buffer` (kUnidTextSize bytes) with 32 zeros first, then the
// id's digits when there is one. Null only for a null buffer.
char* FormatUnid(const Unid* unid, char* buffer);
// The universal id of an open note (its originator id).
char* FormatNoteUnid(NoteHandle note, char* buffer);
// The universal id of the note with that id; zeros when it cannot be had.
char* FormatUnidOfNoteId(DbHandle db, NoteId noteId, char* buffer);
// 16 digits into a kReplicaTextSize buffer; zeros for a null id.
char* FormatReplicaId(const ReplicaId* replica, char* buffer);

}  // namespace vorta
