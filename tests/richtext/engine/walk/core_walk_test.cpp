// The run's walk over a chain: counters, user-break polling, invalid
// records, a target open at the end, and the pass-through cleanup.
#include <string>
#include <vector>

#include "tests/richtext/engine/core_fixture.h"
#include "richtext/engine/walk/op_processor.h"
#include "richtext/engine/walk/op_run.h"
#include "richtext/records/chain/core/item_state.h"
#include "script/session/rsxapplx.h"
#include "tests/support/platform_seams.h"

namespace vorta::testing {
namespace {

Recorder* gRecorder = nullptr;

Status Record(char step, const std::uint8_t*, std::uint16_t signature, std::uint32_t length, RecordWalk* walk) {
  auto* state = static_cast<OperationState*>(walk->owner);
  gRecorder->calls.push_back({step, state->recordNumber, signature, length});
  if (step == 'P' && gRecorder->failAt != 0 && state->recordNumber == gRecorder->failAt) return gRecorder->failStatus;
  return 0;
}
Status Before(const std::uint8_t* r, std::uint16_t s, std::uint32_t l, RecordWalk* w) {
  return Record('B', r, s, l, w);
}
Status Process(const std::uint8_t* r, std::uint16_t s, std::uint32_t l, RecordWalk* w) {
  return Record('P', r, s, l, w);
}
Status After(const std::uint8_t* r, std::uint16_t s, std::uint32_t l, RecordWalk* w) { return Record('A', r, s, l, w); }
constexpr RecordProcessors kRecording{&Before, &Process, &After};

int gBreakPolls = 0;
bool CountingBreak() {
  ++gBreakPolls;
  return false;
}

class WalkTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    gRecorder = &recorder_;
    item_.session = session_.get();
    item_.state = &block_;
    state_ = CreateOperationState(session_.get());
    ASSERT_NE(state_, nullptr);
    state_->item = &item_;
    AttachEngineWalk(state_);
    state_->walk.processors = &kRecording;
    savedBreak_ = UserBreakCheck;
  }
  void TearDown() override {
    UserBreakCheck = savedBreak_;
    FreeOperationState(state_);
    gRecorder = nullptr;
    SessionTest::TearDown();
  }
  // The whole item is the target (no clauses).
  Status Walk(std::uint32_t modifies) {
    state_->modifies = modifies;
    state_->recordNumber = 0;
    state_->records = chain_.parsed();
    state_->current = chain_.parsed()->firstRecord;
    BeginRecordWalk(&state_->walk, nullptr);
    return RunWalk(state_);
  }
  std::string Steps() {
    std::string s;
    for (const ProcessorCall& c : recorder_.calls) s += c.step;
    return s;
  }

  Recorder recorder_;
  ItemBase item_;
  ItemStateBlock block_;
  HeapChain chain_;
  OperationState* state_ = nullptr;
  bool (*savedBreak_)() = nullptr;
};

TEST_F(WalkTest, EmptyItemRunsNoStep) {
  EXPECT_EQ(Walk(0), 0);
  EXPECT_TRUE(recorder_.calls.empty());
  EXPECT_EQ(state_->recordNumber, 0u);
}

TEST_F(WalkTest, TargetReachingTheLastRecordIsClosedAfterTheWalk) {
  chain_.Add(SigTextRun, MemRun("one"));
  chain_.Add(SigParagraph, MemByte(SigParagraph, 2));
  chain_.Add(SigTextRun, MemRun("two"));
  ASSERT_EQ(Walk(0), 0);
  EXPECT_EQ(Steps(), "BPPPA");
  const ProcessorCall& last = recorder_.calls.back();
  // Closed on the header of the last text run the walk met.
  EXPECT_EQ(last.signature, SigTextRun);
  EXPECT_EQ(last.length, 8u);
  EXPECT_EQ(std::memcmp(block_.lastTextRun, MemRun("two").data(), 8), 0);
  EXPECT_EQ(state_->inTarget(), 0u);
  EXPECT_EQ(state_->recordNumber, 3u);
  EXPECT_EQ(state_->prevSignature, SigTextRun);
}

TEST_F(WalkTest, UserBreakIsPolledAtRecordsOneHundredOneAndSoOn) {
  for (int i = 0; i < 250; ++i) chain_.Add(SigTextRun, MemRun("x"));
  gBreakPolls = 0;
  UserBreakCheck = &CountingBreak;
  ASSERT_EQ(Walk(0), 0);
  EXPECT_EQ(gBreakPolls, 3);  // records 1, 101 and 201
}

TEST_F(WalkTest, UserBreakStopsTheWalk) {
  chain_.Add(SigTextRun, MemRun("x"));
  UserBreakCheck = &HostUserBreak;
  HostSetUserBreak(true);
  const Status status = Walk(1);
  HostSetUserBreak(false);
  EXPECT_EQ(status, 257);
  EXPECT_TRUE(LogContains("VORTA: Interrupted by user!"));
  EXPECT_TRUE(recorder_.calls.empty());
}

TEST_F(WalkTest, InvalidRecordStopsOnlyARewritingRun) {
  chain_.Add(SigTextRun, MemRun("x"));
  chain_.Add(80, MemWord(80, 6));
  chain_.Add(SigTextRun, MemRun("y"));
  EXPECT_EQ(Walk(0), 0);
  EXPECT_EQ(Steps(), "BPPPA");

  recorder_.calls.clear();
  LogClear();
  EXPECT_EQ(Walk(1), 257);
  EXPECT_EQ(Steps(), "BP");
  EXPECT_TRUE(LogContains("Invalid RT record type of 80"));
  EXPECT_TRUE(LogContains("Error in note "));
}

TEST_F(WalkTest, OverlongRecordIsReportedByItsLength) {
  chain_.Add(SigTextRun, MemRun("x"));
  chain_.parsed()->firstRecord->length = 70000;
  EXPECT_EQ(Walk(1), 257);
  EXPECT_TRUE(LogContains("Invalid RT record length of 70000"));
}

TEST_F(WalkTest, StepFailureEndsTheWalkAndEndOfRecordsIsSuccess) {
  for (int i = 0; i < 4; ++i) chain_.Add(SigTextRun, MemRun("x"));
  recorder_.failAt = 2;
  recorder_.failStatus = 263;
  EXPECT_EQ(Walk(0), 263);
  EXPECT_EQ(Steps(), "BPP");

  recorder_.calls.clear();
  recorder_.failStatus = 546;
  EXPECT_EQ(Walk(0), 0);
  EXPECT_EQ(Steps(), "BPPA");  // stopped at 2, the open target closed
}

// The walk's per-record callback called record by record does what the
// walk does with the same records.
TEST_F(WalkTest, ThePerRecordCallbackIsOneStepOfTheWalk) {
  chain_.Add(SigParagraph, MemByte(SigParagraph, 2));
  chain_.Add(SigPabReference, MemByte(SigPabReference, 4));
  chain_.Add(SigParagraph, MemByte(SigParagraph, 2));
  ASSERT_EQ(Walk(0), 0);
  const std::string walked = Steps();
  const std::uint32_t walkedRecords = state_->recordNumber;
  recorder_.calls.clear();
  state_->recordNumber = 0;
  state_->current = chain_.parsed()->firstRecord;
  BeginRecordWalk(&state_->walk, nullptr);
  for (RecordNode* n = chain_.parsed()->firstRecord; n != nullptr; n = n->next) {
    state_->current = n;
    ASSERT_EQ(OnEachRecord(n->data, n->signature, n->length, state_), 0);
  }
  EXPECT_EQ(state_->recordNumber, walkedRecords);
  // The walk itself closes the target after the last record.
  EXPECT_EQ(Steps() + "A", walked);
}

TEST_F(WalkTest, ParagraphDefinitionsAndReferencesAreCaptured) {
  Bytes pab = MemWord(SigPabDefinition, 120);  // longer than the writer holds
  PutU16(pab.data(), 4, 7);
  PutU16(pab.data(), 74, 0x1234);
  Bytes ref = MemByte(SigPabReference, 4);
  PutU16(ref.data(), 2, 7);
  chain_.Add(SigPabDefinition, pab);
  chain_.Add(SigPabReference, ref);
  ASSERT_EQ(Walk(0), 0);
  EXPECT_EQ(GetU16(state_->writer.currentPab, 4), 7);
  EXPECT_EQ(GetU16(state_->writer.currentPab, 2), kPabMemorySize);
  EXPECT_EQ(GetU16(state_->writer.currentPabReference, 2), 7);
  EXPECT_EQ(state_->pabPending, 1u);
  EXPECT_EQ(state_->pabRefPending, 1u);
}

TEST_F(WalkTest, NestedBeginsStopAtOneHundred) {
  for (int i = 0; i < 100; ++i) chain_.Add(SigBegin, MemGroup(SigBegin, 0xFF85));
  chain_.Add(SigBegin, MemGroup(SigBegin, 0xFFAD));
  ASSERT_EQ(Walk(0), 0);
  EXPECT_EQ(state_->beginDepth, 100u);
  EXPECT_EQ(state_->beginStack[99], 0xFF85);  // the 101st was not pushed

  chain_.Add(SigEnd, MemGroup(SigEnd, 0xFFAD));
  ASSERT_EQ(Walk(0), 0);
  EXPECT_EQ(state_->beginDepth, 99u);
}

TEST_F(WalkTest, OutsideATargetARewritingRunRemembersWhereToCopyFrom) {
  chain_.Add(SigTextRun, MemRun("x"));
  state_->stopDispatch() = 1;  // nothing is a target
  state_->modifies = 1;
  state_->records = chain_.parsed();
  state_->current = chain_.parsed()->firstRecord;
  ASSERT_EQ(WalkRecords(state_), 0);
  EXPECT_EQ(state_->copyFrom, 1u);
}

// Pass-through cleanup: letters stand for records.
//   B pass-through begin, N pass-through end, E empty run, T run with text,
//   G BEGIN of a text-run group, D its END, P paragraph, C colour record.
struct CleanupCase {
  const char* input;
  const char* expected;
  bool merge;
};

class CleanupTest : public WalkTest, public ::testing::WithParamInterface<CleanupCase> {
 protected:
  void Build(const std::string& letters) {
    for (char c : letters) {
      switch (c) {
        case 'B': chain_.Add(SigHtmlBegin, MemWord(SigHtmlBegin, 4)); break;
        case 'N': chain_.Add(SigHtmlEnd, MemWord(SigHtmlEnd, 4)); break;
        case 'E': chain_.Add(SigTextRun, MemRun("")); break;
        case 'T': chain_.Add(SigTextRun, MemRun("ab")); break;
        case 'G': chain_.Add(SigBegin, MemGroup(SigBegin, SigTextRun)); break;
        case 'D': chain_.Add(SigEnd, MemGroup(SigEnd, SigTextRun)); break;
        case 'P': chain_.Add(SigParagraph, MemByte(SigParagraph, 2)); break;
        case 'C': chain_.Add(210, MemByte(210, 8)); break;
      }
    }
  }
  std::string Letters() {
    std::string s;
    for (RecordNode* n : chain_.Nodes()) {
      switch (n->signature) {
        case SigHtmlBegin: s += 'B'; break;
        case SigHtmlEnd: s += 'N'; break;
        case SigTextRun: s += n->length == 8 ? 'E' : 'T'; break;
        case SigBegin: s += 'G'; break;
        case SigEnd: s += 'D'; break;
        case SigParagraph: s += 'P'; break;
        default: s += 'C'; break;
      }
    }
    return s;
  }
};

TEST_P(CleanupTest, Cleans) {
  const CleanupCase& c = GetParam();
  Build(c.input);
  item_.autoMergeText = c.merge ? 1 : 0;
  state_->records = chain_.parsed();
  CleanPassThroughMarkers(state_);
  EXPECT_EQ(Letters(), c.expected) << c.input;
  EXPECT_EQ(state_->writer.passThroughHtmlOpen, 0u);
  // The chain's ends still hold.
  if (chain_.parsed()->firstRecord != nullptr) {
    EXPECT_EQ(chain_.parsed()->firstRecord->previous, nullptr);
  }
  if (chain_.parsed()->lastRecord != nullptr) {
    EXPECT_EQ(chain_.parsed()->lastRecord->next, nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(
    PassThrough, CleanupTest,
    ::testing::Values(CleanupCase{"TNP", "TP", false},          // a stray end
                      CleanupCase{"TBNP", "TP", false},         // begin then end: both go
                      CleanupCase{"TBENP", "TEP", false},       // around an empty run: the run stays
                      CleanupCase{"TBE", "TE", false},          // begin and an empty run that ends the chain
                      CleanupCase{"TPB", "TP", false},          // a begin that ends the chain
                      CleanupCase{"BTBTN", "BTTN", false},      // a begin while inside
                      CleanupCase{"BTNTN", "BTNT", false},      // the second end is stray
                      CleanupCase{"ETP", "TP", false},          // two runs: the empty first goes
                      CleanupCase{"TEP", "TP", false},          // else the empty second
                      CleanupCase{"TEEEP", "TP", false},        // runs of empties collapse
                      CleanupCase{"TGECDP", "TGECDP", false},   // no merging: the group stays
                      CleanupCase{"TGECDP", "TP", true},        // text before an empty group
                      CleanupCase{"PGECDT", "PT", true},        // text after a four-record group
                      CleanupCase{"PGECDP", "PGECDP", true},    // no text beside it
                      CleanupCase{"TGETDP", "TGTDP", true}),    // two runs in the group: pair rule only
    [](const auto& info) {
      return std::string(info.param.input) + (info.param.merge ? "_Merged" : "") + "_" + std::to_string(info.index);
    });

}  // namespace
}  // namespace vorta::testing
