// The operation catalogue: every code of the processor's dispatch, in the
// order the dispatch tests them, with its case. A null case passes every
// record unchanged; codes not listed do the same.
#include "richtext/engine/install/op_catalogue.h"

#include <array>
#include <iterator>

#include "foundation/base/member_ids.h"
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
    {chunk_member::kGetCellBorder, &CaseGetCellBorder},
    {7, &CaseSectionTitleGet},
    {8, &CaseSectionTitleSet},
    {12, &CaseFileNameGet},
    {chunk_member::kGetEncodedValue, &CaseGetEncodedValue},
    {chunk_member::kGetHTMLValue, &CaseGetHtmlValue},
    {chunk_member::kSetHTMLValue, &CaseSetHtmlValue},
    {9, &CaseTextGet},
    {80, &CaseTextMd5},
    {82, &CaseTextLen},
    {81, &CaseRichTextMd5},
    {83, &CaseRichTextLen},
    {10, &CaseTextSet},
    {15, &CaseLinkPropertyGet},
    {chunk_member::kGetTableProperties, &CaseGetTableProperties},
    {chunk_member::kGetTargetProperties, &CaseGetTargetProperties},
    {13, &CaseFontRead},
    {95, &CaseTextDirection},
    {14, &CaseParagraphStyleGet},
    {16, &CaseAnchorTextGet},
    {17, &CaseAnchorTextSet},
    {55, &CaseLinkUrlSet},
    {1, &CaseTargetRecords},
    {chunk_member::kGenerateXML, &CaseGenerateXml},
    {89, &CaseDesignToHtml},
    {chunk_member::kChangeDoclinks, &CaseChangeDoclinks},
    {chunk_member::kChangeTable, &CaseChangeTable},
    {chunk_member::kSetTargetProperties, &CaseSetTargetProperties},
    {chunk_member::kContainsSomething, &CaseContainsSomething},
    {chunk_member::kOnlyAttachments, &CaseOnlyAttachments},
    {chunk_member::kContainsText, &CaseContainsText},
    {chunk_member::kComplexText, &CaseComplexText},
    {chunk_member::kSetCellBorders, &CaseSetCellBorders},
    {38, &CaseCellColorGet},
    {chunk_member::kSetCellColor, &CaseSetCellColor},
    {chunk_member::kSetImageHotspot, &CaseSetImageHotspot},
    {48, &CasePassthruHtml},
    {chunk_member::kSort, &CaseSort},
    {chunk_member::kSortByRow, &CaseSortByRow},
    {2, &CaseSortCollect},
    {11, &CaseRowSortCollect},
    {35, &CaseMergeRangeProbe},
    {chunk_member::kChangeFont, &CaseChangeFont},
    {chunk_member::kHighlight, &CaseChangeFont},
    {chunk_member::kChangeParagraph, &CaseChangeParagraph},
    {chunk_member::kConvertBitmaps, &CaseConvertBitmaps},
    {chunk_member::kFixupGraphics, &CaseFixupGraphics},
    {chunk_member::kFixup, &CaseFixup},
    {chunk_member::kVerifyGraphics, &CaseVerifyGraphics},
    {69, &CasePabNormalise},
    {chunk_member::kExportGraphic, &CaseExportGraphic},
    {chunk_member::kFontInUse, &CaseFontInUse},
    {chunk_member::kHighlightText, &CaseHighlightText},
    {chunk_member::kMergeCells, &CaseMergeCells},
    {chunk_member::kSplitCells, &CaseSplitCells},
    {71, &CaseWebEditorField},
    {72, &CaseFieldMark},
    {chunk_member::kUserModifyField, &CaseUserModifyField},
    {chunk_member::kReplaceText, &CaseReplaceText},
    {chunk_member::kUserReplaceText, &CaseReplaceText},
    {chunk_member::kUserActOnText, &CaseUserActOnText},
    {chunk_member::kRefreshAttachmentIcon, &CaseRefreshAttachmentIcon},
    {chunk_member::kRenameAttachment, &CaseRenameAttachment},
    {chunk_member::kResetGraphicDimensions, &CaseResetGraphicDimensions},
    {chunk_member::kRemove, &CaseRemove},
    {chunk_member::kLinkByData, &CaseLinkByData},
    {chunk_member::kWikiMatching, &CaseWikiMatching},
    {chunk_member::kLinkMatching, &CaseLinkMatching},
    {chunk_member::kRegexLink, &CaseRegexLink, true},
    {chunk_member::kRemoveHotspots, &CaseRemoveHotspots},
    {chunk_member::kRemoveLinks, &CaseRemoveLinks},
    {chunk_member::kRemoveNonText, &CaseRemoveNonText},
    {chunk_member::kRemoveFields, &CaseRemoveFields},
    {chunk_member::kRemoveSections, &CaseRemoveSections},
    {chunk_member::kAppendRow, &CaseAppendRow},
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
    {chunk_member::kMakeLink, &CaseMakeLink},
    {chunk_member::kMakeLinkByData, &CaseMakeLink},
    {43, &CaseTargetFrameGet},
    {44, &CaseTargetFrameSet},
    {88, &CaseRenderedNote},
};

// The processor looks its case up for every record: an index by code,
// made at compile time, keeps that constant. The first row of a code wins,
// as in dispatch order.
constexpr std::uint16_t kHighestOpCode = chunk_member::kRemoveNonText;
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
