// Member table of the rich-text comparison class `KeldoRTComparison` (class number 4),
// in the order the class publishes its members. Machine-transcribed data.
#include "script/classes/member_tables.h"

#include "foundation/base/member_ids.h"
#include "script/classes/class_ids.h"
#include "script/classes/member_words.h"

namespace vorta {
namespace {

using namespace member_word;
using namespace member_flags;

constexpr std::uint32_t kMTypes2550[] = {kComparisonObject, kSelf};
constexpr std::uint32_t kMTypes2551[] = {kInteger, kSelf, kInteger, kOptInteger};
constexpr RsxString kMNames2551[] = {u"Show_Deletions_Flag", u"Leave_Unsaved"};
constexpr std::uint32_t kMTypes2552[] = {kString, kSelf, kOptString};
constexpr RsxString kMNames2552[] = {u"Properties"};

constexpr RsxPropertyRecord kComparisonProperties[] = {
    {{"BitmapDeletionTag"}, comparison_member::kBitmapDeletionTag, kString, kReadWrite},
    {{"BitmapInsertionTag"}, comparison_member::kBitmapInsertionTag, kString, kReadWrite},
    {{"DeletionFont"}, comparison_member::kDeletionFont, kString, kReadWrite},
    {{"DeletionTagFont"}, comparison_member::kDeletionTagFont, kString, kReadWrite},
    {{"DoclinkDeletionTag"}, comparison_member::kDoclinkDeletionTag, kString, kReadWrite},
    {{"DoclinkInsertionTag"}, comparison_member::kDoclinkInsertionTag, kString, kReadWrite},
    {{"HyperLinkDeletionFont"}, comparison_member::kHyperLinkDeletionFont, kString, kReadWrite},
    {{"HyperLinkInsertionFont"}, comparison_member::kHyperLinkInsertionFont, kString, kReadWrite},
    {{"IdentifyBoldChange"}, comparison_member::kIdentifyBoldChange, kInteger, kReadWrite},
    {{"IdentifyColorChange"}, comparison_member::kIdentifyColorChange, kInteger, kReadWrite},
    {{"IdentifyFontFaceChange"}, comparison_member::kIdentifyFontFaceChange, kInteger, kReadWrite},
    {{"IdentifyItalicChange"}, comparison_member::kIdentifyItalicChange, kInteger, kReadWrite},
    {{"IdentifyPointSizeChange"}, comparison_member::kIdentifyPointSizeChange, kInteger, kReadWrite},
    {{"IdentifyUnderlineChange"}, comparison_member::kIdentifyUnderlineChange, kInteger, kReadWrite},
    {{"InsertionFont"}, comparison_member::kInsertionFont, kString, kReadWrite},
    {{"InsertionTagFont"}, comparison_member::kInsertionTagFont, kString, kReadWrite},
    {{"ObjectDeletionTag"}, comparison_member::kObjectDeletionTag, kString, kReadWrite},
    {{"ObjectInsertionTag"}, comparison_member::kObjectInsertionTag, kString, kReadWrite},
    {{"SearchAhead"}, comparison_member::kSearchAhead, kInteger, kReadWrite},
    {{"SectionDeletionTag"}, comparison_member::kSectionDeletionTag, kString, kReadWrite},
    {{"SectionInsertionTag"}, comparison_member::kSectionInsertionTag, kString, kReadWrite},
    {{"TableColumnDeletionTag"}, comparison_member::kTableColumnDeletionTag, kString, kReadWrite},
    {{"TableColumnInsertionTag"}, comparison_member::kTableColumnInsertionTag, kString, kReadWrite},
    {{"TableRowDeletionTag"}, comparison_member::kTableRowDeletionTag, kString, kReadWrite},
    {{"TableRowInsertionTag"}, comparison_member::kTableRowInsertionTag, kString, kReadWrite},
    {{"RTItemRevised"}, comparison_member::kRTItemRevised, kItemObject, kReadWrite},
    {{"RTItemOriginal"}, comparison_member::kRTItemOriginal, kItemObject, kReadWrite},
    {{"RTItemCompared"}, comparison_member::kRTItemCompared, kItemObject, kReadWrite},
};
constexpr auto kComparisonPropertyIds = IdsOf(kComparisonProperties);
constexpr RsxMemberRecord kComparisonMethods[] = {
    {{"New"}, comparison_member::kNew, kMTypes2550, nullptr, New(0)},
    {{"Compare"}, comparison_member::kCompare, kMTypes2551, kMNames2551, Method(2)},
    {{"CompareStructure"}, comparison_member::kCompareStructure, kMTypes2552, kMNames2552, Method(1)},
};
constexpr auto kComparisonMethodIds = IdsOf(kComparisonMethods);

}  // namespace

constinit const ClassMemberTable kComparisonMembers = {
    class_number::kComparison,
    kComparisonPropertyIds,
    kComparisonProperties,
    kComparisonMethodIds,
    kComparisonMethods,
    {},
    {},
    {},
};

}  // namespace vorta
