// The chunk's property names for access by name. Checked against the
// engine's catalogue and the member table: PopupText is the hotspot's
// pop-up text (2329, read 5, written 6), not the link's, and OLEFileName
// is 2326; the pixel and abbreviation reads (92-94) and TextDirection (95)
// are read codes of their own with the property as a2.
#include "richtext/chunk/properties/chunk_name_table.h"

#include <iterator>

#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

constexpr ChunkPropertyName kPropertyNames[] = {
    {"AccentSensitive", NamePlace::Switch, 2622, 0, 0, false, true},
    {"ActionFormula", NamePlace::Conversion, 2301, 20, 21, false, true},
    {"AnchorText", NamePlace::Conversion, 2302, 16, 17, false, false},
    {"AttachmentMD5", NamePlace::Message, 2649, 79, 0, true, false},
    {"ButtonText", NamePlace::Conversion, 2303, 22, 23, false, false},
    {"Bytes", NamePlace::Counted, 2653, 83, 0, true, false},
    {"BytesOfText", NamePlace::FirstFound, 1, 77, 0, true, false},
    {"CaseSensitive", NamePlace::Switch, 2611, 0, 0, false, true},
    {"CellBorderColor", NamePlace::Conversion, 2414, 5, 0, true, true},
    {"CellBorderStyle", NamePlace::Conversion, 2414, 4, 0, true, true},
    {"CellColor", NamePlace::Conversion, 2606, 38, 2394, false, true},
    {"CellIsMerged", NamePlace::ThirdFlag, 2601, 2601, 0, true, false},
    {"Chars", NamePlace::FirstFound, 2, 77, 0, true, false},
    {"ComplexText", NamePlace::FlagWord, 2644, 2644, 0, true, false},
    {"ContainsSomething", NamePlace::FlagWord, 2304, 2304, 0, true, false},
    {"ContainsText", NamePlace::FlagWord, 2305, 2305, 0, true, false},
    {"Definition", NamePlace::Conversion, 2306, 0, 0, true, true},
    {"Exists", NamePlace::FirstFound, 2315, 2315, 0, true, true},
    {"FileName", NamePlace::Message, 2337, 12, 0, true, false},
    {"FileSize", NamePlace::ThirdNumber, 2629, 66, 0, true, false},
    {"FirstRecord", NamePlace::FirstFound, 2316, 1, 0, true, false},
    {"Font", NamePlace::Third, 2317, 13, 2363, false, true},
    {"FontColor", NamePlace::Third, 2318, 13, 2363, false, true},
    {"FontFace", NamePlace::Third, 2319, 13, 2363, false, true},
    {"ForbiddenContent", NamePlace::FirstFound, 4, 77, 0, true, false},
    {"GraphicAltText", NamePlace::Third, 91, 91, 0, true, false},
    {"GraphicExt", NamePlace::Message, 90, 90, 0, true, false},
    {"GraphicFormat", NamePlace::Message, 2617, 50, 0, true, false},
    {"GraphicHeight", NamePlace::ThirdNumber, 2345, 29, 0, false, false},
    {"GraphicHeightPX", NamePlace::ThirdNumber, 2345, 92, 0, false, false},
    {"GraphicLen", NamePlace::Counted, 2655, 86, 0, true, false},
    {"GraphicMD5", NamePlace::Message, 2648, 78, 0, true, false},
    {"GraphicOffset", NamePlace::Message, 2618, 51, 0, true, false},
    {"GraphicRatio", NamePlace::ThirdNumber, 2619, 52, 0, true, false},
    {"GraphicStorage", NamePlace::Message, 2630, 67, 68, false, false},
    {"GraphicUnit", NamePlace::ThirdFlag, 2620, 53, 0, true, false},
    {"GraphicUnitAbbrev", NamePlace::ThirdFlag, 2620, 94, 0, true, false},
    {"GraphicWidth", NamePlace::ThirdNumber, 2346, 31, 0, false, false},
    {"GraphicWidthPX", NamePlace::ThirdNumber, 2346, 93, 0, false, false},
    {"HideFormula", NamePlace::Conversion, 2342, 24, 25, false, false},
    {"HotspotBorder", NamePlace::MessageFlag, 2320, 18, 0, false, false},
    {"ImageInPixels", NamePlace::MessageFlag, 2607, 39, 0, false, false},
    {"InsideHotspot", NamePlace::FlagWord, 2615, 0, 0, true, false},
    {"LanguageTag", NamePlace::Third, 2645, 74, 2824, false, true},
    {"LastRecord", NamePlace::LastFound, 2321, 1, 0, true, false},
    {"LinkAnchorText", NamePlace::Third, 2338, 15, 2362, false, true},
    {"LinkHintServer", NamePlace::Third, 2339, 15, 2362, false, true},
    {"LinkNoteUniversalID", NamePlace::Third, 2322, 15, 2362, false, false},
    {"LinkPopupText", NamePlace::Third, 2340, 15, 2362, false, false},
    {"LinkReplicaID", NamePlace::Third, 2323, 15, 2362, false, false},
    {"LinkURL", NamePlace::Third, 2341, 15, 2362, true, false},
    {"LinkViewUniversalID", NamePlace::Third, 2324, 15, 2362, false, false},
    {"ListType", NamePlace::Third, 2659, 14, 0, true, false},
    {"MaxRightMargin", NamePlace::ThirdNumber, 2604, 36, 0, true, false},
    {"MinLeftMargin", NamePlace::ThirdNumber, 2605, 36, 0, true, false},
    {"OLEFileName", NamePlace::Message, 2326, 12, 0, true, false},
    {"OnlyAttachments", NamePlace::FlagWord, 2647, 2647, 0, true, false},
    {"OriginalFileName", NamePlace::Message, 2621, 12, 0, true, false},
    {"PABID", NamePlace::ParagraphId, 2343, 26, 0, true, false},
    {"ParagraphStyle", NamePlace::Third, 2327, 14, 2364, false, false},
    {"ParagraphType", NamePlace::Third, 2658, 14, 0, true, false},
    {"PassthruHTML", NamePlace::MessageFlag, 2612, 47, 48, false, true},
    {"PointSize", NamePlace::ThirdNumber, 2328, 13, 0, false, false},
    {"PopupText", NamePlace::Conversion, 2329, 5, 6, false, false},
    {"RecordType", NamePlace::RecordType, 2330, 0, 0, true, false},
    {"RegularExpression", NamePlace::Switch, 2632, 0, 0, false, true},
    {"ResourceName", NamePlace::Message, 2656, 87, 0, true, false},
    {"RichTextLen", NamePlace::Counted, 2653, 83, 0, true, false},
    {"RichTextMD5", NamePlace::Conversion, 2651, 81, 0, true, false},
    {"RowCycleMilliseconds", NamePlace::Conversion, 2414, 2, 0, true, true},
    {"RowLabel", NamePlace::Message, 2608, 41, 42, false, false},
    {"SearchWordBoundaries", NamePlace::Switch, 2613, 0, 0, false, true},
    {"SectionTitle", NamePlace::Message, 2331, 7, 8, false, false},
    {"SetImpliedProperties", NamePlace::Switch, 2616, 0, 0, false, true},
    {"SimpleParagraphStyle", NamePlace::Third, 2614, 14, 2364, false, true},
    {"StyleName", NamePlace::Message, 2344, 27, 0, true, false},
    {"SubformName", NamePlace::Message, 2657, 87, 0, true, false},
    {"TableBodyColor", NamePlace::Conversion, 2414, 8, 0, true, true},
    {"TableBorderEffects", NamePlace::Conversion, 2414, 11, 0, true, true},
    {"TableColor", NamePlace::Conversion, 2414, 7, 0, true, true},
    {"TableColorStyle", NamePlace::Conversion, 2414, 6, 0, true, true},
    {"TableFit", NamePlace::Conversion, 2414, 0, 0, true, true},
    {"TableFitToWindow", NamePlace::MessageFlag, 2347, 33, 0, false, false},
    {"TableType", NamePlace::Conversion, 2414, 1, 0, true, true},
    {"TargetColumn", NamePlace::ThirdNumber, 2602, 0, 0, true, true},
    {"TargetFrame", NamePlace::Message, 2609, 43, 44, false, false},
    {"TargetNth", NamePlace::ThirdNumber, 2623, 0, 0, true, true},
    {"TargetRow", NamePlace::ThirdNumber, 2603, 0, 0, true, true},
    {"TargetType", NamePlace::Message, 2348, 0, 0, true, true},
    {"Text", NamePlace::Conversion, 2332, 9, 10, false, false},
    {"TextAttributes", NamePlace::Third, 2333, 13, 2363, false, false},
    {"TextDirection", NamePlace::Third, 2333, 95, 0, true, false},
    {"TextLen", NamePlace::Counted, 2652, 82, 0, true, false},
    {"TextMD5", NamePlace::Conversion, 2650, 80, 0, true, false},
    {"TextWildcards", NamePlace::Switch, 2334, 0, 0, false, true},
    {"UnformattedText", NamePlace::Conversion, 2610, 9, 10, false, true},
    {"UnzoomedDefinition", NamePlace::Conversion, 2335, 0, 0, true, true},
    {"Words", NamePlace::FirstFound, 3, 77, 0, true, false},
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
