/*
 * Exercises the paragraph definition record itself: its byte layout, matching against criteria,
 * applying settings, and equality. Matches and Applied take option text and send it through the
 * parser first, so these tests also depend on the masks the parser sets. Matching compares just
 * the fields marked in the mask, and applying may also adjust related fields, flag bits and
 * Length. Length matters throughout, because it says how much of the record is present.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/richtext/records/pab_fixture.h"

namespace vorta {
namespace {

using testing::BlankItemPab;
using testing::Parsed;

bool Matches(const PabDefinition& candidate, const char* criteria) {
  ParagraphSettings s = Parsed("", criteria);
  // The criteria text is parsed into the second set, hence index 1 for the definition, both list
  // words and the mask.
  return PabMatchesCriteria(candidate, s.Definitions[1], s.ListSet[1], s.ListClear[1], s.FieldMasks[1]);
}

// The target is taken by value, so one definition can serve several calls without being changed.
// `implied` turns on the follow-up adjustments, such as list indents.
PabDefinition Applied(PabDefinition target, const char* settings, bool implied) {
  ParagraphSettings s = Parsed(settings);
  PabApplySettings(&target, &s, implied, false);
  return target;
}

TEST(PabBytes, FieldsAtTheirOffsets) {
  PabDefinition p = BlankItemPab();
  p.Length = kPabLengthFull;
  // A negative position in the last slot shows that the sign survives the round trip and that the
  // whole tab array is stored.
  p.Tabs[19] = -5;
  p.TabTypes = 0x12345678;
  p.Flags3 = 4;
  std::uint8_t b[kPabLengthFull];
  PabToBytes(p, b);
  // The signature 0xFF82 is stored low byte first, as are the words after it: the flags 0x0100 at
  // 62 read 00 01, and 1440, which is 0x05A0, starts with A0 at 72.
  EXPECT_EQ(b[0], 0x82);
  EXPECT_EQ(b[1], 0xFF);
  EXPECT_EQ(b[62], 0x00);
  EXPECT_EQ(b[63], 0x01);  // Flags 0x0100
  EXPECT_EQ(b[64], 0x78);
  EXPECT_EQ(b[68], 0x94);
  EXPECT_EQ(b[72], 0xA0);  // LeftMarginOffset 1440
  EXPECT_EQ(b[88], 4);
  const PabDefinition back = PabFromBytes(b, sizeof b);
  EXPECT_EQ(back.Tabs[19], -5);
  EXPECT_TRUE(PabEqualExceptId(back, p));
  // A short record: bytes past its count read as zero.
  const PabDefinition cut = PabFromBytes(b, kPabLengthFixed);
  EXPECT_EQ(cut.LeftMarginOffset, 0);
  EXPECT_EQ(cut.Flags3, 0u);
}

TEST(PabMatch, EmptyMaskMatchesEverything) {
  PabFieldMask none;
  PabDefinition a = BlankItemPab();
  PabDefinition b;
  // The two definitions clearly differ, but with no field marked there is nothing to compare.
  b.Flags = 0xFFFF;
  EXPECT_TRUE(PabMatchesCriteria(a, b, 0, 0, none));
}

TEST(PabMatch, TabIntervalNeedsNoExplicitTabs) {
  PabDefinition c;
  // Slot 0 serves two purposes. With TabCount 0 it is the interval, and 0.5 * 1440 = 720 matches;
  // with one explicit tab the same 720 is a position and must not match.
  c.Tabs[0] = 720;
  EXPECT_TRUE(Matches(c, "TabInterval=0.5"));
  c.TabCount = 1;
  EXPECT_FALSE(Matches(c, "TabInterval=0.5"));
}

TEST(PabMatch, ListCriteria) {
  PabDefinition bullet;
  bullet.Flags = 0x0400;
  PabDefinition numbered;
  numbered.Flags = 0x1000;
  PabDefinition checked;
  // A checked list carries the bullet's bit in Flags and differs through Flags2 alone, so the test
  // for "-BULLET" has to look at both words to let it through.
  checked.Flags = 0x0400;
  checked.Flags2 = 0x0002;
  PabDefinition plain;
  EXPECT_TRUE(Matches(bullet, "LIST_TYPE"));
  EXPECT_TRUE(Matches(numbered, "LIST_TYPE"));
  EXPECT_FALSE(Matches(plain, "LIST_TYPE"));
  EXPECT_TRUE(Matches(plain, "-LIST_TYPE"));
  EXPECT_FALSE(Matches(bullet, "-LIST_TYPE"));
  EXPECT_TRUE(Matches(checked, "-BULLET"));
  EXPECT_FALSE(Matches(bullet, "-BULLET"));
}

TEST(PabMatch, FlagsCompareTheWholeWord) {
  PabDefinition written = Applied(PabDefinition{}, "HIDE_READ", false);
  EXPECT_EQ(written.Flags, 0x0010);  // entry 9 copies the parsed word
  // One extra bit is enough to fail: the criterion asks for the word to equal 0x0010, not for that
  // bit to be on.
  written.Flags |= pab_flag::Touched;
  EXPECT_FALSE(Matches(written, "HIDE_READ"));
  written.Flags = 0x0010;
  EXPECT_TRUE(Matches(written, "HIDE_READ"));
  EXPECT_TRUE(Matches(written, "Justify=LEFT LEFTMARGIN=0"));
  EXPECT_FALSE(Matches(written, "Justify=RIGHT"));
}

TEST(PabApply, EmptySettingsTouchOnly) {
  PabDefinition t = BlankItemPab();
  // The extension marks are set with nothing to extend; applying empty settings must drop them, so
  // that the result equals an untouched blank item.
  t.Flags2 |= pab_flag2::Extended;
  t.ExtensionWord = 1;
  ParagraphSettings s;
  PabApplySettings(&t, &s, false, false);
  PabDefinition expected = BlankItemPab();
  EXPECT_TRUE(PabEqualExceptId(t, expected));

  PabDefinition bare;
  // With `implied` on, a definition without a right margin mode is given the default percent mode
  // even though the settings are empty.
  PabApplySettings(&bare, &s, true, false);
  EXPECT_EQ(bare.Flags2 & (pab_flag2::RmPercent | pab_flag2::RmDefault),
            pab_flag2::RmPercent | pab_flag2::RmDefault);
}

TEST(PabApply, NewListIndentsAndRemovalOutdents) {
  PabDefinition t;
  t.Length = kPabLengthFull;
  t.LeftMargin = 1440;
  t.LeftMarginFirst = 1440;
  t.Flags2 = pab_flag2::LmOffset | pab_flag2::LmPercent | pab_flag2::LmDefault;
  // Becoming a list moves the left margins in by 360, a quarter of 1440: 1440 becomes 1800. The
  // percent is recomputed to 15, and the default mark goes because the margin is now a chosen one.
  // Removing the bullet takes the same 360 off again, which brings the percent to 12.
  t = Applied(t, "BULLET", true);
  EXPECT_TRUE(PabIsListStyle(t, list_type::Bullet));
  EXPECT_EQ(t.LeftMargin, 1800);
  EXPECT_EQ(t.LeftMarginFirst, 1800);
  EXPECT_EQ(t.LeftMarginOffset, 1800);
  EXPECT_EQ(t.LeftMarginPercent, 15);
  EXPECT_EQ(t.Flags2 & pab_flag2::LmDefault, 0);
  t = Applied(t, "-BULLET", true);
  EXPECT_FALSE(PabIsList(t));
  EXPECT_EQ(t.LeftMargin, 1440);
  EXPECT_EQ(t.LeftMarginOffset, 1440);
  EXPECT_EQ(t.LeftMarginPercent, 12);

  PabDefinition u;
  u.LeftMargin = 1440;
  // The indent belongs to `implied` alone, and a left margin written in the same text is taken as
  // it stands, without 360 on top.
  EXPECT_EQ(Applied(u, "BULLET", false).LeftMargin, 1440);
  EXPECT_EQ(Applied(u, "BULLET LEFTMARGIN=1", true).LeftMargin, 1440);
}

TEST(PabApply, ImpliedRightMarginPercentAndShifts) {
  PabDefinition t = BlankItemPab();
  t.Flags2 = pab_flag2::RmOffset;
  t.RightMargin = 720;
  // A right margin of 0 switches the mode from offset to percent and makes that percent 100.
  t = Applied(t, "RIGHTMARGIN=0", true);
  EXPECT_EQ(t.RightMargin, 0);
  EXPECT_EQ(t.Flags2 & (pab_flag2::RmPercent | pab_flag2::RmOffset), pab_flag2::RmPercent);
  EXPECT_EQ(t.RightMarginPercent, 100);

  PabDefinition plain;
  plain.LeftMargin = 1440;
  // A percent shift leaves the absolute margin alone. An offset shift adds to it: 1440 + 720 =
  // 2160, while 1440 - 2880 would be negative and stops at 0.
  EXPECT_EQ(Applied(plain, "ShiftLeftPercent=5", true).LeftMargin, 1440);
  EXPECT_EQ(Applied(plain, "ShiftLeftOffset=0.5", false).LeftMargin, 2160);
  EXPECT_EQ(Applied(plain, "ShiftLeftOffset=-2", false).LeftMargin, 0);  // clamped
}

// The shift amounts are held within 32 bits, however large the number
// written: a percent past the range stays at its edge, with its sign.
TEST(PabOptions, ShiftAmountsPastTheRangeStayAtItsEdge) {
  // Covers both signs, the first value past the edge (2147483648) and a fraction just above it.
  // Within the range the fraction is cut toward zero, so -12.9 gives -12.
  const struct {
    const char* settings;
    std::int32_t left, right, leftOffset;
  } cases[] = {
      {"ShiftLeftPercent=13E17 ShiftRightPercent=-13E17", INT32_MAX, INT32_MIN, 0},
      {"ShiftLeftPercent=-1e300 ShiftRightPercent=2147483648 ShiftLeftOffset=1e30", INT32_MIN, INT32_MAX, INT32_MAX},
      {"ShiftLeftPercent=-12.9 ShiftRightPercent=2147483647.5", -12, INT32_MAX, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings);
    const ParagraphSettings s = Parsed(c.settings);
    EXPECT_EQ(s.shiftLeftPercent, c.left);
    EXPECT_EQ(s.shiftRightPercent, c.right);
    EXPECT_EQ(s.shiftLeftOffset, c.leftOffset);
  }
}

TEST(PabApply, LengthGrowsWithWhatItHolds) {
  PabDefinition t;  // Length 72
  // The offset margin lies past the first 72 bytes, so storing it must lengthen the record, but
  // only to the margin words and without the extension marks.
  t = Applied(t, "LEFTMARGINOFFSET=1", false);
  EXPECT_EQ(t.Length, kPabLengthMargins);
  EXPECT_EQ(t.LeftMarginOffset, 1440);
  EXPECT_EQ(t.Flags2 & pab_flag2::Extended, 0);
  // This flag is kept in Flags3, near the end of the record. Setting it therefore needs the full
  // length, bit 0 of ExtensionWord and the Extended bit together.
  PabDefinition u = Applied(PabDefinition{}, "+HIDE_MOBILE", false);
  EXPECT_EQ(u.Length, kPabLengthFull);
  EXPECT_EQ(u.Flags3, pab_flag3::HideMobile);
  EXPECT_EQ(u.ExtensionWord & 1, 1u);
  EXPECT_NE(u.Flags2 & pab_flag2::Extended, 0);
  PabDefinition plainMobile = Applied(PabDefinition{}, "HIDE_MOBILE", false);
  EXPECT_EQ(plainMobile.Flags3, pab_flag3::HideMobile);
  EXPECT_EQ(plainMobile.Length, kPabLengthFull);

  ParagraphSettings none = Parsed("");
  PabDefinition v;
  v.Length = kPabLengthMargins;
  // The last argument asks for the layer flag. A record that has to grow receives it, while one
  // already at full length, as below, keeps the Flags3 it has.
  PabApplySettings(&v, &none, false, true);
  EXPECT_EQ(v.Length, kPabLengthFull);
  EXPECT_EQ(v.Flags3, pab_flag3::LayerUsesRm);
  PabDefinition w;
  w.Length = kPabLengthFull;
  w.Flags3 = pab_flag3::HideEmbedded;
  PabApplySettings(&w, &none, false, true);
  EXPECT_EQ(w.Flags3, pab_flag3::HideEmbedded);
}

TEST(PabEqual, IdLengthAndHideIf) {
  PabDefinition a = BlankItemPab();
  PabDefinition b = a;
  b.Id = 7;
  EXPECT_TRUE(PabEqualExceptId(a, b));
  b.Length = kPabLengthFull;
  EXPECT_FALSE(PabEqualExceptId(a, b));
  b = a;
  // Even the last tab slot takes part in the comparison.
  b.Tabs[19] = 1;
  EXPECT_FALSE(PabEqualExceptId(a, b));
  a.Flags |= pab_flag::HideIf;
  // With HideIf on, even an exact copy must compare as different.
  b = a;
  EXPECT_FALSE(PabEqualExceptId(a, b));
}

}  // namespace
}  // namespace vorta
