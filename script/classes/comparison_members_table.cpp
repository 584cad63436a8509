// Member table of the rich-text comparison class `KeldoRTComparison` (class number 4),
// in the order the class publishes its members. Machine-transcribed data.
#include "script/classes/member_tables.h"

namespace vorta {
namespace {

constexpr std::uint32_t kMTypes2550[] = {0x48209, 0xffff8209};
constexpr std::uint32_t kMTypes2551[] = {0x801, 0xffff8209, 0x801, 0x881};
constexpr RsxString kMNames2551[] = {u"Show_Deletions_Flag", u"Leave_Unsaved"};
constexpr std::uint32_t kMTypes2552[] = {0x806, 0xffff8209, 0x886};
constexpr RsxString kMNames2552[] = {u"Properties"};

constexpr std::uint32_t kComparisonPropertyIds[] = {
    2501, 2502, 2503, 2504, 2505, 2506, 2507, 2508, 2509, 2510, 2511, 2512, 2513, 2514, 2515,
    2516, 2517, 2518, 2519, 2520, 2521, 2522, 2523, 2524, 2525, 2526, 2527, 2528,
};
constexpr RsxPropertyRecord kComparisonProperties[] = {
    {{"BitmapDeletionTag"}, 2501, 0x806, 0x0},
    {{"BitmapInsertionTag"}, 2502, 0x806, 0x0},
    {{"DeletionFont"}, 2503, 0x806, 0x0},
    {{"DeletionTagFont"}, 2504, 0x806, 0x0},
    {{"DoclinkDeletionTag"}, 2505, 0x806, 0x0},
    {{"DoclinkInsertionTag"}, 2506, 0x806, 0x0},
    {{"HyperLinkDeletionFont"}, 2507, 0x806, 0x0},
    {{"HyperLinkInsertionFont"}, 2508, 0x806, 0x0},
    {{"IdentifyBoldChange"}, 2509, 0x801, 0x0},
    {{"IdentifyColorChange"}, 2510, 0x801, 0x0},
    {{"IdentifyFontFaceChange"}, 2511, 0x801, 0x0},
    {{"IdentifyItalicChange"}, 2512, 0x801, 0x0},
    {{"IdentifyPointSizeChange"}, 2513, 0x801, 0x0},
    {{"IdentifyUnderlineChange"}, 2514, 0x801, 0x0},
    {{"InsertionFont"}, 2515, 0x806, 0x0},
    {{"InsertionTagFont"}, 2516, 0x806, 0x0},
    {{"ObjectDeletionTag"}, 2517, 0x806, 0x0},
    {{"ObjectInsertionTag"}, 2518, 0x806, 0x0},
    {{"SearchAhead"}, 2519, 0x801, 0x0},
    {{"SectionDeletionTag"}, 2520, 0x806, 0x0},
    {{"SectionInsertionTag"}, 2521, 0x806, 0x0},
    {{"TableColumnDeletionTag"}, 2522, 0x806, 0x0},
    {{"TableColumnInsertionTag"}, 2523, 0x806, 0x0},
    {{"TableRowDeletionTag"}, 2524, 0x806, 0x0},
    {{"TableRowInsertionTag"}, 2525, 0x806, 0x0},
    {{"RTItemRevised"}, 2526, 0x28209, 0x0},
    {{"RTItemOriginal"}, 2527, 0x28209, 0x0},
    {{"RTItemCompared"}, 2528, 0x28209, 0x0},
};
constexpr std::uint32_t kComparisonMethodIds[] = {
    2550, 2551, 2552,
};
constexpr RsxMemberRecord kComparisonMethods[] = {
    {{"New"}, 2550, kMTypes2550, nullptr, 0x300001},
    {{"Compare"}, 2551, kMTypes2551, kMNames2551, 0x200003},
    {{"CompareStructure"}, 2552, kMTypes2552, kMNames2552, 0x200002},
};

}  // namespace

constinit const ClassMemberTable kComparisonMembers = {
    4,
    kComparisonPropertyIds,
    kComparisonProperties,
    kComparisonMethodIds,
    kComparisonMethods,
    {},
    {},
    {},
};

}  // namespace vorta
