// Member table of the collection class `KeldoCollection` (class number 5),
// in the order the class publishes its members. Machine-transcribed data.
#include "script/classes/member_tables.h"

namespace vorta {
namespace {

constexpr std::uint32_t kMTypes2851[] = {0x58209, 0xffff8209, 0x886, 0x886, 0x886, 0x886, 0x886};
constexpr std::uint32_t kMTypes2852[] = {0x802, 0xffff8209, 0x806, 0x806, 0x806, 0x886};
constexpr RsxString kMNames2852[] = {u"Server", u"FilePath", u"Formula", u"Properties"};
constexpr std::uint32_t kMTypes2853[] = {0x802, 0xffff8209, 0x806, 0x806, 0x806, 0x886};
constexpr RsxString kMNames2853[] = {u"Server", u"FilePath", u"SearchString", u"Properties"};
constexpr std::uint32_t kMTypes2854[] = {0x802, 0xffff8209, 0x806, 0x806, 0x806, 0x886, 0x886};
constexpr RsxString kMNames2854[] = {u"Server", u"FilePath", u"ViewName", u"Key", u"Properties"};
constexpr std::uint32_t kMTypes2855[] = {0x801, 0xffff8209, 0x806, 0x806, 0x806};
constexpr RsxString kMNames2855[] = {u"Server", u"FilePath", u"IdStr"};
constexpr std::uint32_t kMTypes2856[] = {0x801, 0xffff8209, 0x802};
constexpr RsxString kMNames2856[] = {u"Handle"};
constexpr std::uint32_t kMTypes2857[] = {0x802, 0xffff8209, 0x886};
constexpr RsxString kMNames2857[] = {u"Properties"};
constexpr std::uint32_t kMTypes2858[] = {0x801, 0xffff8209, 0x806, 0x886, 0x886, 0x886};
constexpr RsxString kMNames2858[] = {u"Pathname", u"ItemList", u"Properties", u"LinkedItemList"};
constexpr std::uint32_t kMTypes2860[] = {0x801, 0xffff8209, 0x806, 0x886, 0x28289, 0x28289};
constexpr RsxString kMNames2860[] = {u"Filename", u"Properties", u"FrontPages", u"EndPages"};
constexpr std::uint32_t kMTypes2861[] = {0x801, 0xffff8209, 0x806, 0x806, 0x886, 0x28289, 0x28289};
constexpr RsxString kMNames2861[] = {
    u"Filename", u"HTML_Type", u"Properties", u"FrontPages", u"EndPages",
};
constexpr std::uint32_t kMTypes2862[] = {0x801, 0xffff8209, 0x806, 0x886, 0x886, 0x886};
constexpr RsxString kMNames2862[] = {u"Pathname", u"ItemList", u"Properties", u"LinkedItemList"};
constexpr std::uint32_t kMTypes2859[] = {
    0x801, 0xffff8209, 0x806, 0x806, 0x806, 0x806, 0x28289, 0x28289,
};
constexpr RsxString kMNames2859[] = {
    u"Filename", u"HTMLHeaders", u"Properties", u"HTMLProperties", u"FrontPages", u"EndPages",
};
constexpr std::uint32_t kMTypes2863[] = {
    0x801, 0xffff8209, 0x806, 0x806, 0x806, 0x806, 0x28289, 0x28289,
};
constexpr RsxString kMNames2863[] = {
    u"Filename", u"HTMLHeaders", u"Properties", u"HTMLProperties", u"FrontPages", u"EndPages",
};
constexpr std::uint32_t kMTypes2864[] = {0x806, 0xffff8209, 0x886, 0x886, 0x886};
constexpr RsxString kMNames2864[] = {u"ItemList", u"Properties", u"LinkedItemList"};
constexpr std::uint32_t kMTypes2865[] = {0x806, 0xffff8209, 0x806, 0x886, 0x28289, 0x28289};
constexpr RsxString kMNames2865[] = {u"HTMLType", u"Properties", u"FrontPages", u"EndPages"};
constexpr std::uint32_t kMTypes2866[] = {0x806, 0xffff8209, 0x886, 0x886, 0x886};
constexpr RsxString kMNames2866[] = {u"ItemList", u"Properties", u"LinkedItemList"};
constexpr std::uint32_t kMTypes2867[] = {0x806, 0xffff8209, 0x806, 0x806, 0x806, 0x28289, 0x28289};
constexpr RsxString kMNames2867[] = {
    u"HTMLHeaders", u"Properties", u"HTMLProperties", u"FrontPages", u"EndPages",
};
constexpr std::uint32_t kMTypes2868[] = {0x801, 0xffff8209, 0x886, 0x886, 0x886, 0x886};
constexpr RsxString kMNames2868[] = {u"Title", u"Category", u"Category2", u"Properties"};
constexpr std::uint32_t kMTypes2869[] = {0x801, 0xffff8209, 0x806, 0x886, 0x886, 0x886};
constexpr RsxString kMNames2869[] = {u"Pathname", u"ItemList", u"Properties", u"LinkedItemList"};
constexpr std::uint32_t kMTypes2870[] = {0x806, 0xffff8209, 0x886, 0x886, 0x886};
constexpr RsxString kMNames2870[] = {u"ItemList", u"Properties", u"LinkedItemList"};
constexpr std::uint32_t kMTypes2871[] = {0x806, 0xffff8209, 0x806, 0x886, 0x886};
constexpr RsxString kMNames2871[] = {u"UNID", u"ItemList", u"Properties"};
constexpr std::uint32_t kMTypes2872[] = {0x806, 0xffff8209, 0x886, 0x886};
constexpr RsxString kMNames2872[] = {u"ItemList", u"Properties"};
constexpr std::uint32_t kMTypes2873[] = {0x806, 0xffff8209, 0x806, 0x886, 0x886};
constexpr RsxString kMNames2873[] = {u"UNID", u"ItemList", u"Properties"};
constexpr std::uint32_t kMTypes2874[] = {
    0x802, 0xffff8209, 0x806, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2,
    0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2,
};
constexpr RsxString kMNames2874[] = {
    u"Properties", u"Doclinks", u"CellBorders", u"TabbedTables", u"HorizontalRules",
    u"StoredForm", u"LayoutRegions", u"HotspotButtons", u"HotspotText", u"ImagePadding",
    u"ImageBorder", u"TableBorder", u"ImageResources", u"Popups", u"Highlighteds",
    u"SimpleSection", u"FancySection", u"ComputedText", u"Checkmarks", u"RadioChecks",
    u"HideFlags", u"HideFormulas", u"DeferredImages", u"CaptionTables", u"Gradientss",
    u"RowHeights",
};
constexpr std::uint32_t kMTypes2875[] = {0x801, 0xffff8209, 0x806, 0x806, 0x806, 0x886, 0x886};
constexpr RsxString kMNames2875[] = {
    u"Pathname", u"ViewName", u"HTML_Type", u"ItemList", u"Properties",
};
constexpr std::uint32_t kETypes2891[] = {0x28209};
constexpr RsxString kENames2891[] = {u"ItemResult"};
constexpr std::uint32_t kETypes2892[] = {0x806};
constexpr RsxString kENames2892[] = {u"Text"};
constexpr std::uint32_t kETypes2893[] = {0x806, 0x1, 0x6, 0x6, 0x6, 0x6, 0x6};
constexpr RsxString kENames2893[] = {
    u"HyperlinkText", u"LinkType", u"RepIdOrURL", u"ViewUNID", u"NoteUNID", u"PopupText",
    u"ServerHint",
};
constexpr std::uint32_t kETypes2894[] = {0x806, 0x6, 0x6};
constexpr RsxString kENames2894[] = {u"ExportType", u"Pathname", u"URL"};

constexpr std::uint32_t kCollectionPropertyIds[] = {
    2841, 2842, 2843, 2844, 2845,
};
constexpr RsxPropertyRecord kCollectionProperties[] = {
    {{"Count"}, 2841, 0x802, 0x1},
    {{"MaxToAdd"}, 2842, 0x802, 0x0},
    {{"SkipInitial"}, 2843, 0x802, 0x0},
    {{"MaxDocs"}, 2844, 0x802, 0x0},
    {{"EntriesProcessed"}, 2845, 0x802, 0x1},
};
constexpr std::uint32_t kCollectionMethodIds[] = {
    2851, 2852, 2853, 2854, 2855, 2856, 2857, 2858, 2860, 2861, 2862, 2859, 2863, 2864, 2865,
    2866, 2867, 2868, 2869, 2870, 2871, 2872, 2873, 2874, 2875,
};
constexpr RsxMemberRecord kCollectionMethods[] = {
    {{"New"}, 2851, kMTypes2851, nullptr, 0x300006},
    {{"AddByFormula"}, 2852, kMTypes2852, kMNames2852, 0x200005},
    {{"AddByFTSearch"}, 2853, kMTypes2853, kMNames2853, 0x200005},
    {{"AddByView"}, 2854, kMTypes2854, kMNames2854, 0x200006},
    {{"AddDoc"}, 2855, kMTypes2855, kMNames2855, 0x200004},
    {{"AddDocBackend"}, 2856, kMTypes2856, kMNames2856, 0x200002},
    {{"AddLinked"}, 2857, kMTypes2857, kMNames2857, 0x200002},
    {{"ExportToCSV"}, 2858, kMTypes2858, kMNames2858, 0x200005},
    {{"ExportToEPub"}, 2860, kMTypes2860, kMNames2860, 0x200005},
    {{"ExportToHTML"}, 2861, kMTypes2861, kMNames2861, 0x200006},
    {{"ExportToJSON"}, 2862, kMTypes2862, kMNames2862, 0x200005},
    {{"ExportToEML"}, 2859, kMTypes2859, kMNames2859, 0x200007},
    {{"ExportToMHT"}, 2863, kMTypes2863, kMNames2863, 0x200007},
    {{"GenerateCSV"}, 2864, kMTypes2864, kMNames2864, 0x200004},
    {{"GenerateHTML"}, 2865, kMTypes2865, kMNames2865, 0x200005},
    {{"GenerateJSON"}, 2866, kMTypes2866, kMNames2866, 0x200004},
    {{"GenerateMHT"}, 2867, kMTypes2867, kMNames2867, 0x80200006},
    {{"SortCollection"}, 2868, kMTypes2868, kMNames2868, 0x200005},
    {{"ExportToXML"}, 2869, kMTypes2869, kMNames2869, 0x200005},
    {{"GenerateXML"}, 2870, kMTypes2870, kMNames2870, 0x200004},
    {{"GetDocByUNID"}, 2871, kMTypes2871, kMNames2871, 0x200004},
    {{"GetFirstDoc"}, 2872, kMTypes2872, kMNames2872, 0x200003},
    {{"GetNextDoc"}, 2873, kMTypes2873, kMNames2873, 0x200004},
    {{"RenderingImproved"}, 2874, kMTypes2874, kMNames2874, 0x20001b},
    {{"ExportAsView"}, 2875, kMTypes2875, kMNames2875, 0x200006},
};
constexpr std::uint32_t kCollectionEventIds[] = {
    2891, 2892, 2893, 2894,
};
constexpr RsxMemberRecord kCollectionEvents[] = {
    {{"ActOnResult"}, 2891, kETypes2891, kENames2891, 0x1},
    {{"ActOnText"}, 2892, kETypes2892, kENames2892, 0x1},
    {{"QueryLinkData"}, 2893, kETypes2893, kENames2893, 0x7},
    {{"QueryExportNames"}, 2894, kETypes2894, kENames2894, 0x3},
};

// The option strings of the exports, generators and document methods,
// which the engines read in the platform set; and the selection formula and
// the view key, which are compared with the documents' stored values.
constexpr ContentParams kCollectionContentParams[] = {
    {2852, 1u << 2},           // AddByFormula: Formula
    {2854, 1u << 3},           // AddByView: Key
    {2858, 1u << 2},           // ExportToCSV: Properties
    {2859, 1u << 2 | 1u << 3}, // ExportToEML: Properties, HTMLProperties
    {2860, 1u << 1},           // ExportToEPub: Properties
    {2861, 1u << 2},           // ExportToHTML: Properties
    {2862, 1u << 2},           // ExportToJSON: Properties
    {2863, 1u << 2 | 1u << 3}, // ExportToMHT: Properties, HTMLProperties
    {2864, 1u << 1},           // GenerateCSV: Properties
    {2865, 1u << 1},           // GenerateHTML: Properties
    {2866, 1u << 1},           // GenerateJSON: Properties
    {2867, 1u << 1 | 1u << 2}, // GenerateMHT: Properties, HTMLProperties
    {2869, 1u << 2},           // ExportToXML: Properties
    {2870, 1u << 1},           // GenerateXML: Properties
    {2871, 1u << 2},           // GetDocByUNID: Properties
    {2872, 1u << 1},           // GetFirstDoc: Properties
    {2873, 1u << 2},           // GetNextDoc: Properties
    {2875, 1u << 4},           // ExportAsView: Properties
};

}  // namespace

constinit const ClassMemberTable kCollectionMembers = {
    5,
    kCollectionPropertyIds,
    kCollectionProperties,
    kCollectionMethodIds,
    kCollectionMethods,
    kCollectionEventIds,
    kCollectionEvents,
    kCollectionContentParams,
};

}  // namespace vorta
