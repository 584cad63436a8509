// A rich-text cell of a CSV export cut at its size limit: the cut falls
// between whole characters and whole references, so the cell read back with
// Python's csv is HTML that html5lib reads without a broken reference, and
// its text is the start of the body's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/run_command.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using CsvCellCutTest = HostRunTest;

// The steps that save document `n` of c.rzd, titled "Тема <n>", with
// `text` as its body.
std::string DocumentSteps(int n, const std::string& text) {
  const std::string d = std::to_string(n);
  return R"({"document": {"db": "c.rzd", "create": true, "items": {"Subject": "Тема )" + d + R"("}}, "as": "d)" + d +
         R"("},
      {"create": "KeldoRTItem", "as": "i)" + d + R"("},
      {"call": "i)" + d + R"(.ConnectBackend", "args": ["$d)" + d + R"(", "Body", true]},
      {"call": "i)" + d + R"(.DefineChunk", "args": ["Everything"], "as": "a)" + d + R"("},
      {"call": "a)" + d + R"(.AppendText", "args": [)" + Quoted(text) + R"(]},
      {"call": "i)" + d + R"(.Save"},
      {"save": "d)" + d + R"("},
)";
}

TEST_F(CsvCellCutTest, ALongRichTextCellIsCutBetweenWholeReferences) {
  // Each letter is written as a reference of 7 to 9 bytes; bodies shifted
  // by 0 to 8 ASCII letters put the cut at every place of a reference.
  std::string line;
  while (line.size() < 40000) line += "Жизнь Ελλάδα 中文 😀 ";
  std::string steps;
  for (int shift = 0; shift <= 8; ++shift) {
    steps += DocumentSteps(shift, std::string(shift, 'x') + line);
  }
  const std::string script = R"({"steps": [)" + steps + R"(
      {"create": "KeldoCollection", "as": "coll"},
      {"call": "coll.AddByFormula", "args": ["", "c.rzd", "SELECT @All"]},
      {"call": "coll.ExportToCSV", "args": ["cut.csv", "Subject,Body", ""]},
      {"print": ["exported"]}]})";
  ASSERT_EQ(Run("cut.json", script), 0) << err_.str();
  const std::filesystem::path data = dir_ / "data";
  std::ofstream(data / "line.txt", std::ios::binary) << line;
  const std::string check =
      "import csv, html5lib, sys\n"
      "d = sys.argv[1]\n"
      "line = open(d + '/line.txt', encoding='utf-8').read()\n"
      "rows = [r for r in csv.reader(open(d + '/cut.csv', encoding='utf-8', newline='')) if r and r[0].startswith('Тема')]\n"
      "print(len(rows), 'rows')\n"
      "for subject, cell in rows:\n"
      "  shift = int(subject.split()[1])\n"
      "  parser = html5lib.HTMLParser()\n"
      "  text = ''.join(parser.parseFragment(cell).itertext())\n"
      "  errors = sorted({e[1] for e in parser.errors} - {'expected-closing-tag-but-got-eof'})\n"
      "  want = 'x' * shift + line\n"
      "  if len(cell.encode()) > 32667 or errors or not want.startswith(text) or len(text) < 2000:\n"
      "    print(subject, len(cell.encode()), 'bytes', errors, repr(cell[-24:]))\n";
  std::ofstream(data / "check.py") << check;
  std::string out;
  EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 " + (data / "check.py").string() + " " + data.string(), &out), 0)
      << out;
  EXPECT_EQ(out, "9 rows\n");
}

// A document export in the renderer's own CSV cell mode (CSV='Yes'): each
// page is one cell, opened and closed once, and a long one is cut at its
// limit between whole characters and whole references.
TEST_F(CsvCellCutTest, TheRenderersCellIsClosedOnceAndCutBetweenWholeReferences) {
  std::string line;
  while (line.size() < 40000) line += "Жизнь \"Ελλάδα\" 中文 😀 ";
  std::string steps;
  // Bodies shifted by 0 to 8 letters put the cut at every place of a
  // reference; the last body is short and is not cut.
  for (int shift = 0; shift <= 9; ++shift) {
    steps += DocumentSteps(shift, shift == 9 ? "Жизнь \"Ελλάδα\" 中文 😀" : std::string(shift, 'x') + line);
  }
  const std::string script = R"({"steps": [)" + steps + R"(
      {"create": "KeldoCollection", "as": "coll"},
      {"call": "coll.AddByFormula", "args": ["", "c.rzd", "SELECT @All"]},
      {"call": "coll.ExportToHTML", "args": ["cells/index.html", "HTML", "CSV='Yes' Doctype='<!DOCTYPE html>'"]},
      {"print": ["exported"]}]})";
  ASSERT_EQ(Run("cells.json", script), 0) << err_.str();
  const std::filesystem::path data = dir_ / "data";
  std::ofstream(data / "line.txt", std::ios::binary) << line;
  const std::string check =
      "import csv, glob, html5lib, sys\n"
      "d = sys.argv[1]\n"
      "line = open(d + '/line.txt', encoding='utf-8').read()\n"
      "pages = sorted(glob.glob(d + '/cells/index_*.html'))\n"
      "print(len(pages), 'pages')\n"
      "for page in pages:\n"
      "  try:\n"
      "    rows = list(csv.reader(open(page, encoding='utf-8', newline=''), strict=True))\n"
      "  except csv.Error as e:\n"
      "    print(page, 'csv:', e)\n"
      "    continue\n"
      "  if len(rows) != 1 or len(rows[0]) != 1:\n"
      "    print(page, [len(r) for r in rows], 'cells')\n"
      "    continue\n"
      "  cell = rows[0][0]\n"
      "  parser = html5lib.HTMLParser(namespaceHTMLElements=False)\n"
      "  doc = parser.parse(cell)\n"
      "  shift = int(doc.find('head/title').text.split()[1])\n"
      "  text = ''.join(doc.find('body').itertext())\n"
      "  errors = sorted({e[1] for e in parser.errors} - {'expected-closing-tag-but-got-eof'})\n"
      "  want = 'Жизнь \"Ελλάδα\" 中文 😀' if shift == 9 else 'x' * shift + line\n"
      "  cut = shift != 9\n"
      "  if len(cell.encode()) > 32667 or errors or not want.startswith(text) or (text == want) == cut \\\n"
      "      or (cut and len(text) < 2000):\n"
      "    print(shift, len(cell.encode()), 'bytes', errors, repr(cell[-24:]))\n";
  std::ofstream(data / "check.py") << check;
  std::string out;
  EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 " + (data / "check.py").string() + " " + data.string(), &out), 0)
      << out;
  EXPECT_EQ(out, "10 pages\n");
}

}  // namespace
}  // namespace vorta
