// The shared image resources that an item's records point to, gathered
// into a caller's list (the EPUB export lists each once per tag).
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

struct ItemBase;

constexpr std::size_t kImageResourceNameSize = 132;  // 131 characters and the terminator

struct ImageResourceEntry {
  std::uint32_t reserved = 0;
  std::uint32_t imageResource = 0;  // 1 for entries made by CollectImageResourceNames
  std::uint8_t reserved2[16] = {};
  char name[kImageResourceNameSize] = {};
  std::uint16_t tag = 0;
  ImageResourceEntry* next = nullptr;
};

// Appends the names not yet listed under `tag` (names compared without
// regard to ASCII case). Names given as compiled formulas are evaluated
// against `renderNote`, or the item's note when that is 0; a name that
// comes out empty is not listed. 0 (also without an item of the name),
// lib::kNoMemory without memory, lib::kInvalid with *errorToRaise 20026 for an item that is not
// rich text, else the failing platform status.
Status CollectImageResourceNames(ItemBase* item, NoteHandle renderNote, ImageResourceEntry** list,
                                 std::uint16_t tag, std::uint16_t* errorToRaise);

// Frees the entries of a list.
void FreeImageResourceList(ImageResourceEntry* list);

}  // namespace vorta
