// Layers written by AppendLayer over a stored note.
#include <string>
#include <vector>

#include "foundation/elements/properties/css_length.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "tests/richtext/engine/builder_fixture.h"

namespace vorta::testing {
namespace {

using Sigs = std::vector<std::uint16_t>;

class LayerRunTest : public BuilderRunTest {
 protected:
  Status AppendLayer(std::uint16_t z, const char* options, const char* position) {
    return Run(Chunk("Text 'two'"), op::kAppendLayer, z, 0, options, position);
  }
  static CssLength At(const Rec& r, std::size_t offset) { return ReadCssLength(r.data.data() + offset); }
};

TEST_F(LayerRunTest, NoOptionsNoPosition) {
  ASSERT_EQ(AppendLayer(3, nullptr, nullptr), 0);
  const std::vector<Rec> recs = From(221);
  const Sigs expected = {221, 108, 107, 106, 129, 0xFF82, 131, 0xFF85, 222};
  ASSERT_GE(recs.size(), expected.size());
  EXPECT_EQ(SigsOf(recs, expected.size()), expected);
  EXPECT_EQ(recs[0].Construct(), 108);
  EXPECT_EQ(recs[1].data.size(), 20u);
  const Rec& place = recs[2];
  ASSERT_EQ(place.data.size(), 120u);
  EXPECT_EQ(place.data[2], 1);
  EXPECT_EQ(place.U32(4), 3u);
  for (std::size_t at : {8u, 32u, 56u, 80u}) EXPECT_EQ(At(place, at), CssLength{}) << at;
  const Rec& size = recs[3];
  ASSERT_EQ(size.data.size(), 168u);
  EXPECT_EQ(At(size, 8), (CssLength{0, 100, 2}));
  EXPECT_EQ(At(size, 32), (CssLength{0, 100, 2}));
  EXPECT_EQ(recs[6].U16(2), recs[5].U16(4));
  EXPECT_EQ(recs[8].Construct(), 108);
  EXPECT_EQ(item_->modified, 1);
}

TEST_F(LayerRunTest, PositionTextAndOverrides) {
  ASSERT_EQ(AppendLayer(0, nullptr, "auto;auto;250px;150px;"), 0);
  Rec place = Find(107), size = Find(106);
  EXPECT_EQ(At(place, 8), (CssLength{kCssAuto, 0, 0}));
  EXPECT_EQ(At(place, 32), (CssLength{kCssAuto, 0, 0}));
  EXPECT_EQ(At(size, 8), (CssLength{0, 250, 2}));
  EXPECT_EQ(At(size, 32), (CssLength{0, 150, 2}));

  TearDown();
  SetUp();
  ASSERT_EQ(AppendLayer(0, "Scheme=Relative top=1.5in right=50% width=12 BrowserLeftOffset=2.5",
                        "10px;20px;300px;40px"), 0);
  place = Find(107);
  size = Find(106);
  EXPECT_EQ(place.data[2], 2);
  EXPECT_EQ(At(place, 8), (CssLength{0, 2160, 1}));
  EXPECT_EQ(At(place, 32), (CssLength{0, 20, 2}));
  EXPECT_EQ(At(place, 80), (CssLength{0, 50, 3}));
  EXPECT_EQ(GetF64(place.data.data(), 104), 2.5);
  // A number without unit keeps the unit of the piece it replaces.
  EXPECT_EQ(At(size, 8), (CssLength{0, 12, 2}));
  EXPECT_EQ(At(size, 32), (CssLength{0, 40, 2}));
}

TEST_F(LayerRunTest, SchemesAndRepeats) {
  struct Case {
    const char* options;
    std::uint8_t scheme;
    std::uint8_t repeat;
  };
  const Case cases[] = {
      {"position=fixed background-image=bg.gif", 3, 4},
      {"Scheme=static position=fixed BackgroundImage=a background-image=b BackgroundRepeat=once", 0, 1},
      {"Scheme=odd BackgroundImage=a BackgroundRepeat=Vertical", 1, 2},
      {"BackgroundImage=a BackgroundRepeat=horizontal", 1, 3},
      {"BackgroundImage=a BackgroundRepeat=centered", 1, 6},
      {"BackgroundImage=a BackgroundRepeat=sizetofit", 1, 5},
      {"BackgroundImage=a BackgroundRepeat=sometimes", 1, 4},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    ASSERT_EQ(AppendLayer(0, c.options, nullptr), 0) << c.options;
    EXPECT_EQ(Find(107).data[2], c.scheme) << c.options;
    EXPECT_EQ(Find(99).data[2], c.repeat) << c.options;
  }
}

TEST_F(LayerRunTest, BackgroundGroupWithColourAndReference) {
  ASSERT_EQ(AppendLayer(0,
                        "background-image=bg.gif BackgroundServer=srv BackgroundFilePath=db.rzd "
                        "BackgroundReplica=0123456789ABCDEF BackgroundColor=#102030 Text='Hi' LayerHTMLClass=c",
                        nullptr),
            0);
  const std::vector<Rec> recs = From(221);
  const Sigs expected = {221, 108, 0xFF7A, 107, 106, 221, 114, 0xFFF6, 99, 222, 129, 0xFF82, 131, 0xFF85, 222};
  ASSERT_GE(recs.size(), expected.size());
  EXPECT_EQ(SigsOf(recs, expected.size()), expected);
  EXPECT_EQ(recs[2].Text(26, 1), "c");
  EXPECT_EQ(recs[5].Construct(), 99);
  EXPECT_EQ(recs[6].data[4], 0x10);
  EXPECT_EQ(recs[6].data[6], 0x30);
  const Rec& ref = recs[7];
  EXPECT_EQ(ref.U16(2), 36 + 3 + 6 + 6);
  EXPECT_EQ(ref.U32(4), 0x0Cu);
  EXPECT_EQ(ref.U16(8), 3);
  EXPECT_EQ(ref.U16(10), 19);
  EXPECT_EQ(ref.U16(12), 6);
  EXPECT_EQ(ref.U16(14), 3);
  EXPECT_EQ(ref.U16(16), 6);
  EXPECT_EQ(ref.Text(28, 9), "srvdb.rzd");
  EXPECT_EQ(ref.U32(37), 0x89ABCDEFu);
  EXPECT_EQ(ref.U32(41), 0x01234567u);
  EXPECT_EQ(ref.Text(45, 6), "bg.gif");
  EXPECT_EQ(recs[9].Construct(), 99);
  EXPECT_EQ(recs[13].Text(8, 2), "Hi");
}

TEST_F(LayerRunTest, ColourAloneAndRejectedValues) {
  ASSERT_EQ(AppendLayer(0, "BackgroundColor=Blue TempOption=65541 BackgroundReplica=123", nullptr), 0);
  EXPECT_EQ(Count(114), 1);
  EXPECT_EQ(Count(99), 0);
  TearDown();
  SetUp();
  ASSERT_EQ(AppendLayer(0, "BackgroundColor=NotAColour BackgroundImage=x TempOption=65541 BackgroundReplica=123",
                        nullptr),
            0);
  EXPECT_EQ(Count(114), 0);
  const Rec ref = Find(0xFFF6);
  EXPECT_EQ(ref.U32(4), 5u);
  EXPECT_EQ(ref.U32(28), 0u);
  EXPECT_EQ(ref.U32(32), 0u);
}

TEST_F(LayerRunTest, OverlongBackgroundWritesNothing) {
  const std::vector<std::uint16_t> before = AllSigs();
  const std::string options = "BackgroundImage=x BackgroundFilePath=" + std::string(4090, 'p');
  EXPECT_EQ(AppendLayer(0, options.c_str(), nullptr), lib::kRefused);
  EXPECT_EQ(AllSigs(), before);
}

}  // namespace
}  // namespace vorta::testing
