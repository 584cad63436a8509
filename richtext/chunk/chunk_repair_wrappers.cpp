// The script wrappers of the repairs: Fixup, FixupGraphics and
// VerifyGraphics answer the defects they counted as a Long.
#include "platform/runtime/lsx.h"
#include "richtext/chunk/chunk_args.h"
#include "richtext/chunk/chunk_elements.h"
#include "richtext/chunk/chunk_wrappers.h"
#include "richtext/chunk/rtchunk.h"

namespace vorta {

namespace {

std::uint16_t ModeArg(const LsxMethodCall* call) {
  const LsxValue* mode = ChunkArg(call, 1);
  return IsNumberArg(mode) ? static_cast<std::uint16_t>(ShortArg(mode)) : 0;
}

Status AnswerCount(KeldoRTChunk* chunk, LsxMethodCall* call, std::uint32_t count) {
  if (call->count > 0 && call->args != nullptr) LsxSetLong(call->args[0], static_cast<std::int32_t>(count));
  return FinishContentCall(chunk);
}

}  // namespace

// Fixup(Mode, Properties?) As Long
Status WrapFixup(KeldoRTChunk* chunk, LsxMethodCall* call) {
  const char* properties = OptionalArgText(chunk, 2, ChunkArg(call, 2), nullptr);
  const std::uint32_t count = KeldoRTChunk::Fixup(chunk, ModeArg(call), properties);
  ReleaseChunkArgs(chunk, 2, 2);
  return AnswerCount(chunk, call, count);
}

// FixupGraphics(Mode, Properties?) As Long
Status WrapFixupGraphics(KeldoRTChunk* chunk, LsxMethodCall* call) {
  const char* properties = OptionalArgText(chunk, 2, ChunkArg(call, 2), nullptr);
  const std::uint32_t count = KeldoRTChunk::FixupGraphics(chunk, ModeArg(call), properties);
  ReleaseChunkArgs(chunk, 2, 2);
  return AnswerCount(chunk, call, count);
}

// VerifyGraphics(Mode) As Long
Status WrapVerifyGraphics(KeldoRTChunk* chunk, LsxMethodCall* call) {
  return AnswerCount(chunk, call, KeldoRTChunk::VerifyGraphics(chunk, ModeArg(call)));
}

}  // namespace vorta
