// Connecting an item to the body of a design element, and the item-side
// steps of design element creation.
#include <new>
#include <string>

#include "foundation/base/member_ids.h"
#include "foundation/base/session.h"
#include "foundation/data/database.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "platform/text/xlate.h"
#include "richtext/item/connect/rtitem_text.h"
#include "richtext/item/design/file_resource.h"
#include "richtext/item/design/session_services.h"
#include "richtext/item/object/item_hooks.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/fonts/note_fonts.h"
#include "script/session/design_create.h"
#include "script/session/session_methods.h"

namespace vorta {
namespace {

KeldoRTItem* ItemOf(RSXBase* object) { return static_cast<KeldoRTItem*>(object); }

RSXBase* CreateItem(KeldoSession* session) {
  void* memory = RsxNewWithSession(SessionContext(session), sizeof(KeldoRTItem));
  if (memory == nullptr) return nullptr;
  auto* item = new (memory) KeldoRTItem(session, nullptr);
  if (item->constructionStatus() != 0) {
    item->Destroy(1);
    return nullptr;
  }
  return item;
}

void ReleaseItem(RSXBase* item) { item->Destroy(1); }

Status ConnectBody(RSXBase* object, DesignKind kind, const char* server, const char* path, const char* name) {
  KeldoRTItem* item = ItemOf(object);
  switch (kind) {
    case DesignKind::Form: return ConnectFormItem(item, server, path, name, nullptr);
    case DesignKind::Subform: return ConnectSubformItem(item, server, path, name, nullptr);
    case DesignKind::Page: return ConnectPageItem(item, server, path, name, nullptr);
    case DesignKind::SharedField: return ConnectSharedFieldItem(item, server, path, name, nullptr);
    case DesignKind::ImageResource: return ConnectImageResourceItem(item, server, path, name, nullptr);
    case DesignKind::FileResource: return ConnectFileResourceItem(item, server, path, name, nullptr);
  }
  return lib::kBadTarget;
}

Status ConnectFileResource(RSXBase* item, const char* server, const char* path, const char* name) {
  return ConnectFileResourceItem(ItemOf(item), server, path, name, nullptr);
}

bool IsConnected(RSXBase* item) { return ItemOf(item)->isConnected != 0; }

Status UpdateNote(RSXBase* item) { return UpdateItemNote(ItemOf(item)); }

// A source that cannot be read names itself and the platform's reason in
// the error the script sees.
Status StoreFileContent(RSXBase* item, const char* fileType, const char* path) {
  Status reason = 0;
  const Status s = StoreFileResourceData(ItemOf(item), fileType, path, &reason);
  if (s != 0) NoteFileError(ItemOf(item)->ItemBase::session, path != nullptr ? path : "", reason != 0 ? reason : s);
  return s;
}

// The chunk class appends the picture (item_hooks.h).
Status LoadGraphic(RSXBase* item, const char* sourcePath, const char* options, bool convertBitmaps) {
  return CurrentItemHooks().loadDesignGraphic(ItemOf(item), sourcePath, options, convertBitmaps);
}

constexpr DesignElementConnector kConnector = {
    &CreateItem,  &ReleaseItem,      &ConnectBody, &LoadGraphic, &ConnectFileResource,
    &IsConnected, &StoreFileContent, &UpdateNote,
};

}  // namespace

namespace {

// Records the design item the connect takes; false for an empty name.
bool TakeDesignItemName(KeldoRTItem* item, const char* itemName) {
  item->state->designItem = 1;
  if (itemName == nullptr || *itemName == '\0') return false;
  SetItemText(item->fieldName, itemName);
  item->state->imageDataItem = AsciiEqualNoCase(itemName, "$ImageData") ? 1 : 0;
  item->state->containerType = kContainerRichText;
  return true;
}

// After the open: the item is connected when the note holds its item or a
// blank one could be made; the failing status otherwise.
Status FinishDesignConnect(KeldoRTItem* item) {
  item->noteId = NoteGetId(item->noteHandle);
  item->isConnected = 0;
  if (!ItemExists(item->noteHandle, item->fieldName)) {
    const Status created = CreateBlankRichTextItem(item);
    if (created != 0) return item->lastStatus = created;
  }
  item->isConnected = 1;
  item->lastStatus = LoadFontTable(item);
  if (item->lastStatus == 0) EnsureDefaultChunk(item);
  return item->lastStatus;
}

const char* CopyNameOrNull(const char* copyName) {
  return copyName != nullptr && *copyName != '\0' ? copyName : nullptr;
}

}  // namespace

std::string XspDesignName(const char* name) {
  const std::string given = name != nullptr ? name : "";
  if (given.size() > 4 && AsciiEndsWithNoCase(given, ".xsp")) return given;
  return given + ".xsp";
}

Status ConnectDesignItem(KeldoRTItem* item, const char* server, const char* path, const char* name,
                         const char* copyName, const char* pattern, const char* itemName) {
  if (item == nullptr || item->state == nullptr) return lib::kInvalid;
  SetItemText(item->server, server != nullptr ? server : "");
  SetItemText(item->filePath, path != nullptr ? path : "");
  if (!TakeDesignItemName(item, itemName)) return lib::kInvalid;
  item->state->handlesBorrowed = 0;
  // The script's names go into the platform's set the store's titles are in.
  const std::string title = ToPlatform(name != nullptr ? name : "");
  const std::string copy = ToPlatform(copyName != nullptr ? copyName : "");
  item->lastStatus = OpenDatabaseAndDesignElement(item->ItemBase::session, item->server, item->filePath,
                                                  item->noteId, title.c_str(), pattern, CopyNameOrNull(copy.c_str()),
                                                  &item->dbHandle, &item->noteHandle, 0, item->autoDecrypt,
                                                  item->decryptState);
  if (item->lastStatus != 0) return item->lastStatus;
  return FinishDesignConnect(item);
}

Status ConnectDesignItemInDatabase(KeldoRTItem* item, DbHandle db, const char* name, const char* copyName,
                                   const char* pattern, const char* itemName) {
  if (item == nullptr || item->state == nullptr || db == 0) return lib::kInvalid;
  // An item holds one database: a note of another one is refused.
  if (item->dbHandle != 0 && item->dbHandle != db) return lib::kInvalid;
  if (!TakeDesignItemName(item, itemName)) return lib::kInvalid;
  // Without a database of its own the item takes a handle of its own on
  // the caller's, so that closing it leaves the caller's open.
  DbHandle own = item->dbHandle;
  if (own == 0) {
    item->lastStatus = DbReopen(db, &own);
    if (item->lastStatus != 0) return item->lastStatus;
    item->state->handlesBorrowed = 0;
  }
  NoteHandle note = 0;
  const std::string title = ToPlatform(name != nullptr ? name : "");
  const std::string copy = ToPlatform(copyName != nullptr ? copyName : "");
  item->lastStatus = OpenDesignElement(item->ItemBase::session, own, item->noteId, title.c_str(), pattern,
                                       CopyNameOrNull(copy.c_str()), &note, 0, item->autoDecrypt, item->decryptState);
  if (item->lastStatus != 0) {
    if (own != item->dbHandle) DbClose(own);
    return item->lastStatus;
  }
  item->dbHandle = own;
  item->noteHandle = note;
  return FinishDesignConnect(item);
}

namespace {

constexpr DesignKindRow kKinds[] = {
    {item_member::kConnectSubformBody, "+U", "$Body", false, "subform"},
    {item_member::kConnectFormBody, "-U-W", "$Body", false, "form"},
    {item_member::kConnectPageBody, "(+-*W", "$Body", false, "page"},
    {item_member::kConnectImageResource, "+i", "$ImageData", false, "image resource"},
    {item_member::kConnectSharedField, "*", "$Body", false, "shared field"},
    {item_member::kConnectFrameSet, "(+-*#", "$FrameSet", false, "frameset"},
    {item_member::kConnectFileResource, "(+g=-/*", "$FileData", false, "file resource"},
    {item_member::kConnectXPage, "*gK", "$FileData", true, "XPage"},
    {item_member::kConnectCustomControl, "*g;", "$FileData", true, "custom control"},
};

Status ConnectKind(std::uint32_t methodId, KeldoRTItem* item, const char* server, const char* path, const char* name,
                   const char* copyName) {
  const DesignKindRow* kind = DesignKindOfMethod(methodId);
  const std::string element = kind->xsp ? XspDesignName(name) : std::string(name != nullptr ? name : "");
  return ConnectDesignItem(item, server, path, element.c_str(), copyName, kind->pattern, kind->itemName);
}

}  // namespace

const DesignKindRow* DesignKindOfMethod(std::uint32_t methodId) {
  for (const DesignKindRow& row : kKinds) {
    if (row.methodId == methodId) return &row;
  }
  return nullptr;
}

Status ConnectSubformItem(KeldoRTItem* item, const char* server, const char* path, const char* name,
                          const char* copyName) {
  return ConnectKind(item_member::kConnectSubformBody, item, server, path, name, copyName);
}

Status ConnectFormItem(KeldoRTItem* item, const char* server, const char* path, const char* name,
                       const char* copyName) {
  return ConnectKind(item_member::kConnectFormBody, item, server, path, name, copyName);
}

Status ConnectPageItem(KeldoRTItem* item, const char* server, const char* path, const char* name,
                       const char* copyName) {
  return ConnectKind(item_member::kConnectPageBody, item, server, path, name, copyName);
}

Status ConnectImageResourceItem(KeldoRTItem* item, const char* server, const char* path, const char* name,
                                const char* copyName) {
  return ConnectKind(item_member::kConnectImageResource, item, server, path, name, copyName);
}

Status ConnectSharedFieldItem(KeldoRTItem* item, const char* server, const char* path, const char* name,
                              const char* copyName) {
  return ConnectKind(item_member::kConnectSharedField, item, server, path, name, copyName);
}

Status ConnectFrameSetItem(KeldoRTItem* item, const char* server, const char* path, const char* name,
                           const char* copyName) {
  return ConnectKind(item_member::kConnectFrameSet, item, server, path, name, copyName);
}

Status ConnectFileResourceItem(KeldoRTItem* item, const char* server, const char* path, const char* name,
                               const char* copyName) {
  return ConnectKind(item_member::kConnectFileResource, item, server, path, name, copyName);
}

Status ConnectXPageItem(KeldoRTItem* item, const char* server, const char* path, const char* name,
                        const char* copyName) {
  return ConnectKind(item_member::kConnectXPage, item, server, path, name, copyName);
}

Status ConnectCustomControlItem(KeldoRTItem* item, const char* server, const char* path, const char* name,
                                const char* copyName) {
  return ConnectKind(item_member::kConnectCustomControl, item, server, path, name, copyName);
}

void InstallItemSessionServices() {
  InstallDesignElementConnector(&kConnector);
  InstallRenderingImproved(&RSXRsiSession::RenderingImproved);
}

}  // namespace vorta
