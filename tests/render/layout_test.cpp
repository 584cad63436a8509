// Layers and layout regions through the record loop: positioned divs with
// their content inside, balanced markup also for records that end early.
#include <gtest/gtest.h>

#include <string>

#include "foundation/elements/properties/css_length.h"
#include "form_records.h"
#include "render/layout/layout.h"
#include "render/base/tag_stack.h"
#include "render/base/output_text.h"
#include "render/base/render_work.h"
#include "render_fixture.h"

namespace vorta {
namespace {

using namespace form_records;

// The body as "tag[class style](...)", the way the block tests show it.
constexpr char kTree[] = R"(import sys, html5lib
data = open(sys.argv[1], 'rb').read().decode('latin-1')
doc = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(data)
def walk(e):
    attrs = [a + '=' + e.get(a) for a in ('id', 'class', 'style') if e.get(a) is not None]
    out = e.tag + ('[' + ' '.join(attrs) + ']' if attrs else '')
    inner = (e.text or '') + ''.join(walk(c) + (c.tail or '') for c in e)
    return out + '(' + inner + ')'
body = doc.find('body')
sys.stdout.write((body.text or '') + ''.join(walk(c) + (c.tail or '') for c in body))
)";

constexpr std::uint8_t kSigLayer = 108, kSigPosition = 107, kSigBoxSize = 106, kSigBackground = 114;

std::string Length(std::uint16_t flags, double value, CssUnit unit) {
  std::string b(24, '\0');
  WriteCssLength(reinterpret_cast<std::uint8_t*>(b.data()), CssLength{flags, value, static_cast<std::uint8_t>(unit)});
  return b;
}
// Position: scheme at 2, z-index at 4, top at 8, left at 32.
RecordNode* Position(RecordList& r, std::uint8_t scheme, std::uint32_t z, const std::string& top, const std::string& left) {
  std::string b(6, '\0');
  b[0] = static_cast<char>(scheme);
  Put32(b, 2, z);
  return r.addShort(kSigPosition, b + top + left + std::string(64, '\0'));
}
RecordNode* BoxSize(RecordList& r, const std::string& width, const std::string& height) {
  return r.addShort(kSigBoxSize, std::string(6, '\0') + width + height);
}

class Layout : public RenderFixture {
 protected:
  std::string Page(RecordList& r, const std::string& options = "") {
    Prepare(options);
    WriteHead(kHtmlHead);
    EXPECT_EQ(Render(r), 0);
    return Pending();
  }
  std::string Tree(const std::string& html) {
    const std::string path = TempPath("layout.html");
    WriteFile(path, html);
    std::string out;
    EXPECT_EQ(Python(kTree, path, &out), 0) << out << "\n" << html;
    return out;
  }
  // Paragraph definition and reference, as a layer's content starts.
  static void ParagraphStart(RecordList& r) {
    r.paragraph();
    AddPab(r, Pab{});
    AddRef(r, 1);
  }
};

TEST_F(Layout, LayerWithPositionSizeAndBackground) {
  struct Case {
    std::uint8_t scheme;
    bool size, background;
    const char* style;
  } cases[] = {
      {1, false, false, "position: absolute; top: 0.500000in; left: 1.000000in; z-index: 3; "},
      {7, false, false, "position: absolute; top: 0.500000in; left: 1.000000in; z-index: 3; "},
      {2, true, true,
       "position: relative; top: 0.500000in; left: 1.000000in; z-index: 3; width: 50%; height: auto; "
       "background-color: rgb(10,20,30); "},
  };
  for (const Case& k : cases) {
    RecordList r;
    r.paragraph();
    r.text("before");
    r.begin(kSigLayer);
    r.addShort(kSigLayer, std::string(18, '\0'));
    Position(r, k.scheme, 3, Length(0, 720, CssUnit::Inches), Length(0, 1440, CssUnit::Inches));
    if (k.size) BoxSize(r, Length(0, 50, CssUnit::Percent), Length(kCssAuto, 0, CssUnit::None));
    if (k.background) Colour(r, kSigBackground, 10, 20, 30);
    ParagraphStart(r);
    r.text("inside & <here>");
    r.end(kSigLayer);
    r.paragraph();
    r.text("after");
    const std::string html = Page(r);
    const std::string tree = Tree(html);
    EXPECT_NE(tree.find(std::string("div[style=") + k.style + "](div(inside & <here>))"), std::string::npos)
        << tree << "\n" << html;
    EXPECT_NE(tree.find("after"), std::string::npos) << tree;
  }
}

TEST_F(Layout, LayerWithoutContentOrWithAttributes) {
  RecordList r;
  r.text("a");
  r.begin(kSigLayer);
  r.addShort(kSigLayer, std::string(18, '\0'));
  std::string attributes(22, '\0');
  PutWord(attributes, 0, 1);  // id length
  r.add(0xFF7A, attributes + "L");
  ParagraphStart(r);
  r.addShort(210, std::string(6, '\0'));
  r.end(kSigLayer);
  r.text("b");
  const std::string html = Page(r);
  EXPECT_NE(html.find("<div id=\"L\" style=\"\"></div>b"), std::string::npos) << html;
  EXPECT_NE(Tree(html).find("b"), std::string::npos);
}

TEST_F(Layout, LayerWithoutItsEndStaysBalanced) {
  RecordList r;
  r.begin(kSigLayer);
  r.addShort(kSigLayer, std::string(18, '\0'));
  ParagraphStart(r);
  r.text("open <end>");
  const std::string html = Page(r);
  EXPECT_NE(Tree(html).find("(open <end>)"), std::string::npos) << html;
}

// Layout element: left 4, top 6, width 8, height 10, font 12, background
// flags 18, colour 20-22, style flags 24; a text box's text from 44.
RecordNode* Element(RecordList& r, std::uint8_t signature, std::uint16_t left, std::uint16_t top, std::uint16_t width,
                    std::uint16_t height, std::uint16_t background, std::uint32_t style, const std::string& text = {}) {
  std::string b(42, '\0');
  PutWord(b, 2, left);
  PutWord(b, 4, top);
  PutWord(b, 6, width);
  PutWord(b, 8, height);
  b[10] = 1;
  b[13] = 10;
  PutWord(b, 16, background);
  b[18] = 5;
  b[19] = 6;
  b[20] = 7;
  Put32(b, 22, style);
  return r.addShort(signature, b + text);
}
RecordNode* Region(RecordList& r, std::uint16_t left, std::uint16_t width, std::uint16_t height, std::uint32_t flags) {
  std::string b(10, '\0');
  PutWord(b, 0, left);
  PutWord(b, 2, width);
  PutWord(b, 4, height);
  Put32(b, 6, flags);
  return r.addShort(183, b);
}

TEST_F(Layout, RegionWithTextFieldAndGraphic) {
  RecordList r;
  r.paragraph();
  Region(r, 2160, 4320, 1440, 0);
  Element(r, 184, 1440, 0, 2880, 720, 0x1, 0x20000000 | 0x1, "box & <text>");
  Element(r, 186, 720, 1440, 1500, 300, 0x4, 0x40000000 | 0x02000000);
  Field(r, 0, 0x0500, "Subject");
  Element(r, 192, 2880, 720, 720, 720, 0x1, 0);
  r.text("caption");
  Element(r, 184, 100, 100, 1440, 1440, 0, 0);
  r.text("run text");
  r.addShort(185, std::string(2, '\0'));
  r.text(" after");
  const std::string html = Page(r, "OpenFormElement=Yes");
  const std::string tree = Tree(html);
  EXPECT_NE(tree.find("div[class=RTLayout style=position:relative;top:0px;left:48px;z-index:1; "
                      "background-color:rgb(255,255,255);width:288px;height:96px; ]("),
            std::string::npos)
      << tree;
  EXPECT_NE(tree.find("div[class=RTLayoutTxt style=position:absolute;top:0px;left:144px;z-index:2; width:192px;height:48px; "
                      "background-color:rgb(5,6,7); text-align:center; border:1px solid black;](box & <text>)"),
            std::string::npos)
      << tree;
  EXPECT_NE(tree.find("div[class=RTLayoutFld style=position:absolute;top:96px;left:0px;z-index:2; width:100px;height:20px; "
                      "background-color:transparent; text-align:right; direction: rtl;](input[class=zuzudu-field notes-style]())"),
            std::string::npos)
      << tree;
  EXPECT_NE(tree.find("div[class=RTLayoutImg style=position:absolute;top:48px;left:96px;z-index:2; width:48px;height:48px; "
                      "background-color:rgb(5,6,7); ](caption)"),
            std::string::npos)
      << tree;
  EXPECT_NE(tree.find("div[class=RTLayoutTxt style=position:absolute;top:6px;left:6px;z-index:2; width:96px;height:96px; ](run text)"),
            std::string::npos)
      << tree;
  EXPECT_NE(tree.find(") after"), std::string::npos) << tree;
}

TEST_F(Layout, XhtmlLayersAndRegionsAreWellFormed) {
  RecordList r;
  r.begin(kSigLayer);
  r.addShort(kSigLayer, std::string(18, '\0'));
  Position(r, 1, 1, Length(0, 720, CssUnit::Inches), Length(0, 0, CssUnit::Px));
  ParagraphStart(r);
  r.text("layer");
  r.end(kSigLayer);
  Region(r, 0, 1440, 1440, 0);
  Element(r, 184, 0, 0, 100, 100, 0x1, 0x1, "a & b");
  Element(r, 186, 0, 0, 100, 100, 0, 0);
  Keyword(r, {"x", "y"}, "10", 0);
  r.addShort(185, std::string(2, '\0'));
  r.text("end");
  Prepare("", "XHTML 1.0 Transitional");
  WriteHead(kXhtmlHead);
  ASSERT_EQ(Render(r), 0);
  XmlLint(Pending());
}

TEST_F(Layout, OutlookSizesAndRegionsThatEndEarly) {
  RecordList r;
  Region(r, 0, 1440, 1440, 0x8);
  Element(r, 192, 2880, 720, 720, 720, 0x4, 0);
  r.text("pic");
  const std::string html = Page(r, "SupportOutlook=Yes");
  const std::string tree = Tree(html);
  EXPECT_NE(tree.find("div[class=RTLayout style=position:relative;top:0px;left:0px;z-index:1; "
                      "background-color:rgb(240,240,240);width:96px;height:96px; ](div[class=RTLayoutImg "
                      "style=position:absolute;top:auto;left:96px;z-index:2;width:48px;background-color:transparent; ](pic))"),
            std::string::npos)
      << tree;
}

TEST_F(Layout, ElementsOfMarkedParagraphsAreLeftOut) {
  RecordList r;
  RecordNode* region = Region(r, 0, 1440, 1440, 0);
  Element(r, 184, 0, 0, 100, 100, 0, 0, "hidden box");
  AddRef(r, 7);
  Element(r, 184, 0, 0, 100, 100, 0, 0, "shown box");
  AddRef(r, 8);
  r.addShort(185, std::string(2, '\0'));
  RecordNode* after = r.text("after");
  Prepare("");
  RunWork(context_.get())->para.hiddenIds = {7};
  context_->run.currentRecord = region;
  EXPECT_EQ(RenderLayoutRegion(context_.get(), 1), 0);
  EXPECT_EQ(context_->run.currentRecord, after);
  EXPECT_EQ(Pending().find("hidden box"), std::string::npos) << Pending();
  EXPECT_NE(Pending().find("shown box</div></div>"), std::string::npos) << Pending();
}

TEST_F(Layout, ElementOutsideARegionIsPassedOver) {
  RecordList r;
  r.text("a");
  Element(r, 186, 0, 0, 100, 100, 0, 0);
  r.text("b");
  const std::string html = Page(r);
  EXPECT_EQ(html.find("RTLayout"), std::string::npos);
  EXPECT_NE(Tree(html).find("ab"), std::string::npos) << html;
}

}  // namespace
}  // namespace vorta
