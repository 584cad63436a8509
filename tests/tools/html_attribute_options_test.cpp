// The option words that give an element its HTML attributes (a hotspot's,
// a layer's, a picture region's and a link's id, class and title), through
// the host: Greek, Russian, Chinese and an emoji come back on the page as the
// script gave them, read with html5lib, and the named element is found by
// its id.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/pictures.h"
#include "tests/support/run_command.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

// The page between "BEGIN page" and "END page", parsed with html5lib
// strict: each element's id, class and title, and a wiki link's address
// with its query decoded, or its script.
constexpr char kReader[] = R"(import sys, html5lib, urllib.parse
text = open(sys.argv[1], encoding='utf-8').read()
page = text[text.index('BEGIN page\n') + 11:text.index('\nEND page')]
doc = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(page)
for e in doc.iter():
    for name in ('id', 'class', 'title'):
        if e.get(name) and not (name == 'id' and e.tag == 'map'):
            print(e.tag, name + ':', e.get(name))
    if e.tag == 'a' and e.get('class') == 'WikiLink' and e.get('href'):
        print('wiki:', urllib.parse.unquote_plus(e.get('href')))
    if e.tag == 'a' and e.get('class') == 'WikiLink' and e.get('onclick'):
        print('wiki script:', e.get('onclick'))
)";

using HtmlAttributeOptionsTest = HostRunTest;

TEST_F(HtmlAttributeOptionsTest, EachElementShowsItsAttributesAsGiven) {
  const test_support::Picture picture = test_support::DrawPicture(test_support::PictureKind::Png, 40, 30);
  const std::string png = (dir_ / "εικόνα.png").string();
  std::ofstream(png, std::ios::binary)
      .write(reinterpret_cast<const char*>(picture.bytes.data()), static_cast<std::streamsize>(picture.bytes.size()));
  const std::string body = R"js(
    {"document": {"db": "attributes.rzd", "create": true, "items": {"Subject": "Ελλάδα 😀"}}, "as": "doc"},
    {"create": "KeldoRTItem", "as": "item"},
    {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
    {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},)js";
  const auto page = [](const std::string& options) {
    return R"js(,
    {"call": "all.GenerateHTML", "args": ["", "HTML", "Doctype='<!DOCTYPE html>' ResolveWiki='//wiki.example/w?)js" +
           options + R"js('"], "as": "page"},
    {"print": ["BEGIN page"]}, {"print": ["$page"]}, {"print": ["END page"]})js";
  };
  struct Case {
    const char* what;
    std::string steps;  // after `body`, before the page
    std::string read;   // what the reader prints of the page
    std::string printed = {};  // a line the script prints
    std::string pageOptions = {};
  };
  // The texts were stored as the script's bytes and read as the platform's
  // (the page showed other characters and FindNamedChunk found no layer),
  // and a wiki link wrote its title's stored bytes into its query and
  // script as they were.
  const Case cases[] = {
      {"AppendHotspot: a wiki hotspot's title is its link's query",
       R"js({"call": "all.AppendHotspot", "args": ["Action", "@Command([FileSave])", "HotspotHTMLClass='WikiLink' HotspotHTMLTitle='Σελίδα 北京 😀'", "Κείμενο"]})js",
       "a class: WikiLink\nwiki: http://wiki.example/w?Σελίδα 北京 😀\n"},
      {"AppendHotspot: a wiki hotspot's title in its link's script",
       R"js({"call": "all.AppendHotspot", "args": ["Action", "@Command([FileSave])", "HotspotHTMLClass='WikiLink' HotspotHTMLTitle='Σελίδα 北京 😀'", "Κείμενο"]})js",
       "a class: WikiLink\nwiki script: var newWin = window.open(\"//wiki.example/w?\"); "
       "newWin.document.getElementsByName(\"Subject\")[0].value = \"Σελίδα 北京 😀\";; return false;\n",
       "", "' UseJavaScript='Yes"},
      {"WikiMatching: a composed hotspot's title is its target",
       R"js({"create": "KeldoSession", "as": "session"},
          {"call": "session.AddViewWithJSON", "args": ["", "attributes.rzd", "Страницы", "Inline", "{\"Subject\": \"\"}", "Key=Subject Form='Page'"]},
          {"call": "all.AppendText", "args": ["Siehe ((Страница 😀|Ссылка))."]},
          {"call": "all.WikiMatching", "args": ["", "", "Страницы", "Subject"]})js",
       "a class: WikiLink\nwiki: http://wiki.example/w?Страница 😀\n"},
      {"AppendLayer: id, class and title, and the layer found by its id",
       R"js({"call": "all.AppendLayer", "args": ["10px", "20px", "50px", "80px", 2, "LayerHTMLId='Στρώμα' LayerHTMLClass='层 😀' LayerHTMLTitle='Слой 😀'"]},
          {"call": "all.FindNamedChunk", "args": [true, "Layer", "Στρώμα", "Exact"], "as": "found"},
          {"get": "found.Definition", "as": "named"}, {"print": ["Found:", "$named"]})js",
       "div id: Στρώμα\ndiv class: 层 😀\ndiv title: Слой 😀\n", "Found: Layer 1\n"},
      {"AppendHTML: an imported layer's id and class",
       R"js({"call": "all.AppendHTML", "args": ["Inline", "<html><body><div style=\"position:absolute; top:10px; left:10px; width:50px; height:50px; z-index:2\" id=\"Στρώμα\" class=\"κλάση 😀\">Текст</div></body></html>", ""]},
          {"call": "all.FindNamedChunk", "args": [true, "Layer", "Στρώμα", "Exact"], "as": "found"},
          {"get": "found.Definition", "as": "named"}, {"print": ["Found:", "$named"]})js",
       "div id: Στρώμα\ndiv class: κλάση 😀\n", "Found: Layer 1\n"},
      {"SetImageHotspot: the region's class and title",
       R"js({"call": "all.AppendGraphic", "args": ["FILE", )js" + Quoted(png) + R"js(, ""]},
          {"call": "item.DefineChunk", "args": ["Graphic 1"], "as": "picture"},
          {"call": "picture.SetImageHotspot", "args": ["JavaScript", "alert(1)", "HotspotHTMLTitle='Περιοχή 😀' HotspotHTMLClass='地图'", "0,0,20,20"]})js",
       // The picture carries the region's attributes too, as it did before.
       "area class: 地图\narea title: Περιοχή 😀\nimg class: 地图\nimg title: Περιοχή 😀\n"},
      {"RegexLink: a link's class and title, given and computed",
       R"js({"call": "all.AppendText", "args": ["Москва и 北京"]},
          {"call": "all.RegexLink", "args": ["Москва", "https://example.org/$0", "HTMLTitle='Ссылка 😀' HTMLClass='σύνδεσμος'"]},
          {"call": "all.RegexLink", "args": ["北京", "https://example.org/$0", "\"HTMLTitle='\" + Subject + \"'\""]})js",
       "a class: σύνδεσμος\na title: Ссылка 😀\na title: Ελλάδα 😀\n"},
  };
  const fs::path reader = dir_ / "reader.py";
  std::ofstream(reader) << kReader;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_ / "data");
    const int exit = Run("attributes.json", R"({"steps": [)" + body + c.steps + page(c.pageOptions) + "]}");
    EXPECT_EQ(exit, 0) << err_.str() << out_.str();
    if (exit != 0) continue;
    if (!c.printed.empty()) {
      EXPECT_NE(out_.str().find(c.printed), std::string::npos) << out_.str();
    }
    const fs::path printed = dir_ / "printed.txt";
    std::ofstream(printed, std::ios::binary) << out_.str();
    std::string read;
    EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 '" + reader.string() + "' '" + printed.string() + "'", &read),
              0)
        << read;
    EXPECT_EQ(read, c.read);
  }
}

}  // namespace
}  // namespace vorta
