/*
 * Finds a note's background colour in the document record of its "$Info" item, as "#rrggbb" text
 * or as a palette index with a colour value. Both functions go through ReadDocumentColors, which
 * converts the stored bytes to host form and copies out the three colour fields. Both write their
 * defaults before that read, so a failed one still leaves white or no colour.
 */
#include "foundation/elements/colors/form_background.h"

#include <cstdio>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "foundation/elements/colors/palette_table.h"
#include "platform/ods/ods.h"
#include "platform/store/core/item.h"

namespace vorta {

namespace {

// Host-form offsets of the document record (structure 114).
constexpr std::size_t kPaperColor = 2;
constexpr std::size_t kPaperColorEx = 12;
constexpr std::size_t kPaperColorValue = 14;

struct DocumentColors {
  std::uint16_t paper = 0;
  std::uint16_t paperEx = 0;
  ColorValue value;
};

// Reads the document record of the note's "$Info" item.
Status ReadDocumentColors(NoteHandle note, DocumentColors* out) {
  BlockId value;
  std::uint32_t length = 0;
  Status status = ItemInfo(note, "$Info", 5, nullptr, nullptr, &value, &length);
  if (status != 0) return status;
  const auto* data = static_cast<const std::uint8_t*>(ValueLock(value));
  if (data == nullptr) return st::kBadHandle;
  std::vector<std::uint8_t> host(OdsMemSize(ods::kDocument));
  // The first two bytes are skipped and not passed to the reader. A value shorter than that gives
  // an empty span instead of a length that wraps round.
  std::span<const std::uint8_t> stored(data + 2, length >= 2 ? length - 2 : 0);
  status = OdsReadBounded(stored, ods::kDocument, host.data(), 1);
  // The span points into the locked value, so the unlock waits for the read; it precedes the
  // status test so that a failure releases the lock too.
  ValueUnlock(value);
  if (status != 0) return status;
  out->paper = GetU16(host.data(), kPaperColor);
  out->paperEx = GetU16(host.data(), kPaperColorEx);
  out->value = ReadColorValue(host.data() + kPaperColorValue);
  return 0;
}

}  // namespace

void GetFormBackgroundColor(NoteHandle note, std::span<char> out) {
  if (out.empty()) return;
  std::snprintf(out.data(), out.size(), "#ffffff");
  DocumentColors doc;
  if (ReadDocumentColors(note, &doc) != 0) return;
  const ColorValue& v = doc.value;
  // All zero can mean black or nothing set, so a valid palette index is preferred, paperEx before
  // paper.
  if (v.red == 0 && v.green == 0 && v.blue == 0) {
    if (doc.paperEx < kPaletteSize || doc.paper < kPaletteSize) {
      ColorIndexToText(doc.paperEx < kPaletteSize ? doc.paperEx : doc.paper, out, kColorTextHex);
      return;
    }
    // Black only when the value says so; no colour stays white.
    if (!(v.flags & kColorRgb)) return;
  }
  std::snprintf(out.data(), out.size(), "#%.2x%.2x%.2x", v.red, v.green, v.blue);
}

Status GetFormBackgroundColorValue(NoteHandle note, std::uint16_t* index, ColorValue* value) {
  if (note == 0) return st::kItemNotFound;
  if (index) *index = 1;
  if (value) *value = ColorValue{kColorNone, 0, 0, 0, 0};
  DocumentColors doc;
  Status status = ReadDocumentColors(note, &doc);
  if (status != 0) return status;
  if (value && (doc.value.flags & kColorRgb)) *value = doc.value;
  if (index) {
    if (doc.paperEx < kPaletteSize) {
      *index = doc.paperEx;
    } else if (doc.paper < kPaletteSize) {
      *index = doc.paper;
    }
  }
  return 0;
}

}  // namespace vorta
