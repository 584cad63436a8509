// What a collection export chooses for its documents and files, through
// the host: the form of its own kind for each export of one collection,
// and the number of a split CSV file put into the file's name, never into
// a folder's. Every output is read back with its format's reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/html_pages.h"
#include "tests/support/run_command.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

class CollectionChoicesTest : public HostRunTest {
 protected:
  // The words of an HTML page as html5lib reads it strictly (which knows
  // only the HTML5 document type).
  std::string PageText(const fs::path& page) {
    return Python(R"(import sys, re, html5lib
text = re.sub(r'^<!DOCTYPE[^>]*>', '<!DOCTYPE html>', open(sys.argv[1], 'rb').read().decode('utf-8'))
doc = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(text)
sys.stdout.write(' '.join(''.join(doc.find('body').itertext()).split())))",
                  page.string());
  }
  // The words of the document pages of an EPUB package (not its table of
  // contents), each page read as XML.
  std::string PackageText(const fs::path& epub) {
    return Python(R"(import sys, zipfile, xml.etree.ElementTree as ET
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
words = []
for name in sorted(z.namelist()):
    if name.endswith('.xhtml') and not name.endswith('nav.xhtml'):
        body = ET.fromstring(z.read(name)).find('{http://www.w3.org/1999/xhtml}body')
        words += ''.join(body.itertext()).split()
sys.stdout.write(' '.join(words)))",
                  epub.string());
  }
  // The rows of a CSV file as Python's csv reads them, one a line.
  std::string CsvRows(const fs::path& file) {
    return Python(R"(import sys, csv
with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:
    sys.stdout.write('\n'.join('|'.join(row) for row in csv.reader(f))))",
                  file.string());
  }
  std::string Python(const std::string& script, const std::string& file) {
    const fs::path path = dir_ / "read.py";
    test_support::WriteWholeFile(path, script);
    std::string out;
    EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 '" + path.string() + "' '" + file + "'", &out), 0)
        << file << "\n" << out;
    return out;
  }
};

// A form with the text `text` in its body, saved in forms.rzd.
std::string FormSteps(const std::string& var, const std::string& title, const std::string& text) {
  return R"({"document": {"db": "forms.rzd", "create": true, "class": "form", "items": {"$TITLE": ")" + title +
         R"("}}, "as": ")" + var + R"("},
    {"create": "KeldoRTItem", "as": ")" + var + R"(i"},
    {"call": ")" + var + R"(i.ConnectBackend", "args": ["$)" + var + R"(", "$$Body", true]},
    {"call": ")" + var + R"(i.DefineChunk", "args": ["Everything"], "as": ")" + var + R"(c"},
    {"call": ")" + var + R"(c.AppendText", "args": [")" + text + R"("]},
    {"call": ")" + var + R"(i.Save"}, {"save": ")" + var + R"("},)";
}

// The lookups of one collection keep a form per kind and forced name: the
// HTML export takes Memo-HTML, the EPUB export after it Memo-EPUB (not the
// form the HTML export found for Memo), and a forced name Web* WebMemo.
TEST_F(CollectionChoicesTest, EachExportOfOneCollectionTakesTheFormOfItsKind) {
  const std::string steps = FormSteps("h", "Memo-HTML", "Formular für Webseiten Ελληνικά") +
                            FormSteps("e", "Memo-EPUB", "Форма для книг 中文") +
                            FormSteps("w", "WebMemo", "نموذج الويب 😀") + R"(
    {"document": {"db": "forms.rzd", "create": true, "items": {"Form": "Memo", "Subject": "Brief 😀"}}, "as": "d"},
    {"save": "d"},
    {"create": "KeldoCollection", "as": "c"},
    {"call": "c.AddByFormula", "args": ["", "forms.rzd", "SELECT Form = \"Memo\""], "as": "n"},
    {"print": ["Added:", "$n"]},
    {"call": "c.ExportToHTML", "args": ["kind.html", "HTML", "UseSubdirectory='Yes'"]},
    {"call": "c.ExportToEPub", "args": ["kind.epub", ""]},
    {"call": "c.ExportToHTML", "args": ["forced.html", "HTML", "UseSubdirectory='Yes' RenderWithForm='Web*'"]})";
  ASSERT_EQ(Run("forms.json", "{\"steps\": [" + steps + "]}"), 0) << err_.str() << out_.str();
  ASSERT_EQ(Printed("Added: "), "1");
  const auto page = [&](const std::string& folder) {
    fs::path found;
    for (const auto& e : fs::directory_iterator(dir_ / "data" / folder))
      if (e.path().extension() == ".html") found = e.path();
    return found;
  };
  ASSERT_TRUE(fs::is_directory(dir_ / "data" / "kind")) << out_.str();
  EXPECT_EQ(PageText(page("kind")), "Formular für Webseiten Ελληνικά");
  EXPECT_EQ(PackageText(dir_ / "data" / "kind.epub"), "Форма для книг 中文");
  EXPECT_EQ(PageText(page("forced")), "نموذج الويب 😀");
}

// A split CSV export numbers its files before the extension of the file's
// own name. A name without one cannot be numbered, also in a folder whose
// name has a dot: the export stops after the first file and writes nothing
// into the folder a2.b that numbering the folder would name.
TEST_F(CollectionChoicesTest, ASplitCsvNumbersTheFileNotItsFolder) {
  struct Case {
    const char* name;
    const char* answer;
    std::vector<std::pair<std::string, std::string>> files;  // under data/, and their rows
  };
  const Case cases[] = {
      {"a.b/out.csv", "True", {{"a.b/out.csv", "Ελληνικά"}, {"a.b/out2.csv", "Русский 中文 😀"}}},
      {"a.b/out", "False", {{"a.b/out", "Ελληνικά"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_ / "data");
    fs::create_directories(dir_ / "data" / "a.b");
    fs::create_directories(dir_ / "data" / "a2.b");
    ASSERT_EQ(Run("split.json", std::string(R"({"steps": [
      {"document": {"db": "rows.rzd", "create": true, "items": {"Subject": "Ελληνικά"}}, "as": "d1"},
      {"save": "d1"},
      {"document": {"db": "rows.rzd", "create": true, "items": {"Subject": "Русский 中文 😀"}}, "as": "d2"},
      {"save": "d2"},
      {"create": "KeldoCollection", "as": "c"},
      {"call": "c.AddByFormula", "args": ["", "rows.rzd", "SELECT @All"]},
      {"call": "c.ExportToCSV", "args": [")") + c.name + R"(", "Subject", "Charset=UTF-8 MaxRowsPerFile=1"], "as": "r"},
      {"print": ["Answer:", "$r"]}]})"),
              0)
        << err_.str() << out_.str();
    EXPECT_EQ(Printed("Answer: "), c.answer);
    std::size_t written = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir_ / "data"))
      if (e.is_regular_file() && e.path().extension() != ".rzd") ++written;
    EXPECT_EQ(written, c.files.size());
    EXPECT_TRUE(fs::is_empty(dir_ / "data" / "a2.b"));
    for (const auto& [file, rows] : c.files) EXPECT_EQ(CsvRows(dir_ / "data" / file), rows) << file;
  }
}

}  // namespace
}  // namespace vorta
