// Stored font-table records as lists of faces.
#include "richtext/records/chain/fonts/font_list.h"

#include <cstring>

#include "foundation/base/le_bytes.h"
#include "foundation/base/memory.h"
#include "platform/ods/ods.h"
#include "platform/text/ascii_case.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/chain/fonts/note_fonts.h"
#include "richtext/records/chain/writeback/deferred_write.h"
#include "richtext/records/chain/writeback/item_replace.h"

namespace vorta {

// Empties the list before any check, so a false return leaves no old faces behind. `available`
// counts from the record's first byte, header included; the signature is handed back as read.
bool ReadFontList(const std::uint8_t* record, std::uint32_t available, FontList* out) {
  out->faces.clear();
  const std::uint16_t headerSize = OdsLength(ods::kFontTable);
  const std::uint16_t faceSize = OdsLength(ods::kFontFace);
  if (record == nullptr || available < headerSize) return false;
  std::uint8_t header[6] = {};
  const std::uint8_t* cursor = record;
  OdsRead(&cursor, ods::kFontTable, header, 1);
  out->signature = GetU16(header, 0);
  std::uint32_t count = GetU16(header, 4);
  const std::uint32_t fit = (available - headerSize) / faceSize;
  // The stored count is a claim that the bytes may not bear out: with a count of 5 and room for
  // two whole faces and a bit, two are read.
  if (count > fit) count = fit;
  out->faces.resize(count);
  for (FontFace& face : out->faces) {
    std::uint8_t entry[34] = {};
    OdsRead(&cursor, ods::kFontFace, entry, 1);
    face.id = entry[0];
    face.family = entry[1];
    std::memcpy(face.name.data(), entry + 2, kFontFaceNameSize);
    // A name that fills its whole field has no NUL, so its last byte gives way to one.
    face.name[kFontFaceNameSize - 1] = '\0';
  }
  return true;
}

std::uint32_t FontListLength(const FontList& list) {
  return OdsLength(ods::kFontTable) + static_cast<std::uint32_t>(list.faces.size()) * OdsLength(ods::kFontFace);
}

void WriteFontList(const FontList& list, std::uint8_t* out) {
  std::uint8_t header[6] = {};
  PutU16(header, 0, SigFontTable);
  PutU16(header, 2, static_cast<std::uint16_t>(FontListLength(list)));
  PutU16(header, 4, static_cast<std::uint16_t>(list.faces.size()));
  std::uint8_t* cursor = out;
  OdsWrite(ods::kFontTable, &cursor, header, 1);
  for (const FontFace& face : list.faces) {
    std::uint8_t entry[34] = {};
    entry[0] = face.id;
    entry[1] = face.family;
    std::memcpy(entry + 2, face.name.data(), kFontFaceNameSize);
    OdsWrite(ods::kFontFace, &cursor, entry, 1);
  }
}

std::string_view FaceName(const FontFace& face) {
  return std::string_view(face.name.data(), strnlen(face.name.data(), kFontFaceNameSize - 1));
}

int FindFace(const FontList& list, std::string_view name) {
  for (std::size_t i = 0; i < list.faces.size(); ++i)
    if (AsciiEqualNoCase(FaceName(list.faces[i]), name)) return static_cast<int>(i);
  return -1;
}

// `item` is set as soon as the item is found, so it is filled even when the type then gives
// lib::kInvalid.
Status ReadNoteFonts(NoteHandle note, FontList* out, BlockId* item) {
  out->faces.clear();
  // The faces are read as the note holds them: no rich-text chain waiting
  // for its write-back changes them.
  const OneItemRead fontsOnly(kFontsItem);
  BlockId block;
  BlockId value;
  std::uint16_t type = 0;
  std::uint32_t length = 0;
  const Status status = ItemInfo(note, kFontsItem, sizeof kFontsItem - 1, &block, &type, &value, &length);
  // The end status is returned bare, without the bits outside the mask, because the merges compare
  // it directly with walk::kEnd.
  if (status != 0) return (status & kStatusMask) == walk::kEnd ? walk::kEnd : status;
  if (item != nullptr) *item = block;
  if (type != 1) return lib::kInvalid;
  auto* bytes = static_cast<const std::uint8_t*>(ValueLock(value));
  if (bytes == nullptr) return st::kBadHandle;
  // The value's length includes its two-byte type word, which is stepped over here. A value with
  // nothing after that word gives an empty list and status 0.
  if (length > 2) ReadFontList(bytes + 2, length - 2, out);
  ValueUnlock(value);
  return 0;
}

Status WriteNoteFonts(KeldoSession* session, NoteHandle note, const FontList& list) {
  const std::uint32_t length = FontListLength(list);
  // An odd length gets one pad byte, 7 becoming 8; the memset below makes that byte zero, since
  // WriteFontList fills only `length` bytes.
  const std::uint32_t even = length + (length & 1u);
  KeldoBlock* block = KeldoAllocateSmallBlock(session, __LINE__, "rtitemi", even, 1);
  if (block == nullptr || block->data == nullptr) {
    if (block != nullptr) KeldoReleaseBlock(session, block);
    return lib::kNoMemory;
  }
  auto* record = static_cast<std::uint8_t*>(block->data);
  std::memset(record, 0, even);
  WriteFontList(list, record);
  ItemReplacement replacement;
  Status status = replacement.Begin(note, kFontsItem);
  // Type 1 is the one ReadNoteFonts asks for. A failed Begin or Append ends in Rollback, and its
  // status is the one returned.
  if (status == 0) status = replacement.Append(1, record, even);
  if (status == 0) status = replacement.Commit();
  else replacement.Rollback();
  KeldoReleaseBlock(session, block);
  return status;
}

}  // namespace vorta
