// Pictures written by AppendResource and AppendGraphic over a stored note,
// and the graphic builder's background and argument forms.
#include <string>
#include <vector>

#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/engine/builders/build_graphic.h"
#include "tests/richtext/engine/builder_fixture.h"

namespace vorta::testing {
namespace {

using Sigs = std::vector<std::uint16_t>;

class GraphicRunTest : public BuilderRunTest {
 protected:
  Status AppendResource(const char* name, const char* options, std::uint16_t cls = 19) {
    return Run(Chunk("Text 'two'"), op::kAppendResource, 3, cls, name, options);
  }
  Status AppendGraphic(std::uint16_t kind, const char* name, const char* options) {
    return Run(Chunk("Text 'two'"), op::kAppendGraphic, kind, 0, name, options);
  }
};

TEST_F(GraphicRunTest, ResourceReferenceWithItsParts) {
  ASSERT_EQ(AppendResource("logo.gif?v=2",
                           "AltText='A logo' Caption='Under' CaptionPosition=Center ImageType=JPEG ImageWidth=40 "
                           "GraphicHeight=30 WrapText=WRAP_AROUND FilePath=res.rzd ReplicaID=0123456789ABCDEF99 "
                           "BorderStyle=SOLID BorderThickness=3 ImageHTMLClass='big' ImageHTMLTitle='open"),
            0);
  const std::vector<Rec> recs = From(221);
  SCOPED_TRACE(Dump());
  const Sigs expected = {221, 153, 125, 0xFFCA, 0xFFFC, 0xFF76, 0xDF, 0xFFF6, 0xFF7A, 222};
  ASSERT_EQ(SigsOf(recs, expected.size()), expected);
  EXPECT_EQ(recs[0].Construct(), 153);
  const Rec& picture = recs[1];
  EXPECT_EQ(picture.data.size(), 32u);
  EXPECT_EQ(picture.data[26], 2);
  EXPECT_EQ(picture.data[27], 0x03);  // WRAP_AROUND begins with WRAP
  const Rec& header = recs[2];
  EXPECT_EQ(header.U16(8), 2);
  EXPECT_EQ(header.U16(10), 40);
  EXPECT_EQ(header.U16(12), 30);
  EXPECT_EQ(recs[3].Text(12, 6), "A logo");
  EXPECT_EQ(recs[4].U16(8), 1);
  EXPECT_EQ(recs[4].U16(10), 3);
  EXPECT_EQ(recs[5].Text(32, 5), "Under");
  EXPECT_EQ(recs[5].data[6], 1);
  EXPECT_EQ(recs[6].U16(2), 2);  // WRAP_AROUND aligns to the top
  const Rec& ref = recs[7];
  EXPECT_EQ(ref.U32(4), 0x08u);
  EXPECT_EQ(ref.U16(8), 3);
  EXPECT_EQ(ref.U16(10), 8);  // with a file path
  EXPECT_EQ(ref.U16(12), 8);
  EXPECT_EQ(ref.U16(16), 7);
  EXPECT_EQ(ref.Text(28, 7), "res.rzd");
  EXPECT_EQ(ref.U32(35), 0x89ABCDEFu);
  EXPECT_EQ(ref.U32(39), 0x01234567u);
  EXPECT_EQ(ref.Text(43, 8), "logo.gif");
  // The class is taken; a title without its closing quote is left out.
  const Rec& html = recs[8];
  EXPECT_EQ(html.U16(6), 3);
  EXPECT_EQ(html.U16(10), 0);
  EXPECT_EQ(html.Text(26, 3), "big");
}

TEST_F(GraphicRunTest, WrapTextInBothBuilders) {
  struct Case {
    const char* wrap;
    int graphicSig;  // 0: none
    int graphicValue;
    int linkedSig;
    int linkedValue;
    std::uint8_t linkedPictureFlags;
  };
  const Case cases[] = {
      {"WRAP_AROUND", 0xDF, 2, 0xDF, 2, 0x02},
      {"middle", 0xDF, 1, 0, 0, 0},
      {"WRAP_FLOAT_LEFT", 0xE0, 1, 0xE0, 1, 0x02},
      {"WRAP_FLOAT_RIGHT", 0xE0, 2, 0xE0, 2, 0x02},
      {"left", 0xE0, 1, 0, 0, 0},
      {"ALIGN_BOTTOM", 0xDF, 5, 0xDF, 5, 0},
      {"ALIGN_CENTER", 0xDF, 1, 0xDF, 1, 0},
      {"sideways", 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const std::string options = std::string("WrapText=") + c.wrap;
    for (int linked = 0; linked < 2; ++linked) {
      TearDown();
      SetUp();
      ASSERT_EQ(linked ? AppendGraphic(1, "a.gif", options.c_str()) : AppendResource("r", options.c_str()), 0);
      const int sig = linked ? c.linkedSig : c.graphicSig;
      const int value = linked ? c.linkedValue : c.graphicValue;
      EXPECT_EQ(Count(0xDF) + Count(0xE0), sig == 0 ? 0 : 1) << c.wrap << linked;
      if (sig != 0) {
        EXPECT_EQ(Find(static_cast<std::uint16_t>(sig)).U16(2), value) << c.wrap << linked;
      }
      if (linked) {
        EXPECT_EQ(Find(153).data[27], c.linkedPictureFlags) << c.wrap;
      }
    }
  }
}

TEST_F(GraphicRunTest, LinkedImageFromUrlAndAttachment) {
  ASSERT_EQ(AppendGraphic(2, "http://x/y.png", "LoadType=Deferred ImageWidth=0 ImageHeight=64 Border=1"), 0);
  const std::vector<Rec> recs = From(221);
  SCOPED_TRACE(Dump());
  ASSERT_EQ(SigsOf(recs, 6), (Sigs{221, 153, 0xFFC4, 149, 0xFFFC, 222}));
  const Rec& storage = recs[2];
  EXPECT_EQ(storage.U16(4), 4);
  EXPECT_EQ(storage.U16(6), 1);
  EXPECT_EQ(storage.U16(10), 14);
  EXPECT_EQ(storage.U16(2), 24 + 14);
  EXPECT_EQ(storage.Text(24, 14), "http://x/y.png");
  EXPECT_EQ(recs[3].data.size(), 40u);
  EXPECT_EQ(recs[3].U16(24), 100);
  EXPECT_EQ(recs[3].U16(26), 64);

  TearDown();
  SetUp();
  ASSERT_EQ(AppendGraphic(1, "pic.gif", "LoadType=Eager border=x"), 0);
  EXPECT_EQ(Find(0xFFC4).U16(4), 1);
  EXPECT_EQ(Find(0xFFC4).U16(6), 2);
  EXPECT_EQ(Count(0xFFFC), 0);  // the linked builder reads "Border" with its case
}

TEST_F(GraphicRunTest, OtherClassesWriteNothingAndInlineNeedsTheResource) {
  EXPECT_EQ(AppendResource("r", nullptr, 2), 0);
  EXPECT_EQ(Count(153), 0);
  const std::vector<std::uint16_t> before = AllSigs();
  // No image resource "r" in the database: nothing is written.
  EXPECT_NE(AppendResource("r", "MakeInLine=Yes"), 0);
  EXPECT_EQ(AllSigs(), before);
}

TEST_F(GraphicRunTest, OverlongTextsWriteNothing) {
  const std::vector<std::uint16_t> before = AllSigs();
  const std::string caption = "Caption='" + std::string(4070, 'c') + "'";
  EXPECT_EQ(AppendResource("r", caption.c_str()), lib::kRefused);
  EXPECT_EQ(AppendGraphic(2, std::string(4080, 'u').c_str(), nullptr), lib::kRefused);
  EXPECT_EQ(AllSigs(), before);
}

using GraphicStateTest = BuilderStateTest;

TEST_F(GraphicStateTest, ArgumentsOfTheImport) {
  ASSERT_EQ(BuildGraphicRecords(3, 19, "img", nullptr, 0, state_, 20, 10, "Alt", "right", "5", nullptr, "2"), 0);
  const std::vector<Rec> out = Out();
  ASSERT_EQ(SigsOf(out), (Sigs{221, 153, 125, 0xFFCA, 0xFFFC, 0xE0, 0xFFF6, 0xFF7A, 222}));
  EXPECT_EQ(out[1].U16(8), 20);
  EXPECT_EQ(out[1].U16(10), 10);
  EXPECT_EQ(out[1].data[27], 0x03);
  EXPECT_EQ(out[2].U16(10), 20);
  EXPECT_EQ(out[2].U16(12), 10);
  EXPECT_EQ(out[4].U16(8), 1);
  for (std::size_t at : {10u, 12u, 14u, 16u}) EXPECT_EQ(out[4].U16(at), 2) << at;
  EXPECT_EQ(out[5].U16(2), 2);
  EXPECT_EQ(out[7].U16(12), 11);
  EXPECT_EQ(out[7].Text(26, 11), "hspace='5' ");
  EXPECT_EQ(out[7].U16(2), 37);
}

TEST_F(GraphicStateTest, BackgroundForms) {
  ASSERT_EQ(BuildGraphicRecords(3, 19, "bg.gif!1", "Repeat=CENTER ReplicaID=0123456789ABCDEF", 1, state_, 0, 0,
                                nullptr, nullptr, nullptr, nullptr, nullptr),
            0);
  std::vector<Rec> out = Out();
  ASSERT_EQ(SigsOf(out), (Sigs{0xFF5A, 0xFFEE}));
  EXPECT_EQ(out[0].U16(8), 3);
  EXPECT_EQ(out[0].U16(10), 19);
  EXPECT_EQ(out[0].U32(28), 0x89ABCDEFu);
  EXPECT_EQ(out[0].Text(36, 6), "bg.gif");
  EXPECT_EQ(out[0].U16(2), 42);
  EXPECT_EQ(out[1].data[4], 6);

  TearDown();
  SetUp();
  ASSERT_EQ(BuildGraphicRecords(3, 19, "bg.gif", "BackgroundStorage=1 FilePath=ab", 1, state_, 0, 0, nullptr,
                                nullptr, nullptr, nullptr, nullptr),
            0);
  out = Out();
  ASSERT_EQ(SigsOf(out), (Sigs{0xFF5A, 0xFFEE}));
  EXPECT_EQ(out[0].U16(8), 6);
  EXPECT_EQ(out[0].U16(10), 8);
  EXPECT_EQ(out[0].U32(4), 0x08u);
  EXPECT_EQ(out[0].Text(28, 8), "abbg.gif");
  EXPECT_EQ(out[0].U16(2), 36);
  EXPECT_EQ(out[1].data[4], 4);
}

}  // namespace
}  // namespace vorta::testing
