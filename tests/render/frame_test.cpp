// The document frame: the rest of the head (class sheet, links, scripts,
// head scripts) and the body tag with the page's colours. Documents parse
// strictly with html5lib; XHTML validates with xmllint.
#include <gtest/gtest.h>

#include <cstdlib>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "render/frame/page_look.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/properties/style_mappings.h"
#include "richtext/records/chain/core/item_state.h"
#include "render_fixture.h"
#include "tests/support/text_count.h"
#include "tests/support/temp_store.h"

namespace vorta {
namespace {

// Gives the tests one short path from an option string to the written page. Tests that need their
// own records call Prepare, WriteHead and Render themselves, in that order.
class Frame : public RenderFixture {
 protected:
  // Sends one paragraph through a whole render and returns what was written. A failing render is
  // reported but doesn't stop the test, so the caller still sees the text. An empty head leaves
  // the document head out, as the fragment test needs.
  std::string RenderText(const std::string& options, const char* head = kHtmlHead, const char* kind = "HTML") {
    Prepare(options, kind);
    WriteHead(head);
    RecordList r;
    r.paragraph();
    r.text("body text");
    EXPECT_EQ(Render(r), 0);
    return Pending();
  }
};

TEST_F(Frame, HeadOptions) {
  // Spaces part the options from one another, so no value here may hold one; that is why the
  // script and the tag carry underscores, which come through unchanged.
  const std::string html = RenderText(
      "IncludeCSSLink=a.css IncludeCSSLink2=b.css IncludeCSSLink4=d.css IncludeJavaScript=x.js Onload=start(); "
      "ExportStylesheet=all.css ExtraHeaderJS=var_z=1; OpeningGlobalStyle=<meta_name=\"g\">");
  EXPECT_NE(html.find("<link rel=\"stylesheet\" type=\"text/css\" href=\"all.css\"/>"), std::string::npos) << html;
  // The pattern runs on to the script tag, so it also proves that nothing is written between the
  // second link and the scripts.
  EXPECT_NE(html.find("<link rel=\"stylesheet\" type=\"text/css\" href=\"a.css\"/>\n"
                      "<link rel=\"stylesheet\" type=\"text/css\" href=\"b.css\"/>\n<script"),
            std::string::npos)
      << html;
  EXPECT_EQ(html.find("d.css"), std::string::npos) << html;  // the chain stops at the missing third link
  EXPECT_NE(html.find("<script type=\"text/javascript\" src=\"x.js\"></script>"), std::string::npos) << html;
  EXPECT_NE(html.find("window.onload = function() {start();}\n//-->\n</script>"), std::string::npos) << html;
  // The extra script must be the last thing in the head, hence the closing head tag in the
  // pattern.
  EXPECT_NE(html.find("<!--\nvar_z=1;\n//-->\n</script>\n</head>"), std::string::npos) << html;
  EXPECT_NE(html.find("<meta_name=\"g\">"), std::string::npos) << html;
  EXPECT_EQ(test::Occurrences(html, "</head>"), 1u);
  // The strict parser would not take the made-up meta_name tag, so everything from it up to the
  // first link is cut out before the check. This needs the tag to come before the links; otherwise
  // the joined text would repeat a part of the page.
  EXPECT_EQ(Check(html.substr(0, html.find("<meta_name")) + html.substr(html.find("<link"))), "body text");
}

TEST_F(Frame, HeadScriptsOfSectionsAndForms) {
  Prepare("SectionsInCSS=Yes OpenFormElement=Yes");
  WriteHead(kHtmlHead);
  RecordList r;
  r.add(0xFFAC, std::string(40, '\0'));
  r.paragraph();
  r.text("x");
  Render(r);
  const std::string html = Pending();
  EXPECT_NE(html.find("function expandCollapseSection(i)"), std::string::npos) << html;
  EXPECT_NE(html.find("innerHTML = '&#x25B6;'"), std::string::npos) << html;
  EXPECT_NE(html.find("'sctnt' + i + 'c'"), std::string::npos) << html;
  EXPECT_NE(html.find("function loadMireldaDesign()"), std::string::npos) << html;
  // No Onload option is set here, yet a load handler is expected, because the form script brings
  // its own call.
  EXPECT_NE(html.find("window.onload = function(){\nloadMireldaDesign();}\n//-->\n</script>"), std::string::npos)
      << html;
  // The section functions and the form function share a single script element.
  EXPECT_EQ(test::Occurrences(html, "<script"), 1u) << html;
}

TEST_F(Frame, FragmentHasNoHeadEndNorBody) {
  // The style sheet link is asked for on purpose: without a head it has nowhere to go and must
  // leave no trace.
  const std::string html = RenderText("Generation=Fragment AjaxID=box IncludeCSSLink=a.css", "");
  EXPECT_EQ(html.find("</head>"), std::string::npos) << html;
  EXPECT_EQ(html.find("<body"), std::string::npos) << html;
  EXPECT_EQ(html.find("a.css"), std::string::npos) << html;
  EXPECT_NE(html.find("<div id='box'>"), std::string::npos) << html;
  // The id is written between single quotes, so one that holds such a quote could end the
  // attribute early. The expected result is no div at all, not an escaped id.
  EXPECT_EQ(RenderText("Generation=Fragment AjaxID=a'b", "").find("<div id="), std::string::npos);
}

TEST_F(Frame, BackgroundColourOption) {
  struct Case {
    const char* value;
    const char* written;
  } cases[] = {
      {"red", "background-color: red;"},
      {"#12345", "background-color: #12345;"},
      {"x'onload", "background-color: #ffffff;"},
      {"a<b", "background-color: #ffffff;"},
      {"a;color:red", "background-color: #ffffff;"},
  };
  // Names and a # with digits pass as they are, and the five digits of #12345 show that their
  // number isn't checked. A quote, an angle bracket or a semicolon could break out of the style
  // attribute, and such values fall back to white.
  for (const Case& k : cases) {
    const std::string html = RenderText(std::string("bgcolor=") + k.value);
    EXPECT_NE(html.find(std::string("<body style='") + k.written), std::string::npos) << k.value << "\n" << html;
    Check(html);
  }
}

// Past 255 runs of each face the counts still tell them apart: the face
// used twice as often is the body font, and its runs need no span.
TEST_F(Frame, BodyFontOfALongDocument) {
  Prepare("");
  WriteHead(kHtmlHead);
  RecordList r;
  for (int i = 0; i < 900; ++i) {
    r.paragraph();
    // Every third run has face 0, which gives 300 runs of it against 600 of face 2. Counts that
    // stopped at 255 would be equal and could not pick the body font.
    r.text("text", i % 3 == 0 ? 0 : 2, 0, 0, 10);
  }
  Render(r);
  const std::string html = Pending();
  EXPECT_NE(html.find("font-family: Courier New;"), std::string::npos) << html.substr(0, 2000);
  // One span for each of the 300 runs in face 0; the 600 in the body font have none.
  EXPECT_EQ(test::Occurrences(html, "<span"), 300u) << html.substr(0, 2000);
}

// The frame leaves the style of each font the runs use in the rendered
// item, once per font id, and writes nothing for it.
TEST_F(Frame, RendererStyleMappingsOfTheItem) {
  KeldoRTItem item(session_.get(), nullptr);
  Prepare("");
  context_->run.renderedItem = &item;
  WriteHead(kHtmlHead);
  RecordList r;
  r.paragraph();
  r.text("plain");
  // The numbers after the text are face, attributes, colour and size. This run and the next share
  // all four, so they need one mapping between them.
  r.text("red bold", 2, 0x01, 2, 10);
  r.text("again", 2, 0x01, 2, 10);
  // The braces make a string of exactly these four bytes: face 4, attributes 0, colour 0, size 12,
  // the same order as in a font id.
  r.add(0xFFC3, std::string{4, 0, 0, 12});  // the next run's font
  r.text("override", 1, 0, 0, 10);
  ASSERT_EQ(Render(r), 0);
  const std::string html = Pending();
  EXPECT_EQ(Check(html), "plainred boldagainoverride");
  EXPECT_NE(html.find("Courier"), std::string::npos) << html;
  // Packs a font id with the face in the lowest byte and the size in the highest: face 2,
  // attributes 1, colour 2 and size 10 give 0x0A020102. The cast keeps a large size from being
  // shifted into the sign bit of an int.
  auto id = [](std::uint8_t face, std::uint8_t attributes, std::uint8_t colour, std::uint8_t size) {
    return face | attributes << 8 | colour << 16 | static_cast<std::uint32_t>(size) << 24;
  };
  const StyleMapping* bold = FindStyleMappingById(&item, id(2, 1, 2, 10), 1);
  ASSERT_NE(bold, nullptr);
  EXPECT_EQ(std::string(bold->startString).rfind("<span style=\"", 0), 0u) << bold->startString;
  EXPECT_NE(std::string(bold->startString).find("color:rgb(255,0,0)"), std::string::npos) << bold->startString;
  // The bold tag is opened inside the span, so it has to be closed first.
  EXPECT_STREQ(bold->endString, "</b></span>");
  const StyleMapping* face = FindStyleMappingById(&item, id(4, 0, 0, 12), 1);
  ASSERT_NE(face, nullptr);
  EXPECT_NE(std::string(face->startString).find("font-size:12pt"), std::string::npos) << face->startString;
  EXPECT_NE(FindStyleMappingById(&item, id(1, 0, 0, 10), 1), nullptr);
  EXPECT_EQ(FindStyleMappingById(&item, id(1, 0, 0, 11), 1), nullptr);  // no run uses it
}

TEST_F(Frame, BodyFontFromTheDominantFace) {
  Prepare("");
  WriteHead(kHtmlHead);
  RecordList r;
  for (int i = 0; i < 60; ++i) {
    r.paragraph();
    // All runs share face 2 and colour 2, so the body can take over both and no run needs a span
    // of its own.
    r.text("courier", 2, 0, 2, 10);
  }
  Render(r);
  const std::string html = Pending();
  // The face goes into a style sheet in the head, while the colour is checked at the end of the
  // body tag's own style.
  EXPECT_NE(html.find("<style type=\"text/css\">body {"), std::string::npos) << html;
  EXPECT_NE(html.find("font-family: Courier New;"), std::string::npos) << html;
  // The body's text colour is palette entry 2, red first.
  EXPECT_NE(html.find("color:#ff0000;'>"), std::string::npos) << html;
  EXPECT_EQ(html.find("<span"), std::string::npos) << html;
  Check(html);
}

TEST_F(Frame, XhtmlFrameValidates) {
  const std::string html = RenderText("IncludeCSSLink=a.css Onload=go();", kXhtmlHead, "XHTML");
  // With --valid the page is held against its DTD, so a misplaced element or a missing attribute
  // fails even when the XML is well formed.
  XmlLint(html, "--valid");
}

TEST(PaperColor, FromTheNote) {
  const std::string dir = test_support::OpenTempStore("paper");
  ASSERT_FALSE(dir.empty());
  ASSERT_EQ(DbCreate("paper.rzd"), 0);
  DbHandle db = 0;
  ASSERT_EQ(DbOpen("paper.rzd", &db), 0);
  NoteHandle note = 0;
  ASSERT_EQ(NoteCreate(db, &note), 0);
  char text[kPaperColorTextSize];
  GetPaperColor(note, text);
  EXPECT_STREQ(text, "#ffffff");
  // The note goes through three states: no item gives white, a palette number gives that entry's
  // colour, and the Ex item added later wins although the number is still there.
  ASSERT_EQ(ItemSetNumber(note, "$PaperColor", 2), 0);
  GetPaperColor(note, text);
  EXPECT_STREQ(text, "#ff0000");
  // Red sits in the lowest byte of the number, the reverse of the order in the text.
  EXPECT_EQ(GetPaperColorRgb(note), 0x0000FFu);
  // The colour is read from bytes 4 to 6, which turn into #123456.
  const std::uint8_t ex[8] = {0x85, 8, 1, 0, 0x12, 0x34, 0x56, 0};
  ASSERT_EQ(ItemAppend(note, 0, "$PaperColorEx", 13, 0x0600, ex, sizeof ex), 0);
  GetPaperColor(note, text);
  EXPECT_STREQ(text, "#123456");
  NoteClose(note);
  DbClose(db);
  test_support::CloseTempStore(dir);
}

// Three-byte characters of a non-Latin group (lead 0x10); lead 0x14 and
// two-byte leads below 4 do not count.
TEST(ForeignScript, CountsCharactersAndRuns) {
  const std::string foreign = "\x10\x81\x82";
  struct Case {
    const char* what;
    std::vector<std::string> runs;
    bool stopAtFirst;
    std::uint32_t expected;
  };
  // Repeats a string, so that the cases can state how many characters they hold.
  auto times = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  // Without stopping at the first character there are two ways to reach 1: enough runs with one,
  // where five suffice and four don't, or enough characters. The case of three runs with 60 each
  // can only pass by its 180 characters.
  const Case cases[] = {
      {"none", {"plain latin text"}, false, 0},
      {"first one, stopping", {"ab" + foreign}, true, 1},
      {"one is not many", {"ab" + foreign}, false, 0},
      {"five runs with one each", std::vector<std::string>(5, "x" + foreign), false, 1},
      {"four runs with one each", std::vector<std::string>(4, "x" + foreign), false, 0},
      {"past 200 bytes of a run", {std::string(192, 'a') + times(foreign, 50)}, true, 0},
      {"other leads", {times("\x14\x81\x82", 60) + times("\x02\x81", 60)}, true, 0},
      {"more than 100 over runs", std::vector<std::string>(3, times(foreign, 60)), false, 1},
      {"only 50 runs are read", [&] {
         // Fifty plain runs use up the limit, so the character in run 51 stays unseen even when
         // one would be enough.
         std::vector<std::string> v(50, "latin");
         v.push_back(foreign);
         return v;
       }(), true, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    RecordList r;
    for (const std::string& text : k.runs) r.text(text);
    // The function gets to the runs from the item through its state and the parsed records to the
    // first record. This chain is built anew for each case.
    ParsedItem records;
    records.firstRecord = r.first();
    ItemStateBlock state;
    state.records = &records;
    ItemBase item;
    item.state = &state;
    EXPECT_EQ(HasForeignScriptText(&item, k.stopAtFirst), 0u);  // no default chunk
    int chunk = 0;  // only its presence is read
    item.defaultChunk = reinterpret_cast<KeldoRTChunk*>(&chunk);
    EXPECT_EQ(HasForeignScriptText(&item, k.stopAtFirst), k.expected);
  }
}

}  // namespace
}  // namespace vorta
