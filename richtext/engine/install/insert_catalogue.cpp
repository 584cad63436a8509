// The boundary steps by operation code: the elements that the Append and
// Insert methods write, and the other operations' work at a target's edges.
#include <algorithm>
#include <array>

#include "richtext/engine/insert/boundary_steps.h"
#include "richtext/engine/install/op_catalogue.h"
#include "richtext/engine/matching/matching_cases.h"
#include "richtext/engine/tables/table_cases.h"

namespace vorta {

namespace {

constexpr BoundaryStep Element(std::uint16_t code, BoundaryStepFn fn, bool leadParagraph = false) {
  return BoundaryStep{code, true, leadParagraph, fn, fn};
}
constexpr BoundaryStep Edges(std::uint16_t code, BoundaryStepFn before, BoundaryStepFn after) {
  return BoundaryStep{code, false, false, before, after};
}

constexpr auto kSteps = [] {
  using namespace op;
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
      Edges(2330, &RecordTypeBefore, nullptr),
      Element(kAppendAnchor, &InsertAnchorStep),
      Element(kAppendImportFile, &InsertImportFileStep),
      Element(kAppendLink, &InsertLinkStep),
      Element(kAppendNewLines, &InsertLineBreaksStep),
      Edges(kAppendRow, &AppendRowBefore, &AppendRowAfter),
      Element(kAppendRtChunk, &InsertBodyStep),
      Element(kAppendRtItem, &InsertBodyStep),
      Element(kAppendSubformBody, &InsertBodyStep),
      Element(kAppendTable, &InsertTableStep, true),
      Element(kAppendTabs, &InsertLineBreaksStep),
      Element(kAppendText, &InsertTextStep),
      Edges(2364, &ChangeParagraphBefore, nullptr),
      Edges(2366, nullptr, &RemoveAfter),
      Edges(2387, &MakeLinkBefore, &MakeLinkAfter),
      Edges(2388, &MakeLinkByDataBefore, &MakeLinkAfter),
      Edges(2394, &CellColorBefore, &CellColorAfter),
      Edges(2396, &SortPlacementBefore, nullptr),
      Edges(2404, &MakeSectionBefore, &MakeSectionAfter),
      Element(kAppendPageBreak, &InsertPageBreakStep),
      Element(kAppendField, &InsertFieldStep, true),
      Element(kAppendParagraph, &InsertParagraphStep),
      Edges(2419, nullptr, &GenerateXmlAfter),
      Edges(2422, &SetHtmlValueBefore, &SetHtmlValueAfter),
      Element(kAppendHotspot, &InsertHotspotStep),
      Element(kAppendResource, &InsertResourceStep, true),
      Edges(2437, nullptr, &SetTargetPropertiesAfter),
      Element(kAppendGraphic, &InsertGraphicStep, true),
      Element(kAppendLayer, &InsertLayerStep, true),
      Element(kAppendViewAsTable, &InsertViewTableStep, true),
      Edges(2447, nullptr, &SetImageHotspotAfter),
      Element(kAppendHtml, &InsertHtmlStep),
      Edges(2601, &CellIsMergedBefore, nullptr),
      Edges(2602, &TargetColumnBefore, nullptr),
      Edges(2603, &TargetRowBefore, nullptr),
      Edges(2615, &InsideHotspotBefore, nullptr),
      Element(kAppendFormBody, &InsertBodyStep),
      Element(kAppendPageBody, &InsertBodyStep),
      Element(kAppendFileAttachment, &InsertAttachmentStep),
  };
  std::sort(steps.begin(), steps.end(), [](const BoundaryStep& a, const BoundaryStep& b) { return a.code < b.code; });
  return steps;
}();

static_assert(std::adjacent_find(kSteps.begin(), kSteps.end(), [](const BoundaryStep& a, const BoundaryStep& b) {
                return a.code == b.code;
              }) == kSteps.end(),
              "one row per operation code");

constexpr std::uint16_t kHighestInsertCode = [] {
  std::uint16_t highest = 0;
  for (const BoundaryStep& step : kSteps) highest = std::max(highest, step.code);
  return highest;
}();

constexpr std::uint8_t kNoStep = 0xFF;
static_assert(kSteps.size() < kNoStep, "a row number fits a byte");

// The row of every code: the walk looks the step up at each boundary.
constexpr auto kStepRows = [] {
  std::array<std::uint8_t, kHighestInsertCode + 1> rows{};
  for (std::uint8_t& row : rows) row = kNoStep;
  for (std::size_t i = 0; i < kSteps.size(); ++i) rows[kSteps[i].code] = static_cast<std::uint8_t>(i);
  return rows;
}();

}  // namespace

const BoundaryStep* BoundaryCatalogueRow(std::uint16_t code) {
  if (code > kHighestInsertCode || kStepRows[code] == kNoStep) return nullptr;
  return &kSteps[kStepRows[code]];
}

}  // namespace vorta
