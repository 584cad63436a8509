#include "richtext/records/chain/chunk_hooks.h"

#include "platform/core/log.h"

namespace vorta {

namespace {

// Without the chunk class no chunk can be made, so none is over an item.
KeldoRTChunk* NoChunk(ItemBase*, const char*) { return nullptr; }

void ReportAttached(KeldoRTChunk* chunk) {
  if (chunk != nullptr) LogMessage(0, "Chunk left attached: the chunk class is not available");
}

void NoChunks(ItemBase*, const KeldoRTChunk*) {}

Status NoEvent(KeldoRTChunk*, const char*, std::uint16_t, const char** replacement, std::uint16_t* length) {
  if (replacement != nullptr) *replacement = nullptr;
  if (length != nullptr) *length = 0;
  return st::kNotSupported;
}

ChunkClassHooks gHooks{&NoChunk, &ReportAttached, &NoChunks, &NoEvent};

}  // namespace

void InstallChunkHooks(const ChunkClassHooks& hooks) {
  gHooks.create = hooks.create != nullptr ? hooks.create : &NoChunk;
  gHooks.detach = hooks.detach != nullptr ? hooks.detach : &ReportAttached;
  gHooks.destroy = hooks.destroy != nullptr ? hooks.destroy : &NoChunks;
  gHooks.actOnReplaceText = hooks.actOnReplaceText != nullptr ? hooks.actOnReplaceText : &NoEvent;
}

KeldoRTChunk* CreateItemChunk(ItemBase* item, const char* definition) { return gHooks.create(item, definition); }
void DetachItemChunk(KeldoRTChunk* chunk) { gHooks.detach(chunk); }
void DestroyItemChunks(ItemBase* item, const KeldoRTChunk* keep) { gHooks.destroy(item, keep); }
Status RaiseActOnReplaceText(KeldoRTChunk* chunk, const char* found, std::uint16_t foundLength,
                             const char** replacement, std::uint16_t* replacementLength) {
  return gHooks.actOnReplaceText(chunk, found, foundLength, replacement, replacementLength);
}

}  // namespace vorta
