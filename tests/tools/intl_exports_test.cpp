// One document with German, Greek, Russian, Chinese, Arabic, an emoji
// beyond the BMP and a combining accent in its Subject, the display names
// of From and SendTo, its Body, a link text and an attachment's file name,
// exported through the HTML, XHTML, mail, MIME JSON and EPUB exports of the
// document and the HTML (pages named by the Subject), EPUB, EML, MHT, CSV,
// JSON, XML and view-table exports of a collection, and an appointment of
// the same texts (From as its chair, SendTo as its attendee) exported as
// iCalendar: each file read back by its own reader gives
// every text again (after NFC), with no "?" and no undecodable header, and
// every link to the attachment leads to a file or entry the export wrote.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/run_command.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

constexpr char kSubject[] = "Grüße Καλημέρα Привет 你好 مرحبا 🎉 Cafe\u0301";
constexpr char kFrom[] = "Jürgen Groß Ελένη Дмитрий 王芳 فاطمة 🎉 Rene\u0301";
constexpr char kTo[] = "Σοφία Иванова 李雷 عمر 🙂 Zoe\u0308";
constexpr char kBody[] = "Straße – Ελληνικά – Русский – 中文 – العربية – 🎉 – Cafe\u0301";
constexpr char kLink[] = "Verknüpfung Σύνδεσμος Ссылка 链接 رابط 🔗 Ame\u0301lie";
constexpr char kFile[] = "Grüße Αρχείο Файл 文件 ملف 📎 Cafe\u0301.txt";

std::string Script() {
  const std::string s = kSubject, from = kFrom, to = kTo, body = kBody, link = kLink, file = kFile;
  return R"({"steps": [
    {"document": {"db": "intl.rzd", "create": true, "items": {"Form": "Memo", "Subject": ")" + s +
         R"(", "From": ")" + from + R"( <juergen@example.com>", "SendTo": ")" + to + R"( <sofia@example.org>"}}, "as": "doc"},
    {"create": "KeldoRTItem", "as": "item"},
    {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
    {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
    {"call": "all.AppendText", "args": [")" + body + R"("]},
    {"call": "all.AppendLink", "args": [")" + link + R"(", "https://example.org/"]},
    {"call": "all.AppendFileAttachment", "args": ["source.txt", ")" + file + R"("]},
    {"call": "item.Save"},
    {"save": "doc"},
    {"call": "item.ExportToHTML", "args": ["intl.html", "HTML", ""]},
    {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
    {"call": "item.ExportToHTML", "args": ["page/intl.xhtml", "XHTML", ""]},
    {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
    {"call": "item.ExportToMime", "args": ["intl.eml", "", "UseMailFields='Yes'", ""]},
    {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
    {"call": "item.ExportToMime", "args": ["intl.mbox", "", "UseMailFields='Yes'", ""]},
    {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
    {"call": "item.ExportToMime", "args": ["intl-ascii.eml", "Content-Type: text/html; charset=\"us-ascii\"", "UseMailFields='Yes'", ""]},
    {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
    {"call": "item.ExportToMime", "args": ["intl.mht", "", "", ""]},
    {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
    {"call": "item.ExportToMime", "args": ["intl-mime.json", "", "JSON='Yes'", "JSON='Yes'"]},
    {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
    {"call": "item.ExportToEPub", "args": ["intl.epub", "", "", ""]},
    {"create": "KeldoCollection", "as": "coll"},
    {"call": "coll.AddByFormula", "args": ["", "intl.rzd", "SELECT @All"]},
    {"call": "coll.ExportToHTML", "args": ["coll.html", "HTML", "IncludeTOC='Yes' Title='Subject' UseSubdirectory='Yes' UniqueIDFormula='Subject'"]},
    {"call": "coll.ExportToEPub", "args": ["coll.epub", "RenderWithForm='No'"]},
    {"call": "coll.ExportToMailArchive", "args": ["coll.eml", "", "UseMailFields='Yes'", ""]},
    {"call": "coll.ExportToWebArchive", "args": ["coll.mht", "", "", ""]},
    {"call": "coll.ExportToCSV", "args": ["coll.csv", "Subject,From,SendTo", "Charset=UTF-8 FieldTitles=Yes"]},
    {"call": "coll.ExportToJSON", "args": ["coll.json", "Subject,From,SendTo", ""]},
    {"call": "coll.ExportToXML", "args": ["coll.xml", "Subject,From,SendTo", ""]},
    {"create": "KeldoSession", "as": "session"},
    {"call": "session.AddViewWithJSON", "args": ["", "intl.rzd", "Intl", "INLINE", "{\"Subject\": \"\", \"From\": \"\"}", "Form='Memo' Key=Subject"]},
    {"call": "coll.ExportAsView", "args": ["view.html", "HTML", "Intl", "", "FieldTitles=Yes"]},
    {"document": {"db": "intl-ics.rzd", "create": true, "items": {"Form": "Appointment", "Subject": ")" + s +
         R"(", "Chair": "CN=)" + from + R"(/O=Acme", "RequiredAttendees": ["CN=)" + to + R"(/O=Acme"]}}, "as": "event"},
    {"call": "item.ConnectBackend", "args": ["$event", "Body", true]},
    {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
    {"call": "all.AppendText", "args": [")" + body + R"("]},
    {"call": "all.AppendLink", "args": [")" + link + R"(", "https://example.org/"]},
    {"call": "all.AppendFileAttachment", "args": ["source.txt", ")" + file + R"("]},
    {"call": "item.Save"},
    {"call": "item.ExportToICS", "args": ["intl.ics", "", "", ""]},
    {"call": "item.ConnectBackend", "args": ["$event", "Body", true]},
    {"call": "item.ExportToMime", "args": ["intl-event.eml", "", "", ""]},
    {"print": ["exported"]}
  ]})";
}

class IntlExportsTest : public HostRunTest {};

TEST_F(IntlExportsTest, EveryExportGivesEveryTextBack) {
  const std::filesystem::path data = dir_ / "data";
  std::filesystem::create_directories(data);
  std::ofstream(data / "source.txt", std::ios::binary) << "Inhalt – содержимое – 内容\n";
  ASSERT_EQ(Run("intl.json", Script()), 0) << err_.str() << out_.str();
  const std::string texts = (dir_ / "texts.json").string();
  std::ofstream(texts, std::ios::binary) << R"({"subject": ")" << kSubject << R"(", "from": ")" << kFrom
                                         << R"(", "to": ")" << kTo << R"(", "body": ")" << kBody
                                         << R"(", "link": ")" << kLink << R"(", "file": ")" << kFile
                                         << R"("})";
  std::string out;
  EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 " VORTA_TESTS_DIR "/intl_exports_check.py " + texts + " " +
                                         data.string(),
                                     &out),
            0)
      << out;
  for (const char* epub : {"intl.epub", "coll.epub"}) {
    const std::string path = (data / epub).string();
    EXPECT_EQ(test_support::RunCommand("unzip -tq '" + path + "'", &out), 0) << epub << "\n" << out;
    EXPECT_EQ(test_support::RunCommand(test_support::EpubCheckCommand(path), &out), 0) << epub << "\n" << out;
  }
}

// The Generate methods hand their text to the script: JSON and XML (UTF-8)
// and CSV in the platform's set or in UTF-8 each give the Subject back as
// it was stored, not its UTF-8 bytes read as platform text.
TEST_F(IntlExportsTest, GeneratedTextsGiveTheTextBack) {
  const std::string subject = "Grüße Καλημέρα Привет 你好 مرحبا 🎉";
  ASSERT_EQ(Run("generate.json", R"({"steps": [
    {"document": {"db": "gen.rzd", "create": true, "items": {"Subject": ")" + subject + R"("}}, "as": "doc"},
    {"save": "doc"},
    {"create": "KeldoCollection", "as": "coll"},
    {"call": "coll.AddByFormula", "args": ["", "gen.rzd", "SELECT @All"]},
    {"call": "coll.GenerateCSV", "args": ["Subject", ""], "as": "csv"},
    {"print": ["CSV:", "$csv"]},
    {"call": "coll.GenerateCSV", "args": ["Subject", "Charset=UTF-8"], "as": "utf8"},
    {"print": ["UTF8:", "$utf8"]},
    {"call": "coll.GenerateJSON", "args": ["Subject", ""], "as": "json"},
    {"print": ["JSON:", "$json"]},
    {"call": "coll.GenerateXML", "args": ["Subject", ""], "as": "xml"},
    {"print": ["XML:", "$xml"]}]})"),
            0)
      << err_.str() << out_.str();
  const std::string out = out_.str();
  const char* const labels[] = {"CSV: ", "UTF8: ", "JSON: ", "XML: "};
  for (std::size_t i = 0; i < std::size(labels); ++i) {
    const std::size_t at = out.find(labels[i]);
    ASSERT_NE(at, std::string::npos) << labels[i] << "\n" << out;
    const std::size_t end = i + 1 < std::size(labels) ? out.find(labels[i + 1], at) : out.size();
    EXPECT_NE(out.substr(at, end - at).find(subject), std::string::npos) << labels[i] << "\n" << out;
  }
  EXPECT_NE(out.find("\"Subject\":\"" + subject + "\""), std::string::npos) << out;
  EXPECT_NE(out.find("<Subject>" + subject + "</Subject>"), std::string::npos) << out;
}

// A rich-text field stored only (P) is rendered into its own capture, which
// a later formula of the record reads; nothing of the capture itself is
// written: the CSV reader finds two cells, the Subject and the Body's text
// as plain text, and the JSON reader the XHTML rendering in the Copy member.
TEST_F(IntlExportsTest, StoredOnlyRichTextReachesTheRecordsFormula) {
  const std::string body = kBody;
  ASSERT_EQ(Run("stored.json", R"({"steps": [
    {"document": {"db": "stored.rzd", "create": true, "items": {"Subject": "Stored"}}, "as": "doc"},
    {"create": "KeldoRTItem", "as": "item"},
    {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
    {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
    {"call": "all.AppendText", "args": [")" + body + R"("]},
    {"call": "item.Save"},
    {"save": "doc"},
    {"create": "KeldoCollection", "as": "coll"},
    {"call": "coll.AddByFormula", "args": ["", "stored.rzd", "SELECT @All"]},
    {"call": "coll.ExportToCSV", "args": ["stored.csv", "Subject,Body{TP},@Text($$Body)=Copy", "Charset=UTF-8"], "as": "csv"},
    {"call": "coll.ExportToJSON", "args": ["stored.json", "Subject,Body[Everything]{P},@Text($$Body)=Copy", ""], "as": "json"},
    {"print": ["exported", "$csv", "$json"]}]})"),
            0)
      << err_.str() << out_.str();
  EXPECT_NE(out_.str().find("exported True True"), std::string::npos) << out_.str();
  const std::filesystem::path data = dir_ / "data";
  const std::string texts = (dir_ / "body.txt").string();
  std::ofstream(texts, std::ios::binary) << body;
  const std::string script =
      "import csv,json,sys,html,unicodedata\n"
      "n=lambda t: unicodedata.normalize('NFC',t)\n"
      "body=n(open(sys.argv[1],encoding='utf-8').read())\n"
      "d=sys.argv[2]\n"
      "rows=list(csv.reader(open(d+'/stored.csv',newline='',encoding='utf-8-sig')))\n"
      "print(len(rows), len(rows[0]), rows[0][0], n(rows[0][1]).strip()==body)\n"
      "r=json.load(open(d+'/stored.json',encoding='utf-8'))['vorta-results']['documents'][0]\n"
      "print(sorted(k for k in r if k!='UNID'), body in n(html.unescape(r['Copy'])))\n";
  std::string out;
  EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 -c \"" + script + "\" '" + texts + "' '" + data.string() + "'",
                                     &out),
            0)
      << out;
  EXPECT_EQ(out, "1 2 Stored True\n['Copy', 'Subject'] True\n");
}

// Item names in Greek, Russian, Chinese, Arabic and with an emoji beyond
// the BMP, named in the item list (an identifier and a JSON or XML group
// in other scripts too) or found by the all-items scan: the CSV title row,
// the JSON keys and the XML element names are the names as the script
// wrote them, each beside its value, as Python's csv, json and
// ElementTree read them and xmllint takes the XML. No XML reader of the
// fourth edition takes an emoji in a name: there it is a '_'.
TEST_F(IntlExportsTest, ItemNamesOfOtherScriptsAreWrittenWhole) {
  const std::string listed = "Θέμα,Имя=Название,名字,اسم,Emoji🎉";
  const std::string grouped = "Θέμα=Ομάδα/Τίτλος,Имя=Ομάδα/Όνομα,名字,اسم,Emoji🎉";
  ASSERT_EQ(Run("names.json", R"({"steps": [
    {"document": {"db": "names.rzd", "create": true, "items": {"Form": "Memo", "Θέμα": "Καλημέρα", "Имя": "Привет",
      "名字": "你好", "اسم": "مرحبا", "Emoji🎉": "🎉 party"}}, "as": "doc"},
    {"save": "doc"},
    {"create": "KeldoCollection", "as": "coll"},
    {"call": "coll.AddByFormula", "args": ["", "names.rzd", "SELECT @All"]},
    {"call": "coll.ExportToCSV", "args": ["list.csv", ")" + listed + R"(", "FieldTitles=Yes"]},
    {"call": "coll.ExportToJSON", "args": ["list.json", ")" + grouped + R"(", ""]},
    {"call": "coll.ExportToXML", "args": ["list.xml", ")" + grouped + R"(", ""]},
    {"call": "coll.ExportToCSV", "args": ["all.csv", "", "FieldTitles=Yes"]},
    {"call": "coll.ExportToJSON", "args": ["all.json", "", ""]},
    {"call": "coll.ExportToXML", "args": ["all.xml", "", ""]},
    {"print": ["exported"]}]})"),
            0)
      << err_.str() << out_.str();
  const std::filesystem::path data = dir_ / "data";
  std::string out;
  for (const char* xml : {"list.xml", "all.xml"})
    EXPECT_EQ(test_support::RunCommand("xmllint --noout --nonet '" + (data / xml).string() + "'", &out), 0)
        << xml << "\n" << out;
  const std::string script =
      "import csv,json,sys\n"
      "import xml.etree.ElementTree as ET\n"
      "d=sys.argv[1]\n"
      "items={'Form':'Memo','Θέμα':'Καλημέρα','Имя':'Привет','名字':'你好','اسم':'مرحبا','Emoji🎉':'🎉 party'}\n"
      "def rows(f): return list(csv.reader(open(d+'/'+f,newline='',encoding='utf-8-sig')))\n"
      "def doc(f): return json.load(open(d+'/'+f,encoding='utf-8'))['vorta-results']['documents'][0]\n"
      "def elems(f): return ET.parse(d+'/'+f).getroot().find('documents').find('document')\n"
      "r=rows('list.csv')\n"
      "print('list.csv', r==[['Θέμα','Название','名字','اسم','Emoji🎉'],['Καλημέρα','Привет','你好','مرحبا','🎉 party']], r[0])\n"
      "grouped={'Ομάδα':{'Τίτλος':'Καλημέρα','Όνομα':'Привет'},'名字':'你好','اسم':'مرحبا','Emoji🎉':'🎉 party'}\n"
      "j={k:v for k,v in doc('list.json').items() if k!='UNID'}\n"
      "print('list.json', j==grouped, sorted(j))\n"
      "xml=lambda m: {('Emoji_' if k=='Emoji🎉' else k):v for k,v in m.items()}\n"
      "x={e.tag:({c.tag:c.text for c in e} if len(e) else e.text) for e in elems('list.xml')}\n"
      "print('list.xml', x==xml(grouped), sorted(x))\n"
      "r=rows('all.csv')\n"
      "print('all.csv', dict(zip(r[0],r[1]))==items, r[0])\n"
      "j={k:v for k,v in doc('all.json').items() if k!='UNID'}\n"
      "print('all.json', j==items, sorted(j))\n"
      "x={e.tag:e.text for e in elems('all.xml')}\n"
      "print('all.xml', x==xml(items), sorted(x))\n";
  ASSERT_EQ(test_support::RunCommand("/usr/bin/python3 -c \"" + script + "\" '" + data.string() + "'", &out), 0)
      << out;
  for (const char* file : {"list.csv", "list.json", "list.xml", "all.csv", "all.json", "all.xml"})
    EXPECT_NE(out.find(std::string(file) + " True"), std::string::npos) << file << "\n" << out;
}

// The view table's page is titled with the view's name as the script gave
// it, in Greek and Chinese, as html5lib reads the title and the heading.
TEST_F(IntlExportsTest, TheViewTableIsTitledWithTheViewsName) {
  const std::string view = "Προβολή 北京";
  ASSERT_EQ(Run("view.json", R"({"steps": [
    {"document": {"db": "view.rzd", "create": true, "items": {"Form": "Memo", "Subject": "Привет"}}, "as": "doc"},
    {"save": "doc"},
    {"create": "KeldoSession", "as": "session"},
    {"call": "session.AddViewWithJSON", "args": ["", "view.rzd", ")" + view + R"(", "INLINE", "{\"Subject\": \"\"}", "Form='Memo'"]},
    {"create": "KeldoCollection", "as": "coll"},
    {"call": "coll.AddByFormula", "args": ["", "view.rzd", "SELECT @All"]},
    {"call": "coll.ExportAsView", "args": ["view.html", "HTML", ")" + view + R"(", "", "FieldTitles=Yes"], "as": "done"},
    {"print": ["exported", "$done"]}]})"),
            0)
      << err_.str() << out_.str();
  EXPECT_NE(out_.str().find("exported True"), std::string::npos) << out_.str();
  const std::string script =
      "import sys,html5lib\n"
      "doc=html5lib.parse(open(sys.argv[1],'rb').read(),namespaceHTMLElements=False)\n"
      "print(doc.find('.//title').text)\n"
      "print(doc.find('.//h3').text)\n";
  std::string out;
  ASSERT_EQ(test_support::RunCommand("/usr/bin/python3 -c \"" + script + "\" '" + (dir_ / "data" / "view.html").string() + "'",
                                     &out),
            0)
      << out;
  EXPECT_EQ(out, view + " (view)\n" + view + "\n");
}

}  // namespace
}  // namespace vorta
