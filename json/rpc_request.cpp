#include "json/rpc_request.h"

#include <cjson/cJSON.h>

#include <cstring>

#include "foundation/base/memory.h"
#include "foundation/base/named_buffers.h"
#include "json/rpc_dispatch.h"
#include "json/rpc_reply.h"
#include "script/session/json_rpc_hook.h"

namespace vorta {

namespace {

// A request object: an object with members.
bool IsRequest(const cJSON* value) { return cJSON_IsObject(value) && value->child != nullptr; }

void AppendRequestText(KeldoSession* session, const char* text) {
  AppendNamedText(session, static_cast<std::uint32_t>(std::strlen(text)), kJsonRpcResultBuffer, text, 0);
}

// The replies of the run as one text; the buffer is freed.
char* CollectReplies(KeldoSession* session, bool batch) {
  const std::uint32_t length = NamedBufferLength(session, kJsonRpcResultBuffer);
  char* result = nullptr;
  if (length > 2) {
    result = static_cast<char*>(KeldoAllocate(session, __LINE__, "keldojson", length + 2, 1));
    if (result != nullptr) {
      const std::uint32_t copied = ReadNamedBuffer(session, length, kJsonRpcResultBuffer, result);
      std::uint32_t end = copied;
      if (end > 0 && result[end - 1] == ',') --end;
      if (batch) result[end++] = ']';
      result[end] = '\0';
    }
  }
  FreeNamedBuffer(session, kJsonRpcResultBuffer);
  return result;
}

}  // namespace

char* RunJsonRpcRequest(KeldoSession* session, DbHandle db, NoteHandle note, KeldoCollection* collection,
                        KeldoRTItem* item, KeldoRTChunk* chunk, const char* request, const cJSON* parsed) {
  if (session == nullptr) return nullptr;
  // A reply buffer a failed earlier run may have left is not this run's.
  FreeNamedBuffer(session, kJsonRpcResultBuffer);
  cJSON* own = nullptr;
  const cJSON* tree = parsed;
  if (tree == nullptr) {
    own = request != nullptr ? cJSON_Parse(request) : nullptr;
    tree = own;
    if (tree == nullptr) {
      WriteJsonRpcError(session, rpc::kParseError, nullptr, {});
      return CollectReplies(session, false);
    }
  }
  bool batch = false;
  const cJSON* first = nullptr;
  if (cJSON_IsArray(tree)) {
    if (tree->child != nullptr) {
      AppendRequestText(session, "[");
      batch = true;
    }
    first = tree->child;
  } else if (cJSON_IsObject(tree)) {
    first = tree;
  }
  if (first != nullptr && !batch && first->next != nullptr) {
    AppendRequestText(session, "[");
    batch = true;
  }
  // Every element that is no request gets its own reply; the rest run.
  while (first != nullptr && !IsRequest(first)) {
    WriteJsonRpcError(session, rpc::kInvalidRequest, nullptr, {});
    first = batch ? first->next : nullptr;
  }
  if (first == nullptr && !batch && NamedBufferLength(session, kJsonRpcResultBuffer) == 0)
    WriteJsonRpcError(session, rpc::kInvalidRequest, nullptr, {});
  if (first != nullptr) DispatchJsonRpcMethod(session, db, note, collection, item, chunk, first);
  cJSON_Delete(own);
  return CollectReplies(session, batch);
}

}  // namespace vorta
