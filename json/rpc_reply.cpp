#include "json/rpc_reply.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "files/codecs/escape.h"
#include "foundation/base/named_buffers.h"
#include "json/stored_text.h"
#include "platform/store/core/item.h"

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
  WriteJsonLiteral(reply, id);
  reply += "},";
}

// The head of a typed result: {"jsonrpc": "2.0", "result": 
std::string TypedHead() { return "{\"jsonrpc\": \"2.0\", \"result\": "; }

bool HasId(const cJSON* id) { return id != nullptr && !cJSON_IsNull(id); }


enum class Stored : std::uint8_t { kNumber, kText };

// The name a result is stored under: a non-empty string id; none when the
// result is not stored.
std::string_view StoreName(const cJSON* id, bool store, NoteHandle note) {
  if (!store || note == 0 || !cJSON_IsString(id) || id->valuestring == nullptr) return {};
  return id->valuestring;
}

// The kind an existing item must have for a result to replace it.
bool SameKind(std::uint16_t type, std::uint16_t flags, Stored kind) {
  if ((flags & (item_flag::kAuthors | item_flag::kReaders | item_flag::kNames)) != 0) return false;
  if (kind == Stored::kNumber) return type == item_type::kNumber || type == item_type::kNumberRange;
  return type == item_type::kText || type == item_type::kTextList;
}

// The request id names the item: "$" items and items of another kind
// stay as they are.
bool MayStore(NoteHandle note, std::string_view name, Stored kind) {
  if (name.front() == '$' || name.size() > 0xFFFF) return false;
  BlockId item;
  std::uint16_t type = 0;
  Status status = ItemInfo(note, name.data(), static_cast<std::uint16_t>(name.size()), &item, &type, nullptr, nullptr);
  while (status == 0) {
    std::uint16_t flags = 0;
    if (ItemQuery(note, item, nullptr, 0, nullptr, &flags, &type, nullptr, nullptr) != 0) return false;
    if (!SameKind(type, flags, kind)) return false;
    status = ItemInfoNext(note, item, name.data(), static_cast<std::uint16_t>(name.size()), &item, &type, nullptr,
                          nullptr);
  }
  return true;
}

// False when a store was due and failed.
bool StoreNumber(const cJSON* id, bool store, NoteHandle note, double value) {
  const std::string_view name = StoreName(id, store, note);
  if (name.empty() || !MayStore(note, name, Stored::kNumber)) return true;
  return ItemSetNumber(note, name, value) == 0;
}

bool StoreText(const cJSON* id, bool store, NoteHandle note, std::string_view text) {
  const std::string_view name = StoreName(id, store, note);
  if (name.empty() || !MayStore(note, name, Stored::kText)) return true;
  const std::string_view kept = text.substr(0, kJsonStoredTextMax);
  return ItemSetTextSummary(note, name, kept, kept.size() < kSummaryTextBelow) == 0;
}

void WriteTyped(KeldoSession* session, const cJSON* id, const char* value, bool stored) {
  if (!HasId(id)) return;
  if (!stored) {
    WriteJsonRpcError(session, rpc::kInternalError, id, {});
    return;
  }
  std::string reply = TypedHead();
  reply += value;
  reply += ", \"id\": ";
  AppendTail(reply, id);
  Append(session, reply);
}

void WriteNumber(KeldoSession* session, const cJSON* id, const char* text, double value, bool store,
                 NoteHandle note) {
  // Only a string id stores, so a notification stores nothing.
  WriteTyped(session, id, text, StoreNumber(id, store, note, value));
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

std::string& WriteJsonLiteral(std::string& out, const cJSON* id) {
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
  return out;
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

void WriteJsonRpcUnsignedResult(KeldoSession* session, const cJSON* id, std::uint32_t value, bool store,
                                NoteHandle note) {
  WriteNumber(session, id, std::to_string(value).c_str(), value, store, note);
}

void WriteJsonRpcWordResult(KeldoSession* session, const cJSON* id, std::uint16_t value, bool store,
                            NoteHandle note) {
  WriteJsonRpcUnsignedResult(session, id, value, store, note);
}

void WriteJsonRpcDoubleResult(KeldoSession* session, const cJSON* id, double value, bool store, NoteHandle note) {
  // JSON has no infinities or NaN: those go out as null.
  char text[32] = "null";
  if (std::isfinite(value)) std::snprintf(text, sizeof text, "%g", value);
  WriteNumber(session, id, text, value, store, note);
}

void WriteJsonRpcBoolResult(KeldoSession* session, const cJSON* id, bool value, bool store, NoteHandle note) {
  WriteNumber(session, id, value ? "true" : "false", value ? 1.0 : 0.0, store, note);
}

void WriteJsonRpcLongResult(KeldoSession* session, const cJSON* id, std::int32_t value, bool store,
                            NoteHandle note) {
  WriteNumber(session, id, std::to_string(value).c_str(), value, store, note);
}

void WriteJsonRpcShortResult(KeldoSession* session, const cJSON* id, std::int16_t value, bool store,
                             NoteHandle note) {
  WriteJsonRpcLongResult(session, id, value, store, note);
}

void WriteJsonRpcTextResult(KeldoSession* session, const cJSON* id, const char* text, bool store, NoteHandle note) {
  if (!HasId(id)) return;
  const std::string_view all = text != nullptr ? std::string_view(text) : std::string_view();
  if (!StoreText(id, store, note, all)) {
    WriteJsonRpcError(session, rpc::kInternalError, id, {});
    return;
  }
  Append(session, TypedHead() + "\"");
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
