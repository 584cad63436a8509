// The chunk's execute-method operation: the checks before any method runs,
// the dispatch by member id to one wrapper per method (or per Append/Insert
// pair), and the raise of the chunk's error after the wrapper returns.
#include <algorithm>
#include <array>
#include <cstdint>

#include "foundation/base/member_ids.h"
#include "foundation/base/session.h"
#include "richtext/chunk/insert/chunk_elements.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/chunk/object/chunk_wrappers.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/chunk/runner/chunk_target_kinds.h"
#include "script/classes/error_table.h"
#include "script/session/arg_slots.h"

namespace vorta {

namespace {

using ChunkWrapper = Status (*)(KeldoRTChunk* chunk, RsxMethodCall* call);

// What the dispatcher does with the append mode before the wrapper runs.
enum ModeAction : std::uint8_t { kModeKeep, kModeAppend, kModeInsert };

// One row of the dispatch table. Append and Insert methods of a pair have a row each with the same
// wrapper, and differ in the mode: kAppendText and kInsertText both run WrapAppendOrInsertText,
// the first with kModeAppend, the second with kModeInsert.
struct MethodEntry {
  // The search key, unique in the table: the rows stand in rising order of it.
  std::uint16_t id;
  // Gets the chunk and the call and nothing of the row, so a wrapper that serves several ids tells
  // them apart by call->memberId, as WrapGetTextValue does, or by the append mode set on the
  // chunk. Static members of KeldoRTChunk fit the type too.
  ChunkWrapper wrapper;
  // Chosen row by row, not by the method's name: kAppendMatching, kInsertMatching and
  // kAppendFieldsWithJSON are kModeKeep, so the dispatcher leaves the append mode alone for them.
  ModeAction mode;
};

// Every dispatched method, by member id. New (2350), 2408 and DefineChunk
// (2832) are not dispatched; ChangeLanguage is, to fail saying why.
constexpr MethodEntry kMethods[] = {
    {chunk_member::kAppendAnchor, &WrapAppendOrInsertAnchor, kModeAppend},
    {chunk_member::kAppendImportFile, &WrapAppendOrInsertImportFile, kModeAppend},
    {chunk_member::kAppendLink, &WrapAppendOrInsertLink, kModeAppend},
    {chunk_member::kAppendNewLines, &WrapAppendOrInsertNewLines, kModeAppend},
    {chunk_member::kAppendRow, &WrapAppendOrInsertRow, kModeAppend},
    {chunk_member::kAppendRTChunk, &WrapAppendOrInsertRTChunk, kModeAppend},
    {chunk_member::kAppendRTItem, &WrapAppendOrInsertRTItem, kModeAppend},
    {chunk_member::kAppendSubformBody, &WrapAppendOrInsertSubformBody, kModeAppend},
    {chunk_member::kAppendTable, &WrapAppendOrInsertTable, kModeAppend},
    {chunk_member::kAppendTabs, &WrapAppendOrInsertTabs, kModeAppend},
    {chunk_member::kAppendText, &WrapAppendOrInsertText, kModeAppend},
    {chunk_member::kChangeDoclinks, &WrapChangeDoclinks, kModeKeep},
    {chunk_member::kChangeFont, &WrapChangeFont, kModeKeep},
    {chunk_member::kChangeParagraph, &WrapChangeParagraph, kModeKeep},
    {chunk_member::kDefineSubChunk, &WrapDefineSubChunk, kModeKeep},
    {chunk_member::kRemove, &WrapRemove, kModeKeep},
    {chunk_member::kExportGraphic, &WrapExportGraphic, kModeKeep},
    {chunk_member::kFontInUse, &WrapFontInUse, kModeKeep},
    {chunk_member::kGetNextTarget, &WrapGetNextTarget, kModeKeep},
    {chunk_member::kGetPreviousTarget, &WrapGetPreviousTarget, kModeKeep},
    {chunk_member::kGetText, &WrapGetTextValue, kModeKeep},  // GetTextValue
    {chunk_member::kHighlight, &WrapHighlight, kModeKeep},
    {chunk_member::kHighlightText, &WrapHighlightText, kModeKeep},
    {chunk_member::kInsertAnchor, &WrapAppendOrInsertAnchor, kModeInsert},
    {chunk_member::kInsertImportFile, &WrapAppendOrInsertImportFile, kModeInsert},
    {chunk_member::kInsertLink, &WrapAppendOrInsertLink, kModeInsert},
    {chunk_member::kInsertNewLines, &WrapAppendOrInsertNewLines, kModeInsert},
    {chunk_member::kInsertRow, &WrapAppendOrInsertRow, kModeInsert},
    {chunk_member::kInsertRTChunk, &WrapAppendOrInsertRTChunk, kModeInsert},
    {chunk_member::kInsertRTItem, &WrapAppendOrInsertRTItem, kModeInsert},
    {chunk_member::kInsertSubformBody, &WrapAppendOrInsertSubformBody, kModeInsert},
    {chunk_member::kInsertTable, &WrapAppendOrInsertTable, kModeInsert},
    {chunk_member::kInsertTabs, &WrapAppendOrInsertTabs, kModeInsert},
    {chunk_member::kInsertText, &WrapAppendOrInsertText, kModeInsert},
    {chunk_member::kLinkByData, &WrapLinkByData, kModeKeep},
    {chunk_member::kLinkMatching, &KeldoRTChunk::ScriptRunMatchingMethod, kModeKeep},
    {chunk_member::kMakeLink, &WrapMakeLink, kModeKeep},
    {chunk_member::kMakeLinkByData, &WrapMakeLinkByData, kModeKeep},
    {chunk_member::kRemoveHotspots, &WrapRemoveHotspots, kModeKeep},
    {chunk_member::kRemoveLinks, &WrapRemoveLinks, kModeKeep},
    {chunk_member::kRemoveSections, &WrapRemoveSections, kModeKeep},
    {chunk_member::kReplaceText, &WrapReplaceText, kModeKeep},
    {chunk_member::kSetCellBorders, &WrapSetCellBorders, kModeKeep},
    {chunk_member::kSetCellColor, &WrapSetCellColor, kModeKeep},
    {chunk_member::kSetText, &WrapSetTextValue, kModeKeep},  // SetTextValue
    {chunk_member::kSort, &WrapSort, kModeKeep},
    {chunk_member::kSortByRow, &WrapSortByRow, kModeKeep},
    {chunk_member::kUserActOnText, &WrapUserActOnText, kModeKeep},
    {chunk_member::kUserReplaceText, &WrapUserReplaceText, kModeKeep},
    {chunk_member::kZoomIn, &WrapZoomIn, kModeKeep},
    {chunk_member::kZoomOnProperty, &WrapZoomOnProperty, kModeKeep},
    {chunk_member::kZoomOut, &WrapZoomOut, kModeKeep},
    {chunk_member::kGetNextChunk, &WrapGetNextChunk, kModeKeep},
    {chunk_member::kMakeSection, &WrapMakeSection, kModeKeep},
    {chunk_member::kMergeCells, &WrapMergeCells, kModeKeep},
    {chunk_member::kSplitCells, &WrapSplitCells, kModeKeep},
    {chunk_member::kGetCellBorder, &WrapGetCellBorder, kModeKeep},
    {chunk_member::kAppendPageBreak, &WrapAppendOrInsertPageBreak, kModeAppend},
    {chunk_member::kInsertPageBreak, &WrapAppendOrInsertPageBreak, kModeInsert},
    {chunk_member::kAppendField, &WrapAppendOrInsertField, kModeAppend},
    {chunk_member::kChangeProperty, &WrapChangeProperty, kModeKeep},
    {chunk_member::kChangeTable, &WrapChangeTable, kModeKeep},
    {chunk_member::kGetTableProperties, &WrapGetTableProperties, kModeKeep},
    {chunk_member::kInsertField, &WrapAppendOrInsertField, kModeInsert},
    {chunk_member::kUserModifyField, &WrapUserModifyField, kModeKeep},
    {chunk_member::kAppendParagraph, &WrapAppendOrInsertParagraph, kModeAppend},
    {chunk_member::kGetUnformattedText, &WrapGetTextValue, kModeKeep},
    {chunk_member::kGenerateXML, &WrapGenerateXML, kModeKeep},
    {chunk_member::kGenerateXXX, &WrapGenerateXXX, kModeKeep},
    {chunk_member::kGetHTMLValue, &WrapGetHTMLValue, kModeKeep},
    {chunk_member::kSetHTMLValue, &WrapSetHTMLValue, kModeKeep},
    {chunk_member::kAppendHotspot, &WrapAppendOrInsertHotspot, kModeAppend},
    {chunk_member::kAppendResource, &WrapAppendOrInsertResource, kModeAppend},
    {chunk_member::kInsertHotspot, &WrapAppendOrInsertHotspot, kModeInsert},
    {chunk_member::kInsertResource, &WrapAppendOrInsertResource, kModeInsert},
    {chunk_member::kFindTextChunk, &WrapFindTextChunk, kModeKeep},
    {chunk_member::kChangeResource, &WrapChangeResource, kModeKeep},
    {chunk_member::kInsertParagraph, &WrapAppendOrInsertParagraph, kModeInsert},
    {chunk_member::kRemoveFields, &WrapRemoveFields, kModeKeep},
    {chunk_member::kGenerateHTML, &WrapGenerateHTML, kModeKeep},
    {chunk_member::kGetLastTarget, &WrapGetLastTarget, kModeKeep},
    {chunk_member::kAppendXML, &WrapAppendOrInsertXML, kModeAppend},
    {chunk_member::kInsertXML, &WrapAppendOrInsertXML, kModeInsert},
    {chunk_member::kGetCount, &WrapGetCount, kModeKeep},
    {chunk_member::kGetTargetProperties, &WrapGetTargetProperties, kModeKeep},
    {chunk_member::kSetTargetProperties, &WrapSetTargetProperties, kModeKeep},
    {chunk_member::kAppendGraphic, &WrapAppendOrInsertGraphic, kModeAppend},
    {chunk_member::kInsertGraphic, &WrapAppendOrInsertGraphic, kModeInsert},
    {chunk_member::kAppendMIMEPart, &WrapAppendOrInsertMimePart, kModeAppend},  // AppendMimePart
    {chunk_member::kInsertMIMEPart, &WrapAppendOrInsertMimePart, kModeInsert},  // InsertMimePart
    {chunk_member::kAppendLayer, &WrapAppendOrInsertLayer, kModeAppend},
    {chunk_member::kAppendViewAsTable, &WrapAppendOrInsertViewAsTable, kModeAppend},
    {chunk_member::kFindNamedChunk, &WrapFindNamedChunk, kModeKeep},
    {chunk_member::kInsertLayer, &WrapAppendOrInsertLayer, kModeInsert},
    {chunk_member::kInsertViewAsTable, &WrapAppendOrInsertViewAsTable, kModeInsert},
    {chunk_member::kSetImageHotspot, &WrapSetImageHotspot, kModeKeep},
    {chunk_member::kAppendHTML, &WrapAppendOrInsertHTML, kModeAppend},
    {chunk_member::kInsertHTML, &WrapAppendOrInsertHTML, kModeInsert},
    {chunk_member::kAppendMatching, &KeldoRTChunk::ScriptRunMatchingMethod, kModeKeep},
    {chunk_member::kHighlightMatching, &KeldoRTChunk::ScriptRunMatchingMethod, kModeKeep},
    {chunk_member::kInsertMatching, &KeldoRTChunk::ScriptRunMatchingMethod, kModeKeep},
    {chunk_member::kKeywordMatching, &KeldoRTChunk::ScriptRunMatchingMethod, kModeKeep},
    {chunk_member::kPopupMatching, &KeldoRTChunk::ScriptRunMatchingMethod, kModeKeep},
    {chunk_member::kReplaceMatching, &KeldoRTChunk::ScriptRunMatchingMethod, kModeKeep},
    {chunk_member::kConvertBitmaps, &WrapConvertBitmaps, kModeKeep},
    {chunk_member::kAppendFormBody, &WrapAppendOrInsertFormBody, kModeAppend},
    {chunk_member::kAppendPageBody, &WrapAppendOrInsertPageBody, kModeAppend},
    {chunk_member::kInsertFormBody, &WrapAppendOrInsertFormBody, kModeInsert},
    {chunk_member::kInsertPageBody, &WrapAppendOrInsertPageBody, kModeInsert},
    {chunk_member::kAppendFileAttachment, &WrapAppendOrInsertFileAttachment, kModeAppend},
    {chunk_member::kInsertFileAttachment, &WrapAppendOrInsertFileAttachment, kModeInsert},
    {chunk_member::kRefreshAttachmentIcon, &WrapRefreshAttachmentIcon, kModeKeep},
    {chunk_member::kRenameAttachment, &WrapRenameAttachment, kModeKeep},
    {chunk_member::kWikiMatching, &KeldoRTChunk::ScriptWikiMatching, kModeKeep},
    {chunk_member::kRegexHighlight, &KeldoRTChunk::ScriptRunRegexMethod, kModeKeep},
    {chunk_member::kRegexKeywords, &KeldoRTChunk::ScriptRunRegexMethod, kModeKeep},
    {chunk_member::kRegexLink, &KeldoRTChunk::ScriptRunRegexMethod, kModeKeep},
    {chunk_member::kRegexPopup, &KeldoRTChunk::ScriptRunRegexMethod, kModeKeep},
    {chunk_member::kRegexReplace, &KeldoRTChunk::ScriptRunRegexMethod, kModeKeep},
    {chunk_member::kFixupGraphics, &WrapFixupGraphics, kModeKeep},
    {chunk_member::kVerifyGraphics, &WrapVerifyGraphics, kModeKeep},
    {chunk_member::kChangeLanguage, &WrapChangeLanguage, kModeKeep},
    {chunk_member::kGetEncodedValue, &WrapGetEncodedValue, kModeKeep},
    {chunk_member::kExtractOLEFile, &WrapExtractOLEFile, kModeKeep},
    {chunk_member::kResetGraphicDimensions, &WrapResetGraphicDims, kModeKeep},  // ResetGraphicDims
    {chunk_member::kFixup, &WrapFixup, kModeKeep},
    {chunk_member::kAppendRenderedNote, &WrapAppendRenderedNote, kModeAppend},
    {chunk_member::kJSONScript, &WrapJSONScript, kModeKeep},
    {chunk_member::kAppendFieldsWithJSON, &WrapAppendFieldsWithJSON, kModeKeep},
    {chunk_member::kReplaceTextWithJSON, &WrapReplaceTextWithJSON, kModeKeep},
    {chunk_member::kAppendPassthruHTML, &WrapAppendOrInsertPassthruHTML, kModeAppend},
    {chunk_member::kInsertPassthruHTML, &WrapAppendOrInsertPassthruHTML, kModeInsert},
    {chunk_member::kRemoveNonText, &WrapRemoveNonText, kModeKeep},
};

// Compares each row with the one before it, which is enough to prove the whole table's order.
// Being constexpr, it runs in the static_assert below and costs nothing at run time.
constexpr bool SortedById() {
  // The test is >=, so two rows with the same id fail as well as two in the wrong order. Ids 2355,
  // 2361, 2359 pass at i = 1 and fail at i = 2, where 2361 >= 2359.
  for (std::size_t i = 1; i < std::size(kMethods); ++i)
    if (kMethods[i - 1].id >= kMethods[i].id) return false;
  return true;
}
// FindMethod's binary search relies on this order. With a row out of place it could miss ids that
// are in the table, and their methods would answer kNotDispatched; here the build stops instead.
static_assert(SortedById(), "the method table is searched by id");
// A row lost or added by accident stops the build. Whoever adds a method on purpose changes this
// number with the table, and puts the row where its id belongs, not at the end.
static_assert(std::size(kMethods) == 133, "135 methods, of which New and DefineChunk are not dispatched");

// The row of a member id, or null when the table has none. The id stays 32 bits wide throughout:
// cut to 16 bits, 67891 would turn into 2355 and could find a row that is not its own. The pointer
// is into the constant table, so it stays valid and nobody frees it.
const MethodEntry* FindMethod(std::uint32_t id) {
  const auto* end = std::end(kMethods);
  // Finds the first row whose id is not below the key, in about eight comparisons for 133 rows.
  // The lambda takes the row first and the bare id second, the order lower_bound calls it in.
  const auto* it = std::lower_bound(std::begin(kMethods), end, id,
                                    [](const MethodEntry& e, std::uint32_t key) { return e.id < key; });
  // lower_bound answers a place even for an id that is absent: the row with the next higher id, or
  // the end when the id is above them all. So the end is ruled out first, as it must not be read,
  // and then the ids are compared.
  return it != end && it->id == id ? it : nullptr;
}

using chunk_member::kAppendRow;
using chunk_member::kInsertRow;

// The methods that make or change something at the chunk's target.
constexpr std::uint16_t kChangingMethods[] = {chunk_member::kAppendAnchor,
                                              chunk_member::kAppendImportFile,
                                              chunk_member::kAppendLink,
                                              chunk_member::kAppendNewLines,
                                              chunk_member::kAppendRow,
                                              chunk_member::kAppendRTChunk,
                                              chunk_member::kAppendRTItem,
                                              chunk_member::kAppendSubformBody,
                                              chunk_member::kAppendTable,
                                              chunk_member::kAppendTabs,
                                              chunk_member::kAppendText,
                                              chunk_member::kChangeDoclinks,
                                              chunk_member::kChangeFont,
                                              chunk_member::kChangeParagraph,
                                              chunk_member::kRemove,
                                              chunk_member::kHighlight,
                                              chunk_member::kHighlightText,
                                              chunk_member::kInsertAnchor,
                                              chunk_member::kInsertImportFile,
                                              chunk_member::kInsertLink,
                                              chunk_member::kInsertNewLines,
                                              chunk_member::kInsertRow,
                                              chunk_member::kInsertRTChunk,
                                              chunk_member::kInsertRTItem,
                                              chunk_member::kInsertSubformBody,
                                              chunk_member::kInsertTable,
                                              chunk_member::kInsertTabs,
                                              chunk_member::kInsertText,
                                              chunk_member::kMakeLink,
                                              chunk_member::kMakeLinkByData,
                                              chunk_member::kRemoveHotspots,
                                              chunk_member::kRemoveLinks,
                                              chunk_member::kRemoveSections,
                                              chunk_member::kReplaceText,
                                              chunk_member::kSetCellBorders,
                                              chunk_member::kSetCellColor,
                                              chunk_member::kSetText,
                                              chunk_member::kSort,
                                              chunk_member::kSortByRow,
                                              chunk_member::kMakeSection,
                                              chunk_member::kMergeCells,
                                              chunk_member::kSplitCells,
                                              chunk_member::kAppendPageBreak,
                                              chunk_member::kInsertPageBreak,
                                              chunk_member::kAppendField,
                                              chunk_member::kChangeProperty,
                                              chunk_member::kChangeTable,
                                              chunk_member::kInsertField,
                                              chunk_member::kAppendParagraph,
                                              chunk_member::kSetHTMLValue,
                                              chunk_member::kAppendHotspot,
                                              chunk_member::kAppendResource,
                                              chunk_member::kInsertHotspot,
                                              chunk_member::kInsertResource,
                                              chunk_member::kChangeResource,
                                              chunk_member::kInsertParagraph,
                                              chunk_member::kRemoveFields,
                                              chunk_member::kAppendXML,
                                              chunk_member::kInsertXML,
                                              chunk_member::kSetTargetProperties,
                                              chunk_member::kAppendGraphic,
                                              chunk_member::kInsertGraphic,
                                              chunk_member::kAppendMIMEPart,
                                              chunk_member::kInsertMIMEPart,
                                              chunk_member::kAppendLayer,
                                              chunk_member::kAppendViewAsTable,
                                              chunk_member::kInsertLayer,
                                              chunk_member::kInsertViewAsTable,
                                              chunk_member::kSetImageHotspot,
                                              chunk_member::kAppendHTML,
                                              chunk_member::kInsertHTML,
                                              chunk_member::kAppendMatching,
                                              chunk_member::kHighlightMatching,
                                              chunk_member::kInsertMatching,
                                              chunk_member::kReplaceMatching,
                                              chunk_member::kConvertBitmaps,
                                              chunk_member::kAppendFormBody,
                                              chunk_member::kAppendPageBody,
                                              chunk_member::kInsertFormBody,
                                              chunk_member::kInsertPageBody,
                                              chunk_member::kAppendFileAttachment,
                                              chunk_member::kInsertFileAttachment,
                                              chunk_member::kRefreshAttachmentIcon,
                                              chunk_member::kRenameAttachment,
                                              chunk_member::kFixupGraphics,
                                              chunk_member::kResetGraphicDimensions,
                                              chunk_member::kFixup,
                                              chunk_member::kAppendRenderedNote,
                                              chunk_member::kAppendFieldsWithJSON,
                                              chunk_member::kReplaceTextWithJSON,
                                              chunk_member::kAppendPassthruHTML,
                                              chunk_member::kInsertPassthruHTML,
                                              chunk_member::kRemoveNonText};

// A changing method whose run found nothing to work on, because the
// chunk's target is not in the body (a "Table 3" of a body with two, a
// target removed), fails naming the definition instead of answering as if
// it had done its work. The target is looked for only after such a run.
void CheckTargetFound(KeldoRTChunk* chunk, std::uint16_t id) {
  // A method that is not listed, such as kGetText or kFindTextChunk, leaves here with no look at
  // the target. The search is linear, so the list needs no order, unlike kMethods. A new changing
  // method needs an entry in both: with only a table row it would run, but a missing target would
  // not be checked for.
  if (std::find(std::begin(kChangingMethods), std::end(kChangingMethods), id) == std::end(kChangingMethods)) return;
  // Nothing is returned from here. A refusal reaches the script only as an errorCode on the chunk,
  // which ExecuteMethod reads after this check.
  RefuseIfTargetMissing(chunk);
}

}  // namespace

// Runs one script method on the chunk. Errors travel on two paths: wrappers and checks leave a
// code in errorCode, which is raised once at the end, while the return value says whether the call
// was dispatched at all. The order matters: the refusals that must not disturb the chunk's
// argument slots and append mode come first, then the slots and the mode are prepared, then the
// wrapper runs, then the target check, and last the raise.
Status KeldoRTChunk::ExecuteMethod(RsxMethodCall* call) {
  // Comes before everything else, so a chunk without an item has neither its side record nor its
  // session touched here.
  if (item == nullptr) {
    RsxRaiseError(this, script_error::kChunkNotDefined);
    // The one case that both raises an error and returns a status other than 0.
    return lib::kChunkNotDefined;
  }
  // Has to be 0 before the wrapper runs: the raise at the end goes by this field alone, and
  // WrapSetTextValue takes a code other than 0 after its work as a failure already reported. A
  // code left by the last call would make a good call fail.
  errorCode = 0;
  TakeErrorDetail(session());  // a detail no earlier error raised is stale
  // Stands before the argument slots are released and the append mode is set. An event is raised
  // while a method of this chunk is at work, and that method may still be using the texts in its
  // slots and the mode it was started with.
  if (side->inEvent != 0) {
    // No method runs inside one of the chunk's own events.
    RsxRaiseError(this, script_error::kInsideEvent);
    // The error is already raised, so the call counts as handled. errorCode stays 0, as the raise
    // at the end is not reached.
    return 0;
  }
  // A null call is treated like an unknown id. From here on a found entry also proves that call is
  // not null, which the wrappers rely on when they read it.
  const MethodEntry* entry = call != nullptr ? FindMethod(call->memberId) : nullptr;
  // No script error is raised for an id without a row; the caller learns it from the status. Slots
  // and append mode are still as they were.
  if (entry == nullptr) return lib::kNotDispatched;
  // The state is found through the session, not the chunk, and there may be none. The flag is
  // cleared for each dispatched call, before the wrapper runs, so what an earlier call set does
  // not carry over.
  if (ChunkSessionState* state = ChunkSessionOf(session()); state != nullptr) state->perCallFlag = 0;
  // Between calls every slot is empty; a text a failed call left behind is
  // given back rather than lost.
  ReleaseArgStrings(this, 1, kArgSlotCount);
  // The mode is stored on the chunk and stays there after the call. It must be set before the
  // wrapper, since the pair's shared wrapper is not told which of the two methods was called:
  // AppendTable sets kAppendAfter, InsertTable kInsertBefore. A kModeKeep method finds whatever
  // the last call left.
  if (entry->mode == kModeAppend) appendMode = kAppendAfter;
  if (entry->mode == kModeInsert) appendMode = kInsertBefore;
  // The row methods are the only ones whose target kind is checked here. AppendRow on a chunk
  // whose target is a table or a row goes on to the wrapper; with any other target the wrapper
  // does not run and nothing is inserted. The append mode has been changed by then even so.
  if ((entry->id == kAppendRow || entry->id == kInsertRow) && targetType != target_kind::kTable &&
      targetType != target_kind::kRow) {
    // Only noted, not raised, so that this refusal passes through the same closing steps as an
    // error from a wrapper.
    errorCode = script_error::kMethodInvalidWithTarget;
  } else {
    // Must be cleared before each run. WrapSetTextValue reads it after its work and fails with
    // kArgumentInvalid when it is set, so a value left by an earlier method would make a
    // SetTextValue that found its part fail.
    side->matchedNothing = 0;
    // A wrapper can still decline the call. Its kNotDispatched goes straight back, past the target
    // check and the raise, so an errorCode it set would not be raised. Any other status is dropped
    // here: a wrapper that wants the script to see a failure has to set errorCode, or leave it to
    // the check that follows.
    if (entry->wrapper(this, call) == lib::kNotDispatched) return lib::kNotDispatched;
    // Needs the wrapper to have run, as a missing target only counts against a method that found
    // nothing to do. The refused row methods do not come here: they already have their error.
    CheckTargetFound(this, entry->id);
  }
  // Runs for the refused row methods and for finished wrappers alike, and before the raise, the
  // last point at which anything can be added to the error.
  NoteRefusedTarget(this);
  // The one raise for everything gathered above, so a call raises at most one error here however
  // many checks failed. The code stays in errorCode until the next call clears it.
  if (errorCode != 0) RsxRaiseError(this, errorCode, session());
  // Returned with or without a raised error: 0 means the method was dispatched, not that it
  // succeeded. A caller that wants to know about success has to look at errorCode.
  return 0;
}

}  // namespace vorta
