// Careless and hostile scripts through the host: file names that leave the
// mapped roots, values too long or too odd to store, and failures that
// must not pass as success. Each case fails with a script error (or a failed
// step) and leaves nothing where it must not write.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/platform_seams.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class BadInputTest : public HostOutsideTest {
 protected:
  void SetUp() override {
    HostOutsideTest::SetUp();
    std::ofstream(data() / "site.css") << "body { color: navy; }\n";
    std::ofstream(data() / "note.txt") << "attached file bytes\n";
  }

  // A script of a new document with a connected item and its Everything chunk,
  // then `steps`.
  int RunOnBody(const std::string& steps) {
    return Run("bad.json", R"({"steps": [
      {"document": {"db": "bad.rzd", "create": true}, "as": "doc"},
      {"create": "KeldoRTItem", "as": "item"},
      {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
      {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
      {"call": "all.AppendText", "args": ["kept"]},)" +
                               steps + R"(
      {"call": "item.GetAsText", "args": [""], "as": "text"},
      {"print": ["Body:", "$text"]}]})");
  }
};

// Names that leave the data directory are refused by every service that
// takes a file name; a plain name lies in the data directory.
TEST_F(BadInputTest, ExportOfAFileResourceStaysInTheRoots) {
  struct Case {
    std::string target;
    std::string reason;      // empty: the export succeeds
    fs::path mustNotExist;   // a place the export may not write
  };
  const Case cases[] = {
      {"../x.css", "'../x.css': File name lies outside the mapped directories", dir_ / "x.css"},
      {"..\\x.css", "'..\\x.css': File name lies outside the mapped directories", dir_ / "x.css"},
      {(outside_ / "x.css").string(), "'" + (outside_ / "x.css").string() + "': File name lies outside the mapped directories",
       outside_ / "x.css"},
      {"plain.css", "", fs::current_path() / "plain.css"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    const std::string error = c.reason.empty() ? "" : R"(, "error": 20014)";
    const int rc = Run("export.json", R"({"steps": [
      {"document": {"db": "roots.rzd", "create": true}, "as": "doc"},
      {"create": "KeldoSession", "as": "session"},
      {"call": "session.CreateFileResource", "args": ["", "roots.rzd", "site.css", "SourceFile='site.css'"], "as": "css"},
      {"create": "KeldoRTItem", "as": "reader"},
      {"call": "reader.ConnectFileResource", "args": ["", "roots.rzd", "site.css"]},
      {"call": "reader.Export", "args": [)" + Quoted(c.target) + "]" + error + "}]}");
    EXPECT_EQ(rc, 0) << err_.str() << out_.str();
    EXPECT_FALSE(fs::exists(c.mustNotExist));
    if (c.reason.empty()) {
      EXPECT_EQ(ReadFile(data() / c.target), "body { color: navy; }\n");
    } else {
      EXPECT_NE(out_.str().find("VORTA: Raziz C API error: " + c.reason), std::string::npos) << out_.str();
    }
  }
}

// A source read from a host path outside the roots, or one that is not
// there, fails the call that reads it instead of storing nothing.
TEST_F(BadInputTest, SourceFilesOutsideTheRootsOrMissingAreErrors) {
  struct Case {
    const char* what;
    std::string step;
    std::string reason;
  };
  const std::string notFound = "File or directory not found";
  const std::string outside = "File name lies outside the mapped directories";
  const Case cases[] = {
      {"attachment from a host path",
       R"({"call": "all.AppendFileAttachment", "args": ["/etc/hostname", "h.txt"], "error": 20029},)",
       "'/etc/hostname': " + outside},
      {"attachment missing", R"({"call": "all.AppendFileAttachment", "args": ["missing.txt", "m.txt"], "error": 20029},)",
       "'missing.txt': " + notFound},
      {"graphic file missing", R"({"call": "all.AppendGraphic", "args": ["File", "missing.gif", ""], "error": 20029},)",
       "'missing.gif': " + notFound},
      {"graphic file from a host path",
       R"({"call": "all.AppendGraphic", "args": ["File", "/etc/hostname", ""], "error": 20029},)",
       "'/etc/hostname': " + outside},
      {"file resource from a host path",
       R"({"create": "KeldoSession", "as": "s"},
          {"call": "s.CreateFileResource", "args": ["", "bad.rzd", "a.css", "SourceFile='/etc/hostname'"], "error": 20029},)",
       "'/etc/hostname': " + outside},
      {"file resource missing",
       R"({"create": "KeldoSession", "as": "s"},
          {"call": "s.CreateFileResource", "args": ["", "bad.rzd", "b.css", "SourceFile='missing.css'"], "error": 20029},)",
       "'missing.css': " + notFound},
      {"HTML file missing", R"({"call": "all.AppendHTML", "args": ["File", "missing.html", ""], "error": 20029},)",
       "'missing.html': " + notFound},
      {"HTML file from a host path",
       R"({"call": "all.AppendHTML", "args": ["File", "/etc/hostname", ""], "error": 20029},)",
       "'/etc/hostname': " + outside},
      {"style sheet of the HTML import missing",
       R"({"call": "all.AppendHTML", "args": ["IN", "<p>x</p>", "UseStyleSheet='missing.css'"], "error": 20029},)",
       "'missing.css': the database holds no file resource or style sheet of that name"},
      {"package of the HTML import missing",
       R"({"call": "all.AppendHTML", "args": ["IN", "<p>x</p>", "Package='missing.zip'"], "error": 20029},)",
       "'missing.zip': " + notFound},
      {"package of the item's JSON update missing",
       R"({"call": "item.UpdateWithJSON", "args": ["NONE", "", "Package='missing.zip'"], "error": 20029},)",
       "'missing.zip': " + notFound},
      {"package of a JSON update missing",
       R"({"create": "KeldoSession", "as": "s"},
          {"call": "s.UpdateWithJSON", "args": ["", "bad.rzd", "NONE", "", "Package='missing.zip'"], "error": 20029},)",
       "'missing.zip': " + notFound},
      {"package of added documents missing",
       R"({"create": "KeldoSession", "as": "s"},
          {"call": "s.AddDocsWithJSON", "args": ["", "bad.rzd", "IN", "[]", "Package='missing.zip'"], "error": 20029},)",
       "'missing.zip': " + notFound},
      {"package of a view missing",
       R"({"create": "KeldoSession", "as": "s"},
          {"call": "s.AddViewWithJSON", "args": ["", "bad.rzd", "V", "IN", "{}", "Package='missing.zip'"], "error": 20029},)",
       "'missing.zip': " + notFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RunOnBody(c.step), 0) << err_.str() << out_.str();
    EXPECT_NE(out_.str().find("VORTA: File to import not found: " + c.reason), std::string::npos) << out_.str();
    EXPECT_EQ(Printed("Body: "), "kept");
  }
}

// Arguments a method refuses are named with the reason, and the body is
// left as it was.
TEST_F(BadInputTest, RefusedArgumentsSayWhy) {
  struct Case {
    std::string step;
    std::string message;
  };
  const Case cases[] = {
      {R"({"call": "all.AppendTable", "args": [0, 2], "error": 20017},)",
       "VORTA: Argument invalid in method: a table of 0 rows and 2 columns; a table holds 1 to 255 rows and 1 to 64 "
       "columns"},
      {R"({"call": "all.AppendTable", "args": [2, 65], "error": 20017},)",
       "VORTA: Argument invalid in method: a table of 2 rows and 65 columns; a table holds 1 to 255 rows and 1 to 64 "
       "columns"},
      {R"({"call": "all.AppendTable", "args": [-1, 2], "error": 20017},)",
       "VORTA: Argument invalid in method: a table of -1 rows and 2 columns; a table holds 1 to 255 rows and 1 to 64 "
       "columns"},
      {R"({"call": "all.ReplaceText", "args": ["", "neu"], "error": 20017},)",
       "VORTA: Argument invalid in method: the text to replace is empty"},
      {R"({"call": "all.ReplaceText", "args": [")" + std::string(70000, 'x') + R"(", "neu"], "error": 20017},)",
       "VORTA: Argument invalid in method: a text argument of 70000 bytes; at most 65535 are taken"},
      {R"({"call": "all.ZoomIn", "args": ["Tabelle 1"], "error": 20017},)",
       "VORTA: Argument invalid in method: 'Tabelle 1': does not name a part inside the chunk"},
      {R"({"call": "all.AppendRTItem", "args": ["", "bad.rzd", "Übersicht", "Body"], "error": 20014},)",
       "VORTA: Raziz C API error: 'bad.rzd': the NoteID 'Übersicht' is no note id"},
      {R"({"call": "all.AppendMimePart", "args": ["", "bad.rzd", "", "Body", ""], "error": 20014},)",
       "VORTA: Raziz C API error: 'bad.rzd': the NoteID '' is no note id"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(RunOnBody(c.step), 0) << err_.str() << out_.str();
    EXPECT_NE(out_.str().find(c.message + "\n"), std::string::npos) << out_.str();
    EXPECT_EQ(Printed("Body: "), "kept");
  }
}

// Text arguments whose bytes are no UTF-8 (a stray continuation byte, an
// overlong form, a surrogate, a cut character) are refused where the
// script hands them over, naming the member, the argument and the byte,
// before any member reads them as other characters; the body keeps its
// text and a well-formed text of every script goes through.
TEST_F(BadInputTest, TextArgumentsThatAreNoUtf8AreRefusedByArgument) {
  struct Case {
    std::string step;   // BAD for the text
    std::string named;  // member and argument
  };
  const Case cases[] = {
      {R"({"call": "item.DefineFont", "args": [BAD, "Swiss", "Variable"]})", "KeldoRTItem.DefineFont: argument 1"},
      {R"({"call": "item.SetHeader", "args": ["Kopf", "Bold 12pt", BAD]})", "KeldoRTItem.SetHeader: argument 3"},
      {R"({"call": "all.RegexReplace", "args": ["kept", BAD]})", "KeldoRTChunk.RegexReplace: argument 2"},
      {R"({"call": "item.UpdateWithJSON", "args": ["Inline", BAD, ""]})", "KeldoRTItem.UpdateWithJSON: argument 2"},
      {R"({"call": "all.AppendHotspot", "args": ["URL", BAD, "", "Link"]})", "KeldoRTChunk.AppendHotspot: argument 2"},
      {R"({"set": "all.Text", "value": BAD})", "KeldoRTChunk.Text"},
  };
  struct Bytes {
    std::string text;
    const char* byte;  // the first byte that begins no character, and where
  };
  const Bytes bytes[] = {
      {"Gr\xC3\xBC\xC3\x9F" "e \x80 x", "its byte 9 (0x80)"},        // a stray continuation byte
      {"{\"Subject\": \"\xC0\xAF\"}", "its byte 14 (0xC0)"},          // "/" written in two bytes
      {"\xE0\x80\xAF", "its byte 1 (0xE0)"},                          // the same in three
      {"\xED\xA0\x80 Ελληνικά", "its byte 1 (0xED)"},                 // a surrogate written as UTF-8
      {"Русский \xF0\x9F\x98", "its byte 16 (0xF0)"},                 // an emoji cut short
  };
  for (const Case& c : cases) {
    for (const Bytes& b : bytes) {
      SCOPED_TRACE(c.named + " " + b.byte);
      std::string step = c.step;
      step.replace(step.find("BAD"), 3, Quoted(b.text));
      EXPECT_EQ(RunOnBody(step + ","), 1) << out_.str();
      EXPECT_NE(err_.str().find(c.named), std::string::npos) << err_.str();
      EXPECT_NE(err_.str().find(std::string("the text is not valid UTF-8: ") + b.byte + " begins no character"),
                std::string::npos)
          << err_.str();
    }
  }
  // Well-formed texts of every script are taken as they are.
  EXPECT_EQ(RunOnBody(R"({"call": "all.AppendText", "args": [" Ελληνικά Русский 中文 العربية 😀 \uFFFD"]},)"), 0)
      << err_.str();
  EXPECT_EQ(Printed("Body: "), "kept Ελληνικά Русский 中文 العربية 😀 \xEF\xBF\xBD") << out_.str();
}

// A link whose address is longer than a link can hold (20 MB) keeps its
// text, and the import's log says why the link is not there.
TEST_F(BadInputTest, ALinkTooLongForALinkKeepsItsTextAndSaysWhy) {
  const std::string href = "https://example.org/" + std::string(20u << 20, 'a');
  const std::size_t logged = LogLines().size();
  ASSERT_EQ(RunOnBody(R"({"call": "all.AppendHTML", "args": ["Inline", "<p> vor <a href=')" + href +
                      R"('>Ελληνικά 中文 😀</a> nach</p>", ""]},)"),
            0)
      << err_.str();
  EXPECT_EQ(Printed("Body: "), "keptvor Ελληνικά 中文 😀 nach") << out_.str();
  std::string log;
  const std::vector<std::string> lines = LogLines();
  for (std::size_t i = logged; i < lines.size(); ++i) log += lines[i] + "\n";
  EXPECT_NE(log.find("a link's address of " + std::to_string(href.size()) + " bytes is longer than a link holds"),
            std::string::npos)
      << log.substr(0, 2000);
}

// A write to a read-only property of any class names the property.
TEST_F(BadInputTest, ReadOnlyPropertiesAreNamed) {
  ASSERT_EQ(RunOnBody(R"({"set": "item.IsConnected", "value": 0, "error": 20015},
      {"set": "all.Definition", "value": "Table 1", "error": 20015},
      {"create": "KeldoCollection", "as": "c"},
      {"set": "c.Count", "value": 3, "error": 20015},
      {"create": "KeldoSession", "as": "s"},
      {"set": "s.Version", "value": 1, "error": 20015},)"),
            0)
      << err_.str() << out_.str();
  for (const char* name : {"IsConnected", "Definition", "Count", "Version"})
    EXPECT_NE(out_.str().find("expected error 20015: VORTA: Read only property cannot be set: " + std::string(name) + "\n"),
              std::string::npos)
        << name << "\n" << out_.str();
  EXPECT_EQ(Printed("Body: "), "kept");
}

// A page's own link to a sheet that is not there is passed over, as pages
// often link sheets that were never installed; the sheet a script names
// (UseStyleSheet=) is read from the database.
TEST_F(BadInputTest, APagesMissingSheetIsPassedOverAndANamedOneIsRead) {
  const int rc = RunOnBody(R"(
      {"create": "KeldoSession", "as": "s"},
      {"call": "s.CreateFileResource", "args": ["", "bad.rzd", "site.css", "SourceFile='site.css'"]},
      {"call": "all.AppendHTML", "args": ["IN", "<link rel=stylesheet href='missing.css'><p>Grüße</p>", ""]},
      {"call": "all.AppendHTML", "args": ["IN", "<p>named</p>", "UseStyleSheet='site.css'"]},)");
  EXPECT_EQ(rc, 0) << err_.str() << out_.str();
  const std::string body = Printed("Body: ");
  EXPECT_NE(body.find("Grüße"), std::string::npos) << body;
  EXPECT_NE(body.find("named"), std::string::npos) << body;
}

TEST_F(BadInputTest, RelativeSourcesAreReadFromTheDataDirectory) {
  // The working directory holds another note.txt, which is not the one read.
  const fs::path previous = fs::current_path();
  fs::current_path(outside_);
  std::ofstream(outside_ / "note.txt") << "working directory\n";
  const int rc = RunOnBody(R"(
      {"call": "all.AppendFileAttachment", "args": ["note.txt", "note.txt"]},
      {"call": "item.DefineChunk", "args": ["File 1"], "as": "file"},
      {"get": "file.FileSize", "as": "size"},
      {"print": ["Size:", "$size"]},)");
  fs::current_path(previous);
  EXPECT_EQ(rc, 0) << err_.str() << out_.str();
  EXPECT_EQ(Printed("Size: "), std::to_string(ReadFile(data() / "note.txt").size())) << out_.str();
}

TEST_F(BadInputTest, DatabasesOutsideTheRootsAreNotCreated) {
  const fs::path db = outside_ / "x.rzd";
  EXPECT_EQ(Run("db.json", R"({"steps": [{"document": {"db": )" + Quoted(db.string()) + R"(, "create": true}, "as": "doc"}]})"),
            1);
  EXPECT_FALSE(fs::exists(db));
  EXPECT_NE(err_.str().find("x.rzd"), std::string::npos) << err_.str();
  // An absolute name inside the data directory is still a database there.
  const fs::path inside = data() / "in.rzd";
  EXPECT_EQ(Run("db.json", R"({"steps": [{"document": {"db": )" + Quoted(inside.string()) + R"(, "create": true}, "as": "doc"}]})"),
            0)
      << err_.str();
  EXPECT_TRUE(fs::exists(inside));
}

// AttachmentHandling='Disk' with a relative AttachmentDirectory: the
// directory and the file both lie in the data directory, where the page
// links them; nothing goes to the working directory.
TEST_F(BadInputTest, DiskAttachmentsOfAPageLieInTheDataDirectory) {
  const fs::path previous = fs::current_path();
  fs::current_path(outside_);
  const int rc = RunOnBody(R"(
      {"call": "all.AppendFileAttachment", "args": ["note.txt", "note.txt"]},
      {"call": "all.GenerateHTML", "args": ["", "HTML", "AttachmentHandling='Disk' AttachmentDirectory='att' AttachmentURLDirectory='att'"], "as": "html"},
      {"print": ["Page:", "$html"]},)");
  fs::current_path(previous);
  ASSERT_EQ(rc, 0) << err_.str() << out_.str();
  EXPECT_EQ(ReadFile(data() / "att" / "note.txt"), ReadFile(data() / "note.txt"));
  EXPECT_FALSE(fs::exists(outside_ / "att"));
  EXPECT_NE(out_.str().find("href=\"att/note.txt\""), std::string::npos) << out_.str();
}

// Values the stored form cannot hold, and indexes that name nothing, are
// refused with a script error; the body keeps what it had.
TEST_F(BadInputTest, LongValuesAndBadIndexesAreRefused) {
  const std::string big(65536, 'x');
  struct Case {
    const char* what;
    std::string steps;
  };
  const Case cases[] = {
      {"chunk text of an Everything chunk", R"({"set": "all.Text", "value": ")" + big + R"(", "error": 20017},)"},
      {"chunk text of a text chunk",
       R"({"call": "item.DefineChunk", "args": ["Text 1"], "as": "t"},
          {"set": "t.Text", "value": ")" + big + R"(", "error": 20017},)"},
      {"link text", R"({"call": "all.AppendLink", "args": [")" + big + R"(", "https://example.org/"], "error": 20017},)"},
      {"link pop-up text",
       R"({"call": "all.AppendLink", "args": ["x", "https://example.org/", "", "", ")" + big + R"("], "error": 20017},)"},
      {"section title", R"({"call": "all.MakeSection", "args": [")" + std::string(4081, 't') + R"("], "error": 20022},)"},
      {"negative new lines", R"({"call": "all.AppendNewLines", "args": [-5], "error": 20017},)"},
      {"negative tabs", R"({"call": "all.AppendTabs", "args": [-1], "error": 20017},)"},
      {"invalid regular expression", R"({"call": "all.RegexReplace", "args": ["(((", "y"], "error": 20017},)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RunOnBody(c.steps), 0) << err_.str() << out_.str().substr(0, 2000);
    EXPECT_EQ(Printed("Body: "), "kept");
  }
}

// A field the store cannot make fails the connect naming the field and why.
TEST_F(BadInputTest, AFieldNameTooLongIsNamed) {
  const std::string name(256, 'f');
  const std::string script = R"({"steps": [
    {"document": {"db": "long.rzd", "create": true, "items": {"Subject": "x"}}, "as": "doc"},
    {"create": "KeldoRTItem", "as": "item"},
    {"call": "item.ConnectBackend", "args": ["$doc", ")" + name + R"(", true]}]})";
  EXPECT_NE(Run("long-field.json", script), 0);
  EXPECT_NE(err_.str().find("'" + name + "': "), std::string::npos) << err_.str();
  EXPECT_NE(err_.str().find("too long"), std::string::npos) << err_.str();
}

// A save step takes a document variable; one holding any other value (a
// text read from the body, a number out of the handles' range) is refused
// with its name, never taken for a handle.
TEST_F(BadInputTest, SaveOfAValueThatIsNoDocumentIsRefused) {
  for (const char* text : {"1e99", "-1", "4294967296", "0.5", "abc"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Run("save.json", std::string(R"({"steps": [
      {"document": {"db": "bad.rzd", "create": true}, "as": "doc"},
      {"create": "KeldoRTItem", "as": "item"},
      {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
      {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
      {"call": "all.AppendText", "args": [")") + text + R"("]},
      {"get": "all.Text", "as": "value"},
      {"save": "value"}]})"),
              1);
    EXPECT_NE(err_.str().find("value is not a document of this script"), std::string::npos) << err_.str();
  }
}

// AppendRow answers True only with a new row: a row to copy that does not
// exist, and a table already at its 255 rows, are errors.
TEST_F(BadInputTest, AppendRowAddsARowOrFails) {
  struct Case {
    const char* what;
    int rows;
    std::string call;
    int rowsAfter;
  };
  const Case cases[] = {
      {"copy of row 1", 2, R"({"call": "t.AppendRow", "args": [true, 1], "as": "r"},)", 3},
      {"row to copy -1", 2, R"({"call": "t.AppendRow", "args": [true, -1], "error": 20017},)", 2},
      {"row to copy past the end", 2, R"({"call": "t.AppendRow", "args": [true, 9], "error": 20017},)", 2},
      {"table at 255 rows", 255, R"({"call": "t.AppendRow", "args": [false, 0, "a"], "error": 20022},)", 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int rc = RunOnBody(R"({"call": "all.AppendTable", "args": [)" + std::to_string(c.rows) + R"(, 2]},
        {"call": "item.DefineChunk", "args": ["Table 1"], "as": "t"},)" +
                             c.call + R"(
        {"call": "t.GetCount", "args": ["Row"], "as": "n"},
        {"print": ["Rows:", "$n"]},)");
    EXPECT_EQ(rc, 0) << err_.str() << out_.str().substr(0, 2000);
    EXPECT_EQ(Printed("Rows: "), std::to_string(c.rowsAfter));
  }
}

// A picture that cannot be written is an error naming the file.
TEST_F(BadInputTest, ExportGraphicToARefusedPathIsAnError) {
  // The attachment's icon is the picture.
  const int rc = RunOnBody(R"(
      {"call": "all.AppendFileAttachment", "args": ["note.txt", "note.txt"]},
      {"call": "item.DefineChunk", "args": ["Graphic 1"], "as": "g"},
      {"call": "g.ExportGraphic", "args": ["../x.gif"], "error": 20014},
      {"call": "g.ExportGraphic", "args": ["inside.gif"], "as": "name"},
      {"print": ["Written:", "$name"]},)");
  EXPECT_EQ(rc, 0) << err_.str() << out_.str();
  EXPECT_NE(out_.str().find("'../x.gif': File name lies outside the mapped directories"), std::string::npos)
      << out_.str();
  EXPECT_FALSE(fs::exists(dir_ / "x.gif"));
  EXPECT_EQ(Printed("Written: "), "inside.gif");
  EXPECT_TRUE(fs::exists(data() / "inside.gif"));
}

// A paragraph keeps 20 tab stops but types only the first 16: a list of up
// to 20 left stops past the 16th reads back as written, a typed one past it
// is refused by name and changes nothing (rather than taking the types of
// the first stops).
TEST_F(BadInputTest, TabStopsPastTheSixteenthReadBackOrAreRefused) {
  std::string sixteen;
  for (int i = 1; i <= 16; ++i) sixteen += (i == 2 ? "R" : "L") + std::to_string(i) + ";";
  struct Case {
    std::string tabs;
    std::string style;  // empty: refused, naming `stop`
    std::string stop;
  };
  const Case cases[] = {
      {sixteen + "L17;L18;L19;L20", "Tabs=\"L1.00;R2.00;L3.00", ""},
      {sixteen + "17;18", "Tabs=\"L1.00;R2.00;L3.00", ""},
      {sixteen + "C17;D18", "", "17"},
      {sixteen + "L17;L18;L19;R20", "", "20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tabs);
    const std::string append = c.style.empty()
                                   ? R"({"call": "all.AppendParagraph", "args": ["Tabs=')" + c.tabs + R"('"], "error": 20022},)"
                                   : R"({"call": "all.AppendParagraph", "args": ["Tabs=')" + c.tabs + R"('"]},)";
    ASSERT_EQ(RunOnBody(append + R"(
      {"call": "all.AppendText", "args": ["tabbed"]},
      {"call": "item.Save"},
      {"call": "item.DefineChunk", "args": ["Paragraph 2"], "as": "second"},
      {"get": "second.ParagraphStyle", "as": "style"},
      {"print": ["Style:", "$style"]},)"),
              0)
        << err_.str() << out_.str();
    const std::string style = Printed("Style: ");
    if (c.style.empty()) {
      EXPECT_NE(out_.str().find("'Tabs=': stop " + c.stop + " is not a left tab"), std::string::npos) << out_.str();
      EXPECT_EQ(style.find("Tabs="), std::string::npos) << style;
      continue;
    }
    EXPECT_NE(style.find(c.style), std::string::npos) << style;
    EXPECT_NE(style.find("L16.00;L17.00;L18.00"), std::string::npos) << style;
  }
  // A change of the paragraphs there are is refused the same way.
  ASSERT_EQ(RunOnBody(R"({"call": "all.ChangeParagraph", "args": ["Tabs=')" + sixteen + R"(C17'"], "error": 20022},)"), 0)
      << err_.str() << out_.str();
  EXPECT_NE(out_.str().find("'Tabs=': stop 17 is not a left tab"), std::string::npos) << out_.str();
  EXPECT_EQ(Printed("Body: "), "kept");
  // So is the paragraph style written as a property: it fails rather than
  // answer success and change nothing.
  ASSERT_EQ(RunOnBody(R"({"set": "all.ParagraphStyle", "value": "Tabs=')" + sixteen + R"(L17;D18'", "error": 20022},)"), 0)
      << err_.str() << out_.str();
  EXPECT_NE(out_.str().find("'Tabs=': stop 18 is not a left tab"), std::string::npos) << out_.str();
  EXPECT_EQ(Printed("Body: "), "kept");
}

// The host's own answers to the usual slips: a misspelt class or member
// names the nearest one, a note of a database that does not exist names the
// database and leaves no file, a data directory that is a file is refused.
TEST_F(BadInputTest, SlipsAreAnsweredWithTheNameMeant) {
  struct Case {
    std::string steps;
    std::string message;
  };
  const Case cases[] = {
      {R"({"create": "KeldoRTItm"})",
       "no class named KeldoRTItm (did you mean KeldoRTItem?); the classes: KeldoSession, KeldoRTItem, KeldoRTChunk, "
       "KeldoRTComparison, KeldoCollection"},
      {R"({"create": "KeldoRTItem", "as": "item"}, {"call": "item.ConectBackend"})",
       "KeldoRTItem has no method ConectBackend (did you mean ConnectBackend?)"},
      {R"({"create": "KeldoCollection", "as": "c"}, {"get": "c.Cuont"})",
       "KeldoCollection has no property Cuont (did you mean Count?)"},
      {R"({"document": {"db": "nosuch.rzd", "note": 16}, "as": "d"})",
       "cannot open nosuch.rzd: Database file does not exist (4161)"},
      {R"({"document": {"db": "bad.rzd", "create": true}, "as": "d"}, {"document": {"db": "bad.rzd", "note": 99999}})",
       "cannot open note 99999 of bad.rzd: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    EXPECT_EQ(Run("slip.json", R"({"steps": [)" + c.steps + "]}"), 1) << out_.str();
    EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
  }
  EXPECT_FALSE(fs::exists(data() / "nosuch.rzd"));

  std::ofstream(dir_ / "a-file") << "not a folder";
  options_.dataDir = (dir_ / "a-file").string();
  EXPECT_EQ(Run("slip.json", R"({"steps": [{"document": {"db": "x.rzd", "create": true}}]})"), 1);
  EXPECT_NE(err_.str().find("the data directory " + options_.dataDir + " is a file, not a folder"), std::string::npos)
      << err_.str();
}

}  // namespace
}  // namespace vorta
