// The item's method dispatch: the body of each method by member id, and
// the checks and resets around the call.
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
    {2102, kCounted | kResetFirst, &ConnectMethod},
    {2103, kCounted | kResetFirst, &ConnectBackendMethod},
    {2104, kDesignConnect, &KeldoRTItem::ConnectDesignElement},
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
    {2116, kDesignConnect, &KeldoRTItem::ConnectDesignElement},
    {2117, kDesignConnect, &KeldoRTItem::ConnectDesignElement},
    {2118, 0, &Commit2118},
    {2119, kDesignConnect, &KeldoRTItem::ConnectDesignElement},
    {2120, 0, &ClearStyleMappingsMethod},
    {2121, 0, &SetStyleMappingMethod},
    {2122, kDesignConnect, &KeldoRTItem::ConnectDesignElement},
    {2123, kConnected | kResetAfter, &SaveAsMimeMethod},
    {2124, kCounted | kResetFirst, &CreateMimeMethod},
    {2125, kCounted | kResetFirst, &KeldoRTItem::CreateMimeBackend},
    {2126, kCounted, &StoreFormMethod},
    {2127, kCounted, &UnstoreFormMethod},
    {2128, kExport, &ConvertToMimeMethod},
    {2129, kExport, &ExportToMimeMethod},
    {2130, kExport, &ExportToHtmlMethod},
    {2131, kDesignConnect, &KeldoRTItem::ConnectDesignElement},
    {2132, kCounted | kConnected, &ConvertFromMimeMethod},
    {2133, kCounted | kResetFirst, &ConvertFromMimeBackendMethod},
    {2135, kCounted | kConnected, &ConvertToHtmlMethod},
    {2136, kCounted, &ConvertFromHtmlMethod},
    {2137, kDesignConnect, &KeldoRTItem::ConnectDesignElement},
    {2138, kDesignConnect, &KeldoRTItem::ConnectDesignElement},
    {2139, kDesignConnect, &KeldoRTItem::ConnectDesignElement},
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
