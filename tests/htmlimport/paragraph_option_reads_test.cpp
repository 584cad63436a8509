// Option texts read again through the import's kept reads give what a
// fresh read gives, from whatever settings they start.
#include "htmlimport/context/paragraph_option_reads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "htmlimport/context/import_context.h"
#include "htmlimport/styles/paragraph_spacing.h"
#include "richtext/records/para/pab_definition.h"

namespace vorta {
namespace {

// Compares all bytes, so a difference in a field no check names, such as a mask or flag word,
// fails as well. Both sides have to be built in the same way for this to hold.
bool SameSettings(const ParagraphSettings& a, const ParagraphSettings& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(ParagraphOptionReads, RepeatedTextsGiveWhatFreshReadsGive) {
  // A page's pattern: texts come back after others, from the settings the
  // others left, and one text is read into two different starts.
  const char* texts[] = {
      "-LIST_TYPE Above='double' Justify='left' -RTL LeftMargin='1.00in'",
      "+BULLET LeftMargin='1.25in' Below='0.10in'",
      "-LIST_TYPE Above='double' Justify='left' -RTL LeftMargin='1.00in'",
      "Justify='center' +KEEP_TOGETHER Tabs='L1 R2.5 C3'",
      "",
      "+BULLET LeftMargin='1.25in' Below='0.10in'",
      "NO_FLAGS RightMarginPercent='80%' InterLine='1.5'",
      "-LIST_TYPE Above='double' Justify='left' -RTL LeftMargin='1.00in'",
  };
  // One context serves all rounds, so from the second round on every text has been read through it
  // before.
  ImportHtmlContext context;
  // Declared outside the loops so that each read starts from what the texts before it left. The
  // two sides go through the same sequence and must agree after each step, not just at the end.
  ParagraphSettings kept, fresh;
  // The flag word set at the end of a round is 0, 2 and then 4, the same on both sides, so a text
  // comes back with a start it has not had before.
  for (int round = 0; round < 3; ++round) {
    for (const char* text : texts) {
      const Status keptStatus = ReadParagraphOptions(&context, nullptr, text, &kept);
      const Status freshStatus = ParseParagraphOptions(nullptr, text, nullptr, &fresh);
      EXPECT_EQ(keptStatus, freshStatus) << text;
      EXPECT_TRUE(SameSettings(kept, fresh)) << round << ": " << text;
    }
    // A step between blocks changes the words a read starts from.
    kept.flagsSet = fresh.flagsSet = static_cast<std::uint16_t>(round * 2);
  }
  // No context: a plain read.
  EXPECT_EQ(ReadParagraphOptions(nullptr, nullptr, texts[1], &kept), 0);
  // A null text must give the same status as the parser itself, whatever that status is.
  EXPECT_EQ(ReadParagraphOptions(&context, nullptr, nullptr, &kept),
            ParseParagraphOptions(nullptr, nullptr, nullptr, &fresh));
}

// Settings that a block's steps leave before its spacing is read.
ParagraphSettings StartingSettings(std::uint16_t seed) {
  // Seed 0 leaves the three seeded words at zero; seed 1 makes them 134, 8 and 1. The remaining
  // fields are filled in both cases, so code that overwrites settings where the text reader would
  // add to them gives different bytes.
  ParagraphSettings s;
  s.flagsSet = static_cast<std::uint16_t>(134 * seed);
  s.flags3Set = 4;
  s.flags2Set = static_cast<std::uint16_t>(seed << 3);
  s.ListSet[1] = seed;
  s.Definitions[0].Flags = 0x0105;
  s.Definitions[0].Justify = 3;
  s.Definitions[0].Above = 2;
  s.Definitions[0].RightMargin = 999;
  // These masks mark fields as set already, before the text or the values are applied.
  s.FieldMasks[0][kFieldTabs] = 1;
  s.FieldMasks[1][kFieldJustify] = 1;
  return s;
}

TEST(ParagraphOptionReads, InchesAsWrittenIsThePrintedNumberReadBack) {
  // Numbers on or near a rounding edge. 0.125 is an exact tie, which printing to two places rounds
  // to the even 0.12, while scaling to 12.5 and rounding up would give 0.13. 2.675 is stored
  // slightly below its written value and prints as 2.67.
  std::vector<double> values = {0.125, 0.375, -0.125, 0.005, 0.015, 1.005, 2.675, 0.0049999999999999,
                                1e-12, -1e-12, 45.51, 123456.785, 1e17, -3.14159, 0.1 + 0.2};
  // Every step of an eighth of a point, and the numbers right beside them.
  for (int k = -4000; k <= 40000; ++k) {
    // 72 points of eight steps make 576 to the inch, so the loop covers about -6.9 to 69.4 inches.
    // Dividing by 200 lands on or beside the halfway points of two decimals.
    const double x = k / 576.0;
    values.insert(values.end(), {x, std::nextafter(x, 1e9), std::nextafter(x, -1e9), k / 200.0, k * 0.01});
  }
  // Ties and near ties for the other two forms: with no decimals 0.5 prints as 0 and 1.5 as 2, and
  // the small ones sit at the seventh decimal.
  values.insert(values.end(), {0.5, 1.5, 2.5, -0.5, 24.5, 25.5, 1.0000005, 0.0000025, 1e-7});
  struct Form {
    int decimals;
    const char* format;
  };
  // Each decimal count goes with the format it must reproduce. The width of 3 may put blanks in
  // front, which strtod skips.
  for (const Form form : {Form{2, "%3.2f"}, Form{0, "%3.0f"}, Form{6, "%f"}}) {
    for (const double x : values) {
      char text[512];
      std::snprintf(text, sizeof text, form.format, x);
      const double read = std::strtod(text, nullptr);
      const double handed = InchesAsWritten(x, form.decimals);
      ASSERT_EQ(PabMarginWord(handed), PabMarginWord(read)) << text << " from " << x;
      // Far past what a margin word holds the number may stand as it is.
      if (std::fabs(x) < 1e9) {
        // Zero and minus zero compare equal here: -1e-12 prints as -0.00 and reads back as minus
        // zero.
        ASSERT_EQ(handed, read) << text << " from " << x;
      }
    }
    // Checked apart from the loop, because printing these gives words that strtod reads back as
    // the same special values, while the function has to return 0.
    EXPECT_EQ(InchesAsWritten(std::numeric_limits<double>::quiet_NaN(), form.decimals), 0);
    EXPECT_EQ(InchesAsWritten(std::numeric_limits<double>::infinity(), form.decimals), 0);
  }
}

// Settles list margins in two ways and wants equal bytes: by reading the whole text with the
// margin entries in it, and by reading only the start and then applying the margins as numbers.
TEST(ParagraphOptionReads, ListMarginValuesGiveWhatTheirTextReadsBack) {
  using Form = ListMargins::Form;
  const char* texts[] = {"+BULLET Below=DOUBLE", "", "+NUMBERED_LIST", " Above='1.5' InterLine=DOUBLE"};
  // The percents 25.5 and 24.5 are ties and print as 26 and 24. The inch values 1.125 and 2.375
  // are ties at two decimals and print as 1.12 and 2.38. The others try negative and very large
  // numbers and the form with six decimals.
  const ListMargins margins[] = {
      {Form::Percent, 25.5f, 25.5f},  {Form::Percent, 24.5f, 24.5f}, {Form::Percent, -3, -3},
      {Form::Percent, 1e9, 1e9},      {Form::Inches, 1.125f, 0.125f}, {Form::Inches, 2.375f, 2.375f},
      {Form::Inches, 60, -1},         {Form::InchesSixDecimals, 1.25f, 0.25f},
      {Form::InchesSixDecimals, 1.75f, 1.75f},
  };
  for (const char* start : texts) {
    for (const ListMargins& m : margins) {
      // The entries as a list's option text writes them.
      char entries[512];
      // A percent form has two entries, both from the margin, and the offset plays no part. The
      // inch forms have four, the margin twice and then the offset twice.
      if (m.form == Form::Percent)
        std::snprintf(entries, sizeof entries, " LeftMarginPercent='%3.0f%%' FirstLineLeftMarginPercent='%3.0f%%'",
                      m.margin, m.margin);
      else if (m.form == Form::Inches)
        std::snprintf(entries, sizeof entries,
                      " LeftMargin='%3.2fin' LeftMarginFirst='%3.2fin' LeftMarginOffset='%3.2fin'"
                      " FirstLineLeftMarginOffset='%3.2fin'",
                      m.margin, m.margin, m.offset, m.offset);
      else
        std::snprintf(entries, sizeof entries,
                      " LeftMargin='%f' LeftMarginFirst='%f' LeftMarginOffset='%f' FirstLineLeftMarginOffset='%f'",
                      m.margin, m.margin, m.offset, m.offset);
      // The entries come last in the text, just as the margins are applied after the start has
      // been read.
      const std::string whole = std::string(start) + entries;
      ParagraphSettings read = StartingSettings(1);
      ParagraphSettings handed = StartingSettings(1);
      ASSERT_EQ(ParseParagraphOptions(nullptr, whole.c_str(), nullptr, &read), 0) << whole;
      ASSERT_EQ(ParseParagraphOptions(nullptr, start, nullptr, &handed), 0);
      ApplyListMargins(m, start, &handed);
      EXPECT_TRUE(SameSettings(read, handed)) << whole;
    }
  }
}

TEST(ParagraphOptionReads, SpacingValuesGiveWhatTheirTextReadsBack) {
  using Space = ParagraphSpacing::Space;
  // Starts from one complete set of values and lets each case change only what it is about, so a
  // failure points to the changed fields.
  const auto with = [](auto change) {
    ParagraphSpacing v;
    v.justify = "left";
    v.leftMargin = v.leftMarginOffset = v.leftMarginFirst = v.firstLeftMarginOffset = 1;
    v.right = ParagraphSpacing::Right::PercentSign;
    v.rightMarginPercent = 100;
    change(v);
    return v;
  };
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  // Among the justify values are unknown words, an empty one, text beyond ASCII and one with a
  // quote followed by what looks like a second entry. The number path has to end in the same
  // settings as the text for each of them.
  const ParagraphSpacing cases[] = {
      with([](ParagraphSpacing&) {}),
      with([](ParagraphSpacing& v) { v.above = Space::DoubleWord; }),
      with([](ParagraphSpacing& v) {
        v.below = Space::OneAndHalf;
        v.above = Space::Double;
        v.interLine = Space::OneAndHalf;
      }),
      with([](ParagraphSpacing& v) {
        v.interLine = Space::Double;
        v.rightToLeft = true;
        v.justify = "CENTER";
      }),
      with([](ParagraphSpacing& v) { v.justify = "justify"; }),
      with([](ParagraphSpacing& v) { v.justify = "start"; }),
      with([](ParagraphSpacing& v) { v.justify = "right' TabInterval='2"; }),
      with([](ParagraphSpacing& v) { v.justify = "\u00fcber \u0645\u0631\u062d\u0628\u0627 \xf0\x9f\x98\x80"; }),
      with([](ParagraphSpacing& v) { v.justify = ""; }),
      with([](ParagraphSpacing& v) {
        // Values that fall on or near a tie at two decimals, so both paths must round in the same
        // direction.
        v.leftMargin = 0.125;
        v.leftMarginOffset = 0.375;
        v.leftMarginFirst = 2.675;
        v.firstLeftMarginOffset = -0.5;
      }),
      with([](ParagraphSpacing& v) {
        // Far outside any real margin, and one is not a number at all; the text path prints and
        // reads them, so the direct path must end in the same words.
        v.leftMargin = 1e9;
        v.leftMarginOffset = -1e9;
        v.leftMarginFirst = nan;
        v.firstLeftMarginOffset = 45.5;
      }),
      with([](ParagraphSpacing& v) {
        v.firstLine = ParagraphSpacing::FirstLine::Percent;
        v.firstLeftMarginPercent = 11;
      }),
      with([](ParagraphSpacing& v) {
        v.firstLine = ParagraphSpacing::FirstLine::Percent;
        v.firstLeftMarginPercent = -7;
      }),
      with([](ParagraphSpacing& v) {
        v.firstLine = ParagraphSpacing::FirstLine::Percent;
        // Does not fit in 32 bits, so a narrower type on one path would show.
        v.firstLeftMarginPercent = 5000000000LL;
      }),
      with([](ParagraphSpacing& v) { v.right = ParagraphSpacing::Right::None; }),
      with([](ParagraphSpacing& v) {
        v.right = ParagraphSpacing::Right::Offset;
        // The float nearest to 4.1 is slightly below it, so the value differs from the double 4.1
        // until it is rounded for printing.
        v.rightMarginOffset = static_cast<float>(4.1);
      }),
      with([](ParagraphSpacing& v) {
        v.right = ParagraphSpacing::Right::Percent;
        v.rightMarginPercent = 80;
      }),
      with([](ParagraphSpacing& v) {
        v.right = ParagraphSpacing::Right::Percent;
        v.rightMarginPercent = -20;
      }),
      with([](ParagraphSpacing& v) {
        v.right = ParagraphSpacing::Right::Percent;
        v.rightMarginPercent = 0;
      }),
  };
  // Both starts are tried with every case, since the result depends on the flags and masks already
  // set as well as on the values.
  for (std::uint16_t seed = 0; seed < 2; ++seed) {
    for (const ParagraphSpacing& values : cases) {
      std::string text;
      // The text is made from the same values that are applied directly below, so the two paths
      // differ only in going through text.
      CalcParagraphSpacingFromHTML(values, &text);
      ParagraphSettings read = StartingSettings(seed);
      ParagraphSettings handed = StartingSettings(seed);
      ASSERT_EQ(ParseParagraphOptions(nullptr, text.c_str(), nullptr, &read), 0) << text;
      ApplyParagraphSpacing(values, &handed);
      EXPECT_TRUE(SameSettings(read, handed)) << seed << ": " << text;
    }
  }
}

}  // namespace
}  // namespace vorta
