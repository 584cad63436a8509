/*
 * Fills a font table and looks faces up by id; ids may repeat and the first entry with an id wins,
 * so the order of adding decides which name is found.
 */
#include "foundation/elements/fonts/font_table.h"

#include <cstring>

namespace vorta {

void InitStandardFaces(FontTable& table) {
  struct Standard {
    std::uint8_t id;
    const char* name;
  };
  // Id 4 is found as "Default Monospace", not "COURIER", because that row comes first.
  static constexpr Standard kStandard[] = {
      {0, "Default Serif"},
      {1, "Default Sans Serif"},
      {2, "Default MultiLingual"},
      {4, "Default Monospace"},
      {3, "Default User Interface"},
      {4, "COURIER"},
      {0, "Roman"},
      {1, "Swiss"},
  };
  table.count = 0;
  for (const Standard& s : kStandard) AddFontFace(table, s.id, 0, s.name);
}

bool AddFontFace(FontTable& table, std::uint8_t id, std::uint8_t family, const char* name) {
  if (table.count >= kFontTableSize) return false;
  FontFace& face = table.faces[table.count++];
  face.id = id;
  face.family = family;
  // The zero fill and the copy of at most 31 characters keep a NUL at the end of the name.
  face.name.fill('\0');
  if (name != nullptr) std::strncpy(face.name.data(), name, kFontFaceNameSize - 1);
  return true;
}

std::size_t FontNameForId(const FontTable* table, std::uint8_t id, std::span<char> out) {
  if (table == nullptr || out.empty()) return 0;
  const std::size_t count = table->count < kFontTableSize ? table->count : kFontTableSize;
  for (std::size_t i = 0; i < count; ++i) {
    const FontFace& face = table->faces[i];
    if (face.id != id) continue;
    const char* name = face.name.data();
    std::size_t length = strnlen(name, kFontFaceNameSize);
    while (length > 0 && *name == ' ') {
      ++name;
      --length;
    }
    // A longer name is cut to leave room for the NUL; a one-byte buffer gets just the NUL and the
    // result is 0.
    if (length >= out.size()) length = out.size() - 1;
    std::memcpy(out.data(), name, length);
    out[length] = '\0';
    return length;
  }
  return 0;
}

}  // namespace vorta
