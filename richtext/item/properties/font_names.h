// The item's font table as texts: the list of its faces, a face's id
// (added to the note's fonts when missing) and the font table of an RTF
// document.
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

// The RTF font table into `out`: the fixed entries f0 to f2 for the
// standard faces; with `wingdings` given, a Wingdings entry (f3, or the
// number of the table's own Wingdings face, which `wingdings` receives);
// then one entry per face after the eight standard ones, numbered from 5,
// with its family keyword. Always 1.
std::uint32_t WriteRtfFontTable(const KeldoRTItem* item, std::string* out, std::uint16_t* wingdings);

}  // namespace vorta
