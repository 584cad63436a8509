// The script wrappers of the chunk's methods: each unpacks its call's
// arguments, runs the operation layer and writes its result (the wrapper
// convention of chunk_args.h). One wrapper serves each Append/Insert pair
// (the dispatcher has set the chunk's append mode) and each family that
// shares one body.
//
// The matching methods' wrappers are members of the chunk class
// (KeldoRTChunk::ScriptRunMatchingMethod and its two neighbours).
//
// A wrapper answers the chunk's status after the call (the status it left
// in chunk->status; 0 also when it only raised a script error).
#pragma once

#include "platform/runtime/rsx.h"
#include "platform/core/status.h"

namespace vorta {

class KeldoRTChunk;

Status WrapAppendFieldsWithJSON(KeldoRTChunk* chunk, RsxMethodCall* call);  // AppendFieldsWithJSON
Status WrapAppendOrInsertAnchor(KeldoRTChunk* chunk, RsxMethodCall* call);  // AppendAnchor, InsertAnchor
Status WrapAppendOrInsertField(KeldoRTChunk* chunk, RsxMethodCall* call);  // AppendField, InsertField
Status WrapAppendOrInsertFileAttachment(KeldoRTChunk* chunk, RsxMethodCall* call);  // AppendFileAttachment, InsertFileAttachment
Status WrapAppendOrInsertFormBody(KeldoRTChunk* chunk, RsxMethodCall* call);  // AppendFormBody, InsertFormBody
Status WrapAppendOrInsertGraphic(KeldoRTChunk* chunk, RsxMethodCall* call);  // AppendGraphic, InsertGraphic
Status WrapAppendOrInsertHTML(KeldoRTChunk* chunk, RsxMethodCall* call);  // AppendHTML, InsertHTML
Status WrapAppendOrInsertHotspot(KeldoRTChunk* chunk, RsxMethodCall* call);  // AppendHotspot, InsertHotspot
Status WrapAppendOrInsertImportFile(KeldoRTChunk* chunk, RsxMethodCall* call);  // AppendImportFile, InsertImportFile
Status WrapAppendOrInsertLayer(KeldoRTChunk* chunk, RsxMethodCall* call);  // AppendLayer, InsertLayer
Status WrapAppendOrInsertLink(KeldoRTChunk* chunk, RsxMethodCall* call);  // AppendLink, InsertLink
Status WrapAppendOrInsertMimePart(KeldoRTChunk* chunk, RsxMethodCall* call);  // AppendMimePart, InsertMimePart
Status WrapAppendOrInsertNewLines(KeldoRTChunk* chunk, RsxMethodCall* call);  // AppendNewLines, InsertNewLines
Status WrapAppendOrInsertPageBody(KeldoRTChunk* chunk, RsxMethodCall* call);  // AppendPageBody, InsertPageBody
Status WrapAppendOrInsertPageBreak(KeldoRTChunk* chunk, RsxMethodCall* call);  // AppendPageBreak, InsertPageBreak
Status WrapAppendOrInsertParagraph(KeldoRTChunk* chunk, RsxMethodCall* call);  // AppendParagraph, InsertParagraph
Status WrapAppendOrInsertPassthruHTML(KeldoRTChunk* chunk, RsxMethodCall* call);  // AppendPassthruHTML, InsertPassthruHTML
Status WrapAppendOrInsertRTChunk(KeldoRTChunk* chunk, RsxMethodCall* call);  // AppendRTChunk, InsertRTChunk
Status WrapAppendOrInsertRTItem(KeldoRTChunk* chunk, RsxMethodCall* call);  // AppendRTItem, InsertRTItem
Status WrapAppendOrInsertResource(KeldoRTChunk* chunk, RsxMethodCall* call);  // AppendResource, InsertResource
Status WrapAppendOrInsertRow(KeldoRTChunk* chunk, RsxMethodCall* call);  // AppendRow, InsertRow
Status WrapAppendOrInsertSubformBody(KeldoRTChunk* chunk, RsxMethodCall* call);  // AppendSubformBody, InsertSubformBody
Status WrapAppendOrInsertTable(KeldoRTChunk* chunk, RsxMethodCall* call);  // AppendTable, InsertTable
Status WrapAppendOrInsertTabs(KeldoRTChunk* chunk, RsxMethodCall* call);  // AppendTabs, InsertTabs
Status WrapAppendOrInsertText(KeldoRTChunk* chunk, RsxMethodCall* call);  // AppendText, InsertText
Status WrapAppendOrInsertViewAsTable(KeldoRTChunk* chunk, RsxMethodCall* call);  // AppendViewAsTable, InsertViewAsTable
Status WrapAppendOrInsertXML(KeldoRTChunk* chunk, RsxMethodCall* call);  // AppendXML, InsertXML
Status WrapAppendRenderedNote(KeldoRTChunk* chunk, RsxMethodCall* call);  // AppendRenderedNote
Status WrapChangeDoclinks(KeldoRTChunk* chunk, RsxMethodCall* call);  // ChangeDoclinks
Status WrapChangeFont(KeldoRTChunk* chunk, RsxMethodCall* call);  // ChangeFont
Status WrapChangeLanguage(KeldoRTChunk* chunk, RsxMethodCall* call);  // ChangeLanguage
Status WrapChangeParagraph(KeldoRTChunk* chunk, RsxMethodCall* call);  // ChangeParagraph
Status WrapChangeProperty(KeldoRTChunk* chunk, RsxMethodCall* call);  // ChangeProperty
Status WrapChangeResource(KeldoRTChunk* chunk, RsxMethodCall* call);  // ChangeResource
// A table call on a chunk that is neither a table, a row or a column nor
// holds a table would change nothing: it fails naming the chunk (true).
bool RefusedWithoutTable(KeldoRTChunk* chunk, const char* member);
Status WrapChangeTable(KeldoRTChunk* chunk, RsxMethodCall* call);  // ChangeTable
Status WrapConvertBitmaps(KeldoRTChunk* chunk, RsxMethodCall* call);  // ConvertBitmaps
Status WrapDefineSubChunk(KeldoRTChunk* chunk, RsxMethodCall* call);  // DefineSubChunk
Status WrapExportGraphic(KeldoRTChunk* chunk, RsxMethodCall* call);  // ExportGraphic
Status WrapExtractOLEFile(KeldoRTChunk* chunk, RsxMethodCall* call);  // ExtractOLEFile
Status WrapFindNamedChunk(KeldoRTChunk* chunk, RsxMethodCall* call);  // FindNamedChunk
Status WrapFindTextChunk(KeldoRTChunk* chunk, RsxMethodCall* call);  // FindTextChunk
Status WrapFixup(KeldoRTChunk* chunk, RsxMethodCall* call);  // Fixup
Status WrapFixupGraphics(KeldoRTChunk* chunk, RsxMethodCall* call);  // FixupGraphics
Status WrapFontInUse(KeldoRTChunk* chunk, RsxMethodCall* call);  // FontInUse
Status WrapGenerateHTML(KeldoRTChunk* chunk, RsxMethodCall* call);  // GenerateHTML
Status WrapGenerateXML(KeldoRTChunk* chunk, RsxMethodCall* call);  // GenerateXML
Status WrapGenerateXXX(KeldoRTChunk* chunk, RsxMethodCall* call);  // GenerateXXX
Status WrapGetCellBorder(KeldoRTChunk* chunk, RsxMethodCall* call);  // GetCellBorder
Status WrapGetCount(KeldoRTChunk* chunk, RsxMethodCall* call);  // GetCount
Status WrapGetEncodedValue(KeldoRTChunk* chunk, RsxMethodCall* call);  // GetEncodedValue
Status WrapGetHTMLValue(KeldoRTChunk* chunk, RsxMethodCall* call);  // GetHTMLValue
Status WrapGetLastTarget(KeldoRTChunk* chunk, RsxMethodCall* call);  // GetLastTarget
Status WrapGetNextChunk(KeldoRTChunk* chunk, RsxMethodCall* call);  // GetNextChunk
Status WrapGetNextTarget(KeldoRTChunk* chunk, RsxMethodCall* call);  // GetNextTarget
Status WrapGetPreviousTarget(KeldoRTChunk* chunk, RsxMethodCall* call);  // GetPreviousTarget
Status WrapGetTableProperties(KeldoRTChunk* chunk, RsxMethodCall* call);  // GetTableProperties
Status WrapGetTargetProperties(KeldoRTChunk* chunk, RsxMethodCall* call);  // GetTargetProperties
Status WrapGetTextValue(KeldoRTChunk* chunk, RsxMethodCall* call);  // GetTextValue, GetUnformattedText
Status WrapHighlight(KeldoRTChunk* chunk, RsxMethodCall* call);  // Highlight
Status WrapHighlightText(KeldoRTChunk* chunk, RsxMethodCall* call);  // HighlightText
Status WrapJSONScript(KeldoRTChunk* chunk, RsxMethodCall* call);  // JSONScript
Status WrapLinkByData(KeldoRTChunk* chunk, RsxMethodCall* call);  // LinkByData
Status WrapMakeLink(KeldoRTChunk* chunk, RsxMethodCall* call);  // MakeLink
Status WrapMakeLinkByData(KeldoRTChunk* chunk, RsxMethodCall* call);  // MakeLinkByData
Status WrapMakeSection(KeldoRTChunk* chunk, RsxMethodCall* call);  // MakeSection
Status WrapMergeCells(KeldoRTChunk* chunk, RsxMethodCall* call);  // MergeCells
Status WrapRefreshAttachmentIcon(KeldoRTChunk* chunk, RsxMethodCall* call);  // RefreshAttachmentIcon
Status WrapRemove(KeldoRTChunk* chunk, RsxMethodCall* call);  // Remove
Status WrapRemoveFields(KeldoRTChunk* chunk, RsxMethodCall* call);  // RemoveFields
Status WrapRemoveHotspots(KeldoRTChunk* chunk, RsxMethodCall* call);  // RemoveHotspots
Status WrapRemoveLinks(KeldoRTChunk* chunk, RsxMethodCall* call);  // RemoveLinks
Status WrapRemoveNonText(KeldoRTChunk* chunk, RsxMethodCall* call);  // RemoveNonText
Status WrapRemoveSections(KeldoRTChunk* chunk, RsxMethodCall* call);  // RemoveSections
Status WrapRenameAttachment(KeldoRTChunk* chunk, RsxMethodCall* call);  // RenameAttachment
Status WrapReplaceText(KeldoRTChunk* chunk, RsxMethodCall* call);  // ReplaceText
Status WrapReplaceTextWithJSON(KeldoRTChunk* chunk, RsxMethodCall* call);  // ReplaceTextWithJSON
Status WrapResetGraphicDims(KeldoRTChunk* chunk, RsxMethodCall* call);  // ResetGraphicDims
Status WrapSetCellBorders(KeldoRTChunk* chunk, RsxMethodCall* call);  // SetCellBorders
Status WrapSetCellColor(KeldoRTChunk* chunk, RsxMethodCall* call);  // SetCellColor
Status WrapSetHTMLValue(KeldoRTChunk* chunk, RsxMethodCall* call);  // SetHTMLValue
Status WrapSetImageHotspot(KeldoRTChunk* chunk, RsxMethodCall* call);  // SetImageHotspot
Status WrapSetTargetProperties(KeldoRTChunk* chunk, RsxMethodCall* call);  // SetTargetProperties
Status WrapSetTextValue(KeldoRTChunk* chunk, RsxMethodCall* call);  // SetTextValue
Status WrapSort(KeldoRTChunk* chunk, RsxMethodCall* call);  // Sort
Status WrapSortByRow(KeldoRTChunk* chunk, RsxMethodCall* call);  // SortByRow
Status WrapSplitCells(KeldoRTChunk* chunk, RsxMethodCall* call);  // SplitCells
Status WrapUserActOnText(KeldoRTChunk* chunk, RsxMethodCall* call);  // UserActOnText
Status WrapUserModifyField(KeldoRTChunk* chunk, RsxMethodCall* call);  // UserModifyField
Status WrapUserReplaceText(KeldoRTChunk* chunk, RsxMethodCall* call);  // UserReplaceText
Status WrapVerifyGraphics(KeldoRTChunk* chunk, RsxMethodCall* call);  // VerifyGraphics
Status WrapZoomIn(KeldoRTChunk* chunk, RsxMethodCall* call);  // ZoomIn
Status WrapZoomOnProperty(KeldoRTChunk* chunk, RsxMethodCall* call);  // ZoomOnProperty
Status WrapZoomOut(KeldoRTChunk* chunk, RsxMethodCall* call);  // ZoomOut

}  // namespace vorta
