// Script wrappers of the generation methods: GenerateHTML and GenerateXML
// (one body; the second's XML_type stands where HTMLType stands) and
// GenerateXXX, which has nothing to generate.
#include <cstring>
#include <string>

#include "foundation/base/memory.h"
#include "foundation/base/session.h"
#include "richtext/chunk/html/chunk_html.h"
#include "richtext/chunk/object/chunk_args.h"
#include "richtext/chunk/object/chunk_wrappers.h"
#include "richtext/chunk/object/rtchunk.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

// GenerateHTML(Definition?, HTMLType?, Properties?, Reserved1?, Reserved2?):
// the document as a String; "" when there is none (its failure in Status).
Status GenerateText(KeldoRTChunk* chunk, RsxMethodCall* call) {
  chunk->errorCode = 0;
  const RsxValue* definitionArg = ChunkArg(call, 1);
  const RsxValue* typeArg = ChunkArg(call, 2);
  const char* definition = IsTextArg(definitionArg) ? ConvertArgText(chunk, 1, definitionArg, nullptr) : nullptr;
  const char* type = IsTextArg(typeArg) ? ConvertArgText(chunk, 2, typeArg, nullptr) : nullptr;
  std::string properties;
  std::uint32_t length = 0;
  if (const char* text = OptionalArgText(chunk, 3, ChunkArg(call, 3), &length); text != nullptr)
    properties.assign(text, length);
  char* html = KeldoRTChunk::GenerateHTMLText(chunk, definition != nullptr ? definition : "",
                                              type != nullptr ? type : "", properties.c_str(),
                                              static_cast<std::uint16_t>(properties.size()));
  std::string host;
  if (html != nullptr) {
    host = FromPlatform(std::string_view(html, chunk->side->htmlLength));
    KeldoFree(chunk->session(), __LINE__, __FILE_NAME__, html);
  }
  if (call->count > 0 && call->args != nullptr) {
    RsxContext* context = chunk->context();
    RsxSetString(call->args[0], context->services->makeString(context, host.c_str(),
                                                              static_cast<std::uint32_t>(host.size()), kRsxModeText));
  }
  // A page that could not be written whole is an error, never an empty
  // success.
  if ((chunk->status == lib::kNoRoom || chunk->status == lib::kNoMemory) && chunk->errorCode == 0)
    chunk->errorCode = script_error::kInsufficientMemory;
  // Nor is a page whose files (attachments) could not be written beside it.
  if (FileErrorNoted(chunk->session()) && chunk->errorCode == 0) chunk->errorCode = script_error::kApiError;
  ReleaseChunkArgs(chunk, 1, 3);
  return chunk->status;
}

}  // namespace

Status WrapGenerateHTML(KeldoRTChunk* chunk, RsxMethodCall* call) { return GenerateText(chunk, call); }
Status WrapGenerateXML(KeldoRTChunk* chunk, RsxMethodCall* call) { return GenerateText(chunk, call); }

// Nothing is generated and nothing changes; Status says so.
Status WrapGenerateXXX(KeldoRTChunk* chunk, RsxMethodCall*) {
  chunk->status = lib::kNotSupported;
  return chunk->status;
}

}  // namespace vorta
