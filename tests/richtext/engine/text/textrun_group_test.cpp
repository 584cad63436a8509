// The text-run group rewrite: font reads, font changes by filter,
// FontInUse, highlight and replacement inside text runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/text/xlate.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/records/scan/scan_signatures.h"
#include "tests/richtext/engine/textruns_fixture.h"

namespace vorta::testing {
namespace {

// Builds groups of records around text runs, hands them to the operation processor and compares
// the output chain with the records expected. A test names the operation and its font, sets the
// search and replacement texts, adds input records and then calls Process; switches on the chunk,
// item or state must be set before that call. Operations that rewrite are judged by their output
// records and the modified mark, reads by the text they leave in the session. Where nothing
// matches, the output has to equal the input byte for byte.
constexpr FontId kPlain{1, 0, 0, 10};
// Differs from kPlain in the attributes alone, so a "+BOLD" filter tells the two apart.
constexpr FontId kBold{1, kAttrBold, 0, 10};

// The joined text and the single runs are both listed because the same text can be split in
// several ways: "one three" has to arrive as "one " and "three".
struct ReplaceCase {
  const char* name;
  std::string text;
  const char* search;
  const char* replacement;
  std::string expected;            // text of the output runs joined
  std::vector<std::string> runs;   // each run written
};

// GoogleTest finds this by argument lookup and prints the case name; without it a failure would
// show the raw bytes of the struct.
void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

class ReplaceInRun : public TextRunTest, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(ReplaceInRun, WritesPiecesAroundEachMatch) {
  const ReplaceCase& c = GetParam();
  Operation(chunk_member::kReplaceText);
  Search(c.search, c.replacement);
  AddRun(c.text);
  ASSERT_EQ(Process(), 0);
  std::vector<std::string> runs;
  for (const OutRecord& r : OutRuns()) {
    runs.push_back(r.Text());
    EXPECT_EQ(r.Font(), kPlain);  // no permanent pen: the font stays
  }
  EXPECT_EQ(runs, c.runs);
  EXPECT_EQ(OutText(), c.expected);
  // The mark is 1 however many matches there are; the case "Several" has three.
  EXPECT_EQ(Modified(), 1);
  // The input chain is left as it was.
  const RecordNode* first = input_->parsed()->firstRecord;
  // The pieces are new records, so the input run must still equal one built afresh from the same
  // text.
  EXPECT_EQ(Bytes(first->data, first->data + first->length), TextRun(c.text));
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores. In "abXab" the matches at 0 and 3 give Z, X, Z. Taking "two " out of "one two
// three" leaves two runs, with no empty run between them.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceInRun,
    ::testing::Values(
        ReplaceCase{"Longer", "one two", "two", "three", "one three", {"one ", "three"}},
        ReplaceCase{"Shorter", "one three", "three", "3", "one 3", {"one ", "3"}},
        ReplaceCase{"Empty", "one two three", "two ", "", "one three", {"one ", "three"}},
        ReplaceCase{"NullReplacementIsEmpty", "abc", "b", nullptr, "ac", {"a", "c"}},
        // Matches at the very start and end write no empty piece.
        ReplaceCase{"AtBothEnds", "abXab", "ab", "Z", "ZXZ", {"Z", "X", "Z"}},
        ReplaceCase{"Several", "a-a-a", "a", "bb", "bb-bb-bb", {"bb", "-", "bb", "-", "bb"}},
        ReplaceCase{"WholeRun", "same", "same", "other", "other", {"other"}},
        ReplaceCase{"CaseIgnored", "Hello WORLD", "world", "there", "Hello there", {"Hello ", "there"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextRunTest, CaseSensitiveSearchLeavesTheGroupAsItWas) {
  chunk_->caseSensitive = 1;
  Operation(chunk_member::kReplaceText);
  Search("world", "there");
  // The font record, the 111 record and a second run surround the text so that the copy is checked
  // for more than a lone run.
  Add(0xFFC3, FontExRecord(kPlain));
  AddRun("Hello WORLD");
  Add(111, ByteRecord(111, 4));
  AddRun("next");
  ASSERT_EQ(Process(), 0);
  ExpectOutputIsInput();
  EXPECT_EQ(Modified(), 0);
}

TEST_F(TextRunTest, AccentsFollowTheChunkSwitch) {
  const std::string cafe = ToPlatform("un café");
  Operation(chunk_member::kReplaceText);
  Search("cafe", "bar");
  AddRun(cafe);
  ASSERT_EQ(Process(), 0);
  EXPECT_EQ(OutText(), cafe);  // accent-sensitive by default

  // The second round needs a new session, item, chunk, state and input chain, because the first
  // has already filled the output. The operation and the search are lost with the old state and
  // are set again.
  TearDown();
  SetUp();
  chunk_->accentSensitive = 0;
  Operation(chunk_member::kReplaceText);
  Search("cafe", "bar");
  AddRun(cafe);
  ASSERT_EQ(Process(), 0);
  EXPECT_EQ(OutText(), "un bar");
}

TEST_F(TextRunTest, ExplicitLengthsOfSearchAndReplacement) {
  Operation(chunk_member::kReplaceText);
  Search("abXYZ", "12345");
  // arg2 limits the search text and arg1 the replacement, so "ab" is looked for and "1" written:
  // "xxabyy" becomes "xx1yy".
  state_->arg2 = 2;  // "ab"
  state_->arg1 = 1;  // "1"
  AddRun("xxabyy");
  ASSERT_EQ(Process(), 0);
  EXPECT_EQ(OutText(), "xx1yy");
}

TEST_F(TextRunTest, PermanentPenFontMarksTheReplacement) {
  item_->permanentPen = 1;
  Operation(chunk_member::kReplaceText, item_->permanentPenFont);  // "BLUE +BOLD", as the run prepares it
  Search("b", "B");
  AddRun("abc");
  ASSERT_EQ(Process(), 0);
  const std::vector<OutRecord> runs = OutRuns();
  // "a", "B" and "c"; only the middle one may carry the pen's font.
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].Font(), kPlain);
  EXPECT_EQ(runs[1].Font().attributes & kAttrBold, kAttrBold);
  EXPECT_EQ(runs[2].Font(), kPlain);
  // The unchanged run's header is kept as the font of rewritten text.
  EXPECT_EQ(ReadFontId(item_->state->lastTextRun + 4), kPlain);
}

TEST_F(TextRunTest, ColourWrappedGroupAlternatesWrappedPieces) {
  Operation(chunk_member::kHighlightText, "BLUE +BOLD");
  Search("a");
  // The text splits into "a", " b " and "a", so one wrapped group turns into three.
  AddColorGroup("a b a", kPlain, ColorRecord(0x11, 0x22, 0x33));
  ASSERT_EQ(Process(), 0);
  const std::vector<OutRecord> out = Out();
  // Three wrapped pieces: BEGIN, run, colour, END each.
  ASSERT_EQ(out.size(), 12u);
  for (std::size_t piece = 0; piece < 3; ++piece) {
    EXPECT_EQ(out[piece * 4].signature, 221);
    EXPECT_EQ(out[piece * 4 + 1].signature, 0xFF85);
    EXPECT_EQ(out[piece * 4 + 2].signature, 210);
    EXPECT_EQ(out[piece * 4 + 3].signature, 222);
  }
  EXPECT_EQ(out[1].Text(), "a");
  EXPECT_EQ(out[5].Text(), " b ");
  EXPECT_EQ(out[9].Text(), "a");
  // The unchanged piece keeps its colour, the highlighted ones get blue.
  EXPECT_EQ(out[6].data, ColorRecord(0x11, 0x22, 0x33));
  EXPECT_EQ(out[5].Font(), kPlain);
  EXPECT_NE(out[2].data, ColorRecord(0x11, 0x22, 0x33));
  // Bytes 4 and 6 are where ColorRecord puts red and blue.
  EXPECT_EQ(out[2].data[4], 0);     // red
  EXPECT_EQ(out[2].data[6], 0xFF);  // blue
  EXPECT_EQ(out[1].Font().attributes & kAttrBold, kAttrBold);
  EXPECT_EQ(Modified(), 1);
}

TEST_F(TextRunTest, HighlightOfAPlainRunGetsItsOwnColourWrapper) {
  Operation(chunk_member::kHighlightText, "BLUE");
  Search("b");
  AddRun("abc");
  ASSERT_EQ(Process(), 0);
  // The input has no BEGIN or END, so only the match is wrapped: run "a", then BEGIN, run "b",
  // colour and END, then run "c".
  EXPECT_EQ(OutSignatures(), (std::vector<std::uint16_t>{0xFF85, 221, 0xFF85, 210, 222, 0xFF85}));
  const OutRecord color = Out()[3];
  EXPECT_EQ(color.data.size(), 8u);
  EXPECT_EQ(color.data[6], 0xFF);
}

TEST_F(TextRunTest, TaggedTextMarksAreWrittenOnceAroundThePieces) {
  Operation(chunk_member::kReplaceText);
  Search("b", "B");
  Add(221, GroupMark(221));
  Add(111, ByteRecord(111, 4));
  AddRun("abc");
  Add(110, ByteRecord(110, 4));
  Add(210, ColorRecord(1, 2, 3));
  Add(222, GroupMark(222));
  ASSERT_EQ(Process(), 0);
  const std::vector<std::uint16_t> sigs = OutSignatures();
  EXPECT_EQ(std::count(sigs.begin(), sigs.end(), 111), 1);
  EXPECT_EQ(std::count(sigs.begin(), sigs.end(), 110), 1);
  // The input has BEGIN first and the 111 record inside the group. In the output 111 stands before
  // the first piece and 110 after the last one, so cutting the run in three repeats neither.
  EXPECT_EQ(sigs.front(), 111);
  EXPECT_EQ(sigs.back(), 110);
  EXPECT_EQ(OutText(), "aBc");
}

TEST_F(TextRunTest, NoMatchCopiesTheGroupByteForByte) {
  Operation(chunk_member::kHighlightText, "RED +BOLD");
  Search("zzz");
  AddColorGroup("abc", kBold, ColorRecord(1, 2, 3));
  AddRun("def");
  ASSERT_EQ(Process(), 0);
  ExpectOutputIsInput();
  EXPECT_EQ(Modified(), 0);
}

TEST_F(TextRunTest, ChangeFontChangesOnlyTextInTheFilterFont) {
  // The first font is the change, the second the filter that a run must fit to be changed.
  Operation(chunk_member::kChangeFont, "+ITALIC", "+BOLD");
  AddRun("bold", kBold);
  // This record belongs to no text group, so it parts the two runs and each is compared with the
  // filter by itself.
  Add(0x81, ByteRecord(0x81, 2));
  AddRun("plain", kPlain);
  ASSERT_EQ(Process(), 0);
  const std::vector<OutRecord> out = Out();
  ASSERT_EQ(out.size(), 3u);
  // Italic is added to the bold that was there and does not replace it.
  EXPECT_EQ(out[0].Font().attributes, kAttrBold | kAttrItalic);
  EXPECT_EQ(out[0].Text(), "bold");
  EXPECT_EQ(out[2].data, TextRun("plain", kPlain));  // byte for byte
  EXPECT_EQ(Modified(), 1);
}

TEST_F(TextRunTest, ChangeFontKeepsTheExtendedFontAndRunInAgreement) {
  const FontId shadow{1, kAttrShadow, 0, 10};
  Operation(chunk_member::kChangeFont, "14");
  Add(0xFFC3, FontExRecord(shadow));
  AddRun("x", shadow);
  ASSERT_EQ(Process(), 0);
  const std::vector<OutRecord> out = Out();
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].signature, 0xFFC3);
  EXPECT_EQ(out[0].Font().pointSize, 14);
  // The font record and the run behind it both carry the font, so a change to one without the
  // other would make them disagree.
  EXPECT_EQ(out[1].Font(), out[0].Font());
}

// The fixed part is 12 bytes with the font in bytes 8 to 11; the title follows it.
Bytes SectionBar(FontId font) {
  Bytes b = WordRecord(0xFFAC, 12, "Title");
  WriteFontId(b.data() + 8, font);
  return b;
}

TEST_F(TextRunTest, ChangeFontOfSectionTitlesOnlyWithItsSwitch) {
  Operation(chunk_member::kChangeFont, "BLUE");
  // Puts a record that is not a BEGIN ahead of the bar, which makes the bar record 1 of the
  // output.
  Add(0x81, ByteRecord(0x81, 2));
  Add(0xFFAC, SectionBar(kPlain));
  ASSERT_EQ(Process(), 0);
  EXPECT_EQ(Out()[1].data, SectionBar(kPlain));
  EXPECT_EQ(Modified(), 0);

  TearDown();
  SetUp();
  Operation(chunk_member::kChangeFont, "BLUE");
  // This switch lets the operation touch section titles; the round above leaves it alone and the
  // bar comes through unchanged.
  state_->arg1 = 1;
  Add(0x81, ByteRecord(0x81, 2));
  Add(0xFFAC, SectionBar(kPlain));
  ASSERT_EQ(Process(), 0);
  // An RGB colour and no BEGIN before the bar: it is wrapped with its colour.
  EXPECT_EQ(OutSignatures(), (std::vector<std::uint16_t>{0x81, 221, 0xFFAC, 210, 222}));
  // The new BEGIN names the bar as the record it wraps, not a text run.
  EXPECT_EQ(GroupSignatureOf(Out()[1].data.data(), 6), 0xFFAC);
  EXPECT_EQ(Out()[3].data[6], 0xFF);
  EXPECT_NE(ReadFontId(Out()[2].data.data() + 8), kPlain);
  EXPECT_EQ(Modified(), 1);
}

TEST_F(TextRunTest, ChangeFontOfASectionTitleInAGroupChangesOnlyItsFont) {
  Operation(chunk_member::kChangeFont, "BLUE");
  state_->arg1 = 1;
  // The bar already has its BEGIN and END, so no second pair and no colour record are written;
  // only the font in the bar changes.
  Add(221, GroupMark(221, 0xFFAC));
  Add(0xFFAC, SectionBar(kPlain));
  Add(222, GroupMark(222, 0xFFAC));
  ASSERT_EQ(Process(), 0);
  EXPECT_EQ(OutSignatures(), (std::vector<std::uint16_t>{221, 0xFFAC, 222}));
  EXPECT_NE(ReadFontId(Out()[1].data.data() + 8), kPlain);
}

TEST_F(TextRunTest, FontInUseAnswersFromTheFirstGroupInTheFont) {
  // SetUp prepares a state that modifies. A read clears this, and the output chain then stays
  // empty.
  state_->modifies = 0;
  Operation(chunk_member::kFontInUse, "+BOLD", "+BOLD");
  // The answer starts as "0", and a group in the font turns it into "1".
  std::strcpy(session_->OptionText, "0");
  AddRun("plain", kPlain);
  AddRun("bold", kBold);
  AddRun("bold again", kBold);
  ASSERT_EQ(Process(), 0);
  EXPECT_STREQ(session_->OptionText, "1");
  // Marks the target as settled by the first bold run. Process does not look at this mark, so
  // "bold again" is still handed over and must not disturb the answer.
  EXPECT_EQ(state_->targetDone, 1u);
  EXPECT_TRUE(Out().empty());
}

TEST_F(TextRunTest, FontInUseWithoutTheFontAnswersNo) {
  state_->modifies = 0;
  Operation(chunk_member::kFontInUse, "+ITALIC", "+ITALIC");
  std::strcpy(session_->OptionText, "0");
  AddRun("plain", kPlain);
  ASSERT_EQ(Process(), 0);
  EXPECT_STREQ(session_->OptionText, "0");
}

TEST_F(TextRunTest, FontReadDescribesTheFirstGroupOnly) {
  state_->modifies = 0;
  Operation(op::kFontRead);
  // For this read arg1 says which font property is described.
  state_->arg1 = chunk_member::kPointSize;
  AddRun("a", FontId{1, 0, 0, 12});
  AddRun("b", FontId{1, 0, 0, 20});
  ASSERT_EQ(Process(), 0);
  const std::string words = session_->ScratchText;
  // The two sizes differ, so the words show which run they came from.
  EXPECT_NE(words.find("12"), std::string::npos) << words;
  EXPECT_EQ(words.find("20"), std::string::npos) << words;
  // back() is undefined on an empty string, so the test has to stop here if there are no words.
  ASSERT_FALSE(words.empty());
  EXPECT_NE(words.back(), ' ');
}

TEST_F(TextRunTest, GroupWithoutATextRunFails) {
  Operation(chunk_member::kReplaceText);
  Search("a", "b");
  Add(0xFFC3, FontExRecord(kPlain));
  // The font record opens a group that ends without a run, which is reported as a failure status
  // and not copied.
  EXPECT_EQ(Process(), 257);
}

TEST_F(TextRunTest, BeginWithoutEndIsCopiedAndWhatFollowsStillProcessed) {
  Operation(chunk_member::kReplaceText);
  Search("a", "b");
  Add(221, GroupMark(221));
  AddRun("a1");
  Add(0x81, ByteRecord(0x81, 2));  // not part of a text group: the group ends
  AddRun("a2");
  ASSERT_EQ(Process(), 0);
  const std::vector<OutRecord> out = Out();
  // BEGIN, "a1" and the 0x81 record are copied; then "a2" becomes "b" and "2", which makes five.
  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(out[1].Text(), "a1");  // the broken group as it stood
  EXPECT_EQ(out[2].signature, 0x81);
  EXPECT_EQ(out[3].Text(), "b");
  EXPECT_EQ(out[4].Text(), "2");
}

TEST_F(TextRunTest, UserReplaceTextStoppedByTheScriptCopiesGroups) {
  // Must be set before Process. With it even "banana", which has three matches, is copied
  // unchanged.
  chunk_->eventRetShort2 = 1;
  Operation(chunk_member::kUserReplaceText);
  Search("a");
  AddRun("banana");
  ASSERT_EQ(Process(), 0);
  ExpectOutputIsInput();
  EXPECT_EQ(Modified(), 0);
}

TEST_F(TextRunTest, SearchTextMissingCopiesTheGroup) {
  Operation(chunk_member::kHighlightText, "RED");
  // Leaves text2 null, which counts as nothing to find: the status is 0 and the group is copied.
  Search(nullptr);
  AddRun("abc");
  ASSERT_EQ(Process(), 0);
  ExpectOutputIsInput();
}

}  // namespace
}  // namespace vorta::testing
