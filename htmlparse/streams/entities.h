// The HTML character entities: names to code points for the lexer, code
// points back to names for the printers, the named entity of a character of
// platform text for the renderer, and the references of the characters of
// symbol faces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace vorta {

struct EntityDef {
  const char* name;
  std::uint32_t code;
};

// The 252 entities of HTML 4.01 in the order of its three sets; "nbsp" has
// the code of a space.
extern const std::span<const EntityDef> kEntityTable;

constexpr std::uint32_t kEntityBuckets = 797;

// Fills the name hash (idempotent) / empties it.
void InitEntities();
void FreeEntities();
std::uint32_t EntityHash(std::string_view name);
// The row of a name (case-sensitive), or null. Fills the hash when needed.
const EntityDef* LookupEntity(std::string_view name);
// "&#x41" and "&#65" give the number, "&name" the entity's code; 0 when
// unknown or when no digits follow.
std::uint32_t EntityCode(std::string_view text);
// Whether HTML reads the name (without "&") also without a ";", and the
// code of such a name (its capital forms too); 0 for another name.
bool IsLegacyEntityName(std::string_view name);
std::uint32_t LegacyEntityCode(std::string_view name);
// The characters of a named reference of HTML's whole table, the name
// without "&" and ";": how many (1 or 2) it stands for, 0 for no such name.
int NamedReferenceChars(std::string_view name, char32_t chars[2]);
// The first name with this code, or null.
const char* EntityName(std::uint32_t code);

// The entity whose platform text equals the character's bytes (a single
// byte also matches a row written as 0x01 and that byte), or null. When
// `numeric` is given it receives "#" and the decimal code, or an empty text.
const char* FindEntityForChars(std::string_view chars, char* numeric, std::size_t numericSize);

// The reference (without "&" and ";") of a byte of symbol table 1 to 5, the
// named form when asked and known; "nbsp" for an unlisted space when the
// named form is asked; null otherwise.
const char* SymbolFontEntity(std::uint8_t byte, std::uint16_t table, bool preferNamed);

}  // namespace vorta
