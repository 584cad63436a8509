#include "json/rpc_reply.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>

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

// A text result goes out escaped in pieces of this many bytes.
constexpr std::size_t kTextPiece = 2048;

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

// The head of a typed result: {"jsonrpc": "2.0", "result": 
std::string TypedHead() { return "{\"jsonrpc\": \"2.0\", \"result\": "; }

bool HasId(const cJSON* id) { return id != nullptr && !cJSON_IsNull(id); }

void WriteTyped(KeldoSession* session, const cJSON* id, const char* value) {
  if (!HasId(id)) return;
  std::string reply = TypedHead();
  reply += value;
  reply += ", \"id\": ";
  AppendTail(reply, id);
  Append(session, reply);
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

void WriteJsonRpcUnsignedResult(KeldoSession* session, const cJSON* id, std::uint32_t value) {
  WriteTyped(session, id, std::to_string(value).c_str());
}

void WriteJsonRpcWordResult(KeldoSession* session, const cJSON* id, std::uint16_t value) {
  WriteJsonRpcUnsignedResult(session, id, value);
}

void WriteJsonRpcDoubleResult(KeldoSession* session, const cJSON* id, double value) {
  // JSON has no infinities or NaN: those go out as null.
  char text[32] = "null";
  if (std::isfinite(value)) std::snprintf(text, sizeof text, "%g", value);
  WriteTyped(session, id, text);
}

void WriteJsonRpcBoolResult(KeldoSession* session, const cJSON* id, bool value) {
  WriteTyped(session, id, value ? "true" : "false");
}

void WriteJsonRpcLongResult(KeldoSession* session, const cJSON* id, std::int32_t value) {
  WriteTyped(session, id, std::to_string(value).c_str());
}

void WriteJsonRpcShortResult(KeldoSession* session, const cJSON* id, std::int16_t value) {
  WriteJsonRpcLongResult(session, id, value);
}

void WriteJsonRpcTextResult(KeldoSession* session, const cJSON* id, const char* text) {
  if (!HasId(id)) return;
  Append(session, TypedHead() + "\"");
  const std::string_view all = text != nullptr ? std::string_view(text) : std::string_view();
  for (std::size_t at = 0; at < all.size(); at += kTextPiece) {
    std::string piece;
    AppendJsonEscaped(piece, all.substr(at, kTextPiece));
    Append(session, piece);
  }
  std::string tail = "\", \"id\": ";
  AppendTail(tail, id);
  Append(session, tail);
}

}  // namespace vorta
