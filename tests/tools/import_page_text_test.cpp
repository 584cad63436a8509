// Pages of the shapes that lost text, character sets, tables and links,
// imported through the `vorta` program as a script does: AppendHTML, save,
// open the document again, GetAsText and GenerateHTML. No page is refused,
// none loses text of html5lib's reading of it, every rendering is strict
// HTML and every rendered link is an anchor of the page or a target the
// page names (tests/support/html_pages.h).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/html_pages.h"

namespace vorta {
namespace {

struct PageCase {
  const char* name;
  std::string page;       // as html5lib reads it (UTF-8)
  std::string file = {};  // for a file import: the bytes of the file
};

// Over 64 KB of text in many scripts.
std::string LongPage() {
  std::string page;
  for (int i = 0; page.size() < 70000; ++i)
    page += "<p>Gr\u00fc\u00dfe \u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac \u0420\u0443\u0441\u0441\u043a\u0438\u0439 "
            "\u4e2d\u6587 \u0639\u0631\u0628\u064a \U0001F600 " + std::to_string(i) + "</p>";
  return page;
}

const std::string kLatinMeta = "<html><head><meta charset=\"iso-8859-1\"><title>t</title></head><body>";
const std::string kWindowsMeta =
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\"></head><body>";

std::vector<PageCase> Cases() {
  return {
      // Text no construct may swallow.
      {"jste_never_closed", "<p>Gr\u00fc\u00dfe <#> \u03ba\u03cc\u03c3\u03bc\u03bf\u03c2</p><p>\u0414\u0430\u043b\u044c\u0448\u0435</p>"},
      {"asp_never_closed", "<p>Hallo <% \u4e2d\u6587</p><p>\u0639\u0631\u0628\u064a</p>"},
      {"php_never_closed", "<p>a <?php \U0001F600</p><p>weiter</p>"},
      {"server_value_quote", "<p class=<x\">Innen \u00e4</p><p>\u0414\u0430\u043b\u0435\u0435</p>"},
      {"style_comment", "<style><!--</style><p>Text danach \u03b1\u03b2\u03b3</p>"},
      {"script_comment", "<script><!--</script><p>Text danach \u4e2d\u6587</p>"},
      {"script_escaped_end",
       "<script><!-- document.write(\"<script>x</script>\"); //--></script><p>Text danach \U0001F600</p>"},
      {"title_comment", "<title><!--</title><p>Text danach \u00f6</p>"},
      {"textarea_comment", "<textarea><!--</textarea><p>Text danach \u00fc</p>"},
      {"xmp_comment", "<xmp><!--</xmp><p>Text danach \u00df</p>"},
      {"iframe_comment", "<iframe><!--</iframe><p>Text danach \u0436</p>"},
      {"noembed_comment", "<noembed><!--</noembed><p>Text danach \u05d0</p>"},
      {"noframes_comment", "<noframes><!--</noframes><p>Text danach \u00e9</p>"},
      {"empty_comment", "<p>a <!--> b \u4e2d</p><p>c <!---> d</p>"},
      {"named_anchors", "<h2><a name=\"s1\">\u00dcberschrift</a></h2><p><a name=\"x\">Hallo</a> Welt</p>"},
      // Character sets: inline text is Unicode already, a file is decoded
      // by the set it declares.
      {"inline_latin1_meta", kLatinMeta + "<p>caf\u00e9 Gr\u00f6\u00dfe \u201cq\u201d \u03a9</p></body></html>"},
      {"inline_windows_meta", kWindowsMeta + "<p>caf\u00e9 \u2013 \u20ac \u0416</p></body></html>"},
      {"inline_over_64k", LongPage()},
      {"file_latin1_meta", kLatinMeta + "<p>caf\u00e9 Gr\u00f6\u00dfe</p></body></html>",
       kLatinMeta + "<p>caf\xE9 Gr\xF6\xDF" "e</p></body></html>"},
      {"file_windows_meta", kWindowsMeta + "<p>\u201cq\u201d \u2013 \u20ac</p></body></html>",
       kWindowsMeta + "<p>\x93q\x94 \x96 \x80</p></body></html>"},
      {"file_utf8", "<meta charset=\"utf-8\"><p>\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac \U0001F600</p>",
       "<meta charset=\"utf-8\"><p>\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac \U0001F600</p>"},
      // Tables.
      {"caption_only", "<table><caption>\u00dcberschrift</caption></table><p>Danach</p>"},
      {"comment_only_table", "<table><!--c--></table><p>\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac</p>"},
      {"stray_col", "<p>Vor<col>Nach \u00e4</p><div>x<colgroup>y</div>"},
      {"stray_caption", "<p>Vor</p><caption>Beschriftung \u4e2d</caption><p>Nach</p>"},
      {"caption_and_rows", "<table><caption>Preise</caption><tr><td>\u00c4pfel</td><td>1 \u20ac</td></tr></table>"},
      // Links keep their targets.
      {"relative_links",
       "<p><a href=\"page2.html\">N\u00e4chste Seite</a> <a href=\"../up/x.html\">hoch</a> "
       "<a href=\"/root.html\">Wurzel</a></p>"},
      {"in_page_links", "<p><a name=\"top\">Oben</a> \u0442\u0435\u043a\u0441\u0442</p><p><a href=\"#top\">zur\u00fcck</a></p>"},
      {"non_ascii_links",
       "<p><a href=\"http://example.org/stra\u00dfe/\u00fc.html?q=\u4e2d\">Stra\u00dfe</a> <a name=\"\u00e9\">E</a> "
       "<a href=\"#\u00e9\">\u00e9</a></p>"},
      // Numeric references as HTML reads them.
      {"windows_references", "<p>a &#150; b &#146;s &#128; &#X41; &#x41; &#x9F; \u0391</p>"},
  };
}

class ImportPageTextTest : public ::testing::Test {
 protected:
  test_support::PageRun Run(const PageCase& k, const std::string& options = "") {
    if (k.file.empty()) return test_support::RunPage(host(), k.name, k.page, options);
    const std::filesystem::path file = host().folder / (std::string(k.name) + ".source.html");
    test_support::WriteWholeFile(file, k.file);
    return test_support::RunPage(host(), k.name, k.page, options, file);
  }

  const test_support::PageHost& host() const { return pages_.host(); }

  test_support::TemporaryPageHost pages_{VORTA_HOST_PROGRAM, VORTA_MODULE_PATH, "vorta-page-text"};
};

TEST_F(ImportPageTextTest, PagesImportWholeAndRender) {
  const std::vector<PageCase> cases = Cases();
  for (const PageCase& k : cases) {
    const test_support::PageRun run = Run(k);
    EXPECT_FALSE(run.Crashed()) << k.name << ": signal " << run.signal;
    EXPECT_EQ(run.exitStatus, 0) << k.name << ": " << run.errors;
  }
  const auto faults = test_support::CheckPages(host().folder);
  ASSERT_EQ(faults.count(""), 0u) << faults.at("");
  for (const PageCase& k : cases) {
    const auto found = faults.find(k.name);
    if (found == faults.end()) continue;  // refused: reported above
    EXPECT_EQ(found->second, "") << k.name;
  }
}

// "BasePathname=" makes a relative link's target; without it the target
// stays as the page gives it (PagesImportWholeAndRender).
TEST_F(ImportPageTextTest, BasePathnameMakesTheTargetOfRelativeLinks) {
  const test_support::PageRun run =
      Run({"base-path", "<p><a href=\"page2.html\">weiter \u00e4</a></p>"}, "BasePathname='https://example.org/docs/'");
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  EXPECT_NE(run.html.find("href=\"https://example.org/docs/page2.html\""), std::string::npos) << run.html;
}

}  // namespace
}  // namespace vorta
