// Pieces shared by the item-list and definition-document parsers: the
// character classes, copies, the chunk part in square brackets, the
// identifier rules of each output kind and formula starts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "collection/dataexport/items/export_items.h"

namespace vorta {

// ASCII as the C locale sees it; bytes of a multi-byte character count as
// letters, so names in other scripts pass.
constexpr bool ExportIsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || static_cast<unsigned char>(c) >= 0x80;
}
constexpr bool ExportIsLetterOrDigit(char c) { return ExportIsLetter(c) || (c >= '0' && c <= '9'); }
constexpr bool ExportIsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

std::string_view TrimBlanks(std::string_view text);

// Bytes of the name character at the start of `text` (names are UTF-8, in
// the host set): 1 for ASCII or a stray byte, else the whole character.
std::size_t ExportNameCharLength(std::string_view text);
// A character beyond ASCII that XML readers take in an element name: a
// letter, or after the first place a digit, of the BMP. Readers of XML's
// fourth edition, expat among them, refuse symbols, emoji and characters
// beyond the BMP, which the name letters of the scan let through.
bool IsXmlNameLetter(std::string_view character, bool first);

// A pooled NUL-terminated copy of `text` (the empty text too); null when
// the pool has no room.
char* CopyExportText(KeldoSession* session, std::string_view text);

// Where the two parsers differ in reading a chunk part.
enum class ChunkPartSyntax : std::uint8_t {
  kItemList,    // first '#', '%' or '$'; extra properties after ';'
  kDefinition,  // '#', then '$', then '%'; extra properties after '!'
};

// Fills the chunk definition, property, extra properties, pattern and
// markers of `entry` from the text inside the brackets, with the flags of
// a chunk part. 257 for an extra property that does not begin with '%' or
// '$' (item lists only); 263 when a copy fails.
Status ParseExportChunkPart(KeldoSession* session, std::string_view inside, ChunkPartSyntax syntax,
                            ExportItemDef* entry);

// Extra properties make the value an object unless it is an array or
// object already.
void MarkObjectForExtras(ExportItemDef* entry);

// The identifier rules of the output kind. With `parentRule` (item lists
// in JSON and XML) the part before a '/' goes to `parent`.
std::string NormaliseExportIdentifier(std::string_view identifier, std::uint16_t mode, bool parentRule,
                                      std::string* parent);

// True when the text holds "@ChunkStr(" or "@ChunkNum(" (case ignored)
// with at least one character after it.
bool HasChunkReference(std::string_view text);

// Compiles the formula and starts a computation from it; 0 with the
// computation, or the status of the failing step.
Status StartExportFormula(std::string_view text, ComputeHandle* computation);

}  // namespace vorta
