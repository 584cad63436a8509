// The steps of the element insertion and of the other operations' work at
// a target's two boundaries, as InsertElementsBefore and
// InsertElementsAfter pick them by operation code (insert_catalogue.cpp).
//
// A step receives the boundary record (the target's first record, or the
// record that ends it) and the run's state; it writes through the state's
// writer and returns the first failing status of what it wrote.
#pragma once

#include "files/attach/attach_names.h"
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

// Element steps (insert_text.cpp, insert_elements.cpp, insert_imports.cpp).
Status InsertTextStep(const BoundaryAt& at, OperationState* state);
Status InsertLineBreaksStep(const BoundaryAt& at, OperationState* state);
Status InsertAnchorStep(const BoundaryAt& at, OperationState* state);
Status InsertPageBreakStep(const BoundaryAt& at, OperationState* state);
Status InsertParagraphStep(const BoundaryAt& at, OperationState* state);
Status InsertTableStep(const BoundaryAt& at, OperationState* state);
Status InsertViewTableStep(const BoundaryAt& at, OperationState* state);
Status InsertFieldStep(const BoundaryAt& at, OperationState* state);
Status InsertGraphicStep(const BoundaryAt& at, OperationState* state);
Status InsertResourceStep(const BoundaryAt& at, OperationState* state);
Status InsertLayerStep(const BoundaryAt& at, OperationState* state);
Status InsertHotspotStep(const BoundaryAt& at, OperationState* state);
Status InsertLinkStep(const BoundaryAt& at, OperationState* state);
Status InsertAttachmentStep(const BoundaryAt& at, OperationState* state);
Status InsertImportFileStep(const BoundaryAt& at, OperationState* state);
Status InsertHtmlStep(const BoundaryAt& at, OperationState* state);
Status InsertBodyStep(const BoundaryAt& at, OperationState* state);

// The most line breaks or tabs written at once.
constexpr std::uint32_t kMaxLineBreaks = 32;

// Attachment names: the display name (the part after the last '\' or '/',
// at most 255 characters), the extension (from the last '.') and the
// stored name, "Att%d%s" with 0 to 999 while the name is taken.
constexpr std::size_t kAttachmentNameMax = 255;
// The stored name comes from ChooseAttachmentName (files/attach/attach_names.h).
void AttachmentDisplayName(const char* path, const char* displayName, char* out, std::size_t capacity);
const char* FileExtension(const char* path);

// Boundary steps of the other operations (boundary_*.cpp).
Status CollectSortEntryBefore(const BoundaryAt& at, OperationState* state);
Status CollectSortEntryAfter(const BoundaryAt& at, OperationState* state);
Status ExistsBefore(const BoundaryAt& at, OperationState* state);
Status ClearMatchedMarkBefore(const BoundaryAt& at, OperationState* state);
Status CellIsMergedBefore(const BoundaryAt& at, OperationState* state);
Status TargetColumnBefore(const BoundaryAt& at, OperationState* state);
Status TargetRowBefore(const BoundaryAt& at, OperationState* state);
Status RecordTypeBefore(const BoundaryAt& at, OperationState* state);
Status InsideHotspotBefore(const BoundaryAt& at, OperationState* state);
Status PassthruReadBefore(const BoundaryAt& at, OperationState* state);
Status PassthruWriteBefore(const BoundaryAt& at, OperationState* state);
Status PassthruWriteAfter(const BoundaryAt& at, OperationState* state);
// Whether the pass-through region is closed at the current target (set by
// the PassthruHTML write's before step, and inside the target for a begin
// marker it drops), so that its after step opens it again.
extern thread_local bool PassThroughClosedHere;
Status ChangeParagraphBefore(const BoundaryAt& at, OperationState* state);
Status HideFormulaBefore(const BoundaryAt& at, OperationState* state);
Status CellColorBefore(const BoundaryAt& at, OperationState* state);
Status CellColorAfter(const BoundaryAt& at, OperationState* state);
Status RowLabelBefore(const BoundaryAt& at, OperationState* state);
Status RowLabelAfter(const BoundaryAt& at, OperationState* state);
Status AppendRowBefore(const BoundaryAt& at, OperationState* state);
Status AppendRowAfter(const BoundaryAt& at, OperationState* state);
Status MakeLinkBefore(const BoundaryAt& at, OperationState* state);
Status MakeLinkByDataBefore(const BoundaryAt& at, OperationState* state);
Status MakeLinkAfter(const BoundaryAt& at, OperationState* state);
Status MakeSectionBefore(const BoundaryAt& at, OperationState* state);
Status MakeSectionAfter(const BoundaryAt& at, OperationState* state);
Status SortPlacementBefore(const BoundaryAt& at, OperationState* state);
Status SetHtmlValueBefore(const BoundaryAt& at, OperationState* state);
Status SetHtmlValueAfter(const BoundaryAt& at, OperationState* state);
Status RemoveAfter(const BoundaryAt& at, OperationState* state);
Status MarginReadAfter(const BoundaryAt& at, OperationState* state);
Status GenerateXmlAfter(const BoundaryAt& at, OperationState* state);
Status RenderDocumentAfter(const BoundaryAt& at, OperationState* state);
Status SetImageHotspotAfter(const BoundaryAt& at, OperationState* state);
Status SetTargetPropertiesAfter(const BoundaryAt& at, OperationState* state);

}  // namespace vorta
