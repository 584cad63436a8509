// The HTML view table of a data export: the page head, the heading row
// from the view's columns, the whole table from the view renderer, the
// rows by document, every page through html5lib in strict mode; and the
// answer units of JSON records, through Python's json and xmllint.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "collection/core/object/coll_add.h"
#include "collection/dataexport/engine/data_export.h"
#include "collection/dataexport/engine/export_view.h"
#include "collection/dataexport/items/export_items.h"
#include "richtext/records/para/unid_text.h"
#include "tests/collection/view_fixture.h"
#include "tests/support/run_command.h"

namespace vorta::testing {
namespace {

// Matched at position zero of a page. As an array, its sizeof counts the closing null too, so the
// length to replace is sizeof minus one.
constexpr char kLegacyDoctype[] = "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">";

// The search resumes one character after each hit, so overlapping matches count as well: "aa" is
// found twice in "aaa". The pieces counted here are whole tags or words, which cannot overlap
// themselves.
int Count(const std::string& text, const std::string& piece) {
  int n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

// Each test gets an empty collection and a blank settings note. Add puts documents into the
// database and the collection at once, while Doc alone leaves them out of the collection. The
// exports then go through Run or RunFile for views and Generate or ToFile for answer units, and
// ParsedText and Units hand the result to an outside parser, whose own failure also fails the
// test.
class DataExportView : public ViewTest {
 protected:
  void SetUp() override {
    // The base part is set up first and torn down last, so the settings note is created and closed
    // while the base's database is in place.
    ViewTest::SetUp();
    c_ = NewCollection();
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a settings
    // handle of 0.
    ASSERT_EQ(NoteCreate(db_, &settings_), 0);
  }
  void TearDown() override {
    NoteClose(settings_);
    ViewTest::TearDown();
  }
  // The document is stored first and then opened again by its unid, because the collection takes a
  // note handle. That handle is closed before the return, so callers keep only the unid, which is
  // also what links and unit ids are compared with.
  Unid Add(const std::vector<std::pair<std::string, std::string>>& items) {
    const Unid unid = Doc(db_, items);
    NoteHandle note = 0;
    EXPECT_EQ(NoteOpenByUnid(db_, unid, 0, &note), 0);
    EXPECT_EQ(CollectionAddDocument(c_, note), 1);
    NoteClose(note);
    return unid;
  }
  std::string UnidOf(const Unid& u) {
    // Room for 32 hexadecimal digits and the closing null.
    char text[33] = {};
    FormatUnid(&u, text);
    return text;
  }
  std::string Host(const std::string& name) const { return dir_ + "/" + name; }
  // A run into the caller's buffer.
  std::string Run(const char* view, const std::string& options, const char* itemList = "Subject") {
    // One test makes several runs on the same collection. Clearing both fields first means that a
    // status read afterwards belongs to this run.
    c_->status = 0;
    c_->errorCode = 0;
    // The whole buffer is zeroed, so a short page is not followed by the tail of a longer one from
    // the run before.
    buffer_.assign(kDataExportOutputSize, '\0');
    // The view name travels in linkedItemListOrView, while itemList names the fields. The pointers
    // to the options and the buffer need to hold only for this call.
    ExportCollectionData(c_, {.htmlType = "HTML", .itemList = itemList, .linkedItemListOrView = view,
        .mode = export_mode::kViewTable, .options = options.c_str(), .output = buffer_.data()});
    // The string is built up to the first null byte, not from the full buffer size.
    return std::string(buffer_.data());
  }
  // ExportAsView into a file of the test directory.
  std::string RunFile(const char* view, const std::string& options, const char* file = "view.html") {
    c_->status = 0;
    c_->errorCode = 0;
    // A failed export is recorded with its status, but the test goes on and reads the file, so
    // later checks may fail as a consequence of this one.
    EXPECT_TRUE(ExportCollectionAsViewFile(c_, Host(file).c_str(), "HTML", db_, view, nullptr, options.c_str(), 0))
        << c_->status;
    return ReadFile(Host(file));
  }
  // The page through html5lib in strict mode (the legacy DOCTYPE line
  // replaced first, a bare table put in a page); the text it extracts.
  std::string ParsedText(std::string page) {
    // rfind with position 0 can match only at the start, so it serves as a "begins with" test.
    // Strict mode reports the legacy DOCTYPE as a parse error, hence the swap; a page that already
    // has the short one is left alone, and anything else, such as an embedded table, is wrapped
    // with a title that stays outside the body text.
    if (page.rfind(kLegacyDoctype, 0) == 0) page.replace(0, sizeof kLegacyDoctype - 1, "<!DOCTYPE html>");
    else if (page.rfind("<!DOCTYPE html>", 0) != 0) page = "<!DOCTYPE html><html><head><title>t</title></head><body>" + page + "</body></html>";
    WriteFile(Host("page.html"), page);
    // With strict=True html5lib raises on the first parse error, so Python ends with a non-zero
    // code and the expectation below fails. Namespaces are off so that find('body') works with the
    // bare tag name. The text pieces of the body are joined by bars: cells "a" and "b" come back
    // as "a|b", with entities already decoded.
    WriteFile(Host("check.py"),
              "import sys, html5lib\n"
              "doc = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(open(sys.argv[1], 'rb').read())\n"
              "body = doc.find('body')\n"
              "sys.stdout.write('|'.join(t for t in body.itertext()))\n");
    std::string out;
    EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 " + Host("check.py") + " " + Host("page.html"), &out), 0)
        << out << "\n" << page;
    return out;
  }
  // A view of the test database: a categorised first column, two shown
  // columns and a hidden one.
  void CategoryView(const char* name = "Cats") {
    // The first column's 45 is its width, which the heading test sees as 1.00in; the others keep
    // the default, seen as 0.22in. The ampersand in the second title makes the escaping visible,
    // and the hidden third column leaves a gap in the column numbers of the output.
    ViewDesign d = Design(name, {{"Kind", "Kind", "", view_column1::kSorted | view_column1::kCategorized, 0, 0, {}, 0, 0, 45},
                                 {"Sub & ject", "Subject", "", view_column1::kSorted},
                                 {"Hidden", "Secret", "", view_column1::kHidden},
                                 {"From", "From", ""}});
    Write(d);
  }

  // The answer units' settings note, given to the run by its handle.
  void Set(const std::vector<std::pair<std::string, std::string>>& items) {
    // Values stay in the note until set again, so a test that loops over cases carries the
    // settings of one case into the next unless it resets them.
    for (const auto& [name, value] : items) ItemSetText(settings_, name, value);
  }
  // A document whose "Step" holds three entries.
  Unid AddSteps(const std::vector<std::pair<std::string, std::string>>& items) {
    // The document joins the collection before it has these entries.
    const Unid unid = Add(items);
    NoteHandle note = 0;
    EXPECT_EQ(NoteOpenByUnid(db_, unid, 0, &note), 0);
    for (const char* step : {"wash", "peel", "slice"}) ItemAppendTextEntry(note, "Step", step);
    // Stores the entries before the handle is closed, as the export reaches the document through
    // the collection and not through this handle.
    EXPECT_EQ(NoteUpdate(note, 0), 0);
    NoteClose(note);
    return unid;
  }
  std::string Options(const std::string& more = "") const {
    // The handle goes into the options as a decimal number. The settings note is not saved here,
    // so it has to stay open for the whole run; TearDown closes it.
    return "Watson=Yes DirectHandle=" + std::to_string(settings_) + " " + more;
  }
  // A run into the caller's buffer, as GenerateJSON makes it.
  std::string Generate(const std::string& options) {
    c_->status = 0;
    buffer_.assign(kDataExportOutputSize, '\0');
    // No view and no item list is given: in this mode the shape of the units comes from the
    // settings note named in the options.
    ExportCollectionData(c_, {.htmlType = "HTML", .mode = export_mode::kJson, .options = options.c_str(),
        .output = buffer_.data()});
    return buffer_.data();
  }
  std::string ToFile(const std::string& options) {
    c_->status = 0;
    // The temporary string behind path lives until the end of the full expression, and so until
    // the export has returned.
    ExportCollectionData(c_, {.path = Host("units.json").c_str(), .htmlType = "HTML", .mode = export_mode::kJson,
        .options = options.c_str(), .toFile = true});
    return ReadFile(Host("units.json"));
  }
  // The units through Python's json: "id|type|title|text" per unit, or
  // "pathname" lines, record by record.
  std::string Units(const std::string& json) {
    WriteFile(Host("units.in"), json);
    // json.load raises on malformed JSON, which gives a non-zero exit code and fails the
    // expectation below. Each record ends with "--" even if it has no units, so an empty record
    // still shows up as a line of its own.
    WriteFile(Host("units.py"),
              "import json, sys\n"
              "for r in json.load(open(sys.argv[1], encoding='utf-8')):\n"
              "    for u in r['answer_units']:\n"
              "        if 'pathname' in u: print(u['pathname']); continue\n"
              "        print('|'.join([u['id'], u['type'], u['title'], u['content'][0]['text']]))\n"
              "    print('--')\n");
    std::string out;
    EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 " + Host("units.py") + " " + Host("units.in"), &out), 0)
        << out << "\n" << json;
    return out;
  }


  KeldoCollection* c_ = nullptr;
  // Reassigned before each run into memory; a page is copied out of it, so results of earlier runs
  // stay valid.
  std::vector<char> buffer_;
  NoteHandle settings_ = 0;
};

// --- the page head -------------------------------------------------------------

TEST_F(DataExportView, PageHeads) {
  // A single document is enough, since the cases differ only in what surrounds the rows.
  Add({{"Subject", "a"}});
  Write(Design("A & B", {{"Subject", "Subject", "", view_column1::kSorted}}));
  // No design is written under this name. The matching case expects the general title "Document
  // View" and a body that goes straight to the table, without a heading.
  const std::string longName(200, 'v');
  struct Case {
    const char* view;
    const char* options;
    const char* start;   // the output begins with it
    const char* inside;  // and holds it
  };
  // An empty Charset= gives UTF-8 just as a missing one does. The quotes around the Doctype value
  // keep its space from ending the option.
  const Case cases[] = {
      {"A & B", "", "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><html><head><title>A &amp; B (view)</title>",
       "<h3 style=\"border-bottom: 1px solid #00AA00;\">A &amp; B</h3>"},
      {"A & B", "Charset=", "<!DOCTYPE", "content=\"text/html; charset=UTF-8\""},
      {"A & B", "Doctype='<!DOCTYPE html>'", "<!DOCTYPE html><html><head>", "charset=UTF-8"},
      {"A & B", "Charset=UTF-8", "<!DOCTYPE", "content=\"text/html; charset=UTF-8\""},
      {longName.c_str(), "", "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><html><head><title>Document View</title>",
       "</head><body><table"},
      {"A & B", "EmbeddedView=Yes", "<table style=\"border:none;padding:0;border-spacing:0;border-collapse:collapse;\">",
       "</table>"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.view).substr(0, 20) + " " + k.options);
    const std::string page = Run(k.view, k.options);
    // The result is 0 only when the page begins with the text; a match further in cannot pass.
    EXPECT_EQ(page.rfind(k.start, 0), 0u) << page;
    EXPECT_NE(page.find(k.inside), std::string::npos) << page;
    // The returned text is not needed; the call is made for the strict parse it performs.
    ParsedText(page);
  }
  // The embedded table is a table alone: no page around it.
  const std::string embedded = Run("A & B", "EmbeddedView=Yes Charset=UTF-8");
  // Charset= is among the options of this run, and still no meta element may appear, since an
  // embedded table has no head to hold it.
  for (const char* absent : {"<html", "<head", "<body", "<meta", "</html>"})
    EXPECT_EQ(embedded.find(absent), std::string::npos) << absent << "\n" << embedded;
  // A page without Charset= is UTF-8, and says so.
  EXPECT_NE(Run("A & B", "").find("charset=UTF-8\""), std::string::npos);
}

// The renderer's embedded views come through the same engine: the table
// alone.
TEST_F(DataExportView, EmbeddedViewsGetTheTableAlone) {
  Add({{"Kind", "k"}, {"Subject", "cafe"}, {"From", "f"}});
  CategoryView();
  buffer_.assign(kDataExportOutputSize, '\0');
  // This entry point is called directly, not through Run, so the test prepares the buffer itself.
  RenderEmbeddedViewAsHtml(c_, "HTML", db_, "Cats", nullptr, "EmbeddedView=Yes FieldTitles=Yes Charset=ISO-8859-1", 0,
                           buffer_.data(), nullptr);
  EXPECT_EQ(c_->status, 0);
  const std::string table(buffer_.data());
  EXPECT_EQ(table.rfind("<table style=", 0), 0u) << table;
  // The last eight characters are exactly the closing tag, so nothing follows the table.
  EXPECT_EQ(table.substr(table.size() - 8), "</table>");
  // The id of a heading cell shows that FieldTitles=Yes works for embedded views too.
  EXPECT_NE(table.find("h_wc2"), std::string::npos) << table;
  EXPECT_NE(table.find(">cafe<"), std::string::npos) << table;
  ParsedText(table);
}

// --- the heading row -----------------------------------------------------------

TEST_F(DataExportView, HeadingRowFromTheColumns) {
  Add({{"Kind", "k"}, {"Subject", "s"}, {"From", "f"}});
  CategoryView();
  const std::string page = Run("Cats", "FieldTitles=Yes");
  const std::size_t row = page.find("<tr bgcolor=\"#f0f0f0\">");
  ASSERT_NE(row, std::string::npos) << page;
  // The 5 is the length of "</tr>", and subtracting row turns the end position into a length, so
  // the piece holds the heading row with both its tags.
  const std::string heading = page.substr(row, page.find("</tr>", row) + 5 - row);
  // The cell ids carry the view's column numbers, not a running count: the hidden third column is
  // skipped and the ids go from h_wc2 to h_wc4. The categorised column gets a blank title although
  // the design calls it "Kind".
  EXPECT_EQ(heading,
            "<tr bgcolor=\"#f0f0f0\">"
            "<td id=\"h_wc1\" style=\"border-bottom:1px solid #9c9c9c;border-top:1px solid #9c9c9c;width: 1.00in;"
            "font-size:9pt;font-weight:bold;\">&nbsp;</td>"
            "<td id=\"h_wc2\" style=\"border-left:none;border:1px solid #9c9c9c;width: 0.22in;font-size:9pt;"
            "font-weight:bold;\">Sub &amp; ject</td>"
            "<td id=\"h_wc4\" style=\"border:1px solid #9c9c9c;width: 0.22in;font-size:9pt;font-weight:bold;\">From</td>"
            "</tr>");
  // The heading row appears once for the table, not again for the category.
  EXPECT_EQ(Count(page, "<tr bgcolor=\"#f0f0f0\">"), 1);
  // Without FieldTitles= there is no heading row; the rows stay.
  const std::string bare = Run("Cats", "");
  EXPECT_EQ(bare.find("h_wc"), std::string::npos) << bare;
  EXPECT_NE(bare.find("<a href="), std::string::npos) << bare;
  ParsedText(page);
}

TEST_F(DataExportView, HeadingColourOfTheThirdFormat) {
  Add({{"Subject", "s"}});
  ViewDesign d = Design("Coloured", {{"Subject", "Subject", "", view_column1::kSorted}});
  // The first field holds the flags and the next three are red, green and blue, so 0x12, 0xab,
  // 0x05 is expected as #12ab05.
  d.table3.third = ViewColor{1, 0x12, 0xab, 0x05, 0};
  Write(d);
  EXPECT_NE(Run("Coloured", "FieldTitles=Yes").find("<tr bgcolor=\"#12ab05\"><td id=\"h_wc1\""), std::string::npos);
  // Without the RGB flag the grey stays.
  d.title = "Flagless";
  // The colour bytes stay as they were and only the flag goes, so a grey heading shows that the
  // flag decides. The changed title makes this a second view beside the first.
  d.table3.third.flags = 0;
  Write(d);
  EXPECT_NE(Run("Flagless", "FieldTitles=Yes").find("<tr bgcolor=\"#f0f0f0\"><td id=\"h_wc1\""), std::string::npos);
}

TEST_F(DataExportView, ColumnTitlesAndViewNamesAreText) {
  Add({{"Subject", "s"}});
  // Markup in the view name reaches the page title and the heading above the table, and markup in
  // the column title reaches the heading row.
  Write(Design("<script>v</script>", {{"<script>t</script>", "Subject", "", view_column1::kSorted}}));
  const std::string page = Run("<script>v</script>", "FieldTitles=Yes");
  EXPECT_EQ(page.find("<script>"), std::string::npos) << page;
  // The parser decodes the entities, so finding the names in the text shows that they were escaped
  // and not dropped.
  const std::string text = ParsedText(page);
  EXPECT_NE(text.find("<script>v</script>"), std::string::npos) << text;
  EXPECT_NE(text.find("<script>t</script>"), std::string::npos) << text;
}

// --- the whole table -------------------------------------------------------------

TEST_F(DataExportView, WholeTableToAFile) {
  // Two documents of the same category, so that the file must hold more than its first row.
  const Unid a = Add({{"Kind", "k"}, {"Subject", "first"}, {"From", "f"}});
  const Unid b = Add({{"Kind", "k"}, {"Subject", "second"}, {"From", "g"}});
  CategoryView();
  // The renderer links only documents whose pages are in the directory.
  for (const Unid& u : {a, b}) WriteFile(Host(UnidOf(u) + ".html"), "page");
  const std::string page = RunFile("Cats", "FieldTitles=Yes");
  EXPECT_EQ(c_->status, 0);
  const std::size_t heading = page.find("h_wc1");
  const std::size_t data = page.find("<a href=\"" + UnidOf(a) + ".html\">");
  ASSERT_NE(heading, std::string::npos) << page;
  ASSERT_NE(data, std::string::npos) << page;
  // The heading row has to come before the first linked document.
  EXPECT_LT(heading, data);
  EXPECT_NE(page.find("second"), std::string::npos);
  // These 15 characters end the file. HTML lets the closing body tag be omitted, so the strict
  // parse below accepts the page.
  EXPECT_EQ(page.substr(page.size() - 15), "</table></html>");
  const std::string text = ParsedText(page);
  EXPECT_NE(text.find("first"), std::string::npos) << text;
}

TEST_F(DataExportView, EmptyCollectionsGiveTheNoDocumentsRow) {
  CategoryView();
  // The database is not empty: this document matches the view but is not in the collection, so the
  // message row depends on the collection alone.
  Doc(db_, {{"Subject", "not in the collection"}});
  c_->databases.slots[0].path = "test.rzd";
  struct Case {
    const char* options;
    const char* row;
  };
  // Without NoDocsMsg= the row is still written, with nothing between its italic tags.
  const Case cases[] = {
      {"NoDocsMsg='Nothing here' FieldTitles=Yes", "<tr><td width='100%'><i>Nothing here</i></td></tr>"},
      {"", "<tr><td width='100%'><i></i></td></tr>"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.options);
    const std::string page = RunFile("Cats", k.options);
    const std::size_t table = page.find("<table");
    ASSERT_NE(table, std::string::npos) << page;
    // The first position after the table's opening tag; the body is cut from here to the last
    // closing table tag.
    const std::size_t rows = page.find('>', table) + 1;
    // Only the row with the message, after the heading row when asked.
    std::string body = page.substr(rows, page.rfind("</table>") - rows);
    // Removes the heading row, up to and including the 5 characters of "</tr>", so both cases can
    // be compared with the message row alone.
    if (body.rfind("<tr bgcolor=\"#f0f0f0\">", 0) == 0) body.erase(0, body.find("</tr>") + 5);
    EXPECT_EQ(body, k.row) << page;
    ParsedText(page);
  }
}

// --- rows by the document loop ---------------------------------------------------

TEST_F(DataExportView, CellsLinksAndSpans) {
  // This document has a value for the hidden column too, and the second one has an empty Subject,
  // which is the column that carries the link.
  const Unid full = Add({{"Kind", "k"}, {"Subject", "alpha"}, {"Secret", "h"}, {"From", "f"}});
  const Unid empty = Add({{"Kind", "k"}, {"Subject", ""}, {"From", "g"}});
  CategoryView();
  // The first four names belong to the view's columns in order; "Extra" has no column and no value
  // in the documents.
  const char* list = "Kind,Subject,Secret,From,Extra";
  struct Case {
    const char* options;
    std::string link;  // the first linking cell's start, of the full document
  };
  // Without HREFBase= the link is the unid with an extension, .html unless LinkExtension= gives
  // another. With a base the extension is dropped, and a slash is put in only where the base does
  // not end in one, so both spellings give the same address.
  const Case cases[] = {
      {"ExportViewAsItems=Yes", "<a href=\"" + UnidOf(full) + ".html\">alpha</a>"},
      {"ExportViewAsItems=Yes LinkExtension=htm", "<a href=\"" + UnidOf(full) + ".htm\">alpha</a>"},
      {"ExportViewAsItems=Yes HREFBase=http://host/db", "<a href=\"http://host/db/" + UnidOf(full) + "\">alpha</a>"},
      {"ExportViewAsItems=Yes HREFBase=http://host/db/", "<a href=\"http://host/db/" + UnidOf(full) + "\">alpha</a>"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.options);
    const std::string page = Run("Cats", k.options, list);
    EXPECT_EQ(c_->status, 0);
    EXPECT_NE(page.find(k.link), std::string::npos) << page;
    // The category spans itself and the two shown columns after it.
    EXPECT_EQ(Count(page, "<td style=\"font-size:9pt;color:rgb(0,0,0);\" colspan=3>k</td>"), 2) << page;
    // An empty first value still gives the link a text.
    EXPECT_NE(page.find(UnidOf(empty)), std::string::npos);
    EXPECT_EQ(Count(page, "\">[Link]</a></td>"), 1) << page;
    // The field beyond the columns has a plain cell, ended by the row.
    EXPECT_EQ(Count(page, "<td></tr>"), 2) << page;
    // One link for each of the two documents: the category cell gets none, nor do the other
    // columns.
    EXPECT_EQ(Count(page, "<a href="), 2);
    ParsedText(page);
  }
}

TEST_F(DataExportView, CellStylesAndRowColours) {
  for (const char* s : {"one", "two", "three"}) Add({{"Subject", s}, {"From", "x"}});
  // The values after the empty hide-when formula are colour index 2, style 0x03 and width 45. They
  // show in the cells as rgb(255,0,0), bold with italic, and 1.00in; the second column shows the
  // defaults beside them.
  ViewDesign d = Design("Styled", {{"Subject", "Subject", "", view_column1::kSorted, 0, 0, {}, 2, 0x03, 45}, {"From", "From", ""}});
  d.columns[0].format.font.pointSize = 10;
  d.table.tableFlags = kViewAlternateRows;
  d.table2.background = 1;  // white
  d.table2.alternate = 2;   // red
  // Without the third table format the row colours come from the two indexes set above.
  d.hasTable3 = false;
  Write(d);
  const std::string page = Run("Styled", "ExportViewAsItems=Yes", "Subject,From");
  EXPECT_EQ(Count(page, "<td style=\"width: 1.00in;font-size:10pt;color:rgb(255,0,0);font-weight:bold;font-style: italic;\">"),
            3)
      << page;
  EXPECT_EQ(Count(page, "<td style=\"width: 0.22in;font-size:9pt;color:rgb(0,0,0);\">x</td>"), 3) << page;
  // The colours alternate from one document to the next.
  const std::size_t first = page.find("<tr bgcolor=\"#ffffff\">");
  const std::size_t second = page.find("<tr bgcolor=\"#ff0000\">");
  // Searching from one past the first white row finds the next white one, which must lie beyond
  // the red row: white, red, white.
  const std::size_t third = page.find("<tr bgcolor=\"#ffffff\">", first + 1);
  ASSERT_NE(first, std::string::npos) << page;
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
  EXPECT_NE(third, std::string::npos);
  // Without the flag every row has the row colour.
  d.title = "Even";
  // The alternate colour is still set in the design, so three white rows show that the flag
  // controls its use.
  d.table.tableFlags = 0;
  Write(d);
  EXPECT_EQ(Count(Run("Even", "ExportViewAsItems=Yes", "Subject,From"), "<tr bgcolor=\"#ffffff\">"), 3);
}

TEST_F(DataExportView, ValuesAreTextAndTheSelectionHolds) {
  Add({{"Form", "Memo"}, {"Subject", "<script>x</script>"}, {"From", "a & b"}});
  // A line break and both kinds of quotes must come through the parser unchanged.
  Add({{"Form", "Memo"}, {"Subject", "line\none"}, {"From", "\"q\" 'r'"}});
  // In the collection like the others, but the view's selection formula shuts it out of the rows.
  Add({{"Form", "Task"}, {"Subject", "not selected"}, {"From", "t"}});
  ViewDesign d = Design("Memos", {{"Subject", "Subject", "", view_column1::kSorted}, {"From", "From", ""}});
  d.selection = "SELECT Form = \"Memo\"";
  Write(d);
  for (const char* options : {"ExportViewAsItems=Yes FieldTitles=Yes", "ExportViewAsItems=Yes EmbeddedView=Yes"}) {
    SCOPED_TRACE(options);
    const std::string page = Run("Memos", options, "Subject,From");
    EXPECT_EQ(page.find("<script>"), std::string::npos) << page;
    const std::string text = ParsedText(page);
    // The view name and the column titles come first only when headings were asked for; the
    // embedded table begins directly with data.
    const std::string titles = std::string(options).find("FieldTitles") != std::string::npos ? "Memos|Subject|From|" : "";
    // The whole text is compared, so a row of the unselected document or stray white space between
    // cells would fail as well.
    EXPECT_EQ(text, titles + "<script>x</script>|a & b|line\none|\"q\" 'r'") << page;
  }
}

// --- answer units -------------------------------------------------------------------

TEST_F(DataExportView, UnitsOfEachRecord) {
  // Quotes and a backslash in the title have to be escaped in the JSON and come back unchanged
  // from Python.
  const Unid pears = Add({{"Subject", "Pears \"ripe\" \\ sweet"}, {"Text", "soft"}, {"Step", "eat"}});
  const std::string p = UnidOf(pears);
  // In the templates $$Text stands for the value of the item Text. BodyTitle names an item as
  // well, not a literal title.
  Set({{"Main1Name", "Subject"}, {"FormatBody", "<p>$$Text</p>"}, {"FormatIteration", "<p>$$Step</p>"},
       {"BodyTitle", "Subject"}});
  struct Case {
    std::vector<std::pair<std::string, std::string>> settings;
    std::string units;
  };
  // The settings build up from case to case, so the order matters. IterationTitle, set in the
  // second case, is why the later ones still show "eat" where the first has "no-title"; "none" for
  // IterHdr leaves the type empty. By the last case both templates name an absent item, and only
  // the "--" of the record remains.
  const Case cases[] = {
      {{}, p + "-1-1-m|body|Pears \"ripe\" \\ sweet|<p>soft</p>\n" + p + "-1-1-i|h2|no-title|<p>eat</p>\n--\n"},
      {{{"IterHdr", "H3"}, {"IterationTitle", "Step"}},
       p + "-1-1-m|body|Pears \"ripe\" \\ sweet|<p>soft</p>\n" + p + "-1-1-i|h3|eat|<p>eat</p>\n--\n"},
      {{{"IterHdr", "none"}}, p + "-1-1-m|body|Pears \"ripe\" \\ sweet|<p>soft</p>\n" + p + "-1-1-i||eat|<p>eat</p>\n--\n"},
      // A template whose items are absent gives no unit; the record still closes.
      {{{"FormatBody", "$$Missing"}}, p + "-1-1-i||eat|<p>eat</p>\n--\n"},
      {{{"FormatIteration", "$$Missing"}}, "--\n"},
  };
  for (const Case& k : cases) {
    Set(k.settings);
    SCOPED_TRACE(k.units);
    const std::string json = Generate(Options());
    EXPECT_EQ(c_->status, 0);
    // The body text reaches the caller's buffer too.
    EXPECT_EQ(Units(json), k.units);
  }
}

TEST_F(DataExportView, RepetitionsHaveOneBodyUnit) {
  const std::string u = UnidOf(AddSteps({{"Subject", "Pears"}, {"Text", "soft"}}));
  // Main1Name names Step, whose three entries give three records.
  Set({{"Main1Name", "Step"}, {"FormatBody", "<p>$$Text</p>"}, {"FormatIteration", "<p>$$Subject</p>"}});
  // An id is the unid, the number of the repetition, their total, and m for the body or i for the
  // iteration: "-2-3-i" is the second of three. Only the first record has a body unit.
  EXPECT_EQ(Units(Generate(Options("RepeatBy=Item RepeatItems=1"))),
            u + "-1-3-m|body|no-title|<p>soft</p>\n" + u + "-1-3-i|h2|no-title|<p>Pears</p>\n--\n" +
            u + "-2-3-i|h2|no-title|<p>Pears</p>\n--\n" + u + "-3-3-i|h2|no-title|<p>Pears</p>\n--\n");
}

TEST_F(DataExportView, DocumentFiles) {
  // The ampersand and the apostrophes tell the formats apart: they are escaped in the .htm file
  // and plain in the .txt file.
  const std::string u = UnidOf(AddSteps({{"Subject", "Pears & plums"}, {"Text", "soft"}, {"Heading", "Ripe 'fruit'"}}));
  Set({{"Main1Name", "Step"}, {"FormatBody", "<p>$$Text</p>"}, {"FormatIteration", "<p>$$Step</p>"},
       {"DocTitle", "Subject"}, {"BodyTitle", "Heading"}});
  struct Case {
    const char* format;
    std::vector<std::pair<std::string, std::string>> settings;
    const char* extension;
    std::string start;  // the file begins with it
    std::string holds;
  };
  // A BodyHdr of "none" leaves the body title without heading tags. The iteration heading falls
  // back to "no-title", since IterationTitle is not set in this test.
  const Case cases[] = {
      {"JSON HTML", {}, ".htm", "<?xml version='1.0' encoding='UTF-8' standalone='yes'?><html>",
       "<title>Pears &amp; plums</title>\n</head>\n<body>\n<h1>Ripe &apos;fruit&apos;</h1>\n<p>soft</p><h2>no-title</h2>\n"},
      {"JSON HTML", {{"BodyHdr", "none"}, {"IterHdr", "H3"}}, ".htm", "<?xml",
       "<body>\nRipe &apos;fruit&apos;\n<p>soft</p><h3>no-title</h3>\n"},
      {"JSON plain", {}, ".txt", "Pears & plums\n\nRipe 'fruit'\n\n<p>soft</p>", "no-title\n\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.format);
    // Puts the three settings back to their base values before the case's own are applied. In the
    // other order the "none" and "H3" of the second case would last into the third, or the case's
    // values would be overwritten.
    Set({{"Fmt", k.format}, {"BodyHdr", "h1"}, {"IterHdr", "h2"}});
    Set(k.settings);
    const std::string json = ToFile(Options("RepeatBy=Item RepeatItems=1"));
    EXPECT_EQ(c_->status, 0);
    // Each record names the file; the main output holds nothing else of it.
    const std::string path = Host(u + k.extension);
    EXPECT_EQ(Units(json), path + "\n--\n" + path + "\n--\n" + path + "\n--\n");
    // Text files: the platform's line ends.
    std::string file = ReadFile(path);
    // Each pass drops the carriage return of one pair, and the loop ends when no pair is left.
    // Where lines end in a plain newline it changes nothing.
    for (std::size_t at; (at = file.find("\r\n")) != std::string::npos;) file.erase(at, 1);
    EXPECT_EQ(file.rfind(k.start, 0), 0u) << file;
    // Searched anywhere in the file, since this part may follow the opening checked above.
    EXPECT_NE(file.find(k.holds), std::string::npos) << file;
    // The later repetitions add to the same file, under one head.
    EXPECT_EQ(Count(file, "<p>wash;peel;slice</p>"), 3) << file;
    // The body text is written with the first repetition only.
    EXPECT_EQ(Count(file, "soft"), 1) << file;
    // The remaining checks are for markup; a plain text file has no tags to validate.
    if (std::string(k.extension) != ".htm") continue;
    std::string out;
    // The file opens with an XML declaration and so must be well-formed XML, a stricter demand
    // than HTML parsing. xmllint prints only errors here and may not use the network.
    EXPECT_EQ(test_support::RunCommand("xmllint --noout --nonet " + path, &out), 0) << out << file;
    EXPECT_EQ(Count(file, "<body>"), 1);
    // The closing tags stand at the very end, so the later repetitions went in before them and not
    // after.
    EXPECT_EQ(file.substr(file.size() - 15), "</body></html>\n");
  }
}

}  // namespace
}  // namespace vorta::testing
