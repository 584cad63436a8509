/*
 * Converts paragraph definitions between their little-endian record bytes and PabDefinition, and
 * answers questions about them: which list style they have, whether they meet search criteria and
 * whether two are equal. A list style is spread over bits of Flags and Flags2, and kListStyles is
 * the one table that the style tests and the style setter share. The equality tests compare the
 * output of PabToBytes, so its handling of Length decides which fields take part.
 */
#include <algorithm>
#include <cstring>
#include <iterator>

#include "foundation/base/le_bytes.h"
#include "richtext/records/para/pab_definition.h"

namespace vorta {
namespace {

// Neither word identifies a style alone: Bullet and Checked both have 0x0400 in Flags and differ
// only by 0x0002 in Flags2.
struct ListStyle {
  ListTypeMask bit;
  std::uint16_t flags;   // Flags AND 0x1400
  std::uint16_t flags2;  // Flags2 AND 0x3802
};
// Table order is also the order in which a style is chosen.
constexpr ListStyle kListStyles[] = {
    {list_type::Bullet, 0x0400, 0x0000},     {list_type::Numbered, 0x1000, 0x0000},
    {list_type::Checked, 0x0400, 0x0002},    {list_type::Circle, 0x0400, 0x0800},
    {list_type::Square, 0x0400, 0x1000},     {list_type::Unchecked, 0x0400, 0x2000},
    {list_type::LowerAlpha, 0x1000, 0x1802}, {list_type::LowerRoman, 0x1000, 0x1002},
    {list_type::UpperAlpha, 0x1000, 0x1800}, {list_type::UpperRoman, 0x1000, 0x0802},
};

// True when at least one of the requested styles fits; Any is met by every list, whatever its
// style. An empty mask gives false.
bool OfAnyStyle(const PabDefinition& pab, ListTypeMask styles) {
  if ((styles & list_type::Any) != 0 && PabIsList(pab)) return true;
  for (const ListStyle& s : kListStyles)
    if ((styles & s.bit) != 0 && PabIsListStyle(pab, s.bit)) return true;
  return false;
}

}  // namespace

// Missing bytes read as zero, so a short record leaves its later fields 0 and null data gives an
// all-zero definition. Bytes beyond the full length are ignored.
PabDefinition PabFromBytes(const std::uint8_t* data, std::size_t count) {
  std::uint8_t b[kPabLengthFull] = {};
  if (data != nullptr) std::memcpy(b, data, count < kPabLengthFull ? count : kPabLengthFull);
  PabDefinition p;
  p.Signature = GetU16(b, 0);
  p.Length = GetU16(b, 2);
  p.Id = GetU16(b, 4);
  p.Justify = GetU16(b, 6);
  p.InterLine = GetU16(b, 8);
  p.Above = GetU16(b, 10);
  p.Below = GetU16(b, 12);
  p.LeftMargin = GetU16(b, 14);
  p.RightMargin = GetU16(b, 16);
  p.LeftMarginFirst = GetU16(b, 18);
  p.TabCount = GetU16(b, 20);
  // Tab i is at 22 + 2 * i, so tab 3 is at byte 28. The slots have to end before Flags at 62.
  for (int i = 0; i < kPabMaxTabs; ++i) p.Tabs[i] = static_cast<std::int16_t>(GetU16(b, 22 + 2 * i));
  p.Flags = GetU16(b, 62);
  p.TabTypes = GetU32(b, 64);
  p.Flags2 = GetU16(b, 68);
  p.Padding = GetU16(b, 70);
  p.LeftMarginOffset = GetU16(b, 72);
  p.LeftMarginPercent = GetU16(b, 74);
  p.FirstLeftMarginOffset = GetU16(b, 76);
  p.FirstLeftMarginPercent = GetU16(b, 78);
  p.RightMarginOffset = GetU16(b, 80);
  p.RightMarginPercent = GetU16(b, 82);
  p.ExtensionWord = GetU32(b, 84);
  p.Flags3 = GetU32(b, 88);
  return p;
}

// The offsets mirror PabFromBytes and must change together with it. `out` always receives the full
// length, however short the definition is.
void PabToBytes(const PabDefinition& p, std::uint8_t out[kPabLengthFull]) {
  PutU16(out, 0, p.Signature);
  PutU16(out, 2, p.Length);
  PutU16(out, 4, p.Id);
  PutU16(out, 6, p.Justify);
  PutU16(out, 8, p.InterLine);
  PutU16(out, 10, p.Above);
  PutU16(out, 12, p.Below);
  PutU16(out, 14, p.LeftMargin);
  PutU16(out, 16, p.RightMargin);
  PutU16(out, 18, p.LeftMarginFirst);
  PutU16(out, 20, p.TabCount);
  for (int i = 0; i < kPabMaxTabs; ++i) PutU16(out, 22 + 2 * i, static_cast<std::uint16_t>(p.Tabs[i]));
  PutU16(out, 62, p.Flags);
  PutU32(out, 64, p.TabTypes);
  PutU16(out, 68, p.Flags2);
  PutU16(out, 70, p.Padding);
  PutU16(out, 72, p.LeftMarginOffset);
  PutU16(out, 74, p.LeftMarginPercent);
  PutU16(out, 76, p.FirstLeftMarginOffset);
  PutU16(out, 78, p.FirstLeftMarginPercent);
  PutU16(out, 80, p.RightMarginOffset);
  PutU16(out, 82, p.RightMarginPercent);
  PutU32(out, 84, p.ExtensionWord);
  PutU32(out, 88, p.Flags3);
  // Fields past Length are written first and then blanked: with a Length of 84, ExtensionWord and
  // Flags3 come out as zeros.
  if (p.Length < kPabLengthFull) std::memset(out + p.Length, 0, kPabLengthFull - p.Length);
}

bool PabIsList(const PabDefinition& pab) { return (pab.Flags & pab_flag::ListBits) != 0; }

// Expects a single style bit, since the table is searched for an exact match; a mask of two styles
// gives false. Any is answered first because no table row has it.
bool PabIsListStyle(const PabDefinition& pab, ListTypeMask style) {
  if (style == list_type::Any) return PabIsList(pab);
  for (const ListStyle& s : kListStyles)
    if (s.bit == style)
      return (pab.Flags & pab_flag::ListBits) == s.flags && (pab.Flags2 & pab_flag2::ListBits) == s.flags2;
  return false;
}

// Both words have to be cleared before a new style is set. If Checked kept its 0x0002 in Flags2,
// setting Bullet would add only 0x0400 and the paragraph would still test as Checked.
void PabClearList(PabDefinition& pab) {
  pab.Flags &= static_cast<std::uint16_t>(~pab_flag::ListBits);
  pab.Flags2 &= static_cast<std::uint16_t>(~pab_flag2::ListBits);
}

// Used by the settings code: the first style of `styles` in table order.
bool PabSetFirstListStyle(PabDefinition& pab, ListTypeMask styles) {
  // Only one style is applied: a mask of Numbered and Checked sets Numbered, which comes earlier
  // in the table. Bits are added and none removed, so the caller clears the old style first.
  for (const ListStyle& s : kListStyles)
    if ((styles & s.bit) != 0) {
      pab.Flags |= s.flags;
      pab.Flags2 |= s.flags2;
      return true;
    }
  // A mask without a table style, such as Any alone, leaves the definition as it was.
  return false;
}

bool PabOfAnyListStyle(const PabDefinition& pab, ListTypeMask styles) { return OfAnyStyle(pab, styles); }

namespace {

// An offset or percentage word counts only while its Flags2 bit is set. Two definitions that both
// lack the bit match even if the unused words differ; if just one has it, they do not match.
bool MarginPairMatches(const PabDefinition& c, const PabDefinition& k, std::uint16_t offsetBit,
                       std::uint16_t percentBit, std::uint16_t cOffset, std::uint16_t kOffset,
                       std::uint16_t cPercent, std::uint16_t kPercent) {
  if ((c.Flags2 & offsetBit) != (k.Flags2 & offsetBit)) return false;
  if ((c.Flags2 & percentBit) != (k.Flags2 & percentBit)) return false;
  if ((c.Flags2 & offsetBit) != 0 && cOffset != kOffset) return false;
  if ((c.Flags2 & percentBit) != 0 && cPercent != kPercent) return false;
  return true;
}

}  // namespace

// Each non-zero entry of the field mask switches on one test, and all of those must pass. With an
// empty mask every definition matches.
bool PabMatchesCriteria(const PabDefinition& c, const PabDefinition& k, ListTypeMask listSet,
                        ListTypeMask listClear, const PabFieldMask& f) {
  if (f[kFieldLeftMargin] && c.LeftMargin != k.LeftMargin) return false;
  if (f[kFieldRightMargin] && c.RightMargin != k.RightMargin) return false;
  if (f[kFieldLeftMarginFirst] && c.LeftMarginFirst != k.LeftMarginFirst) return false;
  if (f[kFieldLeftOffsetPercent] &&
      !MarginPairMatches(c, k, pab_flag2::LmOffset, pab_flag2::LmPercent, c.LeftMarginOffset,
                         k.LeftMarginOffset, c.LeftMarginPercent, k.LeftMarginPercent))
    return false;
  if (f[kFieldRightOffsetPercent] &&
      !MarginPairMatches(c, k, pab_flag2::RmOffset, pab_flag2::RmPercent, c.RightMarginOffset,
                         k.RightMarginOffset, c.RightMarginPercent, k.RightMarginPercent))
    return false;
  if (f[kFieldFirstOffsetPercent] &&
      !MarginPairMatches(c, k, pab_flag2::LmfOffset, pab_flag2::LmfPercent, c.FirstLeftMarginOffset,
                         k.FirstLeftMarginOffset, c.FirstLeftMarginPercent, k.FirstLeftMarginPercent))
    return false;
  // One of the styles in listSet is enough here, whereas on the next line a single style of
  // listClear rules the definition out.
  if (f[kFieldListSet] && !OfAnyStyle(c, listSet)) return false;
  if (f[kFieldListClear] && OfAnyStyle(c, listClear)) return false;
  if (f[kFieldAbove] && c.Above != k.Above) return false;
  if (f[kFieldBelow] && c.Below != k.Below) return false;
  if (f[kFieldInterLine] && c.InterLine != k.InterLine) return false;
  if (f[kFieldTabs]) {
    if (c.TabCount != k.TabCount || c.TabTypes != k.TabTypes) return false;
    // The counts are equal by now; the second bound keeps a count larger than the array from
    // reading past it.
    for (int i = 0; i < c.TabCount && i < kPabMaxTabs; ++i)
      if (c.Tabs[i] != k.Tabs[i]) return false;
  }
  // With a TabCount of 0, Tabs[0] holds the tab interval and not a tab stop, so both are tested.
  if (f[kFieldTabInterval] && (c.Tabs[0] != k.Tabs[0] || c.TabCount != 0)) return false;
  if (f[kFieldJustify] && c.Justify != k.Justify) return false;
  if (f[kFieldFlags] && c.Flags != k.Flags) return false;
  return true;
}

// Compares record bytes with the Id blanked. As PabToBytes zeroes what lies past Length,
// differences there do not count.
bool PabEqualExceptId(const PabDefinition& a, const PabDefinition& b) {
  if (a.Length != b.Length) return false;
  std::uint8_t x[kPabLengthFull];
  std::uint8_t y[kPabLengthFull];
  PabToBytes(a, x);
  PabToBytes(b, y);
  for (std::uint8_t* p : {x, y}) {
    PutU16(p, 2, 0);
    PutU16(p, 4, 0);
  }
  if (std::memcmp(x, y, kPabLengthFull) != 0) return false;
  // A definition with HideIf set equals nothing, not even an identical one.
  return (a.Flags & pab_flag::HideIf) == 0 && (b.Flags & pab_flag::HideIf) == 0;
}

// Tabs are left out only when compareTabs is false. Unlike PabEqualExceptId, it can match
// definitions of different lengths, provided sameLength is false.
bool PabEqualIgnoringTabs(const PabDefinition& a, const PabDefinition& b, bool sameLength, bool compareTabs) {
  if (sameLength && a.Length != b.Length) return false;
  if (((a.Flags | b.Flags) & pab_flag::HideIf) != 0) return false;
  PabDefinition x = a;
  PabDefinition y = b;
  for (PabDefinition* p : {&x, &y}) {
    // Setting both to the full length also brings the fields past the original Length into the
    // comparison, so a difference in Flags3 counts even for short definitions.
    p->Length = kPabLengthFull;  // PabToBytes writes no byte past Length
    p->Id = 0;
    if (!compareTabs) {
      p->TabCount = 0;
      // This clears Tabs[0] as well, so a different tab interval is ignored along with the tab
      // stops.
      std::fill(std::begin(p->Tabs), std::end(p->Tabs), std::int16_t{0});
      p->TabTypes = 0;
    }
  }
  std::uint8_t bx[kPabLengthFull];
  std::uint8_t by[kPabLengthFull];
  PabToBytes(x, bx);
  PabToBytes(y, by);
  return std::memcmp(bx, by, kPabLengthFull) == 0;
}

}  // namespace vorta
