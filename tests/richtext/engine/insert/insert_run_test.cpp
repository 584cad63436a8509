// Element insertion through whole runs over a stored item: the new records
// land on the side the append mode picks, the untouched records around
// them are copied unchanged, and a failing step leaves the item as it was.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "foundation/base/member_ids.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/walk/op_processor.h"
#include "richtext/engine/walk/op_run.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/scan/chunk_definition.h"
#include "richtext/records/chain/core/signatures.h"
#include "tests/richtext/engine/run_fixture.h"

namespace vorta::testing {
namespace {

class InsertRunTest : public ItemRunTest {
 protected:
  void FillNote(NoteHandle note) override {
    Bytes v;
    for (const std::string& t : {std::string("one"), std::string("two"), std::string("three")}) {
      const Bytes run = StoredRuns({t});
      v.insert(v.end(), run.begin() + 2, run.end());  // without the type word
      // A paragraph between the runs.
      v.push_back(static_cast<std::uint8_t>(SigParagraph));
      v.push_back(2);
    }
    ASSERT_EQ(ItemAppend(note, 0, "Body", 4, 1, v.data(), static_cast<std::uint32_t>(v.size())), 0);
  }
  KeldoRTChunk* Chunk(const char* definition, std::uint32_t appendMode) {
    KeldoRTChunk* chunk = ItemRunTest::Chunk(definition);
    chunk->appendMode = appendMode;
    return chunk;
  }
  Status Run(KeldoRTChunk* chunk, std::uint16_t op, std::uint32_t arg1, const std::string& text) {
    return RunOperationOverItem(chunk, note_, op, arg1, static_cast<std::uint32_t>(text.size()), 0, 0,
                                text.c_str(), nullptr, nullptr, nullptr);
  }
  // The texts of the runs of the note's Body as the record layer reads it.
  std::vector<std::string> Texts() {
    std::vector<std::string> out;
    ForEachStoredRecord([&out](const RecordNode& n) {
      if (n.signature == SigTextRun && n.length > 8)
        out.emplace_back(reinterpret_cast<const char*>(n.data) + 8, n.length - 8);
    });
    return out;
  }
  std::vector<Bytes> Records() {
    std::vector<Bytes> out;
    ForEachStoredRecord([&out](const RecordNode& n) { out.emplace_back(n.data, n.data + n.length); });
    return out;
  }
};

TEST_F(InsertRunTest, AppendAfterEverythingEndsTheItemWithTheText) {
  KeldoRTChunk* chunk = Chunk("Everything", kAppendAfter);
  ASSERT_EQ(Run(chunk, chunk_member::kAppendText, 0, "four"), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"one", "two", "three", "four"}));
  EXPECT_EQ(item_->modified, 1);
}

TEST_F(InsertRunTest, InsertBeforeEverythingStartsTheItemWithTheText) {
  KeldoRTChunk* chunk = Chunk("Everything", kInsertBefore);
  ASSERT_EQ(Run(chunk, chunk_member::kAppendText, 0, "zero"), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"zero", "one", "two", "three"}));
}

TEST_F(InsertRunTest, TextAtAMiddleTargetKeepsTheRecordsAroundIt) {
  const std::vector<Bytes> before = Records();
  KeldoRTChunk* chunk = Chunk("Text 'two'", kInsertBefore);
  ASSERT_EQ(Run(chunk, chunk_member::kAppendText, 0, "1.5"), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"one", "1.5", "two", "three"}));
  // Every input record is still there, unchanged and in order.
  const std::vector<Bytes> after = Records();
  std::size_t next = 0;
  for (const Bytes& record : after)
    if (next < before.size() && record == before[next]) ++next;
  EXPECT_EQ(next, before.size());
}

TEST_F(InsertRunTest, TextAfterAMiddleTarget) {
  KeldoRTChunk* chunk = Chunk("Text 'two'", kAppendAfter);
  ASSERT_EQ(Run(chunk, chunk_member::kAppendText, 0, "2.5"), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"one", "two", "2.5", "three"}));
}

TEST_F(InsertRunTest, TabsAfterEverythingAreCapped) {
  KeldoRTChunk* chunk = Chunk("Everything", kAppendAfter);
  ASSERT_EQ(Run(chunk, chunk_member::kAppendTabs, 40, ""), 0);
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts.back(), std::string(32, '\t'));
}

TEST_F(InsertRunTest, FailingStepLeavesTheItemsRecords) {
  KeldoRTChunk* chunk = Chunk("Everything", kAppendAfter);
  // No field records were prepared for the field.
  EXPECT_EQ(Run(chunk, chunk_member::kAppendField, 0, "Field1"), lib::kMissing);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(item_->modified, 0);
}

}  // namespace
}  // namespace vorta::testing
