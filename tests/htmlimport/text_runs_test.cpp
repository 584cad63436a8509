/*
 * Converts the text nodes of small pages into font runs and compares the resulting chain, written
 * out as short strings, with the expected one. A run reads as its signature, then face, attribute
 * bits in hex, colour index and point size, then its text. Convert parses a page and hands its
 * text nodes over one by one without running the element steps, so state those steps would set,
 * such as the heading size or the preformatted flag, is set by the tests themselves. That state
 * and the chain outlast a page and are reset between cases.
 */
#include "htmlimport/handlers/text_fonts.h"

#include <string>
#include <string_view>
#include <vector>

#include "foundation/elements/fonts/fontspec.h"
#include "htmlimport/styles/font_rules.h"
#include "htmlimport/context/document_text.h"
#include "richtext/records/chain/core/item_state.h"
#include "tests/htmlimport/import_handlers_fixture.h"

namespace vorta {
namespace {

using Records = std::vector<std::string>;

class TextRunsTest : public test_support::ImportHandlersTest {
 protected:
  // Fixed ids make the first field of the expected runs readable: 5 is Arial, 6 Georgia and 7
  // Times New Roman. The base set-up has to come first, because the font table belongs to the item
  // it provides.
  void SetUp() override {
    ImportHandlersTest::SetUp();
    FontTable& table = item_->state->fontTable;
    AddFontFace(table, 5, 0, "Arial");
    AddFontFace(table, 6, 0, "Georgia");
    AddFontFace(table, 7, 0, "Times New Roman");
  }
  // Every text node of the page in document order, as the converter hands
  // them over.
  Records Convert(const std::string& html) {
    auto page = Page(html);
    std::vector<HtmlNode*> texts;
    TextNodes(page->parse.root, &texts);
    for (HtmlNode* t : texts) CalcFontFromHTML(state_, &Context(), t);
    // The chain is turned into strings while the page still exists, so the result doesn't depend
    // on the parsed tree.
    return Chain();
  }
};

// Attribute bits add up: bold 1, italic 2, underline 4 and strike 8 make 0F. Sizes end as whole
// points, so 16px gives 12 and 13px, which is 9.75 points, gives 10; em, rem and percent count
// from the default of 10. In nested font elements the outer face and the inner size combine. A run
// with a colour of its own is enclosed in a begin and end pair with a colour record.
TEST_F(TextRunsTest, FontsFromElementsAndCss) {
  struct Case {
    const char* html;
    Records want;
  } cases[] = {
      {"<h2>Head</h2>", {"TFF85(1,01,0,16)\"Head\""}},
      {"<b>b</b><i>i</i><u>u</u><s>s</s><sup>p</sup><sub>d</sub>",
       {"TFF85(1,01,0,10)\"b\"", "TFF85(1,02,0,10)\"i\"", "TFF85(1,04,0,10)\"u\"", "TFF85(1,08,0,10)\"s\"",
        "TFF85(1,10,0,10)\"p\"", "TFF85(1,20,0,10)\"d\""}},
      {"<var>v</var><tt>t</tt><code>c</code>", {"TFF85(0,02,0,10)\"v\"", "TFF85(4,00,0,10)\"t\"", "TFF85(4,00,0,10)\"c\""}},
      {"<span style='font-size:16px'>a</span><span style='font-size:13px'>b</span>"
       "<span style='font-size:1pc'>c</span><span style='font-size:1.5em'>d</span>"
       "<span style='font-size:0.1em'>e</span><span style='font-size:150%'>f</span>"
       "<span style='font-size:1.5ex'>g</span><span style='font-size:2rem'>h</span>",
       {"TFF85(1,00,0,12)\"a\"", "TFF85(1,00,0,10)\"b\"", "TFF85(1,00,0,12)\"c\"", "TFF85(1,00,0,15)\"d\"",
        "TFF85(1,00,0,2)\"e\"", "TFF85(1,00,0,15)\"f\"", "TFF85(1,00,0,1)\"g\"", "TFF85(1,00,0,20)\"h\""}},
      {"<span style='font-weight:bold;font-style:italic;text-decoration:underline line-through'>x</span>",
       {"TFF85(1,0F,0,10)\"x\""}},
      {"<u><span style='text-decoration:none'>x</span></u>", {"TFF85(1,00,0,10)\"x\""}},
      {"<span style='font-family:Georgia, serif'>g</span><span style=\"font-family:'Arial'\">a</span>"
       "<span style='font-family:monospace'>m</span><span style='font-family:Monotype Corsiva'>c</span>",
       {"TFF85(6,00,0,10)\"g\"", "TFF85(5,00,0,10)\"a\"", "TFF85(4,00,0,10)\"m\"", "TFF85(4,00,0,10)\"c\""}},
      {"<span style='font:italic bold 12pt Georgia'>s</span>", {"TFF85(6,03,0,12)\"s\""}},
      // A longhand means the shorthand is not consulted.
      {"<span style='font:italic bold 12pt Georgia;font-size:9pt'>s</span>", {"TFF85(1,00,0,9)\"s\""}},
      // The size is the digits before the unit; the rest ("10.") stays in the family.
      {"<span style='font:10.5pt Arial'>s</span>", {"TFF85(1,00,0,5)\"s\""}},
      {"<a href='#x'>link</a><a href='#y' style='color:#ff0000'>red</a>",
       {"TFF85(1,04,4,10)\"link\"", "BFF85", "TFF85(1,04,2,10)\"red\"", "D2:D2080100FF000000", "EFF85"}},
      {"<font face=Arial><font size=5>x</font></font>", {"TFF85(5,00,0,18)\"x\""}},
      {"<font face=\"'Times New Roman', serif\">t</font><font face=courier>c</font>",
       {"TFF85(7,00,0,10)\"t\"", "TFF85(4,00,0,10)\"c\""}},
  };
  for (const Case& c : cases) {
    FreeImportChain(&Context());
    // The font level is kept in the context, so a value left by one case would carry over into the
    // next.
    Context().fontLevel = 0;
    EXPECT_EQ(Convert(c.html), c.want) << c.html;
    // Fonts found for a run must not stick to the item: its default text has to be back at face 1,
    // size 10 after each page.
    EXPECT_EQ(ReadFontId(item_->state->defaultText + 4), (FontId{1, 0, 0, 10})) << c.html;
  }
}

TEST_F(TextRunsTest, HeadingsWinOverCss) {
  // Convert never visits the h2 element itself, so its size is given here; the run then ignores
  // both the 30pt and the lighter weight.
  Context().headingPtSize = 16;  // as the converter sets it inside h2
  EXPECT_EQ(Convert("<h2><span style='font-size:30pt;font-weight:lighter'>H</span></h2>"),
            (Records{"TFF85(1,01,0,16)\"H\""}));
}

// Yellow and the light rgba colour become highlights, but orange gives a plain run. Right-to-left
// text gets another run signature, FFE4, and a line break in preformatted text is stored as a zero
// byte.
TEST_F(TextRunsTest, HighlightsDirectionAndPreformattedText) {
  struct Case {
    const char* html;
    std::uint32_t preformatted;
    Records want;
  } cases[] = {
      {"<span style='background-color:yellow'>hi</span>", 0,
       {"BFF85", "TFF85(1,00,0,10)\"hi\"", "D2:D208008000000000", "EFF85"}},
      {"<span style='background-color:rgba(224,255,255,0.7)'>hi</span>", 0,
       {"BFF85", "TFF85(1,00,0,10)\"hi\"", "D2:D208002000000000", "EFF85"}},
      {"<span style='background-color:orange'>hi</span>", 0, {"TFF85(1,00,0,10)\"hi\""}},
      {"<span dir=rtl>r</span>", 0, {"TFFE4(1,00,0,10)\"r\""}},
      {"<pre>a\nb</pre>", 1, {"TFF85(4,00,0,10)\"a\\x00b\""}},
  };
  for (const Case& c : cases) {
    FreeImportChain(&Context());
    // Set for each case, so that the 1 needed by the pre case can't reach a case that expects 0.
    Context().preformatted = c.preformatted;
    EXPECT_EQ(Convert(c.html), c.want) << c.html;
  }
}

TEST_F(TextRunsTest, BlanksAfterStyledRuns) {
  // A lone blank after a span joins that span's text.
  EXPECT_EQ(Convert("<p><span style='font-size:20pt'>A</span> <b>B</b></p>"),
            (Records{"TFF85(1,00,0,20)\"A \"", "TFF85(1,01,0,10)\"B\""}));
}

TEST_F(TextRunsTest, EmptyNodesWriteNothing) {
  auto page = Page("<p>x</p>");
  // Equal start and end make a node without text, even though its position isn't zero.
  HtmlNode empty;
  empty.start = empty.end = 3;
  EXPECT_EQ(CalcFontFromHTML(state_, &Context(), &empty), 0);
  EXPECT_EQ(CalcFontFromHTML(state_, &Context(), nullptr), 0);
  EXPECT_TRUE(Chain().empty());
  EXPECT_EQ(ReadFontId(item_->state->defaultText + 4), (FontId{1, 0, 0, 10}));
}

TEST_F(TextRunsTest, TextLongerThanOneRunBecomesSeveralRuns) {
  // A run holds at most 65342 bytes of text, so two runs reach 130684 and 150000 bytes need a
  // third.
  const std::string text(150000, 'x');
  const Records records = Convert("<p>" + text + "</p>");
  ASSERT_GE(records.size(), 3u);
  std::size_t total = 0;
  for (const RecordNode* n = Context().chainHead; n != nullptr; n = n->next) {
    ASSERT_EQ(n->signature, 0xFF85);
    ASSERT_LE(n->length - 8, 65342u);
    // The first 8 bytes of a record aren't text. Adding up the rest shows that nothing is lost or
    // doubled where the text is split.
    total += n->length - 8;
  }
  EXPECT_EQ(total, text.size());
}

// With the count already at 10, a cached name still gives its id, 20 + 3 for "Cached3". Georgia is
// looked up in the font table after its blank, quotes and fallback family are stripped, and no
// further entry is added.
TEST_F(TextRunsTest, FaceCacheFullStillResolves) {
  for (int i = 0; i < 10; ++i) {
    std::snprintf(Context().faceCacheNames[i], sizeof Context().faceCacheNames[i], "Cached%d", i);
    Context().faceCacheIds[i] = static_cast<std::uint8_t>(20 + i);
  }
  Context().faceCacheCount = 10;
  EXPECT_EQ(FaceFromAttribute(state_, &Context(), "Cached3", 1), 23);
  EXPECT_EQ(FaceFromAttribute(state_, &Context(), " 'Georgia', serif", 1), 6);  // not cached, still found
  EXPECT_EQ(Context().faceCacheCount, 10);
}

// Text shadows become attribute bits only under the roundtrip flag: 80 for positive offsets, A0
// for negative ones and 90 for a pair of shadows. The flag also raises a 12pt superscript to 15.
TEST_F(TextRunsTest, RoundtripShadowsAndPoints) {
  Context().importFlags = import_html::kRoundtripFlag;
  EXPECT_EQ(Convert("<span style='text-shadow:2px 2px 1px #000'>s</span>"
                    "<span style='text-shadow:-2px -1px 1px'>x</span>"
                    "<span style='text-shadow:1px 0px 1px,-1px 1px 1px'>e</span>"
                    "<span style='font-size:12pt'><sup>p</sup></span>"),
            (Records{"TFF85(1,80,0,10)\"s\"", "TFF85(1,A0,0,10)\"x\"", "TFF85(1,90,0,10)\"e\"",
                     "TFF85(1,10,0,15)\"p\""}));
  FreeImportChain(&Context());
  // The same markup without the flag loses the shadow bit and keeps the superscript at 12.
  Context().importFlags = 0;
  EXPECT_EQ(Convert("<span style='text-shadow:2px 2px 1px'>s</span><span style='font-size:12pt'><sup>p</sup></span>"),
            (Records{"TFF85(1,00,0,10)\"s\"", "TFF85(1,10,0,12)\"p\""}));
}

TEST_F(TextRunsTest, TableFontsFromOwnCss) {
  auto page = Page("<table><tr><td style='font-family:Arial;font-size:12pt;color:#00ff00;text-decoration:underline'>"
                   "<em>x</em></td><td><u>y</u></td></tr></table>");
  HtmlNode* td = Find(page->parse.root, "td");
  FontId font{4, 0, 0, 20};
  // Filled with 9 so that a byte left unwritten would show in the comparison below.
  std::uint8_t colour[6] = {9, 9, 9, 9, 9, 9};
  ApplyCssFontToFontId(state_, &Context(), td, &font, colour, 1);
  EXPECT_EQ(font, (FontId{5, kAttrBold | kAttrUnderline, 3, 12}));
  EXPECT_EQ(std::vector<std::uint8_t>(colour, colour + 6), (std::vector<std::uint8_t>{1, 0, 0, 0xFF, 0, 0}));
  // Starting from zeros, the cell without CSS gets the default face 1 and size 10, and its
  // underline comes from the u element inside it. The colour buffer may be null.
  FontId second{};
  ApplyCssFontToFontId(state_, &Context(), Find(page->parse.root, "td", 1), &second, nullptr, 1);
  EXPECT_EQ(second, (FontId{1, kAttrUnderline, 0, 10}));
  ApplyCssFontToFontId(state_, &Context(), nullptr, &second, nullptr, 1);  // nothing to read
  EXPECT_EQ(second, (FontId{1, kAttrUnderline, 0, 10}));
}

// The import's own conversion of a run's text gives what the character-set
// converter gives, for plain ASCII (copied as it is) and for text that
// needs converting, whole and cut to a small room.
TEST_F(TextRunsTest, RunTextConvertsAsTheConverterDoes) {
  std::string everyPlain = "\t\n\r";
  // Adds the characters 0x20 to 0x7E. With the three control characters and 0x7F that makes 99
  // bytes, which fit the larger room uncut.
  for (char c = 0x20; c != 0x7F; ++c) everyPlain.push_back(c);
  everyPlain.push_back('\x7F');
  // The literals are split after some escapes because a following letter such as "e" would be read
  // as another hex digit. The last view gives its length, since a plain C string would end at the
  // inner zero byte; 11 also takes in the closing one.
  const std::string_view texts[] = {
      everyPlain,
      "Stra\xC3\x9F" "e, \xCE\xB1\xCE\xBB\xCF\x86\xCE\xB1, \xD0\x9C\xD0\xB8\xD1\x80, \xE4\xB8\xAD\xE6\x96\x87, "
      "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 \xF0\x9F\x98\x80",
      "plain words, then \xC3\xBC",
      std::string_view("nul\0inside", 11),
  };
  for (const std::string_view text : texts) {
    // A room of 5 is shorter than each of the texts, so both converters have to cut at the same
    // place.
    for (const std::uint32_t room : {256u, 5u}) {
      char want[256] = {}, got[256] = {};
      const std::uint32_t wantLength = ConvertDocumentText(0, text, want, room);
      const std::uint32_t gotLength = ConvertImportText(&Context(), text, got, room);
      EXPECT_EQ(std::string_view(got, gotLength), std::string_view(want, wantLength)) << text << " in " << room;
    }
  }
}

}  // namespace
}  // namespace vorta
