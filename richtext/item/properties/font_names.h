// The item's font table as texts: the list of its faces and a face's id
// (added to the note's fonts when missing).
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

}  // namespace vorta
