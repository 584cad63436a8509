// Targets of doclinks: a doclink in rich text holds an index into the link
// list of its note's "$Links" items (links in documents) or "$FormLinks"
// items (links in a form).
//
// Each item value is the type word, a u16 count and count 40-byte targets
// (little-endian): replica id of the database (8), universal id of the view
// (16), universal id of the note (16). Items of one name are joined in item
// order; the two lists are numbered separately, each from 0.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

constexpr std::size_t kLinkTargetSize = 40;

// Copies target `index` into `target` (40 bytes), searching "$Links" and,
// when that fails, "$FormLinks", as the flags ask. lib::kInvalid for a missing note
// or buffer or no flag set; otherwise the status of the lookup that failed
// (lib::kMissing when "$Links" was not searched and no "$FormLinks" item exists).
// Failures are shown unless MessageSuppression is set.
Status ResolveLinkReference(NoteHandle note, std::uint8_t* target, std::uint16_t index,
                            std::uint32_t searchLinks, std::uint32_t searchFormLinks);

}  // namespace vorta
