// The three newcomer scripts of examples/, written from the README and the
// reference alone, through the host; each output read back by its reader:
// the document's HTML by html5lib and its EPUB by epubcheck, the Debian
// page's mail by Python's email, the collection's CSV and JSON by Python's
// csv and json.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/run_command.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

// The text a reader sees, then each list item, table row and picture, and
// each span's font size with its text.
constexpr char kDocumentCheck[] = R"(import sys, re, html5lib
t = open(sys.argv[1], 'rb').read().decode('utf-8')
t = re.sub(r'^<!DOCTYPE[^>]*>', '<!DOCTYPE html>', t)
d = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(t)
body = d.find('body')
print('TEXT', ' '.join(' '.join(body.itertext()).split()))
for li in body.iter('li'):
    print('ITEM', ' '.join(''.join(li.itertext()).split()))
for tr in body.iter('tr'):
    print('ROW', '|'.join(' '.join(''.join(td.itertext()).split()) for td in tr.iter('td')))
for img in body.iter('img'):
    print('IMG', img.get('src'))
for span in body.iter('span'):
    size = re.search(r'font-size:\s*([0-9.]+pt)', span.get('style') or '')
    text = ' '.join(''.join(span.itertext()).split())
    if size and text:
        print('FONT', size.group(1), text)
)";

constexpr char kMailCheck[] = R"(import sys, email, html5lib
from email import policy
m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=policy.default)
print('SUBJECT', m['Subject'])
print('TO', m['To'])
print('FROM', m['From'])
html = m.get_body(('html',))
page = html5lib.parse(html.get_content(), namespaceHTMLElements=False)
print('BODY', ' '.join(' '.join(page.itertext()).split()))
)";

constexpr char kDataCheck[] = R"(import sys, csv, json
with open(sys.argv[1], newline='', encoding='utf-8') as f:
    for row in csv.reader(f, strict=True):
        print('CSV|' + '|'.join(row) + '|')
(root,) = json.load(open(sys.argv[2], encoding='utf-8')).values()
for d in root['documents']:
    print('JSON|%s|%s|%g|' % (d['Subject'], d['City'], d['Amount']))
print('COUNT', root['Count'])
)";

class NewcomerScriptsTest : public HostRunTest {
 protected:
  fs::path Data(const std::string& name) const { return dir_ / "data" / name; }

  std::string Python(const char* name, const char* text, const std::string& args) const {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    std::string out;
    EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 '" + path.string() + "' " + args, &out), 0) << out;
    return out;
  }
};

TEST_F(NewcomerScriptsTest, ADocumentOfEveryKindOfContentGoesToHtmlAndEpub) {
  ASSERT_EQ(RunExample("newcomer-document.json"), 0) << err_.str() << out_.str();
  const std::string seen = Python("document.py", kDocumentCheck, "'" + Data("newcomer-document.html").string() + "'");
  for (const char* line :
       {"TEXT Grüße aus Köln – 来自科隆的问候 Die Straßen sind voller Menschen, und überall duftet es nach Glühwein. "
        "街道上挤满了人，到处都飘着热红酒的香味。",
        "ITEM Äpfel – 苹果\nITEM Birnen – 梨\nITEM Feigen – 无花果\nROW", "ROW Stadt|Land|Einwohner\n",
        "ROW Köln|Deutschland|1 084 000\n", "ROW 北京|中国|21 893 000\n", "IMG newcomer-document/",
        // The heading's font is the heading's alone: the text after it is
        // given the body font.
        "FONT 18pt Grüße aus Köln – 来自科隆的问候\n", "FONT 10pt Die Straßen", "FONT 10pt Äpfel – 苹果\n"}) {
    EXPECT_NE(seen.find(line), std::string::npos) << line << "\n" << seen;
  }
  // The list ends before the table: three items, no more.
  EXPECT_EQ(seen.find("ITEM", seen.find("ITEM Feigen") + 1), std::string::npos) << seen;

  const std::string package = Data("newcomer-document.epub").string();
  std::string check;
  EXPECT_EQ(test_support::RunCommand(test_support::EpubCheckCommand(package), &check), 0) << check;
  EXPECT_EQ(test_support::RunCommand("unzip -tq '" + package + "'", &check), 0) << check;
}

// The example brings the page it imports: it runs on a machine that has
// nothing but the build installed.
TEST_F(NewcomerScriptsTest, APageItBringsBecomesAMail) {
  ASSERT_EQ(RunExample("newcomer-mail.json"), 0) << err_.str() << out_.str();
  EXPECT_NE(out_.str().find("Reisenotizen – 旅行笔记"), std::string::npos) << out_.str();
  const std::string seen = Python("mail.py", kMailCheck, "'" + Data("newcomer-mail.eml").string() + "'");
  for (const char* line : {"SUBJECT Reisenotizen – 旅行笔记\n", "TO Jürgen Groß <juergen@example.org>\n",
                           "FROM Zhang Wei <wei@example.org>\n", "Αθήνα – η Ακρόπολη", "北京 – 故宫 🏯", "2. Kosten"}) {
    EXPECT_NE(seen.find(line), std::string::npos) << line << "\n" << seen;
  }
}

TEST_F(NewcomerScriptsTest, TwentyDocumentsGoToCsvAndJson) {
  ASSERT_EQ(RunExample("newcomer-collection.json"), 0) << err_.str() << out_.str();
  for (const char* line : {"Documents made: 20\n", "Added: 20\n", "CSV: True\n", "JSON: True\n"}) {
    EXPECT_NE(out_.str().find(line), std::string::npos) << line << "\n" << out_.str();
  }
  const std::string seen = Python("data.py", kDataCheck,
                                  "'" + Data("newcomer-collection.csv").string() + "' '" +
                                      Data("newcomer-collection.json").string() + "'");
  for (const char* line : {"CSV|Subject|City|Amount|\nCSV|Order 01 🚚|Köln|10|\nCSV|Order 02|Αθήνα|20|\n",
                           "CSV|Order 04|北京|40|\nCSV|Order 05|القاهرة|50|\n", "CSV|Order 20|دبي|200|\n",
                           "JSON|Order 01 🚚|Köln|10|\n", "JSON|Order 18|Санкт-Петербург|180|\n", "COUNT 20\n"}) {
    EXPECT_NE(seen.find(line), std::string::npos) << line << "\n" << seen;
  }
  std::size_t rows = 0;
  for (std::size_t at = seen.find("CSV|Order"); at != std::string::npos; at = seen.find("CSV|Order", at + 1)) ++rows;
  EXPECT_EQ(rows, 20u) << seen;
}

}  // namespace
}  // namespace vorta
