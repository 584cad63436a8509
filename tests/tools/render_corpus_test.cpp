// The renderer corpus: documents of every element kind, built as a script
// builds them, each rendered as HTML (HTML5 doctype) and as XHTML. Every
// HTML page parses with html5lib in strict mode, passes the Nu HTML checker
// (one run over all pages) and shows the text that was put in; every XHTML
// page is valid against its DTD.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/run_command.h"
#include "tests/tools/render_corpus.h"

namespace vorta {
namespace {

// The filler sentence with its trailing space is 40 characters, so the loop stops after 1750
// copies at exactly 70000 characters, the last one a space. The long_body case drops that space
// and expects 69999. The definitions below read this string while they are initialised, so it has
// to stay above them: within one source file such objects are set up in the order they are
// written.
const std::string kLongText = [] {
  std::string text;
  while (text.size() < 70000) text += "All work and no play makes a long body. ";
  return text;
}();

// Joins the long text into one AppendText step without any JSON escaping. That holds because the
// filler has only letters, spaces and full stops; a quote, backslash or line break added to it
// would have to be escaped here.
std::string LongTextSteps() {
  return "{\"call\": \"all.AppendText\", \"args\": [\"" + kLongText + "\"]}";
}

// The long_body case is given c_str() of this string, a pointer that stays good only while the
// string lives unchanged. A constant at file level does; a temporary would be gone once the table
// was built.
const std::string kLongSteps = LongTextSteps();

const CorpusCase kCases[] = {
    {"plain", R"({"call": "all.AppendText", "args": ["Hello world"]})", "Hello world"},
    {"styled",
     R"({"call": "all.AppendText", "args": ["Bold ", "Bold"]},
        {"call": "all.AppendText", "args": ["italic ", "Italic"]},
        {"call": "all.AppendText", "args": ["plain", "Plain"]})",
     "Bold italic plain"},
    {"accents", R"({"call": "all.AppendText", "args": ["caf\u00e9 na\u00efve \u00c5ngstr\u00f6m \u20ac5"]})",
     "caf\u00e9 na\u00efve \u00c5ngstr\u00f6m \u20ac5"},
    {"escapes", R"({"call": "all.AppendText", "args": ["a < b & c > \"d\" 'e'"]})", "a < b & c > \"d\" 'e'"},
    {"paragraphs",
     R"({"call": "all.AppendText", "args": ["One"]},
        {"call": "all.AppendParagraph", "args": [""]},
        {"call": "all.AppendText", "args": ["Two"]},
        {"call": "all.AppendParagraph", "args": [""]},
        {"call": "all.AppendText", "args": ["Three"]})",
     "One\nTwo\nThree"},
    {"long_body", kLongSteps.c_str(), kLongText.substr(0, kLongText.size() - 1)},
    {"astral", R"({"call": "all.AppendText", "args": ["smile \ud83d\ude00 and \ud834\udd1e done"]})",
     "smile \U0001F600 and \U0001D11E done"},
    {"astral_utf8", R"({"call": "all.AppendText", "args": ["smile \ud83d\ude00 done"]})", "smile \U0001F600 done",
     "Charset=UTF-8"},
    {"subject_accents", R"({"call": "all.AppendText", "args": ["Body"]})", "Body", "", "Caf\u00e9 cr\u00e8me"},
    {"newlines",
     R"({"call": "all.AppendText", "args": ["Line one"]},
        {"call": "all.AppendNewLines", "args": [1, false]},
        {"call": "all.AppendText", "args": ["Line two"]},
        {"call": "all.AppendNewLines", "args": [1, true]},
        {"call": "all.AppendText", "args": ["Paragraph two"]})",
     "Line one\nLine two\nParagraph two"},
    {"tabs",
     R"({"call": "all.AppendText", "args": ["Name"]},
        {"call": "all.AppendTabs", "args": [1]},
        {"call": "all.AppendText", "args": ["Value"]})",
     "Name Value"},
    {"table",
     R"({"call": "all.AppendText", "args": ["Before"]},
        {"call": "all.AppendTable", "args": [2, 3, "", "North", "South", "West"]},
        {"call": "item.DefineChunk", "args": ["Table 1; Row 2; Column 2"], "as": "cell"},
        {"call": "cell.AppendText", "args": ["s2"]})",
     "Before\nNorth\tSouth\tWest\nNorth\tSouths2\tWest"},
    {"table_colour",
     R"({"call": "all.AppendTable", "args": [1, 2, ""]},
        {"call": "item.DefineChunk", "args": ["Table 1; Row 1; Column 1"], "as": "cell"},
        {"call": "cell.AppendText", "args": ["Orange"]},
        {"call": "cell.SetCellColor", "args": ["#FF8800"]},
        {"call": "item.DefineChunk", "args": ["Table 1; Row 1; Column 2"], "as": "cell2"},
        {"call": "cell2.AppendText", "args": ["Plain"]})",
     "Orange\tPlain"},
    {"table_font",
     R"({"call": "all.AppendTable", "args": [1, 2, ""]},
        {"call": "item.DefineChunk", "args": ["Table 1; Row 1; Column 1"], "as": "cell"},
        {"call": "cell.AppendText", "args": ["White", "Bold White"]},
        {"call": "cell.SetCellColor", "args": ["Black"]},
        {"call": "item.DefineChunk", "args": ["Table 1; Row 1; Column 2"], "as": "cell2"},
        {"call": "cell2.AppendText", "args": ["Next cell"]},
        {"call": "all.AppendText", "args": ["After the table"]})",
     "White\tNext cell\nAfter the table"},
    {"bullets",
     R"({"call": "all.AppendParagraph", "args": ["BULLET"]},
        {"call": "all.AppendText", "args": ["First"]},
        {"call": "all.AppendParagraph", "args": ["BULLET"]},
        {"call": "all.AppendText", "args": ["Second"]})",
     "First\nSecond"},
    {"numbered",
     R"({"call": "all.AppendParagraph", "args": ["NUMBERED_LIST"]},
        {"call": "all.AppendText", "args": ["One"]},
        {"call": "all.AppendParagraph", "args": ["NUMBERED_LIST"]},
        {"call": "all.AppendText", "args": ["Two"]})",
     "One\nTwo"},
    {"mixed_lists",
     R"({"call": "all.AppendParagraph", "args": ["NUMBERED_LIST"]},
        {"call": "all.AppendText", "args": ["One"]},
        {"call": "all.AppendParagraph", "args": ["NUMBERED_LIST"]},
        {"call": "all.AppendText", "args": ["Two"]},
        {"call": "all.AppendParagraph", "args": ["BULLET"]},
        {"call": "all.AppendText", "args": ["Dot"]},
        {"call": "all.AppendParagraph", "args": ["NUMBERED_LIST"]},
        {"call": "all.AppendText", "args": ["Three"]},
        {"call": "all.AppendParagraph", "args": ["UPPER_ROMAN_LIST"]},
        {"call": "all.AppendText", "args": ["Roman"]},
        {"call": "all.AppendParagraph", "args": ["-LIST_TYPE"]},
        {"call": "all.AppendText", "args": ["Done"]})",
     "One\nTwo\nDot\nThree\nRoman\nDone"},
    {"centred",
     R"({"call": "all.AppendParagraph", "args": ["Justify=CENTER"]},
        {"call": "all.AppendText", "args": ["In the middle"]},
        {"call": "all.AppendParagraph", "args": ["Justify=RIGHT"]},
        {"call": "all.AppendText", "args": ["On the right"]},
        {"call": "all.AppendParagraph", "args": ["Justify=LEFT"]},
        {"call": "all.AppendText", "args": ["On the left"]})",
     "In the middle\nOn the right\nOn the left"},
    {"page_break",
     R"({"call": "all.AppendText", "args": ["Page one"]},
        {"call": "all.AppendPageBreak"},
        {"call": "all.AppendText", "args": ["Page two"]})",
     "Page one\nPage two"},
    {"section",
     R"({"call": "all.AppendText", "args": ["Inside the section"]},
        {"call": "all.MakeSection", "args": ["caf\u00e9 details", "Bold", "BorderColor=blue"]},
        {"call": "all.AppendParagraph", "args": [""]},
        {"call": "all.AppendText", "args": ["After"]})",
     "\u25bccaf\u00e9 details\nInside the section\nAfter"},
    {"link",
     R"({"call": "all.AppendText", "args": ["See "]},
        {"call": "all.AppendLink", "args": ["the home page", "https://example.org/a b?x=1&y=2"]},
        {"call": "all.AppendText", "args": [" now"]})",
     "See the home page now"},
    {"link_accents",
     R"({"call": "all.AppendLink", "args": ["Caf\u00e9", "https://example.org/caf\u00e9"]})", "Caf\u00e9"},
    {"anchor",
     R"({"call": "all.AppendAnchor", "args": ["second anchor"]},
        {"call": "all.AppendText", "args": ["Anchored"]})",
     "Anchored"},
    {"popup",
     R"({"call": "all.AppendText", "args": ["Hover"]},
        {"call": "item.DefineChunk", "args": ["Text 1"], "as": "t"},
        {"call": "all.AppendHotspot", "args": ["Popup Text", "Shown on hover", "", "Tip"]})",
     "HoverTip"},
    {"button",
     R"({"call": "all.AppendHotspot", "args": ["Button Formula", "\"a\" + \"b\"", "", "Press me"]})", "Press me"},
    {"computed",
     R"J({"call": "all.AppendText", "args": ["Sum: "]},
        {"call": "all.AppendHotspot", "args": ["ComputedText", "@Text(1 + 2)"]})J",
     "Sum: 3"},
    {"picture",
     R"({"call": "all.AppendText", "args": ["A picture: "]},
        {"call": "all.AppendGraphic", "args": ["File", "picture.gif", ""]})",
     "A picture:"},
    {"picture_attached",
     R"({"call": "all.AppendGraphic", "args": ["File", "picture.png", "Attach=Yes"]})", ""},
    {"attachment",
     R"({"call": "all.AppendText", "args": ["File: "]},
        {"call": "all.AppendFileAttachment", "args": ["@DATA@/Report (2024).csv", "Report (2024).csv"]})",
     "File:"},
    // A file named or referenced as text opens no caption wrapper to close.
    {"attachment_by_name",
     R"({"call": "all.AppendText", "args": ["File: "]},
        {"call": "all.AppendFileAttachment", "args": ["@DATA@/Report (2024).csv", "Report (2024).csv"]})",
     "File:", "AttachmentHandling=Name"},
    {"attachment_by_reference",
     R"({"call": "all.AppendText", "args": ["File: "]},
        {"call": "all.AppendFileAttachment", "args": ["@DATA@/Report (2024).csv", "Report (2024).csv"]})",
     "File: (Attached file: 'Report (2024).csv')", "AttachmentHandling=Ref"},
    {"attachment_figure",
     R"({"call": "all.AppendFileAttachment", "args": ["@DATA@/Report (2024).csv", "Report (2024).csv"]})",
     "Report (2024).csv", "UseAttachCaption=Figure"},
    {"number_field",
     R"({"call": "all.AppendText", "args": ["Count: "]},
        {"call": "all.AppendField", "args": ["Count", "Number", "Computed", "5"]})",
     "Count:"},
    {"text_field",
     R"({"call": "all.AppendText", "args": ["Name: "]},
        {"call": "all.AppendField", "args": ["Who", "Text", "Computed", "\"Ann\""]})",
     "Name: Ann", "", "Corpus", R"(, "Who": "Ann")"},
    {"keyword_field",
     R"({"call": "all.AppendField", "args": ["Colour", "Keywords", "Editable", "\"Green\"", "", "", "", "Red,Green,Blue"]})",
     ""},
    {"layer",
     R"({"call": "all.AppendText", "args": ["Before"]},
        {"call": "all.AppendLayer", "args": ["10px", "10px", "50px", "200px", 1]},
        {"call": "item.DefineChunk", "args": ["Layer 1"], "as": "layer"},
        {"call": "layer.AppendText", "args": ["In the layer"]})",
     "Before\nIn the layer"},
    {"passthru",
     R"({"call": "all.AppendText", "args": ["Text and "]},
        {"call": "all.AppendPassthruHTML", "args": ["<em>markup</em>"]})",
     "Text and markup"},
    {"line_length",
     R"({"call": "all.AppendText", "args": ["A rather long line of text that goes on well past sixty characters before it ends "]},
        {"call": "all.AppendLink", "args": ["with a link", "https://example.org/a/rather/long/address/that/passes/sixty/characters"]})",
     "A rather long line of text that goes on well past sixty characters before it ends with a link",
     "AddNewlines=CRLF MaxLineLength=60"},
};

class RenderCorpusTest : public RenderCorpusRun {};

// Works in two stages. The loop runs one script per case and writes three files under the case's
// name, such as plain.html, plain.xhtml and plain.txt; then a single checker run is given the
// whole directory. A case whose script fails is reported and writes nothing, and the others still
// go to the checker, so one run can show several broken cases.
TEST_F(RenderCorpusTest, EveryPageIsValidAndShowsItsText) {
  const char* keep = std::getenv("VORTA_CORPUS_DIR");
  // An empty value counts as not set, since an empty path names no directory to create. Without a
  // value the first case goes to pages/plain.html under dir_; with one, the pages go straight into
  // the directory it names.
  const std::filesystem::path pages = keep != nullptr && keep[0] != '\0' ? std::filesystem::path(keep) : dir_ / "pages";
  // Must come before the loop, because an ofstream makes no directories. One that is already there
  // is no error, so the same VORTA_CORPUS_DIR can be used again.
  std::filesystem::create_directories(pages);
  for (const CorpusCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // The space at the end keeps the doctype apart from the case's own options, such as
    // AddNewlines=CRLF in line_length. The HTML page gets a charset only from a case that names
    // one, while the XHTML page is asked for in UTF-8 each time.
    const std::string html = std::string("Doctype='<!DOCTYPE html>' ") + c.options;
    const std::string xhtml = std::string("Charset=UTF-8 ") + c.options;
    // One run yields both pages. A status other than 0 is recorded with ADD_FAILURE and not with
    // an ASSERT, which would leave the test at once and skip the remaining cases and the checker.
    if (Run(std::string(c.name) + ".json", Script(c, html, xhtml)) != 0) {
      ADD_FAILURE() << out_.str() << err_.str();
      continue;
    }
    const std::string htmlPage = Between("HTML"), xhtmlPage = Between("XHTML");
    EXPECT_FALSE(htmlPage.empty());
    EXPECT_FALSE(xhtmlPage.empty());
    // Binary mode writes the page byte for byte, so the line ends asked for with AddNewlines=CRLF
    // are not translated on any platform. The stream is a temporary, closed at the end of the
    // statement, so the file is complete before the checker opens it.
    std::ofstream(pages / (std::string(c.name) + ".html"), std::ios::binary) << htmlPage;
    std::ofstream(pages / (std::string(c.name) + ".xhtml"), std::ios::binary) << xhtmlPage;
    // The text expected of the page, under the same stem. For paragraphs it holds One, Two and
    // Three on three lines; for picture_attached and keyword_field it is empty.
    std::ofstream(pages / (std::string(c.name) + ".txt"), std::ios::binary) << c.text;
  }
  std::string out;
  // The command is the interpreter, the checker script, the page directory and the jar. Both
  // macros must expand to string literals, because the compiler joins them to the literals beside
  // them; only the directory is added at run time.
  const int status = test_support::RunCommand(
      "/usr/bin/python3 " VORTA_CORPUS_CHECK " " + pages.string() + " " VORTA_VNU_JAR, &out);
  EXPECT_EQ(status, 0) << out;
}

// What a reader sees beyond the text: the element drawn, and the look
// asked for where it was asked for.
TEST_F(RenderCorpusTest, MarkupShowsWhatWasAsked) {
  struct Look {
    const char* name;
    const char* steps;
    // Plain substrings, compared character by character with no parsing. Attribute order, quotes
    // and spaces count: a picture with width before height would miss its entry although a reader
    // sees no difference.
    std::vector<std::string> has, hasNot;
  };
  // The two lists work together where a place matters. In the first entry the page must contain a
  // div that opens with the break style, and that style must not lead straight into "Page one", so
  // a break on the first paragraph fails. In the picture entry the second graphic names no size,
  // and its markup must still carry height 64 and width 96. The last entry needs the J delimiter
  // because its formula ends in a parenthesis followed by a quote, which would close a plain raw
  // literal early.
  const Look looks[] = {
      {"page break before the second paragraph only",
       R"({"call": "all.AppendText", "args": ["Page one"]},
          {"call": "all.AppendPageBreak"},
          {"call": "all.AppendText", "args": ["Page two"]})",
       {"<div><span style=\"font-size:10pt; font-family: sans-serif;\">Page one",
        "<div style=\"page-break-before:always;\""},
       {"page-break-before:always;\"><span style=\"font-size:10pt; font-family: sans-serif;\">Page one"}},
      {"a first cell starts with its text",
       R"({"call": "all.AppendText", "args": ["Before"]},
          {"call": "all.AppendTable", "args": [1, 2, "", "North", "South"]})",
       {"border:1px solid black;\"><div"}, {"border:1px solid black;\"><br>"}},
      {"a button is a button",
       R"({"call": "all.AppendHotspot", "args": ["Button Formula", "\"a\"", "", "Press me"]})",
       {"<button disabled=\"disabled\" type=\"button\"", ">Press me</button>"}, {}},
      {"a picture at the size asked for",
       R"({"call": "all.AppendGraphic", "args": ["File", "picture.gif", "ImageWidth=120 ImageHeight=80"]},
          {"call": "all.AppendGraphic", "args": ["File", "picture.png", ""]})",
       {"height=\"80\" width=\"120\"", "height=\"64\" width=\"96\""}, {}},
      // Appending to "Layer 1" writes after the layer, as after a table;
      // the layer's own text run is the place inside it.
      {"text in a layer",
       R"({"call": "all.AppendText", "args": ["Before"]},
          {"call": "all.AppendLayer", "args": ["10px", "10px", "50px", "200px", 1]},
          {"call": "item.DefineChunk", "args": ["Layer 1; Text 1"], "as": "layer"},
          {"call": "layer.AppendText", "args": ["In the layer"]})",
       {"In the layer</span></div></div>"}, {}},
      {"computed text shows its value",
       R"J({"call": "all.AppendHotspot", "args": ["ComputedText", "@Text(1 + 2)"]})J", {">3</span>"}, {}},
  };
  for (const Look& k : looks) {
    SCOPED_TRACE(k.name);
    const CorpusCase c{k.name, k.steps, ""};
    // Unlike the corpus loop, this one ends the test at the first script that fails, since ASSERT
    // returns. The markup checks below use EXPECT, so all mismatches of a page are listed. Script
    // takes options for both renderings, though only the HTML one is read afterwards.
    ASSERT_EQ(Run("look.json", Script(c, "Doctype='<!DOCTYPE html>'", "Charset=UTF-8")), 0)
        << out_.str() << err_.str();
    const std::string html = Between("HTML");
    for (const std::string& h : k.has) EXPECT_NE(html.find(h), std::string::npos) << h << "\n" << html;
    // An empty page would pass this loop. The loop above catches it, because each entry of looks
    // has at least one piece that must be present; a new entry with only hasNot pieces would lose
    // that check.
    for (const std::string& h : k.hasNot) EXPECT_EQ(html.find(h), std::string::npos) << h << "\n" << html;
  }
}

// A call that cannot do its work fails with a script error; it never
// succeeds having done nothing.
TEST_F(RenderCorpusTest, CallsThatCannotWorkFail) {
  // Steps with an "error" number must fail with it: one with 20030 and seven with 20017, mixed
  // with calls that must succeed on the same document. The raw literal keeps its backslashes for
  // the JSON reader, which hands on the formula @Text("Größe" without a closing parenthesis, so it
  // cannot compile. "Computed Text" with a space is refused, where the corpus uses "ComputedText"
  // in one word. The J delimiter is needed because some formulas end in a parenthesis followed by
  // a quote.
  const std::string script = R"J({"steps": [
    {"document": {"db": "calls.rzd", "create": true, "items": {"Subject": "Calls"}}, "as": "doc"},
    {"create": "KeldoRTItem", "as": "item"},
    {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
    {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
    {"comment": "The import converts a page; an address it cannot read fails."},
    {"call": "all.AppendHTML", "args": ["Inline", "<p>Hello</p>"]},
    {"call": "all.AppendHTML", "args": ["URL", "https://example.org/"], "error": 20030},
    {"call": "all.AppendGraphic", "args": ["File", "picture.gif", ""]},
    {"call": "item.DefineChunk", "args": ["Graphic 1"], "as": "picture"},
    {"call": "picture.SetImageHotspot", "args": ["URL", "https://example.org/", "", "0,0,10,10"], "error": 20017},
    {"call": "picture.SetImageHotspot", "args": ["Link", "https://example.org/", "", "0,0,10,10"], "error": 20017},
    {"call": "picture.SetImageHotspot", "args": ["Formula", "@Text(\"Größe\"", "", "0,0,10,10"], "error": 20017},
    {"call": "picture.SetImageHotspot", "args": ["Formula", "@Command([FileSave])", "", "0,0,10,10"]},
    {"comment": "A pop-up's value is a formula unless its type names another kind."},
    {"call": "all.AppendHotspot", "args": ["Popup", "Nicht eine Formel", "", "Tip"], "error": 20017},
    {"call": "all.AppendHotspot", "args": ["Popup Text", "Shown on hover", "", "Tip"]},
    {"call": "all.AppendHotspot", "args": ["Popup JavaScript", "alert(1)", "", "Tip"], "error": 20017},
    {"call": "all.AppendHotspot", "args": ["Subform", "Kopf", "", "Tip"], "error": 20017},
    {"comment": "A type that names no kind of hotspot adds nothing and says so."},
    {"call": "all.AppendHotspot", "args": ["Computed Text", "@Text(1 + 2)"], "error": 20017},
    {"call": "all.GenerateHTML", "args": ["", "HTML", ""], "as": "html"},
    {"print": ["BEGIN HTML"]}, {"print": ["$html"]}, {"print": ["END HTML"]}
  ]})J";
  // An expected error does not make the run fail, so 0 is right in spite of the eight refusals.
  // ASSERT is used because the checks below all read this run's output.
  ASSERT_EQ(Run("calls.json", script), 0) << out_.str() << err_.str();
  // Each refusal names the argument and the reason.
  for (const char* named :
       {"'URL': an image hotspot's code is FORMULA, RAZIZSCRIPT or JAVASCRIPT",
        "'Link': an image hotspot's code is FORMULA, RAZIZSCRIPT or JAVASCRIPT",
        "'@Text(\"Größe\"': the formula does not compile: ", "'Nicht eine Formel': the formula does not compile: ",
        "'Popup JavaScript': a pop-up or mouse-over hotspot takes a formula or text, not a script",
        "'Subform': Attempt to add subform to data document failed",
        "'Computed Text': the type names no kind of hotspot"})
    EXPECT_NE(out_.str().find(std::string("expected error 20017: VORTA: Argument invalid in method: ") + named),
              std::string::npos)
        << named << "\n" << out_.str();
  const std::string html = Between("HTML");
  // Three of the four SetImageHotspot calls are refused, so the image map on the page shows that
  // the @Command formula was accepted.
  EXPECT_NE(html.find("<map "), std::string::npos) << html;
  EXPECT_NE(html.find("title=\"Shown on hover\""), std::string::npos) << html;
  EXPECT_NE(html.find("Hello"), std::string::npos) << html;
}

}  // namespace
}  // namespace vorta
