// The item's default chunk "Everything": making it, and aiming a chunk that
// a reset cut loose back at the item.
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/hooks/chunk_hooks.h"

namespace vorta {

namespace {

constexpr char kEverything[] = "Everything";

}  // namespace

void ReaimDefaultChunk(KeldoRTItem* item) {
  if (item != nullptr) ReaimItemChunk(item, item->defaultChunk);
}

void EnsureDefaultChunk(KeldoRTItem* item) {
  if (item == nullptr || item->isConnected == 0) return;
  if (item->defaultChunk == nullptr) {
    item->defaultChunk = CreateItemChunk(item, kEverything);
  } else if (ChunkItem(item->defaultChunk) == nullptr) {
    ReaimDefaultChunk(item);
  }
}

}  // namespace vorta
