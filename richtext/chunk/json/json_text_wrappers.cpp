// Script wrappers of the chunk methods that take JSON text (JSONScript,
// AppendFieldsWithJSON, ReplaceTextWithJSON) and the preparation of that
// text: the character set the options name, and blanks for the zero
// bytes and line breaks the field and replacement parsers must not meet.
#include <cctype>
#include <string>

#include "foundation/base/memory.h"
#include "richtext/chunk/changes/chunk_method_bodies.h"
#include "richtext/chunk/object/chunk_args.h"
#include "richtext/chunk/object/chunk_wrappers.h"
#include "richtext/chunk/object/rtchunk.h"
#include "script/session/session_json.h"

namespace vorta {

namespace {

std::string JsonArg(KeldoRTChunk* chunk, RsxMethodCall* call, int slot, const char* options, bool blankBreaks) {
  std::uint32_t length = 0;
  const char* text = ConvertArgText(chunk, slot, ChunkArg(call, 1), &length);
  return PrepareChunkJson(chunk->session(), std::string_view(text != nullptr ? text : "", text != nullptr ? length : 0),
                          options, blankBreaks);
}

// The reply text (tracked, or null) as the String result, then freed.
void AnswerReply(KeldoRTChunk* chunk, RsxMethodCall* call, char* reply) {
  SetTextResult(chunk, call, reply != nullptr ? std::string_view(reply) : std::string_view());
  KeldoFree(chunk->session(), __LINE__, "chunkjson", reply);
}

}  // namespace

std::string PrepareChunkJson(KeldoSession* session, std::string_view json, const char* options, bool blankBreaks) {
  std::string text = options != nullptr && options[0] != '\0' ? ConvertInlineJson(session, json, options)
                                                               : std::string(json);
  if (blankBreaks)
    for (char& c : text)
      if (c == '\0' || c == '\n' || c == '\r') c = ' ';
  return text;
}

// JSONScript(Script, SaveOnFinish, Properties?) As String: the replies of
// the JSON-RPC requests. Nothing runs when SaveOnFinish is not a number
// of the Integer kinds.
Status WrapJSONScript(KeldoRTChunk* chunk, RsxMethodCall* call) {
  const RsxValue* save = ChunkArg(call, 2);
  if (save == nullptr || (save->type & rsx_type::kInteger) == 0) return chunk->status;
  const char* given = OptionalArgText(chunk, 2, ChunkArg(call, 3), nullptr);
  const std::string properties = given != nullptr ? given : "";
  const std::string script = JsonArg(chunk, call, 1, given, false);
  // The requests may call other methods, which take the argument slots.
  ReleaseChunkArgs(chunk, 1, 2);
  chunk->status = 0;
  char* reply = KeldoRTChunk::JSONScript(chunk, script.c_str(), ShortArg(save) != 0 ? 1 : 0,
                                         given != nullptr ? properties.c_str() : nullptr);
  AnswerReply(chunk, call, reply);
  return chunk->status;
}

// AppendFieldsWithJSON(JSONDef, Properties, Col1Properties?,
// Col2Properties?) As String: the builder's text, or the parse error.
Status WrapAppendFieldsWithJSON(KeldoRTChunk* chunk, RsxMethodCall* call) {
  const char* properties = OptionalArgText(chunk, 2, ChunkArg(call, 2), nullptr);
  const char* first = ConvertArgText(chunk, 3, ChunkArg(call, 3), nullptr);
  const char* second = ConvertArgText(chunk, 4, ChunkArg(call, 4), nullptr);
  const std::string json = JsonArg(chunk, call, 1, properties, true);
  chunk->status = 0;
  char* reply = KeldoRTChunk::AppendFieldsWithJSON(chunk, json.c_str(), properties != nullptr ? properties : "",
                                                   first != nullptr ? first : "", second != nullptr ? second : "");
  ReleaseChunkArgs(chunk, 1, 4);
  AnswerReply(chunk, call, reply);
  return chunk->status;
}

// ReplaceTextWithJSON(JSONDef, Properties, Include_Filter?) As Integer:
// True when the replacement ran, False (the status says why, 257 for
// JSON that does not parse) when it did not.
Status WrapReplaceTextWithJSON(KeldoRTChunk* chunk, RsxMethodCall* call) {
  const char* properties = OptionalArgText(chunk, 2, ChunkArg(call, 2), nullptr);
  std::string filter;
  const char* given = ConvertArgText(chunk, 3, ChunkArg(call, 3), nullptr);
  if (given != nullptr)
    for (const char* p = given; *p != '\0'; ++p) filter.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(*p))));
  const std::string json = JsonArg(chunk, call, 1, properties, true);
  chunk->status = 0;
  const Status status =
      KeldoRTChunk::ReplaceTextWithJSON(chunk, json.c_str(), properties, given != nullptr ? filter.c_str() : nullptr);
  if (status != 0) chunk->status = status;
  ReleaseChunkArgs(chunk, 1, 3);
  SetTruthResult(call, chunk->status == 0);
  return chunk->status;
}

}  // namespace vorta
