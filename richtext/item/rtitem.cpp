// The item object: construction, destruction and method dispatch.
#include "richtext/item/rtitem.h"

#include <cstdlib>
#include <new>
#include <string>

#include "foundation/data/database.h"
#include "foundation/elements/colors/colors.h"
#include "foundation/elements/fonts/font_table.h"
#include "foundation/base/memory.h"
#include "foundation/base/session.h"
#include "platform/core/log.h"
#include "platform/store/db.h"
#include "platform/store/note.h"
#include "richtext/records/scan/item_reset.h"
#include "richtext/item/method_counter.h"
#include "richtext/item/design_dependencies.h"
#include "richtext/item/item_hooks.h"
#include "richtext/item/rtitem_convert.h"
#include "richtext/item/rtitem_copy.h"
#include "richtext/item/rtitem_define.h"
#include "richtext/item/rtitem_export.h"
#include "richtext/item/rtitem_header.h"
#include "richtext/item/rtitem_text.h"
#include "richtext/item/rtitemi.h"
#include "richtext/item/session_services.h"
#include "richtext/item/stored_form.h"
#include "richtext/item/style_mappings.h"
#include "richtext/records/scan/chunk_definition.h"
#include "richtext/records/chain/hooks/chunk_hooks.h"
#include "richtext/records/chain/writeback/deferred_write.h"
#include "richtext/records/chain/core/style_mapping_lists.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/record_convert.h"
#include "script/session/arg_slots.h"
#include "script/classes/class_ids.h"
#include "script/classes/error_table.h"
#include "script/classes/member_tables.h"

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

// Dispatch marks of a method.
// kResetAfter: a body that left lastStatus 0 ends with the item reset.
enum : std::uint8_t { kCounted = 1, kResetFirst = 2, kConnected = 4, kResetAfter = 8 };

using MethodBody = void (*)(KeldoRTItem*, LsxMethodCall*);

struct MethodRow {
  std::uint32_t id;
  std::uint8_t marks;
  MethodBody body;
};

void Commit2118(KeldoRTItem* item, LsxMethodCall*) { CommitMethod(item); }
void LinkMatching2145(KeldoRTItem* item, LsxMethodCall* call) { CurrentItemHooks().linkMatching(item, call); }
void SetFooter2114(KeldoRTItem* item, LsxMethodCall* call) { HeaderFooterMethod(item, call, kFooterSelector); }
void SetHeader2115(KeldoRTItem* item, LsxMethodCall* call) { HeaderFooterMethod(item, call, kHeaderSelector); }

constexpr std::uint8_t kDesignConnect = kCounted | kResetFirst;
constexpr std::uint8_t kExport = kCounted | kConnected | kResetAfter;

constexpr MethodRow kMethods[] = {
    {2102, kCounted | kResetFirst, &ConnectMethod},
    {2103, kCounted | kResetFirst, &ConnectBackendMethod},
    {2104, kDesignConnect, &ConnectDesignElementMethod},
    {2105, kConnected, &CopyMethod},
    {2106, kConnected, &CopyBackendMethod},
    {2107, kCounted | kResetFirst, &CreateMethod},
    {2108, kCounted | kResetFirst, &CreateBackendMethod},
    {2109, kConnected, &DefineChunkMethod},
    {2110, kConnected, &DefineFontMethod},
    {2111, kConnected, &DefinePropertyMethod},
    {2112, kConnected, &ExportMethod},
    {2113, kConnected, &SaveMethod},
    {2114, kConnected, &SetFooter2114},
    {2115, kConnected, &SetHeader2115},
    {2116, kDesignConnect, &ConnectDesignElementMethod},
    {2117, kDesignConnect, &ConnectDesignElementMethod},
    {2118, 0, &Commit2118},
    {2119, kDesignConnect, &ConnectDesignElementMethod},
    {2120, 0, &ClearStyleMappingsMethod},
    {2121, 0, &SetStyleMappingMethod},
    {2122, kDesignConnect, &ConnectDesignElementMethod},
    {2123, kConnected | kResetAfter, &SaveAsMimeMethod},
    {2124, kCounted | kResetFirst, &CreateMimeMethod},
    {2125, kCounted | kResetFirst, &CreateMimeBackendMethod},
    {2126, kCounted, &StoreFormMethod},
    {2127, kCounted, &UnstoreFormMethod},
    {2128, kExport, &ConvertToMimeMethod},
    {2129, kExport, &ExportToMimeMethod},
    {2130, kExport, &ExportToHtmlMethod},
    {2131, kDesignConnect, &ConnectDesignElementMethod},
    {2132, kCounted | kConnected, &ConvertFromMimeMethod},
    {2133, kCounted | kResetFirst, &ConvertFromMimeBackendMethod},
    {2135, kCounted | kConnected, &ConvertToHtmlMethod},
    {2136, kCounted, &ConvertFromHtmlMethod},
    {2137, kDesignConnect, &ConnectDesignElementMethod},
    {2138, kDesignConnect, &ConnectDesignElementMethod},
    {2139, kDesignConnect, &ConnectDesignElementMethod},
    {2141, kConnected, &FindDependenciesMethod},
    {2142, kConnected, &CopyWithDependenciesMethod},
    {2143, kConnected, &GetAsTextMethod},
    {2144, kConnected, &SetAsTextMethod},
    {2145, kConnected, &LinkMatching2145},
    {2146, kConnected | kResetAfter, &ExportToEPubMethod},
    {2147, 0, &ArchiveExportMethod},
    {2148, 0, &ArchiveExportMethod},
    {2149, kConnected, &RenderNoteMethod},
    {2150, kConnected, &RenderNoteBackendMethod},
    {2151, kExport, &ExportToIcsMethod},
    {2152, kCounted | kConnected, &UpdateWithJsonMethod},
    {2153, kCounted | kConnected, &GetJsonMethod},
    {2154, kCounted | kConnected, &JsonScriptMethod},
    {2155, kCounted | kConnected, &AppendFieldsWithJsonMethod},
};

const MethodRow* FindMethod(std::uint32_t id) {
  for (const MethodRow& row : kMethods) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

}  // namespace

void DropCachedRecords(KeldoRTItem* item) {
  if (item == nullptr || item->state == nullptr) return;
  ForgetWriteBack(item);
  FreeRecords(item->ItemBase::session, item->state->records);
}

KeldoRTItem::KeldoRTItem(KeldoSession* owner, LsxMethodCall*)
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
  ReleaseArgStrings(this, 1, kArgSlotCount);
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

Status KeldoRTItem::ExecuteMethod(LsxMethodCall* call) {
  errorToRaise = 0;
  TakeErrorDetail(ItemBase::session);  // a detail no earlier error raised is stale
  if (call == nullptr) return lib::kNotDispatched;
  const MethodRow* row = FindMethod(call->memberId);
  // Members not built yet, and the ids without a body.
  if (row == nullptr) return lib::kNotDispatched;
  const std::uint8_t marks = row->marks;
  MethodBody body = row->body;
  if ((marks & kCounted) != 0) CountMethodCall(ItemBase::session);
  if ((marks & kConnected) != 0 && isConnected == 0) {
    errorToRaise = script_error::kItemNotConnected;
    NoteNotConnected(call->memberId);
  } else {
    // A reset drops the record cache: changes kept in it go into the note
    // first, and a connect that would lose them is refused.
    if ((marks & kResetFirst) != 0 && state != nullptr && state->records != nullptr) CommitMethod(this);
    if (errorToRaise == 0) {
      if ((marks & kResetFirst) != 0) {
        ResetItem(this);
        disconnectedBy = 0;
      }
      body(this, call);
    }
    // After an export the item is reset; changes still cached go into the
    // note first, and a failed commit keeps the item connected.
    if ((marks & kResetAfter) != 0 && lastStatus == 0 && errorToRaise == 0 && isConnected != 0) {
      if (state != nullptr && state->records != nullptr) CommitMethod(this);
      if (errorToRaise == 0) {
        ResetItem(this);
        disconnectedBy = call->memberId;
      }
    }
  }
  if (errorToRaise != 0) LsxRaiseError(this, errorToRaise, ItemBase::session);
  return 0;
}

}  // namespace vorta
