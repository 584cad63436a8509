// Elements that a builder writes: tables, fields, pictures, layers,
// hotspots, links and the bodies of other chunks, items and notes.
#include "richtext/engine/walk/body_insert.h"
#include "richtext/engine/builders/build_field.h"
#include "richtext/engine/builders/build_graphic.h"
#include "richtext/engine/builders/build_layer.h"
#include "richtext/engine/walk/build_link.h"
#include "richtext/engine/insert/boundary_steps.h"
#include "richtext/engine/walk/insert_steps.h"
#include "richtext/engine/tables/table_builder.h"
#include "richtext/records/para/pab_definition.h"
#include "richtext/records/chain/writeback/record_session.h"

namespace vorta {

namespace {

// Keeps the low 16 bits of an argument for builders that take a 16-bit value; 65537 becomes 1.
std::uint16_t LowWord(std::uint32_t value) { return static_cast<std::uint16_t>(value); }

// A builder that runs another operation saves and restores the walk's
// place around its call.
class WalkPosition {
 public:
  explicit WalkPosition(OperationState* state)
      : state_(state), recordNumber_(state->recordNumber), current_(state->current) {}
  // The destructor puts the place back, so it is restored on every way out of the scope, also
  // after a failed call.
  ~WalkPosition() {
    state_->recordNumber = recordNumber_;
    state_->current = current_;
  }
  // Copying is ruled out because a second object would write the saved place back a second time,
  // at the end of its own scope.
  WalkPosition(const WalkPosition&) = delete;
  WalkPosition& operator=(const WalkPosition&) = delete;

 private:
  OperationState* state_;
  std::uint32_t recordNumber_;
  RecordNode* current_;
};

}  // namespace

Status InsertTableStep(const BoundaryAt&, OperationState* state) {
  return BuildTableRecords(LowWord(state->arg1), LowWord(state->arg2), state);
}

// Builds the same records as InsertTableStep, but clears the hide-formula flag first, so a value
// left from earlier work does not reach this table.
Status InsertViewTableStep(const BoundaryAt&, OperationState* state) {
  SetTableHideFormulaFlag(0);
  return BuildTableRecords(LowWord(state->arg1), LowWord(state->arg2), state);
}

Status InsertFieldStep(const BoundaryAt&, OperationState* state) {
  return BuildFieldEvents(state->text1, state->text2, 1, "Add", state);
}

Status InsertGraphicStep(const BoundaryAt&, OperationState* state) {
  return BuildLinkedImageRecords(LowWord(state->arg1), state->text1, state->text2, state);
}

// Passes only the two numbers and two texts of the operation to the graphic builder; its remaining
// parameters get 0 or null.
Status InsertResourceStep(const BoundaryAt&, OperationState* state) {
  return BuildGraphicRecords(LowWord(state->arg1), LowWord(state->arg2), state->text1, state->text2, 0, state, 0, 0,
                             nullptr, nullptr, nullptr, nullptr, nullptr);
}

Status InsertLayerStep(const BoundaryAt&, OperationState* state) {
  return BuildLayerRecords(LowWord(state->arg1), state, state->text1, state->text2);
}

Status InsertLinkStep(const BoundaryAt&, OperationState* state) {
  return AppendDocLinkHotspot(state->text1, state->arg1, state);
}

// Inserts the body of the chunk into the output. The inner scope ends before the return, so the
// walk's record number and current record are restored by then, whatever the insertion did with
// them.
Status InsertBodyStep(const BoundaryAt&, OperationState* state) {
  Status status = 0;
  {
    WalkPosition position(state);
    // The paragraph style in force is kept before the insertion, because the inserted body can
    // change the writer's current definition. This happens only for AppendRTItem with a nonzero
    // arg2.
    if (state->opCode == op::kAppendRTItem && state->arg2 != 0)
      state->foundPab() = PabFromBytes(state->writer.currentPab, kPabLengthFull);
    status = InsertBodyFromNote(state->chunk, state, state->arg1);
    // The count goes back to 0 after each body, also after a failed one, so that face mappings
    // left from it are not applied to a later body.
    if (RecordSessionState* records = RecordSessionOf(state->session); records != nullptr)
      records->faceRemap.count = 0;
  }
  return status;
}

}  // namespace vorta
