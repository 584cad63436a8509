// The chunk class as the record layer and the session reach it: the chunk
// hooks of the record layer and the release of the chunk layer's
// per-session state.
#include <cstdlib>
#include <cstring>

#include "richtext/chunk/object/chunk_events.h"
#include "richtext/chunk/html/chunk_html.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/records/para/image_resource_size.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/chunk/insert/design_graphic.h"
#include "richtext/chunk/matching/key_matching.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/item/object/item_hooks.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/scan/chunk_definition.h"
#include "richtext/records/chain/hooks/chunk_hooks.h"
#include "script/classes/class_ids.h"
#include "script/session/session_methods.h"

namespace vorta {

namespace {

// Only KeldoRTItem objects make chunks: the item part handed in is theirs.
KeldoRTChunk* CreateChunkOverItem(ItemBase* item, const char* definition) {
  if (item == nullptr) return nullptr;
  return NewItemChunk(static_cast<KeldoRTItem*>(item), definition);
}

void DetachChunk(KeldoRTChunk* chunk) {
  if (chunk == nullptr) return;
  if (chunk->item != nullptr && chunk->item->defaultChunk == chunk) chunk->detachedFrom = chunk->item;
  chunk->item = nullptr;
  if (chunk->side != nullptr) {
    FreeElementSpecList(chunk->session(), chunk->side->compiledDefinition);
    chunk->side->compiledDefinition = nullptr;
    std::free(chunk->side->workBlock);
    chunk->side->workBlock = nullptr;
    while (chunk->side->workList != nullptr) {
      ChunkWorkNode* node = chunk->side->workList;
      chunk->side->workList = node->next;
      for (void*& block : node->blocks) std::free(block);
      std::free(node);
    }
  }
  std::free(chunk->definition);
  chunk->definition = nullptr;
  std::free(chunk->unzoomedDefinition);
  chunk->unzoomedDefinition = nullptr;
  chunk->targetType = 0;
  for (int slot = 1; slot <= kResultSlotCount; ++slot) ReleaseResultSlot(chunk, slot);
}

void DestroyChunksOverItem(ItemBase* item, const KeldoRTChunk* keep) {
  if (item == nullptr) return;
  RSXRsiSession* owner = SessionObjectOf(item->session);
  if (owner == nullptr) return;
  RSXBase* object = owner->chunkList;
  while (object != nullptr) {
    RSXBase* next = object->next;
    if (object->classNumber() == class_number::kChunk) {
      auto* chunk = static_cast<KeldoRTChunk*>(object);
      if (chunk != keep) {
        if (chunk->detachedFrom == item) chunk->detachedFrom = nullptr;
        if (static_cast<ItemBase*>(chunk->item) == item) chunk->Destroy(1);
      }
    }
    object = next;
  }
}

constexpr char kEverything[] = "Everything";

// The item's default chunk, cut loose by a reset, named at the item again.
void ReaimChunk(ItemBase* base, KeldoRTChunk* chunk) {
  if (base == nullptr || chunk == nullptr || chunk->side == nullptr) return;
  KeldoSession* session = base->session;
  chunk->item = static_cast<KeldoRTItem*>(base);
  chunk->detachedFrom = nullptr;
  ChunkSideRecord* side = chunk->side;
  if (side->compiledDefinition != nullptr && side->compiledDefinition->relation != ClauseRelation::Everything) {
    FreeElementSpecList(session, side->compiledDefinition);
    side->compiledDefinition = nullptr;
  }
  // A reset frees the compiled definition too: parse it again.
  if (side->compiledDefinition == nullptr) {
    side->compiledDefinition = ParseElementSpec(session, nullptr, kEverything, &side->singleTarget);
  }
  if (side->compiledDefinition == nullptr) {
    chunk->item = nullptr;
    return;
  }
  if (chunk->definition != nullptr && std::strcmp(chunk->definition, kEverything) != 0) {
    std::free(chunk->definition);
    chunk->definition = nullptr;
  }
  if (chunk->definition == nullptr) chunk->definition = strdup(kEverything);
  chunk->targetType = 0;
}

ItemBase* ItemOfChunk(const KeldoRTChunk* chunk) { return chunk != nullptr ? chunk->item : nullptr; }

void SetNamedType(KeldoRTChunk* chunk, const char* namedType) {
  if (chunk == nullptr || chunk->side == nullptr || namedType == nullptr) return;
  std::free(chunk->side->namedType);
  chunk->side->namedType = strdup(namedType);
}

RSXBase* ObjectOfChunk(KeldoRTChunk* chunk) { return chunk; }

KeldoRTChunk* ChunkOfObject(RSXBase* object) {
  return object != nullptr && object->classNumber() == class_number::kChunk ? static_cast<KeldoRTChunk*>(object)
                                                                            : nullptr;
}

// The session's end releases the chunk layer's state; the record layer
// installs its own release.
void EndSession(KeldoSession* session) { ReleaseChunkSession(session); }

}  // namespace

void InstallChunkClass() {
  ChunkClassHooks hooks;
  hooks.create = &CreateChunkOverItem;
  hooks.detach = &DetachChunk;
  hooks.destroy = &DestroyChunksOverItem;
  hooks.reaim = &ReaimChunk;
  hooks.itemOf = &ItemOfChunk;
  hooks.setNamedType = &SetNamedType;
  hooks.object = &ObjectOfChunk;
  hooks.chunkOf = &ChunkOfObject;
  hooks.actOnReplaceText = &RaiseActOnReplaceTextEvent;
  InstallChunkHooks(hooks);
  InstallImageMeasure(&MeasureImageWithChunk);
  InstallSessionEndHook(&EndSession);
  ItemHooks itemHooks;
  itemHooks.appendHtmlAtChunk = &KeldoRTChunk::AppendHTML;
  itemHooks.linkMatching = &KeldoRTItem::LinkMatching;
  itemHooks.generateChunkHTMLBuffer = &GenerateChunkHTMLBuffer;
  itemHooks.loadDesignGraphic = &LoadDesignGraphic;
  InstallItemHooks(itemHooks);
}

}  // namespace vorta
