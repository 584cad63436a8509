// Record conversion between stored and memory form.
#include "platform/ods/ods.h"
#include "tests/richtext/records/record_fixture.h"
#include "richtext/records/chain/core/convert_table.h"
#include "richtext/records/chain/core/record_convert.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta::testing {
namespace {

// Sends records through RecordToHost and RecordToCanonical and checks the sizes, bytes and
// refusals that come back. ToHost and ToStored pass the input's size in len, get the result's size
// back in the same variable, and copy the result at once, because the next conversion on item_
// writes over it. A null result becomes an empty Bytes, so a test sees a refusal as empty(). Table
// sizes and the run length are checked without converting a record.
class ConvertTest : public RecordTest {
 protected:
  Bytes ToHost(const Bytes& stored, std::uint16_t sig) {
    std::uint32_t len = static_cast<std::uint32_t>(stored.size());
    const std::uint8_t* out = RecordToHost(&item_, stored.data(), sig, &len);
    if (out == nullptr) return {};
    return Bytes(out, out + len);
  }
  Bytes ToStored(const Bytes& memory, std::uint16_t sig) {
    std::uint32_t len = static_cast<std::uint32_t>(memory.size());
    const std::uint8_t* out = RecordToCanonical(&item_, memory.data(), sig, &len);
    if (out == nullptr) return {};
    return Bytes(out, out + len);
  }
};

TEST(ConvertTableTest, FixedPartsMatchThePlatformStructures) {
  for (const auto& row : convert_table::kRows) {
    const std::uint16_t host = HostRecordSize(nullptr, row.signature, 0);
    // The length passed in comes back for a signature without a size of its own, as 77 does for
    // 0x00E3 below. Passing 0 here makes such a row fail the ASSERT_NE.
    const std::uint16_t stored = CanonicalRecordSize(nullptr, row.signature, 0);
    ASSERT_NE(stored, 0) << std::hex << row.signature;
    if (row.kind != convert_table::Kind::Words0052) {
      EXPECT_EQ(host, OdsMemSize(row.type)) << std::hex << row.signature;
      EXPECT_EQ(stored, OdsLength(row.type)) << std::hex << row.signature;
    }
  }
  EXPECT_EQ(CanonicalRecordSize(nullptr, 0x00E3, 77), 77);
  EXPECT_EQ(HostRecordSize(nullptr, 0x0052, 0), 20);
  EXPECT_EQ(CanonicalRecordSize(nullptr, 0x0052, 0), 20);
  EXPECT_EQ(HostRecordSize(nullptr, SigPabDefinition, 0), 72);
  EXPECT_EQ(CanonicalRecordSize(nullptr, SigPabDefinition, 0), 70);
}

TEST_F(ConvertTest, UnknownSignaturesAndTextComeBackUnchanged) {
  const Bytes unknown = ByteRecord(0xE3, Filled(31, 5));
  EXPECT_EQ(ToHost(unknown, 0xE3), unknown);
  EXPECT_EQ(ToStored(unknown, 0xE3), unknown);
  const Bytes run = TextRun("Hello, world");
  const Bytes memory = ToHost(run, SigTextRun);
  EXPECT_EQ(memory, run);  // only the 8-byte fixed part goes through the platform
  EXPECT_EQ(ToStored(memory, SigTextRun), run);
}

// 64,382 bytes is the longest record taken and 64,383 the first refused; the 8 taken off is the
// run's header.
TEST_F(ConvertTest, LengthLimit) {
  Bytes big = TextRun(std::string(64382 - 8, 'x'));
  EXPECT_FALSE(ToHost(big, SigTextRun).empty());
  big = TextRun(std::string(64383 - 8, 'x'));
  EXPECT_TRUE(ToHost(big, SigTextRun).empty());
  EXPECT_EQ(RecordToHost(&item_, big.data(), SigTextRun, nullptr), nullptr);
  ItemBase stateless;
  // The length is now far below the limit; what differs from the calls above is the bare ItemBase
  // in place of item_.
  std::uint32_t len = 8;
  EXPECT_EQ(RecordToHost(&stateless, big.data(), SigTextRun, &len), nullptr);
}

// The memory form has two zero bytes at 70 and 71 that the stored form lacks, so all that follows
// the fixed part moves up by two. With 20 extra bytes, 90 stored bytes become 92, and the long at
// stored offset 86 lands at 88. The length word at offset 2 has to follow the new size, and the
// way back has to take the gap out again.
TEST_F(ConvertTest, ParagraphDefinitionParts) {
  struct Case {
    std::size_t extra;  // stored bytes after the 70-byte fixed part
    std::size_t memory;
  };
  for (const Case& c : {Case{20, 92}, Case{16, 88}, Case{12, 84}, Case{0, 72}, Case{6, 78}}) {
    const Bytes stored = PabDefinition(7, c.extra);
    const Bytes memory = ToHost(stored, SigPabDefinition);
    ASSERT_EQ(memory.size(), c.memory) << c.extra;
    EXPECT_EQ(GetU16(memory.data(), 2), c.memory);
    EXPECT_EQ(GetU16(memory.data(), 4), 7);
    EXPECT_EQ(GetU16(memory.data(), 14), 1440);
    EXPECT_EQ(memory[70], 0);  // the gap after the second flags word
    EXPECT_EQ(memory[71], 0);
    if (c.extra >= 12) {
      EXPECT_EQ(memory[72], stored[70]);
    }
    if (c.extra == 20) {
      EXPECT_EQ(GetU32(memory.data(), 88), GetU32(stored.data(), 86));
    }
    EXPECT_EQ(ToStored(memory, SigPabDefinition), stored) << c.extra;
  }
  // Shorter than the fixed part: nothing is read past it, nothing changed.
  Bytes cut = PabDefinition(7, 0);
  cut.resize(40);
  // The header must name the same 40 bytes that are passed in. At this size the record ends before
  // offset 70, so no gap is put in.
  PutU16(cut.data(), 2, 40);
  EXPECT_EQ(ToHost(cut, SigPabDefinition), cut);
  EXPECT_EQ(ToStored(cut, SigPabDefinition), cut);
}

TEST_F(ConvertTest, NamedStyleTakesOneWordAndItsRest) {
  Bytes memory = MemoryRecord(0xA6, 50);
  // Filling starts at 2 to keep the header. Each byte holds its own offset, so a shifted or
  // swapped byte shows up in the comparison.
  for (std::size_t i = 2; i < 50; ++i) memory[i] = static_cast<std::uint8_t>(i);
  Bytes stored = ToStored(memory, 0xA6);
  EXPECT_EQ(stored, memory);  // 48 bytes both ways, then exactly one word
  // 57 is 48 fixed bytes, one word and 7 bytes of rest, which also gives the rest an odd length.
  memory = MemoryRecord(0xA6, 57);
  for (std::size_t i = 2; i < 57; ++i) memory[i] = static_cast<std::uint8_t>(i);
  stored = ToStored(memory, 0xA6);
  EXPECT_EQ(stored, memory);
  EXPECT_EQ(ToHost(stored, 0xA6), memory);
}

TEST_F(ConvertTest, ResourceReferenceWithKindTwoAndNoLinkFlag) {
  // Fixed part 28, L1 = 3, L2 = 2, then one word (kind 2 without flag 0x2),
  // then L3 = 5 bytes, then a variable part of 4.
  Bytes memory = WordRecord(0xFF5A, Bytes(24, 0));
  PutU32(memory.data(), 4, 0);
  PutU16(memory.data(), 8, 2);
  PutU16(memory.data(), 12, 5);
  PutU16(memory.data(), 14, 3);
  PutU16(memory.data(), 16, 2);
  // The tail has 16 bytes in the order L1, L2, word, L3, variable part, which makes the record 44
  // bytes long. Its header length can only be set after the insert.
  const Bytes tail = Filled(3 + 2 + 2 + 5 + 4, 40);
  memory.insert(memory.end(), tail.begin(), tail.end());
  PutU16(memory.data(), 2, static_cast<std::uint16_t>(memory.size()));
  const Bytes stored = ToStored(memory, 0xFF5A);
  EXPECT_EQ(stored, memory);
  EXPECT_EQ(ToHost(stored, 0xFF5A), memory);
  // Lengths that claim more than the record holds read nothing past it.
  PutU16(memory.data(), 14, 4000);
  // L1 now claims 4,000 bytes, yet the result keeps the record's 44.
  EXPECT_EQ(ToStored(memory, 0xFF5A).size(), memory.size());
}

TEST_F(ConvertTest, LongFormLengthMovesBetweenForms) {
  // A graphic: 38-byte stored fixed part, 40 in memory, the length at 4.
  const Bytes stored = LongRecord(0x95, Filled(32 + 9, 1));
  const Bytes memory = ToHost(stored, SigGraphic);
  ASSERT_EQ(memory.size(), stored.size() + 2);
  EXPECT_EQ(GetU32(memory.data(), 4), memory.size());
  EXPECT_EQ(Bytes(memory.end() - 9, memory.end()), Bytes(stored.end() - 9, stored.end()));
  const Bytes copy = memory;
  EXPECT_EQ(ToStored(memory, SigGraphic), stored);
  EXPECT_EQ(memory, copy);  // the input stays as it was
  // The stored size is worked out from signature and memory length alone, with no record at hand.
  EXPECT_EQ(StoredRecordLength(SigGraphic, static_cast<std::uint32_t>(memory.size())), stored.size());
}

TEST_F(ConvertTest, EachConversionOverwritesTheLast) {
  std::uint32_t len1 = 0, len2 = 0;
  const Bytes a = TextRun("first"), b = TextRun("second!");
  len1 = static_cast<std::uint32_t>(a.size());
  const std::uint8_t* r1 = RecordToHost(&item_, a.data(), SigTextRun, &len1);
  len2 = static_cast<std::uint32_t>(b.size());
  const std::uint8_t* r2 = RecordToHost(&item_, b.data(), SigTextRun, &len2);
  // Both results are the same buffer, so r1 no longer shows "first" after the second call. A
  // caller that needs both has to copy the first.
  EXPECT_EQ(r1, r2);
  EXPECT_EQ(Bytes(r2, r2 + len2), b);
}

// The run length starts at 2 and adds the padded stored length of each record from the segment's
// first up to the given one. Only the previous links are set, so the records are reached
// backwards. For the third record that is 2 + 40 + 14 = 56.
TEST_F(ConvertTest, CanonicalRunLength) {
  StorageSegment segment;
  segment.firstRecordNumber = 2;
  RecordNode first, second, third;
  first.recordNumber = 1;
  second.recordNumber = 2;
  third.recordNumber = 3;
  second.previous = &first;
  third.previous = &second;
  second.signature = SigGraphic;  // memory 40 + 1, stored 39, padded 40
  second.length = 41;
  third.signature = SigTextRun;
  third.length = 13;  // padded 14
  EXPECT_EQ(CanonicalRunLength(&item_, &segment, nullptr), 2u);
  EXPECT_EQ(CanonicalRunLength(&item_, &segment, &second), 2u + 40);
  EXPECT_EQ(CanonicalRunLength(&item_, &segment, &third), 2u + 40 + 14);
  third.length = 64000;
  RecordNode fourth;
  fourth.recordNumber = 4;
  fourth.previous = &third;
  fourth.signature = 0xE3;
  fourth.length = 2000;
  // Past 65,535 the offset goes on growing, so names made from it stay apart.
  EXPECT_EQ(CanonicalRunLength(&item_, &segment, &fourth), 2u + 40 + 64000 + 2000);
}

}  // namespace
}  // namespace vorta::testing
