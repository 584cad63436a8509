// Loading the note's "$Fonts" into the item, and face lookup by name.
#include "richtext/records/chain/fonts/note_fonts.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/core/log.h"
#include "platform/text/ascii_case.h"
#include "platform/text/compare.h"
#include "platform/text/platform_set.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/fonts/font_list.h"
#include "richtext/records/chain/writeback/deferred_write.h"

namespace vorta {

namespace {

// A looked-up name equal to one of these but for case takes on the spelling given here, so "ARIAL"
// is searched for and stored as "Arial".
constexpr std::string_view kWellKnownFaces[] = {
    "Arial",         "Arial Black",         "Comic Sans MS",     "Courier New",
    "Georgia",       "Impact",              "Lucida Console",    "Lucida Sans Unicode",
    "Palatino Linotype", "Tahoma",          "Times New Roman",   "Trebuchet MS",
    "Verdana",       "Symbol",              "MS Sans Serif",     "MS Serif",
};

// Lies outside the one-byte face ids, because 0 is a real answer (the id for "serif") and cannot
// double as "no match".
constexpr std::uint32_t kNoFace = 0xFFFFFFFFu;

// The comparison is case-sensitive and sees the normalized name: "sans-serif" arrives without its
// hyphen, hence the odd spelling "sansserif". The ids returned are below kFirstNoteFace, so they
// name standard faces and need no entry in "$Fonts".
std::uint32_t GenericFamily(std::string_view name) {
  if (name == "sansserif") return 1;
  if (name == "serif" || name == "cursive" || name == "fantasy") return 0;
  if (name == "monospace") return 4;
  return kNoFace;
}

// The field is zeroed first and at most kFontFaceNameSize - 1 bytes are copied, so the stored name
// always ends in a NUL and carries no leftover bytes.
void SetName(FontFace& face, std::string_view name) {
  face.name.fill('\0');
  std::memcpy(face.name.data(), name.data(), name.size() < kFontFaceNameSize ? name.size() : kFontFaceNameSize - 1);
}

// Rebuilds the table instead of adding to it: the standard faces are set again and the list goes
// in after them, so repeated calls do not pile up duplicates.
void FillTable(ItemBase* item, const FontList& list) {
  FontTable& table = item->state->fontTable;
  InitStandardFaces(table);
  std::size_t n = 0;
  for (const FontFace& face : list.faces) {
    // Tested before the append, so face 247 ends the loop unwritten and the table is not overrun.
    if (n++ == kFontsTableFaces) break;
    table.faces[table.count++] = face;
  }
}

}  // namespace

void NormalizeFaceName(const char* face, char out[32]) {
  // Whole characters of the platform set: a letter beyond ASCII ("Ü") is a
  // letter, and none is cut at the 31 bytes the name field holds.
  std::size_t n = 0;
  // A null face is treated as empty text and gives an empty name.
  std::string_view rest(face != nullptr ? face : "");
  while (!rest.empty() && rest.front() != '\n' && rest.front() != '\r') {
    // The last character may announce more bytes than are left; without the limit remove_prefix
    // would run past the end.
    const std::size_t length = std::min<std::size_t>(TextCharLength(rest), rest.size());
    const std::string_view character = rest.substr(0, length);
    rest.remove_prefix(length);
    if (character != " " && !TextCharIs(character, CharClass::LetterOrDigit)) continue;
    // Stops at the first character that does not fit instead of trying shorter ones after it, so
    // the result is the beginning of the filtered name. Byte 31 stays free for the terminator.
    if (n + length > 31) break;
    std::memcpy(out + n, character.data(), length);
    n += length;
  }
  out[n] = '\0';
}

Status ParseFontTable(ItemBase* item, const std::uint8_t* record, std::uint32_t available) {
  if (item == nullptr || item->state == nullptr) return 0;
  FontList list;
  if (record != nullptr) ReadFontList(record, available, &list);
  FillTable(item, list);
  return 0;
}

Status LoadFontTable(ItemBase* item) {
  if (item == nullptr || item->state == nullptr) return lib::kInvalid;
  FontList list;
  const Status status = ReadNoteFonts(item->noteHandle, &list, nullptr);
  // A note without "$Fonts" is a normal case and resets the table to the standard faces. Other
  // failures return before FillTable, so the table keeps its earlier content.
  if (status == walk::kEnd) return ParseFontTable(item, nullptr);
  if (status != 0) return status;
  FillTable(item, list);
  return 0;
}

std::uint32_t FontIdForFace(ItemBase* item, const char* face, std::uint8_t family) {
  if (item == nullptr || item->state == nullptr || face == nullptr || face[0] == '\0') return 0;
  char normalized[32];
  NormalizeFaceName(face, normalized);
  std::string_view name(normalized);
  // Answered before the note is read, so generic names neither look up nor change "$Fonts".
  if (const std::uint32_t generic = GenericFamily(name); generic != kNoFace) return generic;
  for (std::string_view known : kWellKnownFaces)
    if (AsciiEqualNoCase(known, name)) name = known;

  // Without "$Fonts" the list starts empty and the face gets the first id.
  FontList list;
  const Status status = ReadNoteFonts(item->noteHandle, &list, nullptr);
  if (status != 0 && status != walk::kEnd) return kFirstNoteFace;  // a "$Fonts" of another kind: nothing is added

  const int at = FindFace(list, name);
  if (at >= 0) return list.faces[static_cast<std::size_t>(at)].id;
  // Starting at 4 gives the first added face id 5. New ids go above the highest in use and gaps
  // are not refilled: with ids 5 and 9 present the next is 10.
  std::uint32_t highest = kFirstNoteFace - 1;
  for (const FontFace& f : list.faces)
    if (f.id > highest) highest = f.id;
  // The id is one byte: 254 still leads to 255, but one more would wrap to 0.
  if (highest >= 255) {
    LogMessage(0, "No face id is left in $Fonts for %s", normalized);
    return 0;
  }
  FontFace added;
  added.id = static_cast<std::uint8_t>(highest + 1);
  added.family = family;
  SetName(added, name);
  list.faces.push_back(added);
  // The table is refilled only after the write succeeded, so it does not offer an id that the
  // note's own list lacks.
  if (ChangeNoteItems(item, item->noteHandle, [&] { return WriteNoteFonts(item->session, item->noteHandle, list); }) != 0)
    return 0;
  FillTable(item, list);
  return added.id;
}

}  // namespace vorta
