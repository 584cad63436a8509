// Typed item value lists: one stored item value (a 16-bit type word and the
// value, little-endian) split into entries that can be read or replaced one
// by one, and written back into the stored layout.
//
// Layouts after the type word: a text, number or time is the value itself
// (number and time 8 bytes); a text list is a count, the count lengths and
// the texts back to back; a note-reference list a count and 16-byte
// entries; a number or time list the number of single values, the number
// of ranges, the 8-byte values and then the 16-byte ranges. Ranges are
// entries of 16 bytes, kept through a round trip.
#pragma once

#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

struct KeldoSession;

struct TypedValueEntry {
  const std::uint8_t* data = nullptr;  // into the raw value, or the caller's replacement
  std::uint16_t length = 0;
};

struct TypedValueList {
  std::uint16_t type = 0;    // platform type word; singles are widened to their list type
  std::uint32_t length = 0;  // stored length (type word in), +2 / +4 when widened; a made text's length
  std::uint16_t count = 0;
  const std::uint8_t* raw = nullptr;  // the stored value or the text the list was made from
  TypedValueEntry* entries = nullptr;  // tracked memory of module "args"
};

// A list of one text (type text, not widened). 0, or kNoListMemory.
Status MakeTextValue(KeldoSession* session, const char* text, std::uint16_t length, TypedValueList* list);
// The list of a stored value of `length` bytes (type word in); the list
// points into it. 0; kBadValueLayout for a type not read or counts and
// lengths the value cannot hold (nothing allocated); kNoListMemory.
Status ParseTypedValue(KeldoSession* session, const std::uint8_t* stored, std::uint32_t length,
                       TypedValueList* list);
// Writes the list in the stored layout, narrowing a list of one single
// entry (a text list of fewer than two) to its single type. 0 with the
// bytes written in `lengthOut`; kNoRoom when they would pass `capacity`
// (nothing written), kInvalid without a list or an output.
Status SerializeTypedValue(KeldoSession* session, const TypedValueList* list, std::uint8_t* out,
                           std::uint32_t capacity, std::uint32_t* lengthOut);
// Frees the entry table, and the raw value with `freeRaw` (it must then be
// tracked memory of the session); `clear` empties the record.
void FreeTypedValue(KeldoSession* session, TypedValueList* list, bool freeRaw, bool clear);

}  // namespace vorta
