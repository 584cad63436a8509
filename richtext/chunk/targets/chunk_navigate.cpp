// Script wrappers of target navigation, zoom and counting, and of the
// text replacement methods.
#include <cstring>
#include <string>

#include "foundation/base/logging.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "richtext/chunk/object/chunk_args.h"
#include "richtext/chunk/object/chunk_executor.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/chunk/object/chunk_wrappers.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/records/scan/text_search.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

const char* FilterArg(KeldoRTChunk* chunk, RsxMethodCall* call, int index, int slot) {
  const RsxValue* value = ChunkArg(call, index);
  return IsTextArg(value) ? ConvertArgText(chunk, slot, value, nullptr) : nullptr;
}

}  // namespace

Status WrapGetNextTarget(KeldoRTChunk* chunk, RsxMethodCall* call) {
  SetTruthResult(call, KeldoRTChunk::GetNextTarget(chunk, 1));
  return 0;
}

Status WrapGetPreviousTarget(KeldoRTChunk* chunk, RsxMethodCall* call) {
  SetTruthResult(call, KeldoRTChunk::GetPreviousTarget(chunk, 1));
  return 0;
}

Status WrapGetLastTarget(KeldoRTChunk* chunk, RsxMethodCall* call) {
  SetTruthResult(call, KeldoRTChunk::GetLastTarget(chunk));
  return 0;
}

// ZoomIn(Definition): 20017 when it does not narrow the chunk.
Status WrapZoomIn(KeldoRTChunk* chunk, RsxMethodCall* call) {
  const char* definition = ConvertArgText(chunk, 1, ChunkArg(call, 0), nullptr);
  if (!KeldoRTChunk::ZoomIn(chunk, definition)) {
    NoteFailure(chunk->session(), definition != nullptr ? definition : "", "does not name a part inside the chunk");
    chunk->errorCode = script_error::kArgumentInvalid;
  }
  ReleaseChunkArgs(chunk, 1, 1);
  return 0;
}

Status WrapZoomOut(KeldoRTChunk* chunk, RsxMethodCall*) {
  KeldoRTChunk::ZoomOut(chunk);
  return 0;
}

// GetCount(TargetType) As Long: 0 without a type, -1 for one that does not parse.
Status WrapGetCount(KeldoRTChunk* chunk, RsxMethodCall* call) {
  const char* kind = OptionalArgText(chunk, 1, ChunkArg(call, 1), nullptr);
  const std::int32_t count = kind != nullptr ? KeldoRTChunk::GetCount(chunk, kind) : 0;
  if (call->count > 0 && call->args != nullptr) RsxSetLong(call->args[0], count);
  ReleaseChunkArgs(chunk, 1, 1);
  return 0;
}

// ReplaceText(Target, ReplaceWith, Include_Filter?)
Status WrapReplaceText(KeldoRTChunk* chunk, RsxMethodCall* call) {
  std::string target;
  std::string replacement;
  if (!WholeTextArg(chunk, call, 0, 1, &target)) {
    ReleaseChunkArgs(chunk, 1, 1);
    return 0;
  }
  if (target.empty()) {
    NoteErrorDetail(chunk->session(), "the text to replace is empty");
    chunk->errorCode = script_error::kArgumentInvalid;
    LogMessage("Vorta: ReplaceText must have a non-empty string to replace");
    ReleaseChunkArgs(chunk, 1, 1);
    return 0;
  }
  if (!WholeTextArg(chunk, call, 1, 2, &replacement)) {
    ReleaseChunkArgs(chunk, 1, 2);
    return 0;
  }
  const std::uint32_t scope = ReplaceFilterBits(FilterArg(chunk, call, 2, 3));
  chunk->status = 0;
  ExecuteChunkOperation(chunk, op::kReplaceText, static_cast<std::uint32_t>(replacement.size()),
                        static_cast<std::uint32_t>(target.size()), scope, 0, replacement.c_str(), target.c_str(),
                        nullptr, nullptr);
  ReleaseChunkArgs(chunk, 1, 3);
  return 0;
}

// UserReplaceText(Target, IncludeFilter?): each occurrence goes to the
// script's ActOnReplaceText handler.
Status WrapUserReplaceText(KeldoRTChunk* chunk, RsxMethodCall* call) {
  std::string target;
  if (!WholeTextArg(chunk, call, 0, 1, &target)) {
    ReleaseChunkArgs(chunk, 1, 1);
    return 0;
  }
  const std::uint32_t scope = ReplaceFilterBits(FilterArg(chunk, call, 1, 2));
  if (scope != 0) {
    chunk->status = 0;
    ExecuteChunkOperation(chunk, kUserReplaceText, 0, static_cast<std::uint32_t>(target.size()), scope, 0, nullptr,
                          target.c_str(), nullptr, nullptr);
  }
  ReleaseChunkArgs(chunk, 1, 2);
  return 0;
}

}  // namespace vorta
