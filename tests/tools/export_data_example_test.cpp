// examples/export-data.json through the host: three documents chosen by a
// selection formula, exported to CSV, JSON, XML and RSS; each file is read
// back by the format's own reader into the documents' values.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/run_command.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using ExportDataExampleTest = HostRunTest;

// The script stands between double quotes in a shell command, so its Python strings use single
// quotes and it must hold no double quote, "$" or backquote. The file reaches it as sys.argv[1]. A
// failed run is recorded here and its output still returned, so the caller's comparison fails as
// well.
std::string Check(const std::string& script, const std::filesystem::path& file) {
  std::string out;
  const int rc = test_support::RunCommand("/usr/bin/python3 -c \"" + script + "\" '" + file.string() + "'", &out);
  EXPECT_EQ(rc, 0) << file << "\n" << out;
  return out;
}

TEST_F(ExportDataExampleTest, TheExampleWritesFourFilesThatTheirReadersTake) {
  ASSERT_EQ(RunExample("export-data.json"), 0) << err_.str() << out_.str();
  const std::string out = out_.str();
  for (const char* line : {"Added: 3", "CSV: True", "JSON: True", "XML: True", "RSS: True"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  const std::filesystem::path data = dir_ / "data";
  // Collection order is the documents' order; the readers see the values.
  EXPECT_EQ(Check("import csv,sys;r=list(csv.reader(open(sys.argv[1],newline='',encoding='utf-8-sig')));"
                  "print(r[0]);print(sorted(x[0] for x in r[1:]));print(sorted(x[2] for x in r[1:]))",
                  data / "export-data.csv"),
            "['Subject', 'Price', 'Tags']\n['Apples <keep>', 'Figs', 'Pears, ripe & \"sweet\"']\n"
            "['green;soft', 'purple;sweet;warm', 'red']\n");
  // JSON keeps what CSV flattens: prices are numbers, and several tags form a list where the CSV
  // cell reads "green;soft", while a single tag stays a plain string. The subjects differ, so
  // sorting never has to compare a string with a list.
  EXPECT_EQ(Check("import json,sys;d=json.load(open(sys.argv[1],encoding='utf-8'));"
                  "print(sorted((r['Subject'],r['Price'],r['Tags']) for r in d['vorta-results']['documents']))",
                  data / "export-data.json"),
            "[('Apples <keep>', 1.25, 'red'), ('Figs', 4, ['purple', 'sweet', 'warm']), "
            "('Pears, ripe & \"sweet\"', 2.5, ['green', 'soft'])]\n");
  std::string lint;
  // Without a schema or DTD validation asked for, xmllint checks only that both files are
  // well-formed; --nonet keeps it off the network.
  for (const char* name : {"export-data.xml", "export-data-rss.xml"})
    EXPECT_EQ(test_support::RunCommand("xmllint --noout --nonet '" + (data / name).string() + "'", &lint), 0)
        << name << "\n" << lint;
  // Each tag value has an element of its own: 1 + 3 + 2 = 6. wholeText joins neighbouring text
  // nodes, so a subject split around escaped characters is still read in full.
  EXPECT_EQ(Check("import sys,xml.dom.minidom as m;d=m.parse(sys.argv[1]);"
                  "print(sorted(e.firstChild.wholeText for e in d.getElementsByTagName('Subject')));"
                  "print(len(d.getElementsByTagName('Tags')))",
                  data / "export-data.xml"),
            "['Apples <keep>', 'Figs', 'Pears, ripe & \"sweet\"']\n6\n");
  // The feed is passed as bytes, leaving feedparser to work out the encoding. A bozo of False
  // means it parsed without a fault, and published_parsed is set only for a date it understood.
  // all() is true of an empty list too, but the three titles rule that out.
  EXPECT_EQ(Check("import sys,feedparser;f=feedparser.parse(open(sys.argv[1],'rb').read());"
                  "print(f.bozo,sorted(e.title for e in f.entries),all(e.published_parsed for e in f.entries))",
                  data / "export-data-rss.xml"),
            "False ['Apples <keep>', 'Figs', 'Pears, ripe & \"sweet\"'] True\n");
}

}  // namespace
}  // namespace vorta
