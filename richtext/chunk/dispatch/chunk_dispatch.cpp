// The chunk's execute-method operation: the checks before any method runs,
// the dispatch by member id to one wrapper per method (or per Append/Insert
// pair), and the raise of the chunk's error after the wrapper returns.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/base/session.h"
#include "foundation/elements/names/element_kinds.h"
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

struct MethodEntry {
  std::uint16_t id;
  ChunkWrapper wrapper;
  ModeAction mode;
};

// Every dispatched method, by member id. New (2350), 2408, ChangeLanguage
// (2824) and DefineChunk (2832) are not dispatched.
constexpr MethodEntry kMethods[] = {
    {2351, &WrapAppendOrInsertAnchor, kModeAppend},  // AppendAnchor
    {2352, &WrapAppendOrInsertImportFile, kModeAppend},  // AppendImportFile
    {2353, &WrapAppendOrInsertLink, kModeAppend},  // AppendLink
    {2354, &WrapAppendOrInsertNewLines, kModeAppend},  // AppendNewLines
    {2355, &WrapAppendOrInsertRow, kModeAppend},  // AppendRow
    {2356, &WrapAppendOrInsertRTChunk, kModeAppend},  // AppendRTChunk
    {2357, &WrapAppendOrInsertRTItem, kModeAppend},  // AppendRTItem
    {2358, &WrapAppendOrInsertSubformBody, kModeAppend},  // AppendSubformBody
    {2359, &WrapAppendOrInsertTable, kModeAppend},  // AppendTable
    {2360, &WrapAppendOrInsertTabs, kModeAppend},  // AppendTabs
    {2361, &WrapAppendOrInsertText, kModeAppend},  // AppendText
    {2362, &WrapChangeDoclinks, kModeKeep},  // ChangeDoclinks
    {2363, &WrapChangeFont, kModeKeep},  // ChangeFont
    {2364, &WrapChangeParagraph, kModeKeep},  // ChangeParagraph
    {2365, &WrapDefineSubChunk, kModeKeep},  // DefineSubChunk
    {2366, &WrapRemove, kModeKeep},  // Remove
    {2367, &WrapExportGraphic, kModeKeep},  // ExportGraphic
    {2368, &WrapFontInUse, kModeKeep},  // FontInUse
    {2369, &WrapGetNextTarget, kModeKeep},  // GetNextTarget
    {2370, &WrapGetPreviousTarget, kModeKeep},  // GetPreviousTarget
    {2371, &WrapGetTextValue, kModeKeep},  // GetTextValue
    {2372, &WrapHighlight, kModeKeep},  // Highlight
    {2373, &WrapHighlightText, kModeKeep},  // HighlightText
    {2374, &WrapAppendOrInsertAnchor, kModeInsert},  // InsertAnchor
    {2375, &WrapAppendOrInsertImportFile, kModeInsert},  // InsertImportFile
    {2376, &WrapAppendOrInsertLink, kModeInsert},  // InsertLink
    {2377, &WrapAppendOrInsertNewLines, kModeInsert},  // InsertNewLines
    {2378, &WrapAppendOrInsertRow, kModeInsert},  // InsertRow
    {2379, &WrapAppendOrInsertRTChunk, kModeInsert},  // InsertRTChunk
    {2380, &WrapAppendOrInsertRTItem, kModeInsert},  // InsertRTItem
    {2381, &WrapAppendOrInsertSubformBody, kModeInsert},  // InsertSubformBody
    {2382, &WrapAppendOrInsertTable, kModeInsert},  // InsertTable
    {2383, &WrapAppendOrInsertTabs, kModeInsert},  // InsertTabs
    {2384, &WrapAppendOrInsertText, kModeInsert},  // InsertText
    {2385, &WrapLinkByData, kModeKeep},  // LinkByData
    {2386, &KeldoRTChunk::ScriptRunMatchingMethod, kModeKeep},  // LinkMatching
    {2387, &WrapMakeLink, kModeKeep},  // MakeLink
    {2388, &WrapMakeLinkByData, kModeKeep},  // MakeLinkByData
    {2389, &WrapRemoveHotspots, kModeKeep},  // RemoveHotspots
    {2390, &WrapRemoveLinks, kModeKeep},  // RemoveLinks
    {2391, &WrapRemoveSections, kModeKeep},  // RemoveSections
    {2392, &WrapReplaceText, kModeKeep},  // ReplaceText
    {2393, &WrapSetCellBorders, kModeKeep},  // SetCellBorders
    {2394, &WrapSetCellColor, kModeKeep},  // SetCellColor
    {2395, &WrapSetTextValue, kModeKeep},  // SetTextValue
    {2396, &WrapSort, kModeKeep},  // Sort
    {2397, &WrapSortByRow, kModeKeep},  // SortByRow
    {2398, &WrapUserActOnText, kModeKeep},  // UserActOnText
    {2399, &WrapUserReplaceText, kModeKeep},  // UserReplaceText
    {2400, &WrapZoomIn, kModeKeep},  // ZoomIn
    {2401, &WrapZoomOnProperty, kModeKeep},  // ZoomOnProperty
    {2402, &WrapZoomOut, kModeKeep},  // ZoomOut
    {2403, &WrapGetNextChunk, kModeKeep},  // GetNextChunk
    {2404, &WrapMakeSection, kModeKeep},  // MakeSection
    {2405, &WrapMergeCells, kModeKeep},  // MergeCells
    {2406, &WrapSplitCells, kModeKeep},  // SplitCells
    {2407, &WrapGetCellBorder, kModeKeep},  // GetCellBorder
    {2409, &WrapAppendOrInsertPageBreak, kModeAppend},  // AppendPageBreak
    {2410, &WrapAppendOrInsertPageBreak, kModeInsert},  // InsertPageBreak
    {2411, &WrapAppendOrInsertField, kModeAppend},  // AppendField
    {2412, &WrapChangeProperty, kModeKeep},  // ChangeProperty
    {2413, &WrapChangeTable, kModeKeep},  // ChangeTable
    {2414, &WrapGetTableProperties, kModeKeep},  // GetTableProperties
    {2415, &WrapAppendOrInsertField, kModeInsert},  // InsertField
    {2416, &WrapUserModifyField, kModeKeep},  // UserModifyField
    {2417, &WrapAppendOrInsertParagraph, kModeAppend},  // AppendParagraph
    {2418, &WrapGetTextValue, kModeKeep},  // GetUnformattedText
    {2419, &WrapGenerateXML, kModeKeep},  // GenerateXML
    {2420, &WrapGenerateXXX, kModeKeep},  // GenerateXXX
    {2421, &WrapGetHTMLValue, kModeKeep},  // GetHTMLValue
    {2422, &WrapSetHTMLValue, kModeKeep},  // SetHTMLValue
    {2423, &WrapAppendOrInsertHotspot, kModeAppend},  // AppendHotspot
    {2424, &WrapAppendOrInsertResource, kModeAppend},  // AppendResource
    {2425, &WrapAppendOrInsertHotspot, kModeInsert},  // InsertHotspot
    {2426, &WrapAppendOrInsertResource, kModeInsert},  // InsertResource
    {2427, &WrapFindTextChunk, kModeKeep},  // FindTextChunk
    {2428, &WrapChangeResource, kModeKeep},  // ChangeResource
    {2429, &WrapAppendOrInsertParagraph, kModeInsert},  // InsertParagraph
    {2430, &WrapRemoveFields, kModeKeep},  // RemoveFields
    {2431, &WrapGenerateHTML, kModeKeep},  // GenerateHTML
    {2432, &WrapGetLastTarget, kModeKeep},  // GetLastTarget
    {2433, &WrapAppendOrInsertXML, kModeAppend},  // AppendXML
    {2434, &WrapAppendOrInsertXML, kModeInsert},  // InsertXML
    {2435, &WrapGetCount, kModeKeep},  // GetCount
    {2436, &WrapGetTargetProperties, kModeKeep},  // GetTargetProperties
    {2437, &WrapSetTargetProperties, kModeKeep},  // SetTargetProperties
    {2438, &WrapAppendOrInsertGraphic, kModeAppend},  // AppendGraphic
    {2439, &WrapAppendOrInsertGraphic, kModeInsert},  // InsertGraphic
    {2440, &WrapAppendOrInsertMimePart, kModeAppend},  // AppendMimePart
    {2441, &WrapAppendOrInsertMimePart, kModeInsert},  // InsertMimePart
    {2442, &WrapAppendOrInsertLayer, kModeAppend},  // AppendLayer
    {2443, &WrapAppendOrInsertViewAsTable, kModeAppend},  // AppendViewAsTable
    {2444, &WrapFindNamedChunk, kModeKeep},  // FindNamedChunk
    {2445, &WrapAppendOrInsertLayer, kModeInsert},  // InsertLayer
    {2446, &WrapAppendOrInsertViewAsTable, kModeInsert},  // InsertViewAsTable
    {2447, &WrapSetImageHotspot, kModeKeep},  // SetImageHotspot
    {2448, &WrapAppendOrInsertHTML, kModeAppend},  // AppendHTML
    {2449, &WrapAppendOrInsertHTML, kModeInsert},  // InsertHTML
    {2801, &KeldoRTChunk::ScriptRunMatchingMethod, kModeKeep},  // AppendMatching
    {2802, &KeldoRTChunk::ScriptRunMatchingMethod, kModeKeep},  // HighlightMatching
    {2803, &KeldoRTChunk::ScriptRunMatchingMethod, kModeKeep},  // InsertMatching
    {2804, &KeldoRTChunk::ScriptRunMatchingMethod, kModeKeep},  // KeywordMatching
    {2805, &KeldoRTChunk::ScriptRunMatchingMethod, kModeKeep},  // PopupMatching
    {2806, &KeldoRTChunk::ScriptRunMatchingMethod, kModeKeep},  // ReplaceMatching
    {2807, &WrapConvertBitmaps, kModeKeep},  // ConvertBitmaps
    {2808, &WrapAppendOrInsertFormBody, kModeAppend},  // AppendFormBody
    {2809, &WrapAppendOrInsertPageBody, kModeAppend},  // AppendPageBody
    {2810, &WrapAppendOrInsertFormBody, kModeInsert},  // InsertFormBody
    {2811, &WrapAppendOrInsertPageBody, kModeInsert},  // InsertPageBody
    {2812, &WrapAppendOrInsertFileAttachment, kModeAppend},  // AppendFileAttachment
    {2813, &WrapAppendOrInsertFileAttachment, kModeInsert},  // InsertFileAttachment
    {2814, &WrapRefreshAttachmentIcon, kModeKeep},  // RefreshAttachmentIcon
    {2815, &WrapRenameAttachment, kModeKeep},  // RenameAttachment
    {2816, &KeldoRTChunk::ScriptWikiMatching, kModeKeep},  // WikiMatching
    {2817, &KeldoRTChunk::ScriptRunRegexMethod, kModeKeep},  // RegexHighlight
    {2818, &KeldoRTChunk::ScriptRunRegexMethod, kModeKeep},  // RegexKeywords
    {2819, &KeldoRTChunk::ScriptRunRegexMethod, kModeKeep},  // RegexLink
    {2820, &KeldoRTChunk::ScriptRunRegexMethod, kModeKeep},  // RegexPopup
    {2821, &KeldoRTChunk::ScriptRunRegexMethod, kModeKeep},  // RegexReplace
    {2822, &WrapFixupGraphics, kModeKeep},  // FixupGraphics
    {2823, &WrapVerifyGraphics, kModeKeep},  // VerifyGraphics
    {2825, &WrapGetEncodedValue, kModeKeep},  // GetEncodedValue
    {2826, &WrapExtractOLEFile, kModeKeep},  // ExtractOLEFile
    {2827, &WrapResetGraphicDims, kModeKeep},  // ResetGraphicDims
    {2828, &WrapFixup, kModeKeep},  // Fixup
    {2829, &WrapAppendRenderedNote, kModeAppend},  // AppendRenderedNote
    {2830, &WrapJSONScript, kModeKeep},  // JSONScript
    {2831, &WrapAppendFieldsWithJSON, kModeKeep},  // AppendFieldsWithJSON
    {2833, &WrapReplaceTextWithJSON, kModeKeep},  // ReplaceTextWithJSON
    {2834, &WrapAppendOrInsertPassthruHTML, kModeAppend},  // AppendPassthruHTML
    {2835, &WrapAppendOrInsertPassthruHTML, kModeInsert},  // InsertPassthruHTML
    {2836, &WrapRemoveNonText, kModeKeep},  // RemoveNonText
};

constexpr bool SortedById() {
  for (std::size_t i = 1; i < std::size(kMethods); ++i)
    if (kMethods[i - 1].id >= kMethods[i].id) return false;
  return true;
}
static_assert(SortedById(), "the method table is searched by id");
static_assert(std::size(kMethods) == 132, "135 methods, of which New, ChangeLanguage and DefineChunk are not dispatched");

const MethodEntry* FindMethod(std::uint32_t id) {
  const auto* end = std::end(kMethods);
  const auto* it = std::lower_bound(std::begin(kMethods), end, id,
                                    [](const MethodEntry& e, std::uint32_t key) { return e.id < key; });
  return it != end && it->id == id ? it : nullptr;
}

constexpr std::uint32_t kAppendRow = 2355;
constexpr std::uint32_t kInsertRow = 2378;

// A method refused for its target names the chunk and the target's kind,
// unless the method noted a reason of its own.
void NoteTargetKind(const KeldoRTChunk* chunk) {
  KeldoSession* session = chunk->session();
  if (FileErrorNoted(session)) return;
  const std::string_view kind = ElementKindName(static_cast<ElementKind>(chunk->targetType), "of no known kind");
  NoteFailure(session, chunk->definition != nullptr ? chunk->definition : "",
              "the target's kind is " + std::string(kind));
}

// The methods that make or change something at the chunk's target.
constexpr std::uint16_t kChangingMethods[] = {
    2351, 2352, 2353, 2354, 2355, 2356, 2357, 2358, 2359, 2360, 2361, 2362, 2363, 2364, 2366, 2372, 2373, 2374,
    2375, 2376, 2377, 2378, 2379, 2380, 2381, 2382, 2383, 2384, 2387, 2388, 2389, 2390, 2391, 2392, 2393, 2394,
    2395, 2396, 2397, 2404, 2405, 2406, 2409, 2410, 2411, 2412, 2413, 2415, 2417, 2422, 2423, 2424, 2425, 2426,
    2428, 2429, 2430, 2433, 2434, 2437, 2438, 2439, 2440, 2441, 2442, 2443, 2445, 2446, 2447, 2448, 2449, 2801,
    2802, 2803, 2806, 2807, 2808, 2809, 2810, 2811, 2812, 2813, 2814, 2815, 2822, 2827, 2828, 2829, 2831, 2833,
    2834, 2835, 2836};

// A changing method whose run found nothing to work on, because the
// chunk's target is not in the body (a "Table 3" of a body with two, a
// target removed), fails naming the definition instead of answering as if
// it had done its work. The target is looked for only after such a run.
void CheckTargetFound(KeldoRTChunk* chunk, std::uint16_t id) {
  if (std::find(std::begin(kChangingMethods), std::end(kChangingMethods), id) == std::end(kChangingMethods)) return;
  RefuseIfTargetMissing(chunk);
}

}  // namespace

Status KeldoRTChunk::ExecuteMethod(RsxMethodCall* call) {
  if (item == nullptr) {
    RsxRaiseError(this, script_error::kChunkNotDefined);
    return lib::kChunkNotDefined;
  }
  errorCode = 0;
  TakeErrorDetail(session());  // a detail no earlier error raised is stale
  if (side->inEvent != 0) {
    // No method runs inside one of the chunk's own events.
    RsxRaiseError(this, script_error::kInsideEvent);
    return 0;
  }
  const MethodEntry* entry = call != nullptr ? FindMethod(call->memberId) : nullptr;
  if (entry == nullptr) return lib::kNotDispatched;
  if (ChunkSessionState* state = ChunkSessionOf(session()); state != nullptr) state->perCallFlag = 0;
  // Between calls every slot is empty; a text a failed call left behind is
  // given back rather than lost.
  ReleaseArgStrings(this, 1, kArgSlotCount);
  if (entry->mode == kModeAppend) appendMode = kAppendAfter;
  if (entry->mode == kModeInsert) appendMode = kInsertBefore;
  if ((entry->id == kAppendRow || entry->id == kInsertRow) && targetType != target_kind::kTable &&
      targetType != target_kind::kRow) {
    errorCode = script_error::kMethodInvalidWithTarget;
  } else {
    side->matchedNothing = 0;
    if (entry->wrapper(this, call) == lib::kNotDispatched) return lib::kNotDispatched;
    CheckTargetFound(this, entry->id);
  }
  if (errorCode == script_error::kMethodInvalidWithTarget) NoteTargetKind(this);
  if (errorCode != 0) RsxRaiseError(this, errorCode, session());
  return 0;
}

}  // namespace vorta
