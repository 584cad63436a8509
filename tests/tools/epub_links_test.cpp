// Links and pictures of every kind on the page of a document's EPUB and of
// a collection's, through the host: each package passes epubcheck
// --failonwarnings, and read as XML its page links an absolute URL a reader
// follows (made a valid URI) or an anchor the page has, and leaves any
// other reference as plain text; a picture from outside the package is a
// link to it, or its text. Table cells, a form field, a layer and two
// elements of one id come from imported HTML, as a saved page brings them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/run_command.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using EpubLinksTest = HostRunTest;

struct LinkCase {
  const char* text;
  const char* url;
  const char* href;  // what the page links, or null: plain text
};

constexpr LinkCase kLinks[] = {
    {"Σύνδεσμος πλήρης", "https://example.org/πύλη?q=1&r=2", "https://example.org/%CF%80%CF%8D%CE%BB%CE%B7?q=1&r=2"},
    {"Ссылка с пробелами", "https://example.org/a b", "https://example.org/a%20b"},
    {"链接 国际域名", "https://例子.测试/路径", "https://xn--fsqu00a.xn--0zwm56d/%E8%B7%AF%E5%BE%84"},
    {"رابط مزدوج", "https://example.org/a#b#c", "https://example.org/a#b%23c"},
    {"mail 中文", "mailto:ann@example.org", "mailto:ann@example.org"},
    {"bad host 🎉", "https://[bad", nullptr},
    {"no host", "http://", nullptr},
    {"relative Ελληνικά", "../other/page.html", nullptr},
    {"site Русский", "/wiki/Seite", nullptr},
    {"platform link", "notes://server/db.rzd", nullptr},
    {"script link", "javascript:alert(1)", nullptr},
    {"file link", "file:///C:/x.txt", nullptr},
    {"drive path", "C:\\dir\\file.txt", nullptr},
};

// Imported HTML: an anchor and links to it and to none, a site-relative
// link, pictures from outside the package, cells aligned apart, a table of
// head rows alone (an index page's), a field, a positioned layer with one
// side given, and two elements of one id.
constexpr char kPage[] =
    "<p><a name='kefalaio'></a>Αρχή <a href='#kefalaio'>Πρὸς κεφάλαιο</a> <a href='#nowhere'>Ἀλλοῦ</a> "
    "<a href='/wiki/Other'>Μονοπάτι</a></p>"
    "<p><img src='https://example.org/pic.png' alt='Εικόνα απομακρυσμένη'> <img src='pics/local.png' alt='Τοπική εικόνα'> "
    "<a href='https://example.org/page'><img src='https://example.org/in-link.png' alt='Εικόνα σε σύνδεσμο'></a></p>"
    "<table><tr><td valign='top'>α</td><td valign='middle'>β</td><td style='vertical-align:bottom'>γ</td></tr></table>"
    "<table><thead><tr><th>Κεφαλίδα</th><th>Заголовок</th></tr></thead></table>"
    "<p>Πεδίο: <input type='text' value='τιμή'></p>"
    "<div style='position:relative;top:-10px'>Στρώμα</div>"
    "<p id='dup'>πρώτο</p><p id='dup'>δεύτερο</p>";

TEST_F(EpubLinksTest, PagesLinkOnlyWhatAReaderCanFollow) {
  std::string steps = R"({"document": {"db": "links.rzd", "create": true, "items": {"Form": "Memo", "Subject": "Βιβλίο 书 كتاب 🎉"}}, "as": "doc"},
    {"create": "KeldoRTItem", "as": "item"},
    {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
    {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},)";
  std::string cases = "{";
  for (const LinkCase& k : kLinks) {
    steps += R"({"call": "all.AppendLink", "args": [)" + Quoted(k.text) + ", " + Quoted(k.url) +
             R"(]}, {"call": "all.AppendText", "args": [" · "]},)";
    cases += Quoted(k.text) + ": " + (k.href != nullptr ? Quoted(k.href) : std::string("null")) + ", ";
  }
  cases += R"("Πρὸς κεφάλαιο": "#kefalaio", "Ἀλλοῦ": null, "Μονοπάτι": null, "Εικόνα απομακρυσμένη": "https://example.org/pic.png", )"
           R"("Τοπική εικόνα": null, "Εικόνα σε σύνδεσμο": "https://example.org/page", "τιμή": null, "Στρώμα": null, )"
           R"("Κεφαλίδα": null, "Заголовок": null})";
  steps += R"({"call": "all.AppendHTML", "args": ["Inline", )" + Quoted(kPage) + R"(, ""]},
    {"call": "item.Save"},
    {"save": "doc"},
    {"call": "item.ExportToEPub", "args": ["doc.epub", "", "", ""]},
    {"create": "KeldoCollection", "as": "coll"},
    {"call": "coll.AddByFormula", "args": ["", "links.rzd", "SELECT @All"]},
    {"call": "coll.ExportToEPub", "args": ["coll.epub", "RenderWithForm='No'"]},)";
  ASSERT_EQ(Run("epub-links.json", R"({"steps": [)" + steps + R"({"print": ["exported"]}]})"), 0)
      << err_.str() << out_.str();
  const std::string casesPath = (dir_ / "cases.json").string();
  std::ofstream(casesPath, std::ios::binary) << cases;
  for (const char* epub : {"doc.epub", "coll.epub"}) {
    const std::string path = (dir_ / "data" / epub).string();
    std::string out;
    EXPECT_EQ(test_support::RunCommand(test_support::EpubCheckCommand(path), &out), 0) << epub << "\n" << out;
    EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 " VORTA_TESTS_DIR "/epub_links_check.py '" + path + "' '" +
                                           casesPath + "'",
                                       &out),
              0)
        << epub << "\n" << out;
  }
}

// A right-to-left page imported from HTML (a heading, a paragraph with a
// link, a list, a table, a quotation) with one left-to-right paragraph:
// each package passes epubcheck, whose style sheets may not set the
// direction, and read as XML each Arabic text still reads right to left
// and the Greek one left to right, by the dir attribute nearest to it.
TEST_F(EpubLinksTest, RightToLeftPagesKeepTheirDirection) {
  constexpr char kRtlPage[] =
      "<div dir='rtl'><h1>عنوان الصفحة 🎉</h1><p>فقرة أولى <a href='https://example.org/'>رابط</a></p>"
      "<ul><li>عنصر أول</li><li>عنصر ثان</li></ul>"
      "<table dir='rtl'><tr><td>خلية</td><td>ячейка 表格</td></tr></table>"
      "<blockquote>اقتباس</blockquote></div>"
      "<p dir='ltr'>Ελληνικά από αριστερά</p>";
  ASSERT_EQ(Run("epub-rtl.json", R"({"steps": [
    {"document": {"db": "rtl.rzd", "create": true, "items": {"Form": "Memo", "Subject": "صفحة عربية 🎉"}}, "as": "doc"},
    {"create": "KeldoRTItem", "as": "item"},
    {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
    {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
    {"call": "all.AppendHTML", "args": ["Inline", )" + Quoted(kRtlPage) + R"(, ""]},
    {"call": "item.Save"},
    {"save": "doc"},
    {"call": "item.ExportToEPub", "args": ["doc.epub", "", "", ""]},
    {"create": "KeldoCollection", "as": "coll"},
    {"call": "coll.AddByFormula", "args": ["", "rtl.rzd", "SELECT @All"]},
    {"call": "coll.ExportToEPub", "args": ["coll.epub", "RenderWithForm='No'"]},
    {"print": ["exported"]}]})"),
            0)
      << err_.str() << out_.str();
  for (const char* epub : {"doc.epub", "coll.epub"}) {
    const std::string path = (dir_ / "data" / epub).string();
    std::string out;
    EXPECT_EQ(test_support::RunCommand(test_support::EpubCheckCommand(path), &out), 0) << epub << "\n" << out;
    EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 " VORTA_TESTS_DIR "/epub_direction_check.py '" + path + "'", &out),
              0)
        << epub << "\n" << out;
  }
}

}  // namespace
}  // namespace vorta
