// Repairs of the chunk's target (Fixup, FixupGraphics, VerifyGraphics) and
// the graphics hand-over operation. The repairs run with the record
// writer's repair mode on, so that the writer keeps records its table and
// hotspot checks would otherwise refuse while the engine mends them.
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/chunk/object/chunk_props.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/writer/record_writer.h"

namespace vorta {

namespace {

constexpr std::uint16_t kFixupDoclinks = 10;
constexpr std::uint16_t kFixupCheckmarks = 11;
constexpr std::uint16_t kCheckmarkPass = 13;  // the second pass of mode 11, never asked for directly

}  // namespace

std::uint32_t KeldoRTChunk::Fixup(KeldoRTChunk* chunk, std::uint16_t mode, const char* properties) {
  chunk->status = 0;
  ClearFoundTargets(chunk);
  if (mode == kFixupDoclinks) {
    RepairDoclinks(chunk, op::kFixup, properties);
  } else if (mode != kCheckmarkPass) {
    const RepairModeScope repair(true);
    RunPropertyOperation(chunk, op::kFixup, mode, 0, properties);
    if (mode == kFixupCheckmarks && properties != nullptr &&
        GetOptionYesNo(properties, "EliminateCheckmarkList=", chunk->session()->WorkText, 0) != 0) {
      // The checkmark pass reads the committed records. A failed first pass
      // or commit stops here with its status, rather than be run over.
      if (chunk->status == 0 && chunk->item != nullptr) chunk->status = KeldoRTItem::Commit(chunk->item);
      if (chunk->status == 0) RunPropertyOperation(chunk, op::kFixup, kCheckmarkPass, 0, properties);
    }
  }
  return FoundTarget(chunk, 0);
}

std::uint32_t KeldoRTChunk::FixupGraphics(KeldoRTChunk* chunk, std::uint16_t mode, const char* properties) {
  chunk->status = 0;
  ClearFoundTargets(chunk);
  const RepairModeScope repair(true);
  RunPropertyOperation(chunk, op::kFixupGraphics, mode, 0, properties);
  return FoundTarget(chunk, 0);
}

std::uint32_t KeldoRTChunk::VerifyGraphics(KeldoRTChunk* chunk, std::uint16_t mode) {
  chunk->status = 0;
  ClearFoundTargets(chunk);
  const RepairModeScope repair(true);
  RunPropertyOperation(chunk, op::kVerifyGraphics, mode);
  return FoundTarget(chunk, 0);
}

void KeldoRTChunk::HandGraphicsValue(KeldoRTChunk* chunk, const char* value) {
  chunk->status = 0;
  RunPropertyOperation(chunk, op::kPabNormalise, 0, 0, value);
}

}  // namespace vorta
