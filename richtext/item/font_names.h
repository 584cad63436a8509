// The item's font table as texts: the list of its faces, a face's id (added
// to the note's fonts when missing) and the font table of an RTF document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vorta {

class KeldoRTItem;

// Every face name in table order, joined by "," (leading blanks kept).
std::string FontFaceList(const KeldoRTItem* item);

// The font id of a face; 0 when the item is not connected.
std::uint32_t LookupFontId(KeldoRTItem* item, const char* face);

// The RTF font table: the fixed entries f0 to f2 for the standard faces, a
// Wingdings entry when `wingdings` is given (which receives its number),
// then one entry per face after the standard ones.
std::string WriteRtfFontTable(const KeldoRTItem* item, std::uint16_t* wingdings);

}  // namespace vorta
