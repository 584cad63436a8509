// richtext/records/chain/fonts/:
// The note's font table: the "$Fonts" item read into the item's table and
// written back, a stored font-table record as a list of faces, and the faces
// of another note or of a copied record merged in, with the session's
// renumbering of face ids.
//
// The font table of a note: the "$Fonts" item, one font-table record
// (SigFontTable) that maps face ids to face names, kept in three places.
//
// The connected item's FontTable holds the eight standard faces and, from
// entry 8 on, at most 246 faces of "$Fonts". Faces can be looked up (and
// added) by name, and the faces of another note or of a font-table record
// met while copying merged in; a merge fills the session's FaceRemapTable
// with the source ids that must be renumbered.
//
// Stored record: signature, length (header and faces), face count, then per
// face its id, family byte and a 32-byte NUL-terminated name. The item value
// starts with its type word, so the record starts 2 bytes in.
//
// "$Fonts" is never deleted before its replacement is in the note: a failed
// write leaves the note's list, and the item's table, as they were.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"
#include "richtext/records/chain/core/item_state.h"

namespace vorta {

constexpr char kFontsItem[] = "$Fonts";
constexpr std::uint16_t kFontsHeaderSize = 6;
constexpr std::uint16_t kFontsFaceSize = 34;
constexpr std::uint16_t kFontsTableFaces = 246;  // faces of "$Fonts" the item's table holds
constexpr std::uint8_t kFirstNoteFace = 5;       // ids 0 to 4 are the standard faces

// Loads the note's "$Fonts" into the item's table: 0 (none: the standard
// faces only), lib::kInvalid for a "$Fonts" that is not rich text, or the look-up status.
Status LoadFontTable(ItemBase* item);

// Fills the item's table from a stored font-table record (at most
// `available` bytes of it are read), or resets it to the standard faces for
// a null record. Always 0.
Status ParseFontTable(ItemBase* item, const std::uint8_t* record, std::uint32_t available = 0xFFFFFFFFu);

// The face id of a face name, added to "$Fonts" when missing; 0 when it
// cannot be had (no memory, a failed write, the 255 ids used up). "$Fonts"
// changes as the item's own change, so the item's records still match.
std::uint32_t FontIdForFace(ItemBase* item, const char* face, std::uint8_t family);

// Merges the source note's "$Fonts" into the item's note.
Status MergeFontTableFromNote(ItemBase* item, NoteHandle source);
// Merges one stored font-table record of `length` bytes into the item's note.
Status MergeFontTableRecord(ItemBase* item, const std::uint8_t* record, std::uint16_t signature,
                            std::uint32_t length);

// A face name as the lookup compares it: letters (of any script), digits
// and blanks, up to a line break, at most 31 bytes of whole characters
// (written NUL-terminated into out[32]).
void NormalizeFaceName(const char* face, char out[32]);

}  // namespace vorta
