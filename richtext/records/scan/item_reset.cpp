#include "richtext/records/scan/item_reset.h"

#include <cstdlib>

#include "foundation/base/memory.h"
#include "platform/store/core/db.h"
#include "platform/store/core/note.h"
#include "richtext/records/chain/hooks/chunk_hooks.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/core/style_mapping_lists.h"
#include "richtext/records/chain/writeback/deferred_write.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/record_convert.h"
#include "richtext/records/scan/chunk_definition.h"

namespace vorta {

namespace {

void FreeText(char*& text) {
  std::free(text);
  text = nullptr;
}

void FreeRecords(KeldoSession* session, ParsedItem*& parsed) {
  if (parsed == nullptr) return;
  FreeParsedItem(session, parsed);
  KeldoFree(session, __LINE__, "rtitemi", parsed);
  parsed = nullptr;
}

}  // namespace

void CloseOwnedHandles(ItemBase* item) {
  // Handles the caller lent are cleared, never closed; without a state block
  // nothing says who owns them.
  const bool owned = item->state != nullptr && item->state->handlesBorrowed == 0;
  if (item->noteHandle != 0 && owned) NoteClose(item->noteHandle);
  item->noteHandle = 0;
  if (item->dbHandle != 0 && owned) DbClose(item->dbHandle);
  item->dbHandle = 0;
}

void ResetItem(ItemBase* item) {
  if (item == nullptr) return;
  item->isConnected = 0;
  FreeText(item->server);
  FreeText(item->filePath);
  ItemStateBlock* state = item->state;
  if (state != nullptr) {
    FreeStyleMappings(item, 0);
    FreeStyleMappings(item, 1);
    // Changes still waiting go into the note before the chain goes.
    WriteBackNow(item);
    ForgetWriteBack(item);
    FreeRecords(item->session, state->records);
    FreeRecords(item->session, state->outputRecords);
    ReleaseConversionBlocks(item);
    if (state->definedProperties != nullptr) {
      FreeElementSpecList(item->session, state->definedProperties);
      state->definedProperties = nullptr;
    }
  }
  FreeText(item->fieldName);
  CloseOwnedHandles(item);
  if (item->defaultChunk == nullptr) item->defaultChunk = CreateItemChunk(item, "Everything");
  else DetachItemChunk(item->defaultChunk);
  DestroyItemChunks(item, item->defaultChunk);
}

}  // namespace vorta
