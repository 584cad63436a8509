#include "richtext/chunk/object/chunk_executor.h"

#include <cstring>
#include <optional>
#include <string>

#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/operation_runner.h"
#include "richtext/item/connect/mime_reading.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/writeback/deferred_write.h"
#include "richtext/records/scan/chunk_definition.h"

namespace vorta {

namespace {

// Whether the chunk's item can be worked on: connected, and (unless it is
// connected in MIME form) still present in its note. Otherwise the status
// that says why.
Status ItemPresence(const KeldoRTChunk* chunk) {
  const KeldoRTItem* item = chunk->item;
  if (item == nullptr || item->isConnected == 0 || item->noteHandle == 0) return lib::kNoItem;
  const bool mime = item->state != nullptr && item->state->containerType == kContainerMime;
  if (mime) return 0;
  // A chain waiting for its write-back is the field: every other use of the
  // note's items writes it back first.
  if (WriteBackWaiting(item)) return 0;
  const char* name = item->fieldName != nullptr ? item->fieldName : "";
  return ItemInfo(item->noteHandle, name, static_cast<std::uint16_t>(std::strlen(name)), nullptr, nullptr, nullptr,
                  nullptr);
}

// The end of every run: a failure stays, "no target" is no failure and
// saves nothing, a clean run saves the note of an item that saves itself.
void FinishOperation(KeldoRTChunk* chunk, Status engineStatus) {
  if (engineStatus != 0 && engineStatus != walk::kNothingMatched) {
    chunk->status = engineStatus;
    return;
  }
  if (engineStatus == walk::kNothingMatched || chunk->status == walk::kNothingMatched) {
    chunk->status = 0;
    chunk->side->matchedNothing = 1;
    return;
  }
  if (chunk->status == 0 && chunk->item->autoSave != 0) {
    // A failed save is a failure of the call.
    chunk->status = NoteUpdate(chunk->item->noteHandle, 1);
  }
}

}  // namespace

void ExecuteChunkOperation(KeldoRTChunk* chunk, std::uint16_t opCode, std::uint32_t arg1, std::uint32_t arg2,
                           std::uint32_t arg3, std::uint32_t arg4, const char* text1, const char* text2,
                           const char* extraDefinition, void* extra) {
  if (chunk == nullptr) return;
  chunk->status = 0;
  chunk->side->matchedNothing = 0;
  Status presence = ItemPresence(chunk);
  // A chunk of an item connected in MIME form works on the rich text of the
  // message. An edit makes it in place, to be stored; a read makes it in a
  // copy of the note, so a later Save stores the MIME parts as they were.
  std::optional<MimeAsRichText> reading;
  if (presence == 0) {
    // The conversion prints the default chunk's definition into the message
    // buffer; that is no answer of this operation, which may read that
    // buffer (a file name, empty when the target is not there).
    const std::string message(chunk->session()->OptionText);
    presence = OperationModifies(opCode, arg1) ? ConvertConnectedMime(chunk->item)
                                               : reading.emplace(chunk->item).status();
    std::memcpy(chunk->session()->OptionText, message.c_str(), message.size() + 1);
  }
  if (presence != 0) {
    // Nothing runs on an item that is gone, and nothing is saved.
    chunk->status = presence;
    return;
  }
  ChunkSideRecord* side = chunk->side;
  const std::uint32_t savedSingle = side->singleTarget;
  ElementSpecClause* extraClauses = nullptr;
  if (extraDefinition != nullptr && extraDefinition[0] != '\0') {
    std::uint32_t single = 0;
    extraClauses = ParseElementSpec(chunk->session(), LastClause(side->compiledDefinition), extraDefinition, &single);
    // A text that does not parse leaves the chunk's own definition.
    if (extraClauses != nullptr) side->singleTarget = (savedSingle != 0 && single != 0) ? 1 : 0;
  }
  const Status engineStatus = RunChunkOperation(chunk, chunk->item->noteHandle, opCode, arg1, arg2, arg3, arg4,
                                                text1, text2, extraClauses, extra);
  FreeElementSpecList(chunk->session(), extraClauses);
  side->singleTarget = savedSingle;
  // The item is back on its own note before anything saves it.
  reading.reset();
  // The engine may have ended the item's connection (or the chunk's item).
  if (chunk->item == nullptr) {
    if (engineStatus != 0 && engineStatus != walk::kNothingMatched) chunk->status = engineStatus;
    return;
  }
  FinishOperation(chunk, engineStatus);
}

void ExecuteChunkOperationForItem(KeldoRTChunk* chunk, std::uint16_t, std::uint32_t, std::uint16_t,
                                  std::uint32_t, std::uint32_t, const char*, const char*, const char*) {
  if (chunk == nullptr) return;
  chunk->status = 0;
  const Status presence = ItemPresence(chunk);
  // The engine does not work on items in MIME form: say so rather than
  // report a clean run that changed nothing.
  chunk->status = presence != 0 ? presence : lib::kNotBuilt;
}

}  // namespace vorta
