// The records of a data export: item lists and the pre-scan, the format
// heads, the document loop and the record heads, with each run's whole
// output checked by the format's own tool.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "collection/core/object/coll_add.h"
#include "collection/core/object/coll_entries.h"
#include "collection/dataexport/engine/data_export.h"
#include "collection/dataexport/engine/dataexport_seams.h"
#include "collection/dataexport/items/export_items.h"
#include "collection/dataexport/engine/export_records.h"
#include "collection/dataexport/engine/export_run.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "platform/formula/formula.h"
#include "platform/core/memory.h"
#include "platform/store/core/item.h"
#include "platform/view/view_design.h"
#include "richtext/records/para/unid_text.h"
#include "script/session/rsxapplx.h"
#include "tests/collection/collection_fixture.h"
#include "tests/support/platform_seams.h"
#include "tests/support/run_command.h"

namespace vorta::testing {
namespace {

using Items = std::vector<std::pair<std::string, std::string>>;

// The real document writer; it closes its records itself now that the
// fields are written.
Status ClosedRecord(ExportRun& run) { return ExportDocumentRecords(run); }

// The newline stays in the result, so a comparison also checks how the row ends: a run into the
// buffer gives "s\n", a run to a file "Subject\r\n". Text without any newline comes back whole.
std::string FirstLine(const std::string& text) {
  const std::size_t end = text.find('\n');
  return end == std::string::npos ? text : text.substr(0, end + 1);
}

// Drives the export in two ways. Run makes a whole export and returns its output. Head stops after
// the format head and leaves the run in run_, so a test can inspect the run or carry on with it,
// calling the record writers itself.
class DataExportRecords : public CollectionTest {
 protected:
  void SetUp() override {
    CollectionTest::SetUp();
    c_ = NewCollection();
    // Cleared last, so that a later LogContains finds just what the test itself caused.
    LogClear();
  }
  void TearDown() override {
    // The writer table is global. A test that replaced a function in it would otherwise change the
    // tests that run after it in the same process.
    gExportRecordWriters = BuiltExportRecordWriters();
    // The run was started with the collection and with a pointer into buffer_, so it goes before
    // the base class takes its part down.
    run_.reset();
    CollectionTest::TearDown();
  }
  void CloseRecords() {
    // The replacement holds until TearDown puts the built table back. It has to be in place before
    // Run, which reaches the document writer through this table.
    gExportRecordWriters.exportDocument = &ClosedRecord;
  }
  // Stores the items as a new document, opens that document by its universal id just long enough
  // to add it to the collection, and returns the id for comparison with the output. Without a
  // collection argument the fixture's own is used.
  Unid Add(const Items& items, KeldoCollection* c = nullptr) {
    const Unid unid = Doc(db_, items);
    NoteHandle note = 0;
    EXPECT_EQ(NoteOpenByUnid(db_, unid, 0, &note), 0);
    EXPECT_EQ(CollectionAddDocument(c != nullptr ? c : c_, note), 1);
    NoteClose(note);
    return unid;
  }
  // A whole run into the buffer, or to a file of the store's directory.
  std::string Run(std::uint16_t mode, const std::string& options, const char* itemList = nullptr,
                  const char* file = nullptr, const char* linked = nullptr, const Unid* selector = nullptr) {
    // Tests export the same collection several times. Clearing both fields first makes a later
    // check of c_->status speak about this run and not about an earlier one.
    c_->status = 0;
    c_->errorCode = 0;
    // Filled with zeros on every run: the result is read as a C string, and the rest of a longer
    // earlier output would otherwise show behind a shorter one.
    buffer_.assign(kDataExportOutputSize, '\0');
    const std::string path = file != nullptr ? Host(file) : "";
    // The file name decides the destination. With one, the path is set, toFile is true and there
    // is no output buffer; without one, the path is null and the text goes to buffer_. The local
    // path string keeps the pointer valid for the whole call.
    ExportCollectionData(c_, {.path = file != nullptr ? path.c_str() : nullptr, .htmlType = "XHTML",
        .itemList = itemList, .linkedItemListOrView = linked, .mode = mode, .options = options.c_str(),
        .output = file != nullptr ? nullptr : buffer_.data(), .toFile = file != nullptr,
        .selector = selector});
    return file != nullptr ? ReadFile(path) : std::string(buffer_.data());
  }
  // The run's set-up up to and with its format head; the head's text.
  std::string Head(std::uint16_t mode, const std::string& options, const char* itemList = nullptr,
                   void (*afterLists)(ExportRun&) = nullptr) {
    // The earlier run goes first, because it was given buffer_ as its output and the buffer is
    // refilled below.
    run_.reset();
    run_ = std::make_unique<ExportRun>();
    buffer_.assign(kDataExportOutputSize, '\0');
    // The stages follow one another as each needs the last: start, set-up, iteration plan, item
    // lists, item discovery, format head. A failure in a checked stage is reported here, so a
    // wrong head can be told from a set-up that did not work.
    EXPECT_TRUE(StartExportRun(*run_, c_, {.htmlType = "XHTML", .itemList = itemList, .mode = mode,
        .options = options.c_str(), .output = buffer_.data()}));
    EXPECT_TRUE(SetUpExportRun(*run_));
    ReadIterationPlan(*run_);
    EXPECT_EQ(ReadExportItemLists(*run_), 0);
    // The hook runs between reading the lists and discovering the items. There the parsed entries
    // already exist and can be changed, and the head is not yet written, so a changed flag still
    // has its effect on the titles.
    if (afterLists != nullptr) afterLists(*run_);
    EXPECT_EQ(DiscoverExportItems(*run_), 0);
    EXPECT_EQ(WriteExportFormatHead(*run_), 0);
    // The length comes from PendingOutput and not from a closing zero byte, so the result is
    // exactly what the run has waiting in its buffer.
    return std::string(run_->outputBuffer, PendingOutput(*run_));
  }
  std::string Host(const std::string& name) const { return dir_ + "/" + name; }
  std::string UnidOf(const Unid& u) {
    // Room for the 32 hexadecimal digits and the closing zero byte.
    char text[33] = {};
    FormatUnid(&u, text);
    return text;
  }
  // Python's json, csv or feedparser over the text; the script's output.
  int Python(const std::string& script, const std::string& text, std::string* out) {
    // Script and text go through files, so neither needs quoting for the shell. The result is the
    // command's status: a Python exception ends the script with a status other than 0, which is
    // how a parse error reaches the test.
    WriteFile(Host("check.py"), script);
    WriteFile(Host("check.in"), text);
    return test_support::RunCommand("/usr/bin/python3 " + Host("check.py") + " " + Host("check.in"), out);
  }
  void ExpectJson(const std::string& text) {
    std::string out;
    // json.load takes exactly one value, so a missing bracket, a stray comma or text after the end
    // all fail here. The message then shows both Python's output and the text.
    EXPECT_EQ(Python("import json,sys\njson.load(open(sys.argv[1],encoding='utf-8'))\n", text, &out), 0)
        << out << "\n" << text;
  }
  void ExpectXml(const std::string& text) {
    WriteFile(Host("check.xml"), text);
    std::string out;
    // Without a schema or DTD option xmllint checks that the text is well formed, not that it
    // follows a certain structure. With --nonet it fetches nothing from the network.
    EXPECT_EQ(test_support::RunCommand("xmllint --noout --nonet " + Host("check.xml"), &out), 0) << out << "\n" << text;
  }
  // The rows of a CSV text through Python's csv.
  std::string CsvRows(const std::string& text) {
    std::string out;
    // The codec utf-8-sig drops a byte order mark if there is one, and newline='' leaves line ends
    // to the csv module. Rows come back with cells joined by '|' and ended by "\n", whatever the
    // export used, so a '|' inside a cell could not be told from a cell border.
    EXPECT_EQ(Python("import csv,sys\nfor r in csv.reader(open(sys.argv[1],newline='',encoding='utf-8-sig')): "
                     "print('|'.join(r))\n",
                     text, &out),
              0)
        << out;
    return out;
  }

  KeldoCollection* c_ = nullptr;
  std::vector<char> buffer_;
  // Set by Head and kept after it returns, so that a test can read the run's fields or write
  // further records to it.
  std::unique_ptr<ExportRun> run_;
};

// --- item lists and the pre-scan ---------------------------------------------

TEST_F(DataExportRecords, AllItemsComeFromTheFirstHundredDocuments) {
  // Document i has an item name of its own, K followed by i. The title row therefore shows which
  // documents were looked at while the names were collected.
  for (int i = 1; i <= 150; ++i) Add({{"Form", "Memo"}, {"K" + std::to_string(i), "v"}, {"$Sys", "s"}});
  // No list, an empty list and "*" all have to mean every item.
  for (const char* list : {static_cast<const char*>(nullptr), "", "*"}) {
    SCOPED_TRACE(list == nullptr ? "(none)" : list);
    const std::string titles = Run(export_mode::kCsv, "FieldTitles=Yes", list);
    const std::string row = titles.substr(0, titles.find('\n'));
    for (int i = 1; i <= 150; ++i) {
      // The comma added to the row gives the last title an end as well, and the one in the
      // searched text keeps K10 from being found inside "K100,".
      const bool listed = (row + ",").find("K" + std::to_string(i) + ",") != std::string::npos;
      EXPECT_EQ(listed, i <= 100) << i;
    }
    EXPECT_NE(row.find("Form"), std::string::npos);
    // Names that begin with '$' stay out by default. The run below asks for them with
    // SystemFields=Yes and has to show the same item.
    EXPECT_EQ(row.find("$Sys"), std::string::npos);
  }
  const std::string withSystem = Run(export_mode::kCsv, "FieldTitles=Yes SystemFields=Yes", "*");
  EXPECT_NE(withSystem.substr(0, withSystem.find('\n')).find("$Sys"), std::string::npos);
}

TEST_F(DataExportRecords, AFormRangeWithoutAMatchEndsWithNoDocuments) {
  for (const char* s : {"alpha", "beta"}) Doc(db_, {{"Form", "Memo"}, {"Subject", s}});
  View(db_, "BySubject", {{"Subject", "", column_flag::kSorted}});
  // Both documents are counted although neither has the form Task: with late binding the add does
  // not apply the form. The name is kept on the entry's cursor, as the next check shows, and the
  // export's loop is what finds no match.
  ASSERT_EQ(CollectionAddByViewName(c_, "", "test.rzd", "BySubject", nullptr, "LateBinding=Yes RestrictToForm=Task"), 2u);
  ASSERT_STREQ(c_->entries.first->cursor->formName, "Task");
  const std::string text = Run(export_mode::kCsv, "FieldTitles=Yes", "Subject", "out.csv");
  EXPECT_EQ(c_->status, 546);
  EXPECT_TRUE(LogContains("No documents found to add to CSV file '" + Host("out.csv") + "'"));
  EXPECT_EQ(text, "");
}

TEST_F(DataExportRecords, ARejectedItemListEndsTheRun) {
  Add({{"Subject", "a"}});
  // Both items ask for the output name Same, and that makes the list invalid. The run ends with a
  // status and an empty output.
  const std::string out = Run(export_mode::kJson, "Logging=All", "Subject=Same, From=Same", "out.json");
  EXPECT_EQ(c_->status, lib::kInvalid);
  EXPECT_EQ(out, "");
  std::string log = ReadFile(Host("out.log"));
  // Each pass removes the '\r' of one "\r\n" and the search starts again, until none is left. The
  // expected text below can then be written with plain newlines.
  for (std::size_t at; (at = log.find("\r\n")) != std::string::npos;) log.erase(at, 1);
  EXPECT_NE(log.find(std::string(50, '-') + "\nError with item parsing.\n"), std::string::npos) << log;
}

// --- heads ---------------------------------------------------------------------

TEST_F(DataExportRecords, CsvTitleRow) {
  Add({{"Subject", "s"}, {"From", "f"}});
  struct Case {
    const char* options;
    const char* list;
    const char* linked;
    const char* row;
  };
  // The id and path columns come before the listed items, and RepeatBy=attachments puts its own
  // four in front. The linked list is appended to the main one without removing repeats, so
  // Subject appears twice. With FieldTitles=No the first line is already data, the value "s".
  const Case cases[] = {
      {"FieldTitles=Yes IncludeUNID=Yes", "Subject, From", nullptr, "UNID,Subject,From\n"},
      {"FieldTitles=Yes IncludeLink=htm", "Subject", nullptr, "LINKPATH,Subject\n"},
      {"FieldTitles=Yes IncludeParentUNID=Yes", "Subject", nullptr, "PARENTUNID,Subject\n"},
      {"FieldTitles=Yes", "Subject", "From, Subject", "Subject,From,Subject\n"},
      {"FieldTitles=yes Separator=caret", "Subject, From", nullptr, "Subject^From\n"},
      {"FieldTitles=Yes RepeatBy=attachments", "Subject", nullptr, "ATTNAME,ATTPOS,ATTCOUNT,UNID,Subject\n"},
      {"FieldTitles=No", "Subject", nullptr, "s\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.options);
    EXPECT_EQ(FirstLine(Run(export_mode::kCsv, k.options, k.list, nullptr, k.linked)), k.row);
  }
  // A rich-text item last in the list gets no title with RichTextFields=No;
  // the row then ends with its separator.
  EXPECT_EQ(Head(export_mode::kCsv, "FieldTitles=Yes RichTextFields=No", "Subject, Body",
                 [](ExportRun& run) { run.optionBlock->main[1].flags |= export_flag::kRichText; }),
            "Subject,");
  // The counterpart: without RichTextFields=No the same flagged item keeps its title, and the row
  // ends with a newline in place of the separator. The flag is set by hand because the document
  // has no Body from which it could be learned.
  EXPECT_EQ(Head(export_mode::kCsv, "FieldTitles=Yes", "Subject, Body",
                 [](ExportRun& run) { run.optionBlock->main[1].flags |= export_flag::kRichText; }),
            "Subject,Body\n");

  // Discovered names: '&' as an entity, rich text only with RichTextFields.
  c_ = NewCollection();
  // Built by hand because Add writes text items alone, and this case needs a Body of another type
  // next to them.
  NoteHandle note = 0;
  ASSERT_EQ(NoteCreate(db_, &note), 0);
  ItemSetText(note, "Subject", "s");
  ItemSetText(note, "R&D", "x");
  const std::uint8_t body[] = {0, 0};
  ASSERT_EQ(ItemAppend(note, 0, "Body", 4, 1, body, sizeof body), 0);
  ASSERT_EQ(NoteUpdate(note, 0), 0);
  EXPECT_EQ(CollectionAddDocument(c_, note), 1);
  NoteClose(note);
  // The titles come out as Body, R&D, Subject although the items were appended as Subject, R&D,
  // Body, so this line fixes the order of discovered names as well.
  EXPECT_EQ(FirstLine(Run(export_mode::kCsv, "FieldTitles=Yes", "*")), "Body,R&amp;D,Subject\n");
  // The whole output is compared: leaving Body out has to remove its title and its cell together,
  // or "x" would stand under the wrong title.
  EXPECT_EQ(Run(export_mode::kCsv, "FieldTitles=Yes RichTextFields=No", "*"), "R&amp;D,Subject\nx,s\n");
  // The row parses as CSV with the titles it names.
  EXPECT_EQ(FirstLine(CsvRows(Run(export_mode::kCsv, "FieldTitles=Yes IncludeUNID=Yes", "*"))), "UNID|Body|R&amp;D|Subject\n");
}

TEST_F(DataExportRecords, JsonHeads) {
  Add({{"Subject", "s"}});
  struct Case {
    const char* options;
    const char* head;
  };
  // An empty head belongs to a flavour that writes one bare object; Single=No turns that into an
  // array. Names given with ObjectName are cleaned first, so '2024 Report!' becomes Report. From
  // "123" nothing is left, and JSON then keeps the empty name, where XML falls back to its
  // default.
  const Case cases[] = {
      {"Zuzudu=Yes", ""},
      {"Salesforce=Yes Single=Yes", ""},
      {"MongoDB=Yes", "[\n"},
      {"Zuzudu=Yes Single=No", "[\n"},
      {"Single=Yes", "{\"vorta-results\":"},
      {"Cloudant=Yes", "{\"docs\":["},
      {"Cloudant=Yes RepeatBy=attachments", "{\"docs-by-attachment\":["},
      {"", "{\"vorta-results\": {\n \"documents\":["},
      {"ObjectName='2024 Report!'", "{\"Report\": {\n \"documents\":["},
      {"ObjectName=my_list", "{\"mylist\": {\n \"documents\":["},
      {"ObjectName=my-list", "{\"my-list\": {\n \"documents\":["},
      {"ObjectName=123", "{\"\": {\n \"documents\":["},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.options);
    EXPECT_EQ(Head(export_mode::kJson, k.options), k.head);
  }
}

TEST_F(DataExportRecords, ElementNamesFromAnyText) {
  struct Case {
    std::string value;
    std::string name;
  };
  // Characters before the first letter are dropped, and later on blanks, underscores, control
  // characters and markup: " 9ab-c d" gives "ab-cd". The hyphen stays once a letter has come. The
  // length 6 keeps the zero byte inside the string, and 80 letters are cut to 63.
  const Case cases[] = {{"2024 Report!", "Report"},         {"my_list", "mylist"},
                        {"my-list", "my-list"},            {"123", ""},
                        {" 9ab-c d", "ab-cd"},             {"---", ""},
                        {std::string("S\x01\x00v<x", 6), "Svx"},
                        {std::string(80, 'a'), std::string(63, 'a')}};
  for (const Case& k : cases) EXPECT_EQ(CleanExportName(k.value), k.name) << k.value;
  // A title keeps no markup, also where a character group would hide it.
  EXPECT_EQ(ExportTitleText(0, "R&D \"x\" <b>"), "R&amp;D &quot;x&quot; &lt;b&gt;");
  // The bytes 0x11, quote and 'b' are taken as one group and leave nothing in the result. The '<'
  // behind the group still has to be escaped.
  EXPECT_EQ(ExportTitleText(0, "a\x11\"b<"), "a&lt;");  // the group is one character
}

TEST_F(DataExportRecords, XmlAndRssHeads) {
  Add({{"Subject", "s"}});
  const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  struct Case {
    const char* options;
    std::string head;
  };
  // Here the name 123 cleans to nothing and the default name is used. A GroupTag of _list becomes
  // list. The extra texts follow their opening element directly, with no newline between them and
  // what comes next. In lower case "rss" does not select the RSS head; the run further down spells
  // it RSS.
  const Case cases[] = {
      {"", decl + "<vorta-results>\n<documents>\n"},
      {"Charset=ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<vorta-results>\n<documents>\n"},
      {"ObjectName=123", decl + "<vorta-results>\n<documents>\n"},
      {"ObjectName=feed XMLFormat=rss GroupTag=_list ObjectArgs='a=\"1\"'", decl + "<feed a=\"1\">\n<list>\n"},
      {"GroupExtra=<x/> ObjectExtra=<y/>", decl + "<vorta-results>\n<y/><documents>\n<x/>"},
      {"SkipDoctype=Yes", "<vorta-results>\n<documents>\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.options);
    EXPECT_EQ(Head(export_mode::kXml, k.options), k.head);
  }
  const std::string rss = Head(export_mode::kXml, "XMLFormat=RSS DocTag=entry IncludeUNID=Yes");
  // A pattern and not a fixed text, since the date, link, description and generator depend on
  // where and when the test runs. The date's day may be padded with a blank.
  const std::regex shape(
      "<\\?xml version=\"1.0\" encoding=\"UTF-8\"\\?>\n"
      "<rss xmlns:content=\"http://purl.org/rss/1.0/modules/content/\" version=\"2.0\">\n<channel>\n"
      "<title>Test</title>\n<link>[^<]+</link>\n<description>[^<]+</description>\n"
      "<pubDate>[A-Z][a-z]{2}, [ 0-9]{2} [A-Z][a-z]{2} [0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2} [+-][0-9]{4}</pubDate>\n"
      "<generator>[^<]+</generator>\n");
  EXPECT_TRUE(std::regex_match(rss, shape)) << rss;
  // The options asked for the tag "entry" and for ids. RSS overrides both: its records are "item"
  // elements, and the id is switched off in the run.
  EXPECT_EQ(run_->records.xmlDocTag, "item");
  EXPECT_FALSE(run_->includeUnid);
}

// --- the document loop ----------------------------------------------------------

TEST_F(DataExportRecords, LoopFilters) {
  CloseRecords();
  const Unid a = Add({{"Form", "Memo"}, {"Subject", "a"}});
  const Unid b = Add({{"Form", "Memo"}, {"Subject", "b"}});
  const Unid c = Add({{"Form", "Memo"}, {"Subject", "c"}});
  struct Case {
    const char* options;
    const Unid* selector;
    std::vector<Unid> written;
  };
  // Both option texts are named variables because the cases hold plain pointers into them, which
  // must stay valid through the loop.
  const std::string exclude = "ExcludeUNIDs=" + UnidOf(b);
  const std::string resume = "ResumeAfterUNID=" + UnidOf(a);
  // A selected document is written as the single object of its flavour.
  const Case cases[] = {
      {"", nullptr, {a, b, c}},
      {"", &b, {b}},
      {"Single=Yes", nullptr, {a}},
      {exclude.c_str(), nullptr, {a, c}},
      {resume.c_str(), nullptr, {b, c}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.options);
    // IncludeUNID=Yes is added to every case, as the ids are what shows which documents were
    // written.
    const std::string out = Run(export_mode::kJson, std::string(k.options) + " IncludeUNID=Yes", "Subject", nullptr, nullptr, k.selector);
    std::string want;
    for (const Unid& u : k.written) want += UnidOf(u) + ";";
    std::string got;
    // The id's member is called UNID in the general flavour and @unid in the single-object one.
    // The second group takes the 32 digits; joined with ';' they check the choice of documents,
    // their order and that none comes twice.
    const std::regex member("\"(UNID|@unid)\":\"([0-9A-F]{32})\"");
    for (std::sregex_iterator it(out.begin(), out.end(), member), end; it != end; ++it) got += (*it)[2].str() + ";";
    EXPECT_EQ(got, want) << out;
    ExpectJson(out);
  }
}

TEST_F(DataExportRecords, AFormRangeKeepsItsFormInAnyCase) {
  CloseRecords();
  // Memo2 is there to catch a comparison of the beginning only, and the empty form to catch one
  // that lets a missing name pass.
  for (const auto& [form, subject] : Items{{"memo", "a"}, {"MEMO", "b"}, {"Memo2", "c"}, {"", "d"}})
    Doc(db_, {{"Form", form}, {"Subject", subject}});
  View(db_, "BySubject", {{"Subject", "", column_flag::kSorted}});
  // All four are added, whatever their form. The filtering is left to the export, which then
  // writes two.
  ASSERT_EQ(CollectionAddByViewName(c_, "", "test.rzd", "BySubject", nullptr, "LateBinding=Yes RestrictToForm=Memo"), 4u);
  // The metadata puts the form into each record as an attribute, spelled as it is stored. That
  // shows which of the four documents came through.
  const std::string out = Run(export_mode::kXml, "ZuzuduMetadata=Yes", "Subject");
  EXPECT_EQ(c_->entriesProcessed, 2u) << out;
  EXPECT_NE(out.find("form=\"memo\""), std::string::npos);
  EXPECT_NE(out.find("form=\"MEMO\""), std::string::npos);
  EXPECT_EQ(out.find("Memo2"), std::string::npos);
  ExpectXml(out);
}

TEST_F(DataExportRecords, UniqueIds) {
  struct Case {
    const char* result;
    const char* id;
  };
  // The id is what follows the last slash or backslash, so "Sales\2024\Q1" gives "Q1". If nothing
  // follows it, as in "abc\", the whole text is kept.
  const Case cases[] = {{"Sales\\2024\\Q1", "Q1"}, {"a/b", "b"}, {"abc\\", "abc\\"}, {"plain", "plain"}};
  for (const Case& k : cases) EXPECT_EQ(UniqueIdFromResult(k.result), k.id) << k.result;
  EXPECT_EQ(UniqueIdFromResult(std::string(200, 'x')).size(), kExportUniqueIdMax);
  // As a file name the id is one component.
  struct Name {
    std::string id;
    std::string name;
  };
  // The file name form is stricter: a closing separator goes, ".." is removed also inside a name,
  // and a zero byte ends the text. So "x/../y" gives "y", and ".." alone leaves an empty name.
  const Name names[] = {{"abc\\", "abc"}, {"..", ""}, {"a..b", "ab"}, {std::string("a\0b", 3), "a"},
                        {"x/../y", "y"}, {std::string(300, 'n'), std::string(131, 'n')}};
  for (const Name& n : names) EXPECT_EQ(ExportFileNameId(n.id), n.name) << n.id;

  CloseRecords();
  Add({{"Path", "Sales\\2024\\Q1"}, {"Form", "Memo"}});
  // The formula has no result for this document, which is the case that has to fall back to the
  // universal id.
  Add({{"Path", ""}, {"Form", "Memo"}});
  struct Tag {
    const char* docTag;
    const char* member;
  };
  // DocTag names the member that holds the id, after the same cleaning as other names. "---"
  // cleans to nothing, so it has to act like a missing DocTag and give @unid.
  const Tag tags[] = {{"DocTag=' 9ab-c d'", "ab-cd"}, {"DocTag=---", "@unid"}, {"", "@unid"}};
  for (const Tag& t : tags) {
    SCOPED_TRACE(t.docTag);
    const std::string out = Run(export_mode::kJson, std::string("UniqueIDFormula=Path IncludeLink=.htm ") + t.docTag, "Form");
    EXPECT_NE(out.find("\"" + std::string(t.member) + "\":\"Q1\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"LINKPATH\":\"Q1.htm\""), std::string::npos) << out;
    // The document without a result keeps its universal id.
    EXPECT_NE(out.find("\"UNID\":\""), std::string::npos) << out;
    ExpectJson(out);
  }
  // The XML record element and its unid attribute stay.
  const std::string xml = Run(export_mode::kXml, "UniqueIDFormula=Path IncludeUNID=Yes", "Form");
  EXPECT_EQ(xml.find("Q1"), std::string::npos);
  EXPECT_NE(xml.find("<document unid=\""), std::string::npos);
}

TEST_F(DataExportRecords, SplitFilesCarryTheTitles) {
  const Unid first = Add({{"Subject", "a"}});
  Add({{"Subject", "b"}});
  Add({{"Subject", "c"}});
  // One row to a file gives three files for three documents. The first keeps the given name; from
  // the second on, the number goes before the extension.
  Run(export_mode::kCsv, "FieldTitles=Yes MaxRowsPerFile=1", "Subject", "out.csv");
  for (const char* name : {"out.csv", "out2.csv", "out3.csv"})
    EXPECT_EQ(FirstLine(ReadFile(Host(name))), "Subject\r\n") << name;
  EXPECT_EQ(ReadFile(Host("out3.csv")), "Subject\r\nc\r\n");
  EXPECT_EQ(CsvRows(ReadFile(Host("out2.csv"))), "Subject\nb\n");
  // A resumed run appends to the part files it reaches.
  Run(export_mode::kCsv, "FieldTitles=Yes MaxRowsPerFile=1 ResumeAfterUNID=" + UnidOf(first), "Subject", "out.csv");
  // The second file exists from the run before. Since the resumed run appends to it, the title
  // must still be its first line.
  EXPECT_EQ(FirstLine(ReadFile(Host("out2.csv"))), "Subject\r\n");
  // A name without an extension cannot be numbered.
  Run(export_mode::kCsv, "FieldTitles=Yes MaxRowsPerFile=2", "Subject", "out");
  EXPECT_EQ(c_->status, lib::kNoMemory);
  EXPECT_TRUE(LogContains("Problem opening CSV file '" + Host("out") + "'"));
}

// In the view table a document the view's selection formula refuses
// writes nothing and is not counted as written.
TEST_F(DataExportRecords, ViewSelectionDropsDocuments) {
  for (const char* s : {"keep", "drop", "keep"}) Add({{"Form", "Memo"}, {"Subject", s}});
  // Sets up a run without starting the document loop. The test then plays the loop itself, so that
  // it can look at documentDropped after each document.
  Head(export_mode::kJson, "");
  ExportRun& run = *run_;
  const std::string formula = "Subject = \"keep\"";
  MemHandle compiled = 0;
  std::uint16_t length = 0;
  ASSERT_EQ(FormulaCompile(formula.data(), static_cast<std::uint16_t>(formula.size()), nullptr, &compiled, &length,
                           nullptr),
            0);
  ASSERT_EQ(FormulaStart(MemLock(compiled), length, &run.viewFormula), 0);
  MemUnlock(compiled);
  MemFree(compiled);
  // Set after the head was written, so the head is the ordinary JSON one. From here on the
  // document writer applies the view formula.
  run.mode |= export_mode::kViewTable;
  int dropped = 0;
  // The first call, with 1, gives the starting entry itself; the later ones, with 0, move past the
  // entry they are given.
  for (CollectionEntry* e = NextCollectionEntry(c_->entries.first, 1, 0); e != nullptr; e = NextCollectionEntry(e, 0, 0)) {
    run.currentEntry = e;
    ASSERT_EQ(CheckLoopEntry(run, e), EntryVerdict::kExport);
    // The writer's answer for one document must not be taken for the next one's.
    run.documentDropped = false;
    ExportDocumentRecords(run);
    dropped += run.documentDropped ? 1 : 0;
    if (run.noteHandle != 0) NoteClose(run.noteHandle);
    // The handle was just closed. Zero tells the next pass that no note is open.
    run.noteHandle = 0;
  }
  EXPECT_EQ(dropped, 1);
  // The three counts differ on purpose: the loop handled three documents, the formula refused one,
  // and two count as written.
  EXPECT_EQ(c_->entriesProcessed, 2u);
  EXPECT_EQ(run.documentsProcessed, 3u);
}

TEST_F(DataExportRecords, TraceLinesAndProgressReports) {
  CloseRecords();
  // An empty result leaves the log line without a name; "x/Named" adds the cleaned id Named to it.
  const Unid plain = Add({{"Form", "Memo"}, {"Path", ""}});
  const Unid named = Add({{"Form", "Memo"}, {"Path", "x/Named"}});
  Run(export_mode::kJson, "Logging=All UniqueIDFormula=Path", "Form", "out.json");
  const std::string log = ReadFile(Host("out.log"));
  EXPECT_NE(log.find(UnidOf(plain) + ": About to process\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find(UnidOf(named) + ": About to process as 'Named'\r\n"), std::string::npos) << log;
  ExpectJson(ReadFile(Host("out.json")));
  // Reports after every tenth document and after the last.
  for (int i = 0; i < 23; ++i) Add({{"Form", "Memo"}});
  // The two documents above and the 23 new ones make 25, so the last report falls outside the
  // interval of ten. Clearing the log keeps the first run's lines out.
  LogClear();
  Run(export_mode::kJson, "ReportInterval=10", "Form");
  for (const char* done : {"10 of 25 written to JSON", "20 of 25 written to JSON", "25 of 25 written to JSON"})
    EXPECT_TRUE(LogContains(done)) << done;
  EXPECT_FALSE(LogContains("11 of 25 written"));
}

// --- record heads ---------------------------------------------------------------

TEST_F(DataExportRecords, ZuzuduMembersAndTheirConditions) {
  CloseRecords();
  Add({{"Form", "Memo"}, {"$UpdatedBy", "Ann"}, {"$Readers", "Bob"}});
  Add({{"Form", "Memo"}});
  const std::string out = Run(export_mode::kJson, "Zuzudu=Yes Single=No", "Form");
  ExpectJson(out);
  // The authors member is there even when it is empty, the readers member only where the document
  // has readers. A document without a parent shows 32 zeros as its parent id.
  const std::regex head(
      "\\{\"@unid\":\"[0-9A-F]{32}\", \"@noteid\":\"[0-9A-F]+\", \"@created\":\"[^\"]+\", \"@modified\":\"[^\"]+\", "
      "\"@authors\":\"(Ann)?\"(, \"@readers\":\"Bob\")?, \"@form\":\"Memo\", \"@parentunid\":\"0{32}\",\"Form\":\"Memo\"\\}");
  const std::regex any(head.flags() == head.flags() ? "\\{[^}]*\\}" : "");
  std::vector<std::string> records;
  // A record is taken from its opening brace to the next closing one. That holds because no value
  // here contains a brace.
  for (std::sregex_iterator it(out.begin(), out.end(), any), end; it != end; ++it) records.push_back(it->str());
  ASSERT_EQ(records.size(), 2u) << out;
  for (const std::string& r : records) EXPECT_TRUE(std::regex_match(r, head)) << r;
  EXPECT_NE(records[0].find("@readers"), std::string::npos);
  EXPECT_EQ(records[1].find("@readers"), std::string::npos);
  EXPECT_NE(records[1].find("\"@authors\":\"\""), std::string::npos);
  // Without metadata and ids only the fields follow.
  const std::string bare = Run(export_mode::kJson, "Zuzudu=Yes Single=No ZuzuduMetadata=No IncludeUNID=No", "Form");
  EXPECT_EQ(bare, "[\n{\"Form\":\"Memo\"},\n{\"Form\":\"Memo\"}]") << bare;
  // Salesforce's record id, empty when its item is missing.
  const std::string sf = Run(export_mode::kJson, "Salesforce=Yes Single=No IncludeUNID=No", "Form");
  EXPECT_EQ(sf, "[\n{\"Id\":\"\",\"Form\":\"Memo\"},\n{\"Id\":\"\",\"Form\":\"Memo\"}]") << sf;
}

TEST_F(DataExportRecords, RssGuids) {
  CloseRecords();
  const Unid a = Add({{"Link", "a&b"}});
  // Without a value the guid is the base followed by the universal id, and it is marked as no
  // permalink.
  const Unid b = Add({{"Link", ""}});
  const std::string out = Run(export_mode::kXml, "XMLFormat=RSS Permalink=Link PermalinkBase=http://x/", "Link");
  EXPECT_NE(out.find("<item>\n<guid isPermaLink=\"true\">http://x/a&amp;b</guid>\n"), std::string::npos) << out;
  EXPECT_NE(out.find("<guid isPermaLink=\"false\">http://x/" + UnidOf(b) + "</guid>"), std::string::npos) << out;
  (void)a;
  ExpectXml(out);
  std::string report;
  // feedparser accepts much that is broken and just sets bozo, so the script has to assert on that
  // flag. The id it prints is the decoded one, with a plain '&' again.
  EXPECT_EQ(Python("import feedparser,sys\nf=feedparser.parse(open(sys.argv[1],'rb').read())\n"
                   "assert not f.bozo, f.bozo_exception\nassert len(f.entries)==2\nprint(f.entries[0].id)\n",
                   out, &report),
            0)
      << report;
  EXPECT_EQ(report, "http://x/a&b\n");
}

TEST_F(DataExportRecords, HeadsOfUnsafeTextsStayWellFormed) {
  CloseRecords();
  Add({{"Form", "Me\"mo & <co>"}, {"$REF", "not a unid \\ \""}});
  // After the C++ escapes the directory reads C:\out\"q", so one value carries both a backslash
  // and quotes through the options.
  const std::string options = "IncludeLink=.htm LinkURLDirectory='C:\\out\\\"q\"' IncludeParentUNID=Yes";
  const std::string json = Run(export_mode::kJson, "Zuzudu=Yes Single=No " + options, "Form");
  EXPECT_NE(json.find("\"@form\":\"Me\\\"mo & <co>\""), std::string::npos) << json;
  // JSON doubles each backslash and puts one before each quote. In XML, checked further down, the
  // backslashes stay single and the quotes become entities.
  EXPECT_NE(json.find("\"LINKPATH\":\"C:\\\\out\\\\\\\"q\\\""), std::string::npos) << json;
  ExpectJson(json);
  const std::string plain = Run(export_mode::kJson, options, "Form");
  ExpectJson(plain);
  const std::string xml = Run(export_mode::kXml, "ZuzuduMetadata=Yes " + options, "Form");
  EXPECT_NE(xml.find("form=\"Me&quot;mo &amp; &lt;co&gt;\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("<linkpath>C:\\out\\&quot;q&quot;"), std::string::npos) << xml;
  ExpectXml(xml);
}

TEST_F(DataExportRecords, RepetitionHeadsFormOneArray) {
  Add({{"Form", "Memo"}});
  Head(export_mode::kJson, "Zuzudu=Yes Single=No");
  ExportRun& run = *run_;
  // Set after the head, because the test wants the chunk mode's record heads without a chunk
  // definition.
  run.repeatByChunk = true;
  CollectionEntry* entry = NextCollectionEntry(c_->entries.first, 1, 0);
  run.currentEntry = entry;
  ASSERT_EQ(CheckLoopEntry(run, entry), EntryVerdict::kExport);
  EXPECT_EQ(ExportDocumentRecords(run), 0);  // no Body: no chunk records of its own
  // The document head waits aside; the chunk records carry its members.
  EXPECT_NE(run.savedHead.find("\"@unid\""), std::string::npos);
  for (int chunk = 0; chunk < 3; ++chunk) {
    ++run.rowsWritten;
    // The head opens a record and leaves it open, so the loop adds the brace that ends it. The
    // bracket after the loop closes the "[" that Head wrote at the start; without these the text
    // could not be parsed as one array.
    WriteJsonRepetitionHead(run);
    AppendOutput(run, "}");
  }
  AppendOutput(run, "]");
  const std::string out(run.outputBuffer, PendingOutput(run));
  ExpectJson(out);
  EXPECT_EQ(out.find("@readers"), std::string::npos);
  EXPECT_EQ(out.find("@parentunid"), std::string::npos);  // omitted while empty
}

TEST_F(DataExportRecords, BufferGuardBoundary) {
  // The writer below is a lambda without captures, since the table holds plain functions. What it
  // shares with the test must therefore be static, and seen is cleared for each size.
  static std::uint32_t fill = 0;
  static std::vector<std::uint32_t> seen;
  gExportRecordWriters.exportDocument = [](ExportRun& run) -> Status {
    seen.push_back(PendingOutput(run));
    // Tops the waiting output up to exactly fill bytes. Later documents find that much already
    // there and add nothing, so the size stays on the boundary.
    if (fill > PendingOutput(run)) AppendOutput(run, std::string(fill - PendingOutput(run), 'x'));
    ++run.collection->entriesProcessed;
    return 0;
  };
  for (int i = 0; i < 3; ++i) Add({{"Subject", "a"}});
  for (const std::uint32_t size : {kExportBufferGuard, kExportBufferGuard + 1}) {
    SCOPED_TRACE(size);
    fill = size;
    seen.clear();
    LogClear();
    Run(export_mode::kCsv, "", "Subject");
    // Exactly the guard's size still lets all three documents through. One byte more stops the run
    // after the first, with a line in the log.
    EXPECT_EQ(seen.size(), size == kExportBufferGuard ? 3u : 1u);
    EXPECT_EQ(LogContains("VORTA: Collection output buffer size cutoff - additional documents skipped"),
              size > kExportBufferGuard);
  }
}

}  // namespace
}  // namespace vorta::testing
