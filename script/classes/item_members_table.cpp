// Member table of the rich-text item class `KeldoRTItem` (class number 2),
// in the order the class publishes its members. Machine-transcribed data.
#include "script/classes/member_tables.h"

#include "foundation/base/member_ids.h"
#include "script/classes/class_ids.h"
#include "script/classes/member_words.h"

namespace vorta {
namespace {

using namespace member_word;
using namespace member_flags;

constexpr std::uint32_t kMTypes2101[] = {kItemObject, kSelf};
constexpr std::uint32_t kMTypes2102[] = {
    kNone, kSelf, kString, kString, kString, kString, kOptInteger, kOptString,
};
constexpr RsxString kMNames2102[] = {
    u"Server", u"FilePath", u"IdStr", u"Fieldname", u"CreateFlag", u"Properties",
};
constexpr std::uint32_t kMTypes2103[] = {kNone, kSelf, kLong, kString, kOptInteger, kOptString};
constexpr RsxString kMNames2103[] = {u"Handle", u"Fieldname", u"CreateFlag", u"Properties"};
constexpr std::uint32_t kMTypes2104[] = {
    kNone, kSelf, kString, kString, kString, kOptString, kOptString,
};
constexpr RsxString kMNames2104[] = {u"Server", u"FilePath", u"Name", u"ClonedName", u"Properties"};
constexpr std::uint32_t kMTypes2105[] = {
    kNone, kSelf, kString, kString, kString, kString, kOptInteger,
};
constexpr RsxString kMNames2105[] = {
    u"Server", u"FilePath", u"IdStr", u"Fieldname", u"OverwriteFlag",
};
constexpr std::uint32_t kMTypes2106[] = {kNone, kSelf, kLong, kString, kOptInteger};
constexpr RsxString kMNames2106[] = {u"Handle", u"Fieldname", u"Overwrite_Flag"};
constexpr std::uint32_t kMTypes2107[] = {
    kNone, kSelf, kString, kString, kString, kString, kOptInteger,
};
constexpr RsxString kMNames2107[] = {
    u"Server", u"FilePath", u"IdStr", u"Fieldname", u"Overwrite_Flag",
};
constexpr std::uint32_t kMTypes2108[] = {kNone, kSelf, kLong, kString, kOptInteger};
constexpr RsxString kMNames2108[] = {u"Handle", u"Fieldname", u"OverwriteFlag"};
constexpr std::uint32_t kMTypes2109[] = {kChunkObject, kSelf, kString, kOptString};
constexpr RsxString kMNames2109[] = {u"Definition", u"NamedType"};
constexpr std::uint32_t kMTypes2110[] = {kNone, kSelf, kString, kOptString, kOptString};
constexpr RsxString kMNames2110[] = {u"Font_Name", u"Family", u"Pitch"};
constexpr std::uint32_t kMTypes2111[] = {kNone, kSelf, kString, kString, kOptString};
constexpr RsxString kMNames2111[] = {u"Name", u"Definition", u"NamedType"};
constexpr std::uint32_t kMTypes2112[] = {kNone, kSelf, kString, kOptString};
constexpr RsxString kMNames2112[] = {u"Pathname", u"FormatOverride"};
constexpr std::uint32_t kMTypes2113[] = {kNone, kSelf, kOptInteger};
constexpr RsxString kMNames2113[] = {u"AllowMalformed"};
constexpr std::uint32_t kMTypes2114[] = {kNone, kSelf, kString, kOptString, kOptString};
constexpr RsxString kMNames2114[] = {u"Text", u"Font", u"FontName"};
constexpr std::uint32_t kMTypes2115[] = {kNone, kSelf, kString, kOptString, kOptString};
constexpr RsxString kMNames2115[] = {u"Text", u"Font", u"FontName"};
constexpr std::uint32_t kMTypes2116[] = {
    kNone, kSelf, kString, kString, kString, kOptString, kOptString,
};
constexpr RsxString kMNames2116[] = {u"Server", u"FilePath", u"Name", u"ClonedName", u"Properties"};
constexpr std::uint32_t kMTypes2117[] = {
    kNone, kSelf, kString, kString, kString, kOptString, kOptString,
};
constexpr RsxString kMNames2117[] = {u"Server", u"FilePath", u"Name", u"ClonedName", u"Properties"};
constexpr std::uint32_t kMTypes2118[] = {kNone, kSelf};
constexpr std::uint32_t kMTypes2119[] = {
    kNone, kSelf, kString, kString, kString, kOptString, kOptString,
};
constexpr RsxString kMNames2119[] = {
    u"Server", u"FilePath", u"ImageName", u"ClonedName", u"Properties",
};
constexpr std::uint32_t kMTypes2120[] = {kNone, kSelf};
constexpr std::uint32_t kMTypes2121[] = {kNone, kSelf, kString, kString, kString, kString};
constexpr RsxString kMNames2121[] = {u"StyleSpecs", u"Properties", u"StartString", u"EndString"};
constexpr std::uint32_t kMTypes2122[] = {
    kNone, kSelf, kString, kString, kString, kOptString, kOptString,
};
constexpr RsxString kMNames2122[] = {
    u"Server", u"FilePath", u"Fieldname", u"ClonedName", u"Properties",
};
constexpr std::uint32_t kMTypes2123[] = {kNone, kSelf, kString, kString, kString};
constexpr RsxString kMNames2123[] = {u"Fieldname", u"Headers", u"Properties"};
constexpr std::uint32_t kMTypes2124[] = {
    kNone, kSelf, kString, kString, kString, kString, kOptInteger, kOptString,
};
constexpr RsxString kMNames2124[] = {
    u"Server", u"FilePath", u"IdStr", u"Fieldname", u"OverwriteFlag", u"ImportFile",
};
constexpr std::uint32_t kMTypes2125[] = {kNone, kSelf, kLong, kString, kOptInteger, kOptString};
constexpr RsxString kMNames2125[] = {u"Handle", u"Fieldname", u"OverwriteFlag", u"ImportFile"};
constexpr std::uint32_t kMTypes2126[] = {kRefInteger, kSelf, kString, kString};
constexpr RsxString kMNames2126[] = {u"Value", u"Properties"};
constexpr std::uint32_t kMTypes2127[] = {kRefInteger, kSelf, kString};
constexpr RsxString kMNames2127[] = {u"Properties"};
constexpr std::uint32_t kMTypes2128[] = {kNone, kSelf, kString, kString, kString, kString, kString};
constexpr RsxString kMNames2128[] = {
    u"Fieldname", u"HTMLHeaders", u"TextHeaders", u"Properties", u"HTMLProperties",
};
constexpr std::uint32_t kMTypes2129[] = {kNone, kSelf, kString, kString, kString, kString};
constexpr RsxString kMNames2129[] = {u"Filename", u"HTMLHeaders", u"Properties", u"HTMLProperties"};
constexpr std::uint32_t kMTypes2130[] = {kNone, kSelf, kString, kString, kString};
constexpr RsxString kMNames2130[] = {u"Filename", u"HTMLType", u"HTMLProperties"};
constexpr std::uint32_t kMTypes2131[] = {
    kNone, kSelf, kString, kString, kString, kOptString, kOptString,
};
constexpr RsxString kMNames2131[] = {u"Server", u"FilePath", u"Name", u"ClonedName", u"Properties"};
constexpr std::uint32_t kMTypes2132[] = {
    kNone, kSelf, kString, kString, kString, kString, kOptInteger, kOptString,
};
constexpr RsxString kMNames2132[] = {
    u"Server", u"FilePath", u"IdStr", u"Fieldname", u"CreateFlag", u"Properties",
};
constexpr std::uint32_t kMTypes2133[] = {kNone, kSelf, kLong, kString, kOptInteger, kOptString};
constexpr RsxString kMNames2133[] = {u"Handle", u"Fieldname", u"CreateFlag", u"Properties"};
constexpr std::uint32_t kMTypes2134[] = {
    kString, kSelf, kOptString, kOptString, kOptString, kOptString,
};
constexpr RsxString kMNames2134[] = {
    u"HTMLHeaders", u"TextHeaders", u"MIMEProperties", u"HTMLProperties",
};
constexpr std::uint32_t kMTypes2135[] = {kNone, kSelf, kString, kString, kString};
constexpr RsxString kMNames2135[] = {u"Fieldname", u"HTMLType", u"HTMLProperties"};
constexpr std::uint32_t kMTypes2136[] = {kNone, kSelf, kString, kString};
constexpr RsxString kMNames2136[] = {u"Fieldname", u"HTMLProperties"};
constexpr std::uint32_t kMTypes2137[] = {
    kNone, kSelf, kString, kString, kString, kOptString, kOptString,
};
constexpr RsxString kMNames2137[] = {
    u"Server", u"FilePath", u"ResourceName", u"ClonedName", u"Properties",
};
constexpr std::uint32_t kMTypes2138[] = {
    kNone, kSelf, kString, kString, kString, kOptString, kOptString,
};
constexpr RsxString kMNames2138[] = {
    u"Server", u"FilePath", u"XPageName", u"ClonedName", u"Properties",
};
constexpr std::uint32_t kMTypes2139[] = {
    kNone, kSelf, kString, kString, kString, kOptString, kOptString,
};
constexpr RsxString kMNames2139[] = {
    u"Server", u"FilePath", u"ControlName", u"ClonedName", u"Properties",
};
constexpr std::uint32_t kMTypes2140[] = {kNone, kSelf, kString, kString, kOptString};
constexpr RsxString kMNames2140[] = {u"Goal", u"Properties", u"DefaultFormat"};
constexpr std::uint32_t kMTypes2141[] = {kNone, kSelf, kString};
constexpr RsxString kMNames2141[] = {u"Properties"};
constexpr std::uint32_t kMTypes2142[] = {kNone, kSelf, kString, kString, kString, kOptString};
constexpr RsxString kMNames2142[] = {u"Server", u"FilePath", u"ElementName", u"Properties"};
constexpr std::uint32_t kMTypes2143[] = {kString, kSelf, kOptString};
constexpr RsxString kMNames2143[] = {u"Properties"};
constexpr std::uint32_t kMTypes2144[] = {kNone, kSelf, kString, kOptString};
constexpr RsxString kMNames2144[] = {u"Text", u"Delimiter"};
constexpr std::uint32_t kMTypes2145[] = {
    kNone, kSelf, kString, kString, kString, kString, kOptString, kOptString,
};
constexpr RsxString kMNames2145[] = {
    u"Server", u"FilePath", u"Viewname", u"Fieldname", u"Fieldname2", u"Properties",
};
constexpr std::uint32_t kMTypes2146[] = {kNone, kSelf, kString, kString, kString, kString};
constexpr RsxString kMNames2146[] = {u"Filename", u"HTMLHeaders", u"Properties", u"HTMLProperties"};
constexpr std::uint32_t kMTypes2147[] = {kNone, kSelf, kString, kString, kString, kString};
constexpr RsxString kMNames2147[] = {u"Filename", u"HTMLHeaders", u"Properties", u"HTMLProperties"};
constexpr std::uint32_t kMTypes2148[] = {kNone, kSelf, kString, kString, kString, kString};
constexpr RsxString kMNames2148[] = {u"Filename", u"HTMLHeaders", u"Properties", u"HTMLProperties"};
constexpr std::uint32_t kMTypes2149[] = {
    kNone, kSelf, kString, kString, kString, kOptString, kOptString,
};
constexpr RsxString kMNames2149[] = {
    u"Server", u"FilePath", u"IdStr", u"FormNameOverride", u"Properties",
};
constexpr std::uint32_t kMTypes2150[] = {kNone, kSelf, kLong, kOptString, kOptString};
constexpr RsxString kMNames2150[] = {u"Handle", u"FormNameOverride", u"Properties"};
constexpr std::uint32_t kMTypes2151[] = {kNone, kSelf, kString, kString, kString, kString};
constexpr RsxString kMNames2151[] = {u"Filename", u"HTMLHeaders", u"Properties", u"HTMLProperties"};
constexpr std::uint32_t kMTypes2152[] = {kNone, kSelf, kString, kString, kOptString};
constexpr RsxString kMNames2152[] = {u"SourceType", u"Source", u"Properties"};
constexpr std::uint32_t kMTypes2153[] = {kString, kSelf, kString, kOptString};
constexpr RsxString kMNames2153[] = {u"ItemList", u"Properties"};
constexpr std::uint32_t kMTypes2154[] = {kString, kSelf, kString, kInteger, kOptString};
constexpr RsxString kMNames2154[] = {u"Script", u"SaveOnFinish", u"Properties"};
constexpr std::uint32_t kMTypes2155[] = {kString, kSelf, kString, kString, kOptString, kOptString};
constexpr RsxString kMNames2155[] = {
    u"Script", u"Properties", u"Col1Properties", u"Col2Properties",
};

constexpr RsxPropertyRecord kItemProperties[] = {
    {{"AutoMergeText"}, item_member::kAutoMergeText, kInteger, kReadWrite},
    {{"AutoSave"}, item_member::kAutoSave, kInteger, kReadWrite},
    {{"ContainerType"}, item_member::kContainerType, kInteger, kReadOnly},
    {{"FieldName"}, item_member::kFieldName, kString, kReadOnly},
    {{"FilePath"}, item_member::kFilePath, kString, kReadOnly},
    {{"FontColors"}, item_member::kFontColors, kVariant, kReadOnly},
    {{"FontFaces"}, item_member::kFontFaces, kVariant, kReadOnly},
    {{"Handle"}, item_member::kHandle, kLong, kReadOnly},
    {{"HighlightFont"}, item_member::kHighlightFont, kString, kReadWrite},
    {{"HyperLinkFont"}, item_member::kHyperlinkFont, kString, kReadWrite},
    {{"IsConnected"}, item_member::kIsConnected, kInteger, kReadOnly},
    {{"Modified"}, item_member::kModified, kInteger, kReadWrite},
    {{"NoteID"}, item_member::kNoteID, kString, kReadOnly},
    {{"PermanentPen"}, item_member::kPermanentPen, kInteger, kReadWrite},
    {{"PermanentPenFont"}, item_member::kPermanentPenFont, kString, kReadWrite},
    {{"Server"}, item_member::kServer, kString, kReadOnly},
    {{"TextAttributes"}, item_member::kTextAttributes, kVariant, kReadOnly},
    {{"URLFont"}, item_member::kURLFont, kString, kReadWrite},
    {{"DefaultTableWidth"}, item_member::kDefaultTableWidth, kSingle, kReadWrite},
    {{"ForceToWindow"}, item_member::kForceToWindow, kInteger, kReadWrite},
    {{"CacheRecords"}, item_member::kCacheRecords, kInteger, kReadWrite},
    {{"ImportNativeImages"}, item_member::kImportNativeImages, kInteger, kReadWrite},
    {{"ImportExportFile"}, item_member::kImportExportFile, kString, kReadWrite},
    {{"ActionHotspotFont"}, item_member::kActionHotspotFont, kString, kReadWrite},
    {{"WebQueryOpen"}, item_member::kWebQueryOpen, kString, kReadWrite},
    {{"WebQuerySave"}, item_member::kWebQuerySave, kString, kReadWrite},
    {{"SuppressMessages"}, item_member::kSuppressMessages, kInteger, kReadWrite},
    {{"CacheLinkMatching"}, item_member::kCacheLinkMatching, kInteger, kReadWrite},
    {{"WindowTitle"}, item_member::kWindowTitle, kString, kReadWrite},
    {{"PopUpFont"}, item_member::kPopupFont, kString, kReadWrite},
    {{"ClientPreference"}, item_member::kClientPreference, kString, kReadWrite},
    {{"AutoDecrypt"}, item_member::kAutoDecrypt, kInteger, kReadWrite},
    {{"HTMLHeadContent"}, item_member::kHTMLHeadContent, kString, kReadWrite},
    {{"HTMLBodyAttributes"}, item_member::kHTMLBodyAttributes, kString, kReadWrite},
    {{"NonStandardFonts"}, item_member::kNonStandardFonts, kString, kReadWrite},
    {{"Theme"}, item_member::kTheme, kString, kReadWrite},
    {{"DefaultFormName"}, item_member::kDefaultFormName, kString, kReadWrite},
    {{"FormName"}, item_member::kFormName, kString, kReadWrite},
    {{"RTFields"}, item_member::kRTFields, kString, kReadOnly},
    {{"Everything"}, item_member::kEverything, kChunkObject, kReadWrite},
};
constexpr auto kItemPropertyIds = IdsOf(kItemProperties);
constexpr RsxMemberRecord kItemMethods[] = {
    {{"New"}, item_member::kNew, kMTypes2101, nullptr, New(0)},
    {{"Connect"}, item_member::kConnect, kMTypes2102, kMNames2102, Method(6)},
    {{"ConnectBackend"}, item_member::kConnectBackend, kMTypes2103, kMNames2103, Method(4)},
    {{"ConnectSubformBody"}, item_member::kConnectSubformBody, kMTypes2104, kMNames2104, Method(5)},
    {{"Copy"}, item_member::kCopy, kMTypes2105, kMNames2105, Method(5)},
    {{"CopyBackend"}, item_member::kCopyBackend, kMTypes2106, kMNames2106, Method(3)},
    {{"Create"}, item_member::kCreate, kMTypes2107, kMNames2107, Method(5)},
    {{"CreateBackend"}, item_member::kCreateBackend, kMTypes2108, kMNames2108, Method(3)},
    {{"DefineChunk"}, item_member::kDefineChunk, kMTypes2109, kMNames2109, Method(2)},
    {{"DefineFont"}, item_member::kDefineFont, kMTypes2110, kMNames2110, Method(3)},
    {{"DefineProperty"}, item_member::kDefineProperty, kMTypes2111, kMNames2111, MarkedMethod(3)},
    {{"Export"}, item_member::kExport, kMTypes2112, kMNames2112, Method(2)},
    {{"Save"}, item_member::kSave, kMTypes2113, kMNames2113, Method(1)},
    {{"SetFooter"}, item_member::kSetFooter, kMTypes2114, kMNames2114, Method(3)},
    {{"SetHeader"}, item_member::kSetHeader, kMTypes2115, kMNames2115, Method(3)},
    {{"ConnectFormBody"}, item_member::kConnectFormBody, kMTypes2116, kMNames2116, Method(5)},
    {{"ConnectPageBody"}, item_member::kConnectPageBody, kMTypes2117, kMNames2117, Method(5)},
    {{"Commit"}, item_member::kCommit, kMTypes2118, nullptr, Method(0)},
    {{"ConnectImageResource"}, item_member::kConnectImageResource, kMTypes2119, kMNames2119, Method(5)},
    {{"ClearStyleMappings"}, item_member::kClearStyleMappings, kMTypes2120, nullptr, Method(0)},
    {{"SetStyleMapping"}, item_member::kSetStyleMapping, kMTypes2121, kMNames2121, Method(4)},
    {{"ConnectSharedField"}, item_member::kConnectSharedField, kMTypes2122, kMNames2122, Method(5)},
    {{"SaveAsMime"}, item_member::kSaveAsMime, kMTypes2123, kMNames2123, Method(3)},
    {{"CreateMime"}, item_member::kCreateMime, kMTypes2124, kMNames2124, Method(6)},
    {{"CreateMimeBackend"}, item_member::kCreateMimeBackend, kMTypes2125, kMNames2125, Method(4)},
    {{"StoreForm"}, item_member::kStoreForm, kMTypes2126, kMNames2126, Method(2)},
    {{"UnstoreForm"}, item_member::kUnstoreForm, kMTypes2127, kMNames2127, Method(1)},
    {{"ConvertToMime"}, item_member::kConvertToMime, kMTypes2128, kMNames2128, Method(5)},
    {{"ExportToMime"}, item_member::kExportToMIME, kMTypes2129, kMNames2129, MarkedMethod(4)},
    {{"ExportToHTML"}, item_member::kExportToHTML, kMTypes2130, kMNames2130, Method(3)},
    {{"ConnectFrameSet"}, item_member::kConnectFrameSet, kMTypes2131, kMNames2131, MarkedMethod(5)},
    {{"ConvertFromMIME"}, item_member::kConvertFromMime, kMTypes2132, kMNames2132, Method(6)},
    {{"ConvertFromMIMEBackend"}, item_member::kConvertFromMimeBackend, kMTypes2133, kMNames2133, Method(4)},
    {{"GenerateMIMEForRTItem"}, item_member::kGenerateMIMEForRTItem, kMTypes2134, kMNames2134, Method(4)},
    {{"ConvertToHTML"}, item_member::kConvertToHTML, kMTypes2135, kMNames2135, MarkedMethod(3)},
    {{"ConvertFromHTML"}, item_member::kConvertFromHTML, kMTypes2136, kMNames2136, MarkedMethod(2)},
    {{"ConnectFileResource"}, item_member::kConnectFileResource, kMTypes2137, kMNames2137, Method(5)},
    {{"ConnectXPage"}, item_member::kConnectXPage, kMTypes2138, kMNames2138, Method(5)},
    {{"ConnectCustomControl"}, item_member::kConnectCustomControl, kMTypes2139, kMNames2139, Method(5)},
    {{"SuggestOutputFormat"}, item_member::kSuggestOutputFormat, kMTypes2140, kMNames2140, Method(3)},
    {{"FindDependencies"}, item_member::kFindDependencies, kMTypes2141, kMNames2141, Method(1)},
    {{"CopyWithDependencies"}, item_member::kCopyWithDependencies, kMTypes2142, kMNames2142, Method(4)},
    {{"GetAsText"}, item_member::kGetAsText, kMTypes2143, kMNames2143, Method(1)},
    {{"SetAsText"}, item_member::kSetAsText, kMTypes2144, kMNames2144, Method(2)},
    {{"LinkMatching"}, item_member::kLinkMatching, kMTypes2145, kMNames2145, Method(6)},
    {{"ExportToEPub"}, item_member::kExportToEPub, kMTypes2146, kMNames2146, Method(4)},
    {{"ExportToEML"}, item_member::kExportToMailArchive, kMTypes2147, kMNames2147, Method(4)},
    {{"ExportToMHT"}, item_member::kExportToWebArchive, kMTypes2148, kMNames2148, Method(4)},
    {{"RenderNote"}, item_member::kRenderNote, kMTypes2149, kMNames2149, Method(5)},
    {{"RenderNoteBackend"}, item_member::kRenderNoteBackend, kMTypes2150, kMNames2150, Method(3)},
    {{"ExportToICS"}, item_member::kExportToICS, kMTypes2151, kMNames2151, MarkedMethod(4)},
    {{"UpdateWithJSON"}, item_member::kUpdateWithJSON, kMTypes2152, kMNames2152, Method(3)},
    {{"GetJSON"}, item_member::kGetJSON, kMTypes2153, kMNames2153, Method(2)},
    {{"JSONScript"}, item_member::kJSONScript, kMTypes2154, kMNames2154, Method(3)},
    {{"AppendFieldsWithJSON"}, item_member::kAppendFieldsWithJSON, kMTypes2155, kMNames2155, Method(4)},
};
constexpr auto kItemMethodIds = IdsOf(kItemMethods);

// The texts the item's methods write as content, and the rendering
// properties the exports read in the platform set.
constexpr ContentParams kItemContentParams[] = {
    {item_member::kSaveAsMime, 1u << 2},               // Properties
    {item_member::kConvertToMime, 1u << 3 | 1u << 4},  // Properties, HTMLProperties
    {item_member::kExportToMIME, 1u << 2 | 1u << 3},   // ExportToMime: Properties, HTMLProperties
    {item_member::kExportToHTML, 1u << 2},             // HTMLProperties
    {item_member::kConvertToHTML, 1u << 2},            // HTMLProperties
    {item_member::kSetAsText, 1u << 0},                // Text
    {item_member::kExportToEPub, 1u << 2},             // Properties
    {item_member::kExportToICS, 1u << 2 | 1u << 3},    // Properties, HTMLProperties
};

}  // namespace

constinit const ClassMemberTable kItemMembers = {
    class_number::kItem,
    kItemPropertyIds,
    kItemProperties,
    kItemMethodIds,
    kItemMethods,
    {},
    {},
    kItemContentParams,
};

}  // namespace vorta
