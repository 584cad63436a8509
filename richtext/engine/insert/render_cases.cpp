// The rendering after a walk of chunk_member::kGenerateXML and
// op::kDesignToHtml: the target's marked nodes go to the renderer, which
// writes them at the write position of the render context of the chunk's
// document run.
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/insert/boundary_steps.h"
#include "richtext/engine/walk/insert_steps.h"
#include "richtext/engine/walk/op_state.h"
#include "script/rendering/render_context.h"
#include "script/rendering/render_hooks.h"

namespace vorta {

namespace {

// Renders the marked range whole: body frame, records, closing texts.
Status RenderMarkedTarget(OperationState* state) {
  KeldoRTChunk* chunk = state->chunk;
  ChunkSessionState* cs = ChunkSessionOf(state->session);
  if (chunk == nullptr || chunk->side == nullptr || chunk->side->renderCtx == nullptr) return lib::kInvalid;
  if (cs == nullptr || cs->markedStart == nullptr) return 0;
  RenderContext* c = chunk->side->renderCtx;
  c->run.currentRecord = const_cast<RecordNode*>(cs->markedStart);
  c->run.lastRecord = const_cast<RecordNode*>(cs->markedEnd);
  if (c->run.renderItem == nullptr) c->run.renderItem = state->item;
  // Definitions that render alike share one id before the item renders,
  // once per run. A merge that cannot be made leaves the ids as they are,
  // which renders the same text with more classes.
  if (c->run.paragraphIdsFrom == nullptr && state->records != nullptr)
    (void)MergeEquivalentPabDefinitions(state->session, state->records->firstRecord, c);
  const Status status = ProcessXMLStream(c, 0, 0, 0);
  cs->markedStart = cs->markedEnd = nullptr;
  return status;
}

}  // namespace

Status GenerateXmlAfter(const BoundaryAt&, OperationState* state) {
  if (state->targetDone != 0) return 0;
  state->targetDone = 1;
  return RenderMarkedTarget(state);
}

// The design export renders the target and the rewritten item ends there.
Status RenderDocumentAfter(const BoundaryAt&, OperationState* state) {
  if (state->targetDone != 0) return 0;
  state->targetDone = 1;
  const Status status = RenderMarkedTarget(state);
  state->copyFrom = kCopyNothing;
  MarkItemModified(state);
  return status;
}

}  // namespace vorta
