// JSON-RPC 2.0 replies: the error codes with their messages, and the reply
// writers. Every reply is one JSON object followed by a comma, appended to
// the session's named text buffer "JSONresult"; the request processing
// frames them (json/rpc_request.h).
//
// Ids are written as the request gave them: a string quoted (and escaped),
// false/true, a number as its integer part, anything else as null. Message
// details (the method text of the request) are escaped too, so that every
// reply parses whatever the request held.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/ids.h"

struct cJSON;

namespace vorta {

struct KeldoSession;

inline constexpr char kJsonRpcResultBuffer[] = "JSONresult";

namespace rpc {
constexpr std::int32_t kParseError = -32700;
constexpr std::int32_t kInvalidRequest = -32600;
constexpr std::int32_t kMethodNotFound = -32601;
constexpr std::int32_t kInvalidParams = -32602;
constexpr std::int32_t kInternalError = -32603;
constexpr std::int32_t kResultInaccessible = -32000;
constexpr std::int32_t kNoSession = -32001;
constexpr std::int32_t kNoDatabase = -32002;
constexpr std::int32_t kNoDocument = -32003;
constexpr std::int32_t kNoCollection = -32004;
constexpr std::int32_t kNoItem = -32005;
constexpr std::int32_t kNoChunk = -32006;
constexpr std::int32_t kSessionNotCreated = -32011;
constexpr std::int32_t kDatabaseNotCreated = -32012;
constexpr std::int32_t kDocumentNotCreated = -32013;
constexpr std::int32_t kCollectionNotCreated = -32014;
constexpr std::int32_t kItemNotCreated = -32015;
constexpr std::int32_t kChunkNotCreated = -32016;
constexpr std::int32_t kEarlierError = -32021;
}  // namespace rpc

// The message of a code; codes without one of their own share the last
// row ("Unknown internal error while fulfilling JSON request").
std::string_view JsonRpcErrorMessage(std::int32_t code);

// Appends the id form of `value` (may be null) to `destination`; answers
// the destination.
std::string& WriteJsonLiteral(std::string& destination, const cJSON* value);
// Appends `text` escaped as the inside of a JSON string.
void AppendJsonEscaped(std::string& out, std::string_view text);

// {"jsonrpc":"2.0","error": {"code": C, "message": "M[: detail]"}, "id": I},
void WriteJsonRpcError(KeldoSession* session, std::int32_t code, const cJSON* id, std::string_view detail);
// {"jsonrpc":"2.0","result": null, "id": I},
void WriteJsonRpcNull(KeldoSession* session, const cJSON* id);

// Typed results. Each writes nothing without an id (none or the JSON
// null): a notification gets no reply. The typed heads have a blank after
// "jsonrpc": and after "2.0",.
//
// With `store` set, a note and a non-empty string id, the result is also
// written into the note under the id's name: numbers and truths as a number
// item, texts as one text item (at most 65,342 bytes, summary below 16,384)
// replacing every item of the name. The id picks the item, so a name that
// begins with "$", or that names items of another kind (rich text, MIME,
// attachments, author, reader or name lists), is never touched: the reply
// is written and nothing is stored. A store that fails gives -32603 with
// the id instead of the result.
void WriteJsonRpcUnsignedResult(KeldoSession* session, const cJSON* id, std::uint32_t value, bool store = false,
                                NoteHandle note = 0);
void WriteJsonRpcWordResult(KeldoSession* session, const cJSON* id, std::uint16_t value, bool store = false,
                            NoteHandle note = 0);
void WriteJsonRpcDoubleResult(KeldoSession* session, const cJSON* id, double value, bool store = false,
                              NoteHandle note = 0);
void WriteJsonRpcBoolResult(KeldoSession* session, const cJSON* id, bool value, bool store = false,
                            NoteHandle note = 0);
void WriteJsonRpcLongResult(KeldoSession* session, const cJSON* id, std::int32_t value, bool store = false,
                            NoteHandle note = 0);
void WriteJsonRpcShortResult(KeldoSession* session, const cJSON* id, std::int16_t value, bool store = false,
                             NoteHandle note = 0);
// The text escaped between double quotes (a null text as "").
void WriteJsonRpcTextResult(KeldoSession* session, const cJSON* id, const char* text, bool store = false,
                            NoteHandle note = 0);

}  // namespace vorta
