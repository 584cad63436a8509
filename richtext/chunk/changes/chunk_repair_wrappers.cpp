// The script wrappers of the repairs: Fixup, FixupGraphics and
// VerifyGraphics answer, as an Integer, what RunChunkRepair gives.
#include "platform/runtime/rsx.h"
#include "richtext/chunk/changes/chunk_method_bodies.h"
#include "richtext/chunk/insert/chunk_elements.h"
#include "richtext/chunk/object/chunk_args.h"
#include "richtext/chunk/object/chunk_wrappers.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/chunk_opcodes.h"

namespace vorta {

namespace {

// (Mode, Properties?) As Integer
Status WrapRepair(KeldoRTChunk* chunk, RsxMethodCall* call, std::uint16_t memberId) {
  const RsxValue* modeArg = ChunkArg(call, 1);
  // A mode that is not a number counts as 0 instead of being refused.
  const auto mode = IsNumberArg(modeArg) ? static_cast<std::uint16_t>(ShortArg(modeArg)) : std::uint16_t{0};
  const char* properties = OptionalArgText(chunk, 2, ChunkArg(call, 2), nullptr);
  const std::int16_t answer = RunChunkRepair(chunk, memberId, mode, properties);
  // Released only after the repair, which reads the properties text; the text must not be used
  // below this line.
  ReleaseChunkArgs(chunk, 2, 2);
  // args[0] takes the result and the parameters start at 1. Without it the repair has still run,
  // but its answer is dropped.
  if (call->count > 0 && call->args != nullptr) RsxSetInteger(call->args[0], answer);
  return FinishContentCall(chunk);
}

}  // namespace

Status WrapFixup(KeldoRTChunk* chunk, RsxMethodCall* call) { return WrapRepair(chunk, call, op::kFixup); }

Status WrapFixupGraphics(KeldoRTChunk* chunk, RsxMethodCall* call) {
  return WrapRepair(chunk, call, op::kFixupGraphics);
}

// The properties serve just to name the report's field here. The answer is the count found, not
// turned into minus the unrepaired count as with the other two.
Status WrapVerifyGraphics(KeldoRTChunk* chunk, RsxMethodCall* call) {
  return WrapRepair(chunk, call, op::kVerifyGraphics);
}

}  // namespace vorta
