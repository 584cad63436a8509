// An item's font table: the faces that the face byte of a font id names.
//
// Entries keep the face-entry layout of the "$Fonts" record: face id,
// family, and a name of at most 31 characters. Entries 0 to 7 are the
// standard faces every item starts with.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vorta {

constexpr std::size_t kFontFaceNameSize = 32;
constexpr std::size_t kFontTableSize = 255;

struct FontFace {
  std::uint8_t id = 0;
  std::uint8_t family = 0;
  std::array<char, kFontFaceNameSize> name{};  // NUL-terminated
};

struct FontTable {
  std::uint16_t count = 0;
  std::array<FontFace, kFontTableSize> faces{};
};

// The eight standard faces with the count 8.
void InitStandardFaces(FontTable& table);
// Adds a face at the end (the name cut to 31 characters); false when full.
bool AddFontFace(FontTable& table, std::uint8_t id, std::uint8_t family, const char* name);

// Writes the name of the first face with that id, leading blanks skipped,
// and returns its length; writes nothing and returns 0 when the id is not
// in the table (or the table is null).
std::size_t FontNameForId(const FontTable* table, std::uint8_t id, std::span<char> out);

}  // namespace vorta
