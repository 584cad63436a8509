// Font names of the item's font table.
#include "richtext/item/properties/font_names.h"

#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/fonts/note_fonts.h"

namespace vorta {

std::string FontFaceList(const KeldoRTItem* item) {
  std::string out;
  if (item == nullptr || item->state == nullptr) return out;
  const FontTable& table = item->state->fontTable;
  for (std::uint16_t i = 0; i < table.count && i < kFontTableSize; ++i) {
    if (i != 0) out += ',';
    out += table.faces[i].name.data();
  }
  return out;
}

std::uint32_t LookupFontId(KeldoRTItem* item, const char* face) {
  if (item == nullptr || item->isConnected == 0 || face == nullptr) return 0;
  return FontIdForFace(item, face, 0);
}

}  // namespace vorta
