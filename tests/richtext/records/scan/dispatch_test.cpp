// Record-run dispatch with element recognition over fixture chains: the
// targets each definition names, as the recorded processor calls show them
// ("<x" start at x, "x" processed, ">x" end at x).
#include <iterator>

#include "tests/richtext/records/walk_fixture.h"

namespace vorta::walktest {
namespace {

constexpr std::uint16_t SigDoclinkRec = 0xFF92;

class DispatchTest : public WalkTest {};

TEST_F(DispatchTest, EveryTextRunIsATargetOfItsOwn) {
  Chain c;
  c.Add("d", PabDef(1)).Add("t1", TextRun("Hello")).Add("p", Para()).Add("r", PabRef(1)).Add("t2", TextRun("World"));
  EXPECT_EQ(Walk(c, "Text *"), "<t1 t1 >t1 <t2 t2 >t2");
  EXPECT_EQ(Walk(c, "Everything"), "<d d t1 p r t2 >end");
}

// Three tables; the second is nested in the first.
Chain NestedTables() {
  Chain c;
  c.Add("t0", TextRun("before"))
      .Add("tb1", TableBegin())
      .Add("c00", Cell(0, 0))
      .Add("x1", TextRun("a"))
      .Add("tb2", TableBegin())
      .Add("n00", Cell(0, 0))
      .Add("x2", TextRun("inner"))
      .Add("te2", TableEnd())
      .Add("c01", Cell(0, 1))
      .Add("x3", TextRun("b"))
      .Add("te1", TableEnd())
      .Add("tb3", TableBegin())
      .Add("c3", Cell(0, 0))
      .Add("x4", TextRun("c"))
      .Add("te3", TableEnd())
      .Add("t9", TextRun("after"));
  return c;
}

TEST_F(DispatchTest, TablesCountInRecordOrderAndNestedOnesDoNotEndTheirHolder) {
  const Chain c = NestedTables();
  EXPECT_EQ(Walk(c, "Table 1"), "<tb1 tb1 c00 x1 tb2 n00 x2 te2 c01 x3 te1 >te1");
  EXPECT_EQ(Walk(c, "Table 2"), "<tb2 tb2 n00 x2 te2 >te2");
  EXPECT_TRUE(stopped_);  // one element named: no record after it is dispatched
  EXPECT_EQ(Walk(c, "Table 3"), "<tb3 tb3 c3 x4 te3 >te3");
  EXPECT_EQ(Walk(c, "Table *"), "<tb1 tb1 c00 x1 tb2 n00 x2 te2 c01 x3 te1 >te1 <tb3 tb3 c3 x4 te3 >te3");
  EXPECT_FALSE(stopped_);
}

TEST_F(DispatchTest, TheTableBeginAfterItsExtensionCountsNoSecondTable) {
  Chain c;
  c.Add("e1", TableExt("Prices"))
      .Add("tb1", TableBegin())
      .Add("c1", Cell(0, 0))
      .Add("x1", TextRun("a"))
      .Add("te1", TableEnd())
      .Add("e2", TableExt())
      .Add("tb2", TableBegin(SigTableBegin2))
      .Add("c2", Cell(0, 0, SigTableCell2))
      .Add("x2", TextRun("b"))
      .Add("te2", TableEnd(SigTableEnd2));
  EXPECT_EQ(Walk(c, "Table 2"), "<e2 e2 tb2 c2 x2 te2 >te2");
  EXPECT_EQ(Walk(c, "Table Name 'Prices'"), "<e1 e1 tb1 c1 x1 te1 >te1");
  EXPECT_EQ(Walk(c, "Table Name 'prices'"), "");  // names compare exactly
}

Chain Grid() {
  Chain c;
  c.Add("tb", TableBegin());
  const char* texts[] = {"a", "b", "c", "d", "e", "f", "g", "h"};
  int i = 0;
  auto cell = [&](std::uint8_t r, std::uint8_t col) {
    c.Add("r" + std::to_string(r) + "c" + std::to_string(col), Cell(r, col));
    c.Add(texts[i], TextRun(texts[i]));
    ++i;
  };
  cell(0, 0);
  cell(0, 1);
  cell(0, 2);
  cell(1, 0);
  cell(1, 1);
  cell(1, 2);
  cell(1, 3);
  cell(2, 0);
  c.Add("te", TableEnd());
  return c;
}

TEST_F(DispatchTest, RowsAndColumns) {
  const Chain c = Grid();
  // Row 2 begins at the first cell of row byte 1 and ends at the next cell
  // of column byte 0, which is not part of it.
  EXPECT_EQ(Walk(c, "Table 1; Row 2"), "<r1c0 r1c0 d r1c1 e r1c2 f r1c3 g >r2c0");
  EXPECT_EQ(Walk(c, "Table 1", "Row 2"), "<r1c0 r1c0 d r1c1 e r1c2 f r1c3 g >r2c0");
  // The last row ends at the table end.
  EXPECT_EQ(Walk(c, "Table 1; Row 3"), "<r2c0 r2c0 h >te");
  // Cells that do not match Column 3 step the chain back to Row 2.
  EXPECT_EQ(Walk(c, "Table 1; Row 2; Column 3"), "<r1c2 r1c2 f >r1c3");
  // A cell that ends one column starts the next at once.
  EXPECT_EQ(Walk(c, "Table 1; Row 2; Column *"),
            "<r1c0 r1c0 d >r1c1 <r1c1 r1c1 e >r1c2 <r1c2 r1c2 f >r1c3 <r1c3 r1c3 g >r2c0");
}

Chain TableBetweenText() {
  Chain c;
  c.Add("d", PabDef(1))
      .Add("t1", TextRun("one"))
      .Add("tb", TableBegin())
      .Add("c", Cell(0, 0))
      .Add("x", TextRun("in"))
      .Add("te", TableEnd())
      .Add("p", Para())
      .Add("r", PabRef(1))
      .Add("t2", TextRun("two"));
  return c;
}

TEST_F(DispatchTest, BeforeAndAfter) {
  const Chain c = TableBetweenText();
  // Up to the table's first record, which is not processed, and not again.
  EXPECT_EQ(Walk(c, "Before Table 1"), "<d d t1 >tb");
  // From the record after the table's end.
  EXPECT_EQ(Walk(c, "After Table 1"), "<p p r t2 >end");
  EXPECT_EQ(Walk(c, "Starts With Table 1"), "<tb tb c x te p r t2 >end");
  EXPECT_EQ(Walk(c, "Ends With Table 1"), "<d d t1 tb c x te >te");
  // Nothing lies before the first paragraph.
  EXPECT_EQ(Walk(c, "Before Paragraph 1"), "");
  EXPECT_EQ(Walk(c, "Before Paragraph 2"), "<d d t1 tb c x te >p");
}

TEST_F(DispatchTest, AfterAndEndsWithFollowTheMatchedElementOnly) {
  const Chain nested = NestedTables();
  // A table nested in table 1 neither ends it nor is counted in its place.
  EXPECT_EQ(Walk(nested, "After Table 1"), "<tb3 tb3 c3 x4 te3 t9 >end");
  EXPECT_EQ(Walk(nested, "Ends With Table 1"), "<t0 t0 tb1 c00 x1 tb2 n00 x2 te2 c01 x3 te1 >te1");
  Chain paragraphs;
  paragraphs.Add("d", PabDef(1))
      .Add("a", TextRun("first"))
      .Add("p1", Para())
      .Add("b", TextRun("second"))
      .Add("p2", Para())
      .Add("c", TextRun("third"))
      .Add("p3", Para())
      .Add("e", TextRun("fourth"));
  EXPECT_EQ(Walk(paragraphs, "After Paragraph 1"), "<p1 p1 b p2 c p3 e >end");
  EXPECT_EQ(Walk(paragraphs, "After Paragraph 3"), "<p3 p3 e >end");
  EXPECT_EQ(Walk(paragraphs, "Ends With Paragraph 1"), "<d d a >p1");
  EXPECT_EQ(Walk(paragraphs, "Ends With Paragraph 3"), "<d d a p1 b p2 c >p3");
}

TEST_F(DispatchTest, OutsideLeavesOutWholeElements) {
  Chain links;
  links.Add("t1", TextRun("a"))
      .Add("d1", Rec(SigDoclinkRec, 16))
      .Add("d2", Rec(SigDoclinkRec, 16))
      .Add("t2", TextRun("b"))
      .Add("d3", Rec(SigDoclinkRec, 16))
      .Add("t3", TextRun("c"));
  EXPECT_EQ(Walk(links, "Outside Doclink *"), "<t1 t1 >d1 <t2 t2 >d3 <t3 t3 >end");
  Chain three;
  three.Add("t1", TextRun("a"))
      .Add("d1", Rec(SigDoclinkRec, 16))
      .Add("d2", Rec(SigDoclinkRec, 16))
      .Add("d3", Rec(SigDoclinkRec, 16))
      .Add("t2", TextRun("b"));
  EXPECT_EQ(Walk(three, "Outside Doclink *"), "<t1 t1 >d1 <t2 t2 >end");
  Chain buttons;
  buttons.Add("t1", TextRun("a"))
      .Add("hb", Hotspot(3))
      .Add("bt", TextRun("OK"))
      .Add("he", HotspotEnd())
      .Add("t2", TextRun("b"))
      .Add("hb2", Hotspot(3))
      .Add("bt2", TextRun("Cancel"))
      .Add("he2", HotspotEnd())
      .Add("hb3", Hotspot(3))
      .Add("bt3", TextRun("Help"))
      .Add("he3", HotspotEnd())
      .Add("t3", TextRun("c"));
  // The button's text and end stay out, and so does a button right after it.
  EXPECT_EQ(Walk(buttons, "Outside Button *"), "<t1 t1 >hb <t2 t2 >hb2 <t3 t3 >end");
}

Chain SectionChain(std::uint16_t type) {
  Chain c;
  c.Add("t0", TextRun("title"))
      .Add("hs", Hotspot(type))
      .Add("bar", Rec(SigSectionBar, 8))
      .Add("t1", TextRun("one"))
      .Add("t2", TextRun("two"))
      .Add("he", HotspotEnd())
      .Add("t3", TextRun("after"));
  return c;
}

TEST_F(DispatchTest, InsideASectionIsItsContent) {
  for (std::uint16_t type : {7, 12, 13}) {
    const Chain c = SectionChain(type);
    EXPECT_EQ(Walk(c, "Inside Section 1"), "<t1 t1 t2 >he") << type;
    EXPECT_EQ(Walk(c, "Section 1"), "<hs hs bar t1 t2 he >he") << type;
  }
  EXPECT_EQ(Walk(SectionChain(3), "Section *"), "");
}

TEST_F(DispatchTest, HotspotKindsByTypeAndFlags) {
  struct Case {
    const char* kind;
    std::uint16_t type;
    std::uint32_t flags;
    bool match;
  };
  const Case cases[] = {
      {"Hotspot", 9, 0, true},          {"Button", 3, 0, true},          {"Button", 2, 0, false},
      {"File", 4, 0, true},             {"Subform", 14, 0, true},        {"Popup", 1, 0, true},
      {"Popup", 22, 0, true},           {"Popup", 1, 0x40000, false},    {"ComputedText", 1, 0x40000, true},
      {"ComputedText", 1, 0, false},    {"Hyperlink", 11, 0, true},      {"Hyperlink", 32, 0, true},
      {"URLLink", 11, 0x1000, true},    {"URLLink", 11, 0, false},       {"ActionHotspot", 2, 0x10, true},
      {"ActionHotspot", 2, 0x100, true}, {"ActionHotspot", 2, 0, false}, {"Section", 12, 0, true},
  };
  for (const Case& k : cases) {
    Chain c;
    c.Add("hb", Hotspot(k.type, k.flags)).Add("t", TextRun("label")).Add("he", HotspotEnd());
    const std::string definition = std::string(k.kind) + " *";
    EXPECT_EQ(Walk(c, definition.c_str()), k.match ? "<hb hb t he >he" : "") << k.kind << " " << k.type;
  }
}

TEST_F(DispatchTest, ButtonTextIsItsFirstNonEmptyRun) {
  Chain c;
  c.Add("hb", Hotspot(3))
      .Add("e0", TextRun(""))
      .Add("ok", TextRun("ok"))
      .Add("he", HotspotEnd())
      .Add("hb2", Hotspot(3))
      .Add("cancel", TextRun("Cancel"))
      .Add("he2", HotspotEnd());
  EXPECT_EQ(Walk(c, "Button 'OK'"), "<hb hb e0 ok he >he");
  EXPECT_EQ(Walk(c, "Button 'Cancel'"), "<hb2 hb2 cancel he2 >he2");
  EXPECT_EQ(Walk(c, "Button Substr 'anc' *"), "<hb2 hb2 cancel he2 >he2");
}

TEST_F(DispatchTest, TextTests) {
  Chain c;
  c.Add("t1", TextRun("TOTAL")).Add("t2", TextRun("Totals")).Add("t3", TextRun("total"));
  EXPECT_EQ(Walk(c, "Text 'Total' *"), "<t1 t1 >t1 <t3 t3 >t3");
  EXPECT_EQ(Walk(c, "Text Starts 'Tot' 2"), "<t2 t2 >t2");
  EXPECT_EQ(Walk(c, "Text Ends 'ALS'"), "<t2 t2 >t2");
  EXPECT_EQ(Walk(c, "Text 'Totals and more' *"), "");
  EXPECT_EQ(Walk(c, "Text Starts 'Totals and more' *"), "");
  Chain a;
  a.Add("t1", TextRun("Apple")).Add("t2", TextRun("x")).Add("t3", TextRun("Avocado")).Add("t4", TextRun("Bean")).Add("t5", TextRun("Apricot"));
  // The ordinal counts only the runs that pass the text test.
  EXPECT_EQ(Walk(a, "Text Starts 'A' 3"), "<t5 t5 >t5");
  Chain blanks;
  blanks.Add("e", TextRun("")).Add("t", TextRun("x"));
  EXPECT_EQ(Walk(blanks, "NonBlankText *"), "<t t >t");
}

TEST_F(DispatchTest, FontClausesUseTheirParsedSpecification) {
  Chain c;
  c.Add("plain", TextRun("a")).Add("bold", TextRun("b", Font{1, 0x01, 0, 10})).Add("plain2", TextRun("c"));
  EXPECT_EQ(Walk(c, "Text Font '+Bold' *"), "<bold bold >bold");
  EXPECT_EQ(Walk(c, "Text NotFont '+Bold' *"), "<plain plain >plain <plain2 plain2 >plain2");
}

TEST_F(DispatchTest, StylizedTextEndsAtAChangeOfFont) {
  const Font f1{1, 0, 0, 10};
  const Font f2{1, 0x02, 0, 10};
  Chain c;
  c.Add("a", TextRun("a", f1)).Add("b", TextRun("b", f1)).Add("c", TextRun("c", f2)).Add("p", Para()).Add("d", TextRun("d", f1));
  EXPECT_EQ(Walk(c, "StylizedText *"), "<a a b >c <c c p >p <d d >end");
}

TEST_F(DispatchTest, Paragraphs) {
  Chain c;
  c.Add("d", PabDef(1))
      .Add("r1", PabRef(1))
      .Add("a", TextRun("first"))
      .Add("p", Para())
      .Add("r2", PabRef(1))
      .Add("b", TextRun("second"))
      .Add("p2", Para())
      .Add("dB", PabDef(2, 0x0400))
      .Add("r3", PabRef(2))
      .Add("c", TextRun("bullet"));
  // The item's first record starts paragraph 1 whatever its signature.
  EXPECT_EQ(Walk(c, "Paragraph 1"), "<d d r1 a >p");
  EXPECT_EQ(Walk(c, "Paragraph 2"), "<p p r2 b >p2");
  EXPECT_EQ(Walk(c, "BulletList 1"), "<p2 p2 dB r3 c >end");
  EXPECT_EQ(Walk(c, "NumberList *"), "");
  EXPECT_EQ(Walk(c, "TextParagraph 2"), "<p p r2 b >p2");
}

// A paragraph record ends the open paragraph and starts the next only at
// the paragraph's own level: not inside a hotspot, a layer or a group that
// begins a paragraph; and no paragraph starts while a span is open. A
// paragraph inside a hotspot or a layer ends where that closes.
TEST_F(DispatchTest, ParagraphRecordsInsideOtherElements) {
  Chain c;
  c.Add("s1", Span(1))
      .Add("a", TextRun("a"))
      .Add("p1", Para())
      .Add("b", TextRun("b"))
      .Add("s2", Span(2))
      .Add("p2", Para())
      .Add("hb", Hotspot(4))
      .Add("hp", Para())
      .Add("he", HotspotEnd())
      .Add("p3", Para())
      .Add("lb", Begin(SigLayer))
      .Add("lp", Para())
      .Add("le", End(SigLayer))
      .Add("p4", Para())
      .Add("gb", Begin(SigParagraph))
      .Add("gp", Para())
      .Add("ge", End(SigParagraph))
      .Add("p5", Para())
      .Add("e", TextRun("e"));
  const struct {
    const char* definition;
    const char* calls;
  } cases[] = {
      {"Paragraph *", "<s1 s1 a >p1 <p2 p2 hb hp he >p3 <p3 p3 lb lp le >p4 <p4 p4 gb gp ge >p5 <p5 p5 e >end"},
      // The paragraphs that did not start count for no ordinal.
      {"Paragraph 2-3", "<p2 p2 hb hp he >p3 <p3 p3 lb lp le >p4"},
      // Looked for from outside, a paragraph record starts one at any level;
      // it ends with the hotspot or the layer it lies in.
      {"Paragraph 3", "<hp hp >he"},
      {"Paragraph 5", "<lp lp >le"},
  };
  for (const auto& k : cases) EXPECT_EQ(Walk(c, k.definition), k.calls) << k.definition;

  // A section's hotspot in its group: the paragraph inside ends at the
  // hotspot's end, before the group's END; one around it is not ended.
  Chain g;
  g.Add("a", TextRun("a"))
      .Add("gb", Begin(SigHotspotBegin))
      .Add("hb", Hotspot(12))
      .Add("hp", Para())
      .Add("x", TextRun("x"))
      .Add("lb", Hotspot(11))
      .Add("l", TextRun("link"))
      .Add("le", HotspotEnd())
      .Add("he", HotspotEnd())
      .Add("ge", End(SigHotspotEnd3))
      .Add("p", Para())
      .Add("e", TextRun("e"));
  EXPECT_EQ(Walk(g, "Paragraph 2"), "<hp hp x lb l le >he");
  EXPECT_EQ(Walk(g, "Paragraph 1"), "<a a gb hb hp x lb l le he ge >p");
}

TEST_F(DispatchTest, XmlRunsBetweenItsMarkers) {
  Chain c;
  c.Add("t0", TextRun("intro"))
      .Add("x1", TextRun("<?XML version='1.0'?>"))
      .Add("x2", TextRun("<a/>"))
      .Add("x3", TextRun("</XML>"))
      .Add("t9", TextRun("outro"));
  EXPECT_EQ(Walk(c, "XML 1"), "<x1 x1 x2 x3 >x3");
  Chain comment;
  comment.Add("x1", TextRun("<?xml?>")).Add("x2", TextRun("<b/> <!-- /XML")).Add("t", TextRun("after"));
  EXPECT_EQ(Walk(comment, "XML *"), "<x1 x1 x2 >x2");
  Chain html;
  html.Add("h1", TextRun("<HTML><body>")).Add("h2", TextRun("</body></html>")).Add("t", TextRun("x"));
  EXPECT_EQ(Walk(html, "HTML 1"), "<h1 h1 h2 >h2");
  EXPECT_EQ(Walk(html, "XML 1"), "");
}

TEST_F(DispatchTest, Graphics) {
  Chain c;
  c.Add("t0", TextRun("a"))
      .Add("g", Rec(SigPicture, 12))
      .Add("gd", Rec(SigGraphic, 12))
      .Add("t1", TextRun("after"))
      .Add("g2", Rec(SigPicture, 12))
      .Add("gd2", Rec(SigGraphic, 12))
      .Add("p", Para());
  EXPECT_EQ(Walk(c, "Graphic *"), "<g g gd >t1 <g2 g2 gd2 >p");
  EXPECT_EQ(Walk(c, "Graphic 2"), "<g2 g2 gd2 >p");
  // A graphic that follows another at once starts as the first one ends.
  Chain adjacent;
  adjacent.Add("g", Rec(SigPicture, 12))
      .Add("gd", Rec(SigGraphic, 12))
      .Add("g2", Rec(SigPicture, 12))
      .Add("gd2", Rec(SigGraphic, 12))
      .Add("t1", TextRun("after"));
  EXPECT_EQ(Walk(adjacent, "Graphic *"), "<g g gd >g2 <g2 g2 gd2 >t1");
}

TEST_F(DispatchTest, LayersFromBeginToEnd) {
  Chain c;
  c.Add("t0", TextRun("a"))
      .Add("lb", Begin(SigLayer))
      .Add("lr", Rec(SigLayer, 10))
      .Add("la", Attributes("L1"))
      .Add("lt", TextRun("in layer"))
      .Add("le", End(SigLayer))
      .Add("t1", TextRun("b"));
  EXPECT_EQ(Walk(c, "Layer 1"), "<lb lb lr la lt le >le");
  EXPECT_EQ(Walk(c, "Layer ID 'L1'"), "<lb lb lr la lt le >le");
  EXPECT_EQ(Walk(c, "Layer ID 'L2'"), "");
}

TEST_F(DispatchTest, Fields) {
  Chain c;
  c.Add("f", Field(1)).Add("t", TextRun("x")).Add("f2", Field(4));
  EXPECT_EQ(Walk(c, "RTField *"), "<f f >f");
  EXPECT_EQ(Walk(c, "Field *"), "<f f >f <f2 f2 >f2");
}

TEST_F(DispatchTest, SingleElementStopsTheDispatch) {
  Chain c;
  c.Add("t1", TextRun("a")).Add("t2", TextRun("b")).Add("t3", TextRun("c"));
  EXPECT_EQ(Walk(c, "Text 2"), "<t2 t2 >t2");
  EXPECT_TRUE(stopped_);
  EXPECT_EQ(Walk(c, "Text 2-3"), "<t2 t2 >t2 <t3 t3 >t3");
  EXPECT_FALSE(stopped_);
}

// Once an open-ended target (Everything, After, Starts With) is open,
// nothing after it ends it: tables, hotspots, groups and paragraphs pass
// through as its records. A clause that can end still ends its target when
// an open-ended one follows it.
Chain EveryConstruct() {
  Chain c;
  c.Add("d", PabDef(1))
      .Add("t1", TextRun("one"))
      .Add("p1", Para())
      .Add("tb", TableBegin())
      .Add("c", Cell(0, 0))
      .Add("x", TextRun("in"))
      .Add("te", TableEnd())
      .Add("h", Hotspot(1))
      .Add("t2", TextRun("link"))
      .Add("he", HotspotEnd())
      .Add("b", Begin(SigTextRun))
      .Add("t3", TextRun("group"))
      .Add("e", End(SigTextRun))
      .Add("p2", Para())
      .Add("t4", TextRun("two"));
  return c;
}

TEST_F(DispatchTest, AnOpenEndedTargetTakesEveryRecordToTheEnd) {
  const Chain c = EveryConstruct();
  struct Case {
    const char* definition;
    const char* sub;
    const char* expected;
  };
  const Case cases[] = {
      {"Everything", nullptr, "<d d t1 p1 tb c x te h t2 he b t3 e p2 t4 >end"},
      {"Starts With Paragraph 2", nullptr, "<p1 p1 tb c x te h t2 he b t3 e p2 t4 >end"},
      {"After Table 1", nullptr, "<h h t2 he b t3 e p2 t4 >end"},
      {"Starts With Table 1", nullptr, "<tb tb c x te h t2 he b t3 e p2 t4 >end"},
      {"Table 1", "Everything", "<tb tb c x te >te"},
      // Paragraph records start the next paragraph.
      {"Paragraph 2", "Everything", "<p1 p1 >tb"},
      {"After Paragraph 1", "Everything", "<p1 p1 tb c x te h t2 he b t3 e p2 t4 >end"},
      {"After Paragraph 1", "Table *", "<tb tb c x te >te"},
  };
  for (const Case& k : cases)
    EXPECT_EQ(Walk(c, k.definition, k.sub), k.expected) << k.definition << " / " << (k.sub ? k.sub : "");
}

// The engine keeps the dispatcher's open-for-good answer over a walk: it
// must give the answer for the walk as it stands, whichever clause was
// satisfied last and however often that changed.
TEST_F(DispatchTest, TheKeptOpenForGoodAnswerFollowsTheWalk) {
  ElementSpecClause* list = Parse("After Paragraph 1");
  ElementSpecClause* sub = Parse("Table *", nullptr, LastClause(list));
  RecordWalk walk;
  BeginRecordWalk(&walk, BuildExecutionChain(list, sub, nullptr));
  ElementSpecClause* after = walk.firstClause;
  ASSERT_NE(after, nullptr);
  ElementSpecClause* table = after->chainNext;
  ASSERT_NE(table, nullptr);
  struct Step {
    ElementSpecClause* current;
    std::uint32_t active;
    ElementSpecClause* last;
    bool open;
  };
  const Step steps[] = {
      {nullptr, 1, table, false}, {nullptr, 1, after, true},  {nullptr, 1, table, false},
      {nullptr, 0, after, false}, {table, 1, after, false},   {nullptr, 1, after, true},
      {nullptr, 1, nullptr, true}, {nullptr, 1, table, false}, {nullptr, 1, after, true},
  };
  OpenForGoodMemo memo;
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    walk.currentClause = steps[i].current;
    walk.targetActive = steps[i].active;
    walk.lastSatisfiedClause = steps[i].last;
    EXPECT_EQ(TargetOpenForGood(walk), steps[i].open) << i;
    EXPECT_EQ(memo.Holds(walk), steps[i].open) << i;
  }
}

TEST_F(DispatchTest, WithoutProcessorsTheEnginesPendingEntryFails) {
  Chain c;
  c.Add("t1", TextRun("a"));
  ElementSpecClause* list = Parse("Text *");
  RecordWalk walk;
  BeginRecordWalk(&walk, BuildExecutionChain(list, nullptr, nullptr));
  EXPECT_NE(StepRecordWalk(&walk, c.First()), 0);
}

}  // namespace
}  // namespace vorta::walktest
