// The note links of a "$Links" item value: a u16 value type, a u16 count
// and that many 40-byte links (replica id 8, view UNID 16, note UNID 16),
// little-endian. A value that claims more links than it holds gives only
// those it holds.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "collection/core/object/coll_entries.h"

namespace vorta {

constexpr std::size_t kNoteLinkSize = 40;

// The links of `value` (type word first) into *out; their number.
std::size_t ReadNoteLinks(std::span<const std::uint8_t> value, std::vector<EntryIdentity>* out);

}  // namespace vorta
