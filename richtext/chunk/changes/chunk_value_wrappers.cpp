// Script wrappers of the value methods (text values, encoded values) and
// of the methods the chunk does not offer (AppendXML, InsertXML,
// ZoomOnProperty), which change nothing and say so.
#include <span>
#include <string>

#include "foundation/base/member_ids.h"
#include "foundation/base/session.h"
#include "foundation/base/session_channels.h"
#include "richtext/chunk/changes/chunk_method_bodies.h"
#include "richtext/chunk/object/chunk_args.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/chunk/object/chunk_wrappers.h"
#include "richtext/chunk/object/rtchunk.h"
#include "script/classes/error_table.h"

namespace vorta {

// GetTextValue(SubDef) As String, GetUnformattedText(SubDef) As String: no
// result for a SubDef that is not a String.
Status WrapGetTextValue(KeldoRTChunk* chunk, RsxMethodCall* call) {
  using chunk_member::kGetUnformattedText;
  if (const char* subDefinition = ConvertArgText(chunk, 1, ChunkArg(call, 1), nullptr); subDefinition != nullptr)
    SetTextResult(chunk, call, ChunkTextValue(chunk, subDefinition, call->memberId == kGetUnformattedText));
  ReleaseChunkArgs(chunk, 1, 1);
  return chunk->status;
}

// SetTextValue(SubDef, Text, FontSpecs?): nothing runs for a SubDef that
// is not a String.
Status WrapSetTextValue(KeldoRTChunk* chunk, RsxMethodCall* call) {
  const char* subDefinition = ConvertArgText(chunk, 1, ChunkArg(call, 0), nullptr);
  if (subDefinition != nullptr) {
    std::uint32_t length = 0;
    const char* given = ConvertArgText(chunk, 2, ChunkArg(call, 1), &length);
    const char* fontSpec = OptionalArgText(chunk, 3, ChunkArg(call, 2), nullptr);
    // The entry may change the text in place: it gets a copy.
    std::string text(given != nullptr ? given : "", given != nullptr ? length : 0);
    if (text.size() > UINT16_MAX) {
      chunk->errorCode = script_error::kArgumentInvalid;
    } else {
      const auto size = static_cast<std::uint16_t>(text.size());
      text.push_back('\0');
      chunk->status = KeldoRTChunk::SetTextValue(chunk, subDefinition, text.data(), size, fontSpec);
      // A part the chunk does not hold is named (a chunk that is itself
      // not there the dispatcher names).
      if (chunk->errorCode == 0 && chunk->status == 0 && chunk->side->matchedNothing != 0 && ChunkExists(chunk)) {
        NoteFailure(chunk->session(), subDefinition,
                    "SubDef names nothing inside the chunk '" +
                        std::string(chunk->definition != nullptr ? chunk->definition : "") + "'");
        chunk->errorCode = script_error::kArgumentInvalid;
      }
    }
  }
  ReleaseChunkArgs(chunk, 1, 3);
  return chunk->status;
}

// GetEncodedValue(ApproximateBufferMaximum?, ObjectToEncode?, Encoding?) As String
Status WrapGetEncodedValue(KeldoRTChunk* chunk, RsxMethodCall* call) {
  const std::uint16_t bound = EncodedValueBound(NumberArg(ChunkArg(call, 1)));
  const std::uint16_t object = EncodedObjectCode(ConvertArgText(chunk, 1, ChunkArg(call, 2), nullptr));
  const std::uint16_t encoding = EncodedEncodingCode(ConvertArgText(chunk, 2, ChunkArg(call, 3), nullptr));
  const char* encoded = KeldoRTChunk::GetEncodedValue(chunk, bound, encoding, object);
  const std::span<const std::uint8_t> bytes = ConversionBytes(chunk->session());
  SetTextResult(chunk, call,
                encoded != nullptr ? std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())
                                   : std::string_view());
  ReleaseChunkArgs(chunk, 1, 2);
  return chunk->status;
}

// AppendXML(Source?, Properties?) As Integer, InsertXML alike: False.
Status WrapAppendOrInsertXML(KeldoRTChunk* chunk, RsxMethodCall* call) {
  SetTruthResult(call, AppendOrInsertXML(chunk));
  return chunk->status;
}

// ZoomOnProperty(PropertyName)
Status WrapZoomOnProperty(KeldoRTChunk* chunk, RsxMethodCall*) {
  ZoomOnProperty(chunk);
  return chunk->status;
}

}  // namespace vorta
