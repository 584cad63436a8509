// The collection's HTML, MHT and EML export through recording exporters:
// file names, extension refusals, tables of contents and their links, the
// capsule markers, the log file, skipping, interruption and crashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "collection/core/object/coll_entries.h"
#include "collection/docexport/coll_export_names.h"
#include "collection/docexport/coll_html_run.h"
#include "collection/core/object/coll_sort.h"
#include "collection/docexport/coll_toc.h"
#include "files/disk/disk_dirs.h"
#include "foundation/base/status.h"
#include "platform/core/log.h"
#include "script/classes/error_table.h"
#include "script/session/rsxapplx.h"
#include "tests/collection/collection_export_fixture.h"
#include "tests/support/platform_seams.h"

namespace vorta::testing {
namespace {

// Drives the collection's HTML, MHT and EML exports through exporters that record each request,
// then compares that record, the files on disk, the log and the collection's status with what a
// run should leave. Tests add stored documents to c_, start an export and read back Calls() and
// Files(). The collection, the call record, the log and the simulated-crash UNID outlive a single
// export, so loops over cases reset what they check before the next run. Targets lie under "out",
// which has to exist before a test body starts.
class CollectionHtmlExport : public CollectionExportTest {
 protected:
  void SetUp() override {
    // The base set-up comes first. A fatal failure on the next line makes gtest skip the test
    // body, so no export runs against a missing directory.
    CollectionExportTest::SetUp();
    ASSERT_EQ(CreateDirectoryPath("out"), 1);
  }
};

// Kind picks the entry point, and each file name is expected to be before + UNID + after. With
// target out\coll.html and CollectionPrefix='doc', a document lands in out\doc_<UNID>.html.
TEST_F(CollectionHtmlExport, FileNamesFollowTargetAndOptions) {
  struct Case {
    const char* name;
    std::uint16_t kind;
    const char* target;
    const char* options;
    const char* before;  // the part in front of the document's base name
    const char* after;
  };
  // The documents inherit the target's extension, .xhtml included, and a target without a dot gets
  // .html. With a subdirectory the target's base name becomes the directory and the underscore
  // goes away.
  const Case cases[] = {
      {"default", 0, "out\\coll.html", "", "out\\coll_", ".html"},
      {"subdirectory", 0, "out\\coll.html", "UseSubdirectory='Yes'", "out\\coll\\", ".html"},
      {"prefix", 0, "out\\coll.html", "CollectionPrefix='doc'", "out\\doc_", ".html"},
      {"no dot", 0, "out\\plain", "", "out\\plain_", ".html"},
      {"xhtml named", 0, "out\\coll.xhtml", "", "out\\coll_", ".xhtml"},
      {"mht", 1, "out\\coll.mht", "", "out\\coll_", ".mht"},
      {"eml", 2, "out\\coll.eml", "", "out\\coll_", ".eml"},
  };
  const std::vector<std::string> unids = AddDocuments(2);
  for (const Case& t : cases) {
    // The call record and the status live on the fixture, so both go back to empty and 0;
    // otherwise the names of the previous row would still be listed.
    Calls().clear();
    c_->status = 0;
    bool ok = false;
    if (t.kind == 0) ok = HtmlFile(t.target, t.options);
    else if (t.kind == 1) ok = ExportCollectionToMhtFile(c_, t.target, {"", "XHTML", t.options, 0, t.options, 0}, {});
    else ok = ExportCollectionToEmlFile(c_, t.target, {"", "XHTML", t.options, 0, t.options, 0}, {});
    EXPECT_TRUE(ok) << t.name;
    std::vector<std::string> expected;
    for (const std::string& u : unids) expected.push_back(t.before + u + t.after);
    std::vector<std::string> files = Files();
    // Both lists are sorted because this test is about the names alone; the order of export plays
    // no part in it.
    std::sort(files.begin(), files.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files, expected) << t.name;
    for (const std::string& f : files) EXPECT_TRUE(Exists(f)) << t.name << ": " << f;
    EXPECT_EQ(c_->entriesProcessed, 2u) << t.name;
    // Without a table of contents nothing is written under the target's own name: it only supplies
    // the directory, the prefix and the extension.
    EXPECT_FALSE(Exists(t.target)) << t.name;
  }
}

TEST_F(CollectionHtmlExport, UniqueIdFormulaNamesStayInsideTheTarget) {
  struct Case {
    const char* subject;
    const char* base;
  };
  const Case cases[] = {
      {"a/b\\c", "c"},
      {"..\\..\\x\\", "x"},
      {"", nullptr},  // empty: the universal id
  };
  for (const Case& t : cases) {
    Calls().clear();
    // The previous row's document is dropped, so the export records exactly one call and
    // Calls()[0] belongs to this row's subject.
    DestroyCollectionEntries(c_);
    const std::string unid = Add({{"Subject", t.subject}});
    ASSERT_TRUE(HtmlFile("out\\coll.html", "UniqueIDFormula='Subject'")) << t.subject;
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].file, std::string("out\\coll_") + (t.base != nullptr ? t.base : unid.c_str()) + ".html")
        << t.subject;
  }
}

// Each entry point has its own idea of a wrong extension: .doc passes for MHT but is refused for
// EML, while .txt passes for both HTML and EML. The message quotes the extension in the case it
// was given, as '.MHT' shows.
TEST_F(CollectionHtmlExport, RefusedExtensions) {
  struct Case {
    int entry;  // 0 HTML, 1 MHT, 2 EML
    const char* target;
    bool accepted;
    const char* message;
  };
  const Case cases[] = {
      {0, "out\\a.MHT", false, "VORTA: Invalid extension '.MHT' for HTML file."},
      {0, "out\\a.txt", true, nullptr},
      {0, "out\\a", true, nullptr},
      {0, "out\\a.csv", false, "VORTA: Invalid extension '.csv' for HTML file."},
      {1, "out\\a.doc", true, nullptr},
      {1, "out\\a.html", false, "VORTA: Invalid extension '.html' for Web Archive file. Should be '.mht'"},
      {2, "out\\a.doc", false, "VORTA: Invalid extension '.doc' for Mail Archive file. Should be '.eml'"},
      {2, "out\\a.mht", false, "VORTA: Invalid extension '.mht' for Mail Archive file. Should be '.eml'"},
      {2, "out\\a.txt", true, nullptr},
  };
  AddDocuments(1);
  for (const Case& t : cases) {
    Calls().clear();
    LogClear();
    // A refused row leaves 1028 and an error code on the collection. Both are cleared so the next
    // refused row has to set them itself.
    c_->status = 0;
    c_->errorCode = 0;
    bool ok = false;
    if (t.entry == 0) ok = HtmlFile(t.target, "");
    else if (t.entry == 1) ok = ExportCollectionToMhtFile(c_, t.target, {"", "XHTML", "", 0, "", 0}, {});
    else ok = ExportCollectionToEmlFile(c_, t.target, {"", "XHTML", "", 0, "", 0}, {});
    EXPECT_EQ(ok, t.accepted) << t.target;
    // A refusal has to come before any document is rendered, so a refused row must record no call
    // at all.
    EXPECT_EQ(Calls().empty(), !t.accepted) << t.target;
    // Accepted rows carry a null message, so they must leave here before the search below hands it
    // to std::string::find.
    if (t.accepted) continue;
    EXPECT_EQ(c_->status, 1028) << t.target;
    EXPECT_EQ(c_->errorCode, script_error::kArgumentInvalid) << t.target;
    const std::vector<std::string> lines = LogLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [&](const std::string& l) { return l.find(t.message) != std::string::npos; }))
        << t.target;
  }
}

// In-memory output is appended to one block. Each of the three documents contributes "[0]", so the
// length that starts at 0 ends at 3 * 3 = 9, without the terminating zero.
TEST_F(CollectionHtmlExport, GenerateAppendsEveryDocumentToTheBlock) {
  const std::vector<std::string> unids = AddDocuments(3);
  std::vector<char> block(kCollectionOutputBlock, '\0');
  std::uint32_t length = 0;
  GenerateCollectionHtml(c_, "HTML", "", 0, block.data(), &length, {});
  EXPECT_EQ(c_->status, 0);
  EXPECT_EQ(std::string(block.data()), "[0][0][0]");
  EXPECT_EQ(length, 9u);
  for (const ExportCall& call : Calls()) {
    EXPECT_TRUE(call.memory);
    // With no target there is nothing to take a prefix from, so the exporters see an empty
    // CollectionPrefix and the .html extension, together with Capsule='2'.
    EXPECT_NE(call.html.find(" Capsule='2' PreserveSpaces='yes' CollectionPrefix='' Extension='.html'"),
              std::string::npos)
        << call.html;
  }
}

// The memory output attached to the note the options name, as the file
// of the target's name; a refused extension or no note to attach to fails.
TEST_F(CollectionHtmlExport, AttachmentsGoToTheNamedNote) {
  AddDocuments(2);
  NoteHandle holder = 0;
  ASSERT_EQ(NoteCreate(db_, &holder), 0);
  // The database and note handles travel as decimal text inside the ordinary option string, so the
  // same string serves the HTML call and the MHT call.
  const std::string attach =
      "AttachDBHandle='" + std::to_string(db_) + "' AttachNoteHandle='" + std::to_string(holder) + "'";
  LogClear();
  EXPECT_TRUE(ExportCollectionToHtmlAttachment(c_, "Übersicht.html", "HTML", attach.c_str(), 0, {}));
  EXPECT_TRUE(LogContains("attached file 'Übersicht.html' with length"));
  EXPECT_TRUE(ItemExists(holder, "$FILE"));
  // Attachments are built from memory output; a call that is not marked as memory would mean a
  // document was rendered to a file instead.
  for (const ExportCall& call : Calls()) EXPECT_TRUE(call.memory);
  CollectionMimeTexts texts;
  texts.htmlType = "HTML";
  texts.htmlOptions = attach.c_str();
  EXPECT_TRUE(ExportCollectionToMhtAttachment(c_, "Archiv.mht", texts, {}));
  EXPECT_TRUE(LogContains("attached file 'Archiv.mht'"));
  EXPECT_FALSE(ExportCollectionToMhtAttachment(c_, "Archiv.eml", texts, {}));
  EXPECT_TRUE(LogContains("Invalid extension '.eml' for Web Archive file"));
  // The refused .eml call may have left a status behind. It is cleared so that the nonzero status
  // checked at the end can only come from the call without a note.
  c_->status = 0;
  // Without a note of that database nothing is attached and the call fails.
  EXPECT_FALSE(ExportCollectionToHtmlAttachment(c_, "x.html", "HTML", "", 0, {}));
  EXPECT_NE(c_->status, 0);
  NoteClose(holder);
}

// The engine with every argument but the text callback.
TEST_F(CollectionHtmlExport, DocumentsWithoutTheTextCallback) {
  AddDocuments(2);
  std::vector<char> block(kCollectionOutputBlock, '\0');
  std::uint32_t length = 0;
  // The qualifier is needed: inside this test the plain name means the fixture class, not the
  // request structure of the same name.
  vorta::CollectionHtmlExport request;
  request.collection = c_;
  request.buffer = block.data();
  request.length = &length;
  request.textCallback = [](KeldoCollection*, const char*, std::uint32_t) -> std::int64_t { return 1; };
  ExportCollectionDocuments(request);
  EXPECT_EQ(c_->status, 0);
  EXPECT_EQ(std::string(block.data()), "[0][0]");
}

TEST_F(CollectionHtmlExport, CutOutputLeavesAStatus) {
  AddDocuments(2);
  std::vector<char> block(kCollectionOutputBlock, '\0');
  // On entry length is the offset where output continues, and the block's last byte is kept for
  // the terminator. The first "[0]" fills the three free bytes exactly and the second no longer
  // fits, so the run ends with kNoRoom and a length of block size - 1.
  std::uint32_t length = kCollectionOutputBlock - 4;  // room for three bytes only
  GenerateCollectionHtml(c_, "HTML", "", 0, block.data(), &length, {});
  EXPECT_EQ(c_->status, lib::kNoRoom);
  EXPECT_EQ(length, kCollectionOutputBlock - 1);
  EXPECT_EQ(block[kCollectionOutputBlock - 1], '\0');
}

// Two ways for a run to export nothing: a collection without entries, and an entry whose database
// cannot be opened. Both must answer false and leave a status, so that a caller can't take them
// for a finished export.
TEST_F(CollectionHtmlExport, EmptyCollectionAndUnopenableDatabase) {
  // No document: no file, and the call fails rather than answering true.
  EXPECT_FALSE(HtmlFile("out\\coll.html", "Logging='Yes'"));
  EXPECT_TRUE(Calls().empty());
  EXPECT_NE(c_->status, 0);
  EXPECT_EQ(c_->errorCode, script_error::kApiError);
  EXPECT_EQ(Read("out\\coll.log").find("Completed processing"), std::string::npos);
  // The log must hold its opening line but no completion line. This check also gives the one
  // before it its weight, since an empty or absent log would pass a test for missing text.
  EXPECT_NE(Read("out\\coll.log").find("Opened log file"), std::string::npos);
  // An entry of a database no place can open: the call fails.
  EntryIdentity identity;
  identity.replica = ReplicaId{{7, 7}};
  identity.note = U(40);
  // The entry is made straight from an identity, with no stored document behind it, so the failure
  // appears when the export tries to reach the database.
  InitCollectionEntry(NewCollectionEntry(c_), c_, &identity, false);
  EXPECT_FALSE(HtmlFile("out\\coll.html", ""));
  EXPECT_NE(c_->status, 0);
  // The record was not cleared between the two runs, so this covers both.
  EXPECT_TRUE(Calls().empty());
}

// Checks the option text that the engine hands to the exporters, which is not the caller's text
// unchanged: some options are taken out and the run's own values are added.
TEST_F(CollectionHtmlExport, OptionStringSeenByTheExporters) {
  AddDocuments(1);
  ASSERT_TRUE(HtmlFile("out\\coll.html", "Capsule='0' OutputToEvent='Yes'", ""));
  ASSERT_EQ(Calls().size(), 1u);
  const ExportCall& call = Calls()[0];
  EXPECT_EQ(call.type, "HTML");
  // No text callback: the event options go; the run's suffix comes, its
  // prefix with the separator the document files are named with.
  EXPECT_EQ(call.html.find("OutputToEvent"), std::string::npos);
  // In-memory generation passes Capsule='2' to the exporters; this file run asked for '0', so the
  // value must not turn up here.
  EXPECT_EQ(call.html.find("Capsule='2'"), std::string::npos);
  EXPECT_NE(call.html.find("PreserveSpaces='yes' CollectionPrefix='coll_' Extension='.html'"), std::string::npos);
}

// --- tables of contents ---------------------------------------------------

TEST_F(CollectionHtmlExport, CategoryTablesAndMaster) {
  // The four documents hold three different Cat and Sub pairs: A with an empty Sub, B with x and B
  // with y. That gives three category tables, one master table and four document files, eight in
  // all.
  Add({{"Subject", "one"}, {"Cat", "A"}, {"Sub", ""}});
  Add({{"Subject", "two"}, {"Cat", "A"}, {"Sub", ""}});
  Add({{"Subject", "three"}, {"Cat", "B"}, {"Sub", "x"}});
  Add({{"Subject", "four"}, {"Cat", "B"}, {"Sub", "y"}});
  ASSERT_TRUE(HtmlFile("out\\coll.html", "IncludeTOC='Yes' Title='Subject' Category1='Cat' Category2='Sub'"));
  const std::vector<std::string> files = Files();
  // This fatal check guards the indexing below; the exact count is compared at the end. The list
  // is left unsorted because the order matters: category tables first, then the master under the
  // target's name.
  ASSERT_GE(files.size(), 8u);
  EXPECT_EQ(files[0], "out\\coll_toc1.html");
  EXPECT_EQ(files[1], "out\\coll_toc2.html");
  EXPECT_EQ(files[2], "out\\coll_toc3.html");
  EXPECT_EQ(files[3], "out\\coll.html");
  EXPECT_EQ(files.size(), 8u);
}

// A number in IncludeTOC is a threshold on the document count: with '5', four documents give no
// table and five give one. 'Yes' asks for the table at just two documents, and Capsule='No'
// suppresses it all the same.
TEST_F(CollectionHtmlExport, FlatTableByCount) {
  struct Case {
    int documents;
    const char* options;
    bool table;
  };
  const Case cases[] = {
      {4, "IncludeTOC='5'", false}, {5, "IncludeTOC='5'", true},   {2, "IncludeTOC='Yes'", true},
      {2, "IncludeTOC='Yes' Capsule='No'", false},                  {2, "IncludeTOC='No'", false},
  };
  for (const Case& t : cases) {
    Calls().clear();
    DestroyCollectionEntries(c_);
    // The count is set to 0 along with the removal of the entries, so the threshold sees this
    // row's documents alone.
    c_->count = 0;
    AddDocuments(t.documents);
    ASSERT_TRUE(HtmlFile("out\\coll.html", t.options)) << t.options;
    const std::vector<std::string> files = Files();
    // The table is the one file that takes the target's own name, so finding that name in the
    // record tells whether it was made.
    const bool table = std::find(files.begin(), files.end(), "out\\coll.html") != files.end();
    EXPECT_EQ(table, t.table) << t.documents << " " << t.options;
    // The table counts as a processed entry of its own: five documents with a table give 6.
    EXPECT_EQ(c_->entriesProcessed, static_cast<std::uint32_t>(t.documents + (t.table ? 1 : 0))) << t.options;
  }
}

// Works on the naming functions alone, with a run filled in by hand and no collection. The file
// name keeps the target's separators, while the link is relative to the target's directory, uses
// forward slashes and escapes characters that have a meaning in an address.
TEST(CollectionHtmlNames, LinksAreTheFileNames) {
  struct Case {
    const char* target;
    bool subdirectory;
    const char* base;
    const char* file;
    const char* link;
  };
  const Case cases[] = {
      {"out\\coll.html", false, "U", "out\\coll_U.html", "coll_U.html"},
      {"out\\coll.html", true, "U", "out\\coll\\U.html", "coll/U.html"},
      {"out\\my_coll.html", true, "a_b", "out\\my_coll\\a_b.html", "my_coll/a_b.html"},
      {"out/coll.htm", false, "c", "out/coll_c.htm", "coll_c.htm"},
  };
  for (const Case& t : cases) {
    HtmlExportRun run;
    run.hasTarget = true;
    run.target = t.target;
    run.useSubdirectory = t.subdirectory;
    // The subdirectory itself is made elsewhere; only the names count here.
    const bool subdirectory = run.useSubdirectory;
    // The flag is off while the names are formed and goes back on before they are used, because
    // DocumentFileName and DocumentLink read it again for each name.
    run.useSubdirectory = false;
    FormRunNames(run, nullptr, false);
    run.useSubdirectory = subdirectory;
    EXPECT_EQ(DocumentFileName(run, t.base), t.file) << t.target;
    EXPECT_EQ(DocumentLink(run, t.base), t.link) << t.target;
    // Every link, relative to the target's directory, names the file.
    const std::string dir = std::string(t.target).substr(0, 4);
    std::string link = dir + DocumentLink(run, t.base);
    // Links use forward slashes and targets may use either kind, so both sides are brought to
    // backslashes before they are compared.
    std::replace(link.begin(), link.end(), '/', '\\');
    std::string file = t.file;
    std::replace(file.begin(), file.end(), '/', '\\');
    EXPECT_EQ(link, file) << t.target;
  }
  // A name with characters that mean something in an address: the link
  // escapes them, and read back it names the file.
  const Case named[] = {
      {"out\\u.html", true, "a#b", "out\\u\\a#b.html", "u/a%23b.html"},
      {"out\\u.html", true, "c?d", "out\\u\\c?d.html", "u/c%3Fd.html"},
      {"out\\u.html", false, "50% & more", "out\\u_50% & more.html", "u_50%25%20&%20more.html"},
  };
  // Undoes the escaping: a percent sign with two characters after it becomes one byte, and a slash
  // becomes a backslash. For u/a%23b.html, "23" read as hexadecimal is 35, the # sign, which gives
  // u\a#b.html.
  auto decoded = [](const std::string& link) {
    std::string out;
    for (std::size_t i = 0; i < link.size(); ++i) {
      if (link[i] == '%' && i + 2 < link.size()) {
        out += static_cast<char>(std::stoi(link.substr(i + 1, 2), nullptr, 16));
        // Steps over the two hex digits; the loop's own increment then passes the percent sign.
        i += 2;
      } else {
        out += link[i] == '/' ? '\\' : link[i];
      }
    }
    return out;
  };
  for (const Case& t : named) {
    HtmlExportRun run;
    run.hasTarget = true;
    run.target = t.target;
    run.useSubdirectory = false;
    FormRunNames(run, nullptr, false);
    run.useSubdirectory = t.subdirectory;
    EXPECT_EQ(DocumentFileName(run, t.base), t.file) << t.base;
    EXPECT_EQ(DocumentLink(run, t.base), t.link) << t.base;
    EXPECT_EQ("out\\" + decoded(DocumentLink(run, t.base)), t.file) << t.base;
  }
  EXPECT_EQ(LogFileName("C:\\out\\coll.html"), "C:\\out\\coll.log");
  EXPECT_EQ(LogFileName("C:\\out\\coll"), "C:\\out\\coll.log");
  EXPECT_EQ(LogFileName("C:\\out\\"), "C:\\out.log");
}

// --- capsule markers --------------------------------------------------------

TEST_F(CollectionHtmlExport, CapsuleMarkersOfThreeDocuments) {
  // No documents are added here. The count alone supplies the "/ 3" totals and decides which link
  // is marked as the last.
  c_->count = 3;
  struct Case {
    std::uint32_t n;
    const char* closer;
    std::uint32_t dataImages;
    std::uint16_t kind;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  // Rows vary one thing at a time where they can. A rule stands before the second document but not
  // before the first, the closer goes into tags without content, and the navigation image is named
  // as a file, embedded as data or referenced by content id, depending on kind and dataImages.
  const Case cases[] = {
      {1, "", 0, 0,
       {"[<!--$hDB=9$unid=ABC-->", "<a name='capsuleDoc1'></a>", "src=\"capsulenavbar.jpg\"",
        "alt=\"#1 (first)\" href=\"#capsuleDoc1\">", "alt=\"#1\" href=\"#capsuleDoc1\">",
        "alt=\"#2\" href=\"#capsuleDoc2\">", "alt=\"#3 (last)\" href=\"#capsuleDoc3\">",
        "</map><div id='DcapsuleDoc1'>]", "font-family: Arial; \">1 / 3</span>"},
       {"<hr"}},
      {2, " /", 0, 0,
       {"<hr width='100%' />", "usemap=\"#capsulemap2\" />", "alt=\"#1\" href=\"#capsuleDoc1\" />",
        "alt=\"#3\" href=\"#capsuleDoc3\" />", "alt=\"#3 (last)\" href=\"#capsuleDoc3\" />",
        "<map name=\"capsulemap2\" id=\"capsulemap2\">"},
       {}},
      {3, "", 8192, 1,
       {"src=\"data:image/jpeg;base64,/9j/", "font-family: Arial;\">3 / 3</span>", "alt=\"#3\" href=\"#capsuleDoc3\">"},
       {"cid:", "capsulenavbar.jpg"}},
      {3, "", 0, 2, {"src=\"cid:_a_capsulenavbar\""}, {}},
  };
  for (const Case& t : cases) {
    HtmlExportRun run;
    run.collection = c_;
    run.closer = t.closer;
    run.dataImages = t.dataImages;
    run.kind = t.kind;
    std::snprintf(run.unidText, sizeof run.unidText, "ABC");
    // The last argument is the database handle and shows up in the marker as $hDB=9, next to the
    // UNID text set above.
    const std::string text = CapsuleOpening(run, t.n, 9);
    for (const std::string& p : t.present) EXPECT_NE(text.find(p), std::string::npos) << t.n << ": " << p;
    for (const std::string& a : t.absent) EXPECT_EQ(text.find(a), std::string::npos) << t.n << ": " << a;
  }
  // The closing part ends the div that the opening part began, and its comment carries the same
  // document number. Both are wrapped in square brackets.
  EXPECT_EQ(CapsuleClosing(2), "[</div><!--capsuleDoc2-->]");
}

// --- log, skipping, interruption, crashes ------------------------------------

class CollectionHtmlLog : public CollectionHtmlExport {
 protected:
  // Splits the log into lines, dropping the carriage return before each line feed. An empty text
  // gives no lines.
  std::vector<std::string> LogOf() {
    std::vector<std::string> lines;
    std::string text = Read("out\\coll.log");
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t end = text.find('\n', at);
      // A last line without a line feed is kept: its end is the end of the text, and the step past
      // it then stops the loop.
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(at, end - at);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      at = end + 1;
    }
    return lines;
  }
  // Counts lines, not occurrences, so a line that holds the part twice still adds one.
  static int Count(const std::vector<std::string>& lines, const std::string& part) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.find(part) != std::string::npos; }));
  }
};

// At the errors-only level the log is opened and completed but clean documents leave no line; at
// 'Yes' each of the three gets one line before and one after its export.
TEST_F(CollectionHtmlLog, LevelsAndLines) {
  const std::vector<std::string> unids = AddDocuments(3);
  struct Case {
    const char* options;
    bool file;
    int about;
    int processed;
  };
  const Case cases[] = {
      {"", false, 0, 0},
      {"Logging='None'", false, 0, 0},
      {"Logging='Errors only'", true, 0, 0},
      {"Logging='Yes'", true, 3, 3},
  };
  for (const Case& t : cases) {
    // A log left by an earlier row would make a level that writes none look as if it had written
    // one.
    OsDeleteFile("out\\coll.log");
    ASSERT_TRUE(HtmlFile("out\\coll.html", t.options)) << t.options;
    EXPECT_EQ(Exists("out\\coll.log"), t.file) << t.options;
    if (!t.file) continue;
    const std::vector<std::string> lines = LogOf();
    EXPECT_EQ(Count(lines, ": About to process"), t.about) << t.options;
    EXPECT_EQ(Count(lines, "): processed"), t.processed) << t.options;
    EXPECT_EQ(Count(lines, "Opened log file 'out\\coll.log' for export to HTML"), 1) << t.options;
    EXPECT_EQ(Count(lines, "Completed processing"), 1) << t.options;
  }
}

TEST_F(CollectionHtmlLog, ResumeAndExclude) {
  const std::vector<std::string> u = AddDocuments(5);
  // The named document itself counts as done: resuming after the third of five leaves the fourth
  // and the fifth.
  ASSERT_TRUE(HtmlFile("out\\coll.html", "Logging='Yes' ResumeAfterUNID='" + u[2] + "'"));
  EXPECT_EQ(Files(), (std::vector<std::string>{"out\\coll_" + u[3] + ".html", "out\\coll_" + u[4] + ".html"}));
  // A resume appends to the log.
  ASSERT_TRUE(HtmlFile("out\\coll.html", "Logging='Yes' ResumeAfterUNID='" + u[3] + "'"));
  EXPECT_EQ(Count(LogOf(), "Opened log file"), 2);
  // The two resumed runs are still in the record and have to go before the files of the exclusion
  // run are counted.
  Calls().clear();
  // The unknown id zz matches no document and does no harm, so five documents less two excluded
  // leave three.
  ASSERT_TRUE(HtmlFile("out\\coll.html", "ExcludeUNIDs='" + u[0] + ",zz," + u[4] + "'"));
  EXPECT_EQ(Files().size(), 3u);
  for (const std::string& f : Files()) {
    EXPECT_EQ(f.find(u[0]), std::string::npos);
    EXPECT_EQ(f.find(u[4]), std::string::npos);
  }
}

// With an interval of 2 and five documents, reports are due after the second and the fourth, and a
// closing one follows at five. That makes three lines, of which only the two interval reports
// carry the time of the interval.
TEST_F(CollectionHtmlLog, ProgressReports) {
  AddDocuments(5);
  LogClear();
  ASSERT_TRUE(HtmlFile("out\\coll.html", "ReportInterval='2'"));
  // Each report goes to the user and to the platform's log: the user's
  // lines are counted.
  std::vector<std::string> lines;
  for (const std::string& l : LogLines())
    if (l.rfind("[host] ", 0) == 0) lines.push_back(l);
  EXPECT_EQ(Count(lines, "2 of 5 documents rendered to HTML after "), 1);
  EXPECT_EQ(Count(lines, "4 of 5 documents rendered to HTML after "), 1);
  EXPECT_EQ(Count(lines, "seconds this interval [form: ]"), 2);
  EXPECT_EQ(Count(lines, "5 of 5 documents rendered to HTML"), 1);
  EXPECT_EQ(Count(lines, " of 5 documents rendered"), 3);
}

// The hook is a plain function pointer and takes no context, so the number of checks has to be
// kept in a global.
int gBreakAfter = 0;
// Answers true from the second check on. Two documents are then expected to be exported and
// logged, which fits one check after each document.
bool BreakAfterTwo() { return ++gBreakAfter >= 2; }

TEST_F(CollectionHtmlLog, InterruptionAfterTwoDocuments) {
  AddDocuments(4);
  // The counter outlives a test, so a repeated run in the same process would otherwise break off
  // at its first check.
  gBreakAfter = 0;
  bool (*saved)() = UserBreakCheck;
  UserBreakCheck = &BreakAfterTwo;
  EXPECT_FALSE(HtmlFile("out\\coll.html", "Logging='Yes'"));
  // The hook is put back before the remaining checks. The export above is tested with EXPECT, not
  // ASSERT, because an early return would leave the interrupting hook in place for later tests.
  UserBreakCheck = saved;
  EXPECT_EQ(Calls().size(), 2u);
  EXPECT_EQ(c_->status, lib::kInvalid);
  EXPECT_EQ(Count(LogOf(), "Completed processing"), 0);
  EXPECT_EQ(Count(LogOf(), "): processed"), 2);
}

TEST_F(CollectionHtmlLog, CrashThenCleanDocuments) {
  const std::vector<std::string> u = AddDocuments(3);
  // Arms the recording exporter to throw at the first document, so the run has to show that it
  // carries on with the other two.
  ThrowOn() = u[0];
  EXPECT_FALSE(HtmlFile("out\\coll.html", "Logging='Errors'"));
  // The crashed document has no line; the others are exported and, being
  // clean, are not logged at the errors-only level.
  const std::vector<std::string> lines = LogOf();
  EXPECT_EQ(Count(lines, u[0] + ": Catastrophic error while rendering HTML."), 1);
  // The completion line says "processing", not "processed", so it doesn't disturb this count.
  EXPECT_EQ(Count(lines, "processed"), 0);
  // The call that crashed is recorded as well, which makes three calls for three documents.
  EXPECT_EQ(Calls().size(), 3u);
  EXPECT_NE(c_->status, 0);
  // The failure stays visible in the status, while the marker is back at 0 once the run is over.
  EXPECT_EQ(c_->errorMarker, 0u);
  // The crash is disarmed and the status cleared, so the second run starts clean and any
  // "processed with errors" line in it would be a leftover of the first.
  ThrowOn().clear();
  c_->status = 0;
  EXPECT_TRUE(HtmlFile("out\\coll.html", "Logging='Yes'"));
  EXPECT_EQ(Count(LogOf(), "processed with errors"), 0);
}

}  // namespace
}  // namespace vorta::testing
