// The item's default chunk "Everything": making it, and aiming a chunk that
// a reset cut loose back at the item.
#include <cstdlib>
#include <cstring>

#include "richtext/chunk/rtchunk.h"
#include "richtext/item/rtitem.h"
#include "richtext/item/rtitemi.h"
#include "richtext/records/scan/chunk_definition.h"
#include "richtext/records/chain/chunk_hooks.h"

namespace vorta {

namespace {

constexpr char kEverything[] = "Everything";

}  // namespace

void ReaimDefaultChunk(KeldoRTItem* item) {
  KeldoRTChunk* chunk = item != nullptr ? item->defaultChunk : nullptr;
  if (chunk == nullptr || chunk->side == nullptr) return;
  KeldoSession* session = item->ItemBase::session;
  chunk->item = item;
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

void EnsureDefaultChunk(KeldoRTItem* item) {
  if (item == nullptr || item->isConnected == 0) return;
  if (item->defaultChunk == nullptr) {
    item->defaultChunk = CreateItemChunk(item, kEverything);
  } else if (item->defaultChunk->item == nullptr) {
    ReaimDefaultChunk(item);
  }
}

}  // namespace vorta
