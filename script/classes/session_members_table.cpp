// Member table of the session class `KeldoSession` (class number 1),
// in the order the class publishes its members. Machine-transcribed data.
#include "script/classes/member_tables.h"

namespace vorta {
namespace {

constexpr std::uint32_t kMTypes1710[] = {0x18209, 0xffff8209};
constexpr std::uint32_t kMTypes1711[] = {0xa, 0xffff8209, 0x802, 0x806, 0x886};
constexpr RsxString kMNames1711[] = {u"Handle", u"FieldFilter", u"Properties"};
constexpr std::uint32_t kMTypes1712[] = {0xa, 0xffff8209, 0x806, 0x806, 0x806, 0x806, 0x806, 0x886};
constexpr RsxString kMNames1712[] = {
    u"Server", u"FilePath", u"Raziz class", u"NoteFilter", u"FieldFilter", u"Properties",
};
constexpr std::uint32_t kMTypes1713[] = {0x806, 0xffff8209, 0x806, 0x806};
constexpr RsxString kMNames1713[] = {u"Properties", u"PropertyName"};
constexpr std::uint32_t kMTypes1714[] = {0x806, 0xffff8209, 0x806, 0x806};
constexpr RsxString kMNames1714[] = {u"ODL_Filename", u"Properties"};
constexpr std::uint32_t kMTypes1715[] = {0x28209, 0xffff8209, 0x806, 0x806, 0x806, 0x886};
constexpr RsxString kMNames1715[] = {u"Server", u"FilePath", u"Form_Name", u"Properties"};
constexpr std::uint32_t kMTypes1716[] = {0x28209, 0xffff8209, 0x806, 0x806, 0x806, 0x886};
constexpr RsxString kMNames1716[] = {u"Server", u"FilePath", u"ImageResource", u"Properties"};
constexpr std::uint32_t kMTypes1717[] = {0x28209, 0xffff8209, 0x806, 0x806, 0x806, 0x886};
constexpr RsxString kMNames1717[] = {u"Server", u"FilePath", u"Page_Name", u"Properties"};
constexpr std::uint32_t kMTypes1718[] = {0x28209, 0xffff8209, 0x806, 0x806, 0x806, 0x886};
constexpr RsxString kMNames1718[] = {u"Server", u"FilePath", u"SharedField", u"Properties"};
constexpr std::uint32_t kMTypes1719[] = {0x28209, 0xffff8209, 0x806, 0x806, 0x806, 0x886};
constexpr RsxString kMNames1719[] = {u"Server", u"FilePath", u"File_Name", u"Properties"};
constexpr std::uint32_t kMTypes1720[] = {0xa, 0xffff8209, 0x806, 0x806, 0x806, 0x806, 0x886};
constexpr RsxString kMNames1720[] = {
    u"Server", u"FilePath", u"IdStr", u"FieldFilter", u"Properties",
};
constexpr std::uint32_t kMTypes1721[] = {0x28209, 0xffff8209, 0x806, 0x806, 0x806, 0x886};
constexpr RsxString kMNames1721[] = {u"Server", u"FilePath", u"File_Name", u"Properties"};
constexpr std::uint32_t kMTypes1722[] = {0x806, 0xffff8209, 0x806, 0x806};
constexpr RsxString kMNames1722[] = {u"Server", u"FilePath"};
constexpr std::uint32_t kMTypes1723[] = {0xa, 0xffff8209, 0x806, 0x806, 0x806, 0x806, 0x886};
constexpr RsxString kMNames1723[] = {
    u"Server", u"FilePath", u"Source_Type", u"Source", u"Properties",
};
constexpr std::uint32_t kMTypes1724[] = {
    0x806, 0xffff8209, 0x806, 0x806, 0x806, 0x806, 0x801, 0x886,
};
constexpr RsxString kMNames1724[] = {
    u"Server", u"FilePath", u"UNID", u"Script", u"SaveOnFinish", u"Properties",
};
constexpr std::uint32_t kMTypes1725[] = {0x802, 0xffff8209, 0x806, 0x806, 0x806, 0x806, 0x886};
constexpr RsxString kMNames1725[] = {
    u"Server", u"FilePath", u"Source_Type", u"Source", u"Properties",
};
constexpr std::uint32_t kMTypes1726[] = {
    0x801, 0xffff8209, 0x806, 0x806, 0x806, 0x806, 0x806, 0x886,
};
constexpr RsxString kMNames1726[] = {
    u"Server", u"FilePath", u"ViewName", u"Source_Type", u"Source", u"Properties",
};
constexpr std::uint32_t kMTypes1727[] = {
    0x802, 0xffff8209, 0x806, 0x806, 0x806, 0x4, 0x4, 0x4, 0x4, 0x886,
};
constexpr RsxString kMNames1727[] = {
    u"SourceType", u"Source", u"Item", u"Sum", u"Average", u"Maximum", u"Minimum",
    u"Properties",
};
constexpr std::uint32_t kMTypes1728[] = {
    0x801, 0xffff8209, 0x802, 0x806, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2,
    0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2,
};
constexpr RsxString kMNames1728[] = {
    u"Handle", u"Properties", u"Doclinks", u"CellBorders", u"TabbedTables", u"HorizontalRules",
    u"StoredForm", u"LayoutRegions", u"HotspotButtons", u"HotspotText", u"ImagePadding",
    u"ImageBorder", u"TableBorder", u"ImageResources", u"Popups", u"Highlighteds",
    u"SimpleSection", u"FancySection", u"ComputedText", u"Checkmarks", u"RadioChecks",
    u"HideFlags", u"HideFormulas", u"DeferredImages", u"CaptionTables", u"Gradients",
    u"RowHeights",
};
constexpr std::uint32_t kETypes1751[] = {0x806, 0x806, 0x1, 0x1};
constexpr RsxString kENames1751[] = {u"Action", u"Properties", u"SkipNote", u"Continue"};

constexpr std::uint32_t kSessionPropertyIds[] = {
    1701, 1702, 1703, 1704,
};
constexpr RsxPropertyRecord kSessionProperties[] = {
    {{"SystemDefinedFaces"}, 1701, 0x800, 0x10000},
    {{"Version"}, 1702, 0x803, 0x10000},
    {{"CompiledVersion"}, 1703, 0x803, 0x10000},
    {{"BatchRTItem"}, 1704, 0x28209, 0x10000},
};
constexpr std::uint32_t kSessionMethodIds[] = {
    1710, 1711, 1712, 1713, 1714, 1715, 1716, 1717, 1718, 1719, 1720, 1721, 1722, 1723, 1724,
    1725, 1726, 1727, 1728,
};
constexpr RsxMemberRecord kSessionMethods[] = {
    {{"New"}, 1710, kMTypes1710, nullptr, 0x300001},
    {{"BatchBackend"}, 1711, kMTypes1711, kMNames1711, 0x200004},
    {{"BatchProcess"}, 1712, kMTypes1712, kMNames1712, 0x80200007},
    {{"GetProperty"}, 1713, kMTypes1713, kMNames1713, 0x200003},
    {{"CreateODLFile"}, 1714, kMTypes1714, kMNames1714, 0x80200003},
    {{"CreateForm"}, 1715, kMTypes1715, kMNames1715, 0x200005},
    {{"CreateImageResource"}, 1716, kMTypes1716, kMNames1716, 0x200005},
    {{"CreatePage"}, 1717, kMTypes1717, kMNames1717, 0x200005},
    {{"CreateSharedField"}, 1718, kMTypes1718, kMNames1718, 0x200005},
    {{"CreateSubform"}, 1719, kMTypes1719, kMNames1719, 0x200005},
    {{"Batch"}, 1720, kMTypes1720, kMNames1720, 0x200006},
    {{"CreateFileResource"}, 1721, kMTypes1721, kMNames1721, 0x200005},
    {{"GetDefaultForm"}, 1722, kMTypes1722, kMNames1722, 0x200003},
    {{"UpdateWithJSON"}, 1723, kMTypes1723, kMNames1723, 0x200006},
    {{"JSONScript"}, 1724, kMTypes1724, kMNames1724, 0x200007},
    {{"AddDocsWithJSON"}, 1725, kMTypes1725, kMNames1725, 0x200006},
    {{"AddViewWithJSON"}, 1726, kMTypes1726, kMNames1726, 0x200007},
    {{"CalculateFromJSON"}, 1727, kMTypes1727, kMNames1727, 0x200009},
    {{"RenderingImproved"}, 1728, kMTypes1728, kMNames1728, 0x20001c},
};
constexpr std::uint32_t kSessionEventIds[] = {
    1751,
};
constexpr RsxMemberRecord kSessionEvents[] = {
    {{"ActOnItem"}, 1751, kETypes1751, kENames1751, 0x4},
};

}  // namespace

constinit const ClassMemberTable kSessionMembers = {
    1,
    kSessionPropertyIds,
    kSessionProperties,
    kSessionMethodIds,
    kSessionMethods,
    kSessionEventIds,
    kSessionEvents,
    {},
};

}  // namespace vorta
