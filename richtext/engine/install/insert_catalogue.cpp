// The boundary steps by operation code: the elements that the Append and
// Insert methods write, and the other operations' work at a target's edges.
#include <algorithm>
#include <array>

#include "foundation/base/member_ids.h"
#include "richtext/engine/insert/boundary_steps.h"
#include "richtext/engine/install/op_catalogue.h"
#include "richtext/engine/matching/matching_cases.h"
#include "richtext/engine/tables/table_cases.h"

namespace vorta {

namespace {

// An element uses one function for both sides of the target, and the step itself looks at the
// boundary's before flag where the side matters. The first flag is true here and false for Edges
// rows.
constexpr BoundaryStep Element(std::uint16_t code, BoundaryStepFn fn, bool leadParagraph = false) {
  return BoundaryStep{code, true, leadParagraph, fn, fn};
}
// A side without work is given as nullptr, so whoever calls through a row has to test the pointer
// first.
constexpr BoundaryStep Edges(std::uint16_t code, BoundaryStepFn before, BoundaryStepFn after) {
  return BoundaryStep{code, false, false, before, after};
}

// The table is built and sorted during compilation, so it needs no set-up at run time and does not
// depend on the order in which static objects are initialised.
constexpr auto kSteps = [] {
  using namespace op;
  // The array takes its size from the list, and the rows may stand in any order because they are
  // sorted below. Several codes may share a step: kAppendNewLines and kAppendTabs both use
  // InsertLineBreaksStep, which tells them apart by the operation code.
  std::array steps{
      Edges(1, &ExistsBefore, nullptr),
      Edges(2, &CollectSortEntryBefore, &CollectSortEntryAfter),
      Edges(25, &HideFormulaBefore, nullptr),
      Edges(36, nullptr, &MarginReadAfter),
      Edges(42, &RowLabelBefore, &RowLabelAfter),
      Edges(47, &PassthruReadBefore, nullptr),
      Edges(48, &PassthruWriteBefore, &PassthruWriteAfter),
      Edges(54, &ClearMatchedMarkBefore, nullptr),
      Edges(89, nullptr, &RenderDocumentAfter),
      Edges(chunk_member::kRecordType, &RecordTypeBefore, nullptr),
      Element(kAppendAnchor, &InsertAnchorStep),
      Element(kAppendImportFile, &InsertImportFileStep),
      Element(kAppendLink, &InsertLinkStep),
      Element(kAppendNewLines, &InsertLineBreaksStep),
      Edges(kAppendRow, &AppendRowBefore, &AppendRowAfter),
      Element(kAppendRTChunk, &InsertBodyStep),
      Element(kAppendRTItem, &InsertBodyStep),
      Element(kAppendSubformBody, &InsertBodyStep),
      Element(kAppendTable, &InsertTableStep, true),
      Element(kAppendTabs, &InsertLineBreaksStep),
      Element(kAppendText, &InsertTextStep),
      Edges(chunk_member::kChangeParagraph, &ChangeParagraphBefore, nullptr),
      Edges(chunk_member::kRemove, nullptr, &RemoveAfter),
      Edges(chunk_member::kMakeLink, &MakeLinkBefore, &MakeLinkAfter),
      Edges(chunk_member::kMakeLinkByData, &MakeLinkByDataBefore, &MakeLinkAfter),
      Edges(chunk_member::kSetCellColor, &CellColorBefore, &CellColorAfter),
      Edges(chunk_member::kSort, &SortPlacementBefore, nullptr),
      Edges(chunk_member::kMakeSection, &MakeSectionBefore, &MakeSectionAfter),
      Element(kAppendPageBreak, &InsertPageBreakStep),
      Element(kAppendField, &InsertFieldStep, true),
      Element(kAppendParagraph, &InsertParagraphStep),
      Edges(chunk_member::kGenerateXML, nullptr, &GenerateXmlAfter),
      Edges(chunk_member::kSetHTMLValue, &SetHtmlValueBefore, &SetHtmlValueAfter),
      Element(kAppendHotspot, &InsertHotspotStep),
      Element(kAppendResource, &InsertResourceStep, true),
      Edges(chunk_member::kSetTargetProperties, nullptr, &SetTargetPropertiesAfter),
      Element(kAppendGraphic, &InsertGraphicStep, true),
      Element(kAppendLayer, &InsertLayerStep, true),
      Element(kAppendViewAsTable, &InsertViewTableStep, true),
      Edges(chunk_member::kSetImageHotspot, nullptr, &SetImageHotspotAfter),
      Element(kAppendHTML, &InsertHtmlStep),
      Edges(chunk_member::kCellIsMerged, &CellIsMergedBefore, nullptr),
      Edges(chunk_member::kTargetColumn, &TargetColumnBefore, nullptr),
      Edges(chunk_member::kTargetRow, &TargetRowBefore, nullptr),
      Edges(chunk_member::kInsideHotspot, &InsideHotspotBefore, nullptr),
      Element(kAppendFormBody, &InsertBodyStep),
      Element(kAppendPageBody, &InsertBodyStep),
      Element(kAppendFileAttachment, &InsertAttachmentStep),
  };
  // Sorting brings equal codes next to each other, which the duplicate check below relies on, as
  // it compares neighbours only.
  std::sort(steps.begin(), steps.end(), [](const BoundaryStep& a, const BoundaryStep& b) { return a.code < b.code; });
  return steps;
}();

// Without this check, a second row for a code would silently replace the first one in kStepRows,
// where the later write wins.
static_assert(std::adjacent_find(kSteps.begin(), kSteps.end(), [](const BoundaryStep& a, const BoundaryStep& b) {
                return a.code == b.code;
              }) == kSteps.end(),
              "one row per operation code");

// This sizes the lookup array, so adding a row with a higher code makes the array grow by itself.
constexpr std::uint16_t kHighestInsertCode = [] {
  std::uint16_t highest = 0;
  for (const BoundaryStep& step : kSteps) highest = std::max(highest, step.code);
  return highest;
}();

constexpr std::uint8_t kNoStep = 0xFF;
// At most 254 rows pass, which makes 253 the highest row number and keeps 0xFF free as the mark
// for a code without a row.
static_assert(kSteps.size() < kNoStep, "a row number fits a byte");

// The row of every code: the walk looks the step up at each boundary.
constexpr auto kStepRows = [] {
  std::array<std::uint8_t, kHighestInsertCode + 1> rows{};
  // The array starts as zeros, and 0 is a valid row number. Without this fill, each unlisted code
  // would resolve to the first step.
  for (std::uint8_t& row : rows) row = kNoStep;
  for (std::size_t i = 0; i < kSteps.size(); ++i) rows[kSteps[i].code] = static_cast<std::uint8_t>(i);
  return rows;
}();

}  // namespace

const BoundaryStep* BoundaryCatalogueRow(std::uint16_t code) {
  // The range test has to come first, as it guards the array access after it. Null means that the
  // code has no boundary work; otherwise the pointer refers to the static table and stays valid
  // for the whole run.
  if (code > kHighestInsertCode || kStepRows[code] == kNoStep) return nullptr;
  return &kSteps[kStepRows[code]];
}

}  // namespace vorta
