// The section head that MakeSection writes before its target, and the
// close after it.
#include <string>
#include <vector>

#include "richtext/chunk/runner/chunk_opcodes.h"
#include "tests/richtext/engine/builder_fixture.h"

namespace vorta::testing {
namespace {

using Sigs = std::vector<std::uint16_t>;

class SectionRunTest : public BuilderRunTest {
 protected:
  Status MakeSection(const char* title, const char* options, const char* font = "Black Plain 10pt") {
    Options(options);
    return Run(Chunk("Text 'two'"), op::kMakeSection, 0, 0, title, font);
  }
};

TEST_F(SectionRunTest, HeadBodyAndClose) {
  ASSERT_EQ(MakeSection("Title", nullptr), 0);
  const std::vector<Rec> recs = From(0xFF82);
  // Definition, reference, empty run, hotspot group, section, colour,
  // group end, empty run, paragraph, reference, the target, the close.
  const Sigs head = {0xFF82, 131, 0xFF85, 221, 0xFFAD, 221, 0xFFAC, 210, 222, 0xFF85, 129, 131};
  ASSERT_GE(recs.size(), head.size() + 5);
  EXPECT_EQ(SigsOf(recs, head.size()), head);
  const Rec& pab = recs[0];
  EXPECT_EQ(pab.U16(2), 92);
  EXPECT_EQ(recs[1].U16(2), pab.U16(4));
  EXPECT_EQ(recs[4].U16(4), 12);
  EXPECT_EQ(recs[4].U32(8), 8u);
  EXPECT_EQ(recs[3].Construct(), 0xFFAD);
  EXPECT_EQ(recs[5].Construct(), 0xFFAC);
  const Rec& section = recs[6];
  // Style 1 beside the bit that is always set; an odd title keeps its length.
  EXPECT_EQ(section.U32(4), 0x04000000u | (1u << 28));
  EXPECT_EQ(section.U16(2), 15 + 5);
  EXPECT_EQ(section.Text(14, 6), std::string("Title") + '\0');
  // No colour named anywhere: black, never a value left from before.
  const Rec& color = recs[7];
  EXPECT_EQ(color.data[4], 0);
  EXPECT_EQ(color.data[5], 0);
  EXPECT_EQ(color.data[6], 0);
  EXPECT_EQ(recs[8].Construct(), 0xFFAC);
  EXPECT_EQ(recs[11].U16(2), pab.U16(4));
  // The target follows in the section's body, then the close.
  const std::vector<Rec> close = From(174);
  ASSERT_GE(close.size(), 4u);
  EXPECT_EQ(SigsOf(close, 4), (Sigs{174, 222, 129, 131}));
  // The step's run before the head, the head's two runs, the target, the
  // close's run and the run that ends the item.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"one", "", "", "", "two", "", ""}));
}

TEST_F(SectionRunTest, BorderStylesAndTitleStyleRecords) {
  struct Case {
    const char* options;
    std::uint32_t flags;  // besides 0x04000000
    int subKind;          // -1: no title style record
  };
  const Case cases[] = {
      {"BorderStyle=#9", (7u << 28) | 0x0002, 2},
      {"BorderStyle=#12", (7u << 28) | 0x0002, -1},
      {"BorderStyle=#0", 0x8002, -1},
      {"BorderStyle=#2", (2u << 28) | 0x8002, -1},
      {"BorderStyle=PostReply", (7u << 28) | 0x8010, 19},
      {"BorderStyle=single", (2u << 28) | 0x8000, -1},
      {"BorderStyle=TwoLines", 5u << 28, -1},
      {"BorderStyle=DiagTab", 7u << 28, 2},
      {"BorderStyle=Gradient", 7u << 28, 0},
      {"BorderStyle=Fancy", 1u << 28, -1},
      {"BorderStyle=Box Expanded=Yes EditorsOnly=yes ExpandReading=Auto-Collapse ExpandPrinting=auto-expand "
       "BorderInvisible=Yes PreviewOnly=Yes TitleHiddenExpanded=Yes ExpandEditing=Never",
       0x0002 | 0x0001 | 0x0100 | 0x0080 | 0x1000 | 0x0004 | 0x4000, -1},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    ASSERT_EQ(MakeSection("Ab", c.options), 0) << c.options;
    const Rec section = Find(0xFFAC);
    EXPECT_EQ(section.U32(4), 0x04000000u | c.flags) << c.options;
    // An even title: an odd length word, appended one byte longer.
    EXPECT_EQ(section.U16(2), 17);
    EXPECT_EQ(Count(0x62), c.subKind < 0 ? 0 : 1) << c.options;
    if (c.subKind >= 0) {
      const Rec style = Find(0x62);
      EXPECT_EQ(style.U16(2), 1);
      EXPECT_EQ(style.U16(4), 0x80);
      EXPECT_EQ(style.U32(12), static_cast<std::uint32_t>(c.subKind)) << c.options;
    }
  }
}

TEST_F(SectionRunTest, BorderColours) {
  struct Case {
    const char* options;
    const char* font;
    std::uint8_t rgb[3];
    std::uint16_t index;
  };
  const Case cases[] = {
      {"BorderColor=#102030", "Plain 10pt", {0x10, 0x20, 0x30}, 0},
      {"BorderColor=Red", "Plain 10pt", {255, 0, 0}, 2},
      {nullptr, "Plain 10pt", {0, 0, 0}, 0},
      {"BorderColor=NoSuchColour", "Plain 10pt", {0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    ASSERT_EQ(MakeSection("T", c.options, c.font), 0);
    const Rec color = Find(210);
    EXPECT_EQ(color.data[4], c.rgb[0]) << (c.options ? c.options : "");
    EXPECT_EQ(color.data[5], c.rgb[1]);
    EXPECT_EQ(color.data[6], c.rgb[2]);
    EXPECT_EQ(Find(0xFFAC).U16(12), c.index) << (c.options ? c.options : "");
  }
}

TEST_F(SectionRunTest, OverlongTitleWritesNothing) {
  const std::vector<std::uint16_t> before = AllSigs();
  const std::string title(5000, 't');
  EXPECT_EQ(MakeSection(title.c_str(), nullptr), lib::kRefused);
  EXPECT_EQ(AllSigs(), before);
}

}  // namespace
}  // namespace vorta::testing
