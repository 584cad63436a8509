// Member table of the rich-text chunk class `KeldoRTChunk` (class number 3),
// in the order the class publishes its members. Machine-transcribed data.
#include "script/classes/member_tables.h"

#include <initializer_list>

namespace vorta {
namespace {

constexpr std::uint32_t kMTypes2350[] = {0x38209, 0xffff8209};
constexpr std::uint32_t kMTypes2351[] = {0xa, 0xffff8209, 0x806};
constexpr RsxString kMNames2351[] = {u"AnchorText"};
constexpr std::uint32_t kMTypes2352[] = {0xa, 0xffff8209, 0x806, 0x886};
constexpr RsxString kMNames2352[] = {u"Pathname", u"DocTypeOverride"};
constexpr std::uint32_t kMTypes2353[] = {
    0xa, 0xffff8209, 0x806, 0x806, 0x886, 0x886, 0x886, 0x886, 0x886,
};
constexpr RsxString kMNames2353[] = {
    u"HyperlinkText", u"RepIdOrURL", u"ViewUNID", u"NoteUNID", u"PopupText", u"ServerHint",
    u"AnchorText",
};
constexpr std::uint32_t kMTypes2354[] = {0xa, 0xffff8209, 0x801, 0x881};
constexpr RsxString kMNames2354[] = {u"Count", u"NewParagraph"};
constexpr std::uint32_t kMTypes2355[] = {
    0x801, 0xffff8209, 0x881, 0x881, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886,
    0x886, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886,
};
constexpr RsxString kMNames2355[] = {
    u"CopyContents", u"RowToCopy", u"Col1", u"Col2", u"Col3", u"Col4", u"Col5", u"Col6",
    u"Col7", u"Col8", u"Col9", u"Col10", u"Col11", u"Col12", u"Col13", u"Col14", u"Col15",
    u"Col16", u"Col17", u"Col18", u"Col19", u"Col20",
};
constexpr std::uint32_t kMTypes2356[] = {0xa, 0xffff8209, 0x38209, 0x881};
constexpr RsxString kMNames2356[] = {u"Chunk", u"RespectParagraphStyles"};
constexpr std::uint32_t kMTypes2357[] = {0xa, 0xffff8209, 0x800, 0x886, 0x886, 0x886};
constexpr RsxString kMNames2357[] = {u"ServerOrRTItem", u"FilePath", u"NoteID", u"Fieldname"};
constexpr std::uint32_t kMTypes2358[] = {0xa, 0xffff8209, 0x806};
constexpr RsxString kMNames2358[] = {u"Name"};
constexpr std::uint32_t kMTypes2359[] = {
    0xa, 0xffff8209, 0x801, 0x801, 0x880, 0x880, 0x880, 0x880, 0x880, 0x880, 0x880, 0x880,
    0x880, 0x880, 0x880, 0x880, 0x880, 0x880, 0x880, 0x880, 0x880, 0x880, 0x880, 0x880, 0x880,
};
constexpr RsxString kMNames2359[] = {
    u"RowCount", u"ColumnCount", u"TableProperties", u"Col1", u"Col2", u"Col3", u"Col4",
    u"Col5", u"Col6", u"Col7", u"Col8", u"Col9", u"Col10", u"Col11", u"Col12", u"Col13",
    u"Col14", u"Col15", u"Col16", u"Col17", u"Col18", u"Col19", u"Col20",
};
constexpr std::uint32_t kMTypes2360[] = {0xa, 0xffff8209, 0x801};
constexpr RsxString kMNames2360[] = {u"Count"};
constexpr std::uint32_t kMTypes2361[] = {0xa, 0xffff8209, 0x806, 0x886};
constexpr RsxString kMNames2361[] = {u"Text", u"FontSpecs"};
constexpr std::uint32_t kMTypes2362[] = {
    0xa, 0xffff8209, 0x806, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886,
    0x886, 0x886,
};
constexpr RsxString kMNames2362[] = {
    u"ReplicaID", u"ViewUNID", u"NoteUNID", u"PopupText", u"ServerHint", u"MatchReplicaID",
    u"MatchViewUNID", u"MatchNoteUNID", u"MatchPopupText", u"MatchHintServer", u"AnchorText",
    u"MatchAnchorText",
};
constexpr std::uint32_t kMTypes2363[] = {0xa, 0xffff8209, 0x806, 0x886, 0x881};
constexpr RsxString kMNames2363[] = {u"FontSpecs", u"MatchFontSpecs", u"IncludeNonTextFlag"};
constexpr std::uint32_t kMTypes2364[] = {0xa, 0xffff8209, 0x806, 0x886, 0x881};
constexpr RsxString kMNames2364[] = {u"ParagraphSpecs", u"MatchParagraphSpecs", u"ForceSetFlag"};
constexpr std::uint32_t kMTypes2365[] = {0x38209, 0xffff8209, 0x806, 0x886};
constexpr RsxString kMNames2365[] = {u"Definition", u"NamedType"};
constexpr std::uint32_t kMTypes2366[] = {0xa, 0xffff8209};
constexpr std::uint32_t kMTypes2367[] = {0x6, 0xffff8209, 0x806, 0x886};
constexpr RsxString kMNames2367[] = {u"Pathname", u"FormatOverride"};
constexpr std::uint32_t kMTypes2368[] = {0x801, 0xffff8209, 0x806};
constexpr RsxString kMNames2368[] = {u"FontSpecs"};
constexpr std::uint32_t kMTypes2369[] = {0x801, 0xffff8209};
constexpr std::uint32_t kMTypes2370[] = {0x801, 0xffff8209};
constexpr std::uint32_t kMTypes2371[] = {0x806, 0xffff8209, 0x806};
constexpr RsxString kMNames2371[] = {u"SubDef"};
constexpr std::uint32_t kMTypes2372[] = {0xa, 0xffff8209, 0x881};
constexpr RsxString kMNames2372[] = {u"IncludeNonText"};
constexpr std::uint32_t kMTypes2373[] = {0xa, 0xffff8209, 0x806};
constexpr RsxString kMNames2373[] = {u"Text"};
constexpr std::uint32_t kMTypes2374[] = {0xa, 0xffff8209, 0x806};
constexpr RsxString kMNames2374[] = {u"AnchorText"};
constexpr std::uint32_t kMTypes2375[] = {0xa, 0xffff8209, 0x806, 0x886};
constexpr RsxString kMNames2375[] = {u"Pathname", u"DocTypeOverride"};
constexpr std::uint32_t kMTypes2376[] = {
    0xa, 0xffff8209, 0x806, 0x806, 0x886, 0x886, 0x886, 0x886, 0x886,
};
constexpr RsxString kMNames2376[] = {
    u"HyperlinkText", u"RepIdOrURL", u"ViewUNID", u"NoteUNID", u"PopupText", u"ServerHint",
    u"AnchorText",
};
constexpr std::uint32_t kMTypes2377[] = {0xa, 0xffff8209, 0x801, 0x881};
constexpr RsxString kMNames2377[] = {u"Count", u"NewParagraph"};
constexpr std::uint32_t kMTypes2378[] = {
    0x801, 0xffff8209, 0x881, 0x881, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886,
    0x886, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886,
};
constexpr RsxString kMNames2378[] = {
    u"CopyContents", u"RowToCopy", u"Col1", u"Col2", u"Col3", u"Col4", u"Col5", u"Col6",
    u"Col7", u"Col8", u"Col9", u"Col10", u"Col11", u"Col12", u"Col13", u"Col14", u"Col15",
    u"Col16", u"Col17", u"Col18", u"Col19", u"Col20",
};
constexpr std::uint32_t kMTypes2379[] = {0xa, 0xffff8209, 0x38209, 0x881};
constexpr RsxString kMNames2379[] = {u"Chunk", u"RespectParagraphStyles"};
constexpr std::uint32_t kMTypes2380[] = {0xa, 0xffff8209, 0x800, 0x886, 0x886, 0x886};
constexpr RsxString kMNames2380[] = {u"ServerOrRTItem", u"FilePath", u"NoteID", u"Fieldname"};
constexpr std::uint32_t kMTypes2381[] = {0xa, 0xffff8209, 0x806};
constexpr RsxString kMNames2381[] = {u"Name"};
constexpr std::uint32_t kMTypes2382[] = {
    0xa, 0xffff8209, 0x801, 0x801, 0x880, 0x880, 0x880, 0x880, 0x880, 0x880, 0x880, 0x880,
    0x880, 0x880, 0x880, 0x880, 0x880, 0x880, 0x880, 0x880, 0x880, 0x880, 0x880, 0x880, 0x880,
};
constexpr RsxString kMNames2382[] = {
    u"RowCount", u"ColumnCount", u"TableProperties", u"Col1", u"Col2", u"Col3", u"Col4",
    u"Col5", u"Col6", u"Col7", u"Col8", u"Col9", u"Col10", u"Col11", u"Col12", u"Col13",
    u"Col14", u"Col15", u"Col16", u"Col17", u"Col18", u"Col19", u"Col20",
};
constexpr std::uint32_t kMTypes2383[] = {0xa, 0xffff8209, 0x801};
constexpr RsxString kMNames2383[] = {u"Count"};
constexpr std::uint32_t kMTypes2384[] = {0xa, 0xffff8209, 0x806, 0x886};
constexpr RsxString kMNames2384[] = {u"Text", u"FontSpecs"};
constexpr std::uint32_t kMTypes2385[] = {0xa, 0xffff8209, 0x806};
constexpr RsxString kMNames2385[] = {u"WildcardString"};
constexpr std::uint32_t kMTypes2386[] = {0xa, 0xffff8209, 0x806, 0x806, 0x806, 0x806, 0x886, 0x886};
constexpr RsxString kMNames2386[] = {
    u"Server", u"FilePath", u"ViewName", u"Fieldname", u"Fieldname2", u"Properties",
};
constexpr std::uint32_t kMTypes2387[] = {0xa, 0xffff8209, 0x806, 0x886, 0x886, 0x886, 0x886, 0x886};
constexpr RsxString kMNames2387[] = {
    u"RepIdOrURL", u"ViewUNID", u"NoteUNID", u"PopupText", u"ServerHint", u"AnchorText",
};
constexpr std::uint32_t kMTypes2388[] = {0xa, 0xffff8209, 0x886};
constexpr RsxString kMNames2388[] = {u"WildcardString"};
constexpr std::uint32_t kMTypes2389[] = {0xa, 0xffff8209};
constexpr std::uint32_t kMTypes2390[] = {0xa, 0xffff8209, 0x881};
constexpr RsxString kMNames2390[] = {u"ExcludeURLs"};
constexpr std::uint32_t kMTypes2391[] = {0xa, 0xffff8209};
constexpr std::uint32_t kMTypes2392[] = {0xa, 0xffff8209, 0x806, 0x806, 0x886};
constexpr RsxString kMNames2392[] = {u"Target", u"ReplaceWith", u"Include_Filter"};
constexpr std::uint32_t kMTypes2393[] = {0xa, 0xffff8209, 0x886, 0x886, 0x886, 0x886};
constexpr RsxString kMNames2393[] = {u"Top", u"Bottom", u"Left", u"Right"};
constexpr std::uint32_t kMTypes2394[] = {0xa, 0xffff8209, 0x806};
constexpr RsxString kMNames2394[] = {u"Color"};
constexpr std::uint32_t kMTypes2395[] = {0xa, 0xffff8209, 0x806, 0x806, 0x886};
constexpr RsxString kMNames2395[] = {u"SubDef", u"Text", u"FontSpecs"};
constexpr std::uint32_t kMTypes2396[] = {0xa, 0xffff8209, 0x806, 0x881, 0x881};
constexpr RsxString kMNames2396[] = {u"SortBy", u"NumericSort", u"ReverseSort"};
constexpr std::uint32_t kMTypes2397[] = {0xa, 0xffff8209, 0x801, 0x881, 0x881, 0x881, 0x886};
constexpr RsxString kMNames2397[] = {
    u"Row", u"SkipTitle", u"NumericSort", u"ReverseSort", u"Properties",
};
constexpr std::uint32_t kMTypes2398[] = {0xa, 0xffff8209, 0x806};
constexpr RsxString kMNames2398[] = {u"MatchString"};
constexpr std::uint32_t kMTypes2399[] = {0xa, 0xffff8209, 0x806, 0x886};
constexpr RsxString kMNames2399[] = {u"Target", u"IncludeFilter"};
constexpr std::uint32_t kMTypes2400[] = {0xa, 0xffff8209, 0x806};
constexpr RsxString kMNames2400[] = {u"Definition"};
constexpr std::uint32_t kMTypes2401[] = {0xa, 0xffff8209, 0x806};
constexpr RsxString kMNames2401[] = {u"PropertyName"};
constexpr std::uint32_t kMTypes2402[] = {0xa, 0xffff8209};
constexpr std::uint32_t kMTypes2403[] = {0x38209, 0xffff8209, 0x881};
constexpr RsxString kMNames2403[] = {u"InsideChunkFlag"};
constexpr std::uint32_t kMTypes2404[] = {0xa, 0xffff8209, 0x806, 0x886, 0x886};
constexpr RsxString kMNames2404[] = {u"Title", u"FontSpecs", u"FontColor"};
constexpr std::uint32_t kMTypes2405[] = {0x801, 0xffff8209, 0x801, 0x801, 0x801, 0x801};
constexpr RsxString kMNames2405[] = {u"Top", u"Left", u"Bottom", u"Right"};
constexpr std::uint32_t kMTypes2406[] = {0xa, 0xffff8209};
constexpr std::uint32_t kMTypes2407[] = {0x806, 0xffff8209, 0x806};
constexpr RsxString kMNames2407[] = {u"BorderEdge"};
constexpr std::uint32_t kMTypes2409[] = {0xa, 0xffff8209};
constexpr std::uint32_t kMTypes2410[] = {0xa, 0xffff8209};
constexpr std::uint32_t kMTypes2411[] = {
    0xa, 0xffff8209, 0x806, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886,
};
constexpr RsxString kMNames2411[] = {
    u"Fieldname", u"FieldType", u"EditType", u"DefaultFormula", u"InputTranslation",
    u"InputValidation", u"FontSpecs", u"Choices", u"Description", u"Properties",
};
constexpr std::uint32_t kMTypes2412[] = {0xa, 0xffff8209, 0x806, 0x806, 0x886, 0x881, 0x881};
constexpr RsxString kMNames2412[] = {
    u"PropertyName", u"ToValue", u"FromValue", u"ToFlags", u"FromFlags",
};
constexpr std::uint32_t kMTypes2413[] = {0xa, 0xffff8209, 0x806};
constexpr RsxString kMNames2413[] = {u"TableProperties"};
constexpr std::uint32_t kMTypes2414[] = {0x6, 0xffff8209, 0x886};
constexpr RsxString kMNames2414[] = {u"PropertyName"};
constexpr std::uint32_t kMTypes2415[] = {
    0xa, 0xffff8209, 0x806, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886,
};
constexpr RsxString kMNames2415[] = {
    u"Fieldname", u"FieldType", u"EditType", u"DefaultFormula", u"InputTranslation",
    u"InputValidation", u"FontSpecs", u"Choices", u"Description", u"Properties",
};
constexpr std::uint32_t kMTypes2416[] = {0xa, 0xffff8209, 0x886};
constexpr RsxString kMNames2416[] = {u"FieldSpec"};
constexpr std::uint32_t kMTypes2417[] = {0x1, 0xffff8209, 0x806, 0x886, 0x886};
constexpr RsxString kMNames2417[] = {u"ParagraphStyle", u"FontSpecs", u"HideFormula"};
constexpr std::uint32_t kMTypes2418[] = {0x806, 0xffff8209, 0x806};
constexpr RsxString kMNames2418[] = {u"SubDef"};
constexpr std::uint32_t kMTypes2419[] = {0x806, 0xffff8209, 0x886, 0x886, 0x886, 0x886, 0x880};
constexpr RsxString kMNames2419[] = {
    u"Definition", u"XML_type", u"Properties", u"Reserved1", u"Reserved2",
};
constexpr std::uint32_t kMTypes2420[] = {
    0xa, 0xffff8209, 0x802, 0x806, 0x806, 0x806, 0x806, 0x801, 0x801, 0x801, 0x886, 0x886,
};
constexpr std::uint32_t kMTypes2421[] = {0x806, 0xffff8209, 0x806, 0x886};
constexpr RsxString kMNames2421[] = {u"Tagname", u"TargetType"};
constexpr std::uint32_t kMTypes2422[] = {0xa, 0xffff8209, 0x806, 0x806, 0x886};
constexpr RsxString kMNames2422[] = {u"Tagname", u"Value", u"TargetType"};
constexpr std::uint32_t kMTypes2423[] = {0xa, 0xffff8209, 0x806, 0x806, 0x886, 0x886};
constexpr RsxString kMNames2423[] = {u"HotspotType", u"Value", u"Properties", u"Title"};
constexpr std::uint32_t kMTypes2424[] = {0xa, 0xffff8209, 0x806, 0x806, 0x886};
constexpr RsxString kMNames2424[] = {u"ResourceType", u"ResourceName", u"Properties"};
constexpr std::uint32_t kMTypes2425[] = {0xa, 0xffff8209, 0x806, 0x806, 0x886, 0x886};
constexpr RsxString kMNames2425[] = {u"HotspotType", u"Value", u"Properties", u"Title"};
constexpr std::uint32_t kMTypes2426[] = {0xa, 0xffff8209, 0x806, 0x806, 0x886};
constexpr RsxString kMNames2426[] = {u"ResourceType", u"ResourceName", u"Properties"};
constexpr std::uint32_t kMTypes2427[] = {0x38209, 0xffff8209, 0x881, 0x886, 0x886, 0x886};
constexpr RsxString kMNames2427[] = {u"InsideChunkFlag", u"Text", u"MatchRules", u"MatchFont"};
constexpr std::uint32_t kMTypes2428[] = {0xa, 0xffff8209, 0x806, 0x806, 0x886};
constexpr RsxString kMNames2428[] = {u"ResourceType", u"ResourceName", u"Properties"};
constexpr std::uint32_t kMTypes2429[] = {0x1, 0xffff8209, 0x806, 0x886, 0x886};
constexpr RsxString kMNames2429[] = {u"ParagraphStyle", u"FontSpecs", u"HideFormula"};
constexpr std::uint32_t kMTypes2430[] = {0xa, 0xffff8209, 0x886};
constexpr RsxString kMNames2430[] = {u"FieldSpec"};
constexpr std::uint32_t kMTypes2431[] = {0x806, 0xffff8209, 0x886, 0x886, 0x886, 0x886, 0x880};
constexpr RsxString kMNames2431[] = {
    u"Definition", u"HTMLType", u"Properties", u"Reserved1", u"Reserved2",
};
constexpr std::uint32_t kMTypes2432[] = {0x801, 0xffff8209};
constexpr std::uint32_t kMTypes2433[] = {0x806, 0xffff8209, 0x886, 0x886};
constexpr RsxString kMNames2433[] = {u"Source", u"Properties"};
constexpr std::uint32_t kMTypes2434[] = {0x806, 0xffff8209, 0x886, 0x886};
constexpr RsxString kMNames2434[] = {u"Source", u"Properties"};
constexpr std::uint32_t kMTypes2435[] = {0x802, 0xffff8209, 0x806};
constexpr RsxString kMNames2435[] = {u"TargetType"};
constexpr std::uint32_t kMTypes2436[] = {0x6, 0xffff8209, 0x806, 0x886};
constexpr RsxString kMNames2436[] = {u"TargetType", u"PropertyName"};
constexpr std::uint32_t kMTypes2437[] = {0xa, 0xffff8209, 0x806, 0x806};
constexpr RsxString kMNames2437[] = {u"TargetType", u"Properties"};
constexpr std::uint32_t kMTypes2438[] = {0xa, 0xffff8209, 0x806, 0x806, 0x886};
constexpr RsxString kMNames2438[] = {u"ImageType", u"Value", u"Properties"};
constexpr std::uint32_t kMTypes2439[] = {0xa, 0xffff8209, 0x806, 0x806, 0x886};
constexpr RsxString kMNames2439[] = {u"ImageType", u"Value", u"Properties"};
constexpr std::uint32_t kMTypes2440[] = {0xa, 0xffff8209, 0x800, 0x886, 0x886, 0x886, 0x886};
constexpr RsxString kMNames2440[] = {
    u"ServerOrRTItem", u"FilePath", u"NoteID", u"Fieldname", u"HeaderFragment",
};
constexpr std::uint32_t kMTypes2441[] = {0xa, 0xffff8209, 0x800, 0x886, 0x886, 0x886, 0x886};
constexpr RsxString kMNames2441[] = {
    u"ServerOrRTItem", u"FilePath", u"NoteID", u"Fieldname", u"HeaderFragment",
};
constexpr std::uint32_t kMTypes2442[] = {
    0xa, 0xffff8209, 0x806, 0x806, 0x806, 0x806, 0x801, 0x886, 0x886, 0x886,
};
constexpr RsxString kMNames2442[] = {
    u"Top", u"Left", u"Height", u"Width", u"ZIndex", u"Properties", u"ParagraphStyle",
    u"HideFormula",
};
constexpr std::uint32_t kMTypes2443[] = {
    0xa, 0xffff8209, 0x806, 0x806, 0x806, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886,
    0x886, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886,
    0x886, 0x886,
};
constexpr RsxString kMNames2443[] = {
    u"Server", u"FilePath", u"ViewName", u"Selection", u"TableProperties", u"Col1", u"Col2",
    u"Col3", u"Col4", u"Col5", u"Col6", u"Col7", u"Col8", u"Col9", u"Col10", u"Col11",
    u"Col12", u"Col13", u"Col14", u"Col15", u"Col16", u"Col17", u"Col18", u"Col19", u"Col20",
};
constexpr std::uint32_t kMTypes2444[] = {0x38209, 0xffff8209, 0x801, 0x806, 0x886, 0x886, 0x886};
constexpr RsxString kMNames2444[] = {
    u"InsideChunkFlag", u"TargetType", u"MatchStr", u"MatchRules", u"MatchAdditional",
};
constexpr std::uint32_t kMTypes2445[] = {
    0xa, 0xffff8209, 0x806, 0x806, 0x806, 0x806, 0x801, 0x886, 0x886, 0x886,
};
constexpr RsxString kMNames2445[] = {
    u"Top", u"Left", u"Height", u"Width", u"ZIndex", u"Properties", u"ParagraphStyle",
    u"HideFormula",
};
constexpr std::uint32_t kMTypes2446[] = {
    0xa, 0xffff8209, 0x806, 0x806, 0x806, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886,
    0x886, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886, 0x886,
    0x886, 0x886,
};
constexpr RsxString kMNames2446[] = {
    u"Server", u"FilePath", u"ViewName", u"Selection", u"TableProperties", u"Col1", u"Col2",
    u"Col3", u"Col4", u"Col5", u"Col6", u"Col7", u"Col8", u"Col9", u"Col10", u"Col11",
    u"Col12", u"Col13", u"Col14", u"Col15", u"Col16", u"Col17", u"Col18", u"Col19", u"Col20",
};
constexpr std::uint32_t kMTypes2447[] = {0xa, 0xffff8209, 0x806, 0x806, 0x886, 0x886};
constexpr RsxString kMNames2447[] = {u"HotspotType", u"Value", u"Properties", u"Coordinates"};
constexpr std::uint32_t kMTypes2448[] = {0xa, 0xffff8209, 0x806, 0x806, 0x886};
constexpr RsxString kMNames2448[] = {u"SourceType", u"Source", u"Properties"};
constexpr std::uint32_t kMTypes2449[] = {0xa, 0xffff8209, 0x806, 0x806, 0x886};
constexpr RsxString kMNames2449[] = {u"SourceType", u"Source", u"Properties"};
constexpr std::uint32_t kMTypes2801[] = {0xa, 0xffff8209, 0x806, 0x806, 0x806, 0x806, 0x886, 0x886};
constexpr RsxString kMNames2801[] = {
    u"Server", u"FilePath", u"ViewName", u"Fieldname", u"Fieldname2", u"Properties",
};
constexpr std::uint32_t kMTypes2802[] = {0xa, 0xffff8209, 0x806, 0x806, 0x806, 0x806, 0x886, 0x886};
constexpr RsxString kMNames2802[] = {
    u"Server", u"FilePath", u"ViewName", u"Fieldname", u"Reserved", u"Properties",
};
constexpr std::uint32_t kMTypes2803[] = {0xa, 0xffff8209, 0x806, 0x806, 0x806, 0x806, 0x886, 0x886};
constexpr RsxString kMNames2803[] = {
    u"Server", u"FilePath", u"ViewName", u"Fieldname", u"Fieldname2", u"Properties",
};
constexpr std::uint32_t kMTypes2804[] = {
    0x806, 0xffff8209, 0x806, 0x806, 0x806, 0x806, 0x886, 0x886,
};
constexpr RsxString kMNames2804[] = {
    u"Server", u"FilePath", u"ViewName", u"Fieldname", u"Fieldname2", u"Properties",
};
constexpr std::uint32_t kMTypes2805[] = {0xa, 0xffff8209, 0x806, 0x806, 0x806, 0x806, 0x886, 0x886};
constexpr RsxString kMNames2805[] = {
    u"Server", u"FilePath", u"ViewName", u"Fieldname", u"Fieldname2", u"Properties",
};
constexpr std::uint32_t kMTypes2806[] = {0xa, 0xffff8209, 0x806, 0x806, 0x806, 0x806, 0x886, 0x886};
constexpr RsxString kMNames2806[] = {
    u"Server", u"FilePath", u"ViewName", u"Fieldname", u"Fieldname2", u"Properties",
};
constexpr std::uint32_t kMTypes2807[] = {0xa, 0xffff8209, 0x886};
constexpr RsxString kMNames2807[] = {u"Properties"};
constexpr std::uint32_t kMTypes2808[] = {0xa, 0xffff8209, 0x806};
constexpr RsxString kMNames2808[] = {u"Name"};
constexpr std::uint32_t kMTypes2809[] = {0xa, 0xffff8209, 0x806};
constexpr RsxString kMNames2809[] = {u"Name"};
constexpr std::uint32_t kMTypes2810[] = {0xa, 0xffff8209, 0x806};
constexpr RsxString kMNames2810[] = {u"Name"};
constexpr std::uint32_t kMTypes2811[] = {0xa, 0xffff8209, 0x806};
constexpr RsxString kMNames2811[] = {u"Name"};
constexpr std::uint32_t kMTypes2812[] = {0xa, 0xffff8209, 0x806, 0x886, 0x886};
constexpr RsxString kMNames2812[] = {u"Pathname", u"DisplayFileName", u"Properties"};
constexpr std::uint32_t kMTypes2813[] = {0xa, 0xffff8209, 0x806, 0x886, 0x886};
constexpr RsxString kMNames2813[] = {u"Pathname", u"DisplayFileName", u"Properties"};
constexpr std::uint32_t kMTypes2814[] = {0xa, 0xffff8209, 0x886};
constexpr RsxString kMNames2814[] = {u"Properties"};
constexpr std::uint32_t kMTypes2815[] = {0xa, 0xffff8209, 0x886, 0x886};
constexpr RsxString kMNames2815[] = {u"DisplayFileName", u"Properties"};
constexpr std::uint32_t kMTypes2816[] = {0xa, 0xffff8209, 0x806, 0x806, 0x806, 0x806, 0x886, 0x886};
constexpr RsxString kMNames2816[] = {
    u"Server", u"FilePath", u"ViewName", u"Fieldname", u"Formula", u"Properties",
};
constexpr std::uint32_t kMTypes2817[] = {0xa, 0xffff8209, 0x806, 0x886, 0x886};
constexpr RsxString kMNames2817[] = {u"RegularExpression", u"Pattern", u"Properties"};
constexpr std::uint32_t kMTypes2818[] = {0x806, 0xffff8209, 0x806, 0x806, 0x886};
constexpr RsxString kMNames2818[] = {u"RegularExpression", u"KeywordPattern", u"Properties"};
constexpr std::uint32_t kMTypes2819[] = {0xa, 0xffff8209, 0x806, 0x806, 0x886};
constexpr RsxString kMNames2819[] = {u"RegularExpression", u"URLPattern", u"Properties"};
constexpr std::uint32_t kMTypes2820[] = {0xa, 0xffff8209, 0x806, 0x806, 0x886};
constexpr RsxString kMNames2820[] = {u"RegularExpression", u"PopupPattern", u"Properties"};
constexpr std::uint32_t kMTypes2821[] = {0xa, 0xffff8209, 0x806, 0x806, 0x886};
constexpr RsxString kMNames2821[] = {u"RegularExpression", u"ReplacementPattern", u"Properties"};
constexpr std::uint32_t kMTypes2822[] = {0x801, 0xffff8209, 0x801, 0x886};
constexpr RsxString kMNames2822[] = {u"Mode", u"Properties"};
constexpr std::uint32_t kMTypes2823[] = {0x801, 0xffff8209, 0x801, 0x886};
constexpr RsxString kMNames2823[] = {u"Mode", u"Properties"};
constexpr std::uint32_t kMTypes2824[] = {0xa, 0xffff8209, 0x806, 0x886, 0x886, 0x886};
constexpr RsxString kMNames2824[] = {
    u"ISOLanguage", u"LanguageStyleName", u"MatchISOLanguage", u"MatchLanguageStyleName",
};
constexpr std::uint32_t kMTypes2825[] = {0x806, 0xffff8209, 0x882, 0x886, 0x886};
constexpr RsxString kMNames2825[] = {u"ApproximateBufferMaximum", u"ObjectToEncode", u"Encoding"};
constexpr std::uint32_t kMTypes2826[] = {0x6, 0xffff8209, 0x806, 0x886};
constexpr RsxString kMNames2826[] = {u"Pathname", u"Properties"};
constexpr std::uint32_t kMTypes2827[] = {0xa, 0xffff8209, 0x886};
constexpr RsxString kMNames2827[] = {u"Properties"};
constexpr std::uint32_t kMTypes2828[] = {0x801, 0xffff8209, 0x801, 0x886};
constexpr RsxString kMNames2828[] = {u"Mode", u"Properties"};
constexpr std::uint32_t kMTypes2829[] = {0xa, 0xffff8209, 0x802, 0x886, 0x886};
constexpr RsxString kMNames2829[] = {u"Handle", u"RenderWithForm", u"Properties"};
constexpr std::uint32_t kMTypes2830[] = {0x806, 0xffff8209, 0x806, 0x801, 0x886};
constexpr RsxString kMNames2830[] = {u"Script", u"SaveOnFinish", u"Properties"};
constexpr std::uint32_t kMTypes2831[] = {0x806, 0xffff8209, 0x806, 0x806, 0x886, 0x886};
constexpr RsxString kMNames2831[] = {
    u"JSONDef", u"Properties", u"Col1Properties", u"Col2Properties",
};
constexpr std::uint32_t kMTypes2832[] = {0x38209, 0xffff8209, 0x28209, 0x806};
constexpr RsxString kMNames2832[] = {u"RTItem", u"Definition"};
constexpr std::uint32_t kMTypes2833[] = {0x801, 0xffff8209, 0x806, 0x806, 0x886};
constexpr RsxString kMNames2833[] = {u"JSONDef", u"Properties", u"Include_Filter"};
constexpr std::uint32_t kMTypes2834[] = {0xa, 0xffff8209, 0x806, 0x886};
constexpr RsxString kMNames2834[] = {u"Text", u"FontSpecs"};
constexpr std::uint32_t kMTypes2835[] = {0xa, 0xffff8209, 0x806, 0x886};
constexpr RsxString kMNames2835[] = {u"Text", u"FontSpecs"};
constexpr std::uint32_t kMTypes2836[] = {0xa, 0xffff8209, 0x881};
constexpr RsxString kMNames2836[] = {u"StripStyles"};
constexpr std::uint32_t kETypes2451[] = {0x806, 0x6};
constexpr RsxString kENames2451[] = {u"SourceString", u"ReplacementString"};
constexpr std::uint32_t kETypes2452[] = {0x806};
constexpr RsxString kENames2452[] = {u"Text"};
constexpr std::uint32_t kETypes2453[] = {0x806, 0x1, 0x6, 0x6, 0x6, 0x6, 0x6};
constexpr RsxString kENames2453[] = {
    u"Text", u"LinkType", u"RepIdOrURL", u"ViewUNID", u"NoteUNID", u"PopupText", u"ServerHint",
};
constexpr std::uint32_t kETypes2454[] = {0x806, 0x6, 0x6, 0x6, 0x6, 0x6, 0x6, 0x6, 0x6, 0x6, 0x6};
constexpr RsxString kENames2454[] = {
    u"Action", u"Name", u"FieldType", u"EditType", u"DefaultFormula", u"InputTranslation",
    u"InputValidation", u"FontSpecs", u"Choices", u"Description", u"Properties",
};
constexpr std::uint32_t kETypes2455[] = {0x806, 0x806, 0x6, 0x6, 0x6, 0x1};
constexpr RsxString kENames2455[] = {
    u"Tagname", u"AttrName", u"CodeType", u"Code", u"Properties", u"Continue",
};
constexpr std::uint32_t kETypes2456[] = {0x806, 0x6, 0x6};
constexpr RsxString kENames2456[] = {u"ExportType", u"Pathname", u"URL"};

constexpr std::uint32_t kChunkPropertyIds[] = {
    2301, 2302, 2303, 2304, 2305, 2306, 2307, 2308, 2309, 2310, 2311, 2312, 2313, 2314, 2315,
    2337, 2316, 2317, 2318, 2319, 2320, 2321, 2338, 2339, 2322, 2340, 2323, 2341, 2324, 2325,
    2326, 2327, 2328, 2329, 2330, 2331, 2332, 2333, 2334, 2335, 2342, 2343, 2344, 2345, 2346,
    2347, 2348, 2601, 2602, 2603, 2604, 2605, 2606, 2607, 2608, 2609, 2610, 2611, 2612, 2613,
    2614, 2615, 2616, 2617, 2618, 2619, 2620, 2621, 2622, 2623, 2624, 2625, 2626, 2627, 2628,
    2629, 2630, 2631, 2632, 2644, 2645, 2646, 2647, 2648, 2649, 2650, 2651, 2652, 2653, 2654,
    2655, 2656, 2657, 2658, 2659, 2336,
};
constexpr RsxPropertyRecord kChunkProperties[] = {
    {{"ActionFormula"}, 2301, 0x806, 0x0},
    {{"AnchorText"}, 2302, 0x806, 0x0},
    {{"ButtonText"}, 2303, 0x806, 0x0},
    {{"ContainsSomething"}, 2304, 0x801, 0x10000},
    {{"ContainsText"}, 2305, 0x801, 0x10000},
    {{"Definition"}, 2306, 0x806, 0x10000},
    {{"EventRetshort1"}, 2307, 0x801, 0x0},
    {{"EventRetShort2"}, 2308, 0x801, 0x0},
    {{"EventretString1"}, 2309, 0x806, 0x0},
    {{"EventretString2"}, 2310, 0x806, 0x0},
    {{"EventRetString3"}, 2311, 0x806, 0x0},
    {{"EventRetstring4"}, 2312, 0x806, 0x0},
    {{"EventRetString5"}, 2313, 0x806, 0x0},
    {{"EventretString6"}, 2314, 0x806, 0x0},
    {{"Exists"}, 2315, 0x801, 0x10000},
    {{"FileName"}, 2337, 0x806, 0x10000},
    {{"FirstRecord"}, 2316, 0x802, 0x10000},
    {{"Font"}, 2317, 0x806, 0x0},
    {{"FontColor"}, 2318, 0x806, 0x0},
    {{"FontFace"}, 2319, 0x806, 0x0},
    {{"HotSpotBorder"}, 2320, 0x801, 0x0},
    {{"LastRecord"}, 2321, 0x802, 0x10000},
    {{"LinkAnchorText"}, 2338, 0x806, 0x0},
    {{"LinkHintServer"}, 2339, 0x806, 0x0},
    {{"LinkNoteUNID"}, 2322, 0x806, 0x0},
    {{"LinkPopupText"}, 2340, 0x806, 0x0},
    {{"LinkReplicaID"}, 2323, 0x806, 0x0},
    {{"LinkURL"}, 2341, 0x806, 0x0},
    {{"LinkViewUNID"}, 2324, 0x806, 0x0},
    {{"NamedType"}, 2325, 0x806, 0x10000},
    {{"OLEFileName"}, 2326, 0x806, 0x10000},
    {{"ParagraphStyle"}, 2327, 0x806, 0x0},
    {{"PointSize"}, 2328, 0x801, 0x0},
    {{"PopUpText"}, 2329, 0x806, 0x0},
    {{"RecordType"}, 2330, 0x802, 0x10000},
    {{"SectionTitle"}, 2331, 0x806, 0x0},
    {{"Text"}, 2332, 0x806, 0x0},
    {{"TextAttributes"}, 2333, 0x806, 0x0},
    {{"TextWildcards"}, 2334, 0x801, 0x0},
    {{"UnzoomedDefinition"}, 2335, 0x806, 0x10000},
    {{"HideFormula"}, 2342, 0x806, 0x0},
    {{"PABID"}, 2343, 0x802, 0x10000},
    {{"StyleName"}, 2344, 0x806, 0x10000},
    {{"GraphicHeight"}, 2345, 0x803, 0x0},
    {{"GraphicWidth"}, 2346, 0x803, 0x0},
    {{"TableFitToWindow"}, 2347, 0x801, 0x0},
    {{"TargetType"}, 2348, 0x806, 0x10000},
    {{"CellIsMerged"}, 2601, 0x801, 0x10000},
    {{"TargetColumn"}, 2602, 0x801, 0x10000},
    {{"TargetRow"}, 2603, 0x801, 0x10000},
    {{"MaxRightMargin"}, 2604, 0x803, 0x10000},
    {{"MinLeftMargin"}, 2605, 0x803, 0x10000},
    {{"CellColor"}, 2606, 0x806, 0x0},
    {{"ImageInPixels"}, 2607, 0x801, 0x0},
    {{"RowLabel"}, 2608, 0x806, 0x0},
    {{"TargetFrame"}, 2609, 0x806, 0x0},
    {{"UnformattedText"}, 2610, 0x806, 0x0},
    {{"CaseSensitive"}, 2611, 0x801, 0x0},
    {{"PassthruHTML"}, 2612, 0x801, 0x0},
    {{"SearchWordBoundaries"}, 2613, 0x801, 0x0},
    {{"SimpleParagraphStyle"}, 2614, 0x806, 0x0},
    {{"InsideHotspot"}, 2615, 0x801, 0x10000},
    {{"SetImpliedProperties"}, 2616, 0x801, 0x0},
    {{"GraphicFormat"}, 2617, 0x806, 0x10000},
    {{"GraphicOffset"}, 2618, 0x806, 0x10000},
    {{"Graphicratio"}, 2619, 0x803, 0x10000},
    {{"GraphicUnit"}, 2620, 0x806, 0x10000},
    {{"OriginalFileName"}, 2621, 0x806, 0x10000},
    {{"AccentSensitive"}, 2622, 0x801, 0x0},
    {{"TargetNth"}, 2623, 0x802, 0x10000},
    {{"GraphicContentID"}, 2624, 0x806, 0x10000},
    {{"ClientJavaScript"}, 2625, 0x806, 0x0},
    {{"WebJavaScript"}, 2626, 0x806, 0x0},
    {{"FileCreated"}, 2627, 0x800, 0x10000},
    {{"FileModified"}, 2628, 0x800, 0x10000},
    {{"FileSize"}, 2629, 0x802, 0x10000},
    {{"GraphicStorage"}, 2630, 0x806, 0x0},
    {{"CompressedFileSize"}, 2631, 0x802, 0x10000},
    {{"RegularExpression"}, 2632, 0x801, 0x0},
    {{"ComplexText"}, 2644, 0x801, 0x10000},
    {{"LanguageTag"}, 2645, 0x806, 0x0},
    {{"LanguageStyle"}, 2646, 0x806, 0x0},
    {{"OnlyAttachments"}, 2647, 0x801, 0x10000},
    {{"GraphicMD5"}, 2648, 0x806, 0x10000},
    {{"AttachmentMD5"}, 2649, 0x806, 0x10000},
    {{"TextMD5"}, 2650, 0x806, 0x10000},
    {{"RichTextMD5"}, 2651, 0x806, 0x10000},
    {{"TextLen"}, 2652, 0x802, 0x10000},
    {{"RichTextLen"}, 2653, 0x802, 0x10000},
    {{"FileCompression"}, 2654, 0x806, 0x10000},
    {{"GraphicLen"}, 2655, 0x802, 0x10000},
    {{"Resourcename"}, 2656, 0x806, 0x10000},
    {{"SubformName"}, 2657, 0x806, 0x10000},
    {{"ParagraphType"}, 2658, 0x806, 0x10000},
    {{"ListType"}, 2659, 0x806, 0x10000},
    {{"RTItem"}, 2336, 0x28209, 0x0},
};
constexpr std::uint32_t kChunkMethodIds[] = {
    2350, 2351, 2352, 2353, 2354, 2355, 2356, 2357, 2358, 2359, 2360, 2361, 2362, 2363, 2364,
    2365, 2366, 2367, 2368, 2369, 2370, 2371, 2372, 2373, 2374, 2375, 2376, 2377, 2378, 2379,
    2380, 2381, 2382, 2383, 2384, 2385, 2386, 2387, 2388, 2389, 2390, 2391, 2392, 2393, 2394,
    2395, 2396, 2397, 2398, 2399, 2400, 2401, 2402, 2403, 2404, 2405, 2406, 2407, 2409, 2410,
    2411, 2412, 2413, 2414, 2415, 2416, 2417, 2418, 2419, 2420, 2421, 2422, 2423, 2424, 2425,
    2426, 2427, 2428, 2429, 2430, 2431, 2432, 2433, 2434, 2435, 2436, 2437, 2438, 2439, 2440,
    2441, 2442, 2443, 2444, 2445, 2446, 2447, 2448, 2449, 2801, 2802, 2803, 2804, 2805, 2806,
    2807, 2808, 2809, 2810, 2811, 2812, 2813, 2814, 2815, 2816, 2817, 2818, 2819, 2820, 2821,
    2822, 2823, 2824, 2825, 2826, 2827, 2828, 2829, 2830, 2831, 2832, 2833, 2834, 2835, 2836,
};
constexpr RsxMemberRecord kChunkMethods[] = {
    {{"New"}, 2350, kMTypes2350, nullptr, 0x300001},
    {{"AppendAnchor"}, 2351, kMTypes2351, kMNames2351, 0x200002},
    {{"AppendImportFile"}, 2352, kMTypes2352, kMNames2352, 0x200003},
    {{"AppendLink"}, 2353, kMTypes2353, kMNames2353, 0x200008},
    {{"AppendNewLines"}, 2354, kMTypes2354, kMNames2354, 0x200003},
    {{"AppendRow"}, 2355, kMTypes2355, kMNames2355, 0x200017},
    {{"AppendRTChunk"}, 2356, kMTypes2356, kMNames2356, 0x200003},
    {{"AppendRTItem"}, 2357, kMTypes2357, kMNames2357, 0x200005},
    {{"AppendSubformBody"}, 2358, kMTypes2358, kMNames2358, 0x200002},
    {{"AppendTable"}, 2359, kMTypes2359, kMNames2359, 0x200018},
    {{"AppendTabs"}, 2360, kMTypes2360, kMNames2360, 0x200002},
    {{"AppendText"}, 2361, kMTypes2361, kMNames2361, 0x200003},
    {{"ChangeDoclinks"}, 2362, kMTypes2362, kMNames2362, 0x20000d},
    {{"ChangeFont"}, 2363, kMTypes2363, kMNames2363, 0x200004},
    {{"ChangeParagraph"}, 2364, kMTypes2364, kMNames2364, 0x200004},
    {{"DefineSubChunk"}, 2365, kMTypes2365, kMNames2365, 0x200003},
    {{"Remove"}, 2366, kMTypes2366, nullptr, 0x200001},
    {{"ExportGraphic"}, 2367, kMTypes2367, kMNames2367, 0x200003},
    {{"FontInUse"}, 2368, kMTypes2368, kMNames2368, 0x200002},
    {{"GetNextTarget"}, 2369, kMTypes2369, nullptr, 0x200001},
    {{"GetPreviousTarget"}, 2370, kMTypes2370, nullptr, 0x200001},
    {{"GetTextValue"}, 2371, kMTypes2371, kMNames2371, 0x200002},
    {{"Highlight"}, 2372, kMTypes2372, kMNames2372, 0x200002},
    {{"HighlightText"}, 2373, kMTypes2373, kMNames2373, 0x200002},
    {{"InsertAnchor"}, 2374, kMTypes2374, kMNames2374, 0x200002},
    {{"InsertImportFile"}, 2375, kMTypes2375, kMNames2375, 0x200003},
    {{"InsertLink"}, 2376, kMTypes2376, kMNames2376, 0x200008},
    {{"InsertNewLines"}, 2377, kMTypes2377, kMNames2377, 0x200003},
    {{"InsertRow"}, 2378, kMTypes2378, kMNames2378, 0x200017},
    {{"InsertRTChunk"}, 2379, kMTypes2379, kMNames2379, 0x200003},
    {{"InsertRTItem"}, 2380, kMTypes2380, kMNames2380, 0x200005},
    {{"InsertSubformBody"}, 2381, kMTypes2381, kMNames2381, 0x200002},
    {{"InsertTable"}, 2382, kMTypes2382, kMNames2382, 0x200018},
    {{"InsertTabs"}, 2383, kMTypes2383, kMNames2383, 0x200002},
    {{"InsertText"}, 2384, kMTypes2384, kMNames2384, 0x200003},
    {{"LinkByData"}, 2385, kMTypes2385, kMNames2385, 0x200002},
    {{"LinkMatching"}, 2386, kMTypes2386, kMNames2386, 0x200007},
    {{"MakeLink"}, 2387, kMTypes2387, kMNames2387, 0x200007},
    {{"MakeLinkByData"}, 2388, kMTypes2388, kMNames2388, 0x200002},
    {{"RemoveHotspots"}, 2389, kMTypes2389, nullptr, 0x200001},
    {{"RemoveLinks"}, 2390, kMTypes2390, kMNames2390, 0x200002},
    {{"RemoveSections"}, 2391, kMTypes2391, nullptr, 0x200001},
    {{"ReplaceText"}, 2392, kMTypes2392, kMNames2392, 0x200004},
    {{"SetCellBorders"}, 2393, kMTypes2393, kMNames2393, 0x200005},
    {{"SetCellColor"}, 2394, kMTypes2394, kMNames2394, 0x200002},
    {{"SetTextValue"}, 2395, kMTypes2395, kMNames2395, 0x200004},
    {{"Sort"}, 2396, kMTypes2396, kMNames2396, 0x200004},
    {{"SortByRow"}, 2397, kMTypes2397, kMNames2397, 0x200006},
    {{"UserActOnText"}, 2398, kMTypes2398, kMNames2398, 0x200002},
    {{"UserReplaceText"}, 2399, kMTypes2399, kMNames2399, 0x200003},
    {{"ZoomIn"}, 2400, kMTypes2400, kMNames2400, 0x200002},
    {{"ZoomOnProperty"}, 2401, kMTypes2401, kMNames2401, 0x80200002},
    {{"ZoomOut"}, 2402, kMTypes2402, nullptr, 0x200001},
    {{"GetNextChunk"}, 2403, kMTypes2403, kMNames2403, 0x200002},
    {{"MakeSection"}, 2404, kMTypes2404, kMNames2404, 0x200004},
    {{"MergeCells"}, 2405, kMTypes2405, kMNames2405, 0x200005},
    {{"SplitCells"}, 2406, kMTypes2406, nullptr, 0x200001},
    {{"GetCellBorder"}, 2407, kMTypes2407, kMNames2407, 0x200002},
    {{"AppendPageBreak"}, 2409, kMTypes2409, nullptr, 0x200001},
    {{"InsertPageBreak"}, 2410, kMTypes2410, nullptr, 0x200001},
    {{"AppendField"}, 2411, kMTypes2411, kMNames2411, 0x20000b},
    {{"ChangeProperty"}, 2412, kMTypes2412, kMNames2412, 0x200006},
    {{"ChangeTable"}, 2413, kMTypes2413, kMNames2413, 0x200002},
    {{"GetTableProperties"}, 2414, kMTypes2414, kMNames2414, 0x200002},
    {{"InsertField"}, 2415, kMTypes2415, kMNames2415, 0x20000b},
    {{"UserModifyField"}, 2416, kMTypes2416, kMNames2416, 0x200002},
    {{"AppendParagraph"}, 2417, kMTypes2417, kMNames2417, 0x200004},
    {{"GetUnformattedText"}, 2418, kMTypes2418, kMNames2418, 0x200002},
    {{"GenerateXML"}, 2419, kMTypes2419, kMNames2419, 0x200006},
    {{"GenerateXXX"}, 2420, kMTypes2420, nullptr, 0x8020000b},
    {{"GetHTMLValue"}, 2421, kMTypes2421, kMNames2421, 0x200003},
    {{"SetHTMLValue"}, 2422, kMTypes2422, kMNames2422, 0x200004},
    {{"AppendHotspot"}, 2423, kMTypes2423, kMNames2423, 0x200005},
    {{"AppendResource"}, 2424, kMTypes2424, kMNames2424, 0x200004},
    {{"InsertHotspot"}, 2425, kMTypes2425, kMNames2425, 0x80200005},
    {{"InsertResource"}, 2426, kMTypes2426, kMNames2426, 0x200004},
    {{"FindTextChunk"}, 2427, kMTypes2427, kMNames2427, 0x200005},
    {{"ChangeResource"}, 2428, kMTypes2428, kMNames2428, 0x200004},
    {{"InsertParagraph"}, 2429, kMTypes2429, kMNames2429, 0x200004},
    {{"RemoveFields"}, 2430, kMTypes2430, kMNames2430, 0x200002},
    {{"GenerateHTML"}, 2431, kMTypes2431, kMNames2431, 0x200006},
    {{"GetLastTarget"}, 2432, kMTypes2432, nullptr, 0x200001},
    {{"AppendXML"}, 2433, kMTypes2433, kMNames2433, 0x80200003},
    {{"InsertXML"}, 2434, kMTypes2434, kMNames2434, 0x80200003},
    {{"GetCount"}, 2435, kMTypes2435, kMNames2435, 0x200002},
    {{"GetTargetProperties"}, 2436, kMTypes2436, kMNames2436, 0x200003},
    {{"SetTargetProperties"}, 2437, kMTypes2437, kMNames2437, 0x200003},
    {{"AppendGraphic"}, 2438, kMTypes2438, kMNames2438, 0x200004},
    {{"InsertGraphic"}, 2439, kMTypes2439, kMNames2439, 0x200004},
    {{"AppendMimePart"}, 2440, kMTypes2440, kMNames2440, 0x200006},
    {{"InsertMimePart"}, 2441, kMTypes2441, kMNames2441, 0x200006},
    {{"AppendLayer"}, 2442, kMTypes2442, kMNames2442, 0x200009},
    {{"AppendViewAsTable"}, 2443, kMTypes2443, kMNames2443, 0x20001a},
    {{"FindNamedChunk"}, 2444, kMTypes2444, kMNames2444, 0x200006},
    {{"InsertLayer"}, 2445, kMTypes2445, kMNames2445, 0x200009},
    {{"InsertViewAsTable"}, 2446, kMTypes2446, kMNames2446, 0x20001a},
    {{"SetImageHotspot"}, 2447, kMTypes2447, kMNames2447, 0x200005},
    {{"AppendHTML"}, 2448, kMTypes2448, kMNames2448, 0x200004},
    {{"InsertHTML"}, 2449, kMTypes2449, kMNames2449, 0x200004},
    {{"AppendMatching"}, 2801, kMTypes2801, kMNames2801, 0x200007},
    {{"HighlightMatching"}, 2802, kMTypes2802, kMNames2802, 0x200007},
    {{"InsertMatching"}, 2803, kMTypes2803, kMNames2803, 0x200007},
    {{"KeywordMatching"}, 2804, kMTypes2804, kMNames2804, 0x200007},
    {{"PopupMatching"}, 2805, kMTypes2805, kMNames2805, 0x200007},
    {{"ReplaceMatching"}, 2806, kMTypes2806, kMNames2806, 0x200007},
    {{"ConvertBitmaps"}, 2807, kMTypes2807, kMNames2807, 0x200002},
    {{"AppendFormBody"}, 2808, kMTypes2808, kMNames2808, 0x200002},
    {{"AppendPageBody"}, 2809, kMTypes2809, kMNames2809, 0x200002},
    {{"InsertFormBody"}, 2810, kMTypes2810, kMNames2810, 0x200002},
    {{"InsertPageBody"}, 2811, kMTypes2811, kMNames2811, 0x200002},
    {{"AppendFileAttachment"}, 2812, kMTypes2812, kMNames2812, 0x200004},
    {{"InsertFileAttachment"}, 2813, kMTypes2813, kMNames2813, 0x200004},
    {{"RefreshAttachmentIcon"}, 2814, kMTypes2814, kMNames2814, 0x200002},
    {{"RenameAttachment"}, 2815, kMTypes2815, kMNames2815, 0x200003},
    {{"WikiMatching"}, 2816, kMTypes2816, kMNames2816, 0x200007},
    {{"RegexHighlight"}, 2817, kMTypes2817, kMNames2817, 0x200004},
    {{"RegexKeywords"}, 2818, kMTypes2818, kMNames2818, 0x200004},
    {{"RegexLink"}, 2819, kMTypes2819, kMNames2819, 0x200004},
    {{"RegexPopup"}, 2820, kMTypes2820, kMNames2820, 0x200004},
    {{"RegexReplace"}, 2821, kMTypes2821, kMNames2821, 0x200004},
    {{"FixupGraphics"}, 2822, kMTypes2822, kMNames2822, 0x200003},
    {{"VerifyGraphics"}, 2823, kMTypes2823, kMNames2823, 0x200003},
    {{"ChangeLanguage"}, 2824, kMTypes2824, kMNames2824, 0x200005},
    {{"GetEncodedValue"}, 2825, kMTypes2825, kMNames2825, 0x200004},
    {{"ExtractOLEFile"}, 2826, kMTypes2826, kMNames2826, 0x200003},
    {{"ResetGraphicDims"}, 2827, kMTypes2827, kMNames2827, 0x200002},
    {{"Fixup"}, 2828, kMTypes2828, kMNames2828, 0x80200003},
    {{"AppendRenderedNote"}, 2829, kMTypes2829, kMNames2829, 0x200004},
    {{"JSONScript"}, 2830, kMTypes2830, kMNames2830, 0x200004},
    {{"AppendFieldsWithJSON"}, 2831, kMTypes2831, kMNames2831, 0x200005},
    {{"DefineChunk"}, 2832, kMTypes2832, kMNames2832, 0x80200003},
    {{"ReplaceTextWithJSON"}, 2833, kMTypes2833, kMNames2833, 0x200004},
    {{"AppendPassthruHTML"}, 2834, kMTypes2834, kMNames2834, 0x200003},
    {{"InsertPassthruHTML"}, 2835, kMTypes2835, kMNames2835, 0x200003},
    {{"RemoveNonText"}, 2836, kMTypes2836, kMNames2836, 0x200002},
};
constexpr std::uint32_t kChunkEventIds[] = {
    2451, 2452, 2453, 2454, 2455, 2456,
};
constexpr RsxMemberRecord kChunkEvents[] = {
    {{"ActOnReplaceText"}, 2451, kETypes2451, kENames2451, 0x2},
    {{"ActOnText"}, 2452, kETypes2452, kENames2452, 0x1},
    {{"QueryLinkData"}, 2453, kETypes2453, kENames2453, 0x7},
    {{"ActOnField"}, 2454, kETypes2454, kENames2454, 0xb},
    {{"ReplaceHTMLScripting"}, 2455, kETypes2455, kENames2455, 0x6},
    {{"QueryExportNames"}, 2456, kETypes2456, kENames2456, 0x3},
};

constexpr std::uint32_t P(std::initializer_list<int> params) {
  std::uint32_t bits = 0;
  for (const int n : params) bits |= 1u << n;
  return bits;
}

constexpr std::uint32_t Range(int first, int last) {
  std::uint32_t bits = 0;
  for (int n = first; n <= last; ++n) bits |= 1u << n;
  return bits;
}

// The texts that become content: written into the item, or matched against
// its text. Type words, definitions, options, fonts and file paths are not.
constexpr ContentParams kChunkContentParams[] = {
    {2351, P({0})},           // AppendAnchor: AnchorText
    {2353, P({0, 1, 4, 5, 6})},  // AppendLink: HyperlinkText, RepIdOrURL, PopupText, ServerHint, AnchorText
    {2355, Range(2, 21)},     // AppendRow: Col1-Col20
    {2359, Range(3, 22)},     // AppendTable: Col1-Col20
    {2361, P({0})},           // AppendText: Text
    {2362, P({3, 4, 8, 9, 10, 11})},  // ChangeDoclinks: the popup, hint and anchor texts and their matches
    {2373, P({0})},           // HighlightText: Text
    {2374, P({0})},           // InsertAnchor
    {2376, P({0, 1, 4, 5, 6})},  // InsertLink
    {2378, Range(2, 21)},     // InsertRow
    {2382, Range(3, 22)},     // InsertTable
    {2384, P({0})},           // InsertText
    {2385, P({0})},           // LinkByData: WildcardString
    {2387, P({0, 3, 4, 5})},  // MakeLink: RepIdOrURL, PopupText, ServerHint, AnchorText
    {2388, P({0})},           // MakeLinkByData: WildcardString
    {2392, P({0, 1})},        // ReplaceText: Target, ReplaceWith
    {2395, P({1})},           // SetTextValue: Text
    {2398, P({0})},           // UserActOnText: MatchString
    {2399, P({0})},           // UserReplaceText: Target
    {2404, P({0})},           // MakeSection: Title
    {2411, P({3, 4, 5, 7})},  // AppendField: DefaultFormula, InputTranslation, InputValidation, Choices
    {2415, P({3, 4, 5, 7})},  // InsertField
    {2416, P({0})},           // UserModifyField: FieldSpec
    {2417, P({2})},           // AppendParagraph: HideFormula
    {2419, P({2})},           // GenerateXML: Properties
    {2423, P({1, 3})},        // AppendHotspot: Value, Title
    {2425, P({1, 3})},        // InsertHotspot
    {2427, P({1})},           // FindTextChunk: Text
    {2429, P({2})},           // InsertParagraph: HideFormula
    {2430, P({0})},           // RemoveFields: FieldSpec
    {2431, P({2})},           // GenerateHTML: Properties
    {2437, P({1})},           // SetTargetProperties: Properties
    {2442, P({7})},           // AppendLayer: HideFormula
    {2443, Range(5, 24)},     // AppendViewAsTable: Col1-Col20
    {2444, P({2})},           // FindNamedChunk: MatchStr
    {2445, P({7})},           // InsertLayer
    {2446, Range(5, 24)},     // InsertViewAsTable
    {2447, P({1, 3})},        // SetImageHotspot: Value, Coordinates
    {2812, P({1})},           // AppendFileAttachment: DisplayFileName
    {2813, P({1})},           // InsertFileAttachment
    {2834, P({0})},           // AppendPassthruHTML: Text
    {2835, P({0})},           // InsertPassthruHTML
};

}  // namespace

constinit const ClassMemberTable kChunkMembers = {
    3,
    kChunkPropertyIds,
    kChunkProperties,
    kChunkMethodIds,
    kChunkMethods,
    kChunkEventIds,
    kChunkEvents,
    kChunkContentParams,
};

}  // namespace vorta
