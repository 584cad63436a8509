// Font names of the item's font table.
#include "richtext/item/properties/font_names.h"

#include <algorithm>
#include <cstdio>

#include "platform/text/ascii_case.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/fonts/note_fonts.h"

namespace vorta {

namespace {

constexpr std::uint16_t kStandardFaces = 8;
// The first face written, table index 8, becomes 8 - 3 = f5, so no table face written out is ever
// numbered 3. WriteRtfFontTable relies on this: 3 is both the number of an added Wingdings entry
// and its mark for "none found".
constexpr int kFirstFaceNumberOffset = 3;  // face n of the table is RTF font n - 3
constexpr char kWingdings[] = "Wingdings";

// Only the high four bits pick the family; the low four are masked off, so 0x22 gives \fswiss. A
// value without a case falls to \fnil.
const char* FamilyKeyword(std::uint8_t pitchAndFamily) {
  switch (pitchAndFamily & 0xF0) {
    case 0x10: return "\\froman";
    case 0x20: return "\\fswiss";
    case 0x30: return "\\fmodern";
    case 0x40: return "\\fscript";
    case 0x50: return "\\fdecor";
    default: return "\\fnil";
  }
}

void AppendWingdings(std::string& out, int number) {
  char entry[48];
  std::snprintf(entry, sizeof entry, "{\\f%d\\fnil\\fcharset2 \nWingdings;}", number);
  out += entry;
}

}  // namespace

std::string FontFaceList(const KeldoRTItem* item) {
  std::string out;
  if (item == nullptr || item->state == nullptr) return out;
  const FontTable& table = item->state->fontTable;
  for (std::uint16_t i = 0; i < table.count && i < kFontTableSize; ++i) {
    // The comma goes by the index, not by the text so far, so a face with an empty name still
    // holds its place in the list.
    if (i != 0) out += ',';
    out += table.faces[i].name.data();
  }
  return out;
}

std::uint32_t LookupFontId(KeldoRTItem* item, const char* face) {
  if (item == nullptr || item->isConnected == 0 || face == nullptr) return 0;
  return FontIdForFace(item, face, 0);
}

std::uint32_t WriteRtfFontTable(const KeldoRTItem* item, std::string* out, std::uint16_t* wingdings) {
  if (out == nullptr) return 1;
  *out = "{\\fonttbl{\\f0\\froman Tms Rmn;}{\\f1\\fswiss Helv;}{\\f2\\fmodern Courier;}";
  const FontTable* table = item != nullptr && item->state != nullptr ? &item->state->fontTable : nullptr;
  const std::uint16_t count = table != nullptr ? std::min<std::uint16_t>(table->count, kFontTableSize) : 0;
  if (wingdings != nullptr) {
    *wingdings = kFirstFaceNumberOffset;
    for (std::uint16_t i = kStandardFaces; i < count; ++i) {
      if (AsciiEqualNoCase(table->faces[i].name.data(), kWingdings)) {
        *wingdings = static_cast<std::uint16_t>(i - kFirstFaceNumberOffset);
        break;
      }
    }
    // A match at index 10 sets 7, and the loop below writes that entry in its turn. Without a
    // match the value is still 3 and the entry is added here as f3.
    if (*wingdings == kFirstFaceNumberOffset) AppendWingdings(*out, kFirstFaceNumberOffset);
  }
  for (std::uint16_t i = kStandardFaces; i < count; ++i) {
    const int number = i - kFirstFaceNumberOffset;
    // Symbol character set 2 takes the place of the face's own family and \fcharset0. When the
    // caller passes no `wingdings`, the face gets an ordinary entry.
    if (wingdings != nullptr && *wingdings == number) {
      AppendWingdings(*out, number);
      continue;
    }
    char entry[96];
    std::snprintf(entry, sizeof entry, "{\\f%d%s \\fcharset0 \n%s;}", number, FamilyKeyword(table->faces[i].family),
                  table->faces[i].name.data());
    *out += entry;
  }
  *out += '}';
  return 1;
}

}  // namespace vorta
