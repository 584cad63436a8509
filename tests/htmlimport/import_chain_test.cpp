/*
 * Checks how records and text runs join the linked chain of an import context, and where the
 * context's head, tail, insert point and last node stand after an append. The tests append through
 * the import functions or a redirected writer, then compare a copy of the chain taken from its
 * head. The chain state lives in the fixture's context, but the countdown that makes an allocation
 * fail is set without a context, so it has to be disarmed between tests.
 */
#include "htmlimport/context/import_chain.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "foundation/base/status.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/entries/import_entries.h"
#include "platform/core/log.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/writer/record_writer.h"
#include "tests/support/import_seams.h"
#include "tests/support/platform_seams.h"

namespace vorta {
namespace {

struct Seen {
  std::uint16_t signature;
  std::uint32_t length;
  std::vector<std::uint8_t> bytes;  // the padded buffer
};

class ImportChainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHtmlImport();
    LogClear();
    // This size comes back as the last byte of the font id of text appended without a header, as
    // in {1, 0, 0, 10} below.
    context_.basePtSize = 10;
  }
  void TearDown() override {
    // Disarms the countdown first, as one left armed by a test that stopped early would fail an
    // allocation in the next test.
    ImportChainFailAllocationAfter(0);
    FreeImportChain(&context_);
  }

  // The chain from its head, each node with its padded data.
  std::vector<Seen> Chain() const {
    std::vector<Seen> out;
    for (const RecordNode* n = context_.chainHead; n != nullptr; n = n->next) {
      // The length leaves out the pad byte, so a length of 7 reads 8 bytes; this relies on an odd
      // record having been given that byte.
      const std::uint32_t size = n->length + (n->length & 1u);
      out.push_back({n->signature, n->length, std::vector<std::uint8_t>(n->data, n->data + size)});
    }
    return out;
  }
  static std::string TextOf(const Seen& s) {
    // Skips the 8-byte header, two bytes each for signature and length and four for the font id,
    // and stops at the unpadded length: a length of 11 gives bytes 8 to 10.
    return std::string(s.bytes.begin() + 8, s.bytes.begin() + s.length);
  }

  ImportHtmlContext context_;
};

TEST_F(ImportChainTest, OddRecordIsPaddedAndKeepsItsLength) {
  const std::uint8_t record[7] = {0x81, 7, 1, 2, 3, 4, 5};
  ASSERT_EQ(AppendImportRecord(record, 0x81, 7, &context_), 0);
  const std::vector<Seen> chain = Chain();
  ASSERT_EQ(chain.size(), 1u);
  EXPECT_EQ(chain[0].length, 7u);
  ASSERT_EQ(chain[0].bytes.size(), 8u);
  EXPECT_EQ(std::memcmp(chain[0].bytes.data(), record, 7), 0);
  EXPECT_EQ(chain[0].bytes[7], 0);
  EXPECT_EQ(context_.chainHead->flags, NodeOwnsData);
}

TEST_F(ImportChainTest, FirstRecordIsHeadAndTailWithoutInsertPoint) {
  ASSERT_EQ(AppendImportBegin(0xFF85, 0, &context_), 0);
  EXPECT_EQ(context_.chainHead, context_.chainTail);
  EXPECT_EQ(context_.lastAppended, context_.chainHead);
  EXPECT_EQ(context_.insertPoint, nullptr);
  const std::vector<Seen> chain = Chain();
  ASSERT_EQ(chain.size(), 1u);
  EXPECT_EQ(chain[0].signature, 221);
  EXPECT_EQ(chain[0].length, 6u);
  EXPECT_EQ(chain[0].bytes[0], 221);
  EXPECT_EQ(chain[0].bytes[1], 6);
  EXPECT_EQ(GetU16(chain[0].bytes.data(), 4), 0xFF85);
}

TEST_F(ImportChainTest, InsertPointTakesRecordsInOrderAndTailFollows) {
  ASSERT_EQ(AppendImportBegin(0xFF85, 0, &context_), 0);
  ASSERT_EQ(AppendImportEnd(0xFF85, 0, &context_), 0);
  // New records go after the insert point, which then moves on to them; if it stayed on BEGIN,
  // 0x1002 would land before 0x1001.
  context_.insertPoint = context_.chainHead;  // between BEGIN and END
  const std::uint8_t a[4] = {0x85, 0xFF, 4, 0};
  ASSERT_EQ(AppendImportRecord(a, 0x1001, 4, &context_), 0);
  ASSERT_EQ(AppendImportRecord(a, 0x1002, 4, &context_), 0);
  std::vector<std::uint16_t> sigs;
  for (const Seen& s : Chain()) sigs.push_back(s.signature);
  EXPECT_EQ(sigs, (std::vector<std::uint16_t>{221, 0x1001, 0x1002, 222}));
  EXPECT_EQ(context_.insertPoint, context_.lastAppended);
  EXPECT_EQ(context_.chainTail->signature, 222);
}

TEST_F(ImportChainTest, EmptyTextRunAtInsertPointIsReplaced) {
  ASSERT_EQ(AppendImportBegin(1, 0, &context_), 0);
  ASSERT_EQ(AppendImportText("", 0, nullptr, nullptr, &context_), 0);  // the empty run the converter writes
  context_.insertPoint = nullptr;
  ASSERT_EQ(AppendImportText("abc", 3, nullptr, nullptr, &context_), 0);
  const std::vector<Seen> chain = Chain();
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(chain[1].signature, 0xFF85);
  EXPECT_EQ(chain[1].length, 11u);
  EXPECT_EQ(TextOf(chain[1]), "abc");
  EXPECT_EQ(ReadFontId(chain[1].bytes.data() + 4), (FontId{1, 0, 0, 10}));
  // A run counts 20 plus its text, so the replaced empty run's 20 still counts beside the 23 for
  // "abc".
  EXPECT_EQ(context_.textSizeCount, 20u + 23u);
  EXPECT_EQ(context_.chainTail, context_.lastAppended);
}

TEST_F(ImportChainTest, EmptyRunOpeningTheChainStays) {
  ASSERT_EQ(AppendImportText("", 0, nullptr, nullptr, &context_), 0);
  ASSERT_EQ(AppendImportText("x", 1, nullptr, nullptr, &context_), 0);
  const std::vector<Seen> chain = Chain();
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(chain[0].length, 8u);
  EXPECT_EQ(TextOf(chain[1]), "x");
}

TEST_F(ImportChainTest, TemplateFontAndRightToLeftForm) {
  // Bytes 4 to 7 carry the font that the run takes over; the signature and length are written
  // anew, 0xFFE4 for right to left and 14 for 8 + 6.
  const std::uint8_t header[8] = {0x85, 0xFF, 8, 0, 4, 1, 2, 14};
  context_.rightToLeft = 1;
  ASSERT_EQ(AppendImportText("shalom", 6, header, nullptr, &context_), 0);
  const std::vector<Seen> chain = Chain();
  ASSERT_EQ(chain.size(), 1u);
  EXPECT_EQ(chain[0].signature, 0xFFE4);
  EXPECT_EQ(GetU16(chain[0].bytes.data(), 0), 0xFFE4);
  EXPECT_EQ(GetU16(chain[0].bytes.data(), 2), 14);
  EXPECT_EQ(ReadFontId(chain[0].bytes.data() + 4), (FontId{4, 1, 2, 14}));
}

TEST_F(ImportChainTest, WriterHandsRecordsToTheChainWhileThePointerIsSet) {
  RecordWriter writer;
  writer.importContext = &context_;
  const std::uint8_t record[7] = {0x81, 7, 9, 9, 9, 9, 9};
  ASSERT_EQ(AppendRecord(record, 0x81, 7, &writer), 0);
  ASSERT_EQ(AppendBeginRecord(0xFF85, 0, &writer), 0);
  const std::vector<Seen> chain = Chain();
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(chain[0].length, 7u);
  EXPECT_EQ(chain[1].signature, 221);
}

TEST_F(ImportChainTest, FailedAllocationsAreLoggedAndGive263) {
  const std::uint8_t record[4] = {1, 2, 3, 4};
  LogClear();
  ImportChainFailAllocationAfter(1);  // the node, which holds its record
  EXPECT_EQ(AppendImportRecord(record, 0x81, 4, &context_), lib::kNoMemory);
  EXPECT_TRUE(LogContains("Out of memory at"));
  EXPECT_TRUE(LogContains(" in html"));
  EXPECT_EQ(context_.chainHead, nullptr);
  // The failure strikes the next allocation once, so MakeTextRecordNode uses it up and the append
  // after it succeeds.
  ImportChainFailAllocationAfter(1);
  EXPECT_EQ(MakeTextRecordNode(&context_, "ab", 2, nullptr, 0), nullptr);
  EXPECT_EQ(AppendImportText("ab", 2, nullptr, nullptr, &context_), 0);  // the failure was spent
}

}  // namespace
}  // namespace vorta
