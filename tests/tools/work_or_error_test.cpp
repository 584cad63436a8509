// Calls that must not answer success, or a count, without doing their work:
// each case runs through the `vorta` host in a fresh data directory and
// either does the work (read back) or fails with a script error naming the
// formula, word, chunk, database or file and the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_command.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

class WorkOrErrorTest : public HostRunTest {
 protected:
  // Tests read the host's exports here and check here that a refused call left no file. Scripts of
  // the tests' own go into dir_, beside this folder.
  fs::path data() const { return dir_ / "data"; }

  // Runs `steps` after two saved documents of the form "Memo" in a.rzd and
  // a body "kept" connected as `item` with its Everything chunk `all`, in
  // a data directory emptied first.
  int RunFresh(const std::string& steps, const std::string& inputs = "[]") {
    // The error_code overload keeps a failed removal from throwing. Creating the folder afterwards
    // has no such argument and does throw, which ends the test before a script runs without its
    // directory.
    std::error_code ec;
    fs::remove_all(data(), ec);
    fs::create_directories(data());
    // `steps` is pasted as text between the set-up and the closing steps, so it must end with a
    // comma or be empty, or the script is no longer JSON. `inputs` is pasted in too and must be a
    // whole JSON array. A case may use the names d1, d2, item, all, c and s. The body is read
    // after the case's own steps, so the "Body:" line shows what they left behind.
    return Run("case.json", R"({"inputs": )" + inputs + R"(, "steps": [
      {"document": {"db": "a.rzd", "create": true, "items": {"Subject": "Grüße", "Form": "Memo"}}, "as": "d1"},
      {"save": "d1"},
      {"document": {"db": "a.rzd", "create": true, "items": {"Subject": "Ελληνικά 😀", "Form": "Memo"}}, "as": "d2"},
      {"create": "KeldoRTItem", "as": "item"},
      {"call": "item.ConnectBackend", "args": ["$d2", "Body", true]},
      {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
      {"call": "all.AppendText", "args": ["kept"]},
      {"call": "all.AppendTable", "args": [2, 2]},
      {"call": "all.AppendTable", "args": [2, 2]},
      {"call": "item.Save"},
      {"save": "d2"},
      {"create": "KeldoCollection", "as": "c"},
      {"create": "KeldoSession", "as": "s"},)" +
                                  steps + R"(
      {"call": "item.GetAsText", "args": [""], "as": "text"},
      {"print": ["Body:", "$text"]}]})");
  }
};

// One script fragment for RunFresh with what its run has to show. The members are filled by
// position, so their order matters to the tables below.
struct Case {
  const char* what;
  std::string steps;
  std::string expected;      // a line the run prints
  const char* mustNotExist;  // a file the call must not leave, or null
};

// Each case either prints what the work did or the script error that names
// the thing and why; the body is never changed by a refused call.
TEST_F(WorkOrErrorTest, EachCallDoesItsWorkOrNamesWhyNot) {
  // Each prefix holds the error number and general message, and a case adds the quoted name and
  // reason. The prefixes are std::string because a case joins them to a literal with +, which two
  // literals do not allow.
  const std::string api = "expected error 20014: VORTA: Raziz C API error: ";
  const std::string argument = "expected error 20017: VORTA: Argument invalid in method: ";
  const std::string target = "expected error 20020: VORTA: Method invalid with target type: ";
  const std::string notBuilt = "expected error 20030: VORTA: Feature not available until later release of Raziz/Zuzudu: ";
  const std::string database = "expected error 20023: VORTA: Unable to open database: ";
  // A refused step carries "error" with the number it must fail with, and the host then prints an
  // "expected error" line and goes on. A step without it has to succeed. Where a text stops early,
  // as after "'Übersicht': ", the rest of the line is left open.
  const Case cases[] = {
      // Adding by formula and into databases.
      {"every document", R"({"call": "c.AddByFormula", "args": ["", "a.rzd", "SELECT @All"], "as": "n"},
          {"print": ["Added:", "$n"]},)",
       "Added: 2", nullptr},
      {"a formula that selects", R"({"call": "c.AddByFormula", "args": ["", "a.rzd", "SELECT Form = \"Memo\""], "as": "n"},
          {"print": ["Added:", "$n"]},)",
       "Added: 2", nullptr},
      {"a formula that does not compile",
       R"({"call": "c.AddByFormula", "args": ["", "a.rzd", "SELECT Form = "], "error": 20014},)",
       api + "'SELECT Form = ': the selection formula does not compile: Missing operand", nullptr},
      {"an unknown @function", R"({"call": "c.AddByFormula", "args": ["", "a.rzd", "SELECT @Alll"], "error": 20014},)",
       api + "'SELECT @Alll': the selection formula does not compile: Unknown @function", nullptr},
      {"a view that is not there", R"({"call": "c.AddByView", "args": ["", "a.rzd", "Übersicht"], "error": 20014},)",
       api + "'Übersicht': ", nullptr},
      {"a database that is not there",
       R"({"call": "c.AddByFormula", "args": ["", "nothere.rzd", "SELECT @All"], "error": 20023},)",
       database + "'nothere.rzd': Database file does not exist", "nothere.rzd"},
      {"documents from JSON into a database that is not there",
       R"({"call": "s.AddDocsWithJSON", "args": ["", "nothere.rzd", "IN", "[{\"Subject\": \"x\"}]", ""], "error": 20023},)",
       database + "'nothere.rzd': Database file does not exist", "nothere.rzd"},
      {"a JSON value holding a zero character",
       R"({"call": "s.AddDocsWithJSON", "args": ["", "a.rzd", "IN", "[{\"Subject\": \"before\\u0000after\"}]", ""], "error": 20014},)",
       api + "'Subject': the value holds a zero character (\\u0000), which a text item cannot keep", nullptr},
      {"an HTML export of an empty collection",
       R"({"call": "c.ExportToHTML", "args": ["empty.html", "HTML", "IncludeTOC='Yes'"], "error": 20014},)",
       api + "'empty.html': the collection holds no documents to export", "empty.html"},
      {"an EPUB export of an empty collection", R"({"call": "c.ExportToEPub", "args": ["empty.epub", ""], "error": 20014},)",
       api + "'empty.epub': the collection holds no documents to export", "empty.epub"},
      // Kind words a method does not know, or does not build.
      {"an HTML source kind that is none", R"({"call": "all.AppendHTML", "args": ["Text", "<p>neu</p>", ""], "error": 20017},)",
       argument + "'Text': not a kind the method takes (FILE, URL, BodyContext, Inline or NONE)", nullptr},
      {"HTML from an address", R"({"call": "all.AppendHTML", "args": ["URL", "https://example.org/", ""], "error": 20030},)",
       notBuilt + "'URL': this kind of source is not read by this library", nullptr},
      {"a graphic source kind that is none",
       R"({"call": "all.AppendGraphic", "args": ["Bild", "picture.gif", ""], "error": 20017},)",
       argument + "'Bild': not a kind the method takes (FILE, URL, ATTACHMENT or BUFFER)", nullptr},
      {"a graphic from an attachment", R"({"call": "all.AppendGraphic", "args": ["ATTACHMENT", "x.gif", ""], "error": 20030},)",
       notBuilt + "'ATTACHMENT': this kind of source is not read by this library", nullptr},
      // Chunks whose target is not in the body.
      {"text after a third table of two", R"({"call": "item.DefineChunk", "args": ["Table 3"], "as": "t"},
          {"call": "t.AppendText", "args": ["verloren"], "error": 20020},)",
       target + "'Table 3': the chunk's definition names no target in the body", nullptr},
      {"a font change of a third table", R"({"call": "item.DefineChunk", "args": ["Table 3"], "as": "t"},
          {"call": "t.ChangeFont", "args": ["+Bold"], "error": 20020},)",
       target + "'Table 3': the chunk's definition names no target in the body", nullptr},
      {"a removal of a third table", R"({"call": "item.DefineChunk", "args": ["Table 3"], "as": "t"},
          {"call": "t.Remove", "error": 20020},)",
       target + "'Table 3': the chunk's definition names no target in the body", nullptr},
      {"a row of a third table", R"({"call": "item.DefineChunk", "args": ["Table 3"], "as": "t"},
          {"call": "t.AppendRow", "args": [false], "error": 20020},)",
       target + "'Table 3': the chunk's definition names no target in the body", nullptr},
      {"a row to copy that the table lacks", R"({"call": "item.DefineChunk", "args": ["Table 1"], "as": "t"},
          {"call": "t.AppendRow", "args": [true, 7], "error": 20017},)",
       argument + "'Row 7': the table has no such row to copy", nullptr},
      {"a table removed before", R"({"call": "item.DefineChunk", "args": ["Table 2"], "as": "t"},
          {"call": "t.Remove"},
          {"call": "t.AppendText", "args": ["verloren"], "error": 20020},
          {"call": "t.GetCount", "args": ["Table"], "as": "n"},
          {"print": ["Tables:", "$n"]},)",
       target + "'Table 2': the chunk's definition names no target in the body", nullptr},
      // The imported mail keeps its file as a file of the note, which its
      // body shows after the text: "File 1" names it.
      {"the file of an imported mail",
       R"({"document": {"db": "m.rzd", "create": true, "items": {"Form": "Memo"}}, "as": "dm"},
          {"create": "KeldoRTItem", "as": "mi"},
          {"call": "mi.CreateMimeBackend", "args": ["$dm", "Body", true, "mail.mbox"]},
          {"save": "dm"},
          {"create": "KeldoRTItem", "as": "mr"},
          {"call": "mr.ConvertFromMimeBackend", "args": ["$dm", "Body", false, ""]},
          {"call": "mr.DefineChunk", "args": ["File 1"], "as": "f"},
          {"get": "f.FileName", "as": "fn"},
          {"get": "f.Exists", "as": "fe"},
          {"print": ["File 1:", "$fe", "[", "$fn", "]"]},)",
       "File 1: True [ figures.csv ]", nullptr},
      // A hotspot's formula is stored as the script gives it.
      {"a hotspot formula that opens an address", R"J({"call": "all.AppendGraphic", "args": ["File", "picture.gif", ""]},
          {"call": "item.DefineChunk", "args": ["Graphic 1"], "as": "g"},
          {"call": "g.SetImageHotspot", "args": ["Formula", "@URLOpen(\"https://example.org/right\")", "", "rect x1=0 y1=0 x2=5 y2=5"]},
          {"print": ["Hotspot: made"]},)J",
       "Hotspot: made", nullptr},
      // A request for a member of the document's body, with no document.
      {"a body request without a document", R"({"call": "s.JSONScript", "args": ["", "a.rzd", "", "[{\"jsonrpc\":\"2.0\",\"method\":\"rtc.AppendText\",\"params\":[\"x\"],\"id\":1}]", true], "as": "reply"},
          {"print": ["Reply:", "$reply"]},)",
       R"("message": "Request method does not exist or is not available: AppendText: the request has no document")", nullptr},
  };
  // JSON-RPC arguments out of their parameter's range are refused by name.
  const char* counts[] = {"18446744073709551616", "9223372036854775808", "2.7", "-5"};
  // The fixed cases are copied into a vector so that the generated JSON-RPC cases can join them
  // and pass through the same checks.
  std::vector<Case> all(std::begin(cases), std::end(cases));
  // The number goes into the request unquoted, so the parser sees it as a JSON number.
  // 18446744073709551616 is 2^64, one more than an unsigned 64-bit integer holds, and
  // 9223372036854775808 is 2^63, one more than a signed one holds. 2.7 is not whole and -5 is
  // below zero. The refusal comes back in the reply with JSON-RPC's code -32602, not as a script
  // error, so the step has no "error" and prints the reply. The expected text ends after
  // "parameter 1: ", which leaves room for a different reason for each number.
  for (const char* n : counts)
    all.push_back({n, std::string(R"({"call": "item.JSONScript", "args": ["{\"jsonrpc\":\"2.0\",\"method\":\"rtc.AppendTabs\",\"params\":[)") +
                          n + R"(],\"id\":1}", false], "as": "reply"},
          {"print": ["Reply:", "$reply"]},)",
                  R"("code": -32602, "message": "Invalid parameters for request method: AppendTabs: parameter 1: )", nullptr});
  // Each case gets a run of its own on emptied data, so a table removed or a document added by one
  // case cannot change the outcome of the next.
  for (const Case& c : all) {
    // The trace adds the case's description to a failure, since all cases share the same lines of
    // checks.
    SCOPED_TRACE(c.what);
    // Every case gets both input files, though only the graphic and mail cases use them. The exit
    // code is 0 for refused calls as well, because their errors are announced in the script, so a
    // nonzero code means that a step went otherwise than written.
    EXPECT_EQ(RunFresh(c.steps, R"(["picture.gif", "mail.mbox"])"), 0) << err_.str() << out_.str();
    EXPECT_NE(out_.str().find(c.expected), std::string::npos) << out_.str();
    // The line break right after "error" matches only the bare message. One that goes on with ": "
    // and a name passes, so this catches any step that fails without saying what it failed on.
    EXPECT_EQ(out_.str().find("error 20014: VORTA: Raziz C API error\n"), std::string::npos) << out_.str();
    // The comparison is exact, so a stray "verloren" from a call on a missing table would show
    // here. The two tables and an added graphic are expected to leave this line as it is.
    EXPECT_EQ(Printed("Body: "), "kept") << out_.str();
    // The null check has to come first, because a path cannot be built from a null pointer. For
    // "nothere.rzd" the check shows that a failed lookup did not create the database, and for
    // "empty.html" that no empty export was left.
    if (c.mustNotExist != nullptr) {
      EXPECT_FALSE(fs::exists(data() / c.mustNotExist)) << c.mustNotExist;
    }
  }
}

// JSON texts that cannot be read as they were meant, and values no item
// keeps as given: each call fails naming the record, the member or the
// place in the text and the reason, and writes no document.
TEST_F(WorkOrErrorTest, JsonThatCannotBeKeptAsGivenIsRefusedByName) {
  const std::string api = "expected error 20014: VORTA: Raziz C API error: ";
  const std::string argument = "expected error 20017: VORTA: Argument invalid in method: ";
  // Builds an import step that must fail with 20014. Quoted turns the records into one string
  // argument, so their own quotes and backslashes reach the JSON reader unchanged. The trailing
  // comma is the one RunFresh needs.
  auto addDocs = [](const std::string& records) {
    return R"({"call": "s.AddDocsWithJSON", "args": ["", "a.rzd", "IN", )" + Quoted(records) + R"(, ""], "error": 20014},)";
  };
  // The same for a calculation over member "a". It reaches the JSON reader by another method, so
  // the reader's refusals are tested there too.
  auto calculate = [](const std::string& records) {
    return R"({"call": "s.CalculateFromJSON", "args": ["IN", )" + Quoted(records) +
           R"(, "a", 0, 0, 0, 0, ""], "error": 20014},)";
  };
  // Takes a single record, not an array, which is why the messages expected for updates say
  // "member 'When'" without a record number.
  auto update = [](const std::string& record) {
    return R"({"call": "item.UpdateWithJSON", "args": ["Inline", )" + Quoted(record) + R"(, ""], "error": 20014},)";
  };
  // Only the date is wrong in such a record. The Subject is a valid text outside ASCII, so the
  // error has to name 'When' and nothing else. The std::string around the first literal is needed
  // because a literal and a char pointer cannot be added.
  auto when = [](const char* value) {
    return std::string(R"({"Subject": "Ελληνικά 😀", "When": {"type": "datetime", "content": ")") + value + "\"}}";
  };
  // Both texts are balanced and so well-formed JSON, and only their depth is at fault. 1100 levels
  // are just past the limit of 1000. A million levels would need a million nested calls in a
  // reader that recurses without a limit, and the refusal at byte 1001 shows that reading stops at
  // the first bracket too many.
  const std::string deep = std::string(1100, '[') + std::string(1100, ']');
  const std::string million = std::string(1000000, '[') + std::string(1000000, ']');
  const Case cases[] = {
      {"a month that is none", addDocs("[" + when("2026-13-01") + "]"),
       api + "record 1, member 'When': the value \"2026-13-01\" is not a valid date and time: there is no month 13",
       nullptr},
      {"a day its month lacks", addDocs("[" + when("2026-02-21") + ", " + when("2026-02-30") + "]"),
       api + "record 2, member 'When': the value \"2026-02-30\" is not a valid date and time: February 2026 has no "
             "day 30",
       nullptr},
      {"a leap day of a common year", addDocs("[" + when("2023-02-29T10:00:00Z") + "]"),
       api + "record 1, member 'When': the value \"2023-02-29T10:00:00Z\" is not a valid date and time: February "
             "2023 has no day 29",
       nullptr},
      {"an hour that is none", addDocs("[" + when("2026-05-01T25:00:00Z") + "]"),
       api + "record 1, member 'When': the value \"2026-05-01T25:00:00Z\" is not a valid date and time: there is no "
             "hour 25",
       nullptr},
      {"a minute that is none", addDocs("[" + when("20260501T106000Z") + "]"),
       api + "record 1, member 'When': the value \"20260501T106000Z\" is not a valid date and time: there is no "
             "minute 60",
       nullptr},
      {"arrays nested deeper than the parser goes", addDocs("[{\"Subject\": " + deep + "}]"),
       api + "'JSON': the text is nested deeper than 1000 arrays and objects at byte ", nullptr},
      {"NaN", calculate("[{\"a\": NaN}]"), api + "'JSON': the text holds NaN, which is no JSON number, at byte 8", nullptr},
      {"Infinity", calculate("[{\"a\": 1}, {\"a\": -Infinity}]"),
       api + "'JSON': the text holds -Infinity, which is no JSON number, at byte 18", nullptr},
      {"a number beyond the double's range", calculate("[{\"a\": 1e309}]"), api + "'a': Number out of range", nullptr},
      {"a member name with a zero character", calculate("[{\"a\\u0000b\": 1}]"),
       api + "'a\\u0000b': the member name holds a zero character (\\u0000), which an item name cannot keep", nullptr},
      {"half of a surrogate pair", calculate("[{\"a\\udc00\": 1}]"),
       api + "'JSON': the text holds half of a surrogate pair (\\udc00), which stands for no character, at byte 5",
       nullptr},
      {"a replacement record nested too deep",
       R"({"call": "all.ReplaceTextWithJSON", "args": [)" + Quoted(deep) + R"(, ""], "error": 20017},)",
       argument + "'JSON': the text is nested deeper than 1000 arrays and objects at byte ", nullptr},
      {"a document's update a million arrays deep", update(million),
       api + "'JSON': the text is nested deeper than 1000 arrays and objects at byte 1001", nullptr},
      {"a document's update that breaks off", update("{\"Subject\": "),
       api + "'JSON': the text breaks off after its 12 bytes", nullptr},
      {"a document's update of a month that is none", update(R"({"Body": "überschrieben", "When": {"type": "datetime", "content": "2026-13-01"}})"),
       api + "member 'When': the value \"2026-13-01\" is not a valid date and time: there is no month 13", nullptr},
      {"a document's update of a number beyond the double's range", update("{\"Body\": 1e309}"),
       api + "'Body': Number out of range", nullptr},
      {"a replacement record a million arrays deep",
       R"({"call": "all.ReplaceTextWithJSON", "args": [)" + Quoted(million) + R"(, ""], "error": 20017},)",
       argument + "'JSON': the text is nested deeper than 1000 arrays and objects at byte 1001", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The count is added behind the case's steps, so it runs after the refused call and sees what
    // that call left in the database.
    EXPECT_EQ(RunFresh(c.steps + R"(
        {"call": "c.AddByFormula", "args": ["", "a.rzd", "SELECT @All"], "as": "n"},
        {"print": ["Documents:", "$n"]},)"),
              0)
        << err_.str() << out_.str();
    EXPECT_NE(out_.str().find(c.expected), std::string::npos) << out_.str();
    // The two are d1 and d2 from RunFresh. In the case with one good and one bad record, a count
    // of 3 would mean that the good one was written before the bad one was found.
    EXPECT_EQ(Printed("Documents: "), "2") << out_.str();
    // One update gives a new Body ahead of its impossible month. Reading "kept" here shows that
    // the good member was not applied either.
    EXPECT_EQ(Printed("Body: "), "kept") << out_.str();
  }
}

// Dates of every year and day a calendar has are kept as written: a leap
// day, the last second of a year, and a year before 1000, which every
// export writes with four digits.
TEST_F(WorkOrErrorTest, DatesOfEveryYearAreKeptAndExportedWithFourDigits) {
  // 2024 is a leap year, so its 29 February exists, unlike that of 2023 in the test before. The
  // year 0100 loses its leading zero if an export writes the year as a plain number.
  const std::string records = R"([{"Subject": "Schalttag Ελληνικά", "When": {"type": "datetime", "content": "2024-02-29T12:00:00Z"}},
      {"Subject": "Jahresende 中文", "When": {"type": "datetime", "content": "2025-12-31T23:59:59Z"}},
      {"Subject": "Frühzeit 😀", "When": {"type": "datetime", "content": "0100-03-01T00:00:00Z"}}])";
  // The delimiter J is needed because the script contains @IsAvailable(When) followed by a quote,
  // and that pair would end a plain raw string. The formula selects just the imported records,
  // since the documents made by RunFresh have no When item. ASSERT stops the test here, because
  // the files read below exist only after a good run.
  ASSERT_EQ(RunFresh(R"({"call": "s.AddDocsWithJSON", "args": ["", "a.rzd", "IN", )" + Quoted(records) + R"J(, ""], "as": "n"},
      {"print": ["Added:", "$n"]},
      {"call": "c.AddByFormula", "args": ["", "a.rzd", "SELECT @IsAvailable(When)"]},
      {"call": "c.SortCollection", "args": ["Subject"]},
      {"call": "c.ExportToCSV", "args": ["dates.csv", "Subject,When", ""]},
      {"call": "c.ExportToJSON", "args": ["dates.json", "Subject,When", ""]},)J"),
            0)
      << err_.str() << out_.str();
  EXPECT_EQ(Printed("Added: "), "3");
  std::string read;
  // Python's own readers parse the files, so the test does not depend on the library's code to
  // judge its exports. The program stands in double quotes for the shell and therefore uses only
  // single quotes itself. Each output line starts with the format, which keeps the two exports
  // apart in one text.
  ASSERT_EQ(test_support::RunCommand(
                "/usr/bin/python3 -c \"import csv, json, sys\n"
                "rows = list(csv.reader(open(sys.argv[1], encoding='utf-8')))\n"
                "docs = json.load(open(sys.argv[2], encoding='utf-8'))['vorta-results']['documents']\n"
                "for r in rows: print('csv', r[0], r[1])\n"
                "for d in docs: print('json', d['Subject'], d['When'])\" " +
                    Quoted((data() / "dates.csv").string()) + " " + Quoted((data() / "dates.json").string()),
                &read),
            0)
      << read;
  // The expected texts stop after the seconds, so whatever an export writes behind them, such as a
  // zone, is accepted. Searching for each line makes the order of the rows irrelevant.
  for (const char* format : {"csv", "json"}) {
    SCOPED_TRACE(format);
    const std::string f = std::string(format) + " ";
    EXPECT_NE(read.find(f + "Frühzeit 😀 0100-03-01T00:00:00"), std::string::npos) << read;
    EXPECT_NE(read.find(f + "Jahresende 中文 2025-12-31T23:59:59"), std::string::npos) << read;
    EXPECT_NE(read.find(f + "Schalttag Ελληνικά 2024-02-29T12:00:00"), std::string::npos) << read;
  }
}

// A text file imported with no filter name, or one no filter has, fails
// naming the file and why; the text import's own filter name imports it.
TEST_F(WorkOrErrorTest, ImportFileWithoutAFilterNamesTheFile) {
  // `body` is the expected text without spaces and line breaks. The value "kept" also marks a case
  // as refused, since the loop derives the step's "error" from it.
  struct ImportCase {
    const char* filter;
    std::string expected;
    std::string body;
  };
  const std::string api = "expected error 20014: VORTA: Raziz C API error: '";
  // The text import reads the file's bytes as the platform's set, so its
  // text stays ASCII here; the file's name does not.
  const std::string file = "Grüße Ελληνικά 中文.txt";
  // Without its spaces and line break this text becomes "Plaintext,twolinesofit". Comparing that
  // form leaves the import free to break or pad lines, while a lost or doubled character still
  // fails.
  const std::string text = "Plain text, two lines\nof it";
  const std::string squeezed = "Plaintext,twolinesofit";
  // The third case succeeds and has no error line to look for, so it names a marker that the
  // script prints, and the body comparison decides it.
  const ImportCase cases[] = {
      {"", api + file + "': no import filter reads files ending in .txt; the filter names Keldo.txt and "
                 "Keldo.htm import text and HTML", "kept"},
      {"Word", api + file + "': no import filter is named 'Word' and none reads files ending in .txt", "kept"},
      {"Keldo.txt", "BEGIN body", "kept" + squeezed},
  };
  for (const ImportCase& c : cases) {
    SCOPED_TRACE(c.filter);
    // The piece is set inside the call's object right after its arguments. A refused case must
    // fail with 20014, and for the successful one the step stays without "error", so a failure
    // there ends in a nonzero exit code.
    const std::string error = c.body == "kept" ? R"(, "error": 20014)" : "";
    std::error_code ec;
    // RunFresh cannot be used here: it empties the folder right before the run and would delete
    // the text file that has to be there for the import.
    fs::remove_all(data(), ec);
    fs::create_directories(data());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the host opens it. Binary mode keeps the line breaks as written.
    std::ofstream(data() / file, std::ios::binary) << text << "\n";
    ASSERT_EQ(Run("import.json", R"({"steps": [
      {"document": {"db": "a.rzd", "create": true, "items": {"Subject": "Import"}}, "as": "d"},
      {"create": "KeldoRTItem", "as": "item"},
      {"call": "item.ConnectBackend", "args": ["$d", "Body", true]},
      {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
      {"call": "all.AppendText", "args": ["kept"]},
      {"call": "all.AppendImportFile", "args": [)" + Quoted(file) + ", " + Quoted(c.filter) + "]" + error + R"(},
      {"call": "item.GetAsText", "args": [""], "as": "text"},
      {"print": ["BEGIN body"]}, {"print": ["$text"]}, {"print": ["END body"]}]})"),
              0)
        << err_.str() << out_.str();
    EXPECT_NE(out_.str().find(c.expected), std::string::npos) << out_.str();
    std::string body;
    // The imported text may cover several lines, so it is taken from between the BEGIN and END
    // markers and stripped in the same way as the expected one.
    for (const char ch : Between("body"))
      if (ch != ' ' && ch != '\n' && ch != '\r') body += ch;
    EXPECT_EQ(body, c.body) << out_.str();
  }
}

// A JSON text value of 50 MB is stored whole and read back whole.
TEST_F(WorkOrErrorTest, LongJsonValuesAreStoredWhole) {
  // The piece mixes characters of one to four UTF-8 bytes, and its length does not divide typical
  // buffer sizes evenly, so block edges fall inside characters too. It has no quote or backslash
  // and can go into the JSON text unescaped.
  const std::string piece = "Grüße Ελληνικά Русский 中文 عربي 😀 ";
  std::string text;
  // 50u << 20 is 52,428,800 bytes. The loop adds whole pieces, so the text ends at or slightly
  // past that size and never in the middle of a character.
  text.reserve(50u << 20);
  while (text.size() < (50u << 20)) text += piece;
  const std::string record = "[{\"Form\": \"Big\", \"Subject\": \"" + text + "\"}]";
  // On failure only the error stream is shown, because the output can hold the whole 50 MB value.
  // The formula picks the new document alone, as the others have the form "Memo".
  ASSERT_EQ(RunFresh(R"({"call": "s.AddDocsWithJSON", "args": ["", "a.rzd", "IN", )" + Quoted(record) + R"(, ""], "as": "n"},
      {"print": ["Added:", "$n"]},
      {"call": "c.AddByFormula", "args": ["", "a.rzd", "SELECT Form = \"Big\""]},
      {"call": "c.GenerateJSON", "args": ["Subject", ""], "as": "g"},
      {"print": ["BEGIN json"]}, {"print": ["$g"]}, {"print": ["END json"]},)"),
            0)
      << err_.str();
  EXPECT_EQ(Printed("Added: "), "1");
  const std::string json = Between("json");
  // The search expects the value in one run, as raw UTF-8 and with no space after the colon. The
  // failure message gives just the size, to keep the value out of the test log.
  EXPECT_NE(json.find("\"Subject\":\"" + text + "\""), std::string::npos) << json.size() << " bytes of JSON";
}

// Numbers of every data export read back as the same double by Python's
// csv, json and XML readers: six significant digits would lose 1234567
// (1.23457e+06) and 2^53.
TEST_F(WorkOrErrorTest, ExportedNumbersReadBackAsStored) {
  // The same spelling goes into the script and into Python's list of wanted values.
  // 9007199254740992 is 2^53, 0.1 has no exact binary form, 1e300 needs an exponent or 301 digits,
  // and -0.0 differs from 0 in its sign only.
  const std::vector<std::string> numbers = {"1234567", "9007199254740992", "0.1", "1e300", "-0.0"};
  std::string steps;
  // A database of its own keeps the documents of RunFresh out of SELECT @All. The subjects n0 to
  // n4 bring the sorted rows into the order of `numbers`, which the check relies on. With more
  // than ten numbers a text sort would put n10 before n2 and break that order.
  for (std::size_t i = 0; i < numbers.size(); ++i)
    steps += R"({"document": {"db": "n.rzd", "create": true, "items": {"Subject": "n)" + std::to_string(i) +
             R"(", "N": )" + numbers[i] + R"(}}, "as": "d"}, {"save": "d"},)";
  ASSERT_EQ(RunFresh(steps + R"(
      {"call": "c.AddByFormula", "args": ["", "n.rzd", "SELECT @All"]},
      {"call": "c.SortCollection", "args": ["Subject"]},
      {"call": "c.ExportToCSV", "args": ["n.csv", "Subject,N", "FieldTitles='Yes'"]},
      {"call": "c.ExportToJSON", "args": ["n.json", "Subject,N", ""]},
      {"call": "c.ExportToXML", "args": ["n.xml", "Subject,N", ""]},
      {"call": "c.GenerateJSON", "args": ["Subject,N", ""], "as": "g"},
      {"print": ["BEGIN generated"]}, {"print": ["$g"]}, {"print": ["END generated"]},)"),
            0)
      << err_.str() << out_.str();
  // The generated JSON is written to a file so that the same Python loop can read it along with
  // the exported one.
  std::ofstream(data() / "generated.json") << Between("generated");
  std::string expected = "[";
  for (const std::string& n : numbers) expected += n + ",";
  // Replaces the last comma with the closing bracket, giving
  // [1234567,9007199254740992,0.1,1e300,-0.0]. The list must not be empty, or the opening bracket
  // would be overwritten.
  expected.back() = ']';
  // The copysign comparison is needed because -0.0 == 0.0 holds in Python. parse_int=float serves
  // the same end: an export may write -0, which read as an integer becomes 0 and loses its sign.
  // The length is compared too, since zip would silently skip missing rows. The formats that
  // differ are printed with their values.
  const std::string check = R"(
import csv, json, math, sys, xml.etree.ElementTree as ET
want = )" + expected + R"(
def same(got):
    got = [float(v) for v in got]
    return len(got) == len(want) and all(g == w and math.copysign(1, g) == math.copysign(1, w) for g, w in zip(got, want))
d = sys.argv[1]
rows = list(csv.DictReader(open(d + '/n.csv', newline='', encoding='utf-8')))
results = {'csv': [r['N'] for r in rows]}
for name in ('n.json', 'generated.json'):
    text = open(d + '/' + name, encoding='utf-8').read()
    results[name] = [doc['N'] for doc in json.loads(text, parse_int=float, parse_constant=float)['vorta-results']['documents']]
results['xml'] = [e.text for e in ET.parse(d + '/n.xml').getroot().iter('N')]
bad = {k: v for k, v in results.items() if not same(v)}
print(bad if bad else 'same')
)";
  std::ofstream(dir_ / "check.py") << check;
  std::string out;
  EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 '" + (dir_ / "check.py").string() + "' '" + data().string() + "'",
                                     &out),
            0)
      << out;
  EXPECT_EQ(out, "same\n") << out;
  // The side-file folder is made only for an export that writes into it.
  EXPECT_FALSE(fs::exists(data() / "n_files"));
}

// A collection's book with the default options holds a page per document
// even in a database without a form design, and a mail export of an
// imported message carries the message's own HTML body.
TEST_F(WorkOrErrorTest, DocumentExportsWriteTheBodiesTheDocumentsHave) {
  std::string steps;
  const char* texts[] = {"Grüße aus Köln", "Ελληνικά κείμενα", "中文 😀"};
  // The shared `item` is connected to each new document in turn, so the "Body:" line at the end
  // belongs to the last of them and is not checked here. item.Save comes before the document's
  // save, so that the saved document includes its body.
  for (int i = 0; i < 3; ++i)
    steps += R"({"document": {"db": "book.rzd", "create": true, "items": {"Subject": "d)" + std::to_string(i) + R"("}}, "as": "d"},
      {"call": "item.ConnectBackend", "args": ["$d", "Body", true]},
      {"call": "item.DefineChunk", "args": ["Everything"], "as": "b"},
      {"call": "b.AppendText", "args": [")" + std::string(texts[i]) + R"("]},
      {"call": "item.Save"}, {"save": "d"},)";
  ASSERT_EQ(RunFresh(steps + R"(
      {"call": "c.AddByFormula", "args": ["", "book.rzd", "SELECT @All"]},
      {"call": "c.ExportToEPub", "args": ["book.epub", ""]},
      {"document": {"db": "mail.rzd", "create": true, "items": {"Form": "Memo"}}, "as": "m"},
      {"create": "KeldoRTItem", "as": "mail"},
      {"call": "mail.CreateMimeBackend", "args": ["$m", "Body", true, "mail.mbox"]},
      {"save": "m"},
      {"call": "mail.ExportToMIME", "args": ["mail.eml", "", "", ""]},)",
                     R"(["mail.mbox"])"),
            0)
      << err_.str() << out_.str();
  // Pages are unescaped before the search, because markup may write a character as a reference.
  // The navigation page is left out of the count, as it is no document. Without an HTML part
  // get_body returns None, and the script then fails instead of printing False.
  const std::string check = R"(
import sys, zipfile, email, email.policy, html as markup
d = sys.argv[1]
with zipfile.ZipFile(d + '/book.epub') as z:
    pages = [markup.unescape(z.read(n).decode('utf-8')) for n in z.namelist() if n.startswith('EPUB/xhtml/') and not n.endswith('nav.xhtml')]
found = [t for t in sys.argv[2:] if any(t in p for p in pages)]
m = email.message_from_binary_file(open(d + '/mail.eml', 'rb'), policy=email.policy.default)
body = m.get_body(preferencelist=('html',)).get_content()
print(len(pages), len(found), 'attached' in body)
)";
  std::ofstream(dir_ / "check.py") << check;
  std::string command = "/usr/bin/python3 '" + (dir_ / "check.py").string() + "' '" + data().string() + "'";
  // The texts follow the data directory, so the script finds them from sys.argv[2] on. The single
  // quotes keep a text with spaces in one argument.
  for (const char* t : texts) command += std::string(" '") + t + "'";
  std::string out;
  EXPECT_EQ(test_support::RunCommand(command, &out), 0) << out;
  // Three pages, three texts found in them, and the word 'attached' in the mail's HTML body. The
  // first number is exact, so an additional page fails as well as a missing one.
  EXPECT_EQ(out, "3 3 True\n") << out;
}

}  // namespace
}  // namespace vorta
