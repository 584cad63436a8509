// Fixup: table structure, hotspot nesting and check-mark lists mended, and
// short paragraph definitions written at full size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/chunk/runner/operation_runner.h"
#include "richtext/engine/install/engine.h"
#include "richtext/records/chain/writer/record_writer.h"
#include "tests/richtext/engine/picture_fixture.h"
#include "tests/richtext/engine/stored_table_fixture.h"
#include "tests/support/keyword_record.h"

namespace vorta::testing {
namespace {

// The signature of a text run record; it stands for TextRunOf's records in the expected lists
// below.
constexpr std::uint16_t kRun = 0xFF85;

// Builds a 92-byte paragraph definition unless told otherwise. The length checks keep the flag
// words inside the record: the word at 62 needs 64 bytes and the word at 68 needs 70. A 72-byte
// definition therefore still carries both words, but nothing from offset 72 on.
Bytes PabDefinition(std::uint16_t id, std::uint16_t flags, std::uint16_t flags2, std::size_t length = 92) {
  Bytes b = Word(0xFF82, length);
  PutU16(b.data(), 4, id);
  if (length >= 64) PutU16(b.data(), 62, flags);
  if (length >= 70) PutU16(b.data(), 68, flags2);
  return b;
}
// The id here must equal the one given to PabDefinition, since it is what ties a paragraph to its
// flags. A reference is a byte-headed record, so the id stands at offset 2 and not at 4.
Bytes PabReference(std::uint16_t id) {
  Bytes b = Byte(131, 4);
  PutU16(b.data(), 2, id);
  return b;
}
// The two-byte end record 174, which the nesting test needs by its exact signature; other tests
// here close their hotspots with the fixture's HotspotEnd.
Bytes HotspotEnd174() { return Byte(174, 2); }

// Each test stores a list of records with Use, runs the repair through Fixup or Operation, and
// compares what is stored afterwards. Fixup goes through the chunk's method and gives back its
// count, while Operation runs one opcode directly and gives back its status. Both install the
// engine for the one call and take it out again, so no runner stays installed between calls.
class StructureRepairTest : public PictureRunTest {
 protected:
  // The returned number is the method's own result, which the table test compares with the
  // expected count of defects. Options go through as text, such as "EliminateCheckmarkList=yes".
  std::uint32_t Fixup(std::uint16_t mode, const char* options = "") {
    InstallOperationEngine();
    const std::uint32_t n = KeldoRTChunk::Fixup(Chunk("Everything"), mode, options);
    InstallOperationRunner(nullptr);
    return n;
  }
  // The operation itself, for the pass the method runs only after mode 11.
  Status Operation(std::uint16_t op, std::uint32_t mode) {
    // The scope object lives until the method returns, so repair mode covers the whole run and
    // ends with it.
    const RepairModeScope repair(true);
    InstallOperationEngine();
    const Status s = Run(Chunk("Everything"), op, mode);
    InstallOperationRunner(nullptr);
    return s;
  }
  // Reduces the stored records to their signatures in order. This shows records that were dropped,
  // added or moved, but not changes within a record.
  std::vector<std::uint16_t> Signatures() {
    std::vector<std::uint16_t> out;
    for (const Bytes& r : Stored()) out.push_back(SignatureOf(r));
    return out;
  }
};

// Lets single records and whole tables stand in one braced list; the parts are copied one after
// the other in the order given.
std::vector<Bytes> Join(std::initializer_list<std::vector<Bytes>> parts) {
  std::vector<Bytes> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Mode 1 both counts and mends: the returned number is checked first, then the stored signatures.
// A table without cells counts as one defect although two records go, its begin and its end.
TEST_F(StructureRepairTest, TableStructureIsMendedAndCounted) {
  const Bytes run = TextRunOf("t");
  // Turns a plain one-by-two table into the other kind: 163, 164 and 165 become 207, 208 and 209.
  // For the cells the first byte alone changes, so their remaining fields stay as SimpleTable made
  // them. Despite the variable's name, the case below puts this table after the plain one, not
  // inside it.
  std::vector<Bytes> nested = SimpleTable(1, 2);
  nested[0] = TableBegin(207);
  for (Bytes& r : nested)
    if (SignatureOf(r) == 164) r[0] = 208;
  nested.back() = TableEnd(209);
  Bytes tabStyle = Word(0xFF5C, 8);
  // The defect count and the signatures are checked separately, because a defect may take more
  // than one record with it. In "a table begin before a paragraph" the begin and the run "x" both
  // go, yet the count is 1.
  struct Case {
    const char* name;
    std::vector<Bytes> records;
    std::uint32_t defects;
    std::vector<std::uint16_t> after;
  };
  // (The writer puts a paragraph before each table.)
  const Case cases[] = {
      {"a whole table", Join({{run}, SimpleTable(1, 2), {run}}), 0, {kRun, 129, 163, 164, kRun, 164, kRun, 165, kRun}},
      {"both kinds of table", Join({{run}, SimpleTable(1, 1), nested, {run}}), 0,
       {kRun, 129, 163, 164, kRun, 165, 129, 207, 208, kRun, 208, kRun, 209, kRun}},
      {"a table without cells", {run, TableBegin(), TableEnd(), run}, 1, {kRun, kRun}},
      {"a table begin before a paragraph", {run, TableBegin(), TextRunOf("x"), Byte(129, 2), run}, 1,
       {kRun, 129, kRun}},
      {"a cell outside every table", {run, TableCell(0, 0), run}, 1, {kRun, kRun}},
      {"a table end outside every table", {run, TableEnd(), run}, 1, {kRun, kRun}},
      {"a plain cell in a table of the other kind",
       {run, TableBegin(207), TableCell(0, 0, 0, 1440, 208), run, TableCell(0, 1), run, TableEnd(209), run}, 1,
       {kRun, 129, 207, 208, kRun, kRun, 209, kRun}},
      {"a tab style outside a table", {run, tabStyle, Word(0xFFFC, 8), run}, 1, {kRun, kRun}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Use(c.records);
    EXPECT_EQ(Fixup(1), c.defects);
    EXPECT_EQ(Signatures(), c.after);
    // Ends this round's item so that the next Use starts afresh.
    TearDown();
  }
  // gtest calls TearDown once more after the body, and the last round has already torn its item
  // down. The empty item gives that closing call something to work on.
  Use({});
}

// Checks how ends and begins are paired. These cases call the operation directly because the
// passes for modes 12 and 13 are wanted one at a time, without the other work of the method.
TEST_F(StructureRepairTest, HotspotNestingIsMended) {
  const Bytes run = TextRunOf("t");
  const Bytes popup = HotspotOf(1, "p");
  const Bytes link = Word(0xFF91, 72);
  struct Case {
    const char* name;
    std::uint32_t mode;
    std::vector<Bytes> records;
    std::vector<std::uint16_t> after;
  };
  // One popup with two ends keeps a single 174. After a section bar (0xFFAC) both ends stay. A
  // link record cannot stand inside open hotspots, so two 174 records are put in before 0xFF91,
  // one for each open URL hotspot. In the last case the hotspot moves ahead of the second 221, so
  // that the groups nest: 221, hotspot, 221, run, 222, 174, 222.
  const Case cases[] = {
      {"a second end, mode 13", 13, {run, popup, run, HotspotEnd174(), HotspotEnd174(), run},
       {kRun, 0xFFAD, kRun, 174, kRun}},
      {"a second end, mode 12", 12, {run, popup, run, HotspotEnd174(), HotspotEnd174(), run},
       {kRun, 0xFFAD, kRun, 174, kRun}},
      {"a second end after a section bar, mode 12", 12,
       {run, Word(0xFFAC, 8), run, HotspotEnd174(), HotspotEnd174(), run}, {kRun, 0xFFAC, kRun, 174, 174, kRun}},
      {"a link after two open URL hotspots", 12, {run, UrlHotspot("a"), run, UrlHotspot("b"), run, link, run},
       {kRun, 0xFFAD, kRun, 0xFFAD, kRun, 174, 174, 0xFF91, kRun}},
      {"a text group opened before its hotspot", 13,
       {run, BeginOf(kRun), BeginOf(0xFFAD), popup, run, EndOf(kRun), HotspotEnd174(), EndOf(0xFFAD), run},
       {kRun, 221, 0xFFAD, 221, kRun, 222, 174, 222, kRun}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Use(c.records);
    // A failing status leaves the body at once, and gtest's own TearDown then clears this round's
    // item.
    ASSERT_EQ(Operation(chunk_member::kFixup, c.mode), 0);
    EXPECT_EQ(Signatures(), c.after);
    TearDown();
  }
  Use({});
}

// The bit 0x0400 in the word at 62 marks the list, and the word at 68 picks the box: 0x2000 gives
// "[ ] " before "milk" and 0x0002 gives "[x] " before "eggs".
TEST_F(StructureRepairTest, CheckmarkListsBecomeText) {
  Use({PabDefinition(2, 0x0400, 0x2000), Byte(129, 2), PabReference(2), TextRunOf("milk"), PabDefinition(3, 0x0400, 0x0002),
       Byte(129, 2), PabReference(3), TextRunOf("eggs")});
  Fixup(11, "EliminateCheckmarkList=yes");
  EXPECT_EQ(Texts(), (std::vector<std::string>{"[ ] ", "milk", "[x] ", "eggs"}));
  // Once the box is text, the definition must lose its list bits as well, or the paragraph would
  // show a mark twice.
  for (const Bytes& pab : StoredOf(0xFF82)) {
    EXPECT_EQ(GetU16(pab.data(), 62) & 0x0400, 0);
    EXPECT_EQ(GetU16(pab.data(), 68) & 0x2002, 0);
  }
}

// A repair that cannot be written must not leave its changes behind in memory. The paragraph is
// stored first and the bad run last, so the list flags come before the point of failure.
TEST_F(StructureRepairTest, ARunWhoseWriterFailsLeavesTheListFlagsInTheItemsChain) {
  Use({PabDefinition(2, 0x0400, 0x2000), Byte(129, 2), PabReference(2), TextRunOf("milk"), TextRunOf("eggs")});
  InstallOperationEngine();
  // Reading first is what gives the item a record chain in memory; the test then damages that
  // chain and not the stored note.
  ASSERT_EQ(Run(Chunk("Everything"), 82), 0);  // reads the chain
  InstallOperationRunner(nullptr);
  ASSERT_NE(item_->state->records, nullptr);
  // The last run now has a header the writer refuses.
  RecordNode* last = item_->state->records->firstRecord;
  while (last != nullptr && last->next != nullptr) last = last->next;
  ASSERT_NE(last, nullptr);
  ASSERT_EQ(last->signature, kRun);
  // The length word in the record now disagrees with the node's own length by 2.
  PutU16(last->data, 2, static_cast<std::uint16_t>(last->length + 2));
  // Taken after the damage, so the comparison below covers the wrong length word as well as the
  // untouched list flags.
  const std::vector<Bytes> before = ChainOf(item_);
  EXPECT_NE(Operation(chunk_member::kFixup, 13), 0);
  EXPECT_EQ(ChainOf(item_), before);
  // With the right length back, the same operation succeeds on the same chain, which shows that
  // the failed run left the item usable.
  PutU16(last->data, 2, static_cast<std::uint16_t>(last->length));
  ASSERT_EQ(Operation(chunk_member::kFixup, 13), 0);
  const Bytes pab = StoredOf(0xFF82).at(0);
  EXPECT_EQ(GetU16(pab.data(), 62) & 0x0400, 0);
  EXPECT_EQ(GetU16(pab.data(), 68) & 0x2002, 0);
}

// The control's begin and end both vanish and its text stays as an ordinary run, so three runs are
// left. An empty control leaves just the two runs around it. No end record may remain, because it
// would have no hotspot to close.
TEST_F(StructureRepairTest, EmbeddedControlsBecomeTheirTextAndCloseNothing) {
  const Bytes run = TextRunOf("t");
  struct Case {
    const char* name;
    std::vector<Bytes> records;
    std::vector<std::uint16_t> after;
  };
  const Case cases[] = {
      {"a control with text", {run, HotspotOf(28, "c"), TextRunOf("ctl"), HotspotEnd(), run}, {kRun, kRun, kRun}},
      {"a control with nothing", {run, HotspotOf(35, "c"), HotspotEnd(), run}, {kRun, kRun}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Use(c.records);
    Fixup(11);
    EXPECT_EQ(Signatures(), c.after);
    TearDown();
  }
  Use({});
}

TEST_F(StructureRepairTest, KeywordFieldsBecomeTheirChoicesAsText) {
  // The string "010" selects the second of the three choices, Green.
  const Bytes colours = test_support::KeywordRecord({"Red", "Green", "Blue"}, "010", false, 1);
  struct Case {
    const char* name;
    std::vector<Bytes> records;
    std::vector<std::string> texts;
  };
  // A keyword field alone gives its chosen text, "Green ". As check boxes it gives each choice
  // with its box, separated by NUL. The length 32 is 10 for Red with its NUL, 12 for Green with
  // its NUL and 10 for Blue; without it the string would end at the first NUL.
  const Case cases[] = {
      {"a keyword field", {TextRunOf("Pick: "), colours, TextRunOf(".")}, {"Pick: ", "Green ", "."}},
      {"check boxes of an embedded control",
       {TextRunOf("Pick: "), HotspotOf(28, "c"), colours, Word(0xFFF7, 20), HotspotEnd(), TextRunOf(".")},
       {"Pick: ", std::string("[ ] Red  \0[x] Green  \0[ ] Blue  ", 32), "."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases are const, so the records are copied before the check-box word is set in them.
    std::vector<Bytes> records = c.records;
    for (Bytes& r : records)
      if (SignatureOf(r) == 0xFFF7) PutU16(r.data(), 16, 1);  // check boxes
    Use(records);
    Fixup(11);
    EXPECT_EQ(Texts(), c.texts);
    EXPECT_TRUE(StoredOf(0xFF8F).empty());
    TearDown();
  }
  Use({});
}

// The definition starts with 72 bytes and must come back with 92. The flag 0x8000 goes into the
// word at 68, which the short form already had, while the values 1 and 4 at offsets 84 and 88 lie
// wholly in the added part.
TEST_F(StructureRepairTest, ShortDefinitionsAreWrittenAtFullSize) {
  Use({PabDefinition(2, 0, 0, 72), Byte(129, 2), PabReference(2), TextRunOf("x")});
  ASSERT_EQ(Operation(op::kPabNormalise, 0), 0);
  const Bytes pab = StoredOf(0xFF82).at(0);
  ASSERT_EQ(pab.size(), 92u);
  EXPECT_EQ(GetU16(pab.data(), 68) & 0x8000, 0x8000);
  EXPECT_EQ(GetU32(pab.data(), 84), 1u);
  EXPECT_EQ(GetU32(pab.data(), 88), 4u);
}

}  // namespace
}  // namespace vorta::testing
