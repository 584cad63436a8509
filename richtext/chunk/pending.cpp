// Wrappers of the chunk methods that are not built yet: each answers "not
// dispatched", so that the script sees the method as unavailable instead of
// a call that did nothing.
#include "richtext/chunk/chunk_wrappers.h"
#include "script/lsx_base.h"

namespace vorta {

Status WrapAppendFieldsWithJSON(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapAppendOrInsertAnchor(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapAppendOrInsertField(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapAppendOrInsertFileAttachment(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapAppendOrInsertFormBody(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapAppendOrInsertGraphic(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapAppendOrInsertHTML(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapAppendOrInsertHotspot(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapAppendOrInsertImportFile(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapAppendOrInsertLayer(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapAppendOrInsertLink(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapAppendOrInsertMimePart(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapAppendOrInsertNewLines(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapAppendOrInsertPageBody(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapAppendOrInsertPageBreak(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapAppendOrInsertParagraph(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapAppendOrInsertRTChunk(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapAppendOrInsertRTItem(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapAppendOrInsertResource(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapAppendOrInsertRow(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapAppendOrInsertSubformBody(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapAppendOrInsertTabs(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapAppendOrInsertViewAsTable(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapAppendOrInsertXML(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapAppendRenderedNote(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapDefineSubChunk(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapFindNamedChunk(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapFindTextChunk(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapFixup(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapFixupGraphics(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapFontInUse(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapGenerateHTML(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapGenerateXML(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapGenerateXXX(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapGetCellBorder(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapGetCount(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapGetEncodedValue(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapGetHTMLValue(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapGetLastTarget(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapGetNextChunk(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapGetNextTarget(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapGetPreviousTarget(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapGetTableProperties(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapGetTargetProperties(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapGetTextValue(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapHighlight(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapHighlightText(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapJSONScript(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapKeyListMatching(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapLinkByData(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapMakeLink(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapMakeLinkByData(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapMakeSection(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapMergeCells(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapRefreshAttachmentIcon(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapRegexMatching(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapRemoveFields(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapRemoveHotspots(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapRemoveLinks(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapRemoveNonText(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapRemoveSections(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapRenameAttachment(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapReplaceText(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapReplaceTextWithJSON(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapResetGraphicDims(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapSetCellBorders(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapSetCellColor(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapSetHTMLValue(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapSetImageHotspot(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapSetTargetProperties(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapSetTextValue(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapSort(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapSortByRow(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapSplitCells(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapUserActOnText(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapUserModifyField(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapUserReplaceText(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapVerifyGraphics(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapWikiMatching(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapZoomIn(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapZoomOnProperty(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }
Status WrapZoomOut(KeldoRTChunk*, LsxMethodCall*) { return kStatusNotDispatched; }

}  // namespace vorta
