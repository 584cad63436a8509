// What the steps of the element insertion and of the other operations'
// work at a target's two boundaries share: the step's row, as
// InsertElementsBefore and InsertElementsAfter pick it by operation code
// (FindBoundaryStep), and the pieces the steps write with. Each folder's
// own header declares the steps it defines.
//
// A step receives the boundary record (the target's first record, or the
// record that ends it) and the run's state; it writes through the state's
// writer and returns the first failing status of what it wrote.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/base/memory.h"
#include "foundation/base/session_channels.h"
#include "platform/core/status.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/engine/walk/op_state.h"

namespace vorta {

struct BoundaryAt {
  const std::uint8_t* record = nullptr;
  std::uint16_t signature = 0;
  std::uint32_t length = 0;
  bool before = false;  // at the target's first record (else at its end)
};

using BoundaryStepFn = Status (*)(const BoundaryAt& at, OperationState* state);

struct BoundaryStep {
  std::uint16_t code = 0;
  // Element insertion: the step runs only on the side the chunk's append
  // mode selects, and a written element marks the item modified.
  bool element = false;
  // Elements that need a paragraph of their own when the target begins at
  // the item's first record.
  bool leadParagraph = false;
  BoundaryStepFn before = nullptr;
  BoundaryStepFn after = nullptr;
};

// Shared pieces of the steps.
// The chunk's append mode (1 after the target when there is no chunk).
std::uint32_t AppendModeOf(const OperationState* state);
// The item's text-run header template (8 bytes; never null).
const std::uint8_t* TextRunTemplate(const OperationState* state);
// A copy of the template; with `applyFont` the operation's font
// specification is merged into it, leaving its RGB colour and effect word.
struct TextHeader {
  std::uint8_t bytes[8] = {};
  std::uint32_t rgb = 0;
  std::uint16_t effect = 0;
};
TextHeader MakeTextHeader(const OperationState* state, bool applyFont);
// The row that the session's record range names, copied at the current
// point of the run (the walk position is kept).
Status CopyRow(OperationState* state);
// The item's PermanentPen switch.
bool PermanentPenOn(const OperationState* state);

Status WriteRecord(OperationState* state, const std::uint8_t* record, std::uint16_t signature,
                   std::uint32_t length);
Status WriteParagraphStart(OperationState* state);
// The writer's reference, its id set to `id` first unless `id` is 0.
Status WritePabReference(OperationState* state, std::uint16_t id = 0);
// The writer's current paragraph definition, when it is still pending (it
// is then no longer).
Status WriteCurrentPab(OperationState* state);
Status WriteEmptyTextRun(OperationState* state);
// A pass-through begin or end record (8 bytes).
Status WritePassThroughMarker(OperationState* state, std::uint16_t signature);

// A hide-formula record for a paragraph definition, holding the compiled
// formula that the session's conversion buffer holds; lib::kNoMemory without memory.
Status WriteHideFormulaRecord(OperationState* state, std::uint16_t pabId);

// An alternate-text record (the text after a picture) of a NUL-terminated
// text; lib::kNoMemory without memory.
Status WriteAltTextRecord(OperationState* state, const char* text);

// A caption record (the text under a picture) from Caption= with
// CaptionPosition= and CaptionFont= of the options; the font's parse
// status, lib::kNoMemory without memory.
Status WriteCaption(OperationState* state, const char* options, const char* caption);
// CaptionPosition= and CaptionFont= applied to a caption record in place:
// the position byte, and the font id with its colour (the colour-present
// word set). *changed becomes true when either option was given; the
// font's parse status.
Status ApplyCaptionOptions(OperationState* state, const char* options, std::uint8_t* caption, bool* changed);

// A zero-filled pooled block for one record, released with the object;
// data() is null when memory is short.
class RecordBlock {
 public:
  RecordBlock(KeldoSession* session, std::uint32_t size);
  ~RecordBlock();
  RecordBlock(const RecordBlock&) = delete;
  RecordBlock& operator=(const RecordBlock&) = delete;
  std::uint8_t* data() const { return data_; }

 private:
  KeldoSession* session_;
  KeldoBlock* block_ = nullptr;
  std::uint8_t* data_ = nullptr;
};

}  // namespace vorta
