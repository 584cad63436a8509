// The picture and attachment cases of the per-record processor (the
// catalogue maps the operation codes onto them).
#pragma once

#include "platform/core/status.h"
#include "richtext/engine/walk/op_processor.h"

namespace vorta {

Status CaseConvertBitmaps(ProcessorFrame& frame, OperationState* state);  // 2807
Status CaseFixupGraphics(ProcessorFrame& frame, OperationState* state);  // 2822
Status CaseFixup(ProcessorFrame& frame, OperationState* state);  // 2828
Status CaseVerifyGraphics(ProcessorFrame& frame, OperationState* state);  // 2823
Status CasePabNormalise(ProcessorFrame& frame, OperationState* state);  // 69
Status CaseExportGraphic(ProcessorFrame& frame, OperationState* state);  // 2367
Status CaseRefreshAttachmentIcon(ProcessorFrame& frame, OperationState* state);  // 2814
Status CaseRenameAttachment(ProcessorFrame& frame, OperationState* state);  // 2815
Status CaseResetGraphicDimensions(ProcessorFrame& frame, OperationState* state);  // 2827
Status CaseFileDates(ProcessorFrame& frame, OperationState* state);  // 65
Status CaseFileSize(ProcessorFrame& frame, OperationState* state);  // 66
Status CaseCompressedFileSize(ProcessorFrame& frame, OperationState* state);  // 70
Status CaseFileCompression(ProcessorFrame& frame, OperationState* state);  // 85
Status CaseResourceName(ProcessorFrame& frame, OperationState* state);  // 87
Status CaseGraphicAltText(ProcessorFrame& frame, OperationState* state);  // 91
Status CaseGraphicHeightGet(ProcessorFrame& frame, OperationState* state);  // 29, 92
Status CaseGraphicWidthGet(ProcessorFrame& frame, OperationState* state);  // 31, 93
Status CaseGraphicRatio(ProcessorFrame& frame, OperationState* state);  // 52
Status CaseGraphicUnit(ProcessorFrame& frame, OperationState* state);  // 53, 94
Status CaseGraphicLen(ProcessorFrame& frame, OperationState* state);  // 86
Status CaseGraphicHeightSet(ProcessorFrame& frame, OperationState* state);  // 30
Status CaseGraphicWidthSet(ProcessorFrame& frame, OperationState* state);  // 32
Status CaseGraphicExt(ProcessorFrame& frame, OperationState* state);  // 90
Status CaseGraphicFormat(ProcessorFrame& frame, OperationState* state);  // 50
Status CaseGraphicMd5(ProcessorFrame& frame, OperationState* state);  // 78
Status CaseAttachmentMd5(ProcessorFrame& frame, OperationState* state);  // 79
Status CaseGraphicOffset(ProcessorFrame& frame, OperationState* state);  // 51
Status CaseGraphicContentId(ProcessorFrame& frame, OperationState* state);  // 56
Status CaseGraphicStorageGet(ProcessorFrame& frame, OperationState* state);  // 67
Status CaseGraphicStorageSet(ProcessorFrame& frame, OperationState* state);  // 68
Status CasePackageImage(ProcessorFrame& frame, OperationState* state);  // 73
Status CaseAttachmentPlaceholders(ProcessorFrame& frame, OperationState* state);  // 76
Status CaseImageInPixelsGet(ProcessorFrame& frame, OperationState* state);  // 39
Status CaseImageInPixelsSet(ProcessorFrame& frame, OperationState* state);  // 40

}  // namespace vorta
