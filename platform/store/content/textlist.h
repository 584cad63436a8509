// Platform text lists.
//
// A text list is a memory handle holding a value of type 1281: with the
// data-type prefix, the type word 0x0501 first; then a u16 entry count,
// count u16 entry lengths, and the entry texts back to back (little-endian).
// A list holds at most 65,535 bytes (prefix included); entries that would
// pass that are refused with a status, never cut.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/memory.h"
#include "platform/core/status.h"

namespace vorta {

constexpr std::uint32_t kTextListLimit = 65535;

// A list holding `entries` in order, made at once; kListFull when they do
// not fit one list (nothing is made then).
Status TextListFromEntries(bool prefixed, const std::vector<std::string_view>& entries, MemHandle* out);
// The size a list of `count` entries of `textBytes` bytes in all takes.
constexpr std::uint32_t TextListSize(bool prefixed, std::uint32_t count, std::uint32_t textBytes) {
  return (prefixed ? 4u : 2u) + 2u * count + textBytes;
}
// Over a locked list (prefixed: starting with the type word).
std::uint16_t TextListCount(const void* list, bool prefixed);
// Entry `index`: its bytes and length; kBadArgument past the last entry.
Status TextListEntry(const void* list, bool prefixed, std::uint16_t index, const char** text,
                     std::uint16_t* length);

}  // namespace vorta
