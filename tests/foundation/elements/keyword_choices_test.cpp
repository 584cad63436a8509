/*
 * Checks how a keyword field is turned into plain text, either as check boxes and radio buttons or
 * as the chosen words alone. Lines within the text are separated by zero bytes, so the expected
 * strings need the s suffix and lengths are passed explicitly. The last test follows the text
 * through rendering, where the records around the field decide between the two forms and a
 * callback receives the result as one run.
 */
#include "foundation/elements/properties/keyword_choices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "foundation/elements/properties/record_signatures.h"
#include "tests/support/keyword_record.h"

namespace vorta {
namespace {

using test_support::KeywordRecord;

std::string Text(const std::vector<std::uint8_t>& rec, bool words, std::uint16_t mode = 0) {
  return KeywordFieldText(RecordRef{SigKeywordField, rec}, words, mode, 65342);
}

using namespace std::string_literals;

TEST(KeywordChoices, ControlsAndColumns) {
  auto three = KeywordRecord({"Red", "Green", "Blue"}, "010", false, 1);
  EXPECT_EQ(Text(three, false), "[ ] Red  \0[x] Green  \0[ ] Blue  "s);
  EXPECT_EQ(Text(three, true), "Green ");

  // What follows the bar is not shown, and blanks before it are dropped, so "No  |0" reads as No.
  auto radio = KeywordRecord({"Yes|1", "No  |0"}, "01", true, 1);
  EXPECT_EQ(Text(radio, false), "( ) Yes  \0(x) No  "s);

  // The last argument is not the number of choices on a line: 3 puts two on each, while both 2 and
  // 1 put one.
  auto four = KeywordRecord({"a", "b", "c", "d"}, "0000", false, 3);
  EXPECT_EQ(Text(four, false), "[ ] a  [ ] b  \0[ ] c  [ ] d  "s);
  auto twoCols = KeywordRecord({"a", "b", "c"}, "000", false, 2);
  EXPECT_EQ(Text(twoCols, false), "[ ] a  \0[ ] b  \0[ ] c  "s);

  // An empty choice adds nothing although it is marked. A choice that starts with a bar keeps its
  // whole text.
  auto empties = KeywordRecord({"a", "", "|x"}, "111", false, 3);
  EXPECT_EQ(Text(empties, true), "a |x ");
}

// This mode overrides the columns, since 3 alone would allow two choices on a line.
TEST(KeywordChoices, LinePerChoiceMode) {
  auto rec = KeywordRecord({"one", "two", "three"}, "101", false, 3);
  EXPECT_EQ(Text(rec, true, kKeywordModeLinePerChoice), "one \0three "s);
  EXPECT_EQ(Text(rec, false, kKeywordModeLinePerChoice), "[x] one  \0[ ] two  \0[x] three  "s);
}

TEST(KeywordChoices, CutRecordsAndCapacity) {
  auto rec = KeywordRecord({"alpha", "beta"}, "11", false, 1);
  // A choice that is cut short is left out whole, not printed in part.
  std::vector<std::uint8_t> cut(rec.begin(), rec.end() - 2);  // "beta" loses two bytes
  EXPECT_EQ(KeywordFieldText(RecordRef{SigKeywordField, cut}, true, 0, 1000), "alpha ");
  // The limit works the same way: "alpha " takes 6 of the 8 bytes and "beta " would bring it to
  // 11, so it is dropped.
  EXPECT_EQ(KeywordFieldText(RecordRef{SigKeywordField, rec}, true, 0, 8), "alpha ");
  std::vector<std::uint8_t> tiny(6, 0);
  EXPECT_EQ(KeywordFieldText(RecordRef{SigKeywordField, tiny}, true, 0, 1000), "");
}

struct Captured {
  int calls = 0;
  std::uint8_t header[8] = {};
  std::string text;
};

// The header and text are copied, so the checks do not depend on the caller's buffers. The length
// is passed to assign because the text contains zero bytes. The odd status 42 lets the test see
// that it is handed on.
Status Capture(void* writer, const std::uint8_t* header, const char* text, std::uint32_t length) {
  auto* c = static_cast<Captured*>(writer);
  ++c->calls;
  std::copy(header, header + 8, c->header);
  c->text.assign(text, length);
  return 42;
}

TEST(KeywordChoices, RenderPicksTheFormAndAppendsOneRun) {
  auto rec = KeywordRecord({"Red", "Green", "Blue"}, "010", false, 1);
  std::uint8_t header[8] = {0x85, 0xFF, 8, 0, 1, 0, 0, 10};

  Captured controls;
  KeywordFieldSite site{RecordRef{SigKeywordField, rec}, 0, 0};
  EXPECT_EQ(RenderKeywordFieldAsText(&site, 0, 0, header, Capture, &controls), 42);
  EXPECT_EQ(controls.calls, 1);
  EXPECT_EQ(controls.text, "[ ] Red  \0[x] Green  \0[ ] Blue  "s);
  // Bytes 4 and 6 were 1 and 0 in the header passed in, so they must come from the record, while
  // byte 0 is carried over.
  EXPECT_EQ(controls.header[4], 0x0A);  // the record's font id heads the run
  EXPECT_EQ(controls.header[6], 5);
  EXPECT_EQ(controls.header[0], 0x85);

  Captured words;
  // A hotspot begin before the field or a control frame after it switches from boxes to words.
  KeywordFieldSite inHotspot{RecordRef{SigKeywordField, rec}, SigHotspotBegin, 0};
  RenderKeywordFieldAsText(&inHotspot, 3, 1, header, Capture, &words);
  EXPECT_EQ(words.text, "Green ");
  Captured framed;
  KeywordFieldSite beforeFrame{RecordRef{SigKeywordField, rec}, 0, SigControlFrame};
  RenderKeywordFieldAsText(&beforeFrame, 0, 0, header, Capture, &framed);
  EXPECT_EQ(framed.text, "Green ");

  // With nothing chosen there are no words, so the callback is not called and the status is 0
  // instead of its 42.
  auto none = KeywordRecord({"a", "b"}, "00", false, 1);
  Captured nothing;
  KeywordFieldSite noneSite{RecordRef{SigKeywordField, none}, SigHotspotBegin, 0};
  EXPECT_EQ(RenderKeywordFieldAsText(&noneSite, 0, 0, header, Capture, &nothing), 0);
  EXPECT_EQ(nothing.calls, 0);

  EXPECT_EQ(RenderKeywordFieldAsText(nullptr, 0, 0, header, Capture, &nothing), 257);
}

}  // namespace
}  // namespace vorta
