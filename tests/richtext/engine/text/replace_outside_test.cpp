// Text replacement in the records outside text runs, and the where-flags
// of the filter keywords.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/core/memory.h"
#include "platform/formula/formula.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/engine/text/replace_where.h"
#include "tests/richtext/engine/textruns_fixture.h"

namespace vorta::testing {
namespace {

std::string Compile(const std::string& formula) {
  MemHandle h = 0;
  std::uint16_t length = 0;
  EXPECT_EQ(FormulaCompile(formula.data(), static_cast<std::uint16_t>(formula.size()), nullptr, &h, &length,
                           nullptr),
            0);
  MemOwner owner(h);
  MemLockGuard lock(h);
  return std::string(lock.as<const char>(), length);
}
std::string Decompile(const std::uint8_t* compiled, std::size_t length) {
  MemHandle h = 0;
  std::uint16_t textLength = 0;
  if (FormulaDecompile(compiled, static_cast<std::uint16_t>(length), &h, &textLength) != 0) return "<error>";
  MemOwner owner(h);
  // Declared after the owner and so destroyed before it: the lock ends while the memory still
  // exists.
  MemLockGuard lock(h);
  return std::string(lock.as<const char>(), textLength);
}

Bytes Hotspot(std::uint16_t kind, std::uint32_t flags, const std::string& data) {
  Bytes b = WordRecord(0xFFAD, 16, data);
  PutU16(b.data(), 4, kind);
  PutU32(b.data(), 8, flags);
  // Counts the data alone, without the 16 fixed bytes.
  PutU16(b.data(), 12, static_cast<std::uint16_t>(data.size()));
  return b;
}
Bytes Section(std::uint32_t flags, const std::string& title) {
  // With flag 0x04000000 the fixed part is two bytes longer, so the title starts at byte 14
  // instead of 12.
  const std::size_t fixed = (flags & 0x04000000) != 0 ? 14 : 12;
  Bytes b = WordRecord(0xFFAC, fixed, title);
  PutU32(b.data(), 4, flags);
  return b;
}
Bytes Reference(std::uint32_t flags, const std::string& name, const std::string& tail = {}) {
  Bytes b = WordRecord(0xFFF6, 28, name + tail);
  PutU32(b.data(), 4, flags);
  PutU16(b.data(), 8, 1);
  // The length covers the name only; the tail lies beyond it and has to be found again when the
  // name changes size.
  PutU16(b.data(), 12, static_cast<std::uint16_t>(name.size()));
  return b;
}
Bytes NamedElement(const std::string& name) {
  Bytes b = WordRecord(0xFFE3, 140);
  std::memcpy(b.data() + 4, name.data(), name.size());
  return b;
}

class ReplaceOutsideTest : public TextRunTest {
 protected:
  void Replace(const char* search, const char* replacement, std::uint32_t where) {
    Operation(chunk_member::kReplaceText);
    Search(search, replacement, where);
  }
  OutRecord Only() {
    const std::vector<OutRecord> out = Out();
    EXPECT_EQ(out.size(), 1u);
    // EXPECT does not stop the test, so an empty output returns an empty record rather than
    // indexing past the end.
    return out.empty() ? OutRecord{0, {}} : out[0];
  }
};

TEST_F(ReplaceOutsideTest, UrlHotspotThatGrowsIsRebuiltEven) {
  Replace("a", "xy", kReplaceInUrls);
  Add(0xFFAD, Hotspot(11, 0x1000 | 0x00010000, "http://a.b"));
  ASSERT_EQ(Process(), 0);
  const OutRecord r = Only();
  // The URL grows from 10 to 11 characters, and 16 + 11 = 27 is padded to 28. The word at 2
  // includes the pad, while the data length at 12 stays at the exact 11.
  ASSERT_EQ(r.data.size(), 28u);
  EXPECT_EQ(GetU16(r.data.data(), 2), 28);
  EXPECT_EQ(GetU16(r.data.data(), 12), 11);
  EXPECT_EQ(std::string(r.data.begin() + 16, r.data.begin() + 27), "http://xy.b");
  EXPECT_EQ(r.data[27], 0);
  // Flag 0x00010000 went in as well and is gone from the rebuilt record; 0x1000 stays.
  EXPECT_EQ(GetU32(r.data.data(), 8), 0x1000u);
  EXPECT_EQ(Modified(), 1);
}

TEST_F(ReplaceOutsideTest, UrlIsNotTouchedWithoutItsKeyword) {
  Replace("a", "xy", kReplaceInNonText);
  const Bytes hotspot = Hotspot(11, 0x1000, "http://a.b");
  Add(0xFFAD, hotspot);
  ASSERT_EQ(Process(), 0);
  EXPECT_EQ(Only().data, hotspot);
}

TEST_F(ReplaceOutsideTest, FormulaHotspotIsSearchedOnlyForFormulas) {
  const std::string compiled = Compile("\"open sesame\"");
  const Bytes hotspot = Hotspot(1, 0x10, compiled);
  Replace("sesame", "door", kReplaceInNonText);
  Add(0xFFAD, hotspot);
  ASSERT_EQ(Process(), 0);
  EXPECT_EQ(Only().data, hotspot);

  // A fresh fixture drops the first case's search, records and output. The hotspot is a local of
  // the test and can be used again.
  TearDown();
  SetUp();
  Replace("sesame", "door", kReplaceInFormulas);
  Add(0xFFAD, hotspot);
  ASSERT_EQ(Process(), 0);
  const OutRecord r = Only();
  const std::uint16_t dataLength = GetU16(r.data.data(), 12);
  // Uses the data length at 12 rather than the record size, which may include a pad byte.
  EXPECT_EQ(Decompile(r.data.data() + 16, dataLength), "\"open door\"");
  EXPECT_EQ(r.data.size() % 2, 0u);
}

TEST_F(ReplaceOutsideTest, SectionTitlesPlainAndFormula) {
  Replace("Old", "Brand new", kReplaceInNonText);
  Add(0xFFAC, Section(0, "Old title"));
  Add(0xFFAC, Section(0x04000000, "Old one"));
  ASSERT_EQ(Process(), 0);
  std::vector<OutRecord> out = Out();
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(std::string(out[0].data.begin() + 12, out[0].data.begin() + 27), "Brand new title");
  EXPECT_EQ(GetU16(out[0].data.data(), 2), 28);  // 27 padded
  EXPECT_EQ(out[0].data.size(), 28u);
  // The two extra fixed bytes are kept: 14 + 13 characters is again 27, padded to 28.
  EXPECT_EQ(std::string(out[1].data.begin() + 14, out[1].data.begin() + 27), "Brand new one");
  EXPECT_EQ(out[1].data.size(), 28u);
  EXPECT_EQ(GetU32(out[1].data.data(), 4), 0x04000000u);

  TearDown();
  SetUp();
  const std::string compiled = Compile("\"Old\" + \"x\"");
  Replace("Old", "New", kReplaceInFormulas);
  // Flag 0x2000 goes with a compiled title, which is reached here through the formula keyword.
  Add(0xFFAC, Section(0x2000, compiled));
  ASSERT_EQ(Process(), 0);
  const OutRecord r = Only();
  EXPECT_EQ(Decompile(r.data.data() + 12, r.data.size() - 12), "\"New\" + \"x\"");
}

TEST_F(ReplaceOutsideTest, SameLengthChangesInPlaceAndUnchangedRecordsStayUnmodified) {
  Replace("Old", "New", kReplaceInNonText);
  Add(0xFFAC, Section(0, "Old title"));
  ASSERT_EQ(Process(), 0);
  // "Old" and "New" are both three characters, so nothing but the title's bytes may differ, the
  // length word included.
  EXPECT_EQ(Only().data, Section(0, "New title"));
  EXPECT_EQ(Modified(), 1);

  TearDown();
  SetUp();
  Replace("zzz", "New", kReplaceInNonText);
  const Bytes button = WordRecord(0xFFAB, 16, "Press me");
  Add(0xFFAB, button);
  ASSERT_EQ(Process(), 0);
  EXPECT_EQ(Only().data, button);
  EXPECT_EQ(Modified(), 0);
}

TEST_F(ReplaceOutsideTest, ButtonLabelRebuiltWithItsExactLength) {
  Replace("me", "you", kReplaceInNonText);
  Add(0xFFAB, WordRecord(0xFFAB, 16, "Press me"));
  ASSERT_EQ(Process(), 0);
  const OutRecord r = Only();
  // 16 fixed bytes and 9 characters. The rebuilt hotspots and sections differ here: their length
  // word counts the pad.
  EXPECT_EQ(GetU16(r.data.data(), 2), 25);  // the word holds the exact length
  EXPECT_EQ(r.data.size(), 26u);            // the record goes out even
  EXPECT_EQ(std::string(r.data.begin() + 16, r.data.begin() + 25), "Press you");
}

TEST_F(ReplaceOutsideTest, CompiledReferenceNameGoesThroughTheFormula) {
  const std::string compiled = Compile("\"http://old.example\"");
  Replace("old", "new", kReplaceInNonText);
  Add(0xFFF6, Reference(1, compiled, "TAIL"));
  ASSERT_EQ(Process(), 0);
  const OutRecord r = Only();
  const std::uint16_t nameLength = GetU16(r.data.data(), 12);
  EXPECT_EQ(Decompile(r.data.data() + 28, nameLength), "\"http://new.example\"");
  EXPECT_EQ(std::string(r.data.begin() + 28 + nameLength, r.data.begin() + 32 + nameLength), "TAIL");
}

TEST_F(ReplaceOutsideTest, PlainReferenceNameKeepsWhatFollowsIt) {
  Replace("old", "newer", kReplaceInUrls);
  Add(0xFFF6, Reference(0, "http://old.example", "TAIL"));
  ASSERT_EQ(Process(), 0);
  const OutRecord r = Only();
  // The name grows from 18 to 20 characters, so it ends at byte 48 and the tail fills 48 to 52.
  // The total is even and needs no pad.
  EXPECT_EQ(GetU16(r.data.data(), 12), 20);
  EXPECT_EQ(std::string(r.data.begin() + 28, r.data.begin() + 52), "http://newer.exampleTAIL");
  EXPECT_EQ(GetU16(r.data.data(), 2), r.data.size());
}

TEST_F(ReplaceOutsideTest, HideFormulaOnlyWhenAsked) {
  const std::string compiled = Compile("Status = \"Draft\"");
  Bytes hide = WordRecord(0xFFBB, 14, compiled);
  Replace("Draft", "Final copy", kReplaceInNonText);
  Add(0xFFBB, hide);
  ASSERT_EQ(Process(), 0);
  EXPECT_EQ(Only().data, hide);

  TearDown();
  SetUp();
  Replace("Draft", "Final copy", kReplaceInHideFormulas);
  Add(0xFFBB, hide);
  ASSERT_EQ(Process(), 0);
  const OutRecord r = Only();
  // The record has no separate formula length, so it is taken as the length word less the 14 fixed
  // bytes.
  EXPECT_EQ(Decompile(r.data.data() + 14, GetU16(r.data.data(), 2) - 14u), "Status = \"Final copy\"");
}

TEST_F(ReplaceOutsideTest, NamedElementIsCutTo127AndKeepsItsSize) {
  const std::string longer(200, 'x');
  Replace("b", longer.c_str(), kReplaceInNonText);
  Add(0xFFE3, NamedElement("abc"));
  ASSERT_EQ(Process(), 0);
  const OutRecord r = Only();
  ASSERT_EQ(r.data.size(), 140u);
  const std::string name(reinterpret_cast<const char*>(r.data.data() + 4));
  // The full result would be 202 characters: "a", 200 times "x" and "c". The cut at 127 leaves "a"
  // and 126 times "x", and the "c" is lost.
  EXPECT_EQ(name, "a" + std::string(126, 'x'));
  EXPECT_EQ(Modified(), 1);
}

TEST_F(ReplaceOutsideTest, NonTextAloneLeavesTextRuns) {
  Replace("a", "b", kReplaceInNonText);
  AddRun("banana");
  Add(0xFFAB, WordRecord(0xFFAB, 16, "a"));
  ASSERT_EQ(Process(), 0);
  const std::vector<OutRecord> out = Out();
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].data, TextRun("banana"));
  // One character replaces one, so the record keeps its odd size of 17 bytes and no pad follows
  // the "b".
  EXPECT_EQ(std::string(out[1].data.begin() + 16, out[1].data.end()), "b");
}

TEST_F(ReplaceOutsideTest, MissingTargetLeavesOtherRecords) {
  // A null search text matches nothing, even with every place open to the search.
  Replace(nullptr, "b", kReplaceEverywhere);
  const Bytes button = WordRecord(0xFFAB, 16, "a");
  Add(0xFFAB, button);
  ASSERT_EQ(Process(), 0);
  EXPECT_EQ(Only().data, button);
}

TEST_F(ReplaceOutsideTest, ResultOverTheRecordLimitFails) {
  Replace("a", "aaa", kReplaceInNonText);
  // Each "a" triples, so 21500 characters become 64500, and 64516 bytes with the fixed part. That
  // would still fit a 16-bit length, so the limit being hit is a lower one.
  Add(0xFFAB, WordRecord(0xFFAB, 16, std::string(21500, 'a')));
  EXPECT_EQ(Process(), st::kTooLarge);
}

}  // namespace
}  // namespace vorta::testing
