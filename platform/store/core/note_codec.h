// The stored form of a note's items, its body (platform/store/FORMAT.md).
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "platform/store/base/sha256.h"
#include "platform/store/core/store_internal.h"

namespace vorta::store {

constexpr std::uint16_t kBodyVersion = 2;
constexpr std::uint16_t kBodyEncrypted = 0x0001;

// Builds the body. Sealed items of a note marked for encryption are
// encrypted under `master` (which must then be given); items still sealed
// are written as they came.
Status EncodeBody(const NoteRecord& note, const Digest* master, std::vector<std::uint8_t>* out);
// Replaces the note's items with those of a body (kNoteCorrupt when it
// does not decode). The note's encryption mark comes from the body.
Status DecodeBody(const std::uint8_t* data, std::size_t size, NoteRecord* note);
// The object id a value of type 3 refers to, or 0.
std::uint32_t ObjectOfValue(std::span<const std::uint8_t> value);
// Objects the note's items refer to.
std::set<std::uint32_t> NoteObjects(const NoteRecord& note);

}  // namespace vorta::store
