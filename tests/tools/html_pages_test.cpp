// Pages of the kinds people have, each imported through the `vorta` program
// to its exit, saved, opened again, read as text and rendered: none crashes
// the program, none is refused, none loses text beyond white space, every
// rendering is strict HTML and no rendered link leaves the page's targets.
// A failing run names its page; add a row to kPages for another kind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/html_pages.h"
#include "tests/support/run_command.h"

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

// The small pages of the shapes real pages have that an import got wrong:
// each imports, loses no text or link target against html5lib's reading,
// keeps its list items, its pictures' sizes (or none) and its hidden
// inputs hidden, and renders as html5lib's strict mode and the Nu checker
// take it. `logged` is a text the run's log must hold ("" for none).
struct StructurePage {
  const char* name;
  const char* html;
  const char* logged;
};

constexpr StructurePage kStructurePages[] = {
    // Elements no table knows are ordinary elements, named in the log.
    {"custom-inline", "<p>Ein <my-widget>Widget</my-widget> hier, Ελληνικά</p>", "<my-widget>"},
    {"custom-in-list", "<ul><li>Один</li><li><blorp>два</blorp></li></ul>", "<blorp>"},
    {"custom-blocks", "<my-card><div>Блок</div><p>Absatz</p></my-card><g:plusone>после</g:plusone>", "<my-card>"},
    {"namespaced", R"(<p><wb:follow-button uid="1">Folgen</wb:follow-button> <a0:nav>中文</a0:nav></p>)",
     "<wb:follow-button>"},
    {"custom-page", R"(<app-root><ps-header><h1>Überschrift</h1></ps-header><comments-count>12</comments-count>
<noindex><p>Text 😀</p></noindex><date>heute</date><block>Block</block><amp-geo></amp-geo></app-root>)",
     "<ps-header>"},
    {"svg-metadata", R"(<p>Bild</p><svg width="4" height="4"><metadata><rdf:RDF><cc:Work>Werk</cc:Work></rdf:RDF></metadata></svg><p>danach</p>)",
     "<rdf:rdf>"},
    {"parser-test-elements", "<foo>Foo</foo><menuitem>Menü</menuitem><selectedcontent>Wahl</selectedcontent>", "<foo>"},
    {"math-container", R"(<p>Formel <mjx-container><mjx-math>x²</mjx-math></mjx-container> fertig</p>)",
     "<mjx-container>"},
    {"tag-ended-early", R"(<p class="a"<b>fett</b> und Text</p>)", ""},
    // A quote never closed: browsers drop the tag at the end of the page
    // and show what came before it.
    {"quote-never-closed", R"(<p>Vorher Ελληνικά</p><div title="x><b>a</b><b>b</b><b>c</b><b>d</b><b>e</b><b>f</b><p>nie</p>)",
     ""},
    // Lists keep their items and numbering.
    {"item-paragraphs", "<ol><li><p>Erster</p></li><li><p>Второй</p></li><li><p>第三</p></li></ol>", ""},
    {"item-blocks", R"(<ul><li><section><div><a href="/a">Ein</a></div></section></li><li><div><p>Zwei</p></div></li></ul>)", ""},
    {"item-headings", R"(<ul><li><h3>Erste</h3></li><li><h3><a href="/z">Вторая</a></h3><p>mehr</p></li></ul>
<ol><li><div><h2>第一</h2></div></li><li>zwei</li></ol>)",
     ""},
    {"item-later-blocks", R"(<ul><li><div><img src="http://example.org/t.png" alt="t"><div>Titel Ελληνικά</div></div></li>
<li><a href="/a">Zwei</a><div>mehr</div>danach</li><li><h3>Drei</h3><p>Текст</p><ul><li>innen</li></ul></li></ul>)",
     ""},
    {"item-tables", "<ul><li><table><tr><td>Eins</td></tr></table></li><li><table><tr><td>Два</td></tr></table></li></ul>"
                    "<ol><li>vor<table><tr><td>中文</td></tr></table></li><li>danach 😀</li></ol>",
     ""},
    // A heading and a paragraph earlier in the page: the table still opens
    // its own item.
    {"item-table-after-heading", R"(<h2>Überschrift</h2><p>Absatz Ελληνικά</p>
<ul><li><table><tr><th>Kopf</th><td>Eins</td></tr></table></li><li>Два 中文</li></ul>)",
     ""},
    {"definition-list", "<dl><dt>Begriff</dt><dd>Bedeutung</dd><dt>Όρος</dt><dd>Σημασία</dd></dl>", ""},
    {"lists-in-rows", "<table><tr><td><ol><li>Eins<ul><li>innen</li></ul></li></ol></td><td><ul><li>b</li></ul></td></tr>"
                      "<tr><td><ul><li>Два</li></ul></td></tr><tr><td><ol><li>三</li></ol></td></tr></table>",
     ""},
    // Links keep their targets.
    {"link-after-field", R"(<p><input name="q"> <a href="/p/">Anzeigen</a> <a href="/q/">Weiter</a></p>)", ""},
    {"link-after-hidden", R"(<form><input type="hidden" name="t" value="x1"><a href="/r/">Далее</a></form>)", ""},
    {"link-around-block", R"(<a href="/x"><p>Schlagzeile</p></a><a href="/y"><h2>Titel</h2></a><a href="/z"><div>Karte</div></a>)",
     ""},
    {"link-around-card", R"(<article><a href="/n"><div><svg viewBox="0 0 3 3"><use href="#i"></use></svg></div>
<span>Bild</span><div>Überschrift</div><my-meta>Ελληνικά</my-meta></a><p>Danach</p></article>)",
     ""},
    {"link-around-list", R"(<div><a href="/l"><ul><li>Eins</li><li>Два</li></ul></a><p>danach</p></div>)", ""},
    {"link-around-item", R"(<ul><a href="/x"><li>Eins</li></a><li><a href="/y">Два</a></li></ul>)", ""},
    // A block inside a heading inside a link: the heading's text after the
    // block keeps the target too.
    {"link-around-heading-block", R"(<ul><li><a href="/h"><h5><div>1</div><span>Schlagzeile Ελληνικά</span></h5></a></li>
<li><a href="/i"><h5><div><span></span></div><span>Вторая 中文</span></h5></a></li></ul>
<a href="/j"><h2>Vor<div>im Block</div>nach 😀</h2></a>)",
     ""},
    {"link-to-top", R"(<p><a href="#">Nach oben</a> und <a href="#teil">Teil</a> und <a href="mailto:a@example.org">Post</a></p>
<h2 id="teil">Teil 2</h2>)",
     ""},
    // Pictures keep the size the page gives them, or none.
    {"picture-sizes", R"(<p>Баннер <img src="http://example.org/a.png" alt="a"> <img src="http://example.org/b.png" width="20" height="30" alt="b">
<img src="https://example.org/c.png" width="40" alt="c"> <img src="https://example.org/d.png" height="12" alt="d"></p>)",
     ""},
    {"link-around-pictures", R"(<p><a href="/k"><img src="http://example.org/k1.png" alt="eins"><img src="http://example.org/k2.png" alt="zwei"> Karte</a></p>)",
     ""},
    {"picture-css-sizes", R"(<p><img src="http://example.org/e.png" width="300" height="200" style="height:auto" alt="e">
<img src="http://example.org/f.png" style="width:32px;height:32px" alt="f"> <img src="http://example.org/g.png" width="50%" alt="g"></p>)",
     ""},
    // Hidden inputs stay hidden; buttons show their label.
    {"form-controls", R"(<form><input type="hidden" name="utf8" value="UTF-8"><input type="submit" value="Senden">
<input type="reset"><button>Knopf</button></form>)",
     ""},
};

// Pages too long to write out: a paragraph of more text than one record
// holds, and a data attribute of 26 KB of JSON with markup in it.
std::vector<std::pair<std::string, std::string>> LongPages() {
  std::string paragraph = "<p>";
  for (int i = 0; i < 9000; ++i) paragraph += "Wörter 中文 ";
  paragraph += "</p><p>Ende</p>";
  std::string attribute = "<div data-x=\"";
  for (int i = 0; i < 600; ++i) attribute += "{&quot;a&quot;:&quot;<b>Wert</b>&quot;},";
  attribute += "\">Inhalt</div><p>danach</p>";
  return {{"long-paragraph", paragraph}, {"data-attribute", attribute}};
}

TEST_F(HtmlPagesTest, PagesKeepTheirStructure) {
  std::vector<std::string> names;
  for (const StructurePage& page : kStructurePages) {
    const test_support::PageRun run = test_support::RunPage(host_, page.name, page.html);
    EXPECT_FALSE(run.Crashed()) << page.name << ": signal " << run.signal;
    EXPECT_EQ(run.exitStatus, 0) << page.name << ": " << run.errors;
    if (page.logged[0] != '\0') {
      EXPECT_NE(run.log.find(page.logged), std::string::npos) << page.name << ": " << run.log;
    }
    names.emplace_back(page.name);
  }
  for (const auto& [name, html] : LongPages()) {
    const test_support::PageRun run = test_support::RunPage(host_, name, html);
    EXPECT_EQ(run.exitStatus, 0) << name << ": " << run.errors;
    names.push_back(name);
  }
  const auto faults = test_support::CheckPages(host_.folder);
  ASSERT_EQ(faults.count(""), 0u) << faults.at("");
  const auto counts = test_support::CountPageStructure(host_.folder);
  ASSERT_EQ(counts.count(""), 0u) << counts.at("").strict;
  std::vector<std::string> rendered;
  for (const std::string& name : names) {
    const auto fault = faults.find(name);
    const auto count = counts.find(name);
    if (fault == faults.end() || count == counts.end()) continue;  // refused: reported above
    EXPECT_EQ(fault->second, "") << name;
    const test_support::PageStructure& c = count->second;
    EXPECT_EQ(c.lost, 0) << name;
    EXPECT_EQ(c.links, 0) << name << " lost link targets";
    EXPECT_EQ(c.items, 0) << name << " emptied list items";
    EXPECT_EQ(c.resized, 0) << name << " resized pictures";
    EXPECT_EQ(c.hidden, 0) << name << " shows hidden inputs";
    rendered.push_back((host_.folder / (name + ".out.html")).string());
  }
  std::string out;
  EXPECT_EQ(test_support::RunCommand(test_support::NuCheckCommand(VORTA_VNU_JAR, rendered), &out), 0) << out;
}

// What the import took: the hidden input's value and the field's are not
// text of the page, the button's label is.
TEST_F(HtmlPagesTest, FormControlsShowWhatBrowsersShow) {
  const test_support::PageRun run = test_support::RunPage(
      host_, "form-text", R"(<form><input type="hidden" name="utf8" value="UTF-8"><input type="submit" value="Absenden"></form>)");
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_EQ(run.text.find("UTF-8"), std::string::npos) << run.text;
  EXPECT_NE(run.text.find("Absenden"), std::string::npos) << run.text;
  EXPECT_EQ(run.html.find("UTF-8"), std::string::npos) << run.html;
}

// A mail whose HTML body the import refuses is not imported as an empty
// body with success: the connection fails with the import's reason. A
// body the import takes, custom elements and all, reads back whole.
TEST_F(HtmlPagesTest, MailBodiesTheImportRefusesAreNotDroppedSilently) {
  const struct {
    const char* name;
    const char* body;
    int exitStatus;
    const char* shown;  // in the text read back, or in the error output when refused
  } cases[] = {
      {"mail-custom", "<p>Grüße aus der <my-widget>Mail</my-widget></p>", 0, "Grüße aus der Mail"},
      {"mail-refused", "<frameset></frameset><frameset></frameset><p>Grüße aus der Mail</p>", 1,
       "repeated FRAMESET element"},
  };
  for (const auto& c : cases) {
    const std::filesystem::path data = host_.folder / (std::string(c.name) + "-data");
    std::filesystem::create_directories(data);
    test_support::WriteWholeFile(data / "m.msg", std::string("From: a@example.org\r\nTo: b@example.org\r\n"
                                                             "Subject: Test\r\nMIME-Version: 1.0\r\n"
                                                             "Content-Type: text/html; charset=utf-8\r\n\r\n") +
                                                     c.body + "\r\n");
    const std::filesystem::path script = host_.folder / (std::string(c.name) + ".json");
    test_support::WriteWholeFile(script, R"({"steps": [
  {"document": {"db": "mail.rzd", "create": true, "items": {"Form": "Memo"}}, "as": "doc"},
  {"create": "KeldoRTItem", "as": "import"},
  {"call": "import.CreateMimeBackend", "args": ["$doc", "Body", true, "m.msg"]},
  {"save": "doc", "as": "id"},
  {"document": {"db": "mail.rzd", "note": "$id"}, "as": "again"},
  {"create": "KeldoRTItem", "as": "reader"},
  {"call": "reader.ConnectBackend", "args": ["$again", "Body", false]},
  {"call": "reader.GetAsText", "args": [""], "as": "text"},
  {"print": ["TEXT ", "$text"]}
]})");
    std::string out;
    const int status = test_support::RunCommand("'" + host_.program + "' --library '" + host_.library + "' --data '" +
                                                    data.string() + "' '" + script.string() + "'",
                                                &out);
    ASSERT_TRUE(WIFEXITED(status)) << c.name << ": " << out;
    EXPECT_EQ(WEXITSTATUS(status), c.exitStatus) << c.name << ": " << out;
    EXPECT_NE(out.find(c.shown), std::string::npos) << c.name << ": " << out;
  }
}

// A page a browser would not show as it is written is refused as a whole,
// naming the item and the cleaner's reason, never as a failure of the
// platform.
TEST_F(HtmlPagesTest, RefusedPagesNameTheItemAndTheReason) {
  const test_support::PageRun run =
      test_support::RunPage(host_, "two-framesets", "<frameset></frameset><frameset></frameset><p>Grüße</p>");
  EXPECT_EQ(run.exitStatus, 1) << run.errors;
  EXPECT_NE(run.errors.find("error 14409: Conversion refused as a whole: 'Body': "), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("repeated FRAMESET element"), std::string::npos) << run.errors;
  EXPECT_EQ(run.errors.find("Raziz C API error"), std::string::npos) << run.errors;
}

// A line break renders as one before the note is saved, as after.
TEST_F(HtmlPagesTest, LineBreaksRenderOnceBeforeTheSave) {
  const std::filesystem::path data = host_.folder / "breaks-data";
  std::filesystem::create_directories(data);
  const std::filesystem::path script = host_.folder / "breaks.json";
  test_support::WriteWholeFile(script, R"({"steps": [
  {"document": {"db": "breaks.rzd", "create": true}, "as": "doc"},
  {"create": "KeldoRTItem", "as": "item"},
  {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
  {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
  {"call": "all.AppendHTML", "args": ["Inline", "<p>Erste<br>Zweite Ελληνικά</p>", ""]},
  {"call": "all.GenerateHTML", "args": ["", "HTML", ""], "as": "html"},
  {"print": ["$html"]}
]})");
  std::string out;
  const int status = test_support::RunCommand("'" + host_.program + "' --library '" + host_.library + "' --data '" +
                                                  data.string() + "' '" + script.string() + "'",
                                              &out);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
  EXPECT_NE(out.find("Erste<br>Zweite"), std::string::npos) << out;
  EXPECT_EQ(out.find("<br><br>"), std::string::npos) << out;
}

// A script that stops on an error while its documents are open and an item
// holds changes not yet stored ends with status 1, never with a signal.
TEST_F(HtmlPagesTest, ScriptErrorEndsTheProgramWithStatusOne) {
  const std::string script = R"({"steps": [
  {"document": {"db": "stop.rzd", "create": true}, "as": "doc"},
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
