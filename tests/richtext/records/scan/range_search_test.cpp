// Record-range searches: the next element kind from the stored values, and
// tables, buttons, layers and text runs by name or text from the chain.
#include "richtext/records/scan/range_search.h"

#include "tests/richtext/records/scan_fixture.h"
#include "tests/richtext/records/walk_fixture.h"

namespace vorta::testing {
namespace {

namespace w = vorta::walktest;

class KindInRangeTest : public RecordTest {
 protected:
  void SetUp() override {
    RecordTest::SetUp();
    AppendValues(Values({
        TextRun("a"),                               // 1 Text
        WordRecord(0xFF82, Bytes(66, 0)),           // 2 (no element)
        StoredHotspot(2, 0x10),                     // 3 ActionHotspot
        StoredHotspot(2),                           // 4 Hotspot
        StoredHotspot(9),                           // 5 Hotspot
        TextRun(""),                                // 6 empty run: passed over
        TableBegin(207),                            // 7 not reported
        TextRun("b"),                               // 8 Text
        TableBegin(163),                            // 9 Table
        StoredHotspot(11, 0x1000),                  // 10 URLLink
        StoredField(25),                            // 11 RTField
        StoredField(4),                             // 12 Field
        StoredWord(0xFFC9, 16),                     // 13 HR
        StoredByte(111),                            // 14 TaggedText
    }));
  }
  ElementKind Kind(std::uint32_t within, std::uint32_t first, std::uint32_t last) {
    first_ = 999;
    return GetElementKindInRange(&item_, within, first, last, &first_);
  }
  std::uint32_t first_ = 0;
};

TEST_F(KindInRangeTest, WithinLooksStrictlyBetweenAndOtherwiseAfter) {
  EXPECT_EQ(Kind(1, 5, 9), ElementKind::Text);  // records 6, 7 and 8 only
  EXPECT_EQ(first_, 8u);
  EXPECT_EQ(Kind(0, 0, 9), ElementKind::URLLink);  // from record 10
  EXPECT_EQ(first_, 10u);
  EXPECT_EQ(Kind(1, 7, 0), ElementKind::Text);  // no upper bound
  EXPECT_EQ(first_, 8u);
}

TEST_F(KindInRangeTest, KindsOfRecords) {
  struct Case {
    std::uint32_t last;
    ElementKind kind;
  };
  const Case cases[] = {
      {0, ElementKind::Text},         {2, ElementKind::ActionHotspot}, {3, ElementKind::Hotspot},
      {4, ElementKind::Hotspot},      {5, ElementKind::Text},          {8, ElementKind::Table},
      {10, ElementKind::RTField},     {11, ElementKind::Field},        {12, ElementKind::HR},
      {13, ElementKind::TaggedText},
  };
  for (const Case& c : cases) EXPECT_EQ(Kind(0, 0, c.last), c.kind) << c.last;
}

TEST_F(KindInRangeTest, NothingFoundLeavesTheRecordCount) {
  EXPECT_EQ(Kind(0, 0, 14), ElementKind::Everything);
  EXPECT_EQ(first_, 14u);
  // A last of 1 leaves nothing between.
  EXPECT_EQ(Kind(1, 0, 1), ElementKind::Everything);
  EXPECT_EQ(first_, 14u);
  // No item of the name: the session state stays as it was.
  item_.fieldName = const_cast<char*>("Missing");
  EXPECT_EQ(Kind(0, 0, 0), ElementKind::Everything);
  EXPECT_EQ(first_, 999u);
}

// Chain searches run over the item's records in memory form.
class ChainSearchTest : public RecordTest {
 protected:
  void Use(const w::Chain& chain) {
    parsed_records_.firstRecord = chain.First();
    state_->records = &parsed_records_;
  }
  void TearDown() override {
    state_->records = nullptr;
    RecordTest::TearDown();
  }
  ParsedItem parsed_records_;
  TextSearchSettings settings_;
};

w::Bytes ButtonRecord(const std::string& caption) {
  w::Bytes b = w::Rec(0xFFAB, 16 + caption.size());
  std::copy(caption.begin(), caption.end(), b.begin() + 16);
  return b;
}

w::Chain Elements() {
  w::Chain c;
  c.Add("t0", w::TextRun("x"))                                           // 1
      .Add("b1", w::Begin(0xFFFB))                                     // 2
      .Add("e1", w::TableExt())                                        // 3
      .Add("a1", w::Attributes("first"))                               // 4
      .Add("tb1", w::TableBegin())                                     // 5
      .Add("te1", w::TableEnd())                                       // 6
      .Add("n1", w::End(0xFFFB))                                       // 7
      .Add("e2", w::TableExt())                                        // 8: a table without a match record
      .Add("tb2", w::TableBegin())                                     // 9
      .Add("te2", w::TableEnd())                                       // 10
      .Add("b3", w::Begin(0xFFFB))                                     // 11
      .Add("e3", w::TableExt())                                        // 12
      .Add("a3", w::Attributes("prices"))                              // 13
      .Add("tb3", w::TableBegin())                                     // 14
      .Add("te3", w::TableEnd())                                       // 15
      .Add("n3", w::End(0xFFFB))                                       // 16
      .Add("bb", w::Begin(0xFFAB))                                     // 17
      .Add("btn", ButtonRecord("OK"))                                  // 18
      .Add("bn", w::End(0xFFAB))                                       // 19
      .Add("lb", w::Begin(vorta::SigLayer))                            // 20
      .Add("lr", w::Rec(vorta::SigLayer, 20))                          // 21
      .Add("la", w::Attributes("L1"))                                  // 22
      .Add("ln", w::End(vorta::SigLayer));                             // 23
  return c;
}

TEST_F(ChainSearchTest, ElementsByNameCountFromTheStartOfTheItem) {
  const w::Chain c = Elements();
  Use(c);
  auto find = [&](ElementKind kind, const char* text, std::uint16_t mode, std::uint32_t within, std::uint32_t first,
                  std::uint32_t last) {
    return FindElementInRecordRange(&item_, settings_, within, first, last, text,
                                    static_cast<std::uint16_t>(std::strlen(text)), mode, kind, 0);
  };
  EXPECT_EQ(find(ElementKind::Table, "prices", 1, 0, 0, 1), 0) << "a first of 0 finds nothing";
  EXPECT_EQ(find(ElementKind::Table, "prices", 1, 0, 1, 1), 3);  // the third table, not the first in range
  EXPECT_EQ(find(ElementKind::Table, "pri", 2, 0, 1, 1), 3);
  EXPECT_EQ(find(ElementKind::Table, "first", 1, 1, 2, 7), 1);
  EXPECT_EQ(find(ElementKind::Table, "first", 1, 1, 8, 10), 0);  // table 1 lies outside the range
  EXPECT_EQ(find(ElementKind::Table, "", 0, 0, 1, 1), 1);
  EXPECT_EQ(find(ElementKind::Table, "", 0, 0, 1, 7), 3);
  EXPECT_EQ(find(ElementKind::Button, "ok", 1, 0, 1, 1), 1);
  settings_.caseSensitive = 1;
  EXPECT_EQ(find(ElementKind::Button, "ok", 1, 0, 1, 1), 0);
  EXPECT_EQ(find(ElementKind::Layer, "L1", 1, 0, 1, 1), 1);
  EXPECT_EQ(find(ElementKind::Section, "", 0, 0, 1, 1), 0);  // kinds that are not searched
  EXPECT_EQ(find(ElementKind::Text, "", 0, 0, 1, 1), 0);
}

TEST_F(ChainSearchTest, TextRunsByFontAndText) {
  const w::Font plain{};
  const w::Font bold{1, 0x01, 0, 10};
  w::Bytes override = w::Rec(vorta::SigFontOverride, 8);
  override[5] = 0x01;
  w::Chain c;
  c.Add("r1", w::TextRun("alpha", plain))      // 1: ordinal 1
      .Add("fo", override)                 // 2
      .Add("r2", w::TextRun("beta", plain))    // 3: ordinal 2, bold by the override
      .Add("r3", w::TextRun("gamma", plain))   // 4: ordinal 3, still bold
      .Add("p", w::Para())                 // 5: ends the override
      .Add("r4", w::TextRun("delta", plain))   // 6: ordinal 4
      .Add("g", w::Begin(vorta::SigTextRun))  // 7: ordinal 5
      .Add("r5", w::TextRun("grouped", bold))  // 8
      .Add("n", w::End(vorta::SigTextRun));   // 9
  Use(c);
  FontSpecPair specs{};
  FontSpecMaskPair masks{};
  ASSERT_EQ(ParseFontSpec("", "+Bold", nullptr, specs, masks), 0);
  FontSpecPair any{};
  FontSpecMaskPair anyMask{};
  auto find = [&](const char* text, std::uint16_t mode, std::uint32_t within, std::uint32_t first, std::uint32_t last,
                  bool boldOnly) {
    return FindTextInRecordRange(&item_, settings_, within, first, last, text,
                                 static_cast<std::uint16_t>(std::strlen(text)), mode, boldOnly ? specs : any,
                                 boldOnly ? masks : anyMask);
  };
  EXPECT_EQ(find("", 8, 0, 1, 1, true), 2);   // the first run in range whose font matches
  EXPECT_EQ(find("", 8, 0, 1, 3, true), 5);   // the override lies outside the range: only the grouped run is bold
  // The override holds for both runs after it, up to the paragraph record.
  EXPECT_EQ(find("gamma", 1, 1, 2, 6, true), 3);
  EXPECT_EQ(find("delta", 1, 1, 2, 6, true), 0);
  EXPECT_EQ(find("beta", 1, 0, 1, 1, false), 2);
  EXPECT_EQ(find("gam", 2, 0, 1, 1, false), 3);
  EXPECT_EQ(find("ta", 3, 0, 1, 1, false), 2);
  EXPECT_EQ(find("elt", 4, 0, 1, 1, false), 4);
  EXPECT_EQ(find("grouped", 1, 0, 1, 1, false), 5);
  EXPECT_EQ(find("nothing", 4, 0, 1, 1, false), 0);
  EXPECT_EQ(find("nothing", 9, 1, 1, 9, false), 1);  // modes 5, 8 and 9 take any text
  EXPECT_EQ(find("", 1, 0, 0, 1, false), 0);         // a first of 0 finds nothing
}

}  // namespace
}  // namespace vorta::testing
