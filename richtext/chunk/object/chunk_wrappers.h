// The script wrappers of the chunk's methods: each unpacks its call's
// arguments, runs the operation layer and writes its result (the wrapper
// convention of chunk_args.h). One wrapper serves each Append/Insert pair
// (the dispatcher has set the chunk's append mode) and each family that
// shares one body.
//
// A wrapper answers the chunk's status after the call (the status it left
// in chunk->status; 0 also when it only raised a script error).
#pragma once

#include "platform/runtime/lsx.h"
#include "platform/core/status.h"

namespace vorta {

class KeldoRTChunk;

Status WrapAppendFieldsWithJSON(KeldoRTChunk* chunk, LsxMethodCall* call);  // AppendFieldsWithJSON
Status WrapAppendOrInsertAnchor(KeldoRTChunk* chunk, LsxMethodCall* call);  // AppendAnchor, InsertAnchor
Status WrapAppendOrInsertField(KeldoRTChunk* chunk, LsxMethodCall* call);  // AppendField, InsertField
Status WrapAppendOrInsertFileAttachment(KeldoRTChunk* chunk, LsxMethodCall* call);  // AppendFileAttachment, InsertFileAttachment
Status WrapAppendOrInsertFormBody(KeldoRTChunk* chunk, LsxMethodCall* call);  // AppendFormBody, InsertFormBody
Status WrapAppendOrInsertGraphic(KeldoRTChunk* chunk, LsxMethodCall* call);  // AppendGraphic, InsertGraphic
Status WrapAppendOrInsertHTML(KeldoRTChunk* chunk, LsxMethodCall* call);  // AppendHTML, InsertHTML
Status WrapAppendOrInsertHotspot(KeldoRTChunk* chunk, LsxMethodCall* call);  // AppendHotspot, InsertHotspot
Status WrapAppendOrInsertImportFile(KeldoRTChunk* chunk, LsxMethodCall* call);  // AppendImportFile, InsertImportFile
Status WrapAppendOrInsertLayer(KeldoRTChunk* chunk, LsxMethodCall* call);  // AppendLayer, InsertLayer
Status WrapAppendOrInsertLink(KeldoRTChunk* chunk, LsxMethodCall* call);  // AppendLink, InsertLink
Status WrapAppendOrInsertMimePart(KeldoRTChunk* chunk, LsxMethodCall* call);  // AppendMimePart, InsertMimePart
Status WrapAppendOrInsertNewLines(KeldoRTChunk* chunk, LsxMethodCall* call);  // AppendNewLines, InsertNewLines
Status WrapAppendOrInsertPageBody(KeldoRTChunk* chunk, LsxMethodCall* call);  // AppendPageBody, InsertPageBody
Status WrapAppendOrInsertPageBreak(KeldoRTChunk* chunk, LsxMethodCall* call);  // AppendPageBreak, InsertPageBreak
Status WrapAppendOrInsertParagraph(KeldoRTChunk* chunk, LsxMethodCall* call);  // AppendParagraph, InsertParagraph
Status WrapAppendOrInsertPassthruHTML(KeldoRTChunk* chunk, LsxMethodCall* call);  // AppendPassthruHTML, InsertPassthruHTML
Status WrapAppendOrInsertRTChunk(KeldoRTChunk* chunk, LsxMethodCall* call);  // AppendRTChunk, InsertRTChunk
Status WrapAppendOrInsertRTItem(KeldoRTChunk* chunk, LsxMethodCall* call);  // AppendRTItem, InsertRTItem
Status WrapAppendOrInsertResource(KeldoRTChunk* chunk, LsxMethodCall* call);  // AppendResource, InsertResource
Status WrapAppendOrInsertRow(KeldoRTChunk* chunk, LsxMethodCall* call);  // AppendRow, InsertRow
Status WrapAppendOrInsertSubformBody(KeldoRTChunk* chunk, LsxMethodCall* call);  // AppendSubformBody, InsertSubformBody
Status WrapAppendOrInsertTable(KeldoRTChunk* chunk, LsxMethodCall* call);  // AppendTable, InsertTable
Status WrapAppendOrInsertTabs(KeldoRTChunk* chunk, LsxMethodCall* call);  // AppendTabs, InsertTabs
Status WrapAppendOrInsertText(KeldoRTChunk* chunk, LsxMethodCall* call);  // AppendText, InsertText
Status WrapAppendOrInsertViewAsTable(KeldoRTChunk* chunk, LsxMethodCall* call);  // AppendViewAsTable, InsertViewAsTable
Status WrapAppendOrInsertXML(KeldoRTChunk* chunk, LsxMethodCall* call);  // AppendXML, InsertXML
Status WrapAppendRenderedNote(KeldoRTChunk* chunk, LsxMethodCall* call);  // AppendRenderedNote
Status WrapChangeDoclinks(KeldoRTChunk* chunk, LsxMethodCall* call);  // ChangeDoclinks
Status WrapChangeFont(KeldoRTChunk* chunk, LsxMethodCall* call);  // ChangeFont
Status WrapChangeParagraph(KeldoRTChunk* chunk, LsxMethodCall* call);  // ChangeParagraph
Status WrapChangeProperty(KeldoRTChunk* chunk, LsxMethodCall* call);  // ChangeProperty
Status WrapChangeResource(KeldoRTChunk* chunk, LsxMethodCall* call);  // ChangeResource
Status WrapChangeTable(KeldoRTChunk* chunk, LsxMethodCall* call);  // ChangeTable
Status WrapConvertBitmaps(KeldoRTChunk* chunk, LsxMethodCall* call);  // ConvertBitmaps
Status WrapDefineSubChunk(KeldoRTChunk* chunk, LsxMethodCall* call);  // DefineSubChunk
Status WrapExportGraphic(KeldoRTChunk* chunk, LsxMethodCall* call);  // ExportGraphic
Status WrapExtractOLEFile(KeldoRTChunk* chunk, LsxMethodCall* call);  // ExtractOLEFile
Status WrapFindNamedChunk(KeldoRTChunk* chunk, LsxMethodCall* call);  // FindNamedChunk
Status WrapFindTextChunk(KeldoRTChunk* chunk, LsxMethodCall* call);  // FindTextChunk
Status WrapFixup(KeldoRTChunk* chunk, LsxMethodCall* call);  // Fixup
Status WrapFixupGraphics(KeldoRTChunk* chunk, LsxMethodCall* call);  // FixupGraphics
Status WrapFontInUse(KeldoRTChunk* chunk, LsxMethodCall* call);  // FontInUse
Status WrapGenerateHTML(KeldoRTChunk* chunk, LsxMethodCall* call);  // GenerateHTML
Status WrapGenerateXML(KeldoRTChunk* chunk, LsxMethodCall* call);  // GenerateXML
Status WrapGenerateXXX(KeldoRTChunk* chunk, LsxMethodCall* call);  // GenerateXXX
Status WrapGetCellBorder(KeldoRTChunk* chunk, LsxMethodCall* call);  // GetCellBorder
Status WrapGetCount(KeldoRTChunk* chunk, LsxMethodCall* call);  // GetCount
Status WrapGetEncodedValue(KeldoRTChunk* chunk, LsxMethodCall* call);  // GetEncodedValue
Status WrapGetHTMLValue(KeldoRTChunk* chunk, LsxMethodCall* call);  // GetHTMLValue
Status WrapGetLastTarget(KeldoRTChunk* chunk, LsxMethodCall* call);  // GetLastTarget
Status WrapGetNextChunk(KeldoRTChunk* chunk, LsxMethodCall* call);  // GetNextChunk
Status WrapGetNextTarget(KeldoRTChunk* chunk, LsxMethodCall* call);  // GetNextTarget
Status WrapGetPreviousTarget(KeldoRTChunk* chunk, LsxMethodCall* call);  // GetPreviousTarget
Status WrapGetTableProperties(KeldoRTChunk* chunk, LsxMethodCall* call);  // GetTableProperties
Status WrapGetTargetProperties(KeldoRTChunk* chunk, LsxMethodCall* call);  // GetTargetProperties
Status WrapGetTextValue(KeldoRTChunk* chunk, LsxMethodCall* call);  // GetTextValue, GetUnformattedText
Status WrapHighlight(KeldoRTChunk* chunk, LsxMethodCall* call);  // Highlight
Status WrapHighlightText(KeldoRTChunk* chunk, LsxMethodCall* call);  // HighlightText
Status WrapJSONScript(KeldoRTChunk* chunk, LsxMethodCall* call);  // JSONScript
Status WrapKeyListMatching(KeldoRTChunk* chunk, LsxMethodCall* call);  // LinkMatching, AppendMatching, HighlightMatching, InsertMatching, KeywordMatching, PopupMatching, ReplaceMatching
Status WrapLinkByData(KeldoRTChunk* chunk, LsxMethodCall* call);  // LinkByData
Status WrapMakeLink(KeldoRTChunk* chunk, LsxMethodCall* call);  // MakeLink
Status WrapMakeLinkByData(KeldoRTChunk* chunk, LsxMethodCall* call);  // MakeLinkByData
Status WrapMakeSection(KeldoRTChunk* chunk, LsxMethodCall* call);  // MakeSection
Status WrapMergeCells(KeldoRTChunk* chunk, LsxMethodCall* call);  // MergeCells
Status WrapRefreshAttachmentIcon(KeldoRTChunk* chunk, LsxMethodCall* call);  // RefreshAttachmentIcon
Status WrapRegexMatching(KeldoRTChunk* chunk, LsxMethodCall* call);  // RegexHighlight, RegexKeywords, RegexLink, RegexPopup, RegexReplace
Status WrapRemove(KeldoRTChunk* chunk, LsxMethodCall* call);  // Remove
Status WrapRemoveFields(KeldoRTChunk* chunk, LsxMethodCall* call);  // RemoveFields
Status WrapRemoveHotspots(KeldoRTChunk* chunk, LsxMethodCall* call);  // RemoveHotspots
Status WrapRemoveLinks(KeldoRTChunk* chunk, LsxMethodCall* call);  // RemoveLinks
Status WrapRemoveNonText(KeldoRTChunk* chunk, LsxMethodCall* call);  // RemoveNonText
Status WrapRemoveSections(KeldoRTChunk* chunk, LsxMethodCall* call);  // RemoveSections
Status WrapRenameAttachment(KeldoRTChunk* chunk, LsxMethodCall* call);  // RenameAttachment
Status WrapReplaceText(KeldoRTChunk* chunk, LsxMethodCall* call);  // ReplaceText
Status WrapReplaceTextWithJSON(KeldoRTChunk* chunk, LsxMethodCall* call);  // ReplaceTextWithJSON
Status WrapResetGraphicDims(KeldoRTChunk* chunk, LsxMethodCall* call);  // ResetGraphicDims
Status WrapSetCellBorders(KeldoRTChunk* chunk, LsxMethodCall* call);  // SetCellBorders
Status WrapSetCellColor(KeldoRTChunk* chunk, LsxMethodCall* call);  // SetCellColor
Status WrapSetHTMLValue(KeldoRTChunk* chunk, LsxMethodCall* call);  // SetHTMLValue
Status WrapSetImageHotspot(KeldoRTChunk* chunk, LsxMethodCall* call);  // SetImageHotspot
Status WrapSetTargetProperties(KeldoRTChunk* chunk, LsxMethodCall* call);  // SetTargetProperties
Status WrapSetTextValue(KeldoRTChunk* chunk, LsxMethodCall* call);  // SetTextValue
Status WrapSort(KeldoRTChunk* chunk, LsxMethodCall* call);  // Sort
Status WrapSortByRow(KeldoRTChunk* chunk, LsxMethodCall* call);  // SortByRow
Status WrapSplitCells(KeldoRTChunk* chunk, LsxMethodCall* call);  // SplitCells
Status WrapUserActOnText(KeldoRTChunk* chunk, LsxMethodCall* call);  // UserActOnText
Status WrapUserModifyField(KeldoRTChunk* chunk, LsxMethodCall* call);  // UserModifyField
Status WrapUserReplaceText(KeldoRTChunk* chunk, LsxMethodCall* call);  // UserReplaceText
Status WrapVerifyGraphics(KeldoRTChunk* chunk, LsxMethodCall* call);  // VerifyGraphics
Status WrapWikiMatching(KeldoRTChunk* chunk, LsxMethodCall* call);  // WikiMatching
Status WrapZoomIn(KeldoRTChunk* chunk, LsxMethodCall* call);  // ZoomIn
Status WrapZoomOnProperty(KeldoRTChunk* chunk, LsxMethodCall* call);  // ZoomOnProperty
Status WrapZoomOut(KeldoRTChunk* chunk, LsxMethodCall* call);  // ZoomOut

}  // namespace vorta
