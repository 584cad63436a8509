// Operation codes the chunk class passes to the executor: member ids of
// the chunk's methods, and the internal codes of smaller pieces of work.
// Every table and call that names a code takes it from here.
#pragma once

#include <cstdint>

#include "foundation/base/member_ids.h"

namespace vorta::op {

// Internal codes: reads (Get) and writes (Set) of one property's value
// through the engine, with the property's member id in arg1, and the
// smaller steps the members' bodies run. Each is written here only.
constexpr std::uint16_t kLocate = 1;  // find the target; report by the member id in arg1
constexpr std::uint16_t kCollectSortKeys = 2;
constexpr std::uint16_t kSpareWrite = 4;  // counts as a change; no case and no caller
constexpr std::uint16_t kPopupTextGet = 5;
constexpr std::uint16_t kPopupTextSet = 6;
constexpr std::uint16_t kSectionTitleGet = 7;
constexpr std::uint16_t kSectionTitleSet = 8;
constexpr std::uint16_t kTextGet = 9;  // arg2 1: unformatted
constexpr std::uint16_t kTextSet = 10;
constexpr std::uint16_t kCollectRowSortKeys = 11;
constexpr std::uint16_t kFileNameGet = 12;
constexpr std::uint16_t kFontRead = 13;
constexpr std::uint16_t kParagraphStyleGet = 14;
constexpr std::uint16_t kLinkPropertyGet = 15;
constexpr std::uint16_t kAnchorTextGet = 16;
constexpr std::uint16_t kAnchorTextSet = 17;
constexpr std::uint16_t kHotspotBorderGet = 18;
constexpr std::uint16_t kHotspotBorderSet = 19;
constexpr std::uint16_t kActionFormulaGet = 20;
constexpr std::uint16_t kActionFormulaSet = 21;
constexpr std::uint16_t kButtonTextGet = 22;
constexpr std::uint16_t kButtonTextSet = 23;
constexpr std::uint16_t kHideFormulaGet = 24;
constexpr std::uint16_t kHideFormulaSet = 25;
constexpr std::uint16_t kPabIdGet = 26;
constexpr std::uint16_t kStyleNameGet = 27;
constexpr std::uint16_t kGraphicHeightGet = 29;
constexpr std::uint16_t kGraphicHeightSet = 30;
constexpr std::uint16_t kGraphicWidthGet = 31;
constexpr std::uint16_t kGraphicWidthSet = 32;
constexpr std::uint16_t kTableFitGet = 33;
constexpr std::uint16_t kTableFitSet = 34;
constexpr std::uint16_t kMergeRangeProbe = 35;  // before MergeCells, over the same cells
constexpr std::uint16_t kMarginsGet = 36;
constexpr std::uint16_t kExamineTarget = 37;  // before other rich text goes in; leaves ParagraphIdBase
constexpr std::uint16_t kCellColorGet = 38;
constexpr std::uint16_t kImageInPixelsGet = 39;
constexpr std::uint16_t kImageInPixelsSet = 40;
constexpr std::uint16_t kRowLabelGet = 41;
constexpr std::uint16_t kRowLabelSet = 42;
constexpr std::uint16_t kTargetFrameGet = 43;
constexpr std::uint16_t kTargetFrameSet = 44;
constexpr std::uint16_t kPassthruHtmlGet = 47;
constexpr std::uint16_t kPassthruHtmlSet = 48;
constexpr std::uint16_t kMergeTextRuns = 49;
constexpr std::uint16_t kGraphicFormatGet = 50;
constexpr std::uint16_t kGraphicOffsetGet = 51;
constexpr std::uint16_t kGraphicRatioGet = 52;
constexpr std::uint16_t kGraphicUnitGet = 53;
constexpr std::uint16_t kGraphicUnitSet = 54;  // counts as a change; the unit is read-only, so nothing sends it
constexpr std::uint16_t kLinkUrlSet = 55;
constexpr std::uint16_t kGraphicContentIdGet = 56;
constexpr std::uint16_t kClientJavaScriptGet = 61;
constexpr std::uint16_t kClientJavaScriptSet = 62;
constexpr std::uint16_t kWebJavaScriptGet = 63;
constexpr std::uint16_t kWebJavaScriptSet = 64;
constexpr std::uint16_t kFileDatesGet = 65;
constexpr std::uint16_t kFileSizeGet = 66;
constexpr std::uint16_t kGraphicStorageGet = 67;
constexpr std::uint16_t kGraphicStorageSet = 68;
constexpr std::uint16_t kPabNormalise = 69;
constexpr std::uint16_t kCompressedFileSizeGet = 70;
constexpr std::uint16_t kWebEditorField = 71;
constexpr std::uint16_t kFieldMark = 72;
constexpr std::uint16_t kPackageImage = 73;  // writes the chunk's picture into the EPUB package
constexpr std::uint16_t kLanguageGet = 74;
constexpr std::uint16_t kAttachmentPlaceholders = 76;  // prepares one split page of the EPUB export
constexpr std::uint16_t kTextStatistics = 77;          // arg1 1 bytes, 2 characters, 3 words, 4 forbidden content
constexpr std::uint16_t kGraphicDigest = 78;
constexpr std::uint16_t kAttachmentDigest = 79;
constexpr std::uint16_t kTextDigest = 80;
constexpr std::uint16_t kRichTextDigest = 81;
constexpr std::uint16_t kTextLength = 82;
constexpr std::uint16_t kRichTextLength = 83;
constexpr std::uint16_t kFileCompressionGet = 85;
constexpr std::uint16_t kGraphicLength = 86;
constexpr std::uint16_t kResourceNameGet = 87;
constexpr std::uint16_t kRenderNote = 88;
constexpr std::uint16_t kDesignToHtml = 89;
constexpr std::uint16_t kGraphicExtGet = 90;
constexpr std::uint16_t kGraphicAltTextGet = 91;
constexpr std::uint16_t kGraphicHeightPixelsGet = 92;
constexpr std::uint16_t kGraphicWidthPixelsGet = 93;
constexpr std::uint16_t kGraphicUnitAbbrevGet = 94;
constexpr std::uint16_t kTextDirectionGet = 95;
// An id of the methods' range that no member has: it only reads.
constexpr std::uint16_t kUnnamedMethodRead = 2408;

// Member ids run as operations, under their members' names (UserReplaceText
// is the record layer's, text_search.h).
using chunk_member::kAppendAnchor;
using chunk_member::kAppendField;
using chunk_member::kAppendFileAttachment;
using chunk_member::kAppendFormBody;
using chunk_member::kAppendGraphic;
using chunk_member::kAppendHotspot;
using chunk_member::kAppendHTML;
using chunk_member::kAppendImportFile;
using chunk_member::kAppendLayer;
using chunk_member::kAppendLink;
using chunk_member::kAppendNewLines;
using chunk_member::kAppendPageBody;
using chunk_member::kAppendPageBreak;
using chunk_member::kAppendParagraph;
using chunk_member::kAppendRenderedNote;
using chunk_member::kAppendResource;
using chunk_member::kAppendRow;
using chunk_member::kAppendRTChunk;
using chunk_member::kAppendRTItem;
using chunk_member::kAppendSubformBody;
using chunk_member::kAppendTable;
using chunk_member::kAppendTabs;
using chunk_member::kAppendText;
using chunk_member::kAppendViewAsTable;
using chunk_member::kChangeFont;
using chunk_member::kChangeParagraph;
using chunk_member::kComplexText;
using chunk_member::kExists;
using chunk_member::kFixup;
using chunk_member::kFixupGraphics;
using chunk_member::kFontInUse;
using chunk_member::kHighlight;
using chunk_member::kHighlightText;
using chunk_member::kKeywordMatching;
using chunk_member::kLastRecord;
using chunk_member::kLinkMatching;
using chunk_member::kMakeSection;
using chunk_member::kMaxRightMargin;
using chunk_member::kMergeCells;
using chunk_member::kRegexLink;
using chunk_member::kRemove;
using chunk_member::kReplaceText;
using chunk_member::kSetHTMLValue;
using chunk_member::kSetText;
using chunk_member::kSort;
using chunk_member::kUserActOnText;
using chunk_member::kUserModifyField;
using chunk_member::kVerifyGraphics;
using chunk_member::kWikiMatching;

}  // namespace vorta::op
