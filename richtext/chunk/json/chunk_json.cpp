// The chunk's JSON operations: a JSON-RPC request over the chunk and its
// item, and fields built from a JSON description. Both hand the work to
// the JSON services; what stays here is the request's context, the parse
// and the error reply.
#include <cjson/cJSON.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/base/json_text.h"
#include "foundation/base/memory.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "platform/core/log.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "script/session/json_rpc_hook.h"
#include "script/classes/error_table.h"
#include "script/session/json_services.h"

namespace vorta {

namespace {

// What the log shows of a document that does not parse: the position and
// a few bytes from it, never the whole text (it may carry secrets).
constexpr int kLogExcerpt = 32;
// The reply carries the text from the error position on, as much as the
// session's scratch text holds.
constexpr std::size_t kReplyExcerpt = kSessionTextSize - 32;

std::size_t CutAtCharacter(const char* text, std::size_t length) {
  while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  return length;
}

// {"@parser":{"@error":"<the text from the error position>"}}, escaped as
// a JSON string, as a tracked copy.
char* ParseErrorReply(KeldoSession* session, const char* from) {
  std::size_t length = std::strlen(from);
  if (length > kReplyExcerpt) length = CutAtCharacter(from, kReplyExcerpt);
  const std::unique_ptr<cJSON, decltype(&cJSON_Delete)> reply(cJSON_CreateObject(), cJSON_Delete);
  cJSON* parser = reply != nullptr ? cJSON_AddObjectToObject(reply.get(), "@parser") : nullptr;
  if (parser == nullptr) return nullptr;
  const std::string text(from, length);
  if (cJSON_AddStringToObject(parser, "@error", text.c_str()) == nullptr) return nullptr;
  char* printed = cJSON_PrintUnformatted(reply.get());
  if (printed == nullptr) return nullptr;
  char* copy = KeldoStrDup(session, __LINE__, "rtchunk", printed, 0);
  cJSON_free(printed);
  return copy;
}

}  // namespace

bool RefuseJsonNul(KeldoRTChunk* chunk, std::string_view json) {
  // The parser's strings end at a NUL, so the text after it would be lost;
  // rich text has no place for one either.
  std::string member;
  if (!JsonTextHoldsNul(json, &member)) return false;
  chunk->errorCode = script_error::kArgumentInvalid;
  NoteErrorDetail(chunk->session(), "a JSON string holds \\u0000 (NUL), which rich text cannot keep");
  return true;
}

char* KeldoRTChunk::JSONScript(KeldoRTChunk* chunk, const char* request, std::uint32_t save, const char*) {
  KeldoRTItem* item = chunk->item;
  char* reply = ProcessJsonRpcRequest(chunk->session(), item != nullptr ? item->dbHandle : 0,
                                      item != nullptr ? item->noteHandle : 0, nullptr, item, chunk, request, nullptr);
  // The requests ran over this chunk, and each one's failure is in its
  // reply: the call itself fails only when its own work (the save) does, as
  // the item's and the session's do.
  chunk->errorCode = 0;
  chunk->status = 0;
  // No reply: no request ran, so there is nothing to save.
  if (save != 0 && reply != nullptr && item != nullptr) {
    const Status saved = UpdateItemNote(item);
    if (saved != 0) chunk->status = saved;
  }
  return reply;
}

char* KeldoRTChunk::AppendFieldsWithJSON(KeldoRTChunk* chunk, const char* json, const char* properties,
                                         const char* firstColumnProperties, const char* secondColumnProperties) {
  if (json == nullptr || json[0] == '\0' || chunk->item == nullptr || chunk->item->state == nullptr) return nullptr;
  if (RefuseJsonNul(chunk, json)) return nullptr;
  char* errorReply = nullptr;
  cJSON* root = ParseJsonOrErrorReply(chunk->session(), json, &errorReply);
  if (root == nullptr) return errorReply;
  char* result = CurrentJsonServices().jsonToFieldDesign(chunk, root, properties, firstColumnProperties,
                                                         secondColumnProperties);
  cJSON_Delete(root);
  return result;
}

cJSON* ParseJsonOrErrorReply(KeldoSession* session, const char* json, char** errorReply) {
  *errorReply = nullptr;
  const char* errorAt = nullptr;
  cJSON* root = cJSON_ParseWithOpts(json, &errorAt, 0);
  if (root != nullptr) return root;
  const std::size_t length = std::strlen(json);
  if (errorAt == nullptr || errorAt < json || errorAt > json + length) errorAt = json;
  const std::string reason = JsonParseFailure({json, length}, static_cast<std::size_t>(errorAt - json));
  LogMessage(lib::kInvalid, "JSON parse error at offset %zu (%s): '%.*s'", static_cast<std::size_t>(errorAt - json),
             reason.c_str(), kLogExcerpt, errorAt);
  NoteFailure(session, "JSON", reason);
  *errorReply = ParseErrorReply(session, errorAt);
  return nullptr;
}

}  // namespace vorta
