#include <cstring>
#include <string>

#include "foundation/base/session_channels.h"
#include "foundation/elements/fonts/fontspec.h"
#include "htmlimport/convert/convert_frame.h"
#include "htmlimport/convert/convert_support.h"
#include "htmlimport/css/css_rules.h"
#include "htmlparse/tree/html_node.h"
#include "platform/store/core/item.h"
#include "richtext/engine/builders/build_hotspot.h"
#include "richtext/records/para/pab_definition.h"
#include "tests/htmlimport/converter_fixture.h"

namespace vorta {
namespace {

using test_support::Records;

class ConverterFrameTest : public test_support::ConverterTest {};

using test_support::Case;

TEST_F(ConverterFrameTest, NodesAndStartTags) {
  const Case cases[] = {
      // Comments and processing instructions write nothing.
      {"<p>a<!-- c -->b<?pi x?></p>", {"T(1,0,0,10)\"a\"", "T(1,0,0,10)\"b\""}},
      // A script's content is never converted; its next sibling is.
      {"<div>a<script>var x;</script>b</div>", {"T(1,0,0,10)\"a\"", "T(1,0,0,10)\"b\""}},
      // Without round-trip support a kbd is just its content (in the
      // monospace face the text font gives it).
      {"<p>a<kbd class='DidozEvi'>t</kbd>b</p>", {"T(1,0,0,10)\"a\"", "T(4,0,0,10)\"t\"", "T(1,0,0,10)\"b\""}},
      // A button and an unknown element convert their children only.
      {"<p>a<button>go</button><blink>u</blink>b</p>",
       {"T(1,0,0,10)\"a\"", "T(1,0,0,10)\"go\"", "T(1,0,0,10)\"u\"", "T(1,0,0,10)\"b\""}},
      // A dl writes a line break at its start (its end step comes with the
      // lists); a term or meaning after another starts a line of its own.
      {"<dl><dt>t</dt><dd>d</dd></dl>",
       {"T(1,0,0,10)\"\\x00\"", "T(1,0,0,10)\"t\"", "T(1,0,0,10)\"\\x00\"", "T(1,0,0,10)\"d\"",
        "T(1,0,0,10)\"\\x00\""}},
      // Style text is parsed, not written.
      {"<style>p {color:red}</style><p>after</p>", {"T(1,0,0,10)\"after\""}},
      {"<style type='TEXT/CSS'>p {color:red}</style>", {}},
  };
  ExpectCases(cases, std::size(cases));
}

// The walk looks each element's styles up once for all the runs inside
// it: siblings, runs after a nested element and deeper runs each get
// their own ancestors' styles, whatever their text.
TEST_F(ConverterFrameTest, RunsInsideOneElementShareItsStyles) {
  const Case cases[] = {
      {"<div style='font-weight:bold'>a<i>b<u>c</u>d</i>e</div><p>f</p>",
       {"D2", "R2", "T(1,1,0,10)\"a\"", "T(1,3,0,10)\"b\"", "T(1,7,0,10)\"c\"", "T(1,3,0,10)\"d\"",
        "T(1,1,0,10)\"e\"", "P", "D3", "R3", "T(1,0,0,10)\"f\""}},
      {"<p style='text-decoration:underline'><b>\u00e4rger</b> \u03ba\u03b1\u03b9 <i>\U0001F600</i></p><p>x</p>",
       // The runs' texts in the platform's set.
       {"D2", "R2", "T(1,5,0,10)\"\x84rger\"", "T(1,4,0,10)\" \\x02\xE4\\x02\xD6\\x02\xE3 \"",
        "T(1,6,0,10)\"\\x14\xD8=\\x14\xF6\xDE\"", "P", "R2", "T(1,0,0,10)\"x\""}},
  };
  ExpectCases(cases, std::size(cases));
}

TEST_F(ConverterFrameTest, StyleTextGoesToTheRuleStore) {
  ConvertWhole("<style type='text/css'>em {color:red}</style><p>a</p>");
  ASSERT_NE(Context().ruleStore, nullptr);
  EXPECT_NE(Context().ruleStore->byElement.head, nullptr);
  Reset();
  // Any other type is ordinary text, unless it is in the head.
  EXPECT_EQ(ConvertWhole("<style type='text/plain'>x {}</style><p>a</p>"),
            (Records{"T(1,0,0,10)\"x {}\"", "T(1,0,0,10)\"a\""}));
  EXPECT_EQ(Context().ruleStore, nullptr);
  Reset();
  Context().inHead = 1;
  EXPECT_EQ(ConvertWhole("<title>t</title><style type='text/plain'>x {}</style><p>a</p>"),
            (Records{"T(1,0,0,10)\"a\""}));
}

TEST_F(ConverterFrameTest, TextWhileStyleTextIsOnIsParsed) {
  // A text after a style element's end and before the next start tag.
  auto page = Page("<p>em {color:blue}</p>");
  HtmlNode* text = Find(page->parse.root, "p")->content;
  ASSERT_NE(text, nullptr);
  Context().inStyleBlock = 1;
  ConvertFrame frame;
  frame.op = state_;
  frame.context = &Context();
  frame.node = text;
  EXPECT_EQ(ConvertTextNode(frame), StepEnd::kTail);
  EXPECT_TRUE(Summary().empty());
  ASSERT_NE(Context().ruleStore, nullptr);
  EXPECT_NE(Context().ruleStore->byElement.head, nullptr);
}

TEST_F(ConverterFrameTest, AnchorsInsideAnOpenLink) {
  // The link handler is not built, and the a element's end closes the open
  // link (its writes take the status the handler left): either anchor ends
  // with the link's hotspot end and an empty run.
  for (const char* page : {"<p>a<a href='#x'></a></p>", "<p>a<a name='here'></a></p>"}) {
    Reset();
    Context().hotspotOpen = 1;
    const Records r = Convert(page);
    EXPECT_EQ(r, (Records{"T(1,0,0,10)\"a\"", "AE", "EAE", "T(1,0,0,10)\"\""})) << page;
    EXPECT_EQ(Context().hotspotOpen, 0u) << page;
  }
}

TEST_F(ConverterFrameTest, SelfClosedElementHasNoEndStep) {
  // Built by hand: a div written as an empty-element tag between two texts.
  auto page = Page("<div>a<div>x</div>b</div>");
  HtmlNode* body = Find(page->parse.root, "body");
  HtmlNode* inner = Find(body, "div", 1);
  ASSERT_NE(inner, nullptr);
  FreeNode(inner->content);
  inner->content = inner->last = nullptr;
  inner->type = NodeStartEndTag;
  inner->next->prev = inner;
  ConvertHtmlTree(state_, &Context(), body, 1);
  EXPECT_EQ(Summary(), (Records{"T(1,0,0,10)\"a\"", "T(1,0,0,10)\"b\""}));
}

TEST_F(ConverterFrameTest, DeepNestingIsWalkedWithoutRecursion) {
  std::string html;
  for (int i = 0; i < 400; ++i) html += "<span>";
  html += "deep";
  EXPECT_EQ(Convert(html).back(), "T(1,0,0,10)\"deep\"");
}

TEST_F(ConverterFrameTest, NullFirstAndNullContext) {
  ConvertHtmlTree(state_, &Context(), nullptr, 1);
  ConvertHtmlTree(state_, nullptr, nullptr, 1);
  EXPECT_TRUE(Summary().empty());
}

TEST_F(ConverterFrameTest, PreparedTextRecords) {
  auto page = Page("<p>a<b>bc</b></p><p>d</p>");
  HtmlNode* p = Find(page->parse.root, "p");
  PrebuildTextRecords(state_, &Context(), p, 1);
  std::vector<HtmlNode*> texts;
  TextNodes(p, &texts);
  ASSERT_EQ(texts.size(), 3u);
  for (HtmlNode* t : texts) {
    ASSERT_NE(t->firstRecord, nullptr);
    EXPECT_EQ(t->firstRecord->length, 8 + t->end - t->start);
    EXPECT_EQ(t->firstRecord->data[7], 10);
    FreeRecordNode(session(), t->firstRecord);
    t->firstRecord = nullptr;
  }
}

TEST_F(ConverterFrameTest, TabRuns) {
  Context().importFlags = import_html::kRoundtripFlag;
  const std::string five = "<kbd class='DidozEvi'>x</kbd><kbd class='DidozEvi'>x</kbd><kbd class='DidozEvi'>x</kbd>"
                           "<kbd class='DidozEvi'>x</kbd><kbd class='DidozEvi'>x</kbd>";
  const std::string fiveTabs = "<p>a" + five + "b</p>";
  const Case cases[] = {
      {fiveTabs.c_str(), {"T(1,0,0,10)\"a\"", "T(1,0,0,10)\"\\x09\\x09\\x09\\x09\\x09\"", "T(1,0,0,10)\"b\""}},
      // White space between two ends the run.
      {"<p>a<kbd class='DidozEvi'>x</kbd> <kbd class='DidozEvi'>x</kbd></p>",
       {"T(1,0,0,10)\"a\"", "T(1,0,0,10)\"\\x09\"", "T(1,0,0,10)\" \"", "T(1,0,0,10)\"\\x09\""}},
      // The class compares exactly.
      {"<p>a<kbd class='didozevi'>t</kbd></p>", {"T(1,0,0,10)\"a\"", "T(4,0,0,10)\"t\""}},
  };
  for (const Case& c : cases) {
    Reset();
    EXPECT_EQ(Convert(c.html), c.want) << c.html;
  }
}

TEST_F(ConverterFrameTest, LongTabRunsTakeSeveralRuns) {
  Context().importFlags = import_html::kRoundtripFlag;
  std::string html = "<p>a";
  for (int i = 0; i < 5000; ++i) html += "<kbd class='DidozEvi'>x</kbd>";
  const Records r = Convert(html + "</p>");
  ASSERT_EQ(r.size(), 3u);
  std::size_t tabs = 0;
  for (const RecordNode* n = Context().chainHead; n != nullptr; n = n->next)
    for (std::uint32_t i = 8; i < n->length; ++i) tabs += n->data[i] == '\t';
  EXPECT_EQ(tabs, 5000u);
}

TEST_F(ConverterFrameTest, TabInPassThroughIsNoTab) {
  Context().importFlags = import_html::kRoundtripFlag;
  Context().inPassthru = 1;
  EXPECT_EQ(Convert("<p>a<kbd class='DidozEvi'>t</kbd></p>"), (Records{"T(1,0,0,10)\"a\"", "T(4,0,0,10)\"t\""}));
}

// The title is the hotspot's pop-up text, held in its record; the hotspot
// shows the element's content and no text of its own.
TEST_F(ConverterFrameTest, AbbreviationPopups) {
  const std::string longTitle(70000, 'w');
  const struct {
    std::string html;
    Records want;
    std::string popup;
  } cases[] = {
      {"<p>a<abbr title='A&amp;nbsp;B'>ab</abbr></p>",
       {"T(1,0,0,10)\"a\"", "BFFAD", "FFA9", "T(1,0,0,10)\"ab\"", "AE", "EAE"}, "A B"},
      {"<p>a<acronym title='x&amp;#10;y'>ab</acronym></p>",
       {"T(1,0,0,10)\"a\"", "BFFAD", "FFA9", "T(1,0,0,10)\"ab\"", "AE", "EAE"}, "x\ny"},
      {"<p>a<abbr title=''>ab</abbr></p>", {"T(1,0,0,10)\"a\"", "BFFAD", "FFA9", "T(1,0,0,10)\"ab\"", "AE", "EAE"}, ""},
      // A title past the hotspot's room is cut to it; the pop-up still
      // opens and closes.
      {"<p>a<abbr title='" + longTitle + "'>ab</abbr></p>",
       {"T(1,0,0,10)\"a\"", "BFFAD", "FFA9", "T(1,0,0,10)\"ab\"", "AE", "EAE"}, longTitle.substr(0, kHotspotDataLimit)},
      // Without a title the content is plain text.
      {"<p>a<abbr>ab</abbr></p>", {"T(1,0,0,10)\"a\"", "T(1,0,0,10)\"ab\""}, ""},
  };
  for (const auto& c : cases) {
    Reset();
    const std::string label = c.html.substr(0, 60);
    EXPECT_EQ(Convert(c.html), c.want) << label;
    const RecordNode* hotspot = context_->chainHead;
    while (hotspot != nullptr && hotspot->signature != 0xFFA9) hotspot = hotspot->next;
    if (c.want.size() == 2) {
      EXPECT_EQ(hotspot, nullptr) << label;
      continue;
    }
    ASSERT_NE(hotspot, nullptr) << label;
    const std::uint16_t length = GetU16(hotspot->data, 12);
    ASSERT_GE(hotspot->length, 16u + length) << label;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(hotspot->data) + 16, length), c.popup) << label;
    // The work text is left empty for the steps after it.
    EXPECT_EQ(ConversionBytes(session()).size(), 0u) << label;
  }
}

TEST_F(ConverterFrameTest, BorderedPopups) {
  // The hotspot's flags: 4 with the border, 12 without; its data is the
  // title "t".
  const struct {
    const char* border;
    const char* hotspot;
  } cases[] = {{"border-left-width:2px", "FFA9:A9FF11000100000004000000010000007400"},
               {"border-left-width:0px", "FFA9:A9FF1100010000000C000000010000007400"},
               {"color:red", "FFA9:A9FF1100010000000C000000010000007400"}};
  for (const auto& c : cases) {
    Reset();
    Convert(std::string("<p>a<abbr title='t' style='") + c.border + "'>x</abbr></p>");
    const Records chain = Chain();
    ASSERT_GE(chain.size(), 3u);
    EXPECT_EQ(chain[2], c.hotspot) << c.border;
  }
}

TEST_F(ConverterFrameTest, StatusIsTheLastStepsNotTheFirstFailure) {
  // A resource address with a broken replica id fails; the text after it
  // succeeds.
  Convert("<p>a<img src='/__xyz/x.gif?OpenImageResource'>b</p>");
  EXPECT_EQ(Context().lastStatus, 0);
  Reset();
  Convert("<p>a<img src='/__xyz/x.gif?OpenImageResource'></p>");
  EXPECT_NE(Context().lastStatus, 0);
}

class ConverterBlocksTest : public test_support::ConverterTest {
 protected:
  std::uint16_t Flags(std::uint16_t id) { return GetU16(Definition(id), 62); }
};

TEST_F(ConverterBlocksTest, ParagraphsAndReuse) {
  const Case cases[] = {
      // The body's first p opens no paragraph; an equal later one reuses.
      {"<p>x</p><p>y</p><p>z</p>",
       {"T(1,0,0,10)\"x\"", "P", "D2", "R2", "T(1,0,0,10)\"y\"", "P", "R2", "T(1,0,0,10)\"z\""}},
      // A div whose only child is a p opens none; the p does.
      {"<p>a</p><div><p>only</p></div><p>b</p>",
       {"T(1,0,0,10)\"a\"", "P", "D2", "R2", "T(1,0,0,10)\"only\"", "P", "R2", "T(1,0,0,10)\"b\""}},
      // So does a plain p first in a div that is first in such a div.
      {"<p>a</p><div class='c'><div><p>one</p><p>two</p></div></div>",
       {"T(1,0,0,10)\"a\"", "P", "D2", "R2", "T(1,0,0,10)\"one\"", "P", "D3", "R3", "T(1,0,0,10)\"two\""}},
      {"<p>a</p><div><p style='margin-left:2in'>only</p></div>",
       {"T(1,0,0,10)\"a\"", "P", "D2", "R2", "T(1,0,0,10)\"only\""}},
      // The body's first, plain div.
      {"<div>first</div><p>b</p>", {"T(1,0,0,10)\"first\"", "P", "D2", "R2", "T(1,0,0,10)\"b\""}},
      // A br as a div's last child writes no break.
      {"<div>a<br></div><p>b</p>", {"T(1,0,0,10)\"a\"", "P", "D2", "R2", "T(1,0,0,10)\"b\""}},
      {"<p>z</p><p style='border:1px solid red'>b</p>",
       {"T(1,0,0,10)\"z\"", "P", "D2", "R2", "FFFC", "T(1,0,0,10)\"b\""}},
      // A div followed by text ends in a follow-on paragraph.
      {"<p>z</p><div style='margin-left:1in'>d</div>t",
       {"T(1,0,0,10)\"z\"", "P", "D2", "R2", "T(1,0,0,10)\"d\"", "P", "D3", "R3", "T(1,0,0,10)\"t\""}},
  };
  ExpectCases(cases, std::size(cases));
}

TEST_F(ConverterBlocksTest, PageBreakAfter) {
  EXPECT_EQ(Convert("<p>one</p><p style='page-break-after:always'>two</p><p>three</p>"),
            (Records{"T(1,0,0,10)\"one\"", "P", "D2", "R2", "T(1,0,0,10)\"two\"", "P", "D3", "R3",
                     "T(1,0,0,10)\"three\""}));
  EXPECT_EQ(Flags(2) & pab_flag::PaginateBefore, 0);
  EXPECT_NE(Flags(3) & pab_flag::PaginateBefore, 0);
  EXPECT_EQ(Context().pageBreakPending, 0u);
  Reset();
  Context().pageBreakPending = 1;
  Convert("<p>z</p><p style='page-break-after:auto'>a</p>");
  EXPECT_NE(Flags(2) & pab_flag::PaginateBefore, 0);
  Reset();
  // Another value leaves a pending break as it was.
  Convert("<p>z</p><p style='page-break-after:always'>a</p><p style='page-break-after:auto'>b</p>");
  EXPECT_EQ(Context().pageBreakPending, 0u);
}

TEST_F(ConverterBlocksTest, BlockFontSizes) {
  // The size goes into the current font: a line break before the text shows it.
  const struct {
    const char* size;
    int points;
  } cases[] = {{"13px", 10}, {"12pc", 144}, {"0.1em", 2}, {"150%", 15}, {"12pt", 12}, {"400px", 255}};
  for (const auto& c : cases) {
    Reset();
    const Records r = Convert(std::string("<p>z</p><p style='font-size:") + c.size + "'><br>a</p>");
    EXPECT_EQ(r.at(4), "T(1,0,0," + std::to_string(c.points) + ")\"\\x00\"") << c.size;
  }
}

TEST_F(ConverterBlocksTest, DirectionAttributeWinsOverCss) {
  Convert("<p>z</p><p dir='ltr' style='direction:rtl'><br></p>");
  EXPECT_EQ(Context().rightToLeft, 0u);
  Reset();
  Convert("<p>z</p><p style='direction:rtl'><br></p>");
  EXPECT_EQ(Context().rightToLeft, 1u);
}

TEST_F(ConverterBlocksTest, RendererTabStops) {
  Context().importFlags = import_html::kRoundtripFlag;
  Convert("<p>z</p><p style='--didozevis:L1 R2.5 C3'>a</p>");
  const std::uint8_t* d = Definition(2);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(GetU16(d, 20), 3);
  EXPECT_EQ(GetU16(d, 22), 1440);
  EXPECT_EQ(GetU16(d, 24), 3600);
  EXPECT_EQ(GetU16(d, 26), 4320);
  EXPECT_EQ(GetU32(d, 64) & 0x3F, 0u | (1u << 2) | (3u << 4));
  Reset();
  // Past twenty positions nothing is written outside the definition.
  std::string stops;
  for (int i = 0; i < 30; ++i) stops += "R0." + std::to_string(i % 10) + " ";
  Convert("<p>z</p><p style='--didozevis:" + stops + "'>a</p>");
  ASSERT_NE(Definition(2), nullptr);
  EXPECT_EQ(GetU16(Definition(2), 20), 20);
  EXPECT_EQ(GetU32(Definition(2), 64), 0x55555555u);
}

TEST_F(ConverterBlocksTest, EqualParagraphsInACellShareOneDefinition) {
  Context().tableLevel = 1;
  const Records r = Convert(
      "<table><tr><td><p style='margin-left:2in'>a</p><p style='margin-left:2in'>b</p></td></tr></table>");
  // The table's own skeleton writes definitions too; between the two
  // paragraphs none is written, and both name the same one.
  std::string refA, refB, lastRef;
  int definitionsBetween = -1;
  for (const std::string& s : r) {
    if (s[0] == 'R') lastRef = s;
    if (s[0] == 'D' && definitionsBetween >= 0 && refB.empty()) ++definitionsBetween;
    if (s.find("\"a\"") != std::string::npos) refA = lastRef, definitionsBetween = 0;
    if (s.find("\"b\"") != std::string::npos) refB = lastRef;
  }
  EXPECT_FALSE(refA.empty()) << ::testing::PrintToString(r);
  EXPECT_EQ(refA, refB) << ::testing::PrintToString(r);
  EXPECT_EQ(definitionsBetween, 0) << ::testing::PrintToString(r);
}

TEST_F(ConverterBlocksTest, BlockquoteEndShiftsBack) {
  Convert("<p>a</p><blockquote>q</blockquote><p>b</p>");
  // The definition after it is the one in force outside, a quarter inch
  // narrower on both sides.
  const std::uint8_t* end = Definition(3);
  ASSERT_NE(end, nullptr);
  const PabDefinition outside = PabFromBytes(CurrentPabBytes(state_), 92), after = PabFromBytes(end, 92);
  EXPECT_EQ(after.LeftMargin + 360, outside.LeftMargin);
  EXPECT_EQ(after.RightMargin, outside.RightMargin + 360);
}

TEST_F(ConverterBlocksTest, PreformattedBlocks) {
  EXPECT_EQ(Convert("<pre>a\nb</pre><p>c</p>"),
            (Records{"D2", "R2", "T(4,0,0,10)\"a\\x00b\"", "P", "D3", "R3", "T(1,0,0,10)\"c\""}));
  EXPECT_EQ(Context().preformatted, 0u);
  EXPECT_EQ(Context().firstBlockUnstarted, 1u);
}

class ConverterFontsTest : public test_support::ConverterTest {};

TEST_F(ConverterFontsTest, FontElements) {
  const Case cases[] = {
      {"<font face=\"'Default Serif', Arial\" size='+2'><br>x</font><br>",
       {"T(0,0,0,14)\"\\x00\"", "T(0,0,0,14)\"x\"", "T(1,0,0,10)\"\\x00\""}},
      {"<font size='4'><br></font>", {"T(1,0,0,14)\"\\x00\""}},
  };
  ExpectCases(cases, std::size(cases));
}

TEST_F(ConverterFontsTest, NestedColoursComeBackAtTheEnd) {
  auto page = Page("<font color='red'>a<font color='blue'>b</font>c</font>");
  HtmlNode* body = Find(page->parse.root, "body");
  ConvertHtmlTree(state_, &Context(), body, 1);
  // After the inner end the outer colour is found again.
  HtmlNode* inner = Find(body, "font", 1);
  ASSERT_NE(inner, nullptr);
  ConvertFrame frame;
  frame.op = state_;
  frame.context = &Context();
  frame.node = inner;
  Context().fontLevel = 2;
  ConvertFontStart(frame);
  EXPECT_STREQ(Context().fontColourText, "blue");
  ConvertFontEnd(frame);
  EXPECT_STREQ(Context().fontColourText, "red");
}

TEST_F(ConverterFontsTest, FontStackStaysInBounds) {
  std::string html;
  for (int i = 0; i < 15; ++i) html += "<font size='+1'>";
  html += "x";
  Convert(html);
  EXPECT_LE(Context().fontLevel, 9);
}

TEST_F(ConverterFontsTest, LongParagraphBreaksIntoANewOne) {
  const std::string text(16100, 'a');
  const Records r = Convert("<p>z</p><p>" + text + "<br>b</p>");
  // The break after more than 16,000 units of text starts a paragraph.
  ASSERT_GE(r.size(), 4u);
  EXPECT_EQ(r[r.size() - 3], "P");
  EXPECT_EQ(r[r.size() - 2], "R2");
}

TEST_F(ConverterFontsTest, PageColour) {
  const DbHandle db = NewDb(dir_ + "/page.rzd");
  const NoteHandle note = NewNote(db, "Memo");
  item_->noteHandle = note;
  Convert("<html><body bgcolor='#0000ff'><p>a</p></body></html>");
  double number = -1;
  EXPECT_TRUE(ItemGetNumber(note, "$PaperColor", &number));
  EXPECT_EQ(number, 4);
  EXPECT_TRUE(ItemExists(note, "$PaperColorEx"));
  Reset();
  // A second import leaves one item.
  Convert("<html><body bgcolor='red'><p>a</p></body></html>");
  int count = 0;
  ItemScan(
      note,
      [](NoteHandle, BlockId, const char* name, std::uint16_t length, std::uint16_t, std::uint16_t, BlockId,
         std::uint32_t, void* counter) -> Status {
        if (std::string_view(name, length) == "$PaperColorEx") ++*static_cast<int*>(counter);
        return 0;
      },
      &count);
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(ItemGetNumber(note, "$PaperColor", &number));
  EXPECT_EQ(number, 2);
  Reset();
  ItemSetNumber(note, "$PaperColor", 7);
  Convert("<html><body bgcolor='TransParent'><p>a</p></body></html>");
  EXPECT_TRUE(ItemGetNumber(note, "$PaperColor", &number));
  EXPECT_EQ(number, 7);
  item_->noteHandle = 0;
  NoteClose(note);
}

}  // namespace
}  // namespace vorta
