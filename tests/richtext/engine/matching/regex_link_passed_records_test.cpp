// The records RegexLink's processor passes over without its case: for each
// one MatchLeavesRecord names, the case would have left the record and the
// state as they came.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/engine/matching/match_common.h"
#include "richtext/engine/matching/matching_cases.h"
#include "tests/richtext/engine/textruns_fixture.h"

namespace vorta::testing {
namespace {

class RegexLinkPassedRecordsTest : public TextRunTest {
 protected:
  // A font override before a run, then a text group with a colour after
  // its run, then a paragraph: every neighbourhood the case looks at.
  void SetUp() override {
    TextRunTest::SetUp();
    Add(0xFFC3, FontExRecord(FontId{1, 0, 0, 10}));
    AddRun("a");
    Add(221, GroupMark(221));
    AddRun("b");
    Add(210, ColorRecord(1, 2, 3));
    Add(222, GroupMark(222));
    Add(129, ByteRecord(129, 2));
    Operation(chunk_member::kRegexLink);
  }

  // The signatures MatchLeavesRecord names while `held` is the held group,
  // with any record of the chain as the current one, that the case would
  // not leave as they came.
  std::vector<std::uint32_t> PassedButChanged(const RecordNode* held) {
    std::vector<std::uint32_t> changed;
    for (RecordNode* node : input_->Nodes()) {
      for (std::uint32_t sig = 0; sig <= 0xFFFF; ++sig) {
        state_->templateNode = held;
        state_->writer.templateRecords = held;
        if (!MatchLeavesRecord(static_cast<std::uint16_t>(sig), state_)) continue;
        state_->current = node;
        state_->recordNumber = node->recordNumber;
        ProcessorFrame frame;
        frame.session = session_.get();
        frame.record = node->data;
        frame.signature = static_cast<std::uint16_t>(sig);
        frame.length = node->length;
        frame.original = node->data;
        frame.originalLength = node->length;
        const Status status = CaseRegexLink(frame, state_);
        if (status != 0 || frame.record != node->data || frame.length != node->length ||
            frame.signature != sig || frame.ownedBlock != nullptr || state_->templateNode != held ||
            state_->writer.templateRecords != held || !Out().empty())
          changed.push_back(sig << 8 | node->recordNumber);
      }
    }
    return changed;
  }
};

TEST_F(RegexLinkPassedRecordsTest, TheCaseLeavesEveryPassedRecordAsItCame) {
  EXPECT_EQ(PassedButChanged(nullptr), std::vector<std::uint32_t>{});
  // The paragraph record of every paragraph is one of them.
  EXPECT_TRUE(MatchLeavesRecord(129, state_));
}

TEST_F(RegexLinkPassedRecordsTest, NoRecordPassesWhileAGroupIsHeld) {
  // The group's BEGIN, held as the case holds it: the case drops the
  // group's records after its run, whatever their signature.
  const std::vector<RecordNode*> nodes = input_->Nodes();
  EXPECT_EQ(PassedButChanged(nodes[2]), std::vector<std::uint32_t>{});
  state_->templateNode = nodes[2];
  EXPECT_FALSE(MatchLeavesRecord(129, state_));
}

}  // namespace
}  // namespace vorta::testing
