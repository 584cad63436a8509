// Writing a chain back: value splits, padding, failures that keep the old
// items, and the MIME form.
#include "platform/ods/ods.h"
#include "tests/richtext/records/record_fixture.h"
#include "richtext/records/chain/writeback/item_replace.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/chain/writeback/write_back.h"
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
    for (const Bytes& r : records) Append(p, r);
    parsed_.push_back(p);
    return p;
  }
  // A node of the record's bytes after the chain's last.
  static void Append(ParsedItem* p, const Bytes& r) {
    RecordNode* n = AllocRecordNode();
    n->signature = r[1] == 0xFF ? GetU16(r.data(), 0) : r[0];
    n->length = static_cast<std::uint32_t>(r.size());
    n->data = new std::uint8_t[r.size() + 1]();
    std::memcpy(n->data, r.data(), r.size());
    n->flags = NodeOwnsData;
    n->recordNumber = p->lastRecord != nullptr ? p->lastRecord->recordNumber + 1 : 1;
    if (p->lastRecord == nullptr) p->firstRecord = n;
    else InsertRecordNodeAfter(p->lastRecord, n);
    p->lastRecord = n;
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

// Appends to a chain written with the changed-tail scope: the note keeps
// every value but the last, and holds what a whole write-back writes.
class TailWriteBackTest : public WriteBackTest {
 protected:
  std::vector<BlockId> Blocks() {
    std::vector<BlockId> blocks;
    EXPECT_EQ(CollectItemBlocks(note_, "Body", &blocks), 0);
    return blocks;
  }
  // What a whole write-back of the same records puts into the note.
  std::vector<Bytes> WholeValues(const std::vector<Bytes>& records) {
    NoteHandle other = 0;
    EXPECT_EQ(NoteCreate(db_, &other), 0);
    ParsedItem* p = Chain(records);
    p->noteHandle = other;
    EXPECT_EQ(WriteRecordChainToItem(p, &item_), 0);
    std::vector<Bytes> values = ReadValues("Body", other);
    NoteClose(other);
    return values;
  }
  static constexpr WriteBackScope kTail = WriteBackScope::kChangedTail;
};

TEST_F(TailWriteBackTest, AppendsRewriteTheLastValueAlone) {
  std::vector<Bytes> records = {Paragraph(), Run(20000), Run(20000), Run(20000), TextRun("Grüße, Γειά, Привет")};
  ParsedItem* p = Chain(records);
  ASSERT_EQ(WriteRecordChainToItem(p, &item_, kTail), 0);
  const std::vector<BlockId> first = Blocks();
  ASSERT_EQ(first.size(), 2u);
  // Records after the end, enough to open two more values.
  for (const Bytes& r : {TextRun("你好 مرحبا 🎉"), Run(30000), Run(30000), Paragraph()}) {
    Append(p, r);
    records.push_back(r);
  }
  ASSERT_EQ(WriteRecordChainToItem(p, &item_, kTail), 0);
  const std::vector<BlockId> second = Blocks();
  ASSERT_EQ(second.size(), 4u);
  EXPECT_TRUE(second[0] == first[0]);  // the full value stayed
  EXPECT_FALSE(second[1] == first[1]);
  EXPECT_EQ(ReadValues(), WholeValues(records));
  // Nothing appended: the last value alone is written again, as it was.
  const std::vector<Bytes> before = ReadValues();
  ASSERT_EQ(WriteRecordChainToItem(p, &item_, kTail), 0);
  const std::vector<BlockId> third = Blocks();
  EXPECT_TRUE(third[0] == second[0] && third[1] == second[1] && third[2] == second[2]);
  EXPECT_EQ(ReadValues(), before);
}

TEST_F(TailWriteBackTest, AnyOtherChangeOfTheNoteWritesEveryValue) {
  const std::vector<Bytes> records = {Paragraph(), Run(30000), Run(30000), TextRun("Ende")};
  struct Case {
    const char* name;
    void (*change)(NoteHandle note);
  };
  const Case cases[] = {
      // Another item after the values: a whole write-back puts them after it.
      {"an item after them", [](NoteHandle note) { ASSERT_EQ(ItemSetText(note, "Subject", "Betreff"), 0); }},
      // An item that came and went: the note's items changed meanwhile.
      {"an item that came and went",
       [](NoteHandle note) {
         ASSERT_EQ(ItemSetText(note, "Temp", "x"), 0);
         ASSERT_EQ(ItemDelete(note, "Temp", 4), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NoteHandle note = 0;
    ASSERT_EQ(NoteCreate(db_, &note), 0);
    ParsedItem* p = Chain(records);
    p->noteHandle = note;
    ASSERT_EQ(WriteRecordChainToItem(p, &item_, kTail), 0);
    std::vector<BlockId> before;
    ASSERT_EQ(CollectItemBlocks(note, "Body", &before), 0);
    c.change(note);
    Append(p, Paragraph());
    std::vector<Bytes> now = records;
    now.push_back(Paragraph());
    ASSERT_EQ(WriteRecordChainToItem(p, &item_, kTail), 0);
    std::vector<BlockId> after;
    ASSERT_EQ(CollectItemBlocks(note, "Body", &after), 0);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_FALSE(after[0] == before[0]);
    EXPECT_TRUE(ItemsOfNameEndNote(note, "Body"));
    EXPECT_EQ(ReadValues("Body", note), WholeValues(now));
    NoteClose(note);
  }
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
