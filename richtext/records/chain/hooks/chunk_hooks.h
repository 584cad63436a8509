// richtext/records/chain/hooks/:
// The record layer's roads to the layers above it: the chunk class (chunks
// made, aimed, detached and destroyed, the text replacement's event), the
// HTML printer that MIME write-back prints a part through, and the HTML
// import that the record writer hands records to. Each is process-wide: the
// layer above installs its entries once when the library starts, and they
// stay until the process ends; until then each answers as if that layer
// were absent (no chunk made, nothing printed, a record handed over fails).
//
// The record layer's road to the chunk class, which sits above it.
//
// The item and the record layer make, aim, detach and destroy chunks through
// the entries below, and the text replacement raises the chunk's event.
// Until the chunk class installs itself they answer as
// if no chunk could exist: no chunk is made, and a chunk handed in is
// reported, not touched.
#pragma once

#include <cstdint>

#include "foundation/base/status.h"

namespace vorta {

class KeldoRTChunk;
class RSXBase;
struct ItemBase;

// A new chunk over the connected item, or null (a disconnected item, an
// invalid definition).
KeldoRTChunk* CreateItemChunk(ItemBase* item, const char* definition);
// Cuts a chunk loose from its item (item reference, compiled definition,
// side buffers, definition text, result slots 1 to 6); the object stays.
void DetachItemChunk(KeldoRTChunk* chunk);
// Destroys every chunk of the session's live chunks over the item but `keep`.
void DestroyItemChunks(ItemBase* item, const KeldoRTChunk* keep);
// Aims a chunk that a reset cut loose back at the item, with the definition
// "Everything"; when that definition cannot be compiled the chunk stays loose.
void ReaimItemChunk(ItemBase* item, KeldoRTChunk* chunk);
// The item a chunk names; null for a chunk made by New or cut loose.
ItemBase* ChunkItem(const KeldoRTChunk* chunk);
// Gives the chunk the named type of its definition (a copy is kept).
void SetChunkNamedType(KeldoRTChunk* chunk, const char* namedType);
// The chunk as a script object, and back: null for an object of another class.
RSXBase* ChunkObject(KeldoRTChunk* chunk);
KeldoRTChunk* ObjectChunk(RSXBase* object);
// Raises the chunk's ActOnReplaceText with the found text; *replacement
// and *replacementLength receive the text the script answers (the found
// text when it leaves it alone). Without the chunk class it fails (never
// a silent success).
Status RaiseActOnReplaceText(KeldoRTChunk* chunk, const char* found, std::uint16_t foundLength,
                             const char** replacement, std::uint16_t* replacementLength);

struct ChunkClassHooks {
  KeldoRTChunk* (*create)(ItemBase* item, const char* definition) = nullptr;
  void (*detach)(KeldoRTChunk* chunk) = nullptr;
  void (*destroy)(ItemBase* item, const KeldoRTChunk* keep) = nullptr;
  Status (*actOnReplaceText)(KeldoRTChunk* chunk, const char* found, std::uint16_t foundLength,
                             const char** replacement, std::uint16_t* replacementLength) = nullptr;
  void (*reaim)(ItemBase* item, KeldoRTChunk* chunk) = nullptr;
  ItemBase* (*itemOf)(const KeldoRTChunk* chunk) = nullptr;
  void (*setNamedType)(KeldoRTChunk* chunk, const char* namedType) = nullptr;
  RSXBase* (*object)(KeldoRTChunk* chunk) = nullptr;
  KeldoRTChunk* (*chunkOf)(RSXBase* object) = nullptr;
};

// Installs the chunk class's entries; a null entry keeps the placeholder.
void InstallChunkHooks(const ChunkClassHooks& hooks);

}  // namespace vorta
