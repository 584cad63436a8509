// Creating and freeing the operation state.
#include "richtext/engine/walk/op_state.h"

#include <new>

#include "richtext/engine/walk/op_resume.h"
#include "richtext/engine/walk/op_splice.h"
#include "richtext/item/object/rtitem.h"

namespace vorta {

const char kEmptySortKey[] = "";

OperationState* CreateOperationState(KeldoSession* session) {
  // Not cleared here, nor zero-filled before construction: every member's
  // initialiser sets it, and the state is large enough for a second pass
  // over it to cost as much as a short run.
  void* memory = KeldoAllocate(session, __LINE__, "rtproc", sizeof(OperationState), 0);
  if (memory == nullptr) return nullptr;
  auto* state = new (memory) OperationState;
  state->session = session;
  return state;
}

void FreeOperationState(OperationState* state) {
  if (state == nullptr) return;
  KeldoSession* session = state->session;
  if (state->md5Context != nullptr) KeldoFree(session, __LINE__, "rtproc", state->md5Context);
  if (state->entries != nullptr) {
    for (std::uint16_t i = 0; i < state->entryCount; ++i) {
      const char* key = state->entries[i].key;
      if (key != kEmptySortKey) TextArenaRelease(session, &state->sortKeys, key);
    }
    KeldoFree(session, __LINE__, "rtproc", state->entries);
  }
  TextArenaFree(session, &state->sortKeys);
  if (state->familyBlocks != nullptr) {
    state->familyBlocks->~FamilyBlocks();
    KeldoFree(session, __LINE__, "rtproc", state->familyBlocks);
  }
  FreeCapturedWalk(state);
  FreeTailWatch(state);
  state->~OperationState();
  KeldoFree(session, __LINE__, "rtproc", state);
}

FamilyBlocks* FamilyBlocksOf(OperationState* state) {
  if (state->familyBlocks == nullptr) {
    void* memory = KeldoAllocate(state->session, __LINE__, "rtproc", sizeof(FamilyBlocks), 0);
    if (memory != nullptr) state->familyBlocks = new (memory) FamilyBlocks;
  }
  return state->familyBlocks;
}

std::uint8_t* ScratchRecord(OperationState* state) {
  FamilyBlocks* blocks = FamilyBlocksOf(state);
  return blocks != nullptr ? blocks->scratchRecord : nullptr;
}

ItemBase* StateItem(const OperationState* state) { return state != nullptr ? state->item : nullptr; }

void MarkItemModified(OperationState* state) {
  // The run's item is always the chunk's rich-text item object.
  if (state != nullptr && state->item != nullptr) static_cast<KeldoRTItem*>(state->item)->modified = 1;
}

Status LoadStatePab(OperationState* state, std::uint16_t id, std::uint16_t flags) {
  PabLookup& lookup = state->pabLookup;
  lookup.records = state->records;
  lookup.currentRecord = state->current;
  lookup.highestId = state->highestPabId;
  const Status status = LoadPabDefinition(id, flags, &lookup);
  if (lookup.current.Id > state->highestPabId) state->highestPabId = lookup.current.Id;
  return status;
}

}  // namespace vorta
