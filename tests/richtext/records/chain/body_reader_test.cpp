// The body reader: fixture items into the chain, and back unchanged.
#include "platform/text/platform_set.h"
#include "tests/richtext/records/record_fixture.h"
#include "richtext/records/chain/reader/body_reader.h"
#include "richtext/records/chain/core/record_convert.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/chain/writeback/write_back.h"
#include "tests/support/platform_seams.h"

namespace vorta::testing {
namespace {

class BodyReaderTest : public RecordTest {};

// Every header form, odd lengths, paragraph definitions and references,
// a table with an extension, cells and a nested table, text groups, a graphic.
std::vector<Bytes> RichFixture() {
  std::vector<Bytes> r;
  r.push_back(PabDefinition(1));
  r.push_back(PabDefinition(2, 12));
  r.push_back(PabReference(1));
  r.push_back(Group(221, 0xFF85));
  r.push_back(TextRun("odd"));                     // 11 bytes
  r.push_back(Group(222, 0xFF85));
  r.push_back(ByteRecord(0xD2, Filled(6, 9)));     // colour
  r.push_back(WordRecord(0xFFFB, Filled(42, 1)));  // table extension (46 stored)
  r.push_back(TableBegin(163, 360));
  r.push_back(TableCell(0, 0));
  r.push_back(PabReference(2));
  r.push_back(TextRun("cell text"));
  r.push_back(TableCell(0, 1, 208));
  r.push_back(TableBegin(207));
  r.push_back(TableCell(0, 0));
  r.push_back(TableEnd(209));
  r.push_back(TableCell(1, 0));
  r.push_back(TableEnd());
  r.push_back(Paragraph());
  r.push_back(LongRecord(0x95, Filled(33, 2)));    // graphic, odd
  r.push_back(ByteRecord(0xE3, Filled(3, 4)));     // unknown, odd
  r.push_back(WordRecord(0xFFC9, Filled(12, 6)));  // horizontal rule
  r.push_back(LongRecord(0x99, Filled(24, 8)));    // picture
  return r;
}

TEST_F(BodyReaderTest, FixtureComesBackByteIdenticalAcrossSplitValues) {
  std::vector<Bytes> records = RichFixture();
  // Enough text for several values, with records of odd and even lengths.
  for (int i = 0; i < 40; ++i) {
    records.push_back(Paragraph());
    records.push_back(TextRun(std::string(2000 + i * 37, static_cast<char>('a' + i % 26))));
  }
  records.push_back(TextRun(std::string(60000, 'z')));  // a value of its own
  records.push_back(Paragraph());
  const std::vector<Bytes> values = Values(records);
  ASSERT_GE(values.size(), 3u);
  AppendValues(values);

  ParsedItem* p = Read();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->readStatus, 0);
  EXPECT_EQ(p->lossStatus, 0);
  const auto nodes = Nodes(p);
  ASSERT_EQ(nodes.size(), records.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) EXPECT_EQ(nodes[i]->recordNumber, i + 1);

  ASSERT_EQ(WriteRecordChainToItem(p, &item_), 0);
  EXPECT_EQ(ReadValues(), values);
}

// Text runs of every length parity, empty and long, between records with
// and without side blocks: each run's text pointer covers its own text,
// and neither the next node nor the byte after an odd record overwrites it.
TEST_F(BodyReaderTest, EveryTextRunPointsAtItsOwnText) {
  const std::string texts[] = {"", "a", "ab", "abc", "odd text", std::string(301, 'q'), std::string(4000, 'r')};
  std::vector<Bytes> records;
  for (const std::string& t : texts) {
    records.push_back(TextRun(t));
    records.push_back(Paragraph());
    records.push_back(TableBegin(163, 360));
    records.push_back(TableCell(0, 0));
    records.push_back(TextRun(t + "!"));
    records.push_back(TableEnd());
  }
  AppendValues(Values(records));
  ParsedItem* p = Read(0, 1);
  ASSERT_NE(p, nullptr);
  const auto nodes = Nodes(p);
  ASSERT_EQ(nodes.size(), records.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const RecordNode* n = nodes[i];
    if (n->signature != SigTextRun) continue;
    const auto* extra = static_cast<const TextRunExtra*>(n->extra);
    ASSERT_NE(extra, nullptr) << i;
    EXPECT_EQ(extra->text, reinterpret_cast<const char*>(n->data + 8)) << i;
    const std::string& t = texts[i / 6];
    EXPECT_EQ(std::string(extra->text, extra->textLength), i % 6 == 0 ? t : t + "!") << i;
    EXPECT_EQ(extra->reserved, nullptr) << i;
    if (n->length % 2 != 0) {
      EXPECT_EQ(n->data[n->length], 0) << i;
    }
  }
  // The table's side blocks lie apart from the runs' blocks.
  EXPECT_EQ(static_cast<const CellExtra*>(nodes[3]->extra)->tableBegin, nodes[2]);
  EXPECT_EQ(static_cast<const TableExtra*>(nodes[2]->extra)->rows, 1);
}

// A kind that reads as a copy only while shorter than its fixed part: a
// short paragraph definition stays as stored, a whole one before and after
// it still converts into its memory form.
TEST_F(BodyReaderTest, AShortRecordOfAConvertingKindLeavesTheNextOneConverted) {
  const Bytes shortPab = WordRecord(SigPabDefinition, Filled(4, 9));
  AppendValues(Values({PabDefinition(1, 12), shortPab, PabDefinition(2, 12), shortPab, PabDefinition(3, 12)}));
  ParsedItem* p = Read();
  ASSERT_NE(p, nullptr);
  const auto nodes = Nodes(p);
  ASSERT_EQ(nodes.size(), 5u);
  for (std::size_t i : {0u, 2u, 4u}) EXPECT_EQ(nodes[i]->length, 84u) << i;
  for (std::size_t i : {1u, 3u}) {
    EXPECT_EQ(nodes[i]->length, shortPab.size()) << i;
    EXPECT_EQ(Bytes(nodes[i]->data, nodes[i]->data + nodes[i]->length), shortPab) << i;
  }
}

// The reader keeps the kinds that read as a copy at the longest length:
// each such kind must read as a copy at every length.
TEST(BodyReadCopyKinds, AKindThatCopiesWhenLongCopiesAtEveryLength) {
  const std::uint32_t lengths[] = {0, 1, 2, 4, 6, 8, 20, 69, 70, 71, 72, 200, 4096, 65535};
  for (std::uint32_t sig = 0; sig <= 0xFFFF; ++sig) {
    const auto s = static_cast<std::uint16_t>(sig);
    if (!StoredFormIsCopy(s, 0xFFFFFFFFu)) continue;
    for (std::uint32_t length : lengths) EXPECT_TRUE(StoredFormIsCopy(s, length)) << std::hex << sig << " " << length;
  }
}

// Everything a read leaves, as plain values: every node's fields, its
// record with the room after it, its side block (pointers as node indexes
// or offsets into the node), the segments' numbers, the arena bytes taken
// and the read's end state.
std::vector<std::string> ReadPicture(const ParsedItem* p) {
  std::vector<std::string> out;
  std::vector<const RecordNode*> nodes;
  for (const RecordNode* n = p->firstRecord; n != nullptr; n = n->next) nodes.push_back(n);
  auto index = [&](const void* node) {
    for (std::size_t i = 0; i < nodes.size(); ++i)
      if (nodes[i] == node) return static_cast<long>(i);
    return -1L;
  };
  for (const RecordNode* n : nodes) {
    std::string line = std::to_string(n->signature) + " " + std::to_string(n->storage) + " " +
                       std::to_string(n->length) + " " + std::to_string(n->recordNumber) + " " +
                       std::to_string(n->flags) + " prev " + std::to_string(index(n->previous)) + " |";
    const std::uint32_t room =
        (n->signature == SigPabDefinition || n->signature == SigPabReference) && n->length < 92 ? 92 : n->length + 1;
    for (std::uint32_t i = 0; i < room; ++i) line += " " + std::to_string(n->data[i]);
    line += " |";
    if (n->extra == nullptr) {
      line += " none";
    } else if (n->signature == SigTextRun) {
      const auto* e = static_cast<const TextRunExtra*>(n->extra);
      const bool own = e->text == reinterpret_cast<const char*>(n->data + 8);
      line += (own ? " own " : " copy ") + std::string(e->text, e->textLength) + " " +
              std::to_string(e->reserved != nullptr) + " at " +
              std::to_string(static_cast<const std::uint8_t*>(n->extra) - n->data);
    } else if (IsTableBeginSignature(n->signature)) {
      const auto* e = static_cast<const TableExtra*>(n->extra);
      line += " table " + std::to_string(e->rows) + " " + std::to_string(e->columns);
    } else if (IsTableCellSignature(n->signature)) {
      const auto* e = static_cast<const CellExtra*>(n->extra);
      line += " cell " + std::to_string(index(e->tableExtension)) + " " + std::to_string(index(e->tableBegin));
    } else {
      const auto* e = static_cast<const PositionExtra*>(n->extra);
      line += " position " + std::to_string(e->offset) + " " + std::to_string(e->segmentIndex);
    }
    out.push_back(line);
  }
  for (const StorageSegment* s = p->firstSegment; s != nullptr; s = s->next)
    out.push_back("segment " + std::to_string(s->segmentIndex) + " " + std::to_string(s->length) + " " +
                  std::to_string(s->firstRecordNumber) + " " + std::to_string(s->lastRecordNumber));
  std::size_t used = 0;
  for (const NodeArena* a = p->arena; a != nullptr; a = a->next) used += a->used;
  out.push_back("arena " + std::to_string(used));
  out.push_back("end " + std::to_string(p->readStatus) + " " + std::to_string(p->lossStatus) + " " +
                std::to_string(p->remaining) + " " + std::to_string(p->recordLength) + " " +
                std::to_string(p->recordSignature));
  return out;
}

// The read takes most records in a short step of its own, and every record
// through the general one while it traces them: both must leave the same
// chain, under every reader setting, over every kind of record and over
// values that end early (a zero header, a cut record, a short one, a cut
// header).
TEST_F(BodyReaderTest, TheShortStepLeavesWhatTheGeneralStepLeaves) {
  std::vector<Bytes> records = RichFixture();
  for (const std::string& t : {std::string(), std::string("a"), std::string("ab"),
                               ToPlatform("caf\xE2\x82\xAC o"),  // a multi-byte character
                               std::string(301, 'q')}) {
    records.push_back(Paragraph());
    records.push_back(TextRun(t));
    records.push_back(TextRun(t + "?"));
    records.push_back(WordRecord(SigTextRun, Filled(2, 5)));  // shorter than a run's header
    records.push_back(Group(221, 0xFF85));
    records.push_back(TextRun(t + "!"));
    records.push_back(ByteRecord(0xD2, Filled(6, 9)));
    records.push_back(Group(222, 0xFF85));
    records.push_back(WordRecord(SigPabDefinition, Filled(4, 9)));  // short: a copy
    records.push_back(PabReference(1));
  }
  records.push_back(TextRun(std::string(50000, 'z')));  // a value of its own
  records.push_back(Paragraph());
  std::vector<Bytes> values = Values(records);
  ASSERT_GE(values.size(), 2u);
  Bytes zeroEnded = Values({Paragraph(), TextRun("x")})[0];
  zeroEnded.insert(zeroEnded.end(), {0, 0, 7, 7});
  Bytes cut = Values({TextRun("y"), Paragraph()})[0];
  const Bytes claimsMore = TextRun("this record claims more than its value holds");
  cut.insert(cut.end(), claimsMore.begin(), claimsMore.begin() + 20);
  Bytes tooShort = Values({Paragraph(), Paragraph()})[0];
  tooShort.insert(tooShort.end(), {0x85, 0xFF, 0x02, 0x00});
  values.insert(values.begin() + 1, zeroEnded);
  values.push_back(cut);
  values.push_back(tooShort);
  values.push_back(Values({TextRun("last")})[0]);
  // Last, so that the read's end state is its own.
  Bytes cutHeader = Values({TextRun("z"), Paragraph()})[0];
  cutHeader.insert(cutHeader.end(), {0x95, 0x00});  // a long header cut by the value's end
  values.push_back(cutHeader);
  AppendValues(values);

  const std::string setting = std::string(session_->productName) + "Debug";
  for (std::uint32_t settings = 0; settings < 8; ++settings) {
    const std::uint32_t drop = settings & 1u, extras = (settings >> 1) & 1u, translate = (settings >> 2) & 1u;
    EnvSetOverride(setting, "3");  // traced: the general step for every record
    ParsedItem* general = Read(drop, extras, translate);
    EnvClearOverride(setting);
    ASSERT_NE(general, nullptr);
    ParsedItem* shortStep = Read(drop, extras, translate);
    ASSERT_NE(shortStep, nullptr);
    const auto want = ReadPicture(general);
    const auto got = ReadPicture(shortStep);
    ASSERT_EQ(got.size(), want.size()) << settings;
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << settings << " line " << i;
  }
}

TEST_F(BodyReaderTest, NodesCarryTheirSideBlocks) {
  AppendValues(Values(RichFixture()));
  ParsedItem* p = Read(0, 1);
  ASSERT_NE(p, nullptr);
  const auto nodes = Nodes(p);
  // Paragraph definitions and references hold 92 bytes, zero after the record.
  EXPECT_EQ(nodes[1]->signature, SigPabDefinition);
  EXPECT_EQ(nodes[1]->length, 84u);
  EXPECT_EQ(nodes[2]->signature, SigPabReference);
  EXPECT_EQ(nodes[2]->data[91], 0);
  // The text run points at its own text.
  auto* text = static_cast<TextRunExtra*>(nodes[4]->extra);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text->text, text->textLength), "odd");
  EXPECT_EQ(nodes[4]->data[11], 0);  // the byte after an odd record
  // The outer table: its cells reach column 1 and row 1; the cells know it.
  RecordNode* outer = nodes[8];
  auto* size = static_cast<TableExtra*>(outer->extra);
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->rows, 2);
  EXPECT_EQ(size->columns, 2);
  auto* cell = static_cast<CellExtra*>(nodes[9]->extra);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->tableBegin, outer);
  EXPECT_EQ(cell->tableExtension, nodes[7]);
  auto* inner = static_cast<CellExtra*>(nodes[14]->extra);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->tableBegin, nodes[13]);
  EXPECT_EQ(inner->tableExtension, nullptr);
  EXPECT_EQ(static_cast<CellExtra*>(nodes[16]->extra)->tableBegin, outer);
  // Stored positions: the graphic's offset in its value, the picture's end.
  auto* graphic = static_cast<PositionExtra*>(nodes[19]->extra);
  ASSERT_NE(graphic, nullptr);
  std::uint32_t offset = 2;
  const auto records = RichFixture();
  for (std::size_t i = 0; i < 19; ++i) offset += static_cast<std::uint32_t>(records[i].size() + records[i].size() % 2);
  EXPECT_EQ(graphic->offset, offset);
  auto* picture = static_cast<PositionExtra*>(nodes[22]->extra);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->offset, Values(records)[0].size());
  EXPECT_EQ(picture->segmentIndex, 0);
}

TEST_F(BodyReaderTest, ThreeItemsGiveThreeSegmentsAndOneNumbering) {
  AppendValues(Values({Paragraph(), TextRun("one")}));
  AppendValues(Values({Paragraph(), TextRun("two"), TextRun("2b")}));
  AppendValues(Values({TextRun("three")}));
  ParsedItem* p = Read();
  ASSERT_NE(p, nullptr);
  const auto nodes = Nodes(p);
  ASSERT_EQ(nodes.size(), 6u);
  EXPECT_EQ(nodes.back()->recordNumber, 6u);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
  std::uint16_t index = 0;
  for (StorageSegment* s = p->firstSegment; s != nullptr; s = s->next) {
    EXPECT_EQ(s->segmentIndex, index++);
    EXPECT_NE(s->data, nullptr);
    ranges.emplace_back(s->firstRecordNumber, s->lastRecordNumber);
  }
  EXPECT_EQ(ranges, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{1, 2}, {3, 5}, {6, 6}}));
}

// A chain read into its arena alone is freed with the arena; once anything
// of a node is put on the heap, freeing walks the nodes again (the
// sanitizer build sees a leak otherwise).
TEST_F(BodyReaderTest, AnArenaChainFreesWithItsArenaUntilHeapNodesJoin) {
  AppendValues(Values({Paragraph(), TextRun("one"), TextRun("two")}));
  ParsedItem* p = Read(0, 1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->arenaOnlySince, HeapNodeEpoch());
  RecordNode* heap = AllocRecordNode();
  ASSERT_NE(heap, nullptr);
  heap->signature = SigParagraph;
  heap->length = 2;
  heap->data = new std::uint8_t[3]();
  heap->flags = NodeOwnsData;
  InsertRecordNodeAfter(p->firstRecord, heap);
  EXPECT_NE(p->arenaOnlySince, HeapNodeEpoch());
  EXPECT_EQ(FreeRecordChain(session_.get(), p), 0);
  EXPECT_EQ(p->firstRecord, nullptr);
  EXPECT_EQ(p->arenaOnlySince, 0u);
  ParsedItem* again = Read(0, 1);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(FreeRecordChain(session_.get(), again), 0);
  EXPECT_EQ(again->firstRecord, nullptr);
  EXPECT_EQ(again->arena, nullptr);
}

TEST_F(BodyReaderTest, AFailedLookUpIsNotAnEmptyItem) {
  item_.noteHandle = 4000;  // no such note
  ParsedItem* p = Read();
  ASSERT_NE(p, nullptr);
  EXPECT_NE(p->readStatus, 0);
  EXPECT_EQ(p->lossStatus, p->readStatus);
  EXPECT_EQ(WriteRecordChainToItem(p, &item_), p->lossStatus);
  item_.noteHandle = note_;
}

// One record handed over by hand: a node after the last one, numbered on,
// and the cursor past the record and its pad byte.
TEST_F(BodyReaderTest, ARecordCopiedByHandJoinsTheChain) {
  ParsedItem* p = Read();
  ASSERT_NE(p, nullptr);
  BodyReadContext context;
  context.session = session_.get();
  context.item = &item_;
  context.parsed = p;
  for (const char* text : {"Grüße", "Ελλάδα", "中文🌍"}) {
    Bytes run = TextRun(text);
    p->cursor = run.data();
    ASSERT_EQ(CopyBodyRecord(run.data(), SigTextRun, static_cast<std::uint32_t>(run.size()), &context), 0) << text;
    EXPECT_EQ(p->cursor, run.data() + run.size() + (run.size() & 1u)) << text;
    ASSERT_NE(context.current, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(context.current->data) + 8, context.current->length - 8),
              text);
  }
  const auto nodes = Nodes(p);
  ASSERT_EQ(nodes.size(), 3u);
  for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(nodes[i]->recordNumber, i + 1);
  EXPECT_EQ(context.recordCounter, 3u);
  const Bytes run = TextRun("x");
  EXPECT_EQ(CopyBodyRecord(run.data(), SigTextRun, static_cast<std::uint32_t>(run.size()), nullptr), lib::kInvalid);
}

TEST_F(BodyReaderTest, NoItemAndTextItems) {
  ParsedItem* p = Read();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->readStatus, 0);
  EXPECT_EQ(p->firstRecord, nullptr);
  EXPECT_EQ(p->firstSegment, nullptr);

  ASSERT_EQ(ItemAppendTextEntry(note_, "Body", "alpha"), 0);
  ASSERT_EQ(ItemAppendTextEntry(note_, "Body", "beta"), 0);
  p = Read();
  const auto nodes = Nodes(p);
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_EQ(nodes[0]->signature, SigTextRun);
  EXPECT_EQ(nodes[0]->recordNumber, 1u);
  EXPECT_EQ(nodes[0]->length, 8u + 10);
  EXPECT_EQ(GetU16(nodes[0]->data, 2), 18);
  EXPECT_EQ(nodes[0]->data[4], 1);  // the item's default font
  EXPECT_EQ(std::string(reinterpret_cast<char*>(nodes[0]->data) + 8, 10), "alpha;beta");
  EXPECT_EQ(p->firstSegment->length, 18u);
  EXPECT_EQ(p->firstSegment->data, nullptr);
}

TEST_F(BodyReaderTest, CorruptRecordEndsItsValueAndBlocksWriteBack) {
  Bytes first = Values({Paragraph(), TextRun("kept")})[0];
  Bytes cut = TextRun("this record claims more than its value holds");
  const std::uint16_t claimed = GetU16(cut.data(), 2);
  cut.resize(20);
  first.insert(first.end(), cut.begin(), cut.end());
  AppendValues({first});
  AppendValues(Values({TextRun("second item")}));
  const auto before = ReadValues();

  ParsedItem* p = Read();
  const auto nodes = Nodes(p);
  ASSERT_EQ(nodes.size(), 3u);  // the next item is still read
  EXPECT_TRUE(LogContains("Vorta: Corrupt rich text record #2 of length " + std::to_string(claimed) + " in NoteID="));
  EXPECT_EQ(p->readStatus, 0);
  EXPECT_EQ(p->lossStatus, 257);
  // The chain is not the whole item: it is not written back.
  EXPECT_EQ(WriteRecordChainToItem(p, &item_), 257);
  EXPECT_EQ(ReadValues(), before);
}

TEST_F(BodyReaderTest, InvalidAndCutHeadersInAnyItem) {
  Bytes second = Values({TextRun("x")})[0];
  second.push_back(0x81);
  second.push_back(0x01);  // a record of length 1
  AppendValues(Values({Paragraph()}));
  AppendValues({second});
  Bytes third;
  Add16(third, 1);
  third.push_back(0x95);
  third.push_back(0x00);  // a long header cut by the value's end
  AppendValues({third});
  ParsedItem* p = Read();
  EXPECT_EQ(Nodes(p).size(), 2u);
  EXPECT_TRUE(LogContains("Invalid rich text record #2 of length 1"));
  EXPECT_TRUE(LogContains("Corrupt rich text record #2"));
  EXPECT_EQ(p->lossStatus, 257);
}

TEST_F(BodyReaderTest, RecordsShorterThanTheirHeaderAreLost) {
  // A long header that declares 3 bytes (its header is 6), and a word
  // header that declares 2 (its header is 4): once taken, the write-back
  // stored records the reader then refused.
  for (const Bytes& record : {Bytes{0x02, 0x00, 0x03, 0x00, 0x00, 0x00}, Bytes{0x85, 0xFF, 0x02, 0x00}}) {
    ItemDelete(note_, "Body", 4);
    Bytes value = Values({Paragraph()})[0];
    value.insert(value.end(), record.begin(), record.end());
    AppendValues({value});
    ParsedItem* p = Read();
    EXPECT_EQ(Nodes(p).size(), 1u) << int(record[0]);
    EXPECT_EQ(p->lossStatus, 257) << int(record[0]);
    EXPECT_EQ(WriteRecordChainToItem(p, &item_), 257) << int(record[0]);
  }
}

TEST_F(BodyReaderTest, OversizedHeaderStopsTheRead) {
  Bytes first = Values({Paragraph()})[0];
  first.push_back(0x95);
  first.push_back(0x00);
  Add32(first, 70000);
  first.resize(first.size() + 64);
  AppendValues({first});
  AppendValues(Values({TextRun("not read")}));
  ParsedItem* p = Read();
  EXPECT_EQ(p->readStatus, 265);
  EXPECT_EQ(p->lossStatus, 265);
  EXPECT_EQ(Nodes(p).size(), 1u);
  EXPECT_EQ(WriteRecordChainToItem(p, &item_), 265);
}

TEST_F(BodyReaderTest, LongRecordsAreSkippedAndTold) {
  AppendValues(Values({TextRun("before"), LongRecord(0xE3, Bytes(65000, 1)), TextRun("after")}));
  ParsedItem* p = Read();
  const auto nodes = Nodes(p);
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(nodes[1]->recordNumber, 2u);
  EXPECT_TRUE(LogContains("Skipping oversized rich text record #1 of length 65006"));
  EXPECT_EQ(p->lossStatus, 265);
}

TEST_F(BodyReaderTest, ZeroHeaderEndsOnlyItsValue) {
  Bytes first = Values({Paragraph()})[0];
  first.insert(first.end(), 4, 0);  // zero padding
  AppendValues({first});
  AppendValues(Values({TextRun("next")}));
  ParsedItem* p = Read();
  EXPECT_EQ(Nodes(p).size(), 2u);
  EXPECT_EQ(p->lossStatus, 0);

  Bytes garbage = Values({Paragraph()})[0];
  garbage.insert(garbage.end(), {0, 0, 7, 7});
  AppendValues({garbage}, "Other");
  item_.fieldName = const_cast<char*>("Other");
  p = Read();
  EXPECT_EQ(p->lossStatus, 546);
}

TEST_F(BodyReaderTest, DroppingTextGroups) {
  AppendValues(Values({Group(221, 0xFF85), TextRun("a"), Group(222, 0xFF85), ByteRecord(0xD2, Filled(6, 1)),
                       Group(221, 0xFFAD), Paragraph()}));
  ParsedItem* p = Read(1);
  const auto nodes = Nodes(p);
  ASSERT_EQ(nodes.size(), 3u);
  EXPECT_EQ(nodes[0]->signature, SigTextRun);
  EXPECT_EQ(nodes[1]->signature, SigBegin);
  EXPECT_EQ(nodes[2]->recordNumber, 3u);
  EXPECT_EQ(p->firstSegment->lastRecordNumber, 6u);  // dropped records still count
}

TEST_F(BodyReaderTest, TranslatedText) {
  const std::string accented = ToPlatform("caf\xE2\x82\xAC!");  // the euro sign: three bytes
  ASSERT_GT(accented.size(), 5u);
  AppendValues(Values({TextRun(accented), TextRun("plain")}));
  ParsedItem* p = Read(0, 1, 1);
  const auto nodes = Nodes(p);
  auto* extra = static_cast<TextRunExtra*>(nodes[0]->extra);
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(nodes[0]->flags, NodeOwnsData | NodeOwnsTextCopy);
  EXPECT_EQ(std::string(extra->text, extra->textLength), "caf&#8364;!");
  // No multi-byte character: no side block at all, even with text pointers on.
  EXPECT_EQ(nodes[1]->extra, nullptr);
  // The node's own record is unchanged.
  EXPECT_EQ(Bytes(nodes[0]->data, nodes[0]->data + nodes[0]->length), TextRun(accented));
}

TEST_F(BodyReaderTest, DeepTablesAndStrayCells) {
  std::vector<Bytes> records;
  for (int i = 0; i < 11; ++i) records.push_back(TableBegin());
  records.push_back(TableCell(3, 4));
  records.push_back(TableCell(0, 1));
  for (int i = 0; i < 11; ++i) records.push_back(TableEnd());
  records.push_back(TableCell(0, 0, 208));  // outside any table
  AppendValues(Values(records));
  ParsedItem* p = Read();
  const auto nodes = Nodes(p);
  // The eleventh table takes the tenth slot.
  auto* cell = static_cast<CellExtra*>(nodes[11]->extra);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->tableBegin, nodes[10]);
  auto* size = static_cast<TableExtra*>(nodes[10]->extra);
  EXPECT_EQ(size->rows, 1);
  EXPECT_EQ(size->columns, 5);
  // A stray cell keeps its own signature, so it is written back as it was.
  EXPECT_EQ(nodes.back()->signature, SigTableCell2);
  EXPECT_EQ(nodes.back()->extra, nullptr);
}

TEST_F(BodyReaderTest, TableSizeFromItsLastCell) {
  AppendValues(Values({TableBegin(), TableCell(0, 0), TableCell(0, 4), TableCell(3, 2), TableEnd()}));
  ParsedItem* p = Read();
  auto* size = static_cast<TableExtra*>(p->firstRecord->extra);
  EXPECT_EQ(size->rows, 4);
  EXPECT_EQ(size->columns, 5);
}

TEST_F(BodyReaderTest, ShortParagraphDefinitionGetsAFullBlock) {
  Bytes def = WordRecord(0xFF82, Filled(36, 1));  // 40 bytes
  AppendValues(Values({def}));
  ParsedItem* p = Read();
  RecordNode* node = p->firstRecord;
  EXPECT_EQ(node->length, 40u);
  for (std::size_t i = 40; i < 92; ++i) EXPECT_EQ(node->data[i], 0) << i;
}

TEST_F(BodyReaderTest, MimePartsAreKeptAsSegments) {
  state_->containerType = kContainerMime;
  Bytes part;
  Add16(part, 25);
  part.insert(part.end(), 20, 0);
  part.push_back('x');
  part.push_back('y');
  AppendValues({part, part});
  ParsedItem* p = Read();
  EXPECT_EQ(p->firstRecord, nullptr);
  ASSERT_NE(p->firstSegment, nullptr);
  ASSERT_NE(p->firstSegment->next, nullptr);
  EXPECT_EQ(Bytes(p->firstSegment->data, p->firstSegment->data + p->firstSegment->length), part);
}

}  // namespace
}  // namespace vorta::testing
