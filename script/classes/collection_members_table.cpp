// Member table of the collection class `KeldoCollection` (class number 5),
// in the order the class publishes its members. Machine-transcribed data.
#include "script/classes/member_tables.h"

#include "foundation/base/member_ids.h"
#include "script/classes/class_ids.h"
#include "script/classes/member_words.h"

namespace vorta {
namespace {

using namespace member_word;
using namespace member_flags;

constexpr std::uint32_t kMTypes2851[] = {
    kCollectionObject, kSelf, kOptString, kOptString, kOptString, kOptString, kOptString,
};
constexpr std::uint32_t kMTypes2852[] = {kLong, kSelf, kString, kString, kString, kOptString};
constexpr RsxString kMNames2852[] = {u"Server", u"FilePath", u"Formula", u"Properties"};
constexpr std::uint32_t kMTypes2853[] = {kLong, kSelf, kString, kString, kString, kOptString};
constexpr RsxString kMNames2853[] = {u"Server", u"FilePath", u"SearchString", u"Properties"};
constexpr std::uint32_t kMTypes2854[] = {
    kLong, kSelf, kString, kString, kString, kOptString, kOptString,
};
constexpr RsxString kMNames2854[] = {u"Server", u"FilePath", u"ViewName", u"Key", u"Properties"};
constexpr std::uint32_t kMTypes2855[] = {kInteger, kSelf, kString, kString, kString};
constexpr RsxString kMNames2855[] = {u"Server", u"FilePath", u"IdStr"};
constexpr std::uint32_t kMTypes2856[] = {kInteger, kSelf, kLong};
constexpr RsxString kMNames2856[] = {u"Handle"};
constexpr std::uint32_t kMTypes2857[] = {kLong, kSelf, kOptString};
constexpr RsxString kMNames2857[] = {u"Properties"};
constexpr std::uint32_t kMTypes2858[] = {
    kInteger, kSelf, kString, kOptString, kOptString, kOptString,
};
constexpr RsxString kMNames2858[] = {u"Pathname", u"ItemList", u"Properties", u"LinkedItemList"};
constexpr std::uint32_t kMTypes2860[] = {
    kInteger, kSelf, kString, kOptString, kOptItemObject, kOptItemObject,
};
constexpr RsxString kMNames2860[] = {u"Filename", u"Properties", u"FrontPages", u"EndPages"};
constexpr std::uint32_t kMTypes2861[] = {
    kInteger, kSelf, kString, kString, kOptString, kOptItemObject, kOptItemObject,
};
constexpr RsxString kMNames2861[] = {
    u"Filename", u"HTML_Type", u"Properties", u"FrontPages", u"EndPages",
};
constexpr std::uint32_t kMTypes2862[] = {
    kInteger, kSelf, kString, kOptString, kOptString, kOptString,
};
constexpr RsxString kMNames2862[] = {u"Pathname", u"ItemList", u"Properties", u"LinkedItemList"};
constexpr std::uint32_t kMTypes2859[] = {
    kInteger, kSelf, kString, kString, kString, kString, kOptItemObject, kOptItemObject,
};
constexpr RsxString kMNames2859[] = {
    u"Filename", u"HTMLHeaders", u"Properties", u"HTMLProperties", u"FrontPages", u"EndPages",
};
constexpr std::uint32_t kMTypes2863[] = {
    kInteger, kSelf, kString, kString, kString, kString, kOptItemObject, kOptItemObject,
};
constexpr RsxString kMNames2863[] = {
    u"Filename", u"HTMLHeaders", u"Properties", u"HTMLProperties", u"FrontPages", u"EndPages",
};
constexpr std::uint32_t kMTypes2864[] = {kString, kSelf, kOptString, kOptString, kOptString};
constexpr RsxString kMNames2864[] = {u"ItemList", u"Properties", u"LinkedItemList"};
constexpr std::uint32_t kMTypes2865[] = {
    kString, kSelf, kString, kOptString, kOptItemObject, kOptItemObject,
};
constexpr RsxString kMNames2865[] = {u"HTMLType", u"Properties", u"FrontPages", u"EndPages"};
constexpr std::uint32_t kMTypes2866[] = {kString, kSelf, kOptString, kOptString, kOptString};
constexpr RsxString kMNames2866[] = {u"ItemList", u"Properties", u"LinkedItemList"};
constexpr std::uint32_t kMTypes2867[] = {
    kString, kSelf, kString, kString, kString, kOptItemObject, kOptItemObject,
};
constexpr RsxString kMNames2867[] = {
    u"HTMLHeaders", u"Properties", u"HTMLProperties", u"FrontPages", u"EndPages",
};
constexpr std::uint32_t kMTypes2868[] = {
    kInteger, kSelf, kOptString, kOptString, kOptString, kOptString,
};
constexpr RsxString kMNames2868[] = {u"Title", u"Category", u"Category2", u"Properties"};
constexpr std::uint32_t kMTypes2869[] = {
    kInteger, kSelf, kString, kOptString, kOptString, kOptString,
};
constexpr RsxString kMNames2869[] = {u"Pathname", u"ItemList", u"Properties", u"LinkedItemList"};
constexpr std::uint32_t kMTypes2870[] = {kString, kSelf, kOptString, kOptString, kOptString};
constexpr RsxString kMNames2870[] = {u"ItemList", u"Properties", u"LinkedItemList"};
constexpr std::uint32_t kMTypes2871[] = {kString, kSelf, kString, kOptString, kOptString};
constexpr RsxString kMNames2871[] = {u"UNID", u"ItemList", u"Properties"};
constexpr std::uint32_t kMTypes2872[] = {kString, kSelf, kOptString, kOptString};
constexpr RsxString kMNames2872[] = {u"ItemList", u"Properties"};
constexpr std::uint32_t kMTypes2873[] = {kString, kSelf, kString, kOptString, kOptString};
constexpr RsxString kMNames2873[] = {u"UNID", u"ItemList", u"Properties"};
constexpr std::uint32_t kMTypes2874[] = {
    kLong, kSelf, kString, kRefLong, kRefLong, kRefLong, kRefLong, kRefLong, kRefLong, kRefLong,
    kRefLong, kRefLong, kRefLong, kRefLong, kRefLong, kRefLong, kRefLong, kRefLong, kRefLong,
    kRefLong, kRefLong, kRefLong, kRefLong, kRefLong, kRefLong, kRefLong, kRefLong, kRefLong,
};
constexpr RsxString kMNames2874[] = {
    u"Properties", u"Doclinks", u"CellBorders", u"TabbedTables", u"HorizontalRules",
    u"StoredForm", u"LayoutRegions", u"HotspotButtons", u"HotspotText", u"ImagePadding",
    u"ImageBorder", u"TableBorder", u"ImageResources", u"Popups", u"Highlighteds",
    u"SimpleSection", u"FancySection", u"ComputedText", u"Checkmarks", u"RadioChecks",
    u"HideFlags", u"HideFormulas", u"DeferredImages", u"CaptionTables", u"Gradientss",
    u"RowHeights",
};
constexpr std::uint32_t kMTypes2875[] = {
    kInteger, kSelf, kString, kString, kString, kOptString, kOptString,
};
constexpr RsxString kMNames2875[] = {
    u"Pathname", u"ViewName", u"HTML_Type", u"ItemList", u"Properties",
};
constexpr std::uint32_t kETypes2891[] = {kItemObject};
constexpr RsxString kENames2891[] = {u"ItemResult"};
constexpr std::uint32_t kETypes2892[] = {kString};
constexpr RsxString kENames2892[] = {u"Text"};
constexpr std::uint32_t kETypes2893[] = {
    kString, kRefInteger, kRefString, kRefString, kRefString, kRefString, kRefString,
};
constexpr RsxString kENames2893[] = {
    u"HyperlinkText", u"LinkType", u"RepIdOrURL", u"ViewUNID", u"NoteUNID", u"PopupText",
    u"ServerHint",
};
constexpr std::uint32_t kETypes2894[] = {kString, kRefString, kRefString};
constexpr RsxString kENames2894[] = {u"ExportType", u"Pathname", u"URL"};

constexpr RsxPropertyRecord kCollectionProperties[] = {
    {{"Count"}, collection_member::kCount, kLong, kPropertyBit0},
    {{"MaxToAdd"}, collection_member::kMaxToAdd, kLong, kReadWrite},
    {{"SkipInitial"}, collection_member::kSkipInitial, kLong, kReadWrite},
    {{"MaxDocs"}, collection_member::kMaxDocs, kLong, kReadWrite},
    {{"EntriesProcessed"}, collection_member::kEntriesProcessed, kLong, kPropertyBit0},
};
constexpr auto kCollectionPropertyIds = IdsOf(kCollectionProperties);
constexpr RsxMemberRecord kCollectionMethods[] = {
    {{"New"}, collection_member::kNew, kMTypes2851, nullptr, New(5)},
    {{"AddByFormula"}, collection_member::kAddByFormula, kMTypes2852, kMNames2852, Method(4)},
    {{"AddByFTSearch"}, collection_member::kAddByFTSEarch, kMTypes2853, kMNames2853, Method(4)},
    {{"AddByView"}, collection_member::kAddByView, kMTypes2854, kMNames2854, Method(5)},
    {{"AddDoc"}, collection_member::kAddDoc, kMTypes2855, kMNames2855, Method(3)},
    {{"AddDocBackend"}, collection_member::kAddDocBackend, kMTypes2856, kMNames2856, Method(1)},
    {{"AddLinked"}, collection_member::kAddLinked, kMTypes2857, kMNames2857, Method(1)},
    {{"ExportToCSV"}, collection_member::kExportToCSV, kMTypes2858, kMNames2858, Method(4)},
    {{"ExportToEPub"}, collection_member::kExportToEPub, kMTypes2860, kMNames2860, Method(4)},
    {{"ExportToHTML"}, collection_member::kExportToHTML, kMTypes2861, kMNames2861, Method(5)},
    {{"ExportToJSON"}, collection_member::kExportToJSON, kMTypes2862, kMNames2862, Method(4)},
    {{"ExportToEML"}, collection_member::kExportToMailArchive, kMTypes2859, kMNames2859, Method(6)},
    {{"ExportToMHT"}, collection_member::kExportToWebArchive, kMTypes2863, kMNames2863, Method(6)},
    {{"GenerateCSV"}, collection_member::kGenerateCSV, kMTypes2864, kMNames2864, Method(3)},
    {{"GenerateHTML"}, collection_member::kGenerateHTML, kMTypes2865, kMNames2865, Method(4)},
    {{"GenerateJSON"}, collection_member::kGenerateJSON, kMTypes2866, kMNames2866, Method(3)},
    {{"GenerateMHT"}, collection_member::kGenerateWebArchive, kMTypes2867, kMNames2867, MarkedMethod(5)},
    {{"SortCollection"}, collection_member::kSortCollection, kMTypes2868, kMNames2868, Method(4)},
    {{"ExportToXML"}, collection_member::kExportToXML, kMTypes2869, kMNames2869, Method(4)},
    {{"GenerateXML"}, collection_member::kGenerateXML, kMTypes2870, kMNames2870, Method(3)},
    {{"GetDocByUNID"}, collection_member::kGetDocByUNID, kMTypes2871, kMNames2871, Method(3)},
    {{"GetFirstDoc"}, collection_member::kGetFirstDoc, kMTypes2872, kMNames2872, Method(2)},
    {{"GetNextDoc"}, collection_member::kGetNextDoc, kMTypes2873, kMNames2873, Method(3)},
    {{"RenderingImproved"}, collection_member::kRenderingImproved, kMTypes2874, kMNames2874, Method(26)},
    {{"ExportAsView"}, collection_member::kExportAsView, kMTypes2875, kMNames2875, Method(5)},
};
constexpr auto kCollectionMethodIds = IdsOf(kCollectionMethods);
constexpr RsxMemberRecord kCollectionEvents[] = {
    {{"ActOnResult"}, collection_member::kActOnResult, kETypes2891, kENames2891, Event(1)},
    {{"ActOnText"}, collection_member::kActOnText, kETypes2892, kENames2892, Event(1)},
    {{"QueryLinkData"}, collection_member::kQueryLinkData, kETypes2893, kENames2893, Event(7)},
    {{"QueryExportNames"}, collection_member::kQueryExportNames, kETypes2894, kENames2894, Event(3)},
};
constexpr auto kCollectionEventIds = IdsOf(kCollectionEvents);

// The option strings of the exports, generators and document methods,
// which the engines read in the platform set; and the view key, which is
// compared with the documents' stored values. A selection formula stays in
// the host set, as a view's title does: the search takes either into the
// platform's set once.
constexpr ContentParams kCollectionContentParams[] = {
    {collection_member::kAddByView, 1u << 3},                      // Key
    {collection_member::kExportToCSV, 1u << 2},                    // Properties
    {collection_member::kExportToMailArchive, 1u << 2 | 1u << 3},  // ExportToEML: Properties, HTMLProperties
    {collection_member::kExportToEPub, 1u << 1},                   // Properties
    {collection_member::kExportToHTML, 1u << 2},                   // Properties
    {collection_member::kExportToJSON, 1u << 2},                   // Properties
    {collection_member::kExportToWebArchive, 1u << 2 | 1u << 3},   // ExportToMHT: Properties, HTMLProperties
    {collection_member::kGenerateCSV, 1u << 1},                    // Properties
    {collection_member::kGenerateHTML, 1u << 1},                   // Properties
    {collection_member::kGenerateJSON, 1u << 1},                   // Properties
    {collection_member::kGenerateWebArchive, 1u << 1 | 1u << 2},   // GenerateMHT: Properties, HTMLProperties
    {collection_member::kExportToXML, 1u << 2},                    // Properties
    {collection_member::kGenerateXML, 1u << 1},                    // Properties
    {collection_member::kGetDocByUNID, 1u << 2},                   // Properties
    {collection_member::kGetFirstDoc, 1u << 1},                    // Properties
    {collection_member::kGetNextDoc, 1u << 2},                     // Properties
    {collection_member::kExportAsView, 1u << 4},                   // Properties
};

}  // namespace

constinit const ClassMemberTable kCollectionMembers = {
    class_number::kCollection,
    kCollectionPropertyIds,
    kCollectionProperties,
    kCollectionMethodIds,
    kCollectionMethods,
    kCollectionEventIds,
    kCollectionEvents,
    kCollectionContentParams,
};

}  // namespace vorta
