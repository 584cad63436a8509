// Cases of operations that are not built yet. Each fails with
// lib::kNotBuilt and writes nothing, so a run of such an
// operation fails and the item keeps its records.
#include "richtext/engine/op_cases.h"

namespace vorta {

Status CaseFileNameGet(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseGetEncodedValue(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseSetImageHotspot(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CasePassthruHtml(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseConvertBitmaps(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseFixupGraphics(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseFixup(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseVerifyGraphics(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CasePabNormalise(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseExportGraphic(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseWebEditorField(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseFieldMark(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseUserModifyField(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseUserActOnText(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseRefreshAttachmentIcon(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseRenameAttachment(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseResetGraphicDimensions(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseLinkByData(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseLinkMatching(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseFileDates(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseFileSize(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseCompressedFileSize(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseFileCompression(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseResourceName(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseGraphicAltText(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseGraphicHeightGet(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseGraphicWidthGet(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseGraphicRatio(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseGraphicUnit(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseGraphicLen(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseGraphicHeightSet(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseGraphicWidthSet(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseGraphicExt(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseGraphicFormat(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseGraphicMd5(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseAttachmentMd5(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseGraphicOffset(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseGraphicContentId(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseGraphicStorageGet(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseGraphicStorageSet(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CasePackageImage(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseAttachmentPlaceholders(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseTextStatistics(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseImageInPixelsGet(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseImageInPixelsSet(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }
Status CaseRenderedNote(ProcessorFrame&, OperationState*) { return lib::kNotBuilt; }

}  // namespace vorta
