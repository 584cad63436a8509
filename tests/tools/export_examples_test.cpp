// The export-html and export-epub examples through the host: the HTML file
// has CR LF line ends and parses strictly with html5lib, with the typed
// markup between its delimiter comments; the XHTML file passes xmllint
// without its DTD;
// the EPUB package passes epubcheck (warnings fail it) and unzip -tq; the
// calendar parses with python3-icalendar.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/run_command.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

constexpr char kBodyText[] = R"(import sys, html5lib
data = open(sys.argv[1], 'rb').read().decode('utf-8')
doc = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(data)
sys.stdout.buffer.write(''.join(doc.find('body').itertext()).encode('utf-8'))
)";

constexpr char kCalendarCheck[] = R"(import sys
from icalendar import Calendar
cal = Calendar.from_ical(open(sys.argv[1], 'rb').read())
bad = 0
for c in cal.walk():
    for e in c.errors:
        print('ERROR', c.name, e)
        bad = 1
    for key in ('SUMMARY', 'DESCRIPTION', 'METHOD', 'X-RAZIZ-CHARSET', 'X-RAZIZ-HASATTACH', 'X-RAZIZ-CHILD-UID'):
        if key in c:
            print(c.name, key, str(c[key]))
    attendees = c.get('ATTENDEE', [])
    for a in attendees if isinstance(attendees, list) else [attendees]:
        print(c.name, 'ATTENDEE', a.params.get('CN'), str(a))
        if ' ' in str(a) or not str(a).startswith('mailto:'):
            print('ERROR not a mailto URI:', str(a))
            bad = 1
sys.exit(bad)
)";

class ExportExamplesTest : public HostRunTest {
 protected:
  std::string Data(const std::string& name) const { return (dir_ / "data" / name).string(); }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string Write(const std::string& name, const std::string& text) const {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
};

TEST_F(ExportExamplesTest, HtmlAndXhtmlFiles) {
  ASSERT_EQ(RunExample("export-html.json"), 0) << err_.str();
  std::string html = Read(Data("export-html.html"));
  ASSERT_FALSE(html.empty());
  for (std::size_t at = html.find('\n'); at != std::string::npos; at = html.find('\n', at + 1))
    ASSERT_TRUE(at > 0 && html[at - 1] == '\r') << "line feed at " << at << " without CR";
  EXPECT_NE(html.find("<!--DelimitedStart--><em>emphasis</em><!--DelimitedEnd-->"), std::string::npos) << html;
  // html5lib's strict parse knows only the HTML5 document type.
  const std::string legacy = "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">";
  ASSERT_EQ(html.rfind(legacy, 0), 0u);
  html = "<!DOCTYPE html>" + html.substr(legacy.size());
  std::string out;
  ASSERT_EQ(test_support::RunCommand("/usr/bin/python3 " + Write("check.py", kBodyText) + " " +
                                         Write("page.html", html), &out), 0)
      << out << "\n" << html;
  EXPECT_NE(out.find("caf\xc3\xa9 & <tag>"), std::string::npos) << out;
  EXPECT_NE(out.find("emphasis"), std::string::npos) << out;
  EXPECT_EQ(out.find("[<"), std::string::npos) << out;

  // Read without its DTD, as an XML reader of the web or of a book does:
  // xmllint has nothing to say.
  EXPECT_EQ(test_support::RunCommand("xmllint --noout --nonet " + Data("export-html.xhtml"), &out), 0) << out;
  EXPECT_EQ(out, "");
}

TEST_F(ExportExamplesTest, EpubPackage) {
  ASSERT_EQ(RunExample("export-epub.json"), 0) << err_.str();
  const std::string path = Data("export-epub.epub");
  std::string out;
  EXPECT_EQ(test_support::RunCommand("unzip -tq '" + path + "'", &out), 0) << out;
  EXPECT_EQ(test_support::RunCommand(test_support::EpubCheckCommand(path), &out),
            0)
      << out;
  EXPECT_EQ(test_support::RunCommand("unzip -Z1 '" + path + "' | head -1", &out), 0);
  EXPECT_EQ(out, "mimetype\n");
  test_support::RunCommand("unzip -p '" + path + "' content.opf", &out);
  EXPECT_NE(out.find("<dc:title>Vorta example</dc:title>"), std::string::npos) << out;
  EXPECT_NE(out.find("<dc:creator opf:role=\"aut\">Ann Lee</dc:creator>"), std::string::npos) << out;
  test_support::RunCommand("unzip -p '" + path + "' toc.ncx", &out);
  EXPECT_NE(out.find("<text>Export &amp; read</text>"), std::string::npos) << out;
}

// The appointment's calendar parses with no component errors, its lines
// end in CR LF, it carries the writer's own properties, and each attendee
// is a mailto: URI.
TEST_F(ExportExamplesTest, CalendarFile) {
  ASSERT_EQ(RunExample("export-ics.json"), 0) << err_.str();
  const std::string ics = Read(Data("export-ics.ics"));
  ASSERT_FALSE(ics.empty());
  for (std::size_t at = ics.find('\n'); at != std::string::npos; at = ics.find('\n', at + 1))
    ASSERT_TRUE(at > 0 && ics[at - 1] == '\r') << "line feed at " << at << " without CR\n" << ics;
  std::string out;
  EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 " + Write("ics.py", kCalendarCheck) + " " + Data("export-ics.ics"),
                                     &out),
            0)
      << out << "\n" << ics;
  EXPECT_NE(out.find("VEVENT SUMMARY Planning; budget, and next steps"), std::string::npos) << out;
  EXPECT_NE(out.find("VEVENT DESCRIPTION Agenda: the budget, then the plan."), std::string::npos) << out;
  EXPECT_NE(out.find("VCALENDAR X-RAZIZ-CHARSET UTF-8"), std::string::npos) << out;
  EXPECT_NE(out.find("VEVENT X-RAZIZ-HASATTACH TRUE"), std::string::npos) << out;
  EXPECT_NE(out.find("VEVENT X-RAZIZ-CHILD-UID "), std::string::npos) << out;
  // Attendees by their common names, with the address the directory or the
  // entry gives; one without keeps its name, percent-encoded.
  EXPECT_NE(out.find("VEVENT ATTENDEE Ann Lee mailto:ann.lee@acme.example\n"), std::string::npos) << out;
  EXPECT_NE(out.find("VEVENT ATTENDEE Carol Diaz mailto:carol.diaz@example.com\n"), std::string::npos) << out;
  EXPECT_NE(out.find("VEVENT ATTENDEE Bob Roe mailto:Bob%20Roe%2FSales%2FAcme\n"), std::string::npos) << out;
}

// Two fields appended from JSON to a new Body: each label, a colon and a
// blank stand before the field, and the item's text reads them back.
TEST_F(ExportExamplesTest, FieldsFromJson) {
  ASSERT_EQ(RunExample("fields-from-json.json"), 0) << err_.str() << out_.str();
  const std::string text = Printed("Fields: ");
  EXPECT_NE(text.find("home Phone 2: "), std::string::npos) << out_.str();
  EXPECT_NE(text.find("E-mail:"), std::string::npos) << out_.str();
}

}  // namespace
}  // namespace vorta
