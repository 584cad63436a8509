// Headings, lists, sections, layers, pass-through spans and the end steps
// as record sequences of the import's chain.
#include <cstring>
#include <string>
#include <vector>

#include "htmlimport/context/import_chain.h"
#include "htmlimport/convert/convert_frame.h"
#include "htmlimport/styles/list_options.h"
#include "htmlimport/tables/table_markup.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "richtext/records/chain/core/signatures.h"
#include "tests/htmlimport/convert_structure_fixture.h"

namespace vorta {
namespace {

struct Sequence {
  const char* html;
  const char* css;
  const char* records;
};

class StructureTest : public test_support::ConvertStructureTest {
 protected:
  void ExpectSequences(const Sequence* cases, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      EXPECT_EQ(Import(cases[i].html, cases[i].css), cases[i].records) << cases[i].html;
      EXPECT_TRUE(Balanced()) << cases[i].html;
    }
  }
  // A frame for one step on the first element of the name.
  ConvertFrame FrameFor(const char* element) {
    ConvertFrame f;
    f.op = state_;
    f.context = &Context();
    f.node = Find(page_->parse.root, element);
    f.level = 1;
    f.work = session();
    return f;
  }
  // The chain a table builder leaves for a fresh cell: the cell record, the
  // cell's definition (id 7), its reference and an empty run, the insertion
  // point on the run.
  void FreshCellSkeleton() {
    std::uint8_t cell[24] = {0xA4, 24};
    AppendImportRecord(cell, SigTableCell, sizeof cell, &Context());
    PabDefinition pab = PabFromBytes(CurrentPabBytes(), kPabLengthFull);
    pab.Id = 7;
    pab.Length = kPabLengthFull;
    std::uint8_t bytes[kPabLengthFull];
    PabToBytes(pab, bytes);
    AppendImportRecord(bytes, SigPabDefinition, kPabLengthFull, &Context());
    const std::uint8_t reference[4] = {0x83, 4, 7, 0};
    AppendImportRecord(reference, SigPabReference, 4, &Context());
    AppendImportText("", 0, nullptr, nullptr, &Context());
    Context().tableLevel = 1;
  }
  std::uint8_t* CurrentPabBytes() { return state_->writer.currentPab; }
};

TEST_F(StructureTest, ListSequences) {
  const Sequence cases[] = {
      // Levels 1 to 4 without styles: bullet, circle, square, bullet.
      {"<body><ul><li>a<ul><li>b<ul><li>c<ul><li>d</li></ul></li></ul></li></ul></li></ul></body>", "",
       "P D2:disc R2 T\"a\" P D3:circle R3 T\"b\" P D4:square R4 T\"c\" P D5:disc R5 T\"d\""},
      // The first item goes on in the list's paragraph; the later ones start
      // their own under the same definition.
      {"<body><ul><li>a</li><li>b</li><li>c</li></ul></body>", "", "P D2:disc R2 T\"a\" P R2 T\"b\" P R2 T\"c\""},
      // The list takes numbers, its items the type letter.
      {"<body><ol type='a'><li>one</li><li>two</li></ol></body>", "",
       "P D2:decimal R2 T\"one\" D3:lower-alpha P R3 T\"two\""},
      {"<body><ol type='I'><li>one</li><li>two</li></ol></body>", "",
       "P D2:decimal R2 T\"one\" D3:upper-roman P R3 T\"two\""},
      // Check boxes by class (items through their list), and the empty
      // paragraph between two lists.
      {"<body><ul class='checked'><li>a</li><li>b</li></ul><ul class='unchecked'><li>c</li></ul></body>", "",
       "P D2:checked R2 T\"a\" P R2 T\"b\" P D3 R3 T\"\" P D4:unchecked R4 T\"c\""},
      // Check boxes by the marker images; an image naming none picks no
      // style ("disc" in its address): the level's circle stays.
      {"<body><ul><li>a</li><li style='list-style-image:url(/icons/vwicn200.gif)'>b</li>"
       "<li style='list-style-image:url(/icons/vwicn201.gif)'>c</li></ul></body>",
       "", "P D2:disc R2 T\"a\" D3:unchecked P R3 T\"b\" D4:checked P R4 T\"c\""},
      {"<body><ul><li>a</li><li style=\"list-style-image:url('data:image/gif;base64,R0lGODlhBwAHAIABAAAAAP///"
       "yH5BAEKAAEALAAAAAAHAAcAAAIMhG+hmhu9IAPuoVMAADs=')\">b</li></ul></body>",
       "", "P D2:disc R2 T\"a\" D3:unchecked P R3 T\"b\""},
      {"<body><ul><li>a<ul><li>b</li><li style='list-style-image:url(disc.gif)'>c</li></ul></li></ul></body>", "",
       "P D2:disc R2 T\"a\" P D3:circle R3 T\"b\" P R3 T\"c\""},
      // A type by CSS is read for an ordered list's items only.
      {"<body><ol><li>a</li><li style='list-style-type:upper-roman'>b</li></ol></body>", "",
       "P D2:decimal R2 T\"a\" D3:upper-roman P R3 T\"b\""},
      {"<body><ul><li>a</li><li style='list-style-type:upper-roman'>b</li></ul></body>", "",
       "P D2:disc R2 T\"a\" P R2 T\"b\""},
      {"<body><ul class='lst'><li>a</li></ul></body>", ".lst { list-style-type: circle }", "P D2:circle R2 T\"a\""},
      // A tabbed table's label list, in either case, writes nothing.
      {"<body><ul class='RTTabUL'><li>tab</li></ul><ul class='rttabul'><li>tab</li></ul>x</body>", "", "T\"x\""},
      // After the outermost list: text goes on in a plain paragraph; a
      // block opens its own.
      {"<body><p>x</p><ul><li>a</li></ul>tail</body>", "", "T\"x\" P D2:disc R2 T\"a\" P D3 R3 T\"tail\""},
      {"<body><p>x</p><ul><li>a</li></ul><p>y</p></body>", "", "T\"x\" P D2:disc R2 T\"a\" P D3 R3 T\"y\""},
      // Text after a nested list inside an item: a paragraph without a list
      // type (numbers included) at the nested level's indentation.
      {"<body><ul><li>a<ul><li>b</li></ul>more</li></ul></body>", "",
       "P D2:disc R2 T\"a\" P D3:circle R3 T\"b\" P D4 R4 T\"more\""},
      {"<body><ol><li>a<ul><li>b</li></ul>more</li></ol></body>", "",
       "P D2:decimal R2 T\"a\" P D3:circle R3 T\"b\" P D4 R4 T\"more\""},
      // The next item after a nested list continues the paragraph the
      // list end opened, with the type of its own level.
      {"<body><ul><li>a<ul><li>b</li></ul></li><li>c</li></ul></body>", "",
       "P D2:disc R2 T\"a\" P D3:circle R3 T\"b\" P D4:disc R4 T\"c\""},
      {"<body><ul><li>1<ul><li>2<ul><li>3</li></ul></li><li>2b</li></ul></li><li>1b</li></ul></body>", "",
       "P D2:disc R2 T\"1\" P D3:circle R3 T\"2\" P D4:square R4 T\"3\" P D5:circle R5 T\"2b\" P D6:disc R6 T\"1b\""},
  };
  ExpectSequences(cases, std::size(cases));
}

TEST_F(StructureTest, ListMarginsAndSpacing) {
  struct Case {
    const char* html;
    std::uint16_t left, offset, firstOffset, percent, below;
  } cases[] = {
      // 10% and 5%: both percentage options carry 15.
      {"<body><ul style='margin-left:10%;padding-left:5%'><li>x</li></ul></body>", 1803, 0, 0, 15, 0},
      // Half an inch: past the level's quarter inch it loses 0.13.
      {"<body><ul style='margin-left:0.5in'><li>x</li></ul></body>", 1972, 1972, 1972, 0, 0},
      {"<body><ul style='margin-left:0.1in'><li>x</li></ul></body>", 1584, 1584, 1584, 0, 0},
      // No margin: 0.25 per enclosing list plus 1.25 inches.
      {"<body><ul><li>x</li></ul></body>", 1800, 1800, 1800, 0, 0},
      // The list as its parent's last child counts the parent's spacing;
      // "normal" line height is no spacing.
      {"<body><div style='margin-bottom:0.5em'><ul style='line-height:normal'><li>x</li></ul></div></body>", 1800,
       1800, 1800, 0, 1},
      {"<body><ul style='margin-bottom:1.5em'><li>x</li></ul></body>", 1800, 1800, 1800, 0, 2},
  };
  for (const Case& c : cases) {
    Import(c.html);
    const std::vector<PabDefinition> d = Definitions();
    ASSERT_FALSE(d.empty()) << c.html;
    EXPECT_EQ(d[0].LeftMargin, c.left) << c.html;
    EXPECT_EQ(d[0].LeftMarginOffset, c.offset) << c.html;
    EXPECT_EQ(d[0].FirstLeftMarginOffset, c.firstOffset) << c.html;
    EXPECT_EQ(d[0].LeftMarginPercent, c.percent) << c.html;
    EXPECT_EQ(d[0].FirstLeftMarginPercent, c.percent) << c.html;
    EXPECT_EQ(d[0].Below, c.below) << c.html;
  }
  // Inside one enclosing list outside tables: all margins 1.5 inches.
  Import("<body><ul><li>a<ul><li>b</li></ul></li></ul></body>");
  const std::vector<PabDefinition> d = Definitions();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[1].LeftMargin, 2160);
  EXPECT_EQ(d[1].LeftMarginOffset, 2160);
}

TEST_F(StructureTest, EnclosingListWordsAfterAListEnds) {
  struct Case {
    const char* html;
    const char* css;
    const char* ended;  // the name of the list that ended, the innermost
    std::uint16_t level;
    const char* word;
  } cases[] = {
      {"<ul style='list-style-type:square'><li>a<ol><li>b</li></ol>more</li></ul>", "", "ol", 2, "+SQUARE_LIST"},
      {"<ul><li>a<ul><li>b<ul><li>c</li></ul></li></ul></li></ul>", "", "ul", 3, "+SQUARE_LIST"},
      {"<ul><li>a<ul><li>b</li></ul>more</li></ul>", "", "ul", 2, "+CIRCLE_LIST"},
      {"<ol><li>a<ul><li>b</li></ul></li></ol>", "", "ul", 2, "+NUMBERED_LIST"},
      {"<ol type='a'><li>a<ul><li>b</li></ul></li></ol>", "", "ul", 2, "+LOWER_ALPHA_LIST"},
      {"<ol class='x'><li>a<ul><li>b</li></ul></li></ol>", ".x { list-style-type: none }", "ul", 2,
       "+UPPER_ALPHA_LIST"},
      {"<ul class='checked'><li>a<ul><li>b</li></ul></li></ul>", "", "ul", 2, "+CHECKED_LIST"},
      {"<ul><li class='unchecked'>a<ul><li>b</li></ul></li></ul>", "", "ul", 2, "+UNCHECKED_LIST"},
      {"<ul style=\"list-style-image:url('/icons/vwicn201.gif')\"><li>a<ul><li>b</li></ul></li></ul>", "", "ul",
       2, "+CHECKED_LIST"},
  };
  for (const Case& c : cases) {
    Import(std::string("<body>") + c.html + "</body>", c.css);
    HtmlNode* root = page_->parse.root;
    HtmlNode* ended = nullptr;
    for (int i = 0; HtmlNode* n = Find(root, c.ended, i); ++i) ended = n;
    ASSERT_NE(ended, nullptr) << c.html;
    HtmlNode* enclosing = FindAncestorNamed(ended, "ol", "ul");
    ASSERT_NE(enclosing, nullptr) << c.html;
    const char* word = EnclosingListWord(&Context(), enclosing, ended, c.level);
    EXPECT_STREQ(word, c.word) << c.html;
  }
}

TEST_F(StructureTest, ListInAFreshCellTakesOverTheCellsParagraph) {
  page_ = Page("<table><tr><td><ul><li>a</li><li>b</li></ul></td></tr></table>");
  FreshCellSkeleton();
  ConvertFrame f = FrameFor("ul");
  ASSERT_NE(f.node, nullptr);
  ConvertHtmlTree(state_, &Context(), f.node, 4);
  // The cell's definition becomes the list's (same id, now a list); the
  // first item's text follows its reference, the second item starts its
  // own paragraph, and the cell's empty run is left at the end.
  EXPECT_EQ(Brief(), "A4 D7:disc R7 T\"a\" P R7 T\"b\" T\"\"");
  EXPECT_TRUE(Balanced());
}

TEST_F(StructureTest, HeadingSequences) {
  const Sequence cases[] = {
      // A heading followed by a p writes no follow-on paragraph; by text,
      // one under the definition in force before the heading.
      {"<body><p>a</p><h2>Head</h2><p>b</p></body>", "", "T\"a\" P D2 R2 T\"Head\" P D3 R3 T\"b\""},
      {"<body><p>a</p><h2>Head</h2>b</body>", "", "T\"a\" P D2 R2 T\"Head\" P R1 T\"b\""},
      // Followed by a ul: the follow-on paragraph, then the list's own.
      {"<body><h3>A</h3><ul><li>x</li></ul></body>", "", "P D2 R2 T\"A\" P R1 T\"\" P D3:disc R3 T\"x\""},
      // Adjacent headings: after the second, the id before the first.
      {"<body><h1>A</h1><h2>B</h2>text</body>", "", "P D2 R2 T\"A\" P D3 R3 T\"B\" P R1 T\"text\""},
      {"<body><h1>A</h1><h2>B</h2>text</body>", "p { color: red }", "P D2 R2 T\"A\" P D3 R3 T\"B\" P R1 T\"text\""},
  };
  ExpectSequences(cases, std::size(cases));
}

TEST_F(StructureTest, HeadingSizes) {
  struct Case {
    std::uint8_t givenSize;  // the H2Fmt= font's size; 0 none given
    const char* css;
    const char* text;  // the heading text's run
  } cases[] = {
      {16, "", "T(1,1,0,16)\"B\""},  // the import's default H2Fmt=
      {0, "", "T(1,1,0,16)\"B\""},   // none: the default table
      {14, "", "T(1,1,0,14)\"B\""},  // a usable one gives its own size
      {65, "", "T(1,1,0,16)\"B\""},  // above 64: not usable
      {0, "p { color: red }", "T(1,1,0,16)\"B\""},
  };
  for (const Case& c : cases) {
    FreeRuleStore();
    Reset();
    Context().headingFonts[1] = FontId{0, kAttrBold, 0, c.givenSize};
    if (c.css[0] != '\0') ParseCssText(&Context(), nullptr, c.css, static_cast<std::uint32_t>(std::strlen(c.css)));
    const test_support::Records r = Convert("<body><h2>B</h2>after</body>");
    ASSERT_EQ(r.size(), 7u) << c.givenSize;
    EXPECT_EQ(r[3], c.text) << c.givenSize << c.css;
    // Nothing of the heading's font outlives it.
    EXPECT_EQ(r[6], "T(1,0,0,10)\"after\"") << c.givenSize << c.css;
    EXPECT_EQ(Context().headingPtSize, 0u);
    EXPECT_EQ(Context().fixedFontMode, 0u);
    EXPECT_EQ(Context().headingFontSaved, 0u);
  }
}

TEST_F(StructureTest, HeadingEndRevertsTheFontWithStyleSheets) {
  ParseCssText(&Context(), nullptr, "p{color:red}", 12);
  page_ = Page("<body><h2>B</h2></body>");
  for (const std::uint8_t attributes : {std::uint8_t{0}, kAttrBold}) {
    WriteFontId(item_->state->defaultText + 4, FontId{1, attributes, 0, 10});
    ConvertFrame f = FrameFor("h2");
    ConvertHeadingStart(f);
    EXPECT_STREQ(f.heading.revert, attributes == 0 ? "10pt -BOLD" : "10pt ");
    EXPECT_EQ(Context().headingPtSize, 16u);
    WriteFontId(item_->state->defaultText + 4, FontId{1, kAttrBold, 0, 16});
    ConvertHeadingEnd(f);
    EXPECT_EQ(ReadFontId(item_->state->defaultText + 4), (FontId{1, attributes, 0, 10}));
  }
}

TEST_F(StructureTest, HeadingFirstInACell) {
  // The skeleton definition gives way to the heading's own, with the
  // reference and run that named it.
  page_ = Page("<table><tr><td><h2>A</h2></td></tr></table>");
  FreshCellSkeleton();
  ConvertFrame f = FrameFor("h2");
  ConvertHtmlTree(state_, &Context(), f.node, 4);
  EXPECT_EQ(Brief(), "A4 P D8 R8 T\"A\"");
  // Text already in the cell: the heading's spacing goes into the cell's
  // definition and its text follows in the heading's font.
  Reset();
  page_ = Page("<table><tr><td><h2>A</h2></td></tr></table>");
  FreshCellSkeleton();
  AppendImportText("x", 1, nullptr, nullptr, &Context());
  f = FrameFor("h2");
  ConvertHtmlTree(state_, &Context(), f.node, 4);
  EXPECT_EQ(Brief(), "A4 D7 R7 T\"x\" T\"A\"");
  EXPECT_EQ(Summary().back(), "T(1,1,0,16)\"A\"");
}

TEST_F(StructureTest, Sections) {
  const std::string header =
      "<div id='sctn1h' class='sctnh-c0c0c01'><span style='color:#c0c0c0;'>\xE2\x96\xBC</span>Title</div>";
  struct Case {
    std::string html;
    std::uint32_t style;  // the section record's border style
    std::uint32_t rgb;    // the border colour record's red, green and blue
  } cases[] = {
      // "RTSection" and a digit: the numbered style; the title colour.
      {"<div class='RTSection3' id='sctn1'>" + header + "<div class='sctnc3'>content</div></div>", 3, 0xC0C0C0},
      // The colour of a gradient cell, with or without a space before the
      // next colour.
      {"<div class='RTSection7' id='sctn1'><div id='sctn1h' class='sctnh-0000001'><table class='RTSection7'><tr>"
       "<td style='background:linear-gradient(to right, #102030, #ffffff)'>\xE2\x96\xBCTitle</td></tr></table>"
       "</div><div class='sctnc7'>content</div></div>",
       7, 0x302010},
      {"<div class='RTSection7' id='sctn1'><div id='sctn1h' class='sctnh-0000001'><table class='RTSection7'><tr>"
       "<td style='background:linear-gradient(to right, #c0c0c0 , #ffffff)'>\xE2\x96\xBCTitle</td></tr></table>"
       "</div><div class='sctnc7'>content</div></div>",
       7, 0xC0C0C0},
      // No colour anywhere: teal.
      {"<div class='RTSection1' id='sctn1'><div id='sctn1h' class='sctnh-0000001'>\xE2\x96\xBCTitle</div>"
       "<div class='sctnc1'>content</div></div>",
       1, 0x808000},
      // The content part's border colour.
      {"<div class='RTSection2' id='sctn1'><div id='sctn1h' class='sctnh-0000001'>\xE2\x96\xBCTitle</div>"
       "<div class='sctnc2' style='border-color:#ff0000'>content</div></div>",
       2, 0x0000FF},
      // Quotes in the class cannot add options of their own.
      {"<div class=\"RTSection4' BorderColor='#00ff00\" id='sctn1'>" + header + "<div class='sctnc4'>c</div></div>",
       4, 0xC0C0C0},
  };
  for (const Case& c : cases) {
    Import("<body>" + c.html + "after</body>");
    const RecordNode* section = nullptr;
    const RecordNode* colour = nullptr;
    for (const RecordNode* n = Context().chainHead; n != nullptr; n = n->next) {
      if (n->signature == 0xFFAC && section == nullptr) section = n;
      if (n->signature == 0xD2 && section != nullptr && colour == nullptr) colour = n;
    }
    ASSERT_NE(section, nullptr) << c.html;
    ASSERT_NE(colour, nullptr) << c.html;
    EXPECT_EQ((GetU32(section->data, 4) >> 28) & 7u, c.style) << c.html;
    EXPECT_EQ(colour->data[4] | (colour->data[5] << 8) | (colour->data[6] << 16), static_cast<int>(c.rgb)) << c.html;
    EXPECT_TRUE(Balanced()) << c.html << "\n" << Brief();
    // The content lies between the section's head and its hotspot end.
    const std::string brief = Brief();
    EXPECT_LT(brief.find("EFFAC"), brief.find("T\"c")) << brief;
    EXPECT_LT(brief.find("T\"c"), brief.find("h EAE")) << brief;
  }
}

TEST_F(StructureTest, SectionEndsCloseOnlyWhatTheirStartsOpened) {
  const Sequence cases[] = {
      // An "RTSection" div that is no section closes nothing.
      {"<body><div class='RTSection1'>plain</div>after</body>", "", "D2 R2 T\"plain\" T\"after\""},
  };
  ExpectSequences(cases, std::size(cases));
}

TEST_F(StructureTest, LayersAndPassThroughSpans) {
  const Sequence cases[] = {
      // A hidden positioned div: no layer, its content in the text around it.
      {"<body><div style='position:absolute;left:10px;visibility:hidden'>in</div>out</body>", "",
       "T\"in\" P D2 R2 T\"out\""},
      {"<body><div style='position:absolute;left:10px'>in</div>out</body>", "",
       "B6C 6C 6B 6A P D1 R1 T\"\" E6C T\"in\" P D2 R2 T\"out\""},
      // Nested pass-through spans: one begin and one end, at the outer span.
      {"<body><span class='ZovudOvivozerOVUZ'>a<span class='ZovudOvivozerOVUZ'>b</span>c</span>d</body>", "",
       "< T\"a\" T\"b\" T\"c\" > T\"d\""},
      // Inside a span without a class: the end is the pass-through's own.
      {"<body><span>x<span class='ZovudOvivozerOVUZ'>a</span>y</span></body>", "", "T\"x\" < T\"a\" > T\"y\""},
      // An inner pass-through span inside another classed span ends the
      // pass-through there; the outer end writes nothing more.
      {"<body><span class='ZovudOvivozerOVUZ'>a<span class='x'><span class='ZovudOvivozerOVUZ'>b</span>c</span>d"
       "</span>e</body>",
       "", "< T\"a\" T\"b\" > T\"c\" T\"d\" T\"e\""},
      // Another class, or the marker in another case: plain text.
      {"<body><span class='zovudovivozerovuz'>a</span></body>", "", "T\"a\""},
  };
  ExpectSequences(cases, std::size(cases));
}

TEST_F(StructureTest, EndSteps) {
  const Sequence cases[] = {
      // A definition list: a line break at its start and its end.
      {"<body><dl><dt>t</dt></dl>x</body>", "", "T\"\\x00\" T\"t\" T\"\\x00\" T\"x\""},
      // An abbreviation's pop-up closes at its end; one without a title
      // opened none and closes none.
      {"<body>x<abbr title='A&nbsp;B'>ab</abbr><acronym>no</acronym></body>", "",
       "T\"x\" BFFAD H T\"ab\" h EAE T\"no\""},
  };
  ExpectSequences(cases, std::size(cases));

  // A link end closes the hotspot its anchor opened, with an empty run
  // after it; the link's colour text goes either way.
  for (const std::uint32_t open : {1u, 0u}) {
    Reset();
    page_ = Page("<body><a href='x'>t</a></body>");
    Context().hotspotOpen = open;
    Context().suppressAnchorText = 1;
    std::strcpy(Context().fontColourText, "red");
    ConvertFrame f = FrameFor("a");
    ConvertLinkEnd(f);
    EXPECT_EQ(Brief(), open != 0 ? "h EAE T\"\"" : "");
    EXPECT_EQ(Context().hotspotOpen, 0u);
    EXPECT_EQ(Context().suppressAnchorText, 0u);
    EXPECT_STREQ(Context().fontColourText, "");
  }
  // The head's end leaves the head.
  Reset();
  page_ = Page("<html><head><title>t</title></head><body>x</body></html>");
  Context().inHead = 1;
  ConvertFrame f = FrameFor("head");
  ConvertHeadEnd(f);
  EXPECT_EQ(Context().inHead, 0u);
}

TEST_F(StructureTest, BadInputStaysBalanced) {
  std::string deep = "<body>";
  for (int i = 0; i < 400; ++i) deep += "<ul><li>x";
  deep += "</body>";
  std::string deepHeadings = "<body>";
  for (int i = 0; i < 300; ++i) deepHeadings += "<h1><ol><li><h2>y";
  deepHeadings += "</body>";
  const std::string pages[] = {
      deep,
      deepHeadings,
      // Sections with missing parts: no title text, no content part, no
      // style number.
      "<body><div class='RTSection1'><div class='sctnh-'>\xE2\x96\xBC</div></div>x</body>",
      "<body><div class='RTSection'><div id='h' class='sctnh-0000001'>\xE2\x96\xBCT</div></div>x</body>",
      "<body><div class='RTSection2'><div class='sctnh-0000001'>\xE2\x96\xBCT</div><div class='sctnc2'>"
      "<div class='RTSection3'><div class='sctnh-0000001'>\xE2\x96\xBCInner</div>deep</div></div></div></body>",
      // Pass-through spans left open, or ending inside other spans.
      "<body><span class='ZovudOvivozerOVUZ'>a<span class='ZovudOvivozerOVUZ'>b<span>c</body>",
      "<body><span class='ZovudOvivozerOVUZ'>a</span></span></span>b<span class='ZovudOvivozerOVUZ'>c</body>",
      // Lists and headings in cells, list ends without a list start.
      "<body><table><tr><td><h1>a</h1><ul><li>b</li></ul></td><td><ol><li>c<ul><li>d</li></ul></li></ol></td></tr>"
      "</table></body>",
      "<body></ul></ol><li>stray</li><ul class='RTTabUL'><li><ul><li>in</li></ul></li></ul>after</body>",
      // Bordered blocks and headings; a heading first in a cell once
      // definitions are indexed.
      "<body><p style='border-top:2px solid red'>x</p><h2 style='border:1px solid'>y</h2></body>",
      "<body><h2>><td><h3>c<table><td></body>",
      "<body><p style='margin-left:1in;text-align:center'>a</p><table><tr><td><h2>A</h2></td><td><h3 style='border:thin solid'>B</h3></td></tr></table></body>",
  };
  for (const std::string& page : pages) {
    Import(page);
    EXPECT_TRUE(Balanced()) << page << "\n" << Brief().substr(0, 400);
    EXPECT_TRUE(Readable()) << page << "\n" << Brief().substr(0, 400);
    EXPECT_TRUE(IndexInChain()) << page;
    EXPECT_EQ(Context().listLevel, 0u) << page;
    EXPECT_EQ(Context().inPassthru, 0u) << page;
    EXPECT_EQ(Context().headingPtSize, 0u) << page;
  }
}

}  // namespace
}  // namespace vorta
