// examples/export-view.json through the host: a view of five documents
// exported as an HTML page, which html5lib parses in strict mode; the
// text of its table is the view's titles and values, markup included as
// text.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/run_command.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

using ExportViewExampleTest = HostRunTest;

TEST_F(ExportViewExampleTest, TheExampleWritesAPageOfFiveRows) {
  ASSERT_EQ(RunExample("export-view.json"), 0) << err_.str() << out_.str();
  EXPECT_EQ(Printed("In the collection: "), "5") << out_.str();
  EXPECT_EQ(Printed("Exported as view: "), "True") << out_.str();
  const std::filesystem::path page = dir_ / "data" / "export-view.html";
  ASSERT_TRUE(std::filesystem::exists(page));
  // html5lib's strict parse knows only the HTML5 document type; the text
  // of each cell, row by row.
  std::string out;
  ASSERT_EQ(test_support::RunCommand(
                "/usr/bin/python3 -c \"import sys,re,html5lib\n"
                "t=open(sys.argv[1],'rb').read().decode('utf-8')\n"
                "t=re.sub(r'^<!DOCTYPE[^>]*>','<!DOCTYPE html>',t)\n"
                "d=html5lib.HTMLParser(strict=True,namespaceHTMLElements=False).parse(t)\n"
                "print(d.find('head/title').text)\n"
                "for r in d.iter('tr'): print('|'.join(''.join(c.itertext()) for c in r.findall('td')))\" '" +
                    page.string() + "'",
                &out),
            0)
      << out;
  EXPECT_EQ(out,
            "Fruit & colours (view)\n"
            "Name|Colour\n"
            "<b>Fig</b>|purple\n"
            "Apple|red\n"
            "Pear|green\n"
            "Plum|blue & red\n"
            "Quince|yellow\n");
}

}  // namespace
}  // namespace vorta
