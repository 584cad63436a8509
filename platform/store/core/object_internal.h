// Database objects inside the store: whole reads and writes, sealing, and
// the references from notes that keep an object alive.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "platform/store/core/seal.h"
#include "platform/store/core/store_internal.h"

namespace vorta::store {

struct ObjectInfo {
  std::uint32_t size = 0;
  std::uint16_t type = 0;
  bool sealed = false;
  std::uint8_t seal[kObjectSealSize] = {};
};

Status GetObjectInfo(DbRecord& db, std::uint32_t id, ObjectInfo* out);
// Stored bytes as they are (encrypted for a sealed object).
Status ReadObjectRaw(DbRecord& db, std::uint32_t id, std::uint32_t offset, std::uint32_t length,
                     std::uint8_t* out);
// The same, handed to `fn` in consecutive pieces of at most `piece` bytes
// through one open object; a non-zero status from `fn` stops the read.
using ObjectPieceFn = Status (*)(const std::uint8_t* bytes, std::uint32_t count, void* state);
Status ReadObjectPieces(DbRecord& db, std::uint32_t id, std::uint32_t length, std::uint32_t piece,
                        ObjectPieceFn fn, void* state);
Status WriteObjectRaw(DbRecord& db, std::uint32_t id, std::uint32_t offset,
                      const std::uint8_t* data, std::uint32_t length);
// Allocates and fills an object in one step.
Status CreateObject(DbRecord& db, std::uint16_t type, const std::vector<std::uint8_t>& data,
                    const std::uint8_t* seal, std::uint32_t* id);
// Encrypts a clear object in place under the attachment key.
Status SealObject(DbRecord& db, std::uint32_t id, const std::uint8_t key[8]);
// Inside a note update: the objects the note refers to from now on; objects
// no note refers to any more are freed.
Status SetObjectRefs(DbRecord& db, NoteId note, const std::set<std::uint32_t>& objects);

}  // namespace vorta::store
