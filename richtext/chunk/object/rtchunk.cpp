// The chunk object: construction, destruction, result slots and creation
// from a definition.
#include "richtext/chunk/object/rtchunk.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "foundation/base/memory.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/scan/chunk_definition.h"
#include "richtext/records/scan/definition_text.h"
#include "richtext/records/scan/regex_pattern.h"
#include "script/classes/class_ids.h"
#include "script/session/arg_slots.h"

namespace vorta {

namespace {

void FreeText(char*& text) {
  std::free(text);
  text = nullptr;
}

void FreeWorkList(ChunkWorkNode*& head) {
  while (head != nullptr) {
    ChunkWorkNode* node = head;
    head = node->next;
    for (void*& block : node->blocks) std::free(block);
    std::free(node);
  }
}

void FreeSortEntries(KeldoSession* session, ChunkSideRecord* side) {
  if (side->sortEntries != nullptr) {
    for (std::uint16_t i = 0; i < side->sortEntryCount; ++i)
      TextArenaRelease(session, &side->sortKeys, side->sortEntries[i].key);
    KeldoFree(session, __LINE__, "rtchunk", side->sortEntries);
  }
  TextArenaFree(session, &side->sortKeys);
  side->sortEntries = nullptr;
  side->sortEntryCount = 0;
}

}  // namespace

KeldoRTChunk::KeldoRTChunk(KeldoSession* owner, RsxMethodCall*) : SessionBoundObject(owner, class_number::kChunk) {
  side = new (std::nothrow) ChunkSideRecord();
  if (side == nullptr) {
    // Construction fails as a whole: the chunk must not stay in the session's list.
    UnregisterChunkObject(owner, this);
    setConstructionStatus(lib::kNoObjectMemory);
  }
}

KeldoRTChunk::~KeldoRTChunk() {
  KeldoSession* owner = session();
  // 1. The item must not keep a pointer to a chunk that is gone.
  if (item != nullptr && item->defaultChunk == this) item->defaultChunk = nullptr;
  if (detachedFrom != nullptr && detachedFrom->defaultChunk == this) detachedFrom->defaultChunk = nullptr;
  detachedFrom = nullptr;
  if (side != nullptr) {
    // 2. and 3.
    FreeElementSpecList(owner, side->compiledDefinition);
    side->compiledDefinition = nullptr;
    std::free(side->workBlock);
    side->workBlock = nullptr;
  }
  // 4. and 5.
  FreeText(definition);
  FreeText(unzoomedDefinition);
  for (int slot = 1; slot <= kResultSlotCount; ++slot) ReleaseResultSlot(this, slot);
  // 6. No text converted for a call outlives the chunk; a chunk the library
  // drops while serving a call leaves that call's texts alone.
  if (item != nullptr && !ArgCallServed()) ReleaseArgStrings(item, 1, kArgSlotCount);
  if (side != nullptr) {
    // 7. and 8.
    FreeText(side->namedType);
    FreeSortEntries(owner, side);
    FreeWorkList(side->workList);
    FreeMatchPattern(side->compiledRegex);
    delete side;
    side = nullptr;
  }
  item = nullptr;
  // 9. and 10. are the base parts' destructors.
}

void ReleaseResultSlot(KeldoRTChunk* chunk, int slot) {
  if (chunk == nullptr || slot < 1 || slot > kResultSlotCount) return;
  char*& text = chunk->eventRetStrings[slot - 1];
  if (text != nullptr) {
    if (chunk->eventRetFromRuntime[slot - 1] != 0) {
      RsxContext* context = chunk->context();
      if (context != nullptr && context->services != nullptr) context->services->release(context, text);
    } else {
      std::free(text);
    }
  }
  text = nullptr;
  chunk->eventRetFromRuntime[slot - 1] = 0;
}

char* SetResultSlot(KeldoRTChunk* chunk, int slot, const char* text, std::uint32_t length) {
  if (chunk == nullptr || slot < 1 || slot > kResultSlotCount) return nullptr;
  ReleaseResultSlot(chunk, slot);
  auto* copy = static_cast<char*>(std::malloc(static_cast<std::size_t>(length) + 1));
  if (copy == nullptr) return nullptr;
  if (length > 0 && text != nullptr) std::memcpy(copy, text, length);
  copy[text != nullptr ? length : 0] = '\0';
  chunk->eventRetStrings[slot - 1] = copy;
  return copy;
}

void SetResultSlotFromRuntime(KeldoRTChunk* chunk, int slot, char* runtimeText) {
  if (chunk == nullptr || slot < 1 || slot > kResultSlotCount) return;
  ReleaseResultSlot(chunk, slot);
  chunk->eventRetStrings[slot - 1] = runtimeText;
  chunk->eventRetFromRuntime[slot - 1] = runtimeText != nullptr ? 1 : 0;
}

bool ReprintChunkDefinition(KeldoRTChunk* chunk) {
  KeldoSession* session = chunk->session();
  const ElementSpecClause* chain = chunk->side != nullptr ? chunk->side->compiledDefinition : nullptr;
  // Printed into the message buffer, as every definition text is; a
  // definition that does not print whole is refused rather than cut.
  char* buffer = session != nullptr ? session->OptionText : nullptr;
  char local[kMaxDefinitionLength + 1];
  if (buffer == nullptr) buffer = local;
  const std::size_t capacity = session != nullptr ? sizeof session->OptionText : sizeof local;
  if (chain == nullptr || ChunkDefinitionText(session, chain, buffer, capacity) != 0) return false;
  char* copy = strdup(buffer);
  if (copy == nullptr) return false;
  std::free(chunk->definition);
  chunk->definition = copy;
  chunk->targetType = static_cast<std::uint16_t>(LastClause(chunk->side->compiledDefinition)->kind);
  return true;
}

KeldoRTChunk* NewItemChunk(KeldoRTItem* item, const char* definitionText) {
  if (item == nullptr || item->isConnected == 0) return nullptr;
  KeldoSession* session = item->ItemBase::session;
  void* memory = RsxNewWithSession(item->context(), sizeof(KeldoRTChunk));
  if (memory == nullptr) return nullptr;
  auto* chunk = new (memory) KeldoRTChunk(session, nullptr);
  if (chunk->side == nullptr) {
    chunk->Destroy(1);
    return nullptr;
  }
  chunk->item = item;
  ChunkSideRecord* side = chunk->side;
  side->compiledDefinition =
      ParseElementSpec(session, nullptr, definitionText != nullptr ? definitionText : "", &side->singleTarget);
  if (side->compiledDefinition == nullptr) {
    chunk->Destroy(1);
    return nullptr;
  }
  if (!ReprintChunkDefinition(chunk)) {
    chunk->Destroy(1);
    return nullptr;
  }
  return chunk;
}

}  // namespace vorta
