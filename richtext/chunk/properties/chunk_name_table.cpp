// The chunk's property names for access by name. Checked against the
// engine's catalogue and the member table: PopupText is the hotspot's
// pop-up text (2329, read 5, written 6), not the link's, and OLEFileName
// is 2326; the pixel and abbreviation reads (92-94) and TextDirection (95)
// are read codes of their own with the property as a2.
#include "richtext/chunk/properties/chunk_name_table.h"

#include <iterator>

#include "foundation/base/member_ids.h"
#include "platform/text/ascii_case.h"
#include "richtext/chunk/runner/chunk_opcodes.h"

namespace vorta {

namespace {

constexpr ChunkPropertyName kPropertyNames[] = {
    {"AccentSensitive", NamePlace::Switch, chunk_member::kAccentSensitive, 0, 0, false, true},
    {"ActionFormula", NamePlace::Conversion, chunk_member::kActionFormula, op::kActionFormulaGet, op::kActionFormulaSet,
     false, true},
    {"AnchorText", NamePlace::Conversion, chunk_member::kAnchorText, op::kAnchorTextGet, op::kAnchorTextSet, false,
     false},
    {"AttachmentMD5", NamePlace::Message, chunk_member::kAttachmentMD5, op::kAttachmentDigest, 0, true, false},
    {"ButtonText", NamePlace::Conversion, chunk_member::kButtonText, op::kButtonTextGet, op::kButtonTextSet, false,
     false},
    {"Bytes", NamePlace::Counted, chunk_member::kRichTextLen, op::kRichTextLength, 0, true, false},
    {"BytesOfText", NamePlace::FirstFound, 1, op::kTextStatistics, 0, true, false},
    {"CaseSensitive", NamePlace::Switch, chunk_member::kCaseSensitive, 0, 0, false, true},
    {"CellBorderColor", NamePlace::Conversion, chunk_member::kGetTableProperties, 5, 0, true, true},
    {"CellBorderStyle", NamePlace::Conversion, chunk_member::kGetTableProperties, 4, 0, true, true},
    {"CellColor", NamePlace::Conversion, chunk_member::kCellColor, op::kCellColorGet, chunk_member::kSetCellColor,
     false, true},
    {"CellIsMerged", NamePlace::ThirdFlag, chunk_member::kCellIsMerged, chunk_member::kCellIsMerged, 0, true, false},
    {"Chars", NamePlace::FirstFound, 2, op::kTextStatistics, 0, true, false},
    {"ComplexText", NamePlace::FlagWord, chunk_member::kComplexText, chunk_member::kComplexText, 0, true, false},
    {"ContainsSomething", NamePlace::FlagWord, chunk_member::kContainsSomething, chunk_member::kContainsSomething, 0,
     true, false},
    {"ContainsText", NamePlace::FlagWord, chunk_member::kContainsText, chunk_member::kContainsText, 0, true, false},
    {"Definition", NamePlace::Conversion, chunk_member::kDefinition, 0, 0, true, true},
    {"Exists", NamePlace::FirstFound, chunk_member::kExists, chunk_member::kExists, 0, true, true},
    {"FileName", NamePlace::Message, chunk_member::kFileName, op::kFileNameGet, 0, true, false},
    {"FileSize", NamePlace::ThirdNumber, chunk_member::kFileSize, op::kFileSizeGet, 0, true, false},
    {"FirstRecord", NamePlace::FirstFound, chunk_member::kFirstRecord, op::kLocate, 0, true, false},
    {"Font", NamePlace::Third, chunk_member::kFont, op::kFontRead, chunk_member::kChangeFont, false, true},
    {"FontColor", NamePlace::Third, chunk_member::kFontColor, op::kFontRead, chunk_member::kChangeFont, false, true},
    {"FontFace", NamePlace::Third, chunk_member::kFontFace, op::kFontRead, chunk_member::kChangeFont, false, true},
    {"ForbiddenContent", NamePlace::FirstFound, 4, op::kTextStatistics, 0, true, false},
    {"GraphicAltText", NamePlace::Third, op::kGraphicAltTextGet, op::kGraphicAltTextGet, 0, true, false},
    {"GraphicExt", NamePlace::Message, op::kGraphicExtGet, op::kGraphicExtGet, 0, true, false},
    {"GraphicFormat", NamePlace::Message, chunk_member::kGraphicFormat, op::kGraphicFormatGet, 0, true, false},
    {"GraphicHeight", NamePlace::ThirdNumber, chunk_member::kGraphicHeight, op::kGraphicHeightGet, 0, false, false},
    {"GraphicHeightPX", NamePlace::ThirdNumber, chunk_member::kGraphicHeight, op::kGraphicHeightPixelsGet, 0, false,
     false},
    {"GraphicLen", NamePlace::Counted, chunk_member::kGraphicLen, op::kGraphicLength, 0, true, false},
    {"GraphicMD5", NamePlace::Message, chunk_member::kGraphicMD5, op::kGraphicDigest, 0, true, false},
    {"GraphicOffset", NamePlace::Message, chunk_member::kGraphicOffset, op::kGraphicOffsetGet, 0, true, false},
    {"GraphicRatio", NamePlace::ThirdNumber, chunk_member::kGraphicRatio, op::kGraphicRatioGet, 0, true, false},
    {"GraphicStorage", NamePlace::Message, chunk_member::kGraphicStorage, op::kGraphicStorageGet,
     op::kGraphicStorageSet, false, false},
    {"GraphicUnit", NamePlace::ThirdFlag, chunk_member::kGraphicUnit, op::kGraphicUnitGet, 0, true, false},
    {"GraphicUnitAbbrev", NamePlace::ThirdFlag, chunk_member::kGraphicUnit, op::kGraphicUnitAbbrevGet, 0, true, false},
    {"GraphicWidth", NamePlace::ThirdNumber, chunk_member::kGraphicWidth, op::kGraphicWidthGet, 0, false, false},
    {"GraphicWidthPX", NamePlace::ThirdNumber, chunk_member::kGraphicWidth, op::kGraphicWidthPixelsGet, 0, false,
     false},
    {"HideFormula", NamePlace::Conversion, chunk_member::kHideFormula, op::kHideFormulaGet, op::kHideFormulaSet, false,
     false},
    {"HotspotBorder", NamePlace::MessageFlag, chunk_member::kHotspotBorder, op::kHotspotBorderGet, 0, false, false},
    {"ImageInPixels", NamePlace::MessageFlag, chunk_member::kImageInPixels, op::kImageInPixelsGet, 0, false, false},
    {"InsideHotspot", NamePlace::FlagWord, chunk_member::kInsideHotspot, 0, 0, true, false},
    {"LanguageTag", NamePlace::Third, chunk_member::kLanguageTag, op::kLanguageGet, chunk_member::kChangeLanguage,
     false, true},
    {"LastRecord", NamePlace::LastFound, chunk_member::kLastRecord, op::kLocate, 0, true, false},
    {"LinkAnchorText", NamePlace::Third, chunk_member::kLinkAnchorText, op::kLinkPropertyGet,
     chunk_member::kChangeDoclinks, false, true},
    {"LinkHintServer", NamePlace::Third, chunk_member::kLinkHintServer, op::kLinkPropertyGet,
     chunk_member::kChangeDoclinks, false, true},
    {"LinkNoteUniversalID", NamePlace::Third, chunk_member::kLinkNoteUniversalID, op::kLinkPropertyGet,
     chunk_member::kChangeDoclinks, false, false},
    {"LinkPopupText", NamePlace::Third, chunk_member::kLinkPopupText, op::kLinkPropertyGet,
     chunk_member::kChangeDoclinks, false, false},
    {"LinkReplicaID", NamePlace::Third, chunk_member::kLinkReplicaID, op::kLinkPropertyGet,
     chunk_member::kChangeDoclinks, false, false},
    {"LinkURL", NamePlace::Third, chunk_member::kLinkURL, op::kLinkPropertyGet, chunk_member::kChangeDoclinks, true,
     false},
    {"LinkViewUniversalID", NamePlace::Third, chunk_member::kLinkViewUniversalID, op::kLinkPropertyGet,
     chunk_member::kChangeDoclinks, false, false},
    {"ListType", NamePlace::Third, chunk_member::kListType, op::kParagraphStyleGet, 0, true, false},
    {"MaxRightMargin", NamePlace::ThirdNumber, chunk_member::kMaxRightMargin, op::kMarginsGet, 0, true, false},
    {"MinLeftMargin", NamePlace::ThirdNumber, chunk_member::kMinLeftMargin, op::kMarginsGet, 0, true, false},
    {"OLEFileName", NamePlace::Message, chunk_member::kOLEFileName, op::kFileNameGet, 0, true, false},
    {"OnlyAttachments", NamePlace::FlagWord, chunk_member::kOnlyAttachments, chunk_member::kOnlyAttachments, 0, true,
     false},
    {"OriginalFileName", NamePlace::Message, chunk_member::kOriginalFileName, op::kFileNameGet, 0, true, false},
    {"PABID", NamePlace::ParagraphId, chunk_member::kPABID, op::kPabIdGet, 0, true, false},
    {"ParagraphStyle", NamePlace::Third, chunk_member::kParagraphStyle, op::kParagraphStyleGet,
     chunk_member::kChangeParagraph, false, false},
    {"ParagraphType", NamePlace::Third, chunk_member::kParagraphType, op::kParagraphStyleGet, 0, true, false},
    {"PassthruHTML", NamePlace::MessageFlag, chunk_member::kPassthruHTML, op::kPassthruHtmlGet, op::kPassthruHtmlSet,
     false, true},
    {"PointSize", NamePlace::ThirdNumber, chunk_member::kPointSize, op::kFontRead, 0, false, false},
    {"PopupText", NamePlace::Conversion, chunk_member::kPopupText, op::kPopupTextGet, op::kPopupTextSet, false, false},
    {"RecordType", NamePlace::RecordType, chunk_member::kRecordType, 0, 0, true, false},
    {"RegularExpression", NamePlace::Switch, chunk_member::kRegularExpression, 0, 0, false, true},
    {"ResourceName", NamePlace::Message, chunk_member::kResourceName, op::kResourceNameGet, 0, true, false},
    {"RichTextLen", NamePlace::Counted, chunk_member::kRichTextLen, op::kRichTextLength, 0, true, false},
    {"RichTextMD5", NamePlace::Conversion, chunk_member::kRichTextMD5, op::kRichTextDigest, 0, true, false},
    {"RowCycleMilliseconds", NamePlace::Conversion, chunk_member::kGetTableProperties, 2, 0, true, true},
    {"RowLabel", NamePlace::Message, chunk_member::kRowLabel, op::kRowLabelGet, op::kRowLabelSet, false, false},
    {"SearchWordBoundaries", NamePlace::Switch, chunk_member::kSearchWordBoundaries, 0, 0, false, true},
    {"SectionTitle", NamePlace::Message, chunk_member::kSectionTitle, op::kSectionTitleGet, op::kSectionTitleSet, false,
     false},
    {"SetImpliedProperties", NamePlace::Switch, chunk_member::kSetImpliedProperties, 0, 0, false, true},
    {"SimpleParagraphStyle", NamePlace::Third, chunk_member::kSimpleParagraphStyle, op::kParagraphStyleGet,
     chunk_member::kChangeParagraph, false, true},
    {"StyleName", NamePlace::Message, chunk_member::kStyleName, op::kStyleNameGet, 0, true, false},
    {"SubformName", NamePlace::Message, chunk_member::kSubformName, op::kResourceNameGet, 0, true, false},
    {"TableBodyColor", NamePlace::Conversion, chunk_member::kGetTableProperties, 8, 0, true, true},
    {"TableBorderEffects", NamePlace::Conversion, chunk_member::kGetTableProperties, 11, 0, true, true},
    {"TableColor", NamePlace::Conversion, chunk_member::kGetTableProperties, 7, 0, true, true},
    {"TableColorStyle", NamePlace::Conversion, chunk_member::kGetTableProperties, 6, 0, true, true},
    {"TableFit", NamePlace::Conversion, chunk_member::kGetTableProperties, 0, 0, true, true},
    {"TableFitToWindow", NamePlace::MessageFlag, chunk_member::kTableFitToWindow, op::kTableFitGet, 0, false, false},
    {"TableType", NamePlace::Conversion, chunk_member::kGetTableProperties, 1, 0, true, true},
    {"TargetColumn", NamePlace::ThirdNumber, chunk_member::kTargetColumn, 0, 0, true, true},
    {"TargetFrame", NamePlace::Message, chunk_member::kTargetFrame, op::kTargetFrameGet, op::kTargetFrameSet, false,
     false},
    {"TargetNth", NamePlace::ThirdNumber, chunk_member::kTargetNth, 0, 0, true, true},
    {"TargetRow", NamePlace::ThirdNumber, chunk_member::kTargetRow, 0, 0, true, true},
    {"TargetType", NamePlace::Message, chunk_member::kTargetType, 0, 0, true, true},
    {"Text", NamePlace::Conversion, chunk_member::kText, op::kTextGet, op::kTextSet, false, false},
    {"TextAttributes", NamePlace::Third, chunk_member::kTextAttributes, op::kFontRead, chunk_member::kChangeFont, false,
     false},
    {"TextDirection", NamePlace::Third, chunk_member::kTextAttributes, op::kTextDirectionGet, 0, true, false},
    {"TextLen", NamePlace::Counted, chunk_member::kTextLen, op::kTextLength, 0, true, false},
    {"TextMD5", NamePlace::Conversion, chunk_member::kTextMD5, op::kTextDigest, 0, true, false},
    {"TextWildcards", NamePlace::Switch, chunk_member::kTextWildcards, 0, 0, false, true},
    {"UnformattedText", NamePlace::Conversion, chunk_member::kUnformattedText, op::kTextGet, op::kTextSet, false, true},
    {"UnzoomedDefinition", NamePlace::Conversion, chunk_member::kUnzoomedDefinition, 0, 0, true, true},
    {"Words", NamePlace::FirstFound, 3, op::kTextStatistics, 0, true, false},
};

}  // namespace

std::span<const ChunkPropertyName> ChunkPropertyNameTable() { return kPropertyNames; }

const ChunkPropertyName* FindChunkPropertyName(const char* name) {
  if (name == nullptr) return nullptr;
  for (const ChunkPropertyName& row : kPropertyNames) {
    const int order = AsciiCompareNoCase(row.name, name);
    if (order == 0) return &row;
    if (order > 0) break;  // the table is in ascending order
  }
  return nullptr;
}

}  // namespace vorta
