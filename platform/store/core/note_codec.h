// The stored form of a note's items, its body (platform/store/FORMAT.md).
#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <vector>

#include "platform/store/base/sha256.h"
#include "platform/store/core/store_internal.h"

namespace vorta::store {

constexpr std::uint16_t kBodyVersion = 2;
constexpr std::uint16_t kBodyEncrypted = 0x0001;

// Receives a body's bytes in order, a piece at a time; a status other than
// kOk ends the encoding and is answered.
using BodyPiecesFn = Status (*)(std::span<const std::uint8_t> piece, void* context);
// Encodes the body, handing its bytes to `put` as they come, each value
// straight from the item's own bytes: no whole copy of the body is made.
// Sealed items of a note marked for encryption are encrypted under
// `master` (which must then be given); items still sealed are written as
// they came.
Status EncodeBody(const NoteRecord& note, const Digest* master, BodyPiecesFn put, void* context);
// One item of a body as stored: its flags and name, and its value (type
// word first) or, sealed, its envelope.
struct BodyEntry {
  std::uint16_t flags = 0;
  std::string_view name;
  std::span<const std::uint8_t> bytes;
  std::uint32_t object = 0;  // of a sealed item
  bool sealed = false;
};
// Hands each item of a body to `take` in order, checking the body as it
// goes: kNoteCorrupt when it does not decode. A status other than kOk from
// `take` ends the walk and is answered. `bodyFlags` receives the body's
// flags.
using BodyEntryFn = Status (*)(const BodyEntry& entry, void* context);
Status WalkBody(const std::uint8_t* data, std::size_t size, BodyEntryFn take, void* context,
                std::uint16_t* bodyFlags);
// Replaces the note's items with those of a body (kNoteCorrupt when it
// does not decode). The note's encryption mark comes from the body.
Status DecodeBody(const std::uint8_t* data, std::size_t size, NoteRecord* note);
// The object id a value of type 3 refers to, or 0.
std::uint32_t ObjectOfValue(std::span<const std::uint8_t> value);
// Objects the note's items refer to.
std::set<std::uint32_t> NoteObjects(const NoteRecord& note);

}  // namespace vorta::store
