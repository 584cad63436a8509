// ReplaceText, HighlightText and ChangeFont as whole operation runs over a
// stored item: the new records are committed to the note.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/engine/text/replace_where.h"
#include "richtext/engine/walk/op_run.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/core/chain_seams.h"
#include "richtext/records/scan/chunk_definition.h"
#include "tests/richtext/engine/run_fixture.h"

namespace vorta::testing {
namespace {

class TextRunsRunTest : public ItemRunTest {
 protected:
  void FillNote(NoteHandle note) override {
    const Bytes v = StoredRuns({"the cat sat", "on the mat"});
    ASSERT_EQ(ItemAppend(note, 0, "Body", 4, 1, v.data() + 2, static_cast<std::uint32_t>(v.size() - 2)), 0);
  }
  void SetUp() override {
    ItemRunTest::SetUp();
    chunk_ = Chunk("Everything");
    ASSERT_NE(chunk_->side->compiledDefinition, nullptr);
  }
  Status Run(std::uint16_t op, const char* text1, const char* text2, std::uint32_t arg3 = 0) {
    return RunOperationOverItem(chunk_, note_, op, 0, 0, arg3, 0, text1, text2, nullptr, nullptr);
  }
  struct StoredRun {
    std::string text;
    std::uint8_t attributes;
  };
  std::vector<StoredRun> Stored() {
    std::vector<StoredRun> out;
    ForEachStoredRecord([&out](const RecordNode& n) {
      if (n.signature == 0xFF85)
        out.push_back(StoredRun{std::string(reinterpret_cast<const char*>(n.data) + 8, n.length - 8), n.data[5]});
    });
    return out;
  }
  std::string StoredText() {
    std::string text;
    for (const StoredRun& r : Stored()) text += r.text;
    return text;
  }

  KeldoRTChunk* chunk_ = nullptr;
};

TEST_F(TextRunsRunTest, ReplaceTextIsCommittedToTheNote) {
  ASSERT_EQ(Run(chunk_member::kReplaceText, "dog", "cat", kReplaceInText), 0);
  EXPECT_EQ(StoredText(), "the dog saton the mat");
  EXPECT_EQ(item_->modified, 1);
}

TEST_F(TextRunsRunTest, ReplaceTextOfEveryOccurrenceAcrossRuns) {
  ASSERT_EQ(Run(chunk_member::kReplaceText, "a", "the", kReplaceInText), 0);
  EXPECT_EQ(StoredText(), "a cat saton a mat");
}

TEST_F(TextRunsRunTest, HighlightTextBoldensOnlyTheMatches) {
  ASSERT_EQ(Run(chunk_member::kHighlightText, nullptr, "at"), 0);
  std::string bold;
  for (const StoredRun& r : Stored())
    if ((r.attributes & 0x01) != 0) bold += r.text + "|";
  EXPECT_EQ(bold, "at|at|at|");
  EXPECT_EQ(StoredText(), "the cat saton the mat");
}

TEST_F(TextRunsRunTest, ChangeFontOverTheWholeItem) {
  ASSERT_EQ(Run(chunk_member::kChangeFont, "+ITALIC", nullptr), 0);
  for (const StoredRun& r : Stored()) EXPECT_EQ(r.attributes & 0x02, 0x02) << r.text;
}

// Each record write of a highlighting run fails in turn. The run stops at
// the failed one, inside a text-run group too, where more pieces of the
// group were still to go (a write that went through after it would report
// the group as written), and the item keeps its records.
TEST_F(TextRunsRunTest, ARunStopsAtItsFirstFailedWrite) {
  const std::string before = StoredText();
  std::uint64_t k = 1;
  for (;; ++k) {
    SCOPED_TRACE(k);
    RecordWrites = {0, k};
    const Status status = Run(chunk_member::kHighlightText, nullptr, "at");
    const std::uint64_t writes = RecordWrites.count;
    RecordWrites = {};
    if (writes < k) {
      EXPECT_EQ(status, 0) << "a run with fewer writes than " << k;
      break;
    }
    EXPECT_EQ(status, lib::kNoMemory);
    EXPECT_EQ(writes, k) << "no record is written after the failed one";
    EXPECT_EQ(StoredText(), before);
  }
  // The run writes, inside the groups, more than one piece each.
  EXPECT_GT(k, 6u);
}

}  // namespace
}  // namespace vorta::testing
