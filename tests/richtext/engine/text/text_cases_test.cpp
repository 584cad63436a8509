// The text reads and writes and the yes-or-no reads as whole operation
// runs over a stored item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/base/member_ids.h"
#include "foundation/base/session_channels.h"
#include "platform/store/core/item.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/walk/op_run.h"
#include "tests/richtext/engine/run_fixture.h"

namespace vorta::testing {
namespace {

// Stores five text runs, two of them empty, as the Body of a note, runs one operation at a time
// over the whole item and checks what the run leaves in the session or in the stored records. Run
// clears the text, number and answer count of the run before, so a test can ask several questions
// in a row. The runs come from texts_, which FillNote turns into the item value, so a class that
// wants other runs assigns texts_ before it calls this SetUp, as EmptyTextCasesTest does.
class TextCasesTest : public ItemRunTest {
 protected:
  void FillNote(NoteHandle note) override {
    const Bytes v = StoredRuns(texts_);
    // The first two bytes of v are not part of the appended value, so the pointer moves on by 2
    // and the size shrinks by 2. The 4 is the length of "Body".
    ASSERT_EQ(ItemAppend(note, 0, "Body", 4, 1, v.data() + 2, static_cast<std::uint32_t>(v.size() - 2)), 0);
  }
  void SetUp() override {
    ItemRunTest::SetUp();
    chunk_ = Chunk("Everything");
  }
  Status Run(std::uint16_t op, std::uint32_t arg2 = 0, const char* text1 = nullptr) {
    session_->resultLength = 0;
    session_->ConvertText[0] = '\0';
    ChunkSessionState* cs = ChunkSessionOf(session_.get());
    cs->numericResult = 0;
    cs->answerCount = 0;
    // The operation code goes in twice, as the operation and as arg1.
    return RunOperationOverItem(chunk_, note_, op, op, arg2, 0, 0, text1, nullptr, nullptr, nullptr);
  }
  std::string Converted() const {
    const auto bytes = ConversionBytes(session_.get());
    return std::string(bytes.begin(), bytes.end());
  }
  std::uint32_t Numeric() { return ChunkSessionOf(session_.get())->numericResult; }
  std::uint16_t Answers() { return ChunkSessionOf(session_.get())->answerCount; }
  std::vector<std::string> StoredTexts() {
    std::vector<std::string> out;
    ForEachStoredRecord([&out](const RecordNode& n) {
      // The text starts after 8 header bytes, so an empty run has length 8 and still adds an empty
      // string to the list.
      if (n.signature == SigTextRun) out.emplace_back(reinterpret_cast<const char*>(n.data) + 8, n.length - 8);
    });
    return out;
  }

  std::vector<std::string> texts_ = {"", "first", "", "second", "third"};
  KeldoRTChunk* chunk_ = nullptr;
};

TEST_F(TextCasesTest, TextReadsFirstRunOrJoinsWithoutLeadingSeparator) {
  ASSERT_EQ(Run(op::kTextGet), 0);
  EXPECT_EQ(Converted(), "first");
  ASSERT_EQ(Run(op::kTextGet, 1, ", "), 0);
  // With arg2 at 1 the texts are joined by text1. The empty runs before "first" and "second" add
  // no separator of their own.
  EXPECT_EQ(Converted(), "first, second, third");
  ASSERT_EQ(Run(op::kTextGet, 1, nullptr), 0);
  EXPECT_EQ(Converted(), "firstsecondthird");
}

TEST_F(TextCasesTest, LengthsCountTextAndRecords) {
  ASSERT_EQ(Run(op::kTextLength), 0);
  // 5 + 6 + 5 characters; the empty runs add nothing.
  EXPECT_EQ(Numeric(), 16u);
  ASSERT_EQ(Run(op::kRichTextLength), 0);
  // Five headers of 8 bytes and 16 bytes of text make 56, taken here as a lower bound.
  EXPECT_GE(Numeric(), 5u * 8 + 16);
}

TEST_F(TextCasesTest, TextSetLeavesOneRunWhereTheFirstWas) {
  const char* text = "new";
  // arg2 carries the length of the new text, 3 for "new".
  ASSERT_EQ(RunOperationOverItem(chunk_, note_, op::kTextSet, op::kTextSet, 3, 0, 0, text, nullptr, nullptr, nullptr),
            0);
  // "new" takes the place of "first", the first run that has text. "second" and "third" are gone,
  // while both empty runs stay.
  EXPECT_EQ(StoredTexts(), (std::vector<std::string>{"", "new", ""}));
  EXPECT_EQ(item_->modified, 1);
}

TEST_F(TextCasesTest, ContainmentOfText) {
  ASSERT_EQ(Run(chunk_member::kContainsText), 0);
  EXPECT_EQ(Answers(), 1);
  ASSERT_EQ(Run(chunk_member::kContainsSomething), 0);
  EXPECT_EQ(Answers(), 1);
  ASSERT_EQ(Run(chunk_member::kComplexText), 0);
  EXPECT_EQ(Answers(), 0) << "10 pt plain text in one face";
}

TEST_F(TextCasesTest, DigestsAreHexText) {
  for (std::uint16_t op : {80, 81}) {
    ASSERT_EQ(Run(op), 0) << op;
    EXPECT_EQ(std::string(session_->ConvertText).size(), 32u) << op;
  }
}

class EmptyTextCasesTest : public TextCasesTest {
 protected:
  void SetUp() override {
    texts_ = {"", ""};
    TextCasesTest::SetUp();
  }
};

TEST_F(EmptyTextCasesTest, EmptyRunsHoldNothing) {
  ASSERT_EQ(Run(op::kTextGet, 1, ","), 0);
  EXPECT_EQ(Converted(), "");
  ASSERT_EQ(Run(op::kTextLength), 0);
  EXPECT_EQ(Numeric(), 0u);
  for (std::uint16_t op :
       {chunk_member::kContainsSomething, chunk_member::kContainsText, chunk_member::kOnlyAttachments}) {
    ASSERT_EQ(Run(op), 0);
    // Run has set the count to 0 beforehand, so this shows that the operation did not raise it.
    EXPECT_EQ(Answers(), 0) << op;
  }
}

}  // namespace
}  // namespace vorta::testing
