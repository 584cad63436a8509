// The item's method dispatch: the body of each method by member id, and
// the checks and resets around the call.
#include "foundation/base/member_ids.h"
#include "foundation/base/session.h"
#include "richtext/item/connect/rtitem_text.h"
#include "richtext/item/convert/rtitem_convert.h"
#include "richtext/item/convert/rtitem_copy.h"
#include "richtext/item/convert/rtitem_export.h"
#include "richtext/item/design/design_dependencies.h"
#include "richtext/item/design/session_services.h"
#include "richtext/item/design/stored_form.h"
#include "richtext/item/object/item_hooks.h"
#include "richtext/item/object/method_counter.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/item/properties/rtitem_define.h"
#include "richtext/item/properties/rtitem_header.h"
#include "richtext/item/properties/style_mappings.h"
#include "richtext/records/scan/item_reset.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

// Dispatch marks of a method.
// kResetAfter: a body that left lastStatus 0 ends with the item reset.
enum : std::uint8_t { kCounted = 1, kResetFirst = 2, kConnected = 4, kResetAfter = 8 };

using MethodBody = void (*)(KeldoRTItem*, RsxMethodCall*);

struct MethodRow {
  std::uint32_t id;
  std::uint8_t marks;
  MethodBody body;
};

void Commit2118(KeldoRTItem* item, RsxMethodCall*) { CommitMethod(item); }
void LinkMatching2145(KeldoRTItem* item, RsxMethodCall* call) { CurrentItemHooks().linkMatching(item, call); }
void SetFooter2114(KeldoRTItem* item, RsxMethodCall* call) { HeaderFooterMethod(item, call, kFooterSelector); }
void SetHeader2115(KeldoRTItem* item, RsxMethodCall* call) { HeaderFooterMethod(item, call, kHeaderSelector); }

constexpr std::uint8_t kDesignConnect = kCounted | kResetFirst;
constexpr std::uint8_t kExport = kCounted | kConnected | kResetAfter;

constexpr MethodRow kMethods[] = {
    {item_member::kConnect, kCounted | kResetFirst, &ConnectMethod},
    {item_member::kConnectBackend, kCounted | kResetFirst, &ConnectBackendMethod},
    {item_member::kConnectSubformBody, kDesignConnect, &KeldoRTItem::ConnectDesignElement},
    {item_member::kCopy, kConnected, &CopyMethod},
    {item_member::kCopyBackend, kConnected, &CopyBackendMethod},
    {item_member::kCreate, kCounted | kResetFirst, &CreateMethod},
    {item_member::kCreateBackend, kCounted | kResetFirst, &CreateBackendMethod},
    {item_member::kDefineChunk, kConnected, &DefineChunkMethod},
    {item_member::kDefineFont, kConnected, &DefineFontMethod},
    {item_member::kDefineProperty, kConnected, &DefinePropertyMethod},
    {item_member::kExport, kConnected, &ExportMethod},
    {item_member::kSave, kConnected, &SaveMethod},
    {item_member::kSetFooter, kConnected, &SetFooter2114},
    {item_member::kSetHeader, kConnected, &SetHeader2115},
    {item_member::kConnectFormBody, kDesignConnect, &KeldoRTItem::ConnectDesignElement},
    {item_member::kConnectPageBody, kDesignConnect, &KeldoRTItem::ConnectDesignElement},
    {item_member::kCommit, 0, &Commit2118},
    {item_member::kConnectImageResource, kDesignConnect, &KeldoRTItem::ConnectDesignElement},
    {item_member::kClearStyleMappings, 0, &ClearStyleMappingsMethod},
    {item_member::kSetStyleMapping, 0, &SetStyleMappingMethod},
    {item_member::kConnectSharedField, kDesignConnect, &KeldoRTItem::ConnectDesignElement},
    {item_member::kSaveAsMime, kConnected | kResetAfter, &SaveAsMimeMethod},
    {item_member::kCreateMime, kCounted | kResetFirst, &CreateMimeMethod},
    {item_member::kCreateMimeBackend, kCounted | kResetFirst, &KeldoRTItem::CreateMimeBackend},
    {item_member::kStoreForm, kCounted, &StoreFormMethod},
    {item_member::kUnstoreForm, kCounted, &UnstoreFormMethod},
    {item_member::kConvertToMime, kExport, &ConvertToMimeMethod},
    {item_member::kExportToMIME, kExport, &ExportToMimeMethod},
    {item_member::kExportToHTML, kExport, &ExportToHtmlMethod},
    {item_member::kConnectFrameSet, kDesignConnect, &KeldoRTItem::ConnectDesignElement},
    {item_member::kConvertFromMime, kCounted | kConnected, &ConvertFromMimeMethod},
    {item_member::kConvertFromMimeBackend, kCounted | kResetFirst, &ConvertFromMimeBackendMethod},
    {item_member::kConvertToHTML, kCounted | kConnected, &ConvertToHtmlMethod},
    {item_member::kConvertFromHTML, kCounted, &ConvertFromHtmlMethod},
    {item_member::kConnectFileResource, kDesignConnect, &KeldoRTItem::ConnectDesignElement},
    {item_member::kConnectXPage, kDesignConnect, &KeldoRTItem::ConnectDesignElement},
    {item_member::kConnectCustomControl, kDesignConnect, &KeldoRTItem::ConnectDesignElement},
    {item_member::kFindDependencies, kConnected, &FindDependenciesMethod},
    {item_member::kCopyWithDependencies, kConnected, &CopyWithDependenciesMethod},
    {item_member::kGetAsText, kConnected, &GetAsTextMethod},
    {item_member::kSetAsText, kConnected, &SetAsTextMethod},
    {item_member::kLinkMatching, kConnected, &LinkMatching2145},
    {item_member::kExportToEPub, kConnected | kResetAfter, &ExportToEPubMethod},
    {item_member::kExportToMailArchive, 0, &ArchiveExportMethod},
    {item_member::kExportToWebArchive, 0, &ArchiveExportMethod},
    {item_member::kRenderNote, kConnected, &RenderNoteMethod},
    {item_member::kRenderNoteBackend, kConnected, &RenderNoteBackendMethod},
    {item_member::kExportToICS, kExport, &ExportToIcsMethod},
    {item_member::kUpdateWithJSON, kCounted | kConnected, &UpdateWithJsonMethod},
    {item_member::kGetJSON, kCounted | kConnected, &GetJsonMethod},
    {item_member::kJSONScript, kCounted | kConnected, &JsonScriptMethod},
    {item_member::kAppendFieldsWithJSON, kCounted | kConnected, &AppendFieldsWithJsonMethod},
};

const MethodRow* FindMethod(std::uint32_t id) {
  for (const MethodRow& row : kMethods) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

}  // namespace

Status KeldoRTItem::ExecuteMethod(RsxMethodCall* call) {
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
  if (errorToRaise != 0) RsxRaiseError(this, errorToRaise, ItemBase::session);
  return 0;
}

}  // namespace vorta
