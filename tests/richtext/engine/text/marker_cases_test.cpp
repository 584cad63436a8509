// Target position markers as whole operation runs over a stored item.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/base/member_ids.h"
#include "foundation/base/status.h"

#include "tests/richtext/engine/text/stored_records_fixture.h"
#include "richtext/chunk/runner/chunk_opcodes.h"

namespace vorta::testing {
namespace {

// Runs locate and XML operations over one fixed item and checks which records the walk reports as
// the target's ends. SetUp stores the records, each test runs an operation through RunOver, and
// the result is read from the chunk session, either as record numbers through Found or as marked
// nodes.
class MarkerCasesTest : public StoredRecordsTest {
 protected:
  void SetUp() override {
    StoredRecordsTest::SetUp();
    std::vector<Bytes> records;
    // Record numbers start at 1, so sixteen runs put the hotspot at 17, its text at 18, its end at
    // 19 and "after" at 20. Adding a record here shifts every number expected below.
    for (int i = 0; i < 16; ++i) records.push_back(Text("t"));
    records.push_back(Hotspot(11));  // record 17
    records.push_back(Text("link"));
    records.push_back(HotspotEnd());  // record 19
    records.push_back(Text("after"));
    Load(records);
  }
  // Word 0 is the target's first record and word 1 its last. RunOver zeroes both before a run, so
  // a 0 means this run found nothing.
  std::uint32_t Found(int word) { return ChunkSessionOf(session_.get())->foundTarget[word]; }
};

TEST_F(MarkerCasesTest, FirstRecordStopsTheWalkAndLastRecordRunsThrough) {
  ASSERT_EQ(RunOver("Hotspot 1", op::kLocate, chunk_member::kFirstRecord), 0);
  EXPECT_EQ(Found(0), 17u);
  EXPECT_EQ(Found(1), 0u) << "the walk ended at the first record";
  ASSERT_EQ(RunOver("Hotspot 1", op::kLocate, chunk_member::kLastRecord), 0);
  EXPECT_EQ(Found(0), 17u);
  EXPECT_EQ(Found(1), 19u);
}

TEST_F(MarkerCasesTest, ExistsWithoutTargetLeavesZero) {
  ASSERT_EQ(RunOver("Hotspot 2", op::kLocate, chunk_member::kExists), 0);
  EXPECT_EQ(Found(0), 0u);
  ASSERT_EQ(RunOver("Hotspot 1", op::kLocate, chunk_member::kExists), 0);
  EXPECT_EQ(Found(0), 17u);
}

// Without a document run to render into, the rendering after the walk
// fails, with the nodes marked.
TEST_F(MarkerCasesTest, GenerateXmlMarksFirstAndLastNode) {
  ASSERT_EQ(RunOver("Hotspot 1", chunk_member::kGenerateXML), lib::kInvalid);
  const ChunkSessionState* cs = ChunkSessionOf(session_.get());
  ASSERT_NE(cs->markedStart, nullptr);
  ASSERT_NE(cs->markedEnd, nullptr);
  EXPECT_EQ(cs->markedStart->recordNumber, 17u);
  EXPECT_EQ(cs->markedEnd->recordNumber, 19u);
  ASSERT_EQ(RunOver("Text 'after'", chunk_member::kGenerateXML), lib::kInvalid);
  EXPECT_EQ(cs->markedStart, cs->markedEnd) << "a target of one record";
}

}  // namespace
}  // namespace vorta::testing
