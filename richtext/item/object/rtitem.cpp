// The item object: construction and destruction.
#include "richtext/item/object/rtitem.h"

#include <cstdlib>
#include <new>
#include <string>

#include "foundation/base/memory.h"
#include "foundation/base/session.h"
#include "foundation/data/database.h"
#include "foundation/elements/colors/colors.h"
#include "foundation/elements/fonts/font_table.h"
#include "platform/core/log.h"
#include "platform/store/core/db.h"
#include "platform/store/core/note.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/record_convert.h"
#include "richtext/records/chain/core/style_mapping_lists.h"
#include "richtext/records/chain/hooks/chunk_hooks.h"
#include "richtext/records/chain/writeback/deferred_write.h"
#include "richtext/records/scan/chunk_definition.h"
#include "script/classes/class_ids.h"
#include "script/classes/member_tables.h"
#include "script/session/arg_slots.h"

namespace vorta {


namespace {

void FreeOwnedText(const char*& field, const char* fallback) {
  if (field != nullptr && field != fallback) std::free(const_cast<char*>(field));
  field = fallback;
}

void FreeRecords(KeldoSession* session, ParsedItem*& parsed) {
  if (parsed == nullptr) return;
  FreeParsedItem(session, parsed);
  KeldoFree(session, __LINE__, "rtitem", parsed);
  parsed = nullptr;
}

}  // namespace

void DropCachedRecords(KeldoRTItem* item) {
  if (item == nullptr || item->state == nullptr) return;
  ForgetWriteBack(item);
  FreeRecords(item->ItemBase::session, item->state->records);
}

KeldoRTItem::KeldoRTItem(KeldoSession* owner, RsxMethodCall*)
    : SessionBoundObject(owner, class_number::kItem) {
  ItemBase::session = owner;
  state = new (std::nothrow) ItemStateBlock();
  if (state == nullptr) {
    setConstructionStatus(lib::kNoMemory);
    return;
  }
  state->defaultText[0] = 0x85;
  state->defaultText[1] = 0xFF;
  state->defaultText[2] = 8;
  state->defaultText[3] = 0;
  state->defaultText[4] = defaultFace;
  state->defaultText[5] = defaultAttributes;
  state->defaultText[6] = defaultColor;
  state->defaultText[7] = defaultPointSize;
  MessageSuppression = suppressMessages;
  state->clientPreference = 1;
  SetUseClientColorNames(state->clientPreference);
  InitStandardFaces(state->fontTable);
  // Not connected yet: the default chunk comes with the first connect.
  defaultChunk = CreateItemChunk(this, "Everything");
}

KeldoRTItem::~KeldoRTItem() {
  KeldoSession* owner = ItemBase::session;
  std::free(server);
  server = nullptr;
  std::free(filePath);
  filePath = nullptr;
  if (state != nullptr) {
    // Changes still waiting go into the note before the chain goes.
    WriteBackNow(this);
    ForgetWriteBack(this);
    FreeRecords(owner, state->records);
    FreeRecords(owner, state->outputRecords);
    ReleaseConversionBlocks(this);
  }
  // Between calls only: an item the library makes and drops while serving a
  // call (an export's documents, a picture's measure) leaves that call's
  // texts alone.
  if (!ArgCallServed()) ReleaseArgStrings(this, 1, kArgSlotCount);
  std::free(fieldName);
  fieldName = nullptr;
  if (state != nullptr) {
    FreeStyleMappings(this, 0);
    FreeStyleMappings(this, 1);
    if (state->definedProperties != nullptr) {
      FreeElementSpecList(owner, state->definedProperties);
      state->definedProperties = nullptr;
    }
  }
  FreeOwnedText(actionHotspotFont, kDefaultActionHotspotFont);
  FreeOwnedText(urlFont, kDefaultLinkFont);
  FreeOwnedText(hyperLinkFont, kDefaultLinkFont);
  FreeOwnedText(highlightFont, kDefaultHighlightFont);
  FreeOwnedText(permanentPenFont, kDefaultPermanentPenFont);
  FreeOwnedText(popUpFont, kDefaultPopUpFont);
  FreeOwnedText(importExportFile, kDefaultImportExportFile);
  // Handles the caller lent stay open.
  const bool owned = state == nullptr || state->handlesBorrowed == 0;
  if (noteHandle != 0 && owned) NoteClose(noteHandle);
  noteHandle = 0;
  if (dbHandle != 0 && owned) DbClose(dbHandle);
  dbHandle = 0;
  // Every chunk over the item ends with it (the default chunk included).
  DestroyItemChunks(this, nullptr);
  defaultChunk = nullptr;
  delete state;
  state = nullptr;
  renderNoteHandle = 0;
}

// Why a call on a disconnected item cannot run: a successful export leaves
// the item disconnected, which a user does not expect from an export.
void KeldoRTItem::NoteNotConnected(std::uint32_t memberId) {
  std::string why = std::string(IdName(memberId)) + ": ";
  if (disconnectedBy != 0) {
    why += "the item's " + std::string(IdName(disconnectedBy)) +
           " left it disconnected; connect it again (ConnectBackend) first";
  } else {
    why += "connect the item first (Connect or ConnectBackend)";
  }
  NoteErrorDetail(ItemBase::session, why);
}

}  // namespace vorta
