#include "export/item/json_backends.h"

#include <cstring>

#include "export/item/export_args.h"
#include "export/item/json_hooks.h"
#include "foundation/base/memory.h"
#include "foundation/base/status.h"
#include "platform/text/ascii_case.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/hooks/chunk_hooks.h"
#include "script/session/json_rpc_hook.h"
#include "script/classes/error_table.h"
#include "script/session/session_json.h"

namespace vorta {

namespace {

char* FailJson(KeldoRTItem* item, Status* status, Status failure) {
  item->lastStatus = failure;
  if (status != nullptr) *status = failure;
  return nullptr;
}

}  // namespace

char* GetJSONBackend(KeldoRTItem* item, const char* itemList, const char* properties, Status* status) {
  if (status != nullptr) *status = 0;
  if (item == nullptr) return nullptr;
  const char* list = EmptyText(itemList) ? item->fieldName : std::strcmp(itemList, "*") == 0 ? nullptr : itemList;
  item->lastStatus = 0;
  KeldoSession* session = item->ItemBase::session;
  const char* options = properties != nullptr ? properties : "";
  std::string json;
  const Status written =
      CurrentDocumentJsonHooks().writeDocumentJson(session, item->dbHandle, item->noteHandle, "XHTML", list, options,
                                                   static_cast<std::uint32_t>(std::strlen(options)), &json);
  if (written != 0 || json.empty()) return FailJson(item, status, written != 0 ? written : lib::kMissing);
  // The JSON whole, however long.
  auto* block = static_cast<char*>(
      KeldoAllocate(session, __LINE__, __FILE_NAME__, static_cast<std::uint32_t>(json.size() + 1), 0));
  if (block == nullptr) return FailJson(item, status, lib::kNoMemory);
  std::memcpy(block, json.c_str(), json.size() + 1);
  return block;
}

Status UpdateWithJSONBackend(KeldoRTItem* item, const char* sourceType, const char* json, const char* properties) {
  if (item == nullptr) return lib::kInvalid;
  std::uint16_t kind = 0;
  if (!JsonSourceTypeCode(sourceType, &kind)) return lib::kMissing;
  item->lastStatus = 0;
  KeldoSession* session = item->ItemBase::session;
  // A package that does not load is reported: an update without it would
  // miss the files it names.
  if (const Status loaded = UpdateSessionPackage(session, properties); loaded != 0) {
    item->errorToRaise = script_error::kImportFileNotFound;
    item->lastStatus = loaded;
    return loaded;
  }
  if (kind == json_source::kFile || kind == json_source::kInline || kind == json_source::kBodyContext) {
    item->lastStatus = CurrentDocumentJsonHooks().updateDocumentFromJson(session, item, item->dbHandle,
                                                                         item->noteHandle, kind, json, properties);
  }
  return item->lastStatus;
}

char* RunJSONScriptOnChunk(KeldoRTItem* item, const char* request, std::uint32_t save, const char* definition,
                           Status* status) {
  if (status != nullptr) *status = 0;
  if (item == nullptr) return nullptr;
  KeldoRTChunk* made = nullptr;
  if (!EmptyText(definition) && !AsciiEqualNoCase(definition, "Everything")) made = CreateItemChunk(item, definition);
  if (made == nullptr) EnsureDefaultChunk(item);
  KeldoRTChunk* chunk = made != nullptr ? made : item->defaultChunk;
  char* reply = ProcessJsonRpcRequest(item->ItemBase::session, item->dbHandle, item->noteHandle, nullptr, item, chunk,
                                      request != nullptr ? request : "", nullptr);
  if (made != nullptr) made->Destroy(1);
  if (save != 0) {
    const Status saved = UpdateItemNote(item);
    if (saved != 0) {
      item->lastStatus = saved;
      if (status != nullptr) *status = saved;
    }
  }
  return reply;
}

char* JSONScriptBackend(KeldoRTItem* item, const char* request, std::uint32_t save, const char*, Status* status) {
  return RunJSONScriptOnChunk(item, request, save, nullptr, status);
}

}  // namespace vorta
