// The operation catalogue: every code of the processor's dispatch, in the
// order the dispatch tests them, with its case. A null case passes every
// record unchanged; codes not listed do the same.
#include "richtext/engine/install/op_catalogue.h"

#include <array>
#include <iterator>

#include "richtext/engine/fields/field_cases.h"
#include "richtext/engine/matching/matching_cases.h"
#include "richtext/engine/pictures/picture_cases.h"
#include "richtext/engine/properties/property_cases.h"
#include "richtext/engine/tables/table_cases.h"
#include "richtext/engine/text/text_cases.h"

namespace vorta {

namespace {

constexpr OperationCase kCatalogue[] = {
    {22, &CaseButtonTextGet},
    {23, &CaseButtonTextSet},
    {2407, &CaseGetCellBorder},
    {7, &CaseSectionTitleGet},
    {8, &CaseSectionTitleSet},
    {12, &CaseFileNameGet},
    {2825, &CaseGetEncodedValue},
    {2421, &CaseGetHtmlValue},
    {2422, &CaseSetHtmlValue},
    {9, &CaseTextGet},
    {80, &CaseTextMd5},
    {82, &CaseTextLen},
    {81, &CaseRichTextMd5},
    {83, &CaseRichTextLen},
    {10, &CaseTextSet},
    {15, &CaseLinkPropertyGet},
    {2414, &CaseGetTableProperties},
    {2436, &CaseGetTargetProperties},
    {13, &CaseFontRead},
    {95, &CaseTextDirection},
    {14, &CaseParagraphStyleGet},
    {16, &CaseAnchorTextGet},
    {17, &CaseAnchorTextSet},
    {55, &CaseLinkUrlSet},
    {1, &CaseTargetRecords},
    {2419, &CaseGenerateXml},
    {89, &CaseDesignToHtml},
    {2362, &CaseChangeDoclinks},
    {2413, &CaseChangeTable},
    {2437, &CaseSetTargetProperties},
    {2304, &CaseContainsSomething},
    {2647, &CaseOnlyAttachments},
    {2305, &CaseContainsText},
    {2644, &CaseComplexText},
    {2393, &CaseSetCellBorders},
    {38, &CaseCellColorGet},
    {2394, &CaseSetCellColor},
    {2447, &CaseSetImageHotspot},
    {48, &CasePassthruHtml},
    {2396, &CaseSort},
    {2397, &CaseSortByRow},
    {2, &CaseSortCollect},
    {11, &CaseRowSortCollect},
    {35, &CaseMergeRangeProbe},
    {2363, &CaseChangeFont},
    {2372, &CaseChangeFont},
    {2364, &CaseChangeParagraph},
    {2807, &CaseConvertBitmaps},
    {2822, &CaseFixupGraphics},
    {2828, &CaseFixup},
    {2823, &CaseVerifyGraphics},
    {69, &CasePabNormalise},
    {2367, &CaseExportGraphic},
    {2368, &CaseFontInUse},
    {2373, &CaseHighlightText},
    {2405, &CaseMergeCells},
    {2406, &CaseSplitCells},
    {71, &CaseWebEditorField},
    {72, &CaseFieldMark},
    {2416, &CaseUserModifyField},
    {2392, &CaseReplaceText},
    {2399, &CaseReplaceText},
    {2398, &CaseUserActOnText},
    {2814, &CaseRefreshAttachmentIcon},
    {2815, &CaseRenameAttachment},
    {2827, &CaseResetGraphicDimensions},
    {2366, &CaseRemove},
    {2385, &CaseLinkByData},
    {2816, &CaseWikiMatching},
    {2386, &CaseLinkMatching},
    {2819, &CaseRegexLink, true},
    {2389, &CaseRemoveHotspots},
    {2390, &CaseRemoveLinks},
    {2836, &CaseRemoveNonText},
    {2430, &CaseRemoveFields},
    {2391, &CaseRemoveSections},
    {2355, &CaseAppendRow},
    {20, &CaseActionFormulaGet},
    {21, &CaseActionFormulaSet},
    {61, &CaseClientJavaScriptGet},
    {63, &CaseWebJavaScriptGet},
    {62, &CaseScriptSet},
    {64, &CaseScriptSet},
    {65, &CaseFileDates},
    {66, &CaseFileSize},
    {70, &CaseCompressedFileSize},
    {85, &CaseFileCompression},
    {87, &CaseResourceName},
    {91, &CaseGraphicAltText},
    {29, &CaseGraphicHeightGet},
    {92, &CaseGraphicHeightGet},
    {31, &CaseGraphicWidthGet},
    {93, &CaseGraphicWidthGet},
    {52, &CaseGraphicRatio},
    {53, &CaseGraphicUnit},
    {94, &CaseGraphicUnit},
    {86, &CaseGraphicLen},
    {30, &CaseGraphicHeightSet},
    {32, &CaseGraphicWidthSet},
    {90, &CaseGraphicExt},
    {50, &CaseGraphicFormat},
    {78, &CaseGraphicMd5},
    {79, &CaseAttachmentMd5},
    {51, &CaseGraphicOffset},
    {56, &CaseGraphicContentId},
    {67, &CaseGraphicStorageGet},
    {68, &CaseGraphicStorageSet},
    {73, &CasePackageImage},
    {76, &CaseAttachmentPlaceholders},
    {77, &CaseTextStatistics},
    {24, &CaseHideFormulaGet},
    {25, &CaseHideFormulaSet},
    {26, &CasePabIdGet},
    {27, &CaseStyleNameGet},
    {36, &CaseMarginsGet},
    {5, &CasePopupTextGet},
    {6, &CasePopupTextSet},
    {18, &CaseHotspotBorderGet},
    {19, &CaseHotspotBorderSet},
    {39, &CaseImageInPixelsGet},
    {40, &CaseImageInPixelsSet},
    {33, &CaseTableFitGet},
    {34, &CaseTableFitSet},
    {41, &CaseRowLabelGet},
    {42, &CaseRowLabelSet},
    {2387, &CaseMakeLink},
    {2388, &CaseMakeLink},
    {43, &CaseTargetFrameGet},
    {44, &CaseTargetFrameSet},
    {88, &CaseRenderedNote},
};

// The processor looks its case up for every record: an index by code,
// made at compile time, keeps that constant. The first row of a code wins,
// as in dispatch order.
constexpr std::uint16_t kHighestOpCode = 2836;
constexpr std::uint8_t kNoRow = 0xFF;
static_assert(std::size(kCatalogue) < kNoRow);

constexpr std::array<std::uint8_t, kHighestOpCode + 1> MakeIndex() {
  std::array<std::uint8_t, kHighestOpCode + 1> index{};
  for (auto& row : index) row = kNoRow;
  for (std::size_t i = std::size(kCatalogue); i > 0; --i) {
    const std::uint16_t code = kCatalogue[i - 1].code;
    if (code <= kHighestOpCode) index[code] = static_cast<std::uint8_t>(i - 1);
  }
  return index;
}

constexpr auto kIndex = MakeIndex();

constexpr bool EveryCodeIndexed() {
  for (const OperationCase& entry : kCatalogue)
    if (entry.code > kHighestOpCode) return false;
  return true;
}
static_assert(EveryCodeIndexed());

// Each code has one row. (Whether a row names its case is not asked here:
// a function's address is no constant to the sanitizer builds.)
constexpr bool EveryCodeOnce() {
  for (std::size_t i = 0; i < std::size(kCatalogue); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (kCatalogue[j].code == kCatalogue[i].code) return false;
  return true;
}
static_assert(EveryCodeOnce());

}  // namespace

const OperationCase* OperationCatalogueRow(std::uint16_t opCode) {
  if (opCode > kHighestOpCode || kIndex[opCode] == kNoRow) return nullptr;
  return &kCatalogue[kIndex[opCode]];
}

}  // namespace vorta
