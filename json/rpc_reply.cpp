#include "json/rpc_reply.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <cmath>

#include "files/escape.h"
#include "foundation/base/named_buffers.h"

namespace vorta {

namespace {

struct ErrorEntry {
  std::int32_t code;
  std::string_view message;
};

constexpr ErrorEntry kErrors[] = {
    {rpc::kParseError, "Error parsing JSON request"},
    {rpc::kInvalidRequest, "Invalid JSON request object"},
    {rpc::kMethodNotFound, "Request method does not exist or is not available"},
    {rpc::kInvalidParams, "Invalid parameters for request method"},
    {rpc::kInternalError, "Internal error while fulfilling JSON request"},
    {rpc::kResultInaccessible, "Return value for request is inaccessible"},
    {rpc::kNoSession, "Brasken Session object not available"},
    {rpc::kNoDatabase, "Brasken Database object not available"},
    {rpc::kNoDocument, "Brasken Document object not available"},
    {rpc::kNoCollection, "Brasken Collection object not available"},
    {rpc::kNoItem, "Brasken RTItem object not available"},
    {rpc::kNoChunk, "Brasken RTChunk object not available"},
    {rpc::kSessionNotCreated, "Brasken Session object could not be created"},
    {rpc::kDatabaseNotCreated, "Brasken Database object could not be created"},
    {rpc::kDocumentNotCreated, "Brasken Document object could not be created"},
    {rpc::kCollectionNotCreated, "Brasken Collection object could not be created"},
    {rpc::kItemNotCreated, "Brasken RTItem object could not be created"},
    {rpc::kChunkNotCreated, "Brasken RTChunk object could not be created"},
    {rpc::kEarlierError, "Earlier error prevents fulfillment of JSON request"},
};
constexpr std::string_view kUnknownError = "Unknown internal error while fulfilling JSON request";

void Append(KeldoSession* session, const std::string& reply) {
  AppendNamedText(session, static_cast<std::uint32_t>(reply.size()), kJsonRpcResultBuffer, reply.data(), 0);
}

// The integer part of a numeric id, kept inside the 64-bit range.
long long IdNumber(double value) {
  if (std::isnan(value)) return 0;
  const double limit = 9.2e18;
  return static_cast<long long>(std::clamp(std::trunc(value), -limit, limit));
}

void AppendTail(std::string& reply, const cJSON* id) {
  AppendJsonRpcId(reply, id);
  reply += "},";
}

}  // namespace

std::string_view JsonRpcErrorMessage(std::int32_t code) {
  for (const ErrorEntry& e : kErrors)
    if (e.code == code) return e.message;
  return kUnknownError;
}

void AppendJsonEscaped(std::string& out, std::string_view text) {
  char piece[8];
  for (const char c : text) {
    const std::uint32_t n = JsonEscapeChar(static_cast<unsigned char>(c), piece);
    out.append(piece, n);
  }
}

void AppendJsonRpcId(std::string& out, const cJSON* id) {
  if (cJSON_IsString(id) && id->valuestring != nullptr) {
    out += '"';
    AppendJsonEscaped(out, id->valuestring);
    out += '"';
  } else if (cJSON_IsFalse(id)) {
    out += "false";
  } else if (cJSON_IsTrue(id)) {
    out += "true";
  } else if (cJSON_IsNumber(id)) {
    out += std::to_string(IdNumber(id->valuedouble));
  } else {
    out += "null";
  }
}

void WriteJsonRpcError(KeldoSession* session, std::int32_t code, const cJSON* id, std::string_view detail) {
  std::string reply = "{\"jsonrpc\":\"2.0\",\"error\": {\"code\": ";
  reply += std::to_string(code);
  reply += ", \"message\": \"";
  reply += JsonRpcErrorMessage(code);
  if (!detail.empty()) {
    reply += ": ";
    AppendJsonEscaped(reply, detail);
  }
  reply += "\"}, \"id\": ";
  AppendTail(reply, id);
  Append(session, reply);
}

void WriteJsonRpcNull(KeldoSession* session, const cJSON* id) {
  std::string reply = "{\"jsonrpc\":\"2.0\",\"result\": null, \"id\": ";
  AppendTail(reply, id);
  Append(session, reply);
}

}  // namespace vorta
