// Writing a chain back: value splits, padding, failures that keep the old
// items, and the MIME form.
#include "platform/ods/ods.h"
#include "tests/richtext/records/record_fixture.h"
#include "richtext/records/chain/item_replace.h"
#include "richtext/records/chain/signatures.h"
#include "richtext/records/chain/write_back.h"
#include "tests/support/platform_seams.h"

namespace vorta::testing {
namespace {

class WriteBackTest : public RecordTest {
 protected:
  // A chain of memory-form records, owned by the fixture.
  ParsedItem* Chain(const std::vector<Bytes>& records) {
    void* memory = KeldoAllocate(session_.get(), __LINE__, "test", sizeof(ParsedItem), 1);
    auto* p = new (memory) ParsedItem();
    p->noteHandle = note_;
    p->itemName = "Body";
    RecordNode* last = nullptr;
    for (const Bytes& r : records) {
      RecordNode* n = AllocRecordNode();
      n->signature = r[1] == 0xFF ? GetU16(r.data(), 0) : r[0];
      n->length = static_cast<std::uint32_t>(r.size());
      n->data = new std::uint8_t[r.size() + 1]();
      std::memcpy(n->data, r.data(), r.size());
      n->flags = NodeOwnsData;
      n->recordNumber = last != nullptr ? last->recordNumber + 1 : 1;
      if (last == nullptr) p->firstRecord = n;
      else InsertRecordNodeAfter(last, n);
      last = n;
    }
    parsed_.push_back(p);
    return p;
  }
  static Bytes Run(std::size_t total) { return TextRun(std::string(total - 8, 'r')); }
};

TEST_F(WriteBackTest, EmptyChainLeavesNoItem) {
  AppendValues(Values({TextRun("old")}));
  EXPECT_EQ(WriteRecordChainToItem(Chain({}), &item_), 0);
  EXPECT_TRUE(ReadValues().empty());
  EXPECT_EQ(WriteRecordChainToItem(nullptr, &item_), 0);
}

TEST_F(WriteBackTest, ValuesSplitAbove49022Bytes) {
  // 2 + 24,510 + 24,510 = 49,022: one value.
  ParsedItem* p = Chain({Run(24510), Run(24510)});
  ASSERT_EQ(WriteRecordChainToItem(p, &item_), 0);
  auto values = ReadValues();
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0].size(), 49022u);
  // One more record starts a second value.
  p = Chain({Run(24510), Run(24510), Paragraph()});
  ASSERT_EQ(WriteRecordChainToItem(p, &item_), 0);
  values = ReadValues();
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[1], (Bytes{1, 0, 0x81, 2}));
}

TEST_F(WriteBackTest, OddRecordsArePaddedAndLongFormsStored) {
  Bytes graphic = MemoryRecord(SigGraphic, 45);  // memory form: 40-byte fixed part
  graphic[1] = 0;
  PutU32(graphic.data(), 4, 45);
  ParsedItem* p = Chain({TextRun("abc"), graphic, Paragraph()});
  ASSERT_EQ(WriteRecordChainToItem(p, nullptr), 0);  // no item: scratch of its own
  const auto values = ReadValues();
  ASSERT_EQ(values.size(), 1u);
  const Bytes& v = values[0];
  ASSERT_EQ(v.size(), 2u + 12 + 44 + 2);
  EXPECT_EQ(v[2 + 11], 0);            // the pad byte after "abc"
  EXPECT_EQ(GetU32(v.data(), 14 + 2), 43u);  // stored graphic length
  EXPECT_EQ(v[14 + 43], 0);
  EXPECT_EQ(v[14 + 44], 0x81);
}

TEST_F(WriteBackTest, AFailedRecordKeepsTheOldItems) {
  AppendValues(Values({TextRun("old one")}));
  AppendValues(Values({TextRun("old two")}));
  const auto before = ReadValues();
  Bytes huge = MemoryRecord(SigTextRun, 64383);
  ParsedItem* p = Chain({Paragraph(), Run(30000), Run(30000), huge});
  EXPECT_EQ(WriteRecordChainToItem(p, &item_), lib::kRecordCut);
  EXPECT_EQ(ReadValues(), before);
  EXPECT_NE(p->firstRecord, nullptr);  // the chain is kept
}

TEST_F(WriteBackTest, ReplacementRollsBack) {
  AppendValues(Values({TextRun("old")}));
  const auto before = ReadValues();
  ItemReplacement replacement;
  ASSERT_EQ(replacement.Begin(note_, "Body"), 0);
  const std::uint8_t value[] = {0x81, 2};
  ASSERT_EQ(replacement.Append(1, value, 2), 0);
  EXPECT_EQ(ReadValues().size(), 2u);
  replacement.Rollback();
  EXPECT_EQ(ReadValues(), before);
}

class MimeWriteBackTest : public WriteBackTest {
 protected:
  static Bytes Part(const std::string& headers, const std::string& body) { return MimePartValue(headers, body); }
};

TEST_F(MimeWriteBackTest, PartsWithoutTreesComeBackUnchanged) {
  state_->containerType = kContainerMime;
  const std::vector<Bytes> parts = {Part("Content-Type: text/plain\r\n", "plain body"),
                                    Part("Content-Type: TEXT/XHTML\r\n", "<p>html body</p>")};
  AppendValues(parts);
  ParsedItem* p = Read();
  ASSERT_EQ(WriteRecordChainToItem(p, &item_), 0);
  EXPECT_EQ(ReadValues(), parts);
  EXPECT_EQ(p->currentSegment, nullptr);
}

TEST_F(MimeWriteBackTest, AFailedRebuildIsReportedAndKeepsEverything) {
  state_->containerType = kContainerMime;
  const std::vector<Bytes> parts = {Part("Content-Type: text/plain\r\n", "plain"),
                                    Part("Content-type: Text/HTML\r\n", "<b>x</b>")};
  AppendValues(parts);
  ParsedItem* p = Read();
  int tree = 0;
  p->htmlTrees = reinterpret_cast<HtmlNode*>(&tree);  // attached, but no printer can print it
  EXPECT_NE(WriteRecordChainToItem(p, &item_), 0);
  EXPECT_EQ(ReadValues(), parts);
  EXPECT_NE(p->firstSegment, nullptr);
  EXPECT_TRUE(LogContains("[host]"));
  p->htmlTrees = nullptr;
}

}  // namespace
}  // namespace vorta::testing
