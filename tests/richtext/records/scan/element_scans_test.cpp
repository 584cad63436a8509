// Element-kind scans over stored records: ContainsElementKinds and
// CountElements.
#include "richtext/records/scan/element_scans.h"

#include "script/classes/error_table.h"
#include "tests/richtext/records/scan_fixture.h"

namespace vorta::testing {
namespace {

// Checks two scans over rich text records built byte by byte: ContainsElementKinds, which tells
// whether a field holds an element of the requested kinds and labels the first one met, and
// CountElements, which adds a note's rendering features to an array of counters. Tests store
// records with AppendValues and then scan them through Contains or Count, which both clear their
// output first so that nothing of an earlier call shows. The loops over cases delete the Body
// field before each row, because appended items would otherwise pile up.
class ElementScanTest : public RecordTest {
 protected:
  // Clearing error_ here means a test reads the code of the latest call only. The label is copied
  // out whatever the result, so check the result before relying on it.
  std::uint32_t Contains(const char* kinds, std::string* label = nullptr) {
    char name[kElementLabelSize] = {};
    error_ = 0;
    const std::uint32_t result = ContainsElementKinds(&item_, kinds, name, sizeof name, &error_);
    if (label != nullptr) *label = name;
    return result;
  }
  std::uint16_t error_ = 0;
};

TEST_F(ElementScanTest, ConvertibleBodyHasNoButtonsOrOleObjects) {
  AppendValues(Values({TextRun("a"), StoredHotspot(1), StoredHotspot(12), TextRun("b")}));
  EXPECT_EQ(Contains("+"), 0u);
  EXPECT_EQ(Contains("7"), kKindsFound);
  std::string label;
  EXPECT_EQ(Contains("6", &label), kKindsFound);
  EXPECT_EQ(label, "Section");
  EXPECT_EQ(Contains("*", &label), kKindsFound);
  EXPECT_EQ(label, "Popup");  // the first element met
}

TEST_F(ElementScanTest, KindsByDigit) {
  struct Case {
    Bytes record;
    const char* kinds;
    const char* label;  // null: not found
  };
  // A flag can move a record to another kind: hotspot 1 answers to "7", but with 0x40000 set it
  // answers to "8" and no longer to "7". The unknown letter "x" finds nothing and returns 0,
  // unlike an empty string of kinds, which is refused with kInvalid.
  const Case cases[] = {
      {StoredHotspot(3), "+", "Button"},
      {StoredHotspot(2), "3", "Action Hotspot"},
      {StoredHotspot(22), "7", "Popup"},
      {StoredHotspot(1), "8", nullptr},
      {StoredHotspot(1, 0x40000), "7", nullptr},
      {StoredHotspot(1, 0x40000), "8", "Computed Text"},
      {StoredHotspot(7, 0, 0xFFA9), "6", "Section"},
      {StoredHotspot(13, 0, 0xFF7E), "6", "Section"},
      {StoredTableExt(8), "2", "Tabbed or Animated table"},
      {StoredTableExt(0), "2", nullptr},
      {StoredWord(0xFFA7), "4", "OLE object"},
      {StoredWord(0xFFA7), "+", "OLE object"},
      {StoredByte(183), "9", "Layout region"},
      {StoredByte(183), "+", nullptr},
      {StoredHotspot(3), "x", nullptr},
  };
  for (const Case& c : cases) {
    // Without this, the records of earlier rows would still be in the field, and a row that
    // expects no match could find one of them.
    ItemDelete(note_, "Body", 4);
    // The leading text run makes the scan pass a record that does not match before it reaches the
    // one under test.
    AppendValues(Values({TextRun("x"), c.record}));
    std::string label;
    EXPECT_EQ(Contains(c.kinds, &label), c.label != nullptr ? kKindsFound : 0u) << c.kinds;
    if (c.label != nullptr) {
      EXPECT_EQ(label, c.label) << c.kinds;
    }
  }
}

TEST_F(ElementScanTest, LabelsFitTheirBufferAndAreCutToASmallerOne) {
  AppendValues(Values({StoredTableExt(4)}));
  std::string label;
  EXPECT_EQ(Contains("2", &label), kKindsFound);
  EXPECT_EQ(label, "Tabbed or Animated table");
  EXPECT_EQ(label.size() + 1, kElementLabelSize);
  // Six bytes leave room for five characters and the NUL, so the label is cut to "Tabbe" and the
  // result is still kKindsFound. The call also shows that a null error pointer is accepted.
  char small[6] = {};
  EXPECT_EQ(ContainsElementKinds(&item_, "2", small, sizeof small, nullptr), kKindsFound);
  EXPECT_STREQ(small, "Tabbe");
}

TEST_F(ElementScanTest, EveryItemOfTheFieldIsWalked) {
  for (int i = 0; i < 3; ++i) {
    Bytes value;
    Add16(value, 1);
    const Bytes run = TextRun("part " + std::to_string(i));
    value.insert(value.end(), run.begin(), run.end());
    // Only the last of the three values carries the OLE record, so a scan that stopped after the
    // first item would return 0.
    if (i == 2) {
      const Bytes ole = StoredWord(0xFFA7);
      value.insert(value.end(), ole.begin(), ole.end());
    }
    AppendValues({value});
  }
  EXPECT_EQ(Contains("4"), kKindsFound);
}

TEST_F(ElementScanTest, RefusalsAndOtherDataTypes) {
  EXPECT_EQ(Contains(""), lib::kInvalid);
  EXPECT_EQ(ContainsElementKinds(nullptr, "*", nullptr, 0, nullptr), lib::kInvalid);
  // This must run before the ItemSetText below, while the note has no Body. Both cases return 0,
  // and only error_ tells a field of the wrong type from one without a match.
  EXPECT_EQ(Contains("*"), 0u);  // no item of the name
  ASSERT_EQ(ItemSetText(note_, "Body", "plain text"), 0);
  EXPECT_EQ(Contains("*"), 0u);
  EXPECT_EQ(error_, script_error::kItemNotRichText);
}

class CountTest : public RecordTest {
 protected:
  // CountElements adds to what the array holds, so the counters have to start at zero for the
  // result to be the note's own count.
  RenderingFeatureCounts Count(const char* filter = nullptr) {
    RenderingFeatureCounts counts{};
    EXPECT_EQ(CountElements(note_, filter, counts), 0);
    return counts;
  }
  // Builds a full array with zeros outside the given pairs. Comparing whole arrays then also
  // catches a counter that rose when it should not have.
  static RenderingFeatureCounts Only(std::initializer_list<std::pair<std::size_t, std::uint32_t>> set) {
    RenderingFeatureCounts counts{};
    for (auto [index, value] : set) counts[index] = value;
    return counts;
  }
};

// Either word can mark a paragraph as hidden: 0x8800 in flags raises counters 19 and 20, and
// 0x0003 in flags2 raises 17 and 19.
Bytes Pab(std::uint16_t flags, std::uint16_t flags2) {
  return WordRecord(0xFF82, WordPayload(70).U16(62, flags).U16(68, flags2).bytes);
}
// Bit 0x02 of flags selects which border value is compared. With it set, wide 0x1111 has four
// equal digits and counts nothing, while 0x1112 raises counter 1. With it clear, wide is ignored,
// and narrow 0x55, the bits 01 four times over, counts as equal.
Bytes StoredCell(std::uint8_t flags, std::uint8_t narrow, std::uint16_t wide) {
  return ByteRecord(164, BytePayload(16).U8(10, narrow).U8(11, flags).U16(12, wide).bytes);
}
Bytes StoredBorder(std::uint16_t style, std::uint16_t width, std::uint16_t inner = 0) {
  Payload p = WordPayload(60);
  p.U16(8, style);
  // All four widths get the same value, so no case here covers a border whose sides differ.
  for (std::size_t at : {10, 12, 14, 16}) p.U16(at, width);
  p.U16(26, inner);
  return WordRecord(0xFFFC, p.bytes);
}

TEST_F(CountTest, FeaturesOfRecords) {
  struct Case {
    std::vector<Bytes> records;
    RenderingFeatureCounts expected;
    const char* what;
  };
  // Border records depend on the group around them: the same style 2 border raises counter 10
  // after a 0xFFFB group opens, counter 9 after a 153 group opens, and nothing once group 222 has
  // closed it. One record may raise two counters, as 0x1010 does with 13 and 23, and several
  // records may share one, as the two doclinks do with 0.
  const Case cases[] = {
      {{StoredWord(0xFF92, 16), StoredWord(0xFF91, 16)}, Only({{0, 2}}), "doclinks"},
      {{WordRecord(0xFF5A, WordPayload(20).U16(8, 2).bytes)}, Only({{0, 1}}), "note link reference"},
      {{WordRecord(0xFFF6, WordPayload(20).U16(8, 3).bytes)}, Only({{11, 1}}), "image resource"},
      {{StoredCell(0x02, 0, 0x1111)}, Only({}), "equal wide borders"},
      {{StoredCell(0x02, 0, 0x1112)}, Only({{1, 1}}), "unequal wide borders"},
      {{StoredCell(0x00, 0x55, 0x1112)}, Only({}), "equal narrow borders"},
      {{StoredCell(0x10, 0x01, 0)}, Only({{1, 1}, {23, 1}}), "gradient cell"},
      {{StoredTableExt(4)}, Only({{2, 1}}), "tabbed"},
      {{StoredTableExt(5, 0x80, 100)}, Only({{2, 1}, {24, 1}}), "programmable tabs and row height"},
      {{StoredTableExt(5)}, Only({}), "programmable rows"},
      {{StoredTableExt(8)}, Only({{22, 1}}), "captions"},
      {{StoredWord(0xFFC9, 16)}, Only({{3, 1}}), "rule"},
      {{StoredByte(183)}, Only({{5, 1}}), "layout region"},
      {{StoredHotspot(3), StoredHotspot(2), StoredHotspot(1), StoredHotspot(22), StoredHotspot(1, 0x40000)},
       Only({{6, 1}, {7, 1}, {12, 2}, {16, 1}}), "hotspots"},
      {{StoredHotspot(28), StoredWord(0xFF8F, 16)}, Only({{18, 2}}), "radio and checks"},
      {{Group(221, 0xFFFB), StoredBorder(2, 1)}, Only({{10, 1}}), "table border"},
      {{Group(221, 0xFFFB), StoredBorder(1, 1)}, Only({}), "plain table border"},
      {{Group(221, 153), StoredBorder(2, 1)}, Only({{9, 1}}), "image border"},
      {{Group(221, 153), StoredBorder(2, 1, 3)}, Only({{8, 1}, {9, 1}}), "image border with padding"},
      {{Group(221, 153), StoredBorder(0, 0, 3)}, Only({{8, 1}}), "image padding"},
      {{Group(221, 153), Group(222, 153), StoredBorder(2, 1)}, Only({}), "border after the group"},
      {{ByteRecord(210, BytePayload(8).U16(2, 0x1010).bytes)}, Only({{13, 1}, {23, 1}}), "highlight gradient"},
      {{WordRecord(0xFFAC, WordPayload(8).U32(4, 0x10000000).bytes)}, Only({{14, 1}}), "simple section"},
      {{WordRecord(0xFFAC, WordPayload(8).U32(4, 0x10002000).bytes)}, Only({{15, 1}}), "fancy section bar"},
      {{ByteRecord(98, BytePayload(6).U16(4, 128).bytes)}, Only({{15, 1}}), "fancy marker"},
      {{Pab(0x8800, 0)}, Only({{19, 1}, {20, 1}}), "hidden paragraph with formula"},
      {{Pab(0, 0x0003)}, Only({{17, 1}, {19, 1}}), "checkmarks, hidden"},
      {{StoredWord(0xFFC4, 16)}, Only({{21, 1}}), "deferred image"},
  };
  for (const Case& c : cases) {
    ItemDelete(note_, "Body", 4);
    AppendValues(Values(c.records));
    EXPECT_EQ(Count(), c.expected) << c.what;
  }
}

TEST_F(CountTest, FilterAddingAndStoredForm) {
  AppendValues(Values({StoredHotspot(3), StoredHotspot(3), StoredWord(0xFFC9, 16)}));
  RenderingFeatureCounts counts{};
  // The start value shows that the scan adds: 5 plus the two hotspots gives 7.
  counts[6] = 5;
  ASSERT_EQ(CountElements(note_, nullptr, counts), 0);
  EXPECT_EQ(counts[6], 7u);  // added to what the caller had
  EXPECT_EQ(counts[3], 1u);
  // An 'N' at a counter's position keeps the scan from adding to it but does not clear it, so the
  // 5 already in kept[6] stays.
  const std::string none(25, 'N');
  RenderingFeatureCounts kept{};
  kept[6] = 5;
  ASSERT_EQ(CountElements(note_, none.c_str(), kept), 0);
  EXPECT_EQ(kept, (RenderingFeatureCounts{0, 0, 0, 0, 0, 0, 5}));
  std::string filter(25, 'Y');
  filter[6] = 'N';
  EXPECT_EQ(Count(filter.c_str())[6], 0u);
  EXPECT_EQ(Count(filter.c_str())[3], 1u);
  EXPECT_EQ(Count("YYYYYYN")[3], 1u);  // a short filter counts the rest
  EXPECT_EQ(CountElements(0, nullptr, counts), lib::kInvalid);
}

TEST_F(CountTest, AStoredBodyCountsOnce) {
  // The whole array is compared below, so this item has to raise counter 4 by one and leave the
  // others at zero.
  ASSERT_EQ(ItemSetText(note_, "$Body", "stored form"), 0);
  EXPECT_EQ(Count(), Only({{4, 1}}));
}

// The count takes a note and no field name, so the rules in Body and Other add up to 2. The plain
// text item must not make the call fail, since Count expects a return of 0.
TEST_F(CountTest, EveryRichTextItemOfTheNoteCounts) {
  AppendValues(Values({StoredWord(0xFFC9, 16)}), "Body");
  AppendValues(Values({StoredWord(0xFFC9, 16)}), "Other");
  ASSERT_EQ(ItemSetText(note_, "Title", "not rich text"), 0);
  EXPECT_EQ(Count()[3], 2u);
}

}  // namespace
}  // namespace vorta::testing
