// Declarations of every case of the per-record processor, one per row of
// the catalogue (op_catalogue.cpp maps the operation codes onto them).
#pragma once

#include "platform/core/status.h"
#include "richtext/engine/walk/op_processor.h"

namespace vorta {

// The text-run group rewrite: a text run, the BEGIN of its group or its
// extended-font record and the records of the group after it.
Status RewriteTextRunGroup(ProcessorFrame& frame, OperationState* state);

// Declares the functions that do an operation's work on a record. The cases share one shape: the
// frame by reference, the run's state by pointer, a Status back. The number after each is its
// operation code, the key FindOperationCase looks up. The codes fall into two ranges, 1 to 95 and
// 2304 to 2836, and none stands at two functions. Where one function has two codes, state->opCode
// tells which operation is running. A case that changes the record it was handed calls
// NoteChangingRecord first, so that a dropped run can put the bytes back.
Status CaseButtonTextGet(ProcessorFrame& frame, OperationState* state);  // 22
Status CaseButtonTextSet(ProcessorFrame& frame, OperationState* state);  // 23
Status CaseGetCellBorder(ProcessorFrame& frame, OperationState* state);  // 2407
Status CaseSectionTitleGet(ProcessorFrame& frame, OperationState* state);  // 7
Status CaseSectionTitleSet(ProcessorFrame& frame, OperationState* state);  // 8
Status CaseFileNameGet(ProcessorFrame& frame, OperationState* state);  // 12
Status CaseGetEncodedValue(ProcessorFrame& frame, OperationState* state);  // 2825
Status CaseGetHtmlValue(ProcessorFrame& frame, OperationState* state);  // 2421
Status CaseSetHtmlValue(ProcessorFrame& frame, OperationState* state);  // 2422
Status CaseTextGet(ProcessorFrame& frame, OperationState* state);  // 9
// The next four codes interleave: 80 and 82 belong to the CaseText functions, 81 and 83 to the
// CaseRichText ones.
Status CaseTextMd5(ProcessorFrame& frame, OperationState* state);  // 80
Status CaseTextLen(ProcessorFrame& frame, OperationState* state);  // 82
Status CaseRichTextMd5(ProcessorFrame& frame, OperationState* state);  // 81
Status CaseRichTextLen(ProcessorFrame& frame, OperationState* state);  // 83
Status CaseTextSet(ProcessorFrame& frame, OperationState* state);  // 10
// Codes 15 and 16 are both reads, so an even code does not by itself mean a set.
Status CaseLinkPropertyGet(ProcessorFrame& frame, OperationState* state);  // 15
Status CaseGetTableProperties(ProcessorFrame& frame, OperationState* state);  // 2414
Status CaseGetTargetProperties(ProcessorFrame& frame, OperationState* state);  // 2436
Status CaseFontRead(ProcessorFrame& frame, OperationState* state);  // 13
Status CaseTextDirection(ProcessorFrame& frame, OperationState* state);  // 95
Status CaseParagraphStyleGet(ProcessorFrame& frame, OperationState* state);  // 14
Status CaseAnchorTextGet(ProcessorFrame& frame, OperationState* state);  // 16
Status CaseAnchorTextSet(ProcessorFrame& frame, OperationState* state);  // 17
Status CaseLinkUrlSet(ProcessorFrame& frame, OperationState* state);  // 55
// The lowest code listed. 0, the default code of a BoundaryStep row, has no case here.
Status CaseTargetRecords(ProcessorFrame& frame, OperationState* state);  // 1
Status CaseGenerateXml(ProcessorFrame& frame, OperationState* state);  // 2419
Status CaseDesignToHtml(ProcessorFrame& frame, OperationState* state);  // 89
Status CaseChangeDoclinks(ProcessorFrame& frame, OperationState* state);  // 2362
Status CaseChangeTable(ProcessorFrame& frame, OperationState* state);  // 2413
Status CaseSetTargetProperties(ProcessorFrame& frame, OperationState* state);  // 2437
Status CaseContainsSomething(ProcessorFrame& frame, OperationState* state);  // 2304
Status CaseOnlyAttachments(ProcessorFrame& frame, OperationState* state);  // 2647
Status CaseContainsText(ProcessorFrame& frame, OperationState* state);  // 2305
Status CaseComplexText(ProcessorFrame& frame, OperationState* state);  // 2644
Status CaseSetCellBorders(ProcessorFrame& frame, OperationState* state);  // 2393
// The set code cannot be worked out from the get code: 38 plus 1 is 39, CaseImageInPixelsGet,
// while the cell colour is set by 2394, the next declaration.
Status CaseCellColorGet(ProcessorFrame& frame, OperationState* state);  // 38
Status CaseSetCellColor(ProcessorFrame& frame, OperationState* state);  // 2394
Status CaseSetImageHotspot(ProcessorFrame& frame, OperationState* state);  // 2447
Status CasePassthruHtml(ProcessorFrame& frame, OperationState* state);  // 48
// 2396 and 2397 have a function each, and so have the two collecting cases below, under 2 and 11
// in the lower range.
Status CaseSort(ProcessorFrame& frame, OperationState* state);  // 2396
Status CaseSortByRow(ProcessorFrame& frame, OperationState* state);  // 2397
Status CaseSortCollect(ProcessorFrame& frame, OperationState* state);  // 2
Status CaseRowSortCollect(ProcessorFrame& frame, OperationState* state);  // 11
Status CaseMergeRangeProbe(ProcessorFrame& frame, OperationState* state);  // 35
// The two codes are not a range: 2364, 2366, 2367 and 2368 lie between them and belong to other
// functions. Test for 2363 and 2372 themselves.
Status CaseChangeFont(ProcessorFrame& frame, OperationState* state);  // 2363, 2372
Status CaseChangeParagraph(ProcessorFrame& frame, OperationState* state);  // 2364
// HoldsConvertibleBitmap, below, answers for a whole chain what this case does record by record.
// The two must agree on what is convertible, or a run with work to do would be taken for one that
// changes nothing.
Status CaseConvertBitmaps(ProcessorFrame& frame, OperationState* state);  // 2807
// Whether the chain holds a native bitmap that 2807 would convert (one not
// behind a storage link); without one the run changes nothing.
bool HoldsConvertibleBitmap(const ParsedItem* chain);
Status CaseFixupGraphics(ProcessorFrame& frame, OperationState* state);  // 2822
Status CaseFixup(ProcessorFrame& frame, OperationState* state);  // 2828
Status CaseVerifyGraphics(ProcessorFrame& frame, OperationState* state);  // 2823
Status CasePabNormalise(ProcessorFrame& frame, OperationState* state);  // 69
Status CaseExportGraphic(ProcessorFrame& frame, OperationState* state);  // 2367
Status CaseFontInUse(ProcessorFrame& frame, OperationState* state);  // 2368
Status CaseHighlightText(ProcessorFrame& frame, OperationState* state);  // 2373
Status CaseMergeCells(ProcessorFrame& frame, OperationState* state);  // 2405
Status CaseSplitCells(ProcessorFrame& frame, OperationState* state);  // 2406
Status CaseWebEditorField(ProcessorFrame& frame, OperationState* state);  // 71
Status CaseFieldMark(ProcessorFrame& frame, OperationState* state);  // 72
Status CaseUserModifyField(ProcessorFrame& frame, OperationState* state);  // 2416
// Not a range either: 2393, 2394, 2396, 2397 and 2398 between the two codes have cases of their
// own, 2398 on the next line.
Status CaseReplaceText(ProcessorFrame& frame, OperationState* state);  // 2392, 2399
Status CaseUserActOnText(ProcessorFrame& frame, OperationState* state);  // 2398
Status CaseRefreshAttachmentIcon(ProcessorFrame& frame, OperationState* state);  // 2814
Status CaseRenameAttachment(ProcessorFrame& frame, OperationState* state);  // 2815
Status CaseResetGraphicDimensions(ProcessorFrame& frame, OperationState* state);  // 2827
// The narrower removals do not come through this code: hotspots have 2389, links 2390, sections
// 2391, fields 2430 and non-text 2836, each with its own function.
Status CaseRemove(ProcessorFrame& frame, OperationState* state);  // 2366
Status CaseLinkByData(ProcessorFrame& frame, OperationState* state);  // 2385
Status CaseWikiMatching(ProcessorFrame& frame, OperationState* state);  // 2816
Status CaseLinkMatching(ProcessorFrame& frame, OperationState* state);  // 2386
Status CaseRegexLink(ProcessorFrame& frame, OperationState* state);  // 2819
Status CaseRemoveHotspots(ProcessorFrame& frame, OperationState* state);  // 2389
Status CaseRemoveLinks(ProcessorFrame& frame, OperationState* state);  // 2390
Status CaseRemoveNonText(ProcessorFrame& frame, OperationState* state);  // 2836
Status CaseRemoveFields(ProcessorFrame& frame, OperationState* state);  // 2430
Status CaseRemoveSections(ProcessorFrame& frame, OperationState* state);  // 2391
Status CaseAppendRow(ProcessorFrame& frame, OperationState* state);  // 2355
Status CaseActionFormulaGet(ProcessorFrame& frame, OperationState* state);  // 20
Status CaseActionFormulaSet(ProcessorFrame& frame, OperationState* state);  // 21
Status CaseClientJavaScriptGet(ProcessorFrame& frame, OperationState* state);  // 61
Status CaseWebJavaScriptGet(ProcessorFrame& frame, OperationState* state);  // 63
// Both set codes come here, while reading is split between two functions, 61 and 63. A change
// meant for 62 alone has to test state->opCode, or 64 gets it too.
Status CaseScriptSet(ProcessorFrame& frame, OperationState* state);  // 62, 64
Status CaseFileDates(ProcessorFrame& frame, OperationState* state);  // 65
Status CaseFileSize(ProcessorFrame& frame, OperationState* state);  // 66
Status CaseCompressedFileSize(ProcessorFrame& frame, OperationState* state);  // 70
Status CaseFileCompression(ProcessorFrame& frame, OperationState* state);  // 85
Status CaseResourceName(ProcessorFrame& frame, OperationState* state);  // 87
Status CaseGraphicAltText(ProcessorFrame& frame, OperationState* state);  // 91
// Two codes from distant places share this read, as 31 and 93 share the width and 53 and 94 the
// unit. The ratio has only 52, and the sets have one code each, 30 and 32.
Status CaseGraphicHeightGet(ProcessorFrame& frame, OperationState* state);  // 29, 92
Status CaseGraphicWidthGet(ProcessorFrame& frame, OperationState* state);  // 31, 93
Status CaseGraphicRatio(ProcessorFrame& frame, OperationState* state);  // 52
Status CaseGraphicUnit(ProcessorFrame& frame, OperationState* state);  // 53, 94
Status CaseGraphicLen(ProcessorFrame& frame, OperationState* state);  // 86
Status CaseGraphicHeightSet(ProcessorFrame& frame, OperationState* state);  // 30
Status CaseGraphicWidthSet(ProcessorFrame& frame, OperationState* state);  // 32
Status CaseGraphicExt(ProcessorFrame& frame, OperationState* state);  // 90
Status CaseGraphicFormat(ProcessorFrame& frame, OperationState* state);  // 50
// 78 and 79 have separate functions for graphics and attachments, as 80 and 81 have for text and
// rich text.
Status CaseGraphicMd5(ProcessorFrame& frame, OperationState* state);  // 78
Status CaseAttachmentMd5(ProcessorFrame& frame, OperationState* state);  // 79
Status CaseGraphicOffset(ProcessorFrame& frame, OperationState* state);  // 51
Status CaseGraphicContentId(ProcessorFrame& frame, OperationState* state);  // 56
Status CaseGraphicStorageGet(ProcessorFrame& frame, OperationState* state);  // 67
Status CaseGraphicStorageSet(ProcessorFrame& frame, OperationState* state);  // 68
Status CasePackageImage(ProcessorFrame& frame, OperationState* state);  // 73
Status CaseAttachmentPlaceholders(ProcessorFrame& frame, OperationState* state);  // 76
Status CaseTextStatistics(ProcessorFrame& frame, OperationState* state);  // 77
Status CaseHideFormulaGet(ProcessorFrame& frame, OperationState* state);  // 24
Status CaseHideFormulaSet(ProcessorFrame& frame, OperationState* state);  // 25
// 26 and 27 are again two reads, not a get and a set as 24 and 25 are.
Status CasePabIdGet(ProcessorFrame& frame, OperationState* state);  // 26
Status CaseStyleNameGet(ProcessorFrame& frame, OperationState* state);  // 27
Status CaseMarginsGet(ProcessorFrame& frame, OperationState* state);  // 36
Status CasePopupTextGet(ProcessorFrame& frame, OperationState* state);  // 5
Status CasePopupTextSet(ProcessorFrame& frame, OperationState* state);  // 6
Status CaseHotspotBorderGet(ProcessorFrame& frame, OperationState* state);  // 18
Status CaseHotspotBorderSet(ProcessorFrame& frame, OperationState* state);  // 19
Status CaseImageInPixelsGet(ProcessorFrame& frame, OperationState* state);  // 39
Status CaseImageInPixelsSet(ProcessorFrame& frame, OperationState* state);  // 40
Status CaseTableFitGet(ProcessorFrame& frame, OperationState* state);  // 33
Status CaseTableFitSet(ProcessorFrame& frame, OperationState* state);  // 34
Status CaseRowLabelGet(ProcessorFrame& frame, OperationState* state);  // 41
Status CaseRowLabelSet(ProcessorFrame& frame, OperationState* state);  // 42
// The only function here whose two codes are neighbours. 2386 before them is CaseLinkMatching and
// 2389 after them CaseRemoveHotspots, so a range test must stop at exactly these two.
Status CaseMakeLink(ProcessorFrame& frame, OperationState* state);  // 2387, 2388
Status CaseTargetFrameGet(ProcessorFrame& frame, OperationState* state);  // 43
Status CaseTargetFrameSet(ProcessorFrame& frame, OperationState* state);  // 44
// A declaration here does not make a code work: the case is found through its catalogue row, and
// FindOperationCase gives null for a code without one. A new case needs both.
Status CaseRenderedNote(ProcessorFrame& frame, OperationState* state);  // 88

}  // namespace vorta
