// Pictures, layers, horizontal rules, URL links and bordered paragraphs
// changed from an option string, as operation runs over stored items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/base/member_ids.h"
#include "foundation/elements/properties/css_length.h"
#include "tests/richtext/engine/textprops_fixture.h"

namespace vorta::testing {
namespace {

// The kind goes in as the first argument of a set run and decides which records the options are
// applied to.
constexpr std::uint32_t kGraphic = 15, kParagraph = 21, kHr = 27, kLayer = 29, kUrlLink = 31;

// The word at 4 holds the signature of the record the group encloses, such as 153 for a picture or
// 108 for a layer. An opening 221 and its closing 222 carry the same one.
Bytes Group(std::uint16_t sig, std::uint16_t construct) {
  Bytes b = MemoryRecord(sig, 6);
  PutU16(b.data(), 2, 1);
  PutU16(b.data(), 4, construct);
  return b;
}
Bytes Begin(std::uint16_t construct) { return Group(221, construct); }
Bytes End(std::uint16_t construct) { return Group(222, construct); }
// This record keeps its length in 32 bits at offset 4, while the records made by MemoryRecord have
// a length word at 2.
Bytes Picture() {
  Bytes b(32, 0);
  PutU16(b.data(), 0, 153);
  PutU32(b.data(), 4, 32);
  return b;
}
Bytes AltText(const std::string& text) {
  Bytes b = MemoryRecord(0xFFCA, 12, text);
  PutU16(b.data(), 4, static_cast<std::uint16_t>(text.size()));
  return b;
}
// The caption's text starts at 32, and the byte at 6 is its position, which the caption test reads
// back.
Bytes Caption(const std::string& text) {
  Bytes b = MemoryRecord(0xFF76, 32, text);
  PutU16(b.data(), 4, static_cast<std::uint16_t>(text.size()));
  b[11] = 10;
  return b;
}
// An attribute record of the six values ID, CLASS, STYLE, TITLE, OTHER, NAME.
Bytes Attributes(const std::vector<std::string>& values) {
  std::string tail;
  for (const std::string& v : values) tail += v;
  Bytes b = MemoryRecord(0xFF7A, 26, tail);
  // The six lengths stand in the words from 4 to 14, and the values follow from 26 with nothing
  // between them. An empty value therefore still needs its length of 0, or the later ones would be
  // read from the wrong place.
  for (std::size_t i = 0; i < values.size(); ++i) PutU16(b.data(), 4 + 2 * i, static_cast<std::uint16_t>(values[i].size()));
  return b;
}
std::vector<std::string> AttributeValues(const Bytes& r) {
  std::vector<std::string> out;
  // This is the reverse of Attributes: each length moves the start of the next value along.
  std::size_t at = 26;
  for (int i = 0; i < 6; ++i) {
    const std::uint16_t n = GetU16(r.data(), 4 + 2 * i);
    out.emplace_back(r.begin() + static_cast<std::ptrdiff_t>(at), r.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  }
  return out;
}
Bytes Border() {
  Bytes b = MemoryRecord(0xFFFC, 60);
  return b;
}
Bytes Layer() { return MemoryRecord(108, 20); }
Bytes Position() {
  Bytes b = MemoryRecord(107, 120);
  // The scheme byte starts as 2, so a change to absolute, which is 1, shows.
  b[2] = 2;
  WriteCssLength(b.data() + 8, CssLength{0, 10, static_cast<std::uint8_t>(CssUnit::Px)});
  return b;
}
Bytes LayerSize() { return MemoryRecord(106, 168); }
Bytes BackgroundReference(const std::string& name) {
  Bytes b = MemoryRecord(0xFFF6, 36, name);
  PutU16(b.data(), 8, 3);
  PutU16(b.data(), 10, 19);
  PutU16(b.data(), 12, static_cast<std::uint16_t>(name.size()));
  return b;
}
Bytes Background() {
  Bytes b = MemoryRecord(99, 72);
  // The repeat byte starts as 4, a value that neither of the words tried below produces.
  b[2] = 4;
  return b;
}
Bytes HotspotEnd() { return MemoryRecord(174, 2); }
Bytes TargetFrame(const std::string& name) {
  Bytes b = MemoryRecord(0xFFF2, 12, name);
  PutU16(b.data(), 4, static_cast<std::uint16_t>(name.size()));
  return b;
}

class TargetChangesTest : public TextPropsRunTest {
 protected:
  void SetUp() override {
    // Derived fixtures fill records_ before they come here, because the base SetUp has to run
    // before the chunk over the whole item is made.
    TextPropsRunTest::SetUp();
    all_ = Chunk("Everything");
  }
  // The length is passed next to the text, so both come from the one string and cannot disagree.
  Status Set(std::uint32_t kind, const std::string& options) {
    return Run(all_, chunk_member::kSetTargetProperties, kind, static_cast<std::uint32_t>(options.size()),
               options.c_str());
  }
  // The signatures in stored order show where a run has added a record, which the contents alone
  // would not.
  std::vector<std::uint16_t> Kinds() {
    std::vector<std::uint16_t> kinds;
    for (const Bytes& r : Stored()) kinds.push_back(Signature(r));
    return kinds;
  }
  KeldoRTChunk* all_ = nullptr;
};

class GraphicChangesTest : public TargetChangesTest {
 protected:
  void SetUp() override {
    // Two alternate texts stand in the group so that a test can tell a change of the first from a
    // change of both.
    records_ = {PabOf(1),       PabRefOf(1),     TextRunOf("a"),
                Begin(153),     Picture(),       AltText("old"),
                AltText("two"), Caption("cap"),  Attributes({"id1", "cls", "", "", "", ""}),
                Border(),       End(153),        TextRunOf("z")};
    TargetChangesTest::SetUp();
  }
};

TEST_F(GraphicChangesTest, AltTextAloneChangesOnlyTheFirstAltText) {
  const std::vector<Bytes> before = Stored();
  ASSERT_EQ(Set(kGraphic, "AltText=fresh"), 0);
  const std::vector<Bytes> after = Stored();
  ASSERT_EQ(after.size(), before.size());
  std::size_t changed = 0;
  // Comparing record by record shows that the rest of the group stays the same to the byte, which
  // an equal count of records would not prove.
  for (std::size_t i = 0; i < after.size(); ++i) changed += after[i] != before[i] ? 1 : 0;
  EXPECT_EQ(changed, 1u);
  const auto alts = StoredOf(0xFFCA);
  ASSERT_EQ(alts.size(), 2u);
  EXPECT_EQ(GetU16(alts[0].data(), 4), 5);
  EXPECT_EQ(GetU16(alts[0].data(), 2), 17) << "the length word leaves the pad byte out";
  EXPECT_EQ(std::string(alts[0].begin() + 12, alts[0].begin() + 17), "fresh");
  EXPECT_EQ(std::string(alts[1].begin() + 12, alts[1].begin() + 15), "two");
  EXPECT_EQ(item_->modified, 1);
}

TEST_F(GraphicChangesTest, CaptionOfTheSameLengthChangesInPlaceWithItsPosition) {
  ASSERT_EQ(Set(kGraphic, "Caption=new CaptionPosition=centered"), 0);
  const auto captions = StoredOf(0xFF76);
  ASSERT_EQ(captions.size(), 1u);
  // "cap" and "new" both have three characters, so the length stays 32 + 3 = 35.
  EXPECT_EQ(GetU16(captions[0].data(), 2), 35) << "the record keeps its length";
  EXPECT_EQ(std::string(captions[0].begin() + 32, captions[0].begin() + 35), "new");
  // "centered" is accepted because only its first six letters, "center", are compared; position 1
  // is centred and 0 is the bottom.
  EXPECT_EQ(captions[0][6], 1) << "six characters compared";
  ASSERT_EQ(Set(kGraphic, "Caption=longer CaptionPosition=Bottom"), 0);
  const auto again = StoredOf(0xFF76);
  EXPECT_EQ(GetU16(again[0].data(), 2), 38);
  EXPECT_EQ(again[0][6], 0);
}

TEST_F(GraphicChangesTest, AttributesKeepTheValuesTheOptionsDoNotName) {
  ASSERT_EQ(Set(kGraphic, "GraphicHTMLClass=wide GraphicHTMLTitle=t"), 0);
  const auto attrs = StoredOf(0xFF7A);
  ASSERT_EQ(attrs.size(), 1u);
  EXPECT_EQ(AttributeValues(attrs[0]), (std::vector<std::string>{"id1", "wide", "", "t", "", ""}));
  // The kept "id1" counts with the new values: 3 + 4 + 1 = 8 bytes behind the 26 fixed ones.
  EXPECT_EQ(GetU16(attrs[0].data(), 2), 34) << "26 + 8, even";
  ASSERT_EQ(Set(kGraphic, "GraphicHTMLClass=odd"), 0);
  // Now the values take 3 + 3 + 1 = 7 bytes, which makes 33, and the pad byte brings the length
  // word to 34 again.
  EXPECT_EQ(GetU16(StoredOf(0xFF7A)[0].data(), 2), 34) << "a picture's length word counts the pad byte";
}

TEST_F(GraphicChangesTest, AnAttributeRecordBeyondTheScratchIsRefused) {
  const std::vector<Bytes> before = Stored();
  // Two values of 3000 characters would have to fit into one record together, 26 + 6000 bytes. The
  // refusal must come before anything is stored, so the item is compared as a whole.
  const std::string big(3000, 'x');
  EXPECT_EQ(Set(kGraphic, "GraphicHTMLStyle=" + big + " GraphicHTMLOther=" + big), lib::kRefused);
  EXPECT_EQ(Stored(), before);
}

class LoosePictureTest : public TargetChangesTest {
 protected:
  void SetUp() override {
    records_ = {PabOf(1), PabRefOf(1), TextRunOf("a"), Picture(), TextRunOf("z")};
    TargetChangesTest::SetUp();
  }
};

TEST_F(LoosePictureTest, APictureOutsideAGroupIsWrappedAndCompleted) {
  all_ = Chunk("Graphic 1");
  ASSERT_EQ(Set(kGraphic, "AltText=alt"), 0);
  const std::vector<std::uint16_t> kinds = Kinds();
  // The picture gets a group of its own, 221 to 222, and inside it the new alternate text and a
  // border record. The paragraph records and the text runs on both sides stay outside.
  const std::vector<std::uint16_t> expected = {0xFF82, 131, 0xFF85, 221, 153, 0xFFCA, 0xFFFC, 222, 0xFF85};
  EXPECT_EQ(kinds, expected);
}

class LayerChangesTest : public TargetChangesTest {
 protected:
  void SetUp() override {
    // The background has a group of its own nested in the layer's, so its options reach records
    // one level further down than the position and the size.
    records_ = {PabOf(1),   PabRefOf(1),   TextRunOf("a"), Begin(108),
                Layer(),    Position(),    LayerSize(),    Begin(99),
                BackgroundReference("sky.gif"), Background(), End(99), End(108),
                TextRunOf("z")};
    TargetChangesTest::SetUp();
  }
};

TEST_F(LayerChangesTest, InPlaceChangesAreStoredAndMarkTheItem) {
  ASSERT_EQ(Set(kLayer, "Scheme=Absolute ZIndex=7 Top=1.5in Width=50% BackgroundRepeat=center"), 0);
  // No record changes its size in this run, so the mark cannot depend on a record being rebuilt.
  EXPECT_EQ(item_->modified, 1) << "a change in place is a change";
  const Bytes position = StoredOf(107).at(0);
  EXPECT_EQ(position[2], 1);
  EXPECT_EQ(GetU32(position.data(), 4), 7u);
  const CssLength top = ReadCssLength(position.data() + 8);
  // 1.5 inches are stored as 1.5 * 1440 = 2160, with the unit kept next to the value.
  EXPECT_EQ(top.value, 2160);
  EXPECT_EQ(top.unit, static_cast<std::uint8_t>(CssUnit::Inches));
  const CssLength width = ReadCssLength(StoredOf(106).at(0).data() + 8);
  EXPECT_EQ(width.unit, static_cast<std::uint8_t>(CssUnit::Percent));
  // "center" is stored as 6, and "horizontal" in the next run as 3.
  EXPECT_EQ(StoredOf(99).at(0)[2], 6);
  ASSERT_EQ(Set(kLayer, "BackgroundRepeat=horizontal"), 0);
  EXPECT_EQ(StoredOf(99).at(0)[2], 3);
}

TEST_F(LayerChangesTest, UnknownWordsChangeNothing) {
  const std::vector<Bytes> before = Stored();
  // A known option with an unknown word is passed over: the run succeeds, the old value stays and
  // the item is not marked as changed.
  ASSERT_EQ(Set(kLayer, "Scheme=floating BackgroundRepeat=sometimes"), 0);
  EXPECT_EQ(Stored(), before);
  EXPECT_EQ(item_->modified, 0);
}

TEST_F(LayerChangesTest, BackgroundNameIsRebuiltOrRefused) {
  ASSERT_EQ(Set(kLayer, "BackgroundImage=sea.gif"), 0);
  Bytes ref = StoredOf(0xFFF6).at(0);
  EXPECT_EQ(std::string(ref.begin() + 36, ref.begin() + 43), "sea.gif") << "same length, in place";
  ASSERT_EQ(Set(kLayer, "BackgroundImage=mountains.png"), 0);
  ref = StoredOf(0xFFF6).at(0);
  EXPECT_EQ(GetU16(ref.data(), 12), 13);
  // 36 fixed bytes and 13 for "mountains.png" make 49. The name's length at 12 has to change along
  // with the record's.
  EXPECT_EQ(GetU16(ref.data(), 2), 49);
  EXPECT_EQ(std::string(ref.begin() + 36, ref.begin() + 49), "mountains.png");
  const std::vector<Bytes> before = Stored();
  // A name of 4090 characters with the 36 fixed bytes is too much for one record, and the refusal
  // leaves the item as it was.
  EXPECT_EQ(Set(kLayer, "BackgroundImage=" + std::string(4090, 'n')), lib::kRefused);
  EXPECT_EQ(Stored(), before);
}

class UrlLinkChangesTest : public TargetChangesTest {
 protected:
  void SetUp() override {
    // The first link has no target frame and the second has one named "top", so a single run shows
    // both adding and renaming.
    records_ = {PabOf(1), PabRefOf(1), TextRunOf("a"), UrlHotspot("http://a.example/"), TextRunOf("site"),
                HotspotEnd(), TextRunOf("m"), UrlHotspot("http://b.example/"), TargetFrame("top"),
                TextRunOf("other"), HotspotEnd(), TextRunOf("z")};
    TargetChangesTest::SetUp();
  }
};

TEST_F(UrlLinkChangesTest, FramesAreAddedOrRenamedAndTheFirstLinkGetsAttributes) {
  ASSERT_EQ(Set(kUrlLink, "Target=_blank Class=ext"), 0);
  const std::vector<std::uint16_t> kinds = Kinds();
  // The added frame comes straight after the first link's start, and the attribute record just
  // before its end, 174. The second link keeps its layout and gets no attributes.
  const std::vector<std::uint16_t> expected = {0xFF82, 131,    0xFF85, 0xFFAD, 0xFFF2, 0xFF85, 0xFF7A, 174,
                                               0xFF85, 0xFFAD, 0xFFF2, 0xFF85, 174,    0xFF85};
  EXPECT_EQ(kinds, expected);
  const auto frames = StoredOf(0xFFF2);
  ASSERT_EQ(frames.size(), 2u);
  for (const Bytes& f : frames) {
    EXPECT_EQ(GetU16(f.data(), 4), 6);
    // 12 + 6 for "_blank" is 18, the same for the frame that was added and the one that was
    // renamed.
    EXPECT_EQ(GetU16(f.data(), 2), 18);
    EXPECT_EQ(std::string(f.begin() + 12, f.begin() + 18), "_blank");
  }
  const auto attrs = StoredOf(0xFF7A);
  ASSERT_EQ(attrs.size(), 1u);
  EXPECT_EQ(AttributeValues(attrs[0]), (std::vector<std::string>{"", "ext", "", "", "", ""}));
  // 26 + 3 for "ext" is 29, and the pad byte makes it 30.
  EXPECT_EQ(GetU16(attrs[0].data(), 2), 30) << "padded, counting the pad";
}

class BorderParagraphTest : public TargetChangesTest {
 protected:
  void SetUp() override {
    records_ = {PabOf(1), PabRefOf(1), TextRunOf("a")};
    TargetChangesTest::SetUp();
  }
};

TEST_F(BorderParagraphTest, BorderOptionsAddABorderBeforeTheReference) {
  ASSERT_EQ(Set(kParagraph, "BorderStyle=Solid"), 0);
  // The border 0xFFFC goes between the definition 0xFF82 and the reference 131.
  const std::vector<std::uint16_t> expected = {0xFF82, 0xFFFC, 131, 0xFF85};
  EXPECT_EQ(Kinds(), expected);
  EXPECT_EQ(StoredOf(0xFFFC).at(0).size(), 60u);
  ASSERT_EQ(Set(kParagraph, "BorderStyle=Solid"), 0);
  EXPECT_EQ(StoredOf(0xFFFC).size(), 1u) << "a paragraph with a border keeps one";
}

TEST_F(BorderParagraphTest, OtherKindsChangeNothing) {
  const std::vector<Bytes> before = Stored();
  // The item has no horizontal rule, and kind 1 does not take the border options even though the
  // paragraph kind does. Both runs report success and leave the records alone.
  ASSERT_EQ(Set(kHr, "Color=Red"), 0);
  ASSERT_EQ(Set(1, "BorderStyle=Solid"), 0);
  EXPECT_EQ(Stored(), before);
}

}  // namespace
}  // namespace vorta::testing
