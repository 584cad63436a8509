// The paragraph-definition id tables of a run and the lookups over them:
// merged-id remapping, hidden and hide-when ids, list definitions, and the
// definition-based answers of the paragraph code (align attribute, plain
// first cell paragraph, list indent style, style classes from named styles).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/status.h"
#include "richtext/records/chain/core/record_chain.h"
#include "script/rendering/render_context.h"

namespace vorta {

namespace pab {
constexpr std::uint16_t kPageBreak = 0x0001;
constexpr std::uint16_t kHideRead = 0x0010;
constexpr std::uint16_t kHidePrint = 0x0040;
constexpr std::uint16_t kBullet = 0x0400;
constexpr std::uint16_t kHideIf = 0x0800;
constexpr std::uint16_t kNumbered = 0x1000;
constexpr std::uint16_t kList = kBullet | kNumbered;
constexpr std::uint16_t kHideNotes = 0x8000;
// Second flags.
constexpr std::uint16_t kHideWeb = 0x0001;
constexpr std::uint16_t kLeftOffset = 0x0004;
constexpr std::uint16_t kLeftPercent = 0x0008;
constexpr std::uint16_t kFirstOffset = 0x0010;
constexpr std::uint16_t kFirstPercent = 0x0020;
constexpr std::uint16_t kRightOffset = 0x0040;
constexpr std::uint16_t kRightPercent = 0x0080;
constexpr std::uint16_t kLeftDefault = 0x0100;
constexpr std::uint16_t kFirstDefault = 0x0200;
constexpr std::uint16_t kRightDefault = 0x0400;
constexpr std::uint16_t kRightToLeft = 0x4000;
// Record offsets (memory form, header included).
constexpr std::uint32_t kId = 4, kJustify = 6, kLineSpacing = 8, kSpaceBefore = 10, kSpaceAfter = 12;
constexpr std::uint32_t kLeft = 14, kRight = 16, kFirstLeft = 18, kTabCount = 20, kTabs = 22, kFlags = 62;
constexpr std::uint32_t kTabKinds = 64, kFlags2 = 68, kLeftOffsetValue = 72, kLeftPercentValue = 74;
constexpr std::uint32_t kFirstOffsetValue = 76, kFirstPercentValue = 78, kRightOffsetValue = 80;
constexpr std::uint32_t kRightPercentValue = 82;
constexpr std::uint32_t kSize = 92;
}  // namespace pab

constexpr std::uint16_t SigHideFormula = 0xFFBB;
constexpr std::uint16_t SigHideFormulaRef = 188;

std::uint16_t RemapPabId(const RenderContext* c, std::uint16_t id);
// The index among the run's definitions of the last one (in record order)
// at or before the record number whose merged id is `id`, or -1.
std::int32_t LatestPabDefinition(RenderContext* c, std::uint16_t id, std::uint32_t recordNumber);
// The same by the definitions' own ids, before the record number or, with
// atOrBefore, at it.
std::int32_t LatestPabDefinitionWithOwnId(const RenderContext* c, std::uint16_t id, std::uint32_t recordNumber,
                                          bool atOrBefore);
// The merge's tables changed: the lookups above make their index again.
void ForgetPabIdIndex(RenderContext* c);
std::uint32_t IsRemappedPabId(const RenderContext* c, std::uint16_t id);
// The lists compare ids as given (callers pass remapped ids).
std::uint32_t FindListedPabId(RenderContext* c, std::uint16_t id, std::uint16_t* index);
std::uint32_t IsHideIfPabId(RenderContext* c, std::uint16_t id);
std::uint32_t IsPabIdHidden(RenderContext* c, std::uint16_t id);
// 1 when the run has listed the id as hidden: a table or layout element
// whose paragraphs all carry such ids is left out whole.
std::uint32_t IsPabIdEmitted(RenderContext* c, std::uint16_t id);
void AddListPabNode(RenderContext* c, const RecordNode* definition);
// These remap the id themselves.
const RecordNode* FindNumberedListPab(RenderContext* c, std::uint16_t id);
const RecordNode* FindBulletListPab(RenderContext* c, std::uint16_t id);
const RecordNode* FindListPab(RenderContext* c, std::uint16_t id);
// " align='right'", " align='center'" or the default for the governing definition.
const char* PabAlignAttribute(RenderContext* c, std::uint16_t id, std::uint32_t leftDefault);
std::uint32_t CellStartsPlainParagraph(RenderContext* c, const RecordNode* cell);
// Appends the indent of a list start tag's style attribute; 1028 when the
// reference names no list definition.
Status WriteListIndentStyle(RenderContext* c, const RecordNode* reference, const char* styleText);
Status AppendListIndentStyle(RenderContext* c, const RecordNode* reference, const char* styleText,
                             std::string* out);
// The item's named paragraph styles as CSS rules (RestoreCSSRefs=).
Status BuildStyleClasses(RenderContext* c);

// A named style's element and class: ".note" is class note alone, "h2.note"
// element h2 with class note, "note" element note alone.
struct StyleSelectorName {
  std::string_view element;
  std::string_view className;
};
StyleSelectorName SplitStyleName(std::string_view name);

// The nearest definition before `from` whose stored id is `id`, or null.
const RecordNode* DefinitionBefore(const RecordNode* from, std::uint16_t id);
// The same through the run's definition table when it has one.
const RecordNode* DefinitionBefore(const RenderContext* c, const RecordNode* from, std::uint16_t id);

}  // namespace vorta
