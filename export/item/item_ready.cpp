#include "export/item/item_ready.h"

#include <cstring>

#include "foundation/base/status.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/writeback/deferred_write.h"

namespace vorta {

// Records of the item in memory: commits pending changes, reads them when
// none are held. 0, or lib::kNoMemory when there are none.
Status ReadyRecords(KeldoRTItem* item) {
  if (item->state == nullptr) return lib::kNoMemory;
  if (item->state->records != nullptr && item->modified != 0) {
    if (const Status s = KeldoRTItem::Commit(item); s != 0) return s;
  }
  if (item->state->records == nullptr && item->state->containerType != kContainerMime) {
    item->state->records = CreateParsedItem(item, 0, 0, nullptr, 1, 0, item->noteHandle, item->fieldName);
    if (item->state->records != nullptr) MarkRecordsStored(item);
  }
  return item->state->records != nullptr || item->state->containerType == kContainerMime ? 0 : lib::kNoMemory;
}

// The default chunk over the whole item again.
void ResetDefaultChunk(KeldoRTItem* item) {
  EnsureDefaultChunk(item);
  KeldoRTChunk* chunk = item->defaultChunk;
  if (chunk == nullptr) return;
  if (chunk->item == nullptr || chunk->definition == nullptr || std::strcmp(chunk->definition, "Everything") != 0)
    ReaimDefaultChunk(item);
}

Status FailItemCall(KeldoRTItem* item, Status status, std::uint16_t error) {
  item->lastStatus = status;
  item->errorToRaise = error;
  return status;
}

}  // namespace vorta
