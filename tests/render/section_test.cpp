// Sections: the legacy markup (static, caller's texts, script-driven) and
// the table-styled markup in its title-bar styles, with their closing at the
// hotspot end. Documents parse strictly with html5lib and no id repeats.
#include <gtest/gtest.h>

#include "render/base/render_work.h"
#include "render_fixture.h"

namespace vorta {
namespace {

// Fails on a parse error or an id given twice; prints the body's text.
constexpr char kIdsAndText[] = R"(import sys, html5lib
data = open(sys.argv[1], 'rb').read().decode('latin-1')
doc = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(data)
ids = [e.get('id') for e in doc.iter() if e.get('id') is not None]
if len(ids) != len(set(ids)):
    sys.exit('duplicate id: ' + ' '.join(ids))
sys.stdout.write(''.join(doc.find('body').itertext()).replace('\xa0', ' '))
)";

// Face 1, no attributes, colour 2 and size 10, in the byte order of a text record.
constexpr std::uint8_t kFont[4] = {1, 0, 2, 10};
// The same four bytes read as one little-endian number, 167903233. It ends the header's class
// name, which the test of two sections checks.
constexpr std::uint32_t kFontId = 1u | (2u << 16) | (10u << 24);

// A title-bar variant that can replace the style in the section's flags. With type 128 the values
// 0, 1, 2 and 5 lead to the containers RTSection7, 8, 9 and 10, and value 3 to the reply title.
// Type 64 leaves the flags' own style in place.
struct Variant {
  int position = 0;  // 0 none, 1 right after the section record, 2 after its colour record
  std::uint16_t type = 128;
  std::uint32_t value = 0;
};

// A test calls Prepare and WriteHead, builds its chain with AddSection and an optional hotspot end
// 0xAA, then renders it with RenderChecked. Text or XmlLint then checks the page as a whole, which
// the searches for single pieces cannot do.
class Sections : public RenderFixture {
 protected:
  // A section record as the section builder writes it, then its colour
  // record and optionally a title-bar variant record.
  static void AddSection(RecordList& r, std::uint32_t flags, const std::string& title, std::uint16_t colourFlags = 1,
                         const std::uint8_t (&rgb)[3] = kRed, Variant v = {}, bool terminated = true) {
    std::string body(8, '\0');
    // The fixed part is 8 bytes: the flags, low byte first, then the font.
    for (int i = 0; i < 4; ++i) body[i] = static_cast<char>(flags >> (8 * i));
    for (int i = 0; i < 4; ++i) body[4 + i] = static_cast<char>(kFont[i]);
    // This flag puts one more word between the font and the title, so it has to be added before
    // the title.
    if ((flags & 0x4000000) != 0) body += RecordList::Word(0);
    body += title;
    // Without the NUL the title ends only where the record ends.
    if (terminated) body += '\0';
    r.add(0xFFAC, body);
    // The short form adds two bytes in front, so body offsets 2 and 10 are record offsets 4 and
    // 12.
    std::string variant(14, '\0');
    PutWord(variant, 2, v.type);
    PutWord(variant, 10, static_cast<std::uint16_t>(v.value));
    // The variant may stand on either side of the colour record, and the renderer must find it in
    // both places. With position 0 it is built but never added.
    if (v.position == 1) r.addShort(98, variant);
    std::string colour = RecordList::Word(colourFlags);
    colour += {static_cast<char>(rgb[0]), static_cast<char>(rgb[1]), static_cast<char>(rgb[2]), '\0'};
    r.addShort(210, colour);
    if (v.position == 2) r.addShort(98, variant);
  }
  // Renders `r` at hotspot depth `depth` and checks the document.
  std::string RenderChecked(RecordList& r, std::uint16_t depth = 1) {
    // The depth lives in the work state of the current context, so Prepare must have run first; a
    // later Prepare replaces the context and the depth with it.
    RunWork(context_.get())->section.hotspotDepth = depth;
    EXPECT_EQ(Render(r), 0);
    return Pending();
  }
  std::string Text(const std::string& html) {
    const std::string path = TempPath("sections.html");
    WriteFile(path, html);
    std::string out;
    EXPECT_EQ(Python(kIdsAndText, path, &out), 0) << out << "\n" << html;
    return out;
  }
  static bool Has(const std::string& html, const std::string& part) { return html.find(part) != std::string::npos; }

  // AddSection names this as a default argument before it is declared, which works because default
  // arguments in a class are compiled once the class is complete.
  static constexpr std::uint8_t kRed[3] = {0xff, 0, 0};
  static constexpr std::uint8_t kWhite[3] = {0xff, 0xff, 0xff};
};

// The style number sits in the top four bits of the flags, so Style(2) is 0x20000000.
constexpr std::uint32_t Style(std::uint32_t s) { return s << 28; }

TEST_F(Sections, TableStyledTitleBarStyles) {
  struct Case {
    std::uint32_t flags;
    Variant variant;
    const char* container;
    const char* header;
    const char* content;
  };
  // Without a variant the container's number is the style itself. The rows with type 128 all have
  // style 0 in their flags, so their numbers 7 to 10 come from the variant alone.
  const Case cases[] = {
      {Style(0), {}, "RTSection0", "border-width:1px 2px 2px 1px;\">", "padding:0px 0 2px 0; border-width:0px 0 2px 0;"},
      {Style(1), {}, "RTSection1", "dashed none; border-color:#ff0000; padding:0 0 1px 0; border-width:0 0 1px 0;\">",
       "dashed none; border-color:#ff0000; padding:0 0 1px 0; border-width:0 0 1px 0;margin-bottom:8px;"},
      {Style(3), {}, "RTSection3", "border-width:0 0 2px 0;\">", "border-width:0 0 2px 0;margin-bottom:8px;\" >"},
      {Style(4), {}, "RTSection4", "border-color: #ff0000; padding:0 0 1px 0; border-width:0 0 3px 0;\">",
       "border-color: #ff0000; padding:0 0 1px 0; border-width:0 0 3px 0;margin-bottom:8px;"},
      {Style(5), {}, "RTSection5", "double none; border-color:#ff0000; padding:0 0 1px 0; border-width:0 0 3px 0;\">",
       "double none; border-color:#ff0000; padding:0 0 1px 0; border-width:0 0 3px 0;margin-bottom:8px;"},
      {Style(6), {}, "RTSection6", " style=\"background-color:#ff0000;\">", "border-width:1px 0 1px 0;\" >"},
      {Style(0), {1, 128, 1}, "RTSection8", "&#x25BC;", "padding:0 0 2px 0; border-width:0 0 2px 0;"},
      {Style(0), {2, 128, 5}, "RTSection10", "class='sctnht'", "margin: 0px 0 3px 0;"},
      {Style(2), {2, 64, 1}, "RTSection2", "padding:0 0 1px 0; border-width:0 0 1px 0;\">", "margin-bottom:8px;"},
      {Style(0), {2, 128, 0}, "RTSection7", "linear-gradient(to right, #ff0000, #ffffff)", "margin:1px 50px 0px 0px;"},
      {Style(0), {2, 128, 2}, "RTSection9", "30px solid transparent", "border-width:0 0 2px 0;"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.container);
    Prepare("PlimLinksSections=Yes SectionsInCSS=Yes");
    WriteHead(kHtmlHead);
    RecordList r;
    r.text("before ");
    // Flag 0x2 starts the section expanded, which is why the content division must say
    // display:block.
    AddSection(r, k.flags | 0x2, "Title---Sub", 1, kRed, k.variant);
    r.text("inside");
    // The hotspot end closes the section, so the text after it must land outside both divisions.
    r.addShort(0xAA, "");
    r.text(" after");
    const std::string html = RenderChecked(r);
    EXPECT_TRUE(Has(html, std::string("<div class='") + k.container + "' id='sctn1'>")) << html;
    EXPECT_TRUE(Has(html, k.header)) << html;
    // Adding 9 skips the letters of "RTSection" and leaves the number: "RTSection10" gives the
    // class "sctnc10". Each container in the table must therefore begin with that word.
    EXPECT_TRUE(Has(html, std::string("<div class='sctnc") + (k.container + 9) + "' id='sctn1c' style=\"display:block;"))
        << html;
    EXPECT_TRUE(Has(html, k.content)) << html;
    EXPECT_TRUE(Has(html, "<div id='sctn1h' onclick=\"expandCollapseSection(1)\" class='sctnh-")) << html;
    EXPECT_TRUE(Has(html, "inside</div></div> after")) << html;
    const std::string text = Text(html);
    EXPECT_EQ(text.find("before "), 0u) << text;
    EXPECT_TRUE(Has(text, "inside after")) << text;
  }
}

TEST_F(Sections, SecondSectionNumbersTwoAndCollapsedStartsClosed) {
  // With PseudoJavaScript the header carries a class such as expandCollapseSection_1 in place of
  // the onclick attribute that the style test expects.
  Prepare("PlimLinksSections=Yes SectionsInCSS=Yes PseudoJavaScript=Yes");
  WriteHead(kHtmlHead);
  RecordList r;
  AddSection(r, Style(2) | 0x2, "One");
  r.text("first");
  r.addShort(0xAA, "");
  // Expanded and auto-collapse when read: starts collapsed.
  AddSection(r, Style(2) | 0x102, "Two", 0);
  r.text("second");
  r.addShort(0xAA, "");
  const std::string html = RenderChecked(r);
  EXPECT_TRUE(Has(html, "<div id='sctn1h' class='expandCollapseSection_1 sctnh-ff0000")) << html;
  // The second section has colour flags 0, so its class says 000000 although the record's bytes
  // are red.
  EXPECT_TRUE(Has(html, "<div id='sctn2h' class='expandCollapseSection_2 sctnh-000000" + std::to_string(kFontId) +
                            "'"))
      << html;
  EXPECT_TRUE(Has(html, "id='sctnc1c'") || Has(html, "id=\"sctnc1c\"")) << html;
  // The right-pointing triangle marks a closed section; an open one shows the downward triangle
  // &#x25BC;.
  EXPECT_TRUE(Has(html, "id=\"sctnc2c\">&#x25B6;</span>")) << html;
  EXPECT_TRUE(Has(html, "id='sctn2c' style=\"display:none;")) << html;
  const std::string text = Text(html);
  EXPECT_LT(text.find("Onefirst"), text.find("Twosecond")) << text;
}

TEST_F(Sections, StartStateAndHiddenTitle) {
  struct Case {
    const char* options;
    std::uint32_t flags;
    std::vector<std::string> present, absent;
  };
  const Case cases[] = {
      // Auto-collapse loses to ExpandAll=, and to the missing script.
      {"PlimLinksSections=Yes SectionsInCSS=Yes ExpandAll=Yes", Style(2) | 0x100, {"display:block;"},
       {"display:none", "&#x25B6;</span>"}},
      {"PlimLinksSections=Yes", Style(2) | 0x100, {"Hidden"}, {"display:none", "&#x25B6;</span>"}},
      {"PlimLinksSections=Yes SuppressSectionLines=Yes", Style(1),
       {"' >", "border-style:none; padding:0 0 2px 0; border-width:0;margin-bottom:8px;"}, {"dashed"}},
      // Hidden while expanded: without the script the title is a blank.
      {"PlimLinksSections=Yes", Style(2) | 0x4000, {"<span style=\"display:none;\" id=\"sctnt1c\">&nbsp;</span>"},
       {"Hidden"}},
  };
  // The pieces in present and absent are looked up anywhere in the page, so their order in a case
  // does not matter.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.options);
    Prepare(k.options);
    WriteHead(kHtmlHead);
    RecordList r;
    AddSection(r, k.flags, "Hidden");
    r.text("x");
    r.addShort(0xAA, "");
    const std::string html = RenderChecked(r);
    for (const std::string& part : k.present) EXPECT_TRUE(Has(html, part)) << part << "\n" << html;
    for (const std::string& part : k.absent) EXPECT_FALSE(Has(html, part)) << part << "\n" << html;
    // The text itself is not needed; the call makes the page pass the strict parse and the test
    // for repeated ids.
    Text(html);
  }
}

TEST_F(Sections, TabWidthFollowsTheTitle) {
  struct Case {
    std::size_t titleLength;
    const char* border;
  };
  // Titles of 3 and 16 letters share 1.9em while 60 letters give 3.0em, so the width has a lower
  // bound and grows only for longer titles.
  for (const Case k : {Case{60, "border-bottom: 3.0em solid"}, Case{16, "border-bottom: 1.9em solid"},
                       Case{3, "border-bottom: 1.9em solid"}}) {
    Prepare("PlimLinksSections=Yes SectionsInCSS=Yes");
    WriteHead(kHtmlHead);
    RecordList r;
    // Type 128 with value 2 is the variant drawn with a slanted tab, container RTSection9, whose
    // border this test measures.
    AddSection(r, Style(0), std::string(k.titleLength, 'w'), 1, kRed, Variant{2, 128, 2});
    r.text("x");
    r.addShort(0xAA, "");
    const std::string html = RenderChecked(r);
    EXPECT_TRUE(Has(html, k.border)) << k.titleLength << "\n" << html;
    Text(html);
  }
}

TEST_F(Sections, GradientTowardsTheContrast) {
  // The loop runs over pointers to the arrays, so the address can select the expected text below.
  // White runs to black and red runs to white, each towards the colour that stands out from it.
  for (const auto* rgb : {&kWhite, &kRed}) {
    Prepare("PlimLinksSections=Yes");
    WriteHead(kHtmlHead);
    RecordList r;
    AddSection(r, Style(0), "G", 1, *rgb, Variant{2, 128, 0});
    r.text("x");
    r.addShort(0xAA, "");
    const std::string html = RenderChecked(r);
    EXPECT_TRUE(Has(html, rgb == &kWhite ? " bgcolor='#ffffff' style=\"background:linear-gradient(to right, #ffffff, #000000);"
                                         : "  bgcolor='#ff0000' style=\"background:linear-gradient(to right, #ff0000, #ffffff);"))
        << html;
    Text(html);
  }
}

TEST_F(Sections, ReplyTitleParts) {
  struct Case {
    const char* title;
    const char* middle;  // the 53% cell's text
    const char* right;   // the 192-pixel cell's text
    std::uint32_t replyMode;
  };
  // The title is split at "---". The first part goes left, the second into the right cell and the
  // third into the middle, so "A---B---C" puts C before B on the page. Missing parts leave their
  // cells empty, and only the title with three parts sets the mode to 1.
  for (const Case k : {Case{"A---B---C", "C", "B", 1}, Case{"A---B", "", "B", 0}, Case{"A", "", "", 0}}) {
    SCOPED_TRACE(k.title);
    Prepare("PlimLinksSections=Yes SectionsInCSS=Yes");
    WriteHead(kHtmlHead);
    RecordList r;
    AddSection(r, Style(0), k.title, 1, kRed, Variant{2, 128, 3});
    r.text("x");
    r.addShort(0xAA, "");
    const std::string html = RenderChecked(r);
    EXPECT_TRUE(Has(html, "border-width:1px 1px 1px 0;'><span style=\"color:rgb(255,0,0); \">A</span></td>")) << html;
    EXPECT_TRUE(Has(html, std::string("font-family: sans-serif; '>") + k.middle + "</span></td><td width='192'")) << html;
    EXPECT_TRUE(Has(html, std::string("font-family: sans-serif; '>") + k.right + "</span></div>")) << html;
    // The mode is read from the work state after the run, which is possible because the context
    // lives until the next Prepare.
    EXPECT_EQ(RunWork(context_.get())->section.replyHeaderMode, k.replyMode);
    Text(html);
  }
}

TEST_F(Sections, ContainerReusesOnlyAnEmptyBlock) {
  struct Case {
    const char* options;
    const char* before;
    const char* expected;  // the pending output's start
  };
  // An open block with nothing in it is taken back and the container takes its place: of
  // "x<div><span>" only the x stays. A blank inside the span still counts as empty, but a block
  // that is already closed stays.
  const Case cases[] = {
      {"", "x<div><span>", "x<div class='RTSection2' id='sctn1'><div id='sctn1h' "},
      {"", "x<div class='c'><span></span></div>", "x<div class='c'><span></span></div><div class='RTSection2' id='sctn1'>"},
      {"UsePTags=Yes", "x<p class='c'><span> </span>", "x<div class='RTSection2' id='sctn1'><div id='sctn1h' "},
      // The first byte of the pending output is not searched.
      {"", "<div>", "<div><div class='RTSection2' id='sctn1'>"},
      // Text before the section is never erased.
      {"", "x<div>kept text</div>", "x<div>kept text</div><div class='RTSection2' id='sctn1'>"},
      {"", "x<div>kept<span></span>", "x<div>kept<span></span><div class='RTSection2' id='sctn1'>"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.before);
    // A fragment has no page head, so the markup given to WriteHead is directly what stands before
    // the section.
    Prepare(std::string("Generation=Fragment PlimLinksSections=Yes ") + k.options);
    WriteHead(k.before);
    RecordList r;
    AddSection(r, Style(2), "T");
    const std::string html = RenderChecked(r, 0);
    // Only the start is compared, because the section's own markup follows and differs in length.
    EXPECT_EQ(html.substr(0, std::string(k.expected).size()), k.expected) << html;
  }
}

// Leaving out PlimLinksSections selects this markup. Without SectionsInCSS a section is a static
// rule or the caller's texts; with it there are two divisions, of which one is hidden.
TEST_F(Sections, LegacyMarkup) {
  struct Case {
    const char* options;
    std::uint32_t flags;
    std::vector<std::string> parts;  // in order
    std::vector<std::string> absent;
  };
  const Case cases[] = {
      {"SectionIncludeTitle=yes", 0, {"<hr /><h3>Title</h3>", "inside"}, {}},
      {"", 0, {"<hr />", "inside"}, {"Title", "<h3>"}},
      // The caller's texts; the title only with SectionIncludeTitle=.
      {"SectionOpenTag=<b> SectionCloseTag=</b>", 0, {"<b></b>inside"}, {"Title"}},
      {"SectionOpenTag=<b> SectionCloseTag=</b> SectionIncludeTitle=Yes", 0, {"<b>Title</b>inside"}, {}},
      // Script-driven: the expand header shows while collapsed, the collapse
      // header and the content while expanded.
      {"SectionsInCSS=Yes",
       0x2,
       {"<div id=\"sctnt1c\" style=\"display:none;\">", "<a href=\"#\" onclick=\"expandCollapseSection(1)\">",
        "<h3><img src='/icons/expand.gif' alt='expand section' border='0'>\nTitle</h3></a></div>",
        "<div id=\"sctn1c\" style=\"display:block;\">", "/icons/collapse.gif", "Title</h3></a>\ninside</div>"},
       {}},
      {"SectionsInCSS=Yes PseudoJavaScript=Yes",
       0,
       {"<div id=\"sctnt1c\" style=\"display:block;\">", "class=\"expandCollapseSection_1\"",
        "<div id=\"sctn1c\" style=\"display:none;\">"},
       {}},
      // A caller's closing text: no second division, the first one shows.
      {"SectionsInCSS=Yes SectionCloseTag=</h3></a></div>",
       0x2,
       {"<div id=\"sctnt1c\" style=\"display:block;\">", "Title</h3></a></div>inside"},
       {"sctn1c"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.options);
    Prepare(k.options);
    WriteHead(kHtmlHead);
    RecordList r;
    AddSection(r, k.flags, "Title");
    r.text("inside");
    r.addShort(0xAA, "");
    r.text("after");
    const std::string html = RenderChecked(r, 0);
    std::size_t at = 0;
    // Each search starts behind the previous match, which proves the order. A missing part leaves
    // the position alone, so the parts after it are still tested.
    for (const std::string& part : k.parts) {
      const std::size_t found = html.find(part, at);
      EXPECT_NE(found, std::string::npos) << part << "\n" << html;
      if (found != std::string::npos) at = found + part.size();
    }
    for (const std::string& part : k.absent) EXPECT_FALSE(Has(html, part)) << part << "\n" << html;
    // Cases with the caller's own tags are left out of the strict parse, since such texts decide
    // themselves whether the page is balanced. "SectionIncludeTitle=" does not contain "Tag=", so
    // that case is parsed.
    if (std::string(k.options).find("Tag=") == std::string::npos) {
      EXPECT_TRUE(Has(Text(html), "insideafter"));
    }
  }
}

TEST_F(Sections, BadRecordsAreSkippedAndTagsClose) {
  for (const char* options : {"PlimLinksSections=Yes SectionsInCSS=Yes", "SectionsInCSS=Yes"}) {
    SCOPED_TRACE(options);
    Prepare(options);
    WriteHead(kHtmlHead);
    RecordList r;
    // The fixed part needs 8 bytes and this body has 4. The skipped record must not use up a
    // number, so the two sections below are 1 and 2 and "sctn3" never appears.
    r.add(0xFFAC, std::string(4, '\0'));  // shorter than its fixed part
    r.text("a");
    AddSection(r, Style(2) | 0x2, "", 1, kRed, {}, false);  // no title at all
    r.text("b");
    r.addShort(0xAA, "");
    AddSection(r, Style(2) | 0x2, "Cut", 1, kRed, {}, false);  // no NUL
    r.text("c");
    // No hotspot end: the run's end closes what is open.
    const std::string html = RenderChecked(r);
    EXPECT_FALSE(Has(html, "sctn3")) << html;
    const std::string text = Text(html);
    const std::size_t a = text.find('a'), b = text.find('b'), cut = text.find("Cut"), c = text.rfind('c');
    // npos is the largest value, so a missing a, b or Cut already breaks the chain of comparisons.
    // Only c, at the end, needs its own test.
    EXPECT_TRUE(a < b && b < cut && cut < c && c != std::string::npos) << text;
  }
}

// A formula title shows its value in the table-styled markup; the legacy
// markup writes the title as it is.
TEST_F(Sections, FormulaTitles) {
  for (const char* options : {"PlimLinksSections=Yes", "SectionIncludeTitle=Yes"}) {
    Prepare(options);
    WriteHead(kHtmlHead);
    RecordList r;
    // Flag 0x2000 marks the title as a formula. The same record is used for both markups, so only
    // the option decides whether the value or the source is shown.
    AddSection(r, Style(2) | 0x2000, "\"Total: \" + @Text(40 + 2)");
    r.text("x");
    r.addShort(0xAA, "");
    const std::string text = Text(RenderChecked(r));
    // The first letter tells the two options apart. The legacy case needs SectionIncludeTitle, as
    // it would otherwise write no title at all.
    EXPECT_NE(text.find(options[0] == 'P' ? "Total: 42" : "\"Total: \" + @Text(40 + 2)"), std::string::npos) << text;
  }
}

TEST_F(Sections, XhtmlIsWellFormed) {
  for (const char* options : {"SectionsInCSS=Yes", "PlimLinksSections=Yes SectionsInCSS=Yes"}) {
    SCOPED_TRACE(options);
    Prepare(options, "XHTML");
    WriteHead(kXhtmlHead);
    RecordList r;
    // The ampersand must be escaped for the page to be well-formed. The reply variant and the
    // hidden-title flag 0x4000 are combined with it to cover more of the markup in one page.
    AddSection(r, Style(0) | 0x4000, "T & U", 1, kRed, Variant{2, 128, 3});
    r.text("x");
    r.addShort(0xAA, "");
    XmlLint(RenderChecked(r));
  }
}

}  // namespace
}  // namespace vorta
