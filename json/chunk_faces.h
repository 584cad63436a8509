// The chunk's JSON faces: JSON-RPC requests over a chunk run the same
// operation-layer bodies as the chunk's script methods, with their
// arguments taken by position from the request's params
// (json/rpc_args.h) and per-argument defaults.
//
// A face reports through the chunk's ErrorCode and Status like the script
// method does; the dispatcher turns a failure into an error code for the
// reply. Methods without a face answer "not available". Faces that read
// local files (HTML, graphics and style sheets from a path) take only paths
// inside the directory the setting JsonRpcFileDirectory names, and refuse
// file sources when it is not set.
#pragma once

#include <cstdint>
#include <string_view>

struct cJSON;

namespace vorta {

struct KeldoSession;
class KeldoRTItem;
class KeldoRTChunk;

// The setting that names the directory file-reading faces may read from.
inline constexpr char kJsonRpcFileDirectorySetting[] = "JsonRpcFileDirectory";

// Runs the chunk method `memberId` with `params` (null: nothing runs, 0).
// 0 when it ran without failure; otherwise the JSON-RPC error code of the
// reply: kInvalidParams for a missing or invalid argument, kMethodNotFound
// for a member without a face, kInternalError for any other failure (the
// chunk's ErrorCode or Status). `item` is not read: the chunk's own is.
std::int32_t JSONDispatchRTChunkMethod(KeldoSession* session, KeldoRTItem* item, KeldoRTChunk* chunk,
                                       std::uint32_t memberId, const cJSON* params);

// A path from a request that a face may read: inside the directory of the
// setting (no ".." part leaves it). False without the setting.
bool JsonRpcFileAllowed(std::string_view path);

}  // namespace vorta
