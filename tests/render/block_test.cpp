// Paragraph blocks and lists: each paragraph's block in class, inline and
// attribute mode, list nesting, style mappings and named styles. Every
// document parses strictly with html5lib; its element tree is compared in
// a short form, and no id occurs twice.
#include <gtest/gtest.h>

#include <vector>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "render/base/render_work.h"
#include "richtext/item/properties/style_mappings.h"
#include "render_fixture.h"

namespace vorta {
namespace {

// The body's elements as "tag(children)", texts as they are; attributes
// named on the command line follow the tag in brackets. Fails on a parse
// error or on an id given twice.
constexpr char kTree[] = R"(import sys, html5lib
data = open(sys.argv[1], 'rb').read().decode('latin-1')
doc = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(data)
shown = sys.argv[2].split(',') if len(sys.argv) > 2 else []
ids = [e.get('id') for e in doc.iter() if e.get('id') is not None]
if len(ids) != len(set(ids)):
    sys.exit('duplicate id')
def walk(e):
    out = e.tag
    attrs = [a + '=' + e.get(a) for a in shown if e.get(a) is not None]
    if attrs: out += '[' + ' '.join(attrs) + ']'
    inner = (e.text or '') + ''.join(walk(c) + (c.tail or '') for c in e)
    return out + '(' + inner + ')'
body = doc.find('body')
sys.stdout.write(((body.text or '') + ''.join(walk(c) + (c.tail or '') for c in body)).replace('\xa0', ' '))
)";

class Blocks : public RenderFixture {
 protected:
  void TearDown() override {
    if (context_) context_->run.paragraphDefinitions = nullptr;
    RenderFixture::TearDown();
  }
  // Renders as the item writer does: definitions in record order first.
  std::string RenderHtml(RecordList& r) {
    definitions_.clear();
    for (RecordNode* n = r.first(); n != nullptr; n = n->next)
      if (n->signature == 0xFF82) definitions_.push_back(n);
    context_->run.paragraphDefinitions = definitions_.data();
    context_->run.paragraphDefinitionCount = static_cast<std::uint16_t>(definitions_.size());
    EXPECT_EQ(Render(r), 0);
    return Pending();
  }
  // The element tree of the body, with the attributes named.
  std::string Tree(const std::string& html, const std::string& attributes = "") {
    const std::string path = TempPath("blocks.html");
    WriteFile(path, html);
    std::string out;
    EXPECT_EQ(Python(kTree, path + (attributes.empty() ? "" : " " + attributes), &out), 0) << out << "\n" << html;
    return out;
  }
  // A definition, written before the first paragraph that uses it.
  void Def(const Pab& p) { pending_.push_back(p); }
  // Paragraph start, definition on first use, reference and a text run.
  void Para(RecordList& r, std::uint16_t id, const char* text, std::uint8_t size = 10) {
    r.paragraph();
    for (auto it = pending_.begin(); it != pending_.end(); ++it)
      if (it->id == id) {
        AddPab(r, *it);
        pending_.erase(it);
        break;
      }
    AddRef(r, id);
    r.text(text, 1, 0, 0, size);
  }
  std::vector<RecordNode*> definitions_;
  std::vector<Pab> pending_;
};

TEST_F(Blocks, ClassModeBlocks) {
  Prepare("");
  WriteHead(kHtmlHead);
  RecordList r;
  Def(Pab{.id = 1});
  Def(Pab{.id = 2, .justify = 3});
  Def(Pab{.id = 3, .justify = 1, .flags2 = 0x4000});
  Para(r, 1, "first");
  Para(r, 2, "centred");
  Para(r, 3, "rtl right");
  Para(r, 1, "left");
  const std::string html = RenderHtml(r);
  // The first paragraph opens no block; a right-to-left right-justified
  // definition aligns left; only a definition with style text has a class.
  EXPECT_NE(html.find("'>first<div align='center'>centred"), std::string::npos) << html;
  EXPECT_NE(html.find("<div align='left' class=\"pabid3\">rtl right"), std::string::npos) << html;
  EXPECT_EQ(Tree(html, "align"), "firstdiv[align=center](centred)div[align=left](rtl right)div[align=left](left)");
}

TEST_F(Blocks, ModesAndTheirForms) {
  struct Case {
    const char* options;
    const char* tree;
  } cases[] = {
      {"SuppressDivInfo=Yes UsePTags=Yes", "firstp[align=center](centred)p[align=left](left)"},
      {"MoveStylesInline=Yes", "firstdiv[align=center](centred)div[align=left](left)"},
      {"StandardFontTags=Yes", "firstdiv[align=center](centred)div(br()left)"},
      {"ForceParagraphs=Yes", "div[align=left](first)div[align=center](centred)div[align=left](left)"},
  };
  for (const Case& k : cases) {
    Prepare(k.options);
    WriteHead(kHtmlHead);
    RecordList r;
    Def(Pab{.id = 1, .left = 2880});
    Def(Pab{.id = 2, .justify = 3, .left = 2880});
    Para(r, 1, "first");
    Para(r, 2, "centred");
    Para(r, 1, "left");
    const std::string html = RenderHtml(r);
    EXPECT_EQ(Tree(html, "align"), k.tree) << k.options << "\n" << html;
    if (std::string(k.options) == "MoveStylesInline=Yes") {
      EXPECT_NE(html.find("style=\""), std::string::npos) << html;
    }
  }
}

TEST_F(Blocks, SmallFontLineHeight) {
  Prepare("StandardFontTags=Yes");
  WriteHead(kHtmlHead);
  RecordList r;
  Def(Pab{.id = 1});
  Para(r, 1, "x");
  Para(r, 1, "tiny", 2);
  Para(r, 1, "normal");
  Para(r, 1, "plain");
  Para(r, 1, "zero", 0);
  const std::string html = RenderHtml(r);
  EXPECT_NE(html.find("<div style=\"line-height:4px;\"><br><font size='1'>tiny"), std::string::npos) << html;
  EXPECT_NE(html.find("<div style=\"line-height:normal;\"><br>normal"), std::string::npos) << html;
  EXPECT_NE(html.find("<div><br>plain"), std::string::npos) << html;
  // Size 0 writes no line height at all, never a wrapped-around number.
  EXPECT_NE(html.find("<div><br><font size='1'>zero"), std::string::npos) << html;
  EXPECT_EQ(html.find("line-height:4294"), std::string::npos) << html;
  Tree(html);
}

TEST_F(Blocks, EmptyBlockIsRemovedBeforeAnyText) {
  Prepare("AllowEmptyDivs=Yes MoveStylesInline=Yes", "HTML");
  RecordList r;
  Def(Pab{.id = 1});
  r.paragraph();
  AddRef(r, 1);
  r.paragraph();
  AddRef(r, 1);
  r.text("a");
  Render(r, 1);
  EXPECT_EQ(Pending().find("<div></div>"), std::string::npos) << Pending();
}

// Bullets (0x0400) and numbers (0x1000) nested by their first-line margins.
TEST_F(Blocks, ListsNestAndClose) {
  Prepare("");
  WriteHead(kHtmlHead);
  RecordList r;
  Def(Pab{.id = 1});
  Def(Pab{.id = 2, .first = 1440, .flags = 0x0400});
  Def(Pab{.id = 3, .first = 2160, .flags = 0x1000});
  Def(Pab{.id = 4, .first = 2880, .flags = 0x0400});
  Def(Pab{.id = 5, .first = 1440, .flags = 0x0400});
  Para(r, 1, "intro");
  Para(r, 2, "a");
  Para(r, 2, "b");
  Para(r, 3, "b1");
  Para(r, 4, "b1x");
  Para(r, 3, "b2");
  Para(r, 2, "c");
  Para(r, 5, "d");
  Para(r, 1, "end");
  const std::string html = RenderHtml(r);
  EXPECT_EQ(Tree(html), "introul(li(a)li(bol(li(b1ul(li(b1x)))li(b2)))li(c)li(d))div(end)") << html;
}

TEST_F(Blocks, ListTypesUnderPresets) {
  Prepare("StandardFontTags=Yes");
  WriteHead(kHtmlHead);
  RecordList r;
  Def(Pab{.id = 1});
  Def(Pab{.id = 2, .first = 1440, .flags = 0x1000});
  Def(Pab{.id = 3, .first = 1440, .flags = 0x1400});
  Para(r, 1, "intro");
  Para(r, 2, "one");
  Para(r, 2, "two");
  Para(r, 1, "between");
  Para(r, 3, "both flags");
  Para(r, 1, "after");
  const std::string html = RenderHtml(r);
  // A definition with both flags is numbered, and its list closes as one.
  EXPECT_EQ(Tree(html, "type"),
            "introol[type=1](li[type=1](one)li[type=1](two))div(br()between)ol[type=1](li[type=1](both flags))"
            "div(br()after)")
      << html;
}

TEST_F(Blocks, ListsPastTheLevelLimitAllClose) {
  Prepare("");
  WriteHead(kHtmlHead);
  RecordList r;
  Def(Pab{.id = 1});
  for (std::uint16_t i = 0; i < 60; ++i)
    Def(Pab{.id = static_cast<std::uint16_t>(10 + i), .first = static_cast<std::uint16_t>(100 + 100 * i),
             .flags = static_cast<std::uint16_t>(i % 2 != 0 ? 0x0400 : 0x1000)});
  Para(r, 1, "intro");
  for (std::uint16_t i = 0; i < 60; ++i) Para(r, static_cast<std::uint16_t>(10 + i), "x");
  Para(r, 1, "end");
  const std::string html = RenderHtml(r);
  const std::string tree = Tree(html);
  EXPECT_NE(tree.find("div(end)"), std::string::npos) << tree;
  EXPECT_EQ(tree.rfind("div(end)"), tree.size() - 8) << tree;
}

TEST_F(Blocks, StyleMappingGroupsListParagraphs) {
  Prepare("");
  WriteHead(kHtmlHead);
  StyleMapping m;
  m.flags = style_flag::kStyleName;
  std::strcpy(m.styleName, "Quote");
  std::strcpy(m.startString, "<em>");
  std::strcpy(m.endString, "</em>");
  std::strcpy(m.openingGroup, "<blockquote>");
  std::strcpy(m.closingGroup, "</blockquote>");
  context_->run.styleMappings = &m;
  RecordList r;
  Def(Pab{.id = 1});
  Def(Pab{.id = 2, .first = 1440, .flags = 0x0400});
  r.add(0xA6, std::string(4, '\0') + RecordList::Word(2) + "Quote" + std::string(1, '\0'));
  Para(r, 1, "intro");
  Para(r, 2, "one");
  Para(r, 2, "two");
  Para(r, 1, "plain");
  const std::string html = RenderHtml(r);
  EXPECT_EQ(Tree(html), "div(intro)blockquote(em(one)em(two))div(plain)") << html;
  context_->run.styleMappings = nullptr;
}

TEST_F(Blocks, NamedStylesGiveSafeElements) {
  Prepare("RestoreCSSRefs=Yes");
  WriteHead(kHtmlHead);
  RecordList r;
  Def(Pab{.id = 1});
  Def(Pab{.id = 2});
  Def(Pab{.id = 3});
  r.add(0xA6, std::string(4, '\0') + RecordList::Word(2) + "h2.note" + std::string(1, '\0'));
  r.add(0xA6, std::string(4, '\0') + RecordList::Word(3) + "x onclick=y.a\"b" + std::string(1, '\0'));
  Para(r, 1, "intro");
  Para(r, 2, "title");
  Para(r, 3, "unsafe");
  Para(r, 1, "end");
  const std::string html = RenderHtml(r);
  EXPECT_EQ(Tree(html, "class"), "div(intro)h2[class=note](title)div[class=a\"b](unsafe)div(end)") << html;
  EXPECT_EQ(html.find("onclick"), std::string::npos) << html;
}

}  // namespace
}  // namespace vorta
