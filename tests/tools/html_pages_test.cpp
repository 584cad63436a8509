// Pages of the kinds people have, each imported through the `vorta` program
// to its exit, saved, opened again, read as text and rendered: none crashes
// the program, none is refused, none loses text beyond white space, every
// rendering is strict HTML and no rendered link leaves the page's targets.
// A failing run names its page; add a row to kPages for another kind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/html_pages.h"

namespace vorta {
namespace {

struct Page {
  const char* name;
  const char* html;
};

constexpr Page kPages[] = {
    // Pictures and faces the import writes note items for.
    {"remote-picture", R"(<p>Straße <img src="http://example.org/a.gif" alt="a"> und Ελληνικά</p>)"},
    {"remote-picture-https", R"(<p>Картинка <img src="https://example.org/b.png"></p><p>после</p>)"},
    {"unknown-face", R"(<p><font face="Arial">中文 text</font> and <font face="Georgia">more 😀</font></p>)"},
    {"unknown-css-face", R"(<p style="font-family: 'Courier New', Verdana">عربي styled</p>)"},
    {"sheet-faces", R"(<html><head><style>body { font-family: Georgia, serif } code { font-family: "Lucida Console" }</style></head><body><p>Body <code>code</code> text</p></body></html>)"},
    // Preformatted text in every script, as characters and as references.
    {"preformatted", "<pre>Grüße &#8230; Ελληνικά\nРусский 中文 😀 &mdash; عربي</pre><p>After</p>"},
    // Characters whose stored form ends in a tab or line-break byte: thin
    // and hair spaces, the zero-width joiner.
    {"thin-spaces", "<p>Commit&#8201;&#8212;&#8201;Hash&#8202;x und\u2009\u200a\u200d Text</p>"},
    // Elements of today's standard.
    {"sections", R"(<!DOCTYPE html><html><body><header><nav><a href="https://example.org/">Home</a></nav></header>
<main id="main"><article><section><h1>Überschrift</h1><p>Erster Absatz.</p></section>
<aside>Nebenbei</aside></article></main><footer>Fußzeile</footer></body></html>)"},
    {"figure-details", R"(<figure><img src="pic.png" alt=""><figcaption>Рисунок 1</figcaption></figure>
<details><summary>Mehr</summary><p>Verborgen</p></details><dialog open>Dialog text</dialog>)"},
    {"inline-elements", R"(<p>A <mark>marked</mark> word at <time datetime="2026-12-17">today</time>,
<ruby>漢<rp>(</rp><rt>kan</rt><rp>)</rp></ruby> and <data value="7">seven</data>, <bdi>إيان</bdi>, <output>42</output>.</p>)"},
    {"media", R"(<video controls><source src="v.webm" type="video/webm"><track src="t.vtt" kind="subtitles">Video fallback</video>
<picture><source srcset="a.webp"><img src="a.png" alt="x"></picture><p>After <wbr>media</p>)"},
    {"template-datalist", R"(<template><p>Not shown</p></template><p>Shown <meter value="2" max="10">2 of 10</meter>
<progress value="3" max="9">a third</progress></p><datalist id="d"><option value="x"></datalist><search>Search area</search>)"},
    {"inline-svg", R"(<p>Before the drawing</p><svg width="10" height="10"><circle cx="5" cy="5" r="4"/><text x="1" y="9">Label</text></svg><p>After the drawing</p>)"},
    {"inline-math", R"(<p>Euler: <math><mi>e</mi><mo>=</mo><mn>2.718</mn></math> roughly.</p>)"},
    {"hgroup", R"(<hgroup><h1>Title</h1><p>Subtitle</p></hgroup><address>Адрес</address>)"},
    // Word's HTML.
    {"word-paragraph", R"(<p class=MsoNormal>Word text<o:p></o:p></p>)"},
    {"word-page", R"(<html xmlns:o="urn:schemas-microsoft-com:office:office" xmlns:w="urn:schemas-microsoft-com:office:word">
<head><meta name=Generator content="Microsoft Word 15"></head><body lang=DE>
<p class=MsoNormal>Grüße aus Word<o:p></o:p></p><p class=MsoNormal><o:p>&nbsp;</o:p></p></body></html>)"},
};

class HtmlPagesTest : public ::testing::Test {
 protected:
  test_support::TemporaryPageHost pages_{VORTA_HOST_PROGRAM, VORTA_MODULE_PATH, "vorta-pages"};
  const test_support::PageHost& host_ = pages_.host();
};

TEST_F(HtmlPagesTest, EveryKindImportsWholeAndRenders) {
  for (const Page& page : kPages) {
    const test_support::PageRun run = test_support::RunPage(host_, page.name, page.html);
    EXPECT_FALSE(run.Crashed()) << page.name << ": signal " << run.signal << "\n" << run.errors;
    EXPECT_EQ(run.exitStatus, 0) << page.name << ": " << run.errors;
    EXPECT_EQ(run.errors.find("Raziz C API error"), std::string::npos) << page.name << ": " << run.errors;
  }
  const auto faults = test_support::CheckPages(host_.folder);
  ASSERT_EQ(faults.count(""), 0u) << faults.at("");
  for (const Page& page : kPages) {
    const auto found = faults.find(page.name);
    if (found == faults.end()) continue;  // refused: reported above
    EXPECT_EQ(found->second, "") << page.name;
  }
}

// What the cleaner refuses on purpose still fails the import, with the
// item, the cleaner's own message and its place in the script error.
TEST_F(HtmlPagesTest, RefusedPagesSayWhy) {
  const struct {
    const char* name;
    const char* html;
    const char* reason;
  } cases[] = {
      {"unknown-element", "<p>Ein <my-widget>Widget</my-widget> hier</p>",
       "20014: VORTA: Raziz C API error: 'Body': This document has errors that must be fixed before loading: "
       "line 1 column 9 - Error: <my-widget> is not recognized!"},
      {"unknown-in-list", "<ul><li>Один</li><li><blorp>два</blorp></li></ul>",
       "'Body': This document has errors that must be fixed before loading: line 1 column 22 - Error: <blorp> is not "
       "recognized!"},
  };
  for (const auto& c : cases) {
    const test_support::PageRun run = test_support::RunPage(host_, c.name, c.html);
    EXPECT_FALSE(run.Crashed()) << c.name;
    EXPECT_EQ(run.exitStatus, 1) << c.name;
    EXPECT_NE(run.errors.find(c.reason), std::string::npos) << c.name << ": " << run.errors;
  }
}

// A script that stops on an error while its documents are open and an item
// holds changes not yet stored ends with status 1, never with a signal.
TEST_F(HtmlPagesTest, ScriptErrorEndsTheProgramWithStatusOne) {
  const std::string script = R"({"steps": [
  {"document": {"db": "stop.nsf", "create": true}, "as": "doc"},
  {"create": "KeldoRTItem", "as": "item"},
  {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
  {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
  {"call": "all.AppendHTML", "args": ["Inline", "<p>Offen <font face='Arial'>Ελληνικά</font></p>", ""]},
  {"call": "all.AppendText", "args": ["$missing"]}
]})";
  const std::filesystem::path path = host_.folder / "stop.json";
  test_support::WriteWholeFile(path, script);
  const std::string command = "exec '" + host_.program + "' --library '" + host_.library + "' --data '" +
                              (host_.folder / "stop-data").string() + "' '" + path.string() + "' >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_FALSE(WIFSIGNALED(status)) << "signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
}  // namespace vorta
