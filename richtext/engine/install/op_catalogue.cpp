// The operation catalogue: every code of the processor's dispatch, in the
// order the dispatch tests them, with its case. A null case passes every
// record unchanged; codes not listed do the same.
#include "richtext/engine/install/op_catalogue.h"

#include <array>
#include <iterator>

#include "foundation/base/member_ids.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/engine/fields/field_cases.h"
#include "richtext/engine/matching/matching_cases.h"
#include "richtext/engine/pictures/picture_cases.h"
#include "richtext/engine/properties/property_cases.h"
#include "richtext/engine/tables/table_cases.h"
#include "richtext/engine/text/text_cases.h"

namespace vorta {

namespace {

// Each row pairs an operation code with the function that handles its records. Codes may share a
// function, as kChangeFont and kHighlight do with CaseChangeFont, but a code may appear only once.
// Row order does not affect the lookup, which goes through kIndex. Only the kRegexLink row sets
// the third member; the other rows leave it at its default. A new row has to satisfy the static
// assertions below: the row count, the highest code and no repeated code.
constexpr OperationCase kCatalogue[] = {
    {op::kButtonTextGet, &CaseButtonTextGet},
    {op::kButtonTextSet, &CaseButtonTextSet},
    {chunk_member::kGetCellBorder, &CaseGetCellBorder},
    {op::kSectionTitleGet, &CaseSectionTitleGet},
    {op::kSectionTitleSet, &CaseSectionTitleSet},
    {op::kFileNameGet, &CaseFileNameGet},
    {chunk_member::kGetEncodedValue, &CaseGetEncodedValue},
    {chunk_member::kGetHTMLValue, &CaseGetHtmlValue},
    {chunk_member::kSetHTMLValue, &CaseSetHtmlValue},
    {op::kTextGet, &CaseTextGet},
    {op::kTextDigest, &CaseTextMd5},
    {op::kTextLength, &CaseTextLen},
    {op::kRichTextDigest, &CaseRichTextMd5},
    {op::kRichTextLength, &CaseRichTextLen},
    {op::kTextSet, &CaseTextSet},
    {op::kLinkPropertyGet, &CaseLinkPropertyGet},
    {chunk_member::kGetTableProperties, &CaseGetTableProperties},
    {chunk_member::kGetTargetProperties, &CaseGetTargetProperties},
    {op::kFontRead, &CaseFontRead},
    {op::kTextDirectionGet, &CaseTextDirection},
    {op::kParagraphStyleGet, &CaseParagraphStyleGet},
    {op::kAnchorTextGet, &CaseAnchorTextGet},
    {op::kAnchorTextSet, &CaseAnchorTextSet},
    {op::kLinkUrlSet, &CaseLinkUrlSet},
    {op::kLocate, &CaseTargetRecords},
    {chunk_member::kGenerateXML, &CaseGenerateXml},
    {op::kDesignToHtml, &CaseDesignToHtml},
    {chunk_member::kChangeDoclinks, &CaseChangeDoclinks},
    {chunk_member::kChangeTable, &CaseChangeTable},
    {chunk_member::kSetTargetProperties, &CaseSetTargetProperties},
    {chunk_member::kContainsSomething, &CaseContainsSomething},
    {chunk_member::kOnlyAttachments, &CaseOnlyAttachments},
    {chunk_member::kContainsText, &CaseContainsText},
    {chunk_member::kComplexText, &CaseComplexText},
    {chunk_member::kSetCellBorders, &CaseSetCellBorders},
    {op::kCellColorGet, &CaseCellColorGet},
    {chunk_member::kSetCellColor, &CaseSetCellColor},
    {chunk_member::kSetImageHotspot, &CaseSetImageHotspot},
    {op::kPassthruHtmlSet, &CasePassthruHtml},
    {chunk_member::kSort, &CaseSort},
    {chunk_member::kSortByRow, &CaseSortByRow},
    {op::kCollectSortKeys, &CaseSortCollect},
    {op::kCollectRowSortKeys, &CaseRowSortCollect},
    {op::kMergeRangeProbe, &CaseMergeRangeProbe},
    {chunk_member::kChangeFont, &CaseChangeFont},
    {chunk_member::kHighlight, &CaseChangeFont},
    {chunk_member::kChangeParagraph, &CaseChangeParagraph},
    {chunk_member::kConvertBitmaps, &CaseConvertBitmaps},
    {chunk_member::kFixupGraphics, &CaseFixupGraphics},
    {chunk_member::kFixup, &CaseFixup},
    {chunk_member::kVerifyGraphics, &CaseVerifyGraphics},
    {op::kPabNormalise, &CasePabNormalise},
    {chunk_member::kExportGraphic, &CaseExportGraphic},
    {chunk_member::kFontInUse, &CaseFontInUse},
    {chunk_member::kHighlightText, &CaseHighlightText},
    {chunk_member::kMergeCells, &CaseMergeCells},
    {chunk_member::kSplitCells, &CaseSplitCells},
    {op::kWebEditorField, &CaseWebEditorField},
    {op::kFieldMark, &CaseFieldMark},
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
    {op::kActionFormulaGet, &CaseActionFormulaGet},
    {op::kActionFormulaSet, &CaseActionFormulaSet},
    {op::kClientJavaScriptGet, &CaseClientJavaScriptGet},
    {op::kWebJavaScriptGet, &CaseWebJavaScriptGet},
    {op::kClientJavaScriptSet, &CaseScriptSet},
    {op::kWebJavaScriptSet, &CaseScriptSet},
    {op::kFileDatesGet, &CaseFileDates},
    {op::kFileSizeGet, &CaseFileSize},
    {op::kCompressedFileSizeGet, &CaseCompressedFileSize},
    {op::kFileCompressionGet, &CaseFileCompression},
    {op::kResourceNameGet, &CaseResourceName},
    {op::kGraphicAltTextGet, &CaseGraphicAltText},
    {op::kGraphicHeightGet, &CaseGraphicHeightGet},
    {op::kGraphicHeightPixelsGet, &CaseGraphicHeightGet},
    {op::kGraphicWidthGet, &CaseGraphicWidthGet},
    {op::kGraphicWidthPixelsGet, &CaseGraphicWidthGet},
    {op::kGraphicRatioGet, &CaseGraphicRatio},
    {op::kGraphicUnitGet, &CaseGraphicUnit},
    {op::kGraphicUnitAbbrevGet, &CaseGraphicUnit},
    {op::kGraphicLength, &CaseGraphicLen},
    {op::kGraphicHeightSet, &CaseGraphicHeightSet},
    {op::kGraphicWidthSet, &CaseGraphicWidthSet},
    {op::kGraphicExtGet, &CaseGraphicExt},
    {op::kGraphicFormatGet, &CaseGraphicFormat},
    {op::kGraphicDigest, &CaseGraphicMd5},
    {op::kAttachmentDigest, &CaseAttachmentMd5},
    {op::kGraphicOffsetGet, &CaseGraphicOffset},
    {op::kGraphicContentIdGet, &CaseGraphicContentId},
    {op::kGraphicStorageGet, &CaseGraphicStorageGet},
    {op::kGraphicStorageSet, &CaseGraphicStorageSet},
    {op::kPackageImage, &CasePackageImage},
    {op::kAttachmentPlaceholders, &CaseAttachmentPlaceholders},
    {op::kTextStatistics, &CaseTextStatistics},
    {op::kHideFormulaGet, &CaseHideFormulaGet},
    {op::kHideFormulaSet, &CaseHideFormulaSet},
    {op::kPabIdGet, &CasePabIdGet},
    {op::kStyleNameGet, &CaseStyleNameGet},
    {op::kMarginsGet, &CaseMarginsGet},
    {op::kPopupTextGet, &CasePopupTextGet},
    {op::kPopupTextSet, &CasePopupTextSet},
    {op::kHotspotBorderGet, &CaseHotspotBorderGet},
    {op::kHotspotBorderSet, &CaseHotspotBorderSet},
    {op::kImageInPixelsGet, &CaseImageInPixelsGet},
    {op::kImageInPixelsSet, &CaseImageInPixelsSet},
    {op::kTableFitGet, &CaseTableFitGet},
    {op::kTableFitSet, &CaseTableFitSet},
    {op::kRowLabelGet, &CaseRowLabelGet},
    {op::kRowLabelSet, &CaseRowLabelSet},
    {chunk_member::kMakeLink, &CaseMakeLink},
    {chunk_member::kMakeLinkByData, &CaseMakeLink},
    {op::kTargetFrameGet, &CaseTargetFrameGet},
    {op::kTargetFrameSet, &CaseTargetFrameSet},
    {op::kRenderNote, &CaseRenderedNote},
};

// The processor looks its case up for every record: an index by code,
// made at compile time, keeps that constant. The first row of a code wins,
// as in dispatch order.
constexpr std::uint16_t kHighestOpCode = chunk_member::kRemoveNonText;
// This marks a code without a row in the byte-sized index, so it must never be a real row number.
constexpr std::uint8_t kNoRow = 0xFF;
// At most 254 rows pass, with 253 as the last row number. Beyond that, row numbers would first
// collide with kNoRow and then be cut off by the cast to a byte in MakeIndex.
static_assert(std::size(kCatalogue) < kNoRow);

// The index has one byte for each code from 0 up to and including kHighestOpCode, hence the extra
// element. The byte holds a position in kCatalogue, not a code.
constexpr std::array<std::uint8_t, kHighestOpCode + 1> MakeIndex() {
  std::array<std::uint8_t, kHighestOpCode + 1> index{};
  // The braces above leave zeros, and 0 is the number of the first catalogue row. Without this
  // fill, a code that is not listed would run CaseButtonTextGet.
  for (auto& row : index) row = kNoRow;
  // The loop runs from the last row to the first, so the earliest row of a code is written last
  // and stays. If rows 4 and 9 had the same code, 9 would be stored first and then replaced by 4.
  // The counter is one above the row number because it is unsigned: it can stop at 0, whereas a
  // test for "not below 0" would never end the loop.
  for (std::size_t i = std::size(kCatalogue); i > 0; --i) {
    const std::uint16_t code = kCatalogue[i - 1].code;
    // A code above the limit would write outside the array, so it is passed over here.
    // EveryCodeIndexed then turns such a row into a build error with a clear place to look.
    if (code <= kHighestOpCode) index[code] = static_cast<std::uint8_t>(i - 1);
  }
  return index;
}

// As a compile-time constant, the index is ready before any code runs, so a lookup during static
// initialisation works as well.
constexpr auto kIndex = MakeIndex();

// A row above kHighestOpCode would be left out of the index, and OperationCatalogueRow would
// return null for it as if it were not listed. kHighestOpCode is set by hand to one named code, so
// it has to be raised when a higher code joins the table.
constexpr bool EveryCodeIndexed() {
  for (const OperationCase& entry : kCatalogue)
    if (entry.code > kHighestOpCode) return false;
  return true;
}
static_assert(EveryCodeIndexed());

// Each code has one row. (Whether a row names its case is not asked here:
// a function's address is no constant to the sanitizer builds.)
constexpr bool EveryCodeOnce() {
  // Each row is compared with the rows before it, so every pair is tested once: three rows give
  // the pairs 1-0, 2-0 and 2-1. The cost grows with the square of the row count but falls on the
  // build alone.
  for (std::size_t i = 0; i < std::size(kCatalogue); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (kCatalogue[j].code == kCatalogue[i].code) return false;
  return true;
}
// With this in force, the backward fill in MakeIndex has no duplicates to settle. The check also
// catches one code listed under two different names, because it compares values.
static_assert(EveryCodeOnce());

}  // namespace

// The lookup takes two array reads whatever the size of the catalogue. The result points into the
// static table, so callers may keep it and must not free it.
const OperationCase* OperationCatalogueRow(std::uint16_t opCode) {
  // The range test comes first because opCode can be any 16-bit value and the index ends at
  // kHighestOpCode. Codes beyond the end and gaps within the range give the same null answer, so a
  // caller has to test for null before it uses the row.
  if (opCode > kHighestOpCode || kIndex[opCode] == kNoRow) return nullptr;
  return &kCatalogue[kIndex[opCode]];
}

}  // namespace vorta
