// A stored font-table record read into a list of faces and written back,
// for the font-table code of the record layer.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/elements/fonts/font_table.h"
#include "platform/core/ids.h"
#include "platform/core/status.h"
#include "platform/store/core/item.h"

namespace vorta {

struct KeldoSession;

struct FontList {
  std::uint16_t signature = 0;
  std::vector<FontFace> faces;
};

// Reads the header and as many faces as the count says and `available`
// bytes hold. False when not even the header fits.
bool ReadFontList(const std::uint8_t* record, std::uint32_t available, FontList* out);
// Stored length of a list's record.
std::uint32_t FontListLength(const FontList& list);
// Writes the record (header and faces) in stored form; `out` holds
// FontListLength bytes.
void WriteFontList(const FontList& list, std::uint8_t* out);

// The face's name as a view (up to its NUL, at most 31 characters).
std::string_view FaceName(const FontFace& face);
// The index of the first face named `name` (ASCII case ignored), or -1.
int FindFace(const FontList& list, std::string_view name);

// The note's "$Fonts": 0 with the value's list read; lib::kNoItem when absent; lib::kInvalid
// when not rich text; or the look-up status. `item` receives its block.
Status ReadNoteFonts(NoteHandle note, FontList* out, BlockId* item);

// Replaces the note's "$Fonts" by the list (append first, delete after),
// the record built in a pooled block of the session: lib::kNoMemory without one.
Status WriteNoteFonts(KeldoSession* session, NoteHandle note, const FontList& list);

}  // namespace vorta
