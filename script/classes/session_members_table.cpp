// Member table of the session class `KeldoSession` (class number 1),
// in the order the class publishes its members. Machine-transcribed data.
#include "script/classes/member_tables.h"

#include "foundation/base/member_ids.h"
#include "script/classes/class_ids.h"
#include "script/classes/member_words.h"

namespace vorta {
namespace {

using namespace member_word;
using namespace member_flags;

// Without parameters the array holds just the result and the object itself, so New(0) counts 1 in
// the low byte and the record has no name array.
constexpr std::uint32_t kMTypes1710[] = {kSessionObject, kSelf};
// Five words are the result, the object and three parameters, which go with Method(3) and three
// names. Where kOptString occurs in the method arrays, it is the last word.
constexpr std::uint32_t kMTypes1711[] = {kNone, kSelf, kLong, kString, kOptString};
constexpr RsxString kMNames1711[] = {u"Handle", u"FieldFilter", u"Properties"};
constexpr std::uint32_t kMTypes1712[] = {
    kNone, kSelf, kString, kString, kString, kString, kString, kOptString,
};
constexpr RsxString kMNames1712[] = {
    u"Server", u"FilePath", u"Raziz class", u"NoteFilter", u"FieldFilter", u"Properties",
};
constexpr std::uint32_t kMTypes1713[] = {kString, kSelf, kString, kString};
constexpr RsxString kMNames1713[] = {u"Properties", u"PropertyName"};
// Properties is a plain kString here, so it is a required argument.
constexpr std::uint32_t kMTypes1714[] = {kString, kSelf, kString, kString};
constexpr RsxString kMNames1714[] = {u"ODL_Filename", u"Properties"};
// The five methods from here to 1719 share one shape: an item object as result, three required
// texts and the optional Properties. 1721 has it again.
constexpr std::uint32_t kMTypes1715[] = {kItemObject, kSelf, kString, kString, kString, kOptString};
constexpr RsxString kMNames1715[] = {u"Server", u"FilePath", u"Form_Name", u"Properties"};
constexpr std::uint32_t kMTypes1716[] = {kItemObject, kSelf, kString, kString, kString, kOptString};
constexpr RsxString kMNames1716[] = {u"Server", u"FilePath", u"ImageResource", u"Properties"};
constexpr std::uint32_t kMTypes1717[] = {kItemObject, kSelf, kString, kString, kString, kOptString};
constexpr RsxString kMNames1717[] = {u"Server", u"FilePath", u"Page_Name", u"Properties"};
constexpr std::uint32_t kMTypes1718[] = {kItemObject, kSelf, kString, kString, kString, kOptString};
constexpr RsxString kMNames1718[] = {u"Server", u"FilePath", u"SharedField", u"Properties"};
constexpr std::uint32_t kMTypes1719[] = {kItemObject, kSelf, kString, kString, kString, kOptString};
constexpr RsxString kMNames1719[] = {u"Server", u"FilePath", u"File_Name", u"Properties"};
constexpr std::uint32_t kMTypes1720[] = {
    kNone, kSelf, kString, kString, kString, kString, kOptString,
};
constexpr RsxString kMNames1720[] = {
    u"Server", u"FilePath", u"IdStr", u"FieldFilter", u"Properties",
};
constexpr std::uint32_t kMTypes1721[] = {kItemObject, kSelf, kString, kString, kString, kOptString};
constexpr RsxString kMNames1721[] = {u"Server", u"FilePath", u"File_Name", u"Properties"};
// There is no Properties text here, so the count is 2 and both parameters are required.
constexpr std::uint32_t kMTypes1722[] = {kString, kSelf, kString, kString};
constexpr RsxString kMNames1722[] = {u"Server", u"FilePath"};
constexpr std::uint32_t kMTypes1723[] = {
    kNone, kSelf, kString, kString, kString, kString, kOptString,
};
constexpr RsxString kMNames1723[] = {
    u"Server", u"FilePath", u"Source_Type", u"Source", u"Properties",
};
// SaveOnFinish is a required integer passed by value. Eight words less the result and the object
// leave six parameters.
constexpr std::uint32_t kMTypes1724[] = {
    kString, kSelf, kString, kString, kString, kString, kInteger, kOptString,
};
constexpr RsxString kMNames1724[] = {
    u"Server", u"FilePath", u"UNID", u"Script", u"SaveOnFinish", u"Properties",
};
constexpr std::uint32_t kMTypes1725[] = {
    kLong, kSelf, kString, kString, kString, kString, kOptString,
};
constexpr RsxString kMNames1725[] = {
    u"Server", u"FilePath", u"Source_Type", u"Source", u"Properties",
};
// ViewName stands before Source_Type, which moves the two source texts to parameters 3 and 4,
// counted from 0; in 1725 they are 2 and 3.
constexpr std::uint32_t kMTypes1726[] = {
    kInteger, kSelf, kString, kString, kString, kString, kString, kOptString,
};
constexpr RsxString kMNames1726[] = {
    u"Server", u"FilePath", u"ViewName", u"Source_Type", u"Source", u"Properties",
};
// The four kRefDouble words lack the by-value bit, so the method can write Sum, Average, Maximum
// and Minimum into the caller's variables.
constexpr std::uint32_t kMTypes1727[] = {
    kLong, kSelf, kString, kString, kString, kRefDouble, kRefDouble, kRefDouble, kRefDouble,
    kOptString,
};
constexpr RsxString kMNames1727[] = {
    u"SourceType", u"Source", u"Item", u"Sum", u"Average", u"Maximum", u"Minimum",
    u"Properties",
};
// Handle and Properties go in by value, then 25 kRefLong words give one caller variable for each
// name from Doclinks to RowHeights. The 2 + 25 parameters make Method(27), whose low byte is 28;
// none is optional.
constexpr std::uint32_t kMTypes1728[] = {
    kInteger, kSelf, kLong, kString, kRefLong, kRefLong, kRefLong, kRefLong, kRefLong, kRefLong,
    kRefLong, kRefLong, kRefLong, kRefLong, kRefLong, kRefLong, kRefLong, kRefLong, kRefLong,
    kRefLong, kRefLong, kRefLong, kRefLong, kRefLong, kRefLong, kRefLong, kRefLong, kRefLong,
    kRefLong,
};
// Position alone ties a name to its type word: name n belongs to word n + 2, so Doclinks, name 2,
// is word 4. An insertion must go into both arrays at the matching place.
constexpr RsxString kMNames1728[] = {
    u"Handle", u"Properties", u"Doclinks", u"CellBorders", u"TabbedTables", u"HorizontalRules",
    u"StoredForm", u"LayoutRegions", u"HotspotButtons", u"HotspotText", u"ImagePadding",
    u"ImageBorder", u"TableBorder", u"ImageResources", u"Popups", u"Highlighteds",
    u"SimpleSection", u"FancySection", u"ComputedText", u"Checkmarks", u"RadioChecks",
    u"HideFlags", u"HideFormulas", u"DeferredImages", u"CaptionTables", u"Gradients",
    u"RowHeights",
};
// An event has neither result nor object word, so argument 0 is word 0. SkipNote and Continue are
// by reference, so a handler can answer through them.
constexpr std::uint32_t kETypes1751[] = {kString, kString, kRefInteger, kRefInteger};
constexpr RsxString kENames1751[] = {u"Action", u"Properties", u"SkipNote", u"Continue"};

constexpr RsxPropertyRecord kSessionProperties[] = {
    {{"SystemDefinedFaces"}, session_member::kSystemDefinedFaces, kVariant, kReadOnly},
    {{"Version"}, session_member::kVersion, kSingle, kReadOnly},
    {{"CompiledVersion"}, session_member::kCompiledVersion, kSingle, kReadOnly},
    {{"BatchRTItem"}, session_member::kBatchRTItem, kItemObject, kReadOnly},
};
// Derived at compile time from the records above, so a record added or moved there carries its id
// along and the two spans stay in step.
constexpr auto kSessionPropertyIds = IdsOf(kSessionProperties);
// The count in the flags must equal the parameters in the arrays, since MethodParamWords sizes its
// span from it and a higher count would read past the type words. AddViewWithJSON has 8 words, and
// Method(6) covers words 2 to 7.
constexpr RsxMemberRecord kSessionMethods[] = {
    {{"New"}, session_member::kNew, kMTypes1710, nullptr, New(0)},
    {{"BatchBackend"}, session_member::kBatchBackend, kMTypes1711, kMNames1711, Method(3)},
    {{"BatchProcess"}, session_member::kBatchProcess, kMTypes1712, kMNames1712, MarkedMethod(6)},
    {{"GetProperty"}, session_member::kGetProperty, kMTypes1713, kMNames1713, Method(2)},
    {{"CreateODLFile"}, session_member::kCreateODLFile, kMTypes1714, kMNames1714, MarkedMethod(2)},
    {{"CreateForm"}, session_member::kCreateForm, kMTypes1715, kMNames1715, Method(4)},
    {{"CreateImageResource"}, session_member::kCreateImageResource, kMTypes1716, kMNames1716, Method(4)},
    {{"CreatePage"}, session_member::kCreatePage, kMTypes1717, kMNames1717, Method(4)},
    {{"CreateSharedField"}, session_member::kCreateSharedField, kMTypes1718, kMNames1718, Method(4)},
    {{"CreateSubform"}, session_member::kCreateSubform, kMTypes1719, kMNames1719, Method(4)},
    {{"Batch"}, session_member::kBatch, kMTypes1720, kMNames1720, Method(5)},
    {{"CreateFileResource"}, session_member::kCreateFileResource, kMTypes1721, kMNames1721, Method(4)},
    {{"GetDefaultForm"}, session_member::kGetDefaultForm, kMTypes1722, kMNames1722, Method(2)},
    {{"UpdateWithJSON"}, session_member::kUpdateWithJSON, kMTypes1723, kMNames1723, Method(5)},
    {{"JSONScript"}, session_member::kJSONScript, kMTypes1724, kMNames1724, Method(6)},
    {{"AddDocsWithJSON"}, session_member::kAddDocsWithJSON, kMTypes1725, kMNames1725, Method(5)},
    {{"AddViewWithJSON"}, session_member::kAddViewWithJSON, kMTypes1726, kMNames1726, Method(6)},
    {{"CalculateFromJSON"}, session_member::kCalculateFromJSON, kMTypes1727, kMNames1727, Method(8)},
    {{"RenderingImproved"}, session_member::kRenderingImproved, kMTypes1728, kMNames1728, Method(27)},
};
constexpr auto kSessionMethodIds = IdsOf(kSessionMethods);
// Events use the same record type as methods but a separate array, which FindMethodRecord does not
// search. Event(4) counts the arguments alone.
constexpr RsxMemberRecord kSessionEvents[] = {
    {{"ActOnItem"}, session_member::kActOnItem, kETypes1751, kENames1751, Event(4)},
};
constexpr auto kSessionEventIds = IdsOf(kSessionEvents);

}  // namespace

// The values follow the order of the struct's fields; methods and events share a type, so swapping
// them would still compile. The empty last span makes IsContentParam false for every session
// method, so no text of theirs counts as content.
constinit const ClassMemberTable kSessionMembers = {
    class_number::kSession,
    kSessionPropertyIds,
    kSessionProperties,
    kSessionMethodIds,
    kSessionMethods,
    kSessionEventIds,
    kSessionEvents,
    {},
};

}  // namespace vorta
