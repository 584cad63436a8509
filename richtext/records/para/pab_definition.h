// Paragraph definitions (SigPabDefinition records) in memory form, and the
// operations on them: matching against criteria, applying settings,
// comparing for reuse, and the option-string vocabulary that reads and
// describes them.
//
// A definition is held as named fields; PabFromBytes / PabToBytes convert
// it from and to the 92-byte memory-form record, field by field.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/base/member_ids.h"
#include "platform/core/status.h"

namespace vorta {

struct KeldoSession;

constexpr std::uint16_t kPabSignature = 0xFF82;
constexpr std::uint16_t kPabLengthFixed = 72;     // fixed part only
constexpr std::uint16_t kPabLengthMargins = 84;   // with the six margin words
constexpr std::uint16_t kPabLengthExtension = 88; // with ExtensionWord
constexpr std::uint16_t kPabLengthFull = 92;
constexpr std::uint16_t kPabMaxTabs = 20;
// TabTypes has two bits for each of the first 16 stops; later stops are left tabs.
constexpr std::uint16_t kPabTypedTabs = 16;
constexpr std::uint16_t kPabStoredFixed = 70;     // stored form has no padding after Flags2

constexpr std::uint16_t kDefaultMargin = 1440;    // one inch
constexpr std::uint16_t kDefaultTabInterval = 720;

// Flags.
namespace pab_flag {
constexpr std::uint16_t PaginateBefore = 0x0001;
constexpr std::uint16_t KeepWithNext = 0x0002;
constexpr std::uint16_t KeepTogether = 0x0004;
constexpr std::uint16_t Propagate = 0x0008;
constexpr std::uint16_t HideRead = 0x0010;
constexpr std::uint16_t HideEdit = 0x0020;
constexpr std::uint16_t HidePrint = 0x0040;
constexpr std::uint16_t DisplayRight = 0x0080;
constexpr std::uint16_t Touched = 0x0100;       // set on every definition settings are applied to
constexpr std::uint16_t HideCopy = 0x0200;
constexpr std::uint16_t BulletFamily = 0x0400;
constexpr std::uint16_t HideIf = 0x0800;
constexpr std::uint16_t NumberedFamily = 0x1000;
constexpr std::uint16_t HidePreviewRead = 0x2000;
constexpr std::uint16_t HidePreviewEdit = 0x4000;
constexpr std::uint16_t HideNotes = 0x8000;
constexpr std::uint16_t TableFlags = 0x0006;
constexpr std::uint16_t ListBits = 0x1400;
}  // namespace pab_flag

// Flags2.
namespace pab_flag2 {
constexpr std::uint16_t HideWeb = 0x0001;
constexpr std::uint16_t LmOffset = 0x0004;
constexpr std::uint16_t LmPercent = 0x0008;
constexpr std::uint16_t LmfOffset = 0x0010;
constexpr std::uint16_t LmfPercent = 0x0020;
constexpr std::uint16_t RmOffset = 0x0040;
constexpr std::uint16_t RmPercent = 0x0080;
constexpr std::uint16_t LmDefault = 0x0100;
constexpr std::uint16_t LmfDefault = 0x0200;
constexpr std::uint16_t RmDefault = 0x0400;
constexpr std::uint16_t Rtl = 0x4000;
constexpr std::uint16_t Extended = 0x8000;
constexpr std::uint16_t ListBits = 0x3802;
}  // namespace pab_flag2

// Flags3.
namespace pab_flag3 {
constexpr std::uint32_t HideEmbedded = 0x1;
constexpr std::uint32_t HideMobile = 0x2;
constexpr std::uint32_t LayerUsesRm = 0x4;
}  // namespace pab_flag3

struct PabDefinition {
  std::uint16_t Signature = kPabSignature;
  std::uint16_t Length = kPabLengthFixed;
  std::uint16_t Id = 0;
  std::uint16_t Justify = 0;    // 0 left, 1 right, 2 full, 3 center, 4 none
  std::uint16_t InterLine = 0;  // 0 single, 1 one and a half, 2 double
  std::uint16_t Above = 0;
  std::uint16_t Below = 0;
  std::uint16_t LeftMargin = 0;
  std::uint16_t RightMargin = 0;
  std::uint16_t LeftMarginFirst = 0;
  std::uint16_t TabCount = 0;
  std::int16_t Tabs[kPabMaxTabs] = {};  // with no tabs, slot 0 is the interval
  std::uint16_t Flags = 0;
  std::uint32_t TabTypes = 0;  // two bits per stop: 0 left, 1 right, 2 decimal, 3 center
  std::uint16_t Flags2 = 0;
  std::uint16_t Padding = 0;
  std::uint16_t LeftMarginOffset = 0;
  std::uint16_t LeftMarginPercent = 0;
  std::uint16_t FirstLeftMarginOffset = 0;
  std::uint16_t FirstLeftMarginPercent = 0;
  std::uint16_t RightMarginOffset = 0;
  std::uint16_t RightMarginPercent = 0;
  std::uint32_t ExtensionWord = 0;
  std::uint32_t Flags3 = 0;
};

// Reads a memory-form record of `count` bytes (at most 92 are used; bytes
// past them read as zero).
PabDefinition PabFromBytes(const std::uint8_t* data, std::size_t count);
// Writes all 92 memory-form bytes; those past Length are zero.
void PabToBytes(const PabDefinition& pab, std::uint8_t out[kPabLengthFull]);

// List styles, by ListTypeMask bit.
using ListTypeMask = std::uint32_t;
namespace list_type {
constexpr ListTypeMask Any = 0x001;  // LIST_TYPE
constexpr ListTypeMask Bullet = 0x002;
constexpr ListTypeMask Numbered = 0x004;
constexpr ListTypeMask Checked = 0x008;
constexpr ListTypeMask Circle = 0x010;
constexpr ListTypeMask Square = 0x020;
constexpr ListTypeMask Unchecked = 0x040;
constexpr ListTypeMask LowerAlpha = 0x080;
constexpr ListTypeMask LowerRoman = 0x100;
constexpr ListTypeMask UpperAlpha = 0x200;
constexpr ListTypeMask UpperRoman = 0x400;
constexpr ListTypeMask Styles = 0x7FE;  // every style but LIST_TYPE
}  // namespace list_type

// True when the definition is of every style in `style` (one bit);
// list_type::Any means any list.
bool PabIsListStyle(const PabDefinition& pab, ListTypeMask style);
bool PabIsList(const PabDefinition& pab);
void PabClearList(PabDefinition& pab);

// Which fields an option string named.
enum PabField : int {
  kFieldLeftMargin = 0,
  kFieldRightMargin = 1,
  kFieldLeftMarginFirst = 2,
  kFieldAbove = 3,
  kFieldBelow = 4,
  kFieldInterLine = 5,
  kFieldTabs = 6,
  kFieldTabInterval = 7,
  kFieldJustify = 8,
  kFieldFlags = 9,
  kFieldFlagsSet = 10,
  kFieldFlagsClear = 11,
  kFieldLeftOffsetPercent = 12,
  kFieldRightOffsetPercent = 13,
  kFieldFirstOffsetPercent = 14,
  kFieldShiftLeftOffset = 15,
  kFieldShiftRightOffset = 16,
  kFieldShiftLeftPercent = 17,
  kFieldShiftRightPercent = 18,
  kFieldListSet = 19,
  kFieldListClear = 20,
  kPabFieldCount = 21
};
struct PabFieldMask {
  std::uint32_t entry[kPabFieldCount] = {};
  std::uint32_t& operator[](int i) { return entry[i]; }
  std::uint32_t operator[](int i) const { return entry[i]; }
};

// True when every criterion that `fields` enables holds for `candidate`.
bool PabMatchesCriteria(const PabDefinition& candidate, const PabDefinition& criteria,
                        ListTypeMask listSet, ListTypeMask listClear, const PabFieldMask& fields);

// Interchangeable definitions: same Length, same fields but Id, no HIDE_IF.
bool PabEqualExceptId(const PabDefinition& a, const PabDefinition& b);
// Equal apart from length, id and, unless `compareTabs`, the tab stops;
// with `sameLength` the lengths must agree. A HIDE_IF definition equals none.
bool PabEqualIgnoringTabs(const PabDefinition& a, const PabDefinition& b, bool sameLength, bool compareTabs);

// The parse results of a settings string (index 0) and a criteria string (1).
struct ParagraphSettings {
  PabFieldMask FieldMasks[2];
  PabDefinition Definitions[2];
  std::uint16_t flagsSet = 0, flagsClear = 0;
  std::uint16_t flags2Set = 0, flags2Clear = 0;
  std::uint16_t flags3Set = 0, flags3Clear = 0;
  ListTypeMask ListSet[2] = {0, 0};
  ListTypeMask ListClear[2] = {0, 0};
  std::int32_t shiftLeftOffset = 0, shiftRightOffset = 0;
  std::int32_t shiftLeftPercent = 0, shiftRightPercent = 0;
};

// What a margin entry of a settings text does to a definition (index 0:
// the settings, 1: the criteria) and its masks: the reader's steps, and the
// import's where it hands the values over without the text.
struct PabEntries {
  ParagraphSettings& s;
  int index = 0;
  PabDefinition& d = s.Definitions[index];
  PabFieldMask& f = s.FieldMasks[index];

  void Flags2(std::uint16_t set, std::uint16_t clear) {
    s.flags2Set |= set;
    s.flags2Clear |= clear;
    f[kFieldFlagsSet] = f[kFieldFlagsClear] = 1;
  }
  void LeftMargin(std::uint16_t word) {
    d.LeftMargin = word;
    f[kFieldLeftMargin] = 1;
  }
  void LeftMarginFirst(std::uint16_t word) {
    d.LeftMarginFirst = word;
    f[kFieldLeftMarginFirst] = 1;
  }
  // A margin of the kind its entry names (offset or per cent), the other
  // kind cleared.
  void Chosen(std::uint16_t& margin, std::uint16_t word, int field, std::uint16_t kind, std::uint16_t other) {
    margin = word;
    d.Flags2 = static_cast<std::uint16_t>((d.Flags2 | kind) & ~other);
    f[field] = 1;
    Flags2(kind, other);
  }
  void LeftMarginOffset(std::uint16_t word) {
    Chosen(d.LeftMarginOffset, word, kFieldLeftOffsetPercent, pab_flag2::LmOffset, pab_flag2::LmPercent);
  }
  void LeftMarginPercent(std::uint16_t word) {
    Chosen(d.LeftMarginPercent, word, kFieldLeftOffsetPercent, pab_flag2::LmPercent, pab_flag2::LmOffset);
  }
  void FirstLeftMarginOffset(std::uint16_t word) {
    Chosen(d.FirstLeftMarginOffset, word, kFieldFirstOffsetPercent, pab_flag2::LmfOffset, pab_flag2::LmfPercent);
  }
  void FirstLeftMarginPercent(std::uint16_t word) {
    Chosen(d.FirstLeftMarginPercent, word, kFieldFirstOffsetPercent, pab_flag2::LmfPercent, pab_flag2::LmfOffset);
  }
};

// Reads the settings string and the optional criteria string into
// `settings`; the six masks are ORed into (a caller may preset them).
// lib::kMissing for a null settings string (nothing changed); lib::kRefused,
// with the error detail noted, for a "Tabs=" list that gives a stop past the
// 16th a type other than left (its record has no bits for it); else 0.
Status ParseParagraphOptions(KeldoSession* session, const char* settingsText,
                             const char* criteriaText, ParagraphSettings* settings);

// How the reader takes one value of a settings string, for callers that
// hand the value over without writing the text: a length in inches to a
// margin word (truncated twips held within 0..65535), a whole number to a
// percent word (held within 0..65535), a justification word to its number.
std::uint16_t PabMarginWord(double inches);
std::uint16_t PabPercentWord(long long number);
std::uint16_t PabJustifyWord(const char* value);

// Changes `target` in place from the settings string of `settings`. With
// `setImpliedProperties` the companion values are added to the settings'
// source definition and field mask, where they stay for later calls with
// the same settings. Margin words are clamped to 0..65535 rather than
// wrapping.
void PabApplySettings(PabDefinition* target, ParagraphSettings* settings, bool setImpliedProperties,
                      bool markExtended);

// Member ids that choose what PabDescribe writes.
constexpr std::size_t kPabDescribeSize = 507;  // the longest description and its NUL

// "ul"/"ol"/"p" for ParagraphType, the list-style name for ListType, else
// the option text that ParseParagraphOptions reads back (with
// `simpleStyle`, pieces at their defaults are left out). `out` holds at
// least kPabDescribeSize bytes.
void PabDescribe(const PabDefinition& pab, char* out, bool simpleStyle, std::uint32_t memberId);

}  // namespace vorta
