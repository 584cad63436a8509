// The picture and attachment cases of the per-record processor (the
// catalogue maps the operation codes onto them).
#pragma once

#include "platform/core/status.h"
#include "richtext/engine/walk/op_processor.h"

namespace vorta {

// Declares record handlers with one common signature, so that an operation code can be mapped to
// any of them. The frame carries the current record's signature, bytes and length; the state
// carries the operation's arguments and whatever must last from one record to the next.
// CaseConvertBitmaps, for one, returns 0 for records it passes over and sets frame.length to 0 for
// those it replaces.
Status CaseConvertBitmaps(ProcessorFrame& frame, OperationState* state);
Status CaseFixupGraphics(ProcessorFrame& frame, OperationState* state);
Status CaseFixup(ProcessorFrame& frame, OperationState* state);
Status CaseVerifyGraphics(ProcessorFrame& frame, OperationState* state);
Status CasePabNormalise(ProcessorFrame& frame, OperationState* state);
// Sets targetDone at the first image or bitmap even if the export fails, so later records return
// at once. A PNG sent to "a.jpg" gives kInvalid.
Status CaseExportGraphic(ProcessorFrame& frame, OperationState* state);
Status CaseRefreshAttachmentIcon(ProcessorFrame& frame, OperationState* state);
Status CaseRenameAttachment(ProcessorFrame& frame, OperationState* state);
Status CaseResetGraphicDimensions(ProcessorFrame& frame, OperationState* state);
Status CaseFileDates(ProcessorFrame& frame, OperationState* state);
Status CaseFileSize(ProcessorFrame& frame, OperationState* state);
Status CaseCompressedFileSize(ProcessorFrame& frame, OperationState* state);
Status CaseFileCompression(ProcessorFrame& frame, OperationState* state);
Status CaseResourceName(ProcessorFrame& frame, OperationState* state);
Status CaseGraphicAltText(ProcessorFrame& frame, OperationState* state);
Status CaseGraphicHeightGet(ProcessorFrame& frame, OperationState* state);
Status CaseGraphicWidthGet(ProcessorFrame& frame, OperationState* state);
Status CaseGraphicRatio(ProcessorFrame& frame, OperationState* state);
Status CaseGraphicUnit(ProcessorFrame& frame, OperationState* state);
Status CaseGraphicLen(ProcessorFrame& frame, OperationState* state);
Status CaseGraphicHeightSet(ProcessorFrame& frame, OperationState* state);
Status CaseGraphicWidthSet(ProcessorFrame& frame, OperationState* state);
Status CaseGraphicExt(ProcessorFrame& frame, OperationState* state);
Status CaseGraphicFormat(ProcessorFrame& frame, OperationState* state);
Status CaseGraphicMd5(ProcessorFrame& frame, OperationState* state);
Status CaseAttachmentMd5(ProcessorFrame& frame, OperationState* state);
Status CaseGraphicOffset(ProcessorFrame& frame, OperationState* state);
Status CaseGraphicContentId(ProcessorFrame& frame, OperationState* state);
Status CaseGraphicStorageGet(ProcessorFrame& frame, OperationState* state);
Status CaseGraphicStorageSet(ProcessorFrame& frame, OperationState* state);
// A native bitmap met first also ends the search, with status 0 and nothing added.
Status CasePackageImage(ProcessorFrame& frame, OperationState* state);
// Checks the manifest's room before adding the archive entry, so kListFull leaves both as they
// were.
Status CaseAttachmentPlaceholders(ProcessorFrame& frame, OperationState* state);
Status CaseImageInPixelsGet(ProcessorFrame& frame, OperationState* state);
Status CaseImageInPixelsSet(ProcessorFrame& frame, OperationState* state);

}  // namespace vorta
