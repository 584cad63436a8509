// The steps of the element insertion and of the other operations' work at
// a target's two boundaries that this folder defines, as the boundary-step
// catalogue picks them by operation code.
#pragma once

#include <cstddef>
#include <cstdint>

#include "files/attach/attach_names.h"
#include "platform/core/status.h"
#include "richtext/engine/walk/insert_steps.h"

namespace vorta {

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

// Boundary steps of the other operations (boundary_*.cpp, render_cases.cpp).
Status ExistsBefore(const BoundaryAt& at, OperationState* state);
Status ClearMatchedMarkBefore(const BoundaryAt& at, OperationState* state);
Status CellIsMergedBefore(const BoundaryAt& at, OperationState* state);
Status TargetColumnBefore(const BoundaryAt& at, OperationState* state);
Status TargetRowBefore(const BoundaryAt& at, OperationState* state);
Status RecordTypeBefore(const BoundaryAt& at, OperationState* state);
Status InsideHotspotBefore(const BoundaryAt& at, OperationState* state);
Status PassthruReadBefore(const BoundaryAt& at, OperationState* state);
Status ChangeParagraphBefore(const BoundaryAt& at, OperationState* state);
Status HideFormulaBefore(const BoundaryAt& at, OperationState* state);
Status CellColorBefore(const BoundaryAt& at, OperationState* state);
Status CellColorAfter(const BoundaryAt& at, OperationState* state);
Status RowLabelBefore(const BoundaryAt& at, OperationState* state);
Status RowLabelAfter(const BoundaryAt& at, OperationState* state);
Status AppendRowBefore(const BoundaryAt& at, OperationState* state);
Status AppendRowAfter(const BoundaryAt& at, OperationState* state);
Status MakeLinkBefore(const BoundaryAt& at, OperationState* state);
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
