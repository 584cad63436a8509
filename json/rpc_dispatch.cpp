#include "json/rpc_dispatch.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "foundation/base/member_ids.h"
#include "foundation/base/session.h"
#include "collection/core/object/coll.h"
#include "json/chunk_faces.h"
#include "json/rpc_members.h"
#include "json/rpc_reply.h"
#include "platform/text/ascii_case.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "script/session/rsx_base.h"
#include "script/session/json_script_target.h"
#include "script/session/rsxsess.h"

namespace vorta {

namespace {

constexpr std::size_t kMemberNameMax = 63;
constexpr char kDefaultField[] = "Body";

// The objects one run works on.
struct RunTargets {
  KeldoSession* session = nullptr;
  DbHandle db = 0;
  NoteHandle note = 0;
  KeldoRTItem* item = nullptr;
  KeldoRTChunk* chunk = nullptr;
  KeldoCollection* collection = nullptr;
  KeldoRTItem* createdItem = nullptr;
  KeldoCollection* createdCollection = nullptr;
  // What a request without "params" hands on: its member runs with its
  // defaults, and a missing required argument is reported.
  cJSON* noParams = nullptr;
  std::uint16_t initialClass = class_number::kSession;
  bool failed = false;
  // Every request so far appended through the whole-item chunk and
  // succeeded: the item this run made is then as a fresh one over the saved
  // note but for its records, and may go on to the next JSONScript call.
  bool onlyAppended = true;
};

// Chunk members that change nothing but the item's records.
constexpr std::uint32_t kRecordAppends[] = {
    chunk_member::kAppendNewLines,
    chunk_member::kAppendTabs,
    chunk_member::kAppendText,
    chunk_member::kAppendPageBreak,
};

bool AppendsRecordsOnly(std::uint16_t cls, std::uint32_t memberId) {
  return cls == class_number::kChunk && std::find(std::begin(kRecordAppends), std::end(kRecordAppends), memberId) !=
                                            std::end(kRecordAppends);
}


// The class a prefix names; the initial class for any other prefix.
std::uint16_t ClassOfPrefix(std::string_view prefix, std::uint16_t initial) {
  if (AsciiStartsWithNoCase(prefix, "rti") || AsciiStartsWithNoCase(prefix, "rtf")) return class_number::kItem;
  if (AsciiStartsWithNoCase(prefix, "rtc")) return class_number::kChunk;
  if (AsciiStartsWithNoCase(prefix, "coll")) return class_number::kCollection;
  if (AsciiStartsWithNoCase(prefix, "doc")) return rpc_class::kDocument;
  if ((prefix.size() == 2 && AsciiStartsWithNoCase(prefix, "db")) || AsciiStartsWithNoCase(prefix, "datab")) return rpc_class::kDatabase;
  return initial;
}

// A non-empty string member of the request.
const char* TextMember(const cJSON* request, const char* name) {
  const cJSON* member = cJSON_GetObjectItem(request, name);
  return cJSON_IsString(member) && member->valuestring != nullptr && member->valuestring[0] != '\0'
             ? member->valuestring
             : nullptr;
}

bool Connected(const KeldoRTItem* item) { return item != nullptr && item->isConnected != 0; }

// A new item over the note's field (created when missing); kept for the
// rest of the run whether or not it connected.
KeldoRTItem* CreateItem(RunTargets& run, const char* field) {
  const char* name = field != nullptr ? field : kDefaultField;
  // The item an earlier JSONScript call over the note carried here, when
  // it is over the same field.
  if (RSXBase* carried = TakeCarriedJsonItem(run.session, run.note)) {
    auto* item = static_cast<KeldoRTItem*>(carried);
    if (Connected(item) && item->noteHandle == run.note && std::strcmp(item->fieldName, name) == 0) {
      run.createdItem = item;
      return item;
    }
    item->Destroy(1);
  }
  void* memory = RsxNewWithSession(SessionContext(run.session), sizeof(KeldoRTItem));
  if (memory == nullptr) return nullptr;
  auto* item = new (memory) KeldoRTItem(run.session, nullptr);
  if (item->constructionStatus() != 0) {
    item->Destroy(1);
    return nullptr;
  }
  // What counts is the connected state, not the status.
  (void)ConnectItemToNote(item, run.note, name, 1);
  if (Connected(item)) EnsureDefaultChunk(item);
  run.createdItem = item;
  return item;
}

// A new collection for the rest of the run, as the class factory makes it.
KeldoCollection* CreateCollection(RunTargets& run) {
  void* memory = RsxNewWithSession(SessionContext(run.session), sizeof(KeldoCollection));
  if (memory == nullptr) return nullptr;
  auto* collection = new (memory) KeldoCollection(run.session, nullptr);
  if (collection->constructionStatus() != 0) {
    collection->Destroy(1);
    return nullptr;
  }
  run.createdCollection = collection;
  return collection;
}

// The objects a request of the class needs (made when missing).
void PrepareObjects(RunTargets& run, std::uint16_t cls, const char* field) {
  if (cls == class_number::kCollection) {
    if (run.collection == nullptr) run.collection = CreateCollection(run);
    return;
  }
  if (cls != class_number::kItem && cls != class_number::kChunk) return;
  if (cls == class_number::kItem) {
    if (run.item == nullptr && run.note != 0) run.item = CreateItem(run, field);
    if (Connected(run.item)) {
      EnsureDefaultChunk(run.item);
      run.chunk = run.item->defaultChunk;
    }
    return;
  }
  if (run.item == nullptr && run.chunk != nullptr) run.item = run.chunk->item;
  if (run.item == nullptr && run.note != 0) run.item = CreateItem(run, field);
  if (Connected(run.item) && run.chunk == nullptr) run.chunk = run.item->defaultChunk;
}

// The error of the request's class and objects, with *why for the codes
// whose message does not say; 0 when it can run.
std::int32_t CheckObjects(const RunTargets& run, std::uint16_t cls, const char** why) {
  if (cls == class_number::kChunk && run.chunk == nullptr) return rpc::kNoChunk;
  if ((cls == class_number::kItem || cls == class_number::kChunk) && run.item == nullptr) return rpc::kNoItem;
  *why = "the item is not connected to a rich-text field";
  if (cls == class_number::kItem && run.chunk == nullptr) return rpc::kInternalError;
  *why = "the request has no document";
  if (cls == rpc_class::kDocument && run.note == 0) return rpc::kInternalError;
  *why = "the request has no database";
  if (cls == rpc_class::kDatabase && run.db == 0) return rpc::kInternalError;
  *why = "";
  if (cls == class_number::kCollection && run.collection == nullptr) return rpc::kNoCollection;
  return 0;
}

// A version other than "2.0", or an id that is an array or an object,
// makes no valid request; a request without "jsonrpc" is taken as it is.
bool ValidEnvelope(const cJSON* request) {
  if (cJSON_GetObjectItem(request, "jsonrpc") != nullptr && !JsonRpcCheckVersion(request)) return false;
  const cJSON* id = cJSON_GetObjectItem(request, "id");
  return id == nullptr || (!cJSON_IsArray(id) && !cJSON_IsObject(id));
}

// Writes the error reply and marks the run failed.
void Fail(RunTargets& run, std::int32_t code, const cJSON* id, std::string_view detail) {
  WriteJsonRpcError(run.session, code, id, detail);
  run.failed = true;
}

bool HasRequestId(const cJSON* id) { return id != nullptr && !cJSON_IsNull(id); }

// The member's outcome: the reply, and the run failed on an error. An
// error names the member, then why: `why`, else the file or item the call
// could not use (NoteFileError).
void Answer(RunTargets& run, std::int32_t code, const cJSON* id, std::string_view member, std::string_view why) {
  constexpr std::int32_t kOwnReply = 1;
  const std::string noted = TakeErrorDetail(run.session);
  if (code == kOwnReply) return;
  if (code != 0) {
    const std::string_view reason = why.empty() ? std::string_view(noted) : why;
    Fail(run, code, id, reason.empty() ? std::string(member) : std::string(member) + ": " + std::string(reason));
  } else if (id != nullptr) {
    WriteJsonRpcNull(run.session, id);
  }
}

void RunRequest(RunTargets& run, const cJSON* request) {
  const bool appendedBefore = run.onlyAppended;
  run.onlyAppended = false;
  const char* method = nullptr;
  const cJSON* params = nullptr;
  const cJSON* id = nullptr;
  if (!ValidEnvelope(request)) {
    Fail(run, rpc::kInvalidRequest, nullptr, {});
    return;
  }
  if (!JsonRpcParseRequest(request, &method, &params, &id)) {
    Fail(run, rpc::kInvalidRequest, cJSON_GetObjectItem(request, "id"), {});
    return;
  }
  // A failed step stops the ones after it; only those with an id hear so.
  if (run.failed) {
    if (HasRequestId(id)) WriteJsonRpcError(run.session, rpc::kEarlierError, id, method);
    return;
  }
  const std::string_view text = method;
  std::string_view memberPart = text;
  std::uint16_t cls = run.initialClass;
  if (const std::size_t dot = text.find('.'); dot != std::string_view::npos) {
    cls = ClassOfPrefix(text.substr(0, dot), run.initialClass);
    memberPart = text.substr(dot + 1);
  }
  const std::string member(memberPart.substr(0, kMemberNameMax));
  const bool recordClass = cls == class_number::kItem || cls == class_number::kChunk;
  // The body's members need the document a request runs against.
  if (recordClass && run.note == 0) {
    Fail(run, rpc::kMethodNotFound, id, member + ": the request has no document");
    return;
  }
  const std::uint32_t memberId = FindJsonRpcMember(cls, member);
  if (memberId == 0) {
    Fail(run, rpc::kMethodNotFound, id, member);
    return;
  }
  // "subdef" is read and not applied: every request works on the chunk found here.
  PrepareObjects(run, cls, TextMember(request, "rtitem"));
  const char* why = "";
  std::int32_t code = CheckObjects(run, cls, &why);
  // Only the rich-text classes have members that run over JSON-RPC.
  if (code == 0 && !recordClass) code = rpc::kMethodNotFound;
  if (code == 0) {
    if (params == nullptr) params = run.noParams;
    code = JSONDispatchRTChunkMethod(run.session, run.item, run.chunk, memberId, params);
  }
  run.onlyAppended = appendedBefore && code == 0 && AppendsRecordsOnly(cls, memberId) && run.chunk == run.item->defaultChunk;
  Answer(run, code, id, member, why);
}

}  // namespace

const cJSON* JsonRpcFindMethodMember(const cJSON* request) {
  if (!cJSON_IsObject(request)) return nullptr;
  for (const cJSON* m = request->child; m != nullptr; m = m->next) {
    if (m->string == nullptr || AsciiEqualNoCase(m->string, "params") || AsciiEqualNoCase(m->string, "method"))
      return nullptr;
    if (AsciiEqualNoCase(m->string, "jsonrpc") || AsciiEqualNoCase(m->string, "id")) continue;
    return m;
  }
  return nullptr;
}

bool JsonRpcParseRequest(const cJSON* request, const char** method, const cJSON** params, const cJSON** id) {
  if (request == nullptr || method == nullptr || !cJSON_IsObject(request)) return false;
  const cJSON* standard = cJSON_GetObjectItem(request, "method");
  if (cJSON_IsString(standard) && standard->valuestring != nullptr) {
    *method = standard->valuestring;
    if (params != nullptr) *params = cJSON_GetObjectItem(request, "params");
  } else {
    const cJSON* shorthand = JsonRpcFindMethodMember(request);
    if (shorthand == nullptr) return false;
    *method = shorthand->string;
    if (params != nullptr) *params = shorthand;
  }
  if (id != nullptr) *id = cJSON_GetObjectItem(request, "id");
  return true;
}

bool JsonRpcCheckVersion(const cJSON* request) {
  const cJSON* version = cJSON_GetObjectItem(request, "jsonrpc");
  return cJSON_IsString(version) && version->valuestring != nullptr && std::strcmp(version->valuestring, "2.0") == 0;
}

void DispatchJsonRpcMethod(KeldoSession* session, DbHandle db, NoteHandle note, KeldoCollection* collection,
                           KeldoRTItem* item, KeldoRTChunk* chunk, const cJSON* request) {
  if (session == nullptr || request == nullptr) return;
  RunTargets run;
  run.session = session;
  run.db = db;
  run.note = note;
  run.collection = collection;
  if (chunk != nullptr) {
    if (!Connected(chunk->item)) return;
    run.chunk = chunk;
    run.item = chunk->item;
    run.initialClass = class_number::kChunk;
  } else if (Connected(item)) {
    run.item = item;
    EnsureDefaultChunk(item);
    run.chunk = item->defaultChunk;
    run.initialClass = class_number::kItem;
  } else if (collection != nullptr) {
    run.initialClass = class_number::kCollection;
  }
  const cJSON* first = nullptr;
  if (cJSON_IsArray(request) && cJSON_IsObject(request->child)) first = request->child;
  if (cJSON_IsObject(request) && request->child != nullptr && request->child->string != nullptr) first = request;
  run.noParams = cJSON_CreateArray();
  for (const cJSON* r = first; r != nullptr; r = r->next) RunRequest(run, r);
  cJSON_Delete(run.noParams);
  if (run.createdCollection != nullptr) run.createdCollection->Destroy(1);
  // What the requests changed goes into the note before the item goes:
  // the caller decides whether the note is saved.
  if (run.createdItem != nullptr) {
    KeldoRTItem* item = run.createdItem;
    if (Connected(item) && run.onlyAppended && CommitAppendedRecords(item) == 0 && CarryJsonItem(session, run.note, item))
      return;
    if (Connected(item)) (void)KeldoRTItem::Commit(item);
    item->Destroy(1);
  }
}

}  // namespace vorta
