// The collection object: creation, end, and the method dispatcher.
#include "collection/core/object/coll.h"

#include <string>

#include "collection/core/object/coll_add.h"
#include "collection/core/object/coll_entries.h"
#include "collection/core/object/coll_methods.h"
#include "collection/core/object/coll_slots.h"
#include "foundation/base/member_ids.h"
#include "foundation/base/session.h"
#include "platform/text/xlate.h"
#include "richtext/item/object/method_counter.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "script/classes/class_ids.h"
#include "script/classes/error_table.h"
#include "script/session/arg_slots.h"

namespace vorta {
namespace {

using collection_member::kNew;
constexpr std::uint32_t kFirstMethod = collection_member::kAddByFormula;
constexpr std::uint32_t kLastMethod = collection_member::kExportAsView;

// The exports, generators and document methods advance the session's
// method-call counter; the adding and sorting methods do not.
constexpr std::uint32_t kCountedMethods[] = {collection_member::kExportToCSV,  collection_member::kExportToMailArchive,
                                             collection_member::kExportToEPub, collection_member::kExportToHTML,
                                             collection_member::kExportToJSON, collection_member::kExportToWebArchive,
                                             collection_member::kGenerateCSV,  collection_member::kGenerateHTML,
                                             collection_member::kGenerateJSON, collection_member::kGenerateWebArchive,
                                             collection_member::kExportToXML,  collection_member::kGenerateXML,
                                             collection_member::kGetDocByUNID, collection_member::kGetFirstDoc,
                                             collection_member::kGetNextDoc,   collection_member::kExportAsView};

bool Counted(std::uint32_t id) {
  for (std::uint32_t m : kCountedMethods)
    if (m == id) return true;
  return false;
}

// New's arguments: a file path and a view name are both needed for the add.
void AddFromNewArguments(KeldoCollection* c, const RsxMethodCall* call) {
  auto text = [&](int place) -> const char* {
    if (call->count < place) return nullptr;
    return FillArgSlot(c, place, &call->args[place - 1]);
  };
  const char* server = text(1);
  const char* path = text(2);
  const char* view = path != nullptr && path[0] != '\0' ? text(3) : nullptr;
  if (view != nullptr && view[0] != '\0') {
    const char* key = text(4);
    const char* properties = text(5);
    // The key in the platform's set, as AddByView takes it: it is compared
    // with the documents' stored values.
    const std::string platformKey = key != nullptr ? ToPlatform(key) : std::string();
    // Its count is not kept, and its failure raises nothing.
    CollectionAddByViewName(c, server, path, view, key != nullptr ? platformKey.c_str() : nullptr, properties);
  }
  for (int place = 1; place <= 5; ++place) ReleaseArgumentText(c, place);
}

}  // namespace

KeldoCollection::KeldoCollection(KeldoSession* session, RsxMethodCall* parameter)
    : SessionBoundObject(session, class_number::kCollection) {
  if (parameter != nullptr && parameter->args != nullptr) AddFromNewArguments(this, parameter);
}

// The argument slots are left alone: they are shared by every object, and
// a collection's bodies empty the slots they fill before they return, while
// a collection ended inside another object's call would take that call's.
KeldoCollection::~KeldoCollection() { CollectionDtor(this); }

void CollectionDtor(KeldoCollection* c) {
  DestroyCollectionEntries(c);
  CloseCollectionDatabases(c);
  for (int place = 1; place <= kEventTextCount; ++place) ReleaseCollectionEventText(c, place);
}

void ReleaseArgumentText(KeldoCollection* c, int place) {
  if (place >= 1 && place <= kArgumentTextCount) ReleaseArgString(c, place);
}

Status KeldoCollection::ExecuteMethod(RsxMethodCall* call) {
  errorCode = 0;
  TakeErrorDetail(session());  // a detail no earlier error raised is stale
  if (call == nullptr) return lib::kNotDispatched;
  const std::uint32_t id = call->memberId;
  // New is served by the instance factory only.
  if (id == kNew || id < kFirstMethod || id > kLastMethod) return lib::kNotDispatched;
  if (Counted(id)) CountMethodCall(session());
  const CollectionMethodBody body = FindCollectionMethod(id);
  // Members whose bodies are not built: the runtime is told the member is
  // not handled, and no script error is raised.
  if (body == nullptr || call->args == nullptr || call->count == 0) return lib::kNotDispatched;
  body(this, call);
  ReleaseCollectionMethodTexts(this);
  // A failed copy (263) raises nothing.
  if (errorCode != 0 && errorCode != lib::kNoMemory) RsxRaiseError(this, errorCode, session());
  return 0;
}

void ReleaseCollectionEventText(KeldoCollection* c, int place) {
  if (c == nullptr || place < 1 || place > kEventTextCount) return;
  const char*& text = c->eventTexts[place - 1];
  // Text 6 is the caller's and is never given back.
  RsxContext* context = c->context();
  if (text != nullptr && place != kEventTextCount && context != nullptr) context->services->release(context, text);
  text = nullptr;
}

void FailCollectionFile(KeldoCollection* collection, std::string_view name, Status reason) {
  NoteFileError(collection->session(), name, reason);
  if (collection->errorCode == 0) collection->errorCode = script_error::kApiError;
}

void FailCollectionCall(KeldoCollection* collection, std::string_view name, std::string_view reason) {
  NoteFailure(collection->session(), name, reason);
  if (collection->errorCode == 0) collection->errorCode = script_error::kApiError;
}

KeldoRTItem* NewCollectionItem(KeldoCollection* collection, KeldoSession* session) {
  void* memory = RsxNewWithSession(collection->context(), sizeof(KeldoRTItem));
  if (memory == nullptr) return nullptr;
  auto* item = new (memory) KeldoRTItem(session, nullptr);
  if (item->constructionStatus() != 0) {
    item->Destroy(1);
    return nullptr;
  }
  return item;
}

}  // namespace vorta
