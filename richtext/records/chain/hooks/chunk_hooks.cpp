/*
 * Routes the record layer's chunk calls through one process-wide table of function pointers,
 * gChunkHooks. The table starts out filled with the placeholders below, and InstallChunkHooks puts
 * a placeholder wherever it is given null, so no entry is ever null and the forwarding functions
 * call without a check. The table is plain shared data, so installing has to be finished before
 * other threads call through it.
 */
#include "richtext/records/chain/hooks/chunk_hooks.h"

#include "platform/core/log.h"

namespace vorta {

namespace {

// Without the chunk class no chunk can be made, so none is over an item.
KeldoRTChunk* NoChunk(ItemBase*, const char*) { return nullptr; }

// Null passes silently, so letting go of a chunk that was never made logs nothing. The aim and
// named-type placeholders share this report.
void ReportAttached(KeldoRTChunk* chunk) {
  if (chunk != nullptr) LogMessage(0, "Chunk left attached: the chunk class is not available");
}

void NoChunks(ItemBase*, const KeldoRTChunk*) {}
void NoAim(ItemBase*, KeldoRTChunk* chunk) { ReportAttached(chunk); }
ItemBase* NoItem(const KeldoRTChunk*) { return nullptr; }
void NoNamedType(KeldoRTChunk* chunk, const char*) { ReportAttached(chunk); }
RSXBase* NoObject(KeldoRTChunk*) { return nullptr; }
KeldoRTChunk* NoChunkOf(RSXBase*) { return nullptr; }

// Both outputs are cleared before failing, so a caller that reads them anyway finds no text and
// length 0, not uninitialized values. Either pointer may be null.
Status NoEvent(KeldoRTChunk*, const char*, std::uint16_t, const char** replacement, std::uint16_t* length) {
  if (replacement != nullptr) *replacement = nullptr;
  if (length != nullptr) *length = 0;
  return lib::kNotBuilt;
}

// The order follows the fields of ChunkClassHooks. Function addresses are constants, so the table
// is already filled when constructors of other static objects run.
ChunkClassHooks gChunkHooks{&NoChunk, &ReportAttached, &NoChunks, &NoEvent, &NoAim,
                       &NoItem, &NoNamedType, &NoObject, &NoChunkOf};

}  // namespace

// Overwrites the whole table: a null entry brings back the placeholder, not an entry from an
// earlier install.
void InstallChunkHooks(const ChunkClassHooks& hooks) {
  gChunkHooks.create = hooks.create != nullptr ? hooks.create : &NoChunk;
  gChunkHooks.detach = hooks.detach != nullptr ? hooks.detach : &ReportAttached;
  gChunkHooks.destroy = hooks.destroy != nullptr ? hooks.destroy : &NoChunks;
  gChunkHooks.actOnReplaceText = hooks.actOnReplaceText != nullptr ? hooks.actOnReplaceText : &NoEvent;
  gChunkHooks.reaim = hooks.reaim != nullptr ? hooks.reaim : &NoAim;
  gChunkHooks.itemOf = hooks.itemOf != nullptr ? hooks.itemOf : &NoItem;
  gChunkHooks.setNamedType = hooks.setNamedType != nullptr ? hooks.setNamedType : &NoNamedType;
  gChunkHooks.object = hooks.object != nullptr ? hooks.object : &NoObject;
  gChunkHooks.chunkOf = hooks.chunkOf != nullptr ? hooks.chunkOf : &NoChunkOf;
}

KeldoRTChunk* CreateItemChunk(ItemBase* item, const char* definition) { return gChunkHooks.create(item, definition); }
void DetachItemChunk(KeldoRTChunk* chunk) { gChunkHooks.detach(chunk); }
void DestroyItemChunks(ItemBase* item, const KeldoRTChunk* keep) { gChunkHooks.destroy(item, keep); }
Status RaiseActOnReplaceText(KeldoRTChunk* chunk, const char* found, std::uint16_t foundLength,
                             const char** replacement, std::uint16_t* replacementLength) {
  return gChunkHooks.actOnReplaceText(chunk, found, foundLength, replacement, replacementLength);
}
void ReaimItemChunk(ItemBase* item, KeldoRTChunk* chunk) { gChunkHooks.reaim(item, chunk); }
ItemBase* ChunkItem(const KeldoRTChunk* chunk) { return gChunkHooks.itemOf(chunk); }
void SetChunkNamedType(KeldoRTChunk* chunk, const char* namedType) { gChunkHooks.setNamedType(chunk, namedType); }
RSXBase* ChunkObject(KeldoRTChunk* chunk) { return gChunkHooks.object(chunk); }
KeldoRTChunk* ObjectChunk(RSXBase* object) { return gChunkHooks.chunkOf(object); }

}  // namespace vorta
