// Connecting an item to the body of a design element, and the item-side
// steps of design element creation.
#include <new>
#include <strings.h>

#include "foundation/data/database.h"
#include "platform/store/item.h"
#include "platform/store/note.h"
#include "richtext/item/rtitem.h"
#include "richtext/item/rtitem_text.h"
#include "richtext/item/rtitemi.h"
#include "richtext/item/session_services.h"
#include "richtext/records/chain/note_fonts.h"
#include "script/design_create.h"
#include "script/session_methods.h"

namespace vorta {
namespace {

KeldoRTItem* ItemOf(LSXBase* object) { return static_cast<KeldoRTItem*>(object); }

LSXBase* CreateItem(KeldoSession* session) {
  void* memory = LsxNewWithSession(SessionContext(session), sizeof(KeldoRTItem));
  if (memory == nullptr) return nullptr;
  auto* item = new (memory) KeldoRTItem(session, nullptr);
  if (item->constructionStatus() != 0) {
    item->Destroy(1);
    return nullptr;
  }
  return item;
}

void ReleaseItem(LSXBase* item) { item->Destroy(1); }

Status ConnectBody(LSXBase* object, DesignKind kind, const char* server, const char* path, const char* name) {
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

Status ConnectFileResource(LSXBase* item, const char* server, const char* path, const char* name) {
  return ConnectFileResourceItem(ItemOf(item), server, path, name, nullptr);
}

bool IsConnected(LSXBase* item) { return ItemOf(item)->isConnected != 0; }

Status UpdateNote(LSXBase* item) { return UpdateItemNote(ItemOf(item)); }

// Graphics (the chunk's AppendGraphic) and file resource content are not
// built: without them the creation reports the content as not loaded.
constexpr DesignElementConnector kConnector = {
    &CreateItem, &ReleaseItem, &ConnectBody, nullptr, &ConnectFileResource, &IsConnected, nullptr, &UpdateNote,
};

}  // namespace

Status ConnectDesignItem(KeldoRTItem* item, const char* server, const char* path, const char* name,
                         const char* copyName, const char* pattern, const char* itemName) {
  if (item == nullptr || item->state == nullptr) return lib::kInvalid;
  SetItemText(item->server, server != nullptr ? server : "");
  SetItemText(item->filePath, path != nullptr ? path : "");
  item->state->designItem = 1;
  if (itemName == nullptr || *itemName == '\0') return lib::kInvalid;
  SetItemText(item->fieldName, itemName);
  item->state->imageDataItem = strcasecmp(itemName, "$ImageData") == 0 ? 1 : 0;
  item->state->containerType = kContainerRichText;
  item->state->handlesBorrowed = 0;
  const char* copy = copyName != nullptr && *copyName != '\0' ? copyName : nullptr;
  item->lastStatus = OpenDatabaseAndDesignElement(item->ItemBase::session, item->server, item->filePath,
                                                  item->noteId, name, pattern, copy, &item->dbHandle,
                                                  &item->noteHandle, 0, item->autoDecrypt, item->decryptState);
  if (item->lastStatus != 0) return item->lastStatus;
  item->noteId = NoteGetId(item->noteHandle);
  item->isConnected = 0;
  // A body that cannot be created leaves nothing to hand over.
  if (!ItemExists(item->noteHandle, item->fieldName)) {
    const Status created = CreateBlankRichTextItem(item);
    if (created != 0) return item->lastStatus = created;
  }
  item->isConnected = 1;
  item->lastStatus = LoadFontTable(item);
  if (item->lastStatus == 0) EnsureDefaultChunk(item);
  return item->lastStatus;
}

Status ConnectFormItem(KeldoRTItem* item, const char* server, const char* path, const char* name,
                       const char* copyName) {
  return ConnectDesignItem(item, server, path, name, copyName, "-U-W", "$Body");
}

Status ConnectSubformItem(KeldoRTItem* item, const char* server, const char* path, const char* name,
                          const char* copyName) {
  return ConnectDesignItem(item, server, path, name, copyName, "+U", "$Body");
}

Status ConnectPageItem(KeldoRTItem* item, const char* server, const char* path, const char* name,
                       const char* copyName) {
  return ConnectDesignItem(item, server, path, name, copyName, "(+-*W", "$Body");
}

Status ConnectSharedFieldItem(KeldoRTItem* item, const char* server, const char* path, const char* name,
                              const char* copyName) {
  return ConnectDesignItem(item, server, path, name, copyName, "*", "$Body");
}

Status ConnectImageResourceItem(KeldoRTItem* item, const char* server, const char* path, const char* name,
                                const char* copyName) {
  return ConnectDesignItem(item, server, path, name, copyName, "+i", "$ImageData");
}

Status ConnectFileResourceItem(KeldoRTItem* item, const char* server, const char* path, const char* name,
                               const char* copyName) {
  return ConnectDesignItem(item, server, path, name, copyName, "(+g=-/*", "$FileData");
}

void InstallItemSessionServices() {
  InstallDesignElementConnector(&kConnector);
  InstallRenderingImproved(&RenderingImprovedMethod);
}

}  // namespace vorta
