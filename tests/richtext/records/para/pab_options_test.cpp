/*
 * Exercises the text form of paragraph settings in both directions: ParseParagraphOptions turns
 * option text into ParagraphSettings, and PabDescribe turns a PabDefinition back into option text.
 * The settings text fills index 0 of Definitions, FieldMasks, ListSet and ListClear, and the
 * criteria text fills index 1. A field mask records that an option was written, which a zero value
 * alone could not show. The last test joins both directions through PabApplySettings and compares
 * the printed texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/richtext/records/pab_fixture.h"

namespace vorta {
namespace {

using testing::BlankItemPab;
using testing::Parsed;

TEST(ParagraphOptions, NullSettingsChangeNothing) {
  // The 7 is a marker: a null settings text must be refused with 1028 before anything is stored,
  // even though a criteria text is given.
  ParagraphSettings s;
  s.flagsSet = 7;
  EXPECT_EQ(ParseParagraphOptions(nullptr, nullptr, "HIDE_READ", &s), 1028);
  EXPECT_EQ(s.flagsSet, 7);
}

TEST(ParagraphOptions, TabLists) {
  ParagraphSettings s = Parsed("Tabs='L1;R2.5;C4'");
  const PabDefinition& d = s.Definitions[0];
  EXPECT_EQ(d.TabCount, 3);
  // Positions are written in units of 1440, so 2.5 becomes 3600 and 4 becomes 5760.
  EXPECT_EQ(d.Tabs[0], 1440);
  EXPECT_EQ(d.Tabs[1], 3600);
  EXPECT_EQ(d.Tabs[2], 5760);
  // Types take two bits a tab, with tab 0 lowest. L is 0, R is 1 and C is 3, so the word is 0 | 1
  // << 2 | 3 << 4 = 0x34.
  EXPECT_EQ(d.TabTypes, 0x34u);
  EXPECT_TRUE(s.FieldMasks[0][kFieldTabs]);

  // Commas separate as well as semicolons, and the entry that is no number is not counted.
  EXPECT_EQ(Parsed("Tabs='1,2,x'").Definitions[0].TabCount, 2);
  std::string many = "Tabs='";
  // Writes 25 positions for 20 slots; the count must stop at 20 instead of running past Tabs[19].
  for (int i = 1; i <= 25; ++i) many += std::to_string(i) + ";";
  many += "'";
  EXPECT_EQ(Parsed(many.c_str()).Definitions[0].TabCount, 20);
  ParagraphSettings empty = Parsed("Tabs=''");
  EXPECT_EQ(empty.Definitions[0].TabCount, 0);
  EXPECT_EQ(empty.Definitions[0].Tabs[0], 0);
}

TEST(ParagraphOptions, SpacingJustifyAndPercent) {
  struct Case {
    const char* text;
    // A member pointer lets one loop check a different field in every row.
    std::uint16_t PabDefinition::*field;
    std::uint16_t expected;
  };
  // The rows fix the fallbacks as well as the plain values: an unknown spacing word gives 1, an
  // unknown Justify word gives 0, and a right margin percent of 0 is read as 100. Margins are
  // multiplied by 1440, so 1.5 gives 2160, while 99 would give 142560 and is held at 65535, the
  // most the 16-bit field can carry. Values may be quoted or bare.
  const Case cases[] = {
      {"Above='double'", &PabDefinition::Above, 2},
      {"Above='1.5'", &PabDefinition::Above, 1},
      {"Above='triple'", &PabDefinition::Above, 1},
      {"Below=SINGLE", &PabDefinition::Below, 0},
      {"Justify='JUSTIFY'", &PabDefinition::Justify, 2},
      {"Justify='middle'", &PabDefinition::Justify, 0},
      {"Justify=center", &PabDefinition::Justify, 3},
      {"RightMarginPercent='0'", &PabDefinition::RightMarginPercent, 100},
      {"LEFTMARGIN='1.5'", &PabDefinition::LeftMargin, 2160},
      {"LeftMarginPercent='25%'", &PabDefinition::LeftMarginPercent, 25},
      {"LEFTMARGIN='-0.5'", &PabDefinition::LeftMargin, 0},   // clamped, not wrapped
      {"LEFTMARGIN='99'", &PabDefinition::LeftMargin, 65535},
      {"LEFTMARGIN='abc'", &PabDefinition::LeftMargin, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Parsed(c.text).Definitions[0].*c.field, c.expected) << c.text;
}

// The options are found where they stand, however many names come before
// them, and a name inside another option's value counts as it always did.
TEST(ParagraphOptions, EveryOptionOfALongTextIsRead) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "Style" + std::to_string(i) + "='Grüße' ";
  // The bare Tabs value runs on into "Above=DOUBLE", yet Above is still found and only L1 counts
  // as a tab. Of the two left margins the first wins, in whatever case it is written: 1440, not
  // 2880.
  text += "Tabs=L1,Above=DOUBLE LEFTMARGIN=1 leftmargin=2";
  const ParagraphSettings s = Parsed(text.c_str());
  EXPECT_EQ(s.Definitions[0].Above, 2);
  EXPECT_EQ(s.Definitions[0].LeftMargin, 1440);
  EXPECT_EQ(s.Definitions[0].TabCount, 1);
}

TEST(ParagraphOptions, FlagWordsAndSigns) {
  // A sign decides where a flag word goes: plus into flagsSet, minus into flagsClear, no sign into
  // the definition's own Flags. Each route has its own mask entry, so a signed word must leave
  // kFieldFlags unset.
  ParagraphSettings s = Parsed("+HIDE_READ -HIDE_PRINT");
  EXPECT_EQ(s.Definitions[0].Flags, 0);
  EXPECT_EQ(s.flagsSet, 0x0010);
  EXPECT_EQ(s.flagsClear, 0x0040);
  EXPECT_TRUE(s.FieldMasks[0][kFieldFlagsSet]);
  EXPECT_TRUE(s.FieldMasks[0][kFieldFlagsClear]);
  EXPECT_FALSE(s.FieldMasks[0][kFieldFlags]);

  s = Parsed("HIDE_READ HIDE_PRINT");
  EXPECT_EQ(s.Definitions[0].Flags, 0x0050);
  EXPECT_TRUE(s.FieldMasks[0][kFieldFlags]);
  // NO_FLAGS wipes what HIDE_READ collected but keeps the mask entry, so a written zero stays
  // distinct from flags that were not mentioned.
  s = Parsed("HIDE_READ NO_FLAGS");
  EXPECT_EQ(s.Definitions[0].Flags, 0);
  EXPECT_TRUE(s.FieldMasks[0][kFieldFlags]);

  // A flag name counts only as a whole word; a letter or an underscore in front of it makes it
  // another name.
  EXPECT_FALSE(Parsed("XHIDE_READ MY_HIDE_READ").FieldMasks[0][kFieldFlags]);
  EXPECT_EQ(Parsed("+hide_read").flagsSet, 0x0010);

  // Percent and offset are rival modes of the left margin, so setting one also clears the other.
  // Taking percent away sets nothing in its place.
  s = Parsed("+LM_PERCENT");
  EXPECT_EQ(s.flags2Set, pab_flag2::LmPercent);
  EXPECT_EQ(s.flags2Clear, pab_flag2::LmOffset);
  s = Parsed("-LM_PERCENT");
  EXPECT_EQ(s.flags2Clear, pab_flag2::LmPercent);
  EXPECT_EQ(s.flags2Set, 0);
}

TEST(ParagraphOptions, ListWords) {
  // Unsigned list words replace one another and the last one stays, whereas signed words gather,
  // here into 0x006.
  ParagraphSettings s = Parsed("BULLET NUMBERED_LIST");
  EXPECT_EQ(s.ListSet[0], list_type::Numbered);
  s = Parsed("+BULLET +NUMBERED_LIST");
  EXPECT_EQ(s.ListSet[0], 0x006u);
  PabDefinition t = BlankItemPab();
  // With both kinds requested at once, applying the settings must still leave a bullet style.
  PabApplySettings(&t, &s, false, false);
  EXPECT_TRUE(PabIsListStyle(t, list_type::Bullet));
  s = Parsed("-CHECKED_LIST");
  EXPECT_EQ(s.ListClear[0], list_type::Checked);
  EXPECT_TRUE(s.FieldMasks[0][kFieldListClear]);
}

TEST(ParagraphOptions, ShiftsOnlyInSettingsAndMasksPreset) {
  ParagraphSettings s;
  // A flag placed before the parse must survive it, since callers may prepare flags3Set
  // themselves.
  s.flags3Set = pab_flag3::LayerUsesRm;
  // The shift in the settings text gives 0.25 * 1440 = 360. The one in the criteria text must
  // neither overwrite that amount nor mark its mask, while the left margin beside it is still
  // read.
  ASSERT_EQ(ParseParagraphOptions(nullptr, "ShiftLeftOffset='0.25'", "ShiftLeftOffset='1' LEFTMARGIN=2", &s), 0);
  EXPECT_EQ(s.shiftLeftOffset, 360);
  EXPECT_EQ(s.flags3Set, pab_flag3::LayerUsesRm);
  EXPECT_FALSE(s.FieldMasks[1][kFieldShiftLeftOffset]);
  EXPECT_TRUE(s.FieldMasks[1][kFieldLeftMargin]);
  EXPECT_EQ(s.Definitions[1].LeftMargin, 2880);
}

TEST(ParagraphDescribe, BlankItemDefinition) {
  char out[kPabDescribeSize] = {};
  const PabDefinition blank = BlankItemPab();
  PabDescribe(blank, out, false, chunk_member::kParagraphStyle);
  EXPECT_STREQ(out,
               "LeftMarginOffset=\"1.00\" RightMarginPercent=\"100%\" FirstLeftMarginOffset=\"1.00\" "
               "Above=\"SINGLE\" Below=\"SINGLE\" InterLine=\"SINGLE\" TabInterval=\"0.50\" Justify=\"LEFT\"");
  // The simple form leaves out seven of the eight attributes printed above.
  PabDescribe(blank, out, true, chunk_member::kSimpleParagraphStyle);
  EXPECT_STREQ(out, "RightMarginPercent=\"100%\"");
}

TEST(ParagraphDescribe, TypesListsAndFlags) {
  char out[kPabDescribeSize] = {};
  PabDefinition p;
  // Both list bits are on, 0x0400 and 0x1000, and the bullet bit decides the type.
  p.Flags = 0x1400;
  PabDescribe(p, out, false, chunk_member::kParagraphType);
  EXPECT_STREQ(out, "ul");
  p.Flags = 0x1000;
  // Flags2 refines the list kind: the numbered bit alone is not enough to name lower-roman.
  p.Flags2 = 0x1002;
  PabDescribe(p, out, false, chunk_member::kListType);
  EXPECT_STREQ(out, "lower-roman");
  p.Flags = 0x0400;
  p.Flags2 = 0x2000;
  PabDescribe(p, out, false, chunk_member::kListType);
  EXPECT_STREQ(out, "unchecked");
  p = PabDefinition{};
  PabDescribe(p, out, false, chunk_member::kListType);
  EXPECT_STREQ(out, "");
  PabDescribe(p, out, false, chunk_member::kParagraphType);
  EXPECT_STREQ(out, "p");

  p = PabDefinition{};  // no flags, interval slot 0
  PabDescribe(p, out, false, chunk_member::kParagraphStyle);
  // An empty slot 0 still prints an interval, with one decimal where the blank item gave "0.50".
  EXPECT_NE(std::string(out).find("TabInterval=\"0.5\" "), std::string::npos);
  EXPECT_EQ(std::string(out).substr(std::string(out).size() - 9), " NO_FLAGS");
  p.Flags = 0x0010 | 0x0800 | 0x0100;
  p.Flags2 = pab_flag2::HideWeb;
  PabDescribe(p, out, false, chunk_member::kParagraphStyle);
  const std::string text = out;
  EXPECT_EQ(text.find("NO_FLAGS"), std::string::npos);
  EXPECT_EQ(text.find("HIDE_IF"), std::string::npos);
  // 18 is the length of the expected tail, so nothing may follow these two words.
  EXPECT_EQ(text.substr(text.size() - 18), "HIDE_READ HIDE_WEB");
}

// What PabDescribe writes, ParseParagraphOptions reads back: applying the
// text to any definition gives one that describes the same way.
TEST(ParagraphDescribe, RoundTrip) {
  std::vector<PabDefinition> defs;
  defs.push_back(BlankItemPab());
  PabDefinition p = BlankItemPab();
  p.Length = kPabLengthFull;
  p.Flags = 0x0100 | 0x0001 | 0x0004 | 0x2000 | 0x0200 | 0x8000 | 0x1000;
  p.Flags2 = pab_flag2::LmPercent | pab_flag2::LmfPercent | pab_flag2::RmOffset | 0x1802 |
             pab_flag2::HideWeb | pab_flag2::Rtl;
  p.LeftMarginPercent = 25;
  p.FirstLeftMarginPercent = 30;
  p.RightMarginOffset = 720;
  p.Above = 2;
  p.Below = 1;
  p.InterLine = 1;
  p.Justify = 3;
  p.TabCount = 3;
  p.Tabs[0] = 720;
  p.Tabs[1] = 2160;
  p.Tabs[2] = 4320;
  // Shifts bind tighter than the bars, so the tab types 2, 3 and 1 pack into 0x1E.
  p.TabTypes = 0x2 << 0 | 0x3 << 2 | 0x1 << 4;
  defs.push_back(p);
  PabDefinition q;  // plain margins, no flags
  q.Length = kPabLengthFull;
  q.LeftMargin = 2880;
  q.RightMargin = 1440;
  q.LeftMarginFirst = 720;
  // With TabCount at 0 this slot holds the tab interval, here 0.75, and not a tab position.
  q.Tabs[0] = 1080;
  q.Justify = 4;
  defs.push_back(q);
  PabDefinition r = q;  // a bullet style
  r.Flags = 0x0400;
  r.Flags2 = 0x0800;
  defs.push_back(r);

  for (const PabDefinition& d : defs) {
    for (bool simple : {false, true}) {
      char first[kPabDescribeSize] = {};
      PabDescribe(d, first, simple, chunk_member::kParagraphStyle);
      ParagraphSettings s = Parsed(first);
      // The simple text omits attributes, so its target starts as a copy of the definition; the
      // full text has to rebuild everything by itself.
      PabDefinition target = d;
      // Start from a different definition for the full text.
      if (!simple) {
        target = PabDefinition{};
        target.Length = kPabLengthFull;
      }
      PabApplySettings(&target, &s, false, false);
      char second[kPabDescribeSize] = {};
      PabDescribe(target, second, simple, chunk_member::kParagraphStyle);
      // Texts are compared, not records, so a bit that has no word in the printed form does not
      // count.
      EXPECT_STREQ(second, first);
    }
  }
}

}  // namespace
}  // namespace vorta
