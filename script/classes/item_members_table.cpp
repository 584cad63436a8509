// Member table of the rich-text item class `KeldoRTItem` (class number 2),
// in the order the class publishes its members. Machine-transcribed data.
#include "script/classes/member_tables.h"

namespace vorta {
namespace {

constexpr std::uint32_t kMTypes2101[] = {0x28209, 0xffff8209};
constexpr std::uint32_t kMTypes2102[] = {0xa, 0xffff8209, 0x806, 0x806, 0x806, 0x806, 0x881, 0x886};
constexpr RsxString kMNames2102[] = {
    u"Server", u"FilePath", u"IdStr", u"Fieldname", u"CreateFlag", u"Properties",
};
constexpr std::uint32_t kMTypes2103[] = {0xa, 0xffff8209, 0x802, 0x806, 0x881, 0x886};
constexpr RsxString kMNames2103[] = {u"Handle", u"Fieldname", u"CreateFlag", u"Properties"};
constexpr std::uint32_t kMTypes2104[] = {0xa, 0xffff8209, 0x806, 0x806, 0x806, 0x886, 0x886};
constexpr RsxString kMNames2104[] = {u"Server", u"FilePath", u"Name", u"ClonedName", u"Properties"};
constexpr std::uint32_t kMTypes2105[] = {0xa, 0xffff8209, 0x806, 0x806, 0x806, 0x806, 0x881};
constexpr RsxString kMNames2105[] = {
    u"Server", u"FilePath", u"IdStr", u"Fieldname", u"OverwriteFlag",
};
constexpr std::uint32_t kMTypes2106[] = {0xa, 0xffff8209, 0x802, 0x806, 0x881};
constexpr RsxString kMNames2106[] = {u"Handle", u"Fieldname", u"Overwrite_Flag"};
constexpr std::uint32_t kMTypes2107[] = {0xa, 0xffff8209, 0x806, 0x806, 0x806, 0x806, 0x881};
constexpr RsxString kMNames2107[] = {
    u"Server", u"FilePath", u"IdStr", u"Fieldname", u"Overwrite_Flag",
};
constexpr std::uint32_t kMTypes2108[] = {0xa, 0xffff8209, 0x802, 0x806, 0x881};
constexpr RsxString kMNames2108[] = {u"Handle", u"Fieldname", u"OverwriteFlag"};
constexpr std::uint32_t kMTypes2109[] = {0x38209, 0xffff8209, 0x806, 0x886};
constexpr RsxString kMNames2109[] = {u"Definition", u"NamedType"};
constexpr std::uint32_t kMTypes2110[] = {0xa, 0xffff8209, 0x806, 0x886, 0x886};
constexpr RsxString kMNames2110[] = {u"Font_Name", u"Family", u"Pitch"};
constexpr std::uint32_t kMTypes2111[] = {0xa, 0xffff8209, 0x806, 0x806, 0x886};
constexpr RsxString kMNames2111[] = {u"Name", u"Definition", u"NamedType"};
constexpr std::uint32_t kMTypes2112[] = {0xa, 0xffff8209, 0x806, 0x886};
constexpr RsxString kMNames2112[] = {u"Pathname", u"FormatOverride"};
constexpr std::uint32_t kMTypes2113[] = {0xa, 0xffff8209, 0x881};
constexpr RsxString kMNames2113[] = {u"AllowMalformed"};
constexpr std::uint32_t kMTypes2114[] = {0xa, 0xffff8209, 0x806, 0x886, 0x886};
constexpr RsxString kMNames2114[] = {u"Text", u"Font", u"FontName"};
constexpr std::uint32_t kMTypes2115[] = {0xa, 0xffff8209, 0x806, 0x886, 0x886};
constexpr RsxString kMNames2115[] = {u"Text", u"Font", u"FontName"};
constexpr std::uint32_t kMTypes2116[] = {0xa, 0xffff8209, 0x806, 0x806, 0x806, 0x886, 0x886};
constexpr RsxString kMNames2116[] = {u"Server", u"FilePath", u"Name", u"ClonedName", u"Properties"};
constexpr std::uint32_t kMTypes2117[] = {0xa, 0xffff8209, 0x806, 0x806, 0x806, 0x886, 0x886};
constexpr RsxString kMNames2117[] = {u"Server", u"FilePath", u"Name", u"ClonedName", u"Properties"};
constexpr std::uint32_t kMTypes2118[] = {0xa, 0xffff8209};
constexpr std::uint32_t kMTypes2119[] = {0xa, 0xffff8209, 0x806, 0x806, 0x806, 0x886, 0x886};
constexpr RsxString kMNames2119[] = {
    u"Server", u"FilePath", u"ImageName", u"ClonedName", u"Properties",
};
constexpr std::uint32_t kMTypes2120[] = {0xa, 0xffff8209};
constexpr std::uint32_t kMTypes2121[] = {0xa, 0xffff8209, 0x806, 0x806, 0x806, 0x806};
constexpr RsxString kMNames2121[] = {u"StyleSpecs", u"Properties", u"StartString", u"EndString"};
constexpr std::uint32_t kMTypes2122[] = {0xa, 0xffff8209, 0x806, 0x806, 0x806, 0x886, 0x886};
constexpr RsxString kMNames2122[] = {
    u"Server", u"FilePath", u"Fieldname", u"ClonedName", u"Properties",
};
constexpr std::uint32_t kMTypes2123[] = {0xa, 0xffff8209, 0x806, 0x806, 0x806};
constexpr RsxString kMNames2123[] = {u"Fieldname", u"Headers", u"Properties"};
constexpr std::uint32_t kMTypes2124[] = {0xa, 0xffff8209, 0x806, 0x806, 0x806, 0x806, 0x881, 0x886};
constexpr RsxString kMNames2124[] = {
    u"Server", u"FilePath", u"IdStr", u"Fieldname", u"OverwriteFlag", u"ImportFile",
};
constexpr std::uint32_t kMTypes2125[] = {0xa, 0xffff8209, 0x802, 0x806, 0x881, 0x886};
constexpr RsxString kMNames2125[] = {u"Handle", u"Fieldname", u"OverwriteFlag", u"ImportFile"};
constexpr std::uint32_t kMTypes2126[] = {0x1, 0xffff8209, 0x806, 0x806};
constexpr RsxString kMNames2126[] = {u"Value", u"Properties"};
constexpr std::uint32_t kMTypes2127[] = {0x1, 0xffff8209, 0x806};
constexpr RsxString kMNames2127[] = {u"Properties"};
constexpr std::uint32_t kMTypes2128[] = {0xa, 0xffff8209, 0x806, 0x806, 0x806, 0x806, 0x806};
constexpr RsxString kMNames2128[] = {
    u"Fieldname", u"HTMLHeaders", u"TextHeaders", u"Properties", u"HTMLProperties",
};
constexpr std::uint32_t kMTypes2129[] = {0xa, 0xffff8209, 0x806, 0x806, 0x806, 0x806};
constexpr RsxString kMNames2129[] = {u"Filename", u"HTMLHeaders", u"Properties", u"HTMLProperties"};
constexpr std::uint32_t kMTypes2130[] = {0xa, 0xffff8209, 0x806, 0x806, 0x806};
constexpr RsxString kMNames2130[] = {u"Filename", u"HTMLType", u"HTMLProperties"};
constexpr std::uint32_t kMTypes2131[] = {0xa, 0xffff8209, 0x806, 0x806, 0x806, 0x886, 0x886};
constexpr RsxString kMNames2131[] = {u"Server", u"FilePath", u"Name", u"ClonedName", u"Properties"};
constexpr std::uint32_t kMTypes2132[] = {0xa, 0xffff8209, 0x806, 0x806, 0x806, 0x806, 0x881, 0x886};
constexpr RsxString kMNames2132[] = {
    u"Server", u"FilePath", u"IdStr", u"Fieldname", u"CreateFlag", u"Properties",
};
constexpr std::uint32_t kMTypes2133[] = {0xa, 0xffff8209, 0x802, 0x806, 0x881, 0x886};
constexpr RsxString kMNames2133[] = {u"Handle", u"Fieldname", u"CreateFlag", u"Properties"};
constexpr std::uint32_t kMTypes2134[] = {0x806, 0xffff8209, 0x886, 0x886, 0x886, 0x886};
constexpr RsxString kMNames2134[] = {
    u"HTMLHeaders", u"TextHeaders", u"MIMEProperties", u"HTMLProperties",
};
constexpr std::uint32_t kMTypes2135[] = {0xa, 0xffff8209, 0x806, 0x806, 0x806};
constexpr RsxString kMNames2135[] = {u"Fieldname", u"HTMLType", u"HTMLProperties"};
constexpr std::uint32_t kMTypes2136[] = {0xa, 0xffff8209, 0x806, 0x806};
constexpr RsxString kMNames2136[] = {u"Fieldname", u"HTMLProperties"};
constexpr std::uint32_t kMTypes2137[] = {0xa, 0xffff8209, 0x806, 0x806, 0x806, 0x886, 0x886};
constexpr RsxString kMNames2137[] = {
    u"Server", u"FilePath", u"ResourceName", u"ClonedName", u"Properties",
};
constexpr std::uint32_t kMTypes2138[] = {0xa, 0xffff8209, 0x806, 0x806, 0x806, 0x886, 0x886};
constexpr RsxString kMNames2138[] = {
    u"Server", u"FilePath", u"XPageName", u"ClonedName", u"Properties",
};
constexpr std::uint32_t kMTypes2139[] = {0xa, 0xffff8209, 0x806, 0x806, 0x806, 0x886, 0x886};
constexpr RsxString kMNames2139[] = {
    u"Server", u"FilePath", u"ControlName", u"ClonedName", u"Properties",
};
constexpr std::uint32_t kMTypes2140[] = {0xa, 0xffff8209, 0x806, 0x806, 0x886};
constexpr RsxString kMNames2140[] = {u"Goal", u"Properties", u"DefaultFormat"};
constexpr std::uint32_t kMTypes2141[] = {0xa, 0xffff8209, 0x806};
constexpr RsxString kMNames2141[] = {u"Properties"};
constexpr std::uint32_t kMTypes2142[] = {0xa, 0xffff8209, 0x806, 0x806, 0x806, 0x886};
constexpr RsxString kMNames2142[] = {u"Server", u"FilePath", u"ElementName", u"Properties"};
constexpr std::uint32_t kMTypes2143[] = {0x806, 0xffff8209, 0x886};
constexpr RsxString kMNames2143[] = {u"Properties"};
constexpr std::uint32_t kMTypes2144[] = {0xa, 0xffff8209, 0x806, 0x886};
constexpr RsxString kMNames2144[] = {u"Text", u"Delimiter"};
constexpr std::uint32_t kMTypes2145[] = {0xa, 0xffff8209, 0x806, 0x806, 0x806, 0x806, 0x886, 0x886};
constexpr RsxString kMNames2145[] = {
    u"Server", u"FilePath", u"Viewname", u"Fieldname", u"Fieldname2", u"Properties",
};
constexpr std::uint32_t kMTypes2146[] = {0xa, 0xffff8209, 0x806, 0x806, 0x806, 0x806};
constexpr RsxString kMNames2146[] = {u"Filename", u"HTMLHeaders", u"Properties", u"HTMLProperties"};
constexpr std::uint32_t kMTypes2147[] = {0xa, 0xffff8209, 0x806, 0x806, 0x806, 0x806};
constexpr RsxString kMNames2147[] = {u"Filename", u"HTMLHeaders", u"Properties", u"HTMLProperties"};
constexpr std::uint32_t kMTypes2148[] = {0xa, 0xffff8209, 0x806, 0x806, 0x806, 0x806};
constexpr RsxString kMNames2148[] = {u"Filename", u"HTMLHeaders", u"Properties", u"HTMLProperties"};
constexpr std::uint32_t kMTypes2149[] = {0xa, 0xffff8209, 0x806, 0x806, 0x806, 0x886, 0x886};
constexpr RsxString kMNames2149[] = {
    u"Server", u"FilePath", u"IdStr", u"FormNameOverride", u"Properties",
};
constexpr std::uint32_t kMTypes2150[] = {0xa, 0xffff8209, 0x802, 0x886, 0x886};
constexpr RsxString kMNames2150[] = {u"Handle", u"FormNameOverride", u"Properties"};
constexpr std::uint32_t kMTypes2151[] = {0xa, 0xffff8209, 0x806, 0x806, 0x806, 0x806};
constexpr RsxString kMNames2151[] = {u"Filename", u"HTMLHeaders", u"Properties", u"HTMLProperties"};
constexpr std::uint32_t kMTypes2152[] = {0xa, 0xffff8209, 0x806, 0x806, 0x886};
constexpr RsxString kMNames2152[] = {u"SourceType", u"Source", u"Properties"};
constexpr std::uint32_t kMTypes2153[] = {0x806, 0xffff8209, 0x806, 0x886};
constexpr RsxString kMNames2153[] = {u"ItemList", u"Properties"};
constexpr std::uint32_t kMTypes2154[] = {0x806, 0xffff8209, 0x806, 0x801, 0x886};
constexpr RsxString kMNames2154[] = {u"Script", u"SaveOnFinish", u"Properties"};
constexpr std::uint32_t kMTypes2155[] = {0x806, 0xffff8209, 0x806, 0x806, 0x886, 0x886};
constexpr RsxString kMNames2155[] = {
    u"Script", u"Properties", u"Col1Properties", u"Col2Properties",
};

constexpr std::uint32_t kItemPropertyIds[] = {
    1801, 1802, 1803, 1804, 1805, 1806, 1807, 1808, 1809, 1810, 1811, 1812, 1813, 1814, 1815,
    1816, 1817, 1818, 1819, 1820, 1821, 1822, 1823, 1824, 1825, 1826, 1827, 1828, 1829, 1831,
    1832, 1833, 1834, 1835, 1836, 1837, 1838, 1839, 1840, 1830,
};
constexpr RsxPropertyRecord kItemProperties[] = {
    {{"AutoMergeText"}, 1801, 0x801, 0x0},
    {{"AutoSave"}, 1802, 0x801, 0x0},
    {{"ContainerType"}, 1803, 0x801, 0x10000},
    {{"FieldName"}, 1804, 0x806, 0x10000},
    {{"FilePath"}, 1805, 0x806, 0x10000},
    {{"FontColors"}, 1806, 0x800, 0x10000},
    {{"FontFaces"}, 1807, 0x800, 0x10000},
    {{"Handle"}, 1808, 0x802, 0x10000},
    {{"HighlightFont"}, 1809, 0x806, 0x0},
    {{"HyperLinkFont"}, 1810, 0x806, 0x0},
    {{"IsConnected"}, 1811, 0x801, 0x10000},
    {{"Modified"}, 1812, 0x801, 0x0},
    {{"NoteID"}, 1813, 0x806, 0x10000},
    {{"PermanentPen"}, 1814, 0x801, 0x0},
    {{"PermanentPenFont"}, 1815, 0x806, 0x0},
    {{"Server"}, 1816, 0x806, 0x10000},
    {{"TextAttributes"}, 1817, 0x800, 0x10000},
    {{"URLFont"}, 1818, 0x806, 0x0},
    {{"DefaultTableWidth"}, 1819, 0x803, 0x0},
    {{"ForceToWindow"}, 1820, 0x801, 0x0},
    {{"CacheRecords"}, 1821, 0x801, 0x0},
    {{"ImportNativeImages"}, 1822, 0x801, 0x0},
    {{"ImportExportFile"}, 1823, 0x806, 0x0},
    {{"ActionHotspotFont"}, 1824, 0x806, 0x0},
    {{"WebQueryOpen"}, 1825, 0x806, 0x0},
    {{"WebQuerySave"}, 1826, 0x806, 0x0},
    {{"SuppressMessages"}, 1827, 0x801, 0x0},
    {{"CacheLinkMatching"}, 1828, 0x801, 0x0},
    {{"WindowTitle"}, 1829, 0x806, 0x0},
    {{"PopUpFont"}, 1831, 0x806, 0x0},
    {{"ClientPreference"}, 1832, 0x806, 0x0},
    {{"AutoDecrypt"}, 1833, 0x801, 0x0},
    {{"HTMLHeadContent"}, 1834, 0x806, 0x0},
    {{"HTMLBodyAttributes"}, 1835, 0x806, 0x0},
    {{"NonStandardFonts"}, 1836, 0x806, 0x0},
    {{"Theme"}, 1837, 0x806, 0x0},
    {{"DefaultFormName"}, 1838, 0x806, 0x0},
    {{"FormName"}, 1839, 0x806, 0x0},
    {{"RTFields"}, 1840, 0x806, 0x10000},
    {{"Everything"}, 1830, 0x38209, 0x0},
};
constexpr std::uint32_t kItemMethodIds[] = {
    2101, 2102, 2103, 2104, 2105, 2106, 2107, 2108, 2109, 2110, 2111, 2112, 2113, 2114, 2115,
    2116, 2117, 2118, 2119, 2120, 2121, 2122, 2123, 2124, 2125, 2126, 2127, 2128, 2129, 2130,
    2131, 2132, 2133, 2134, 2135, 2136, 2137, 2138, 2139, 2140, 2141, 2142, 2143, 2144, 2145,
    2146, 2147, 2148, 2149, 2150, 2151, 2152, 2153, 2154, 2155,
};
constexpr RsxMemberRecord kItemMethods[] = {
    {{"New"}, 2101, kMTypes2101, nullptr, 0x300001},
    {{"Connect"}, 2102, kMTypes2102, kMNames2102, 0x200007},
    {{"ConnectBackend"}, 2103, kMTypes2103, kMNames2103, 0x200005},
    {{"ConnectSubformBody"}, 2104, kMTypes2104, kMNames2104, 0x200006},
    {{"Copy"}, 2105, kMTypes2105, kMNames2105, 0x200006},
    {{"CopyBackend"}, 2106, kMTypes2106, kMNames2106, 0x200004},
    {{"Create"}, 2107, kMTypes2107, kMNames2107, 0x200006},
    {{"CreateBackend"}, 2108, kMTypes2108, kMNames2108, 0x200004},
    {{"DefineChunk"}, 2109, kMTypes2109, kMNames2109, 0x200003},
    {{"DefineFont"}, 2110, kMTypes2110, kMNames2110, 0x200004},
    {{"DefineProperty"}, 2111, kMTypes2111, kMNames2111, 0x80200004},
    {{"Export"}, 2112, kMTypes2112, kMNames2112, 0x200003},
    {{"Save"}, 2113, kMTypes2113, kMNames2113, 0x200002},
    {{"SetFooter"}, 2114, kMTypes2114, kMNames2114, 0x200004},
    {{"SetHeader"}, 2115, kMTypes2115, kMNames2115, 0x200004},
    {{"ConnectFormBody"}, 2116, kMTypes2116, kMNames2116, 0x200006},
    {{"ConnectPageBody"}, 2117, kMTypes2117, kMNames2117, 0x200006},
    {{"Commit"}, 2118, kMTypes2118, nullptr, 0x200001},
    {{"ConnectImageResource"}, 2119, kMTypes2119, kMNames2119, 0x200006},
    {{"ClearStyleMappings"}, 2120, kMTypes2120, nullptr, 0x200001},
    {{"SetStyleMapping"}, 2121, kMTypes2121, kMNames2121, 0x200005},
    {{"ConnectSharedField"}, 2122, kMTypes2122, kMNames2122, 0x200006},
    {{"SaveAsMime"}, 2123, kMTypes2123, kMNames2123, 0x200004},
    {{"CreateMime"}, 2124, kMTypes2124, kMNames2124, 0x200007},
    {{"CreateMimeBackend"}, 2125, kMTypes2125, kMNames2125, 0x200005},
    {{"StoreForm"}, 2126, kMTypes2126, kMNames2126, 0x200003},
    {{"UnstoreForm"}, 2127, kMTypes2127, kMNames2127, 0x200002},
    {{"ConvertToMime"}, 2128, kMTypes2128, kMNames2128, 0x200006},
    {{"ExportToMime"}, 2129, kMTypes2129, kMNames2129, 0x80200005},
    {{"ExportToHTML"}, 2130, kMTypes2130, kMNames2130, 0x200004},
    {{"ConnectFrameSet"}, 2131, kMTypes2131, kMNames2131, 0x80200006},
    {{"ConvertFromMIME"}, 2132, kMTypes2132, kMNames2132, 0x200007},
    {{"ConvertFromMIMEBackend"}, 2133, kMTypes2133, kMNames2133, 0x200005},
    {{"GenerateMIMEForRTItem"}, 2134, kMTypes2134, kMNames2134, 0x200005},
    {{"ConvertToHTML"}, 2135, kMTypes2135, kMNames2135, 0x80200004},
    {{"ConvertFromHTML"}, 2136, kMTypes2136, kMNames2136, 0x80200003},
    {{"ConnectFileResource"}, 2137, kMTypes2137, kMNames2137, 0x200006},
    {{"ConnectXPage"}, 2138, kMTypes2138, kMNames2138, 0x200006},
    {{"ConnectCustomControl"}, 2139, kMTypes2139, kMNames2139, 0x200006},
    {{"SuggestOutputFormat"}, 2140, kMTypes2140, kMNames2140, 0x200004},
    {{"FindDependencies"}, 2141, kMTypes2141, kMNames2141, 0x200002},
    {{"CopyWithDependencies"}, 2142, kMTypes2142, kMNames2142, 0x200005},
    {{"GetAsText"}, 2143, kMTypes2143, kMNames2143, 0x200002},
    {{"SetAsText"}, 2144, kMTypes2144, kMNames2144, 0x200003},
    {{"LinkMatching"}, 2145, kMTypes2145, kMNames2145, 0x200007},
    {{"ExportToEPub"}, 2146, kMTypes2146, kMNames2146, 0x200005},
    {{"ExportToEML"}, 2147, kMTypes2147, kMNames2147, 0x200005},
    {{"ExportToMHT"}, 2148, kMTypes2148, kMNames2148, 0x200005},
    {{"RenderNote"}, 2149, kMTypes2149, kMNames2149, 0x200006},
    {{"RenderNoteBackend"}, 2150, kMTypes2150, kMNames2150, 0x200004},
    {{"ExportToICS"}, 2151, kMTypes2151, kMNames2151, 0x80200005},
    {{"UpdateWithJSON"}, 2152, kMTypes2152, kMNames2152, 0x200004},
    {{"GetJSON"}, 2153, kMTypes2153, kMNames2153, 0x200003},
    {{"JSONScript"}, 2154, kMTypes2154, kMNames2154, 0x200004},
    {{"AppendFieldsWithJSON"}, 2155, kMTypes2155, kMNames2155, 0x200005},
};

// The texts the item's methods write as content, and the rendering
// properties the exports read in the platform set.
constexpr ContentParams kItemContentParams[] = {
    {2123, 1u << 2},             // SaveAsMime: Properties
    {2128, 1u << 3 | 1u << 4},   // ConvertToMime: Properties, HTMLProperties
    {2129, 1u << 2 | 1u << 3},   // ExportToMime: Properties, HTMLProperties
    {2130, 1u << 2},             // ExportToHTML: HTMLProperties
    {2135, 1u << 2},             // ConvertToHTML: HTMLProperties
    {2144, 1u << 0},             // SetAsText: Text
    {2146, 1u << 2},             // ExportToEPub: Properties
    {2151, 1u << 2 | 1u << 3},   // ExportToICS: Properties, HTMLProperties
};

}  // namespace

constinit const ClassMemberTable kItemMembers = {
    2,
    kItemPropertyIds,
    kItemProperties,
    kItemMethodIds,
    kItemMethods,
    {},
    {},
    kItemContentParams,
};

}  // namespace vorta
