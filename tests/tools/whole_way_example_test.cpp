// examples/whole-way.json through the host, the main job of scripts/run:
// three documents go into a collection, which is exported as HTML pages with
// a table of contents (html5lib strict), as one EPUB package (epubcheck with
// warnings failing it, unzip -tq), as CSV (Python's csv, strict) and as
// JSON (Python's json).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/run_command.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

// Parses the table of contents and every page it links strictly (html5lib
// knows only the HTML5 document type) and prints, per page, its link and
// the text a reader sees, one line each.
constexpr char kPagesCheck[] = R"(import sys, os, re, html5lib
def parse(path):
    t = open(path, 'rb').read().decode('utf-8')
    t = re.sub(r'^<!DOCTYPE[^>]*>', '<!DOCTYPE html>', t)
    return html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(t)
toc = parse(sys.argv[1])
base = os.path.dirname(sys.argv[1])
for a in toc.iter('a'):
    href = a.get('href')
    if not href or href.startswith('#'):
        continue
    page = parse(os.path.join(base, href))
    text = ' '.join(' '.join(page.find('body').itertext()).split())
    print('PAGE', ''.join(a.itertext()).strip(), '|', text)
)";

// Reads the CSV file with the strict dialect and prints each row's cells
// between bars.
constexpr char kCsvCheck[] = R"(import sys, csv
with open(sys.argv[1], newline='', encoding='utf-8') as f:
    for row in csv.reader(f, strict=True):
        print('ROW|' + '|'.join(row) + '|')
)";

// Loads the JSON file (duplicate member names fail it) and prints each
// document's members between bars, numbers marked with '#' in any notation,
// and the count the file gives.
constexpr char kJsonCheck[] = R"(import sys, json
def unique(pairs):
    names = [k for k, _ in pairs]
    if len(names) != len(set(names)):
        raise ValueError('duplicate member in %r' % names)
    return dict(pairs)
data = json.load(open(sys.argv[1], encoding='utf-8'), object_pairs_hook=unique)
(root,) = data.values()
for d in root['documents']:
    unid = d.pop('UNID')
    assert len(unid) == 32 and all(c in '0123456789ABCDEF' for c in unid), unid
    shown = lambda v: '#%g' % v if isinstance(v, (int, float)) and not isinstance(v, bool) else v
    print('DOC|' + '|'.join('%s=%s' % (k, shown(v)) for k, v in d.items()) + '|')
print('COUNT', root['Count'])
)";

class WholeWayExampleTest : public HostRunTest {
 protected:
  fs::path Data(const std::string& name) const { return dir_ / "data" / name; }

  std::string Script(const char* name, const char* text) const {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

};

TEST_F(WholeWayExampleTest, HtmlPagesAndTheEpubPackageValidate) {
  ASSERT_EQ(RunExample("whole-way.json"), 0) << err_.str() << out_.str();
  const std::string out = out_.str();
  for (const char* line : {"Added: 3", "Exported whole-way.html: True", "Exported whole-way.epub: True"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;

  std::string pages;
  ASSERT_EQ(test_support::RunCommand("/usr/bin/python3 " + Script("pages.py", kPagesCheck) + " '" +
                                         Data("whole-way.html").string() + "'",
                                     &pages),
            0)
      << pages;
  // One page per document, in the collection's order by Subject, each with
  // its own body; the table's cells come out as text too.
  const std::size_t north = pages.find("PAGE North | Quarterly figures of the north");
  const std::size_t south = pages.find("PAGE South | The south sold less & earlier.");
  const std::size_t west = pages.find("PAGE West | The west grew again.");
  ASSERT_NE(north, std::string::npos) << pages;
  ASSERT_NE(south, std::string::npos) << pages;
  ASSERT_NE(west, std::string::npos) << pages;
  EXPECT_TRUE(north < south && south < west) << pages;
  const std::string northPage = pages.substr(north, pages.find('\n', north) - north);
  for (const char* cell : {"Spring", "Summer", "Autumn"}) EXPECT_NE(northPage.find(cell), std::string::npos) << pages;

  const std::string package = Data("whole-way.epub").string();
  std::string check;
  EXPECT_EQ(test_support::RunCommand(test_support::EpubCheckCommand(package), &check),
            0)
      << check;
  EXPECT_EQ(test_support::RunCommand("unzip -tq '" + package + "'", &check), 0) << check;
  // Three pages and the navigation document.
  EXPECT_EQ(test_support::RunCommand("unzip -Z1 '" + package + "' | grep -c '^EPUB/xhtml/.*\\.xhtml$'", &check), 0);
  EXPECT_EQ(check, "4\n");
}

TEST_F(WholeWayExampleTest, TheCsvFileHoldsATitleRowAndOneRowPerDocument) {
  ASSERT_EQ(RunExample("whole-way.json"), 0) << err_.str() << out_.str();
  EXPECT_NE(out_.str().find("Exported whole-way.csv: True"), std::string::npos) << out_.str();

  std::string rows;
  ASSERT_EQ(test_support::RunCommand("/usr/bin/python3 " + Script("csv_check.py", kCsvCheck) + " '" +
                                         Data("whole-way.csv").string() + "'",
                                     &rows),
            0)
      << rows;
  // A comma and double quotes inside a value survive the quoting; the
  // amounts are numbers, whatever their notation.
  const std::string expected[] = {
      "ROW|Subject|Region|Amount|",
      "ROW|North|Hills & lakes|",
      "ROW|South|Coast, \"sunny\"|",
      "ROW|West|Plains|",
  };
  std::size_t from = 0;
  for (const std::string& row : expected) {
    const std::size_t at = rows.find(row, from);
    ASSERT_NE(at, std::string::npos) << row << "\n" << rows;
    from = at + row.size();
  }
  std::istringstream lines(rows);
  std::string line;
  int count = 0;
  double total = 0;
  while (std::getline(lines, line)) {
    if (++count == 1) continue;
    const std::size_t last = line.rfind('|', line.size() - 2);
    ASSERT_NE(last, std::string::npos) << line;
    total += std::stod(line.substr(last + 1, line.size() - last - 2));
  }
  EXPECT_EQ(count, 4) << rows;
  EXPECT_DOUBLE_EQ(total, 1250.0 + 980.0 + 1430.0) << rows;
}

TEST_F(WholeWayExampleTest, TheJsonFileHoldsOneObjectPerDocument) {
  ASSERT_EQ(RunExample("whole-way.json"), 0) << err_.str() << out_.str();
  EXPECT_NE(out_.str().find("Exported whole-way.json: True"), std::string::npos) << out_.str();
  std::string docs;
  ASSERT_EQ(test_support::RunCommand("/usr/bin/python3 " + Script("json_check.py", kJsonCheck) + " '" +
                                         Data("whole-way.json").string() + "'",
                                     &docs),
            0)
      << docs;
  // Numbers stay numbers; quotes and commas inside a text come back whole.
  EXPECT_EQ(docs,
            "DOC|Subject=North|Region=Hills & lakes|Amount=#1250|\n"
            "DOC|Subject=South|Region=Coast, \"sunny\"|Amount=#980|\n"
            "DOC|Subject=West|Region=Plains|Amount=#1430|\n"
            "COUNT 3\n");
}

}  // namespace
}  // namespace vorta
