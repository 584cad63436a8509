// Every export and import entry of the script classes given names that
// leave the roots: one climbing out with "../", an absolute one outside,
// and a link in the data directory whose target outside is not there yet.
// Each call fails with a script error that names the file and the
// platform's reason, and nothing appears outside the roots; the same call
// with a plain name does its work; and while the folder of an export is
// swapped for a link to outside, nothing is written there. Beside them,
// the other failures of a file, a document id or a JSON text that used to
// pass in silence.
#include <cjson/cJSON.h>
#include <fcntl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/pictures.h"
#include "tests/support/platform_seams.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

constexpr char kOutside[] = "File name lies outside the mapped directories";
constexpr char kSubject[] = "Grüße Ελλάδα Москва 中文 عربي 😀";

void Replace(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

std::string Stem(const std::string& name) { return name.substr(0, name.rfind('.')); }

// An entry: its step with NAME for the quoted file name (RAW for the name
// inside an option text), the extension of its file, the script error it
// raises, and for imports the fixture file a plain call reads.
struct Entry {
  const char* what;
  const char* step;
  const char* extension;
  int error;
  const char* source = nullptr;
  bool perDocument = false;  // writes a file per document, named after the given one
};

constexpr int kApiError = 20014;
constexpr int kNotFound = 20029;

const Entry kEntries[] = {
    {"collection CSV", R"({"call": "c.ExportToCSV", "args": [NAME, "Subject", ""]})", "csv", kApiError},
    {"collection JSON", R"({"call": "c.ExportToJSON", "args": [NAME, "Subject", ""]})", "json", kApiError},
    {"collection XML", R"({"call": "c.ExportToXML", "args": [NAME, "Subject", ""]})", "xml", kApiError},
    {"collection view table", R"({"call": "c.ExportAsView", "args": [NAME, "HTML", "", "", ""]})", "html", kApiError},
    {"collection HTML", R"({"call": "c.ExportToHTML", "args": [NAME, "HTML", ""]})", "html", kApiError, nullptr, true},
    {"collection HTML with contents", R"({"call": "c.ExportToHTML", "args": [NAME, "HTML", "IncludeTOC='Yes'"]})",
     "html", kApiError},
    {"collection mail archive", R"({"call": "c.ExportToMailArchive", "args": [NAME, "", "", ""]})", "eml", kApiError,
     nullptr, true},
    {"collection web archive", R"({"call": "c.ExportToWebArchive", "args": [NAME, "", "", ""]})", "mht", kApiError,
     nullptr, true},
    {"collection EPUB", R"({"call": "c.ExportToEPub", "args": [NAME, ""]})", "epub", kApiError},
    {"item HTML", R"({"call": "item.ExportToHTML", "args": [NAME, "HTML", ""]})", "html", kApiError},
    {"item MIME", R"({"call": "item.ExportToMime", "args": [NAME, "", "", ""]})", "eml", kApiError},
    {"item EPUB", R"({"call": "item.ExportToEPub", "args": [NAME, "", "", ""]})", "epub", kApiError},
    {"item calendar", R"({"call": "item.ExportToICS", "args": [NAME, "", "", ""]})", "ics", kApiError},
    {"item CD file", R"({"call": "item.Export", "args": [NAME]})", "cd", kApiError},
    {"graphic", R"({"call": "g.ExportGraphic", "args": [NAME]})", "gif", kApiError},
    {"attachment", R"({"call": "all.AppendFileAttachment", "args": [NAME, "n.txt"]})", "txt", kNotFound, "note.txt"},
    {"graphic file", R"({"call": "all.AppendGraphic", "args": ["File", NAME, ""]})", "gif", kNotFound, "picture.gif"},
    {"import file", R"({"call": "all.AppendImportFile", "args": [NAME, ""]})", "cd", kNotFound, "body.cd"},
    {"mail file", R"({"call": "mail.CreateMimeBackend", "args": ["$d1", "MimeBody", true, NAME]})", "eml", kApiError,
     "mail.eml"},
    {"file resource source",
     R"({"call": "session.CreateFileResource", "args": ["", "roots.rzd", "r.css", "SourceFile='RAW'"]})", "css",
     kNotFound, "site.css"},
};

class FileRootsTest : public HostOutsideTest {
 protected:
  void SetUp() override {
    HostOutsideTest::SetUp();
    std::ofstream(data() / "note.txt") << "Anhang: " << kSubject << "\n";
    std::ofstream(data() / "site.css") << "body { color: navy; }\n";
    std::ofstream(data() / "mail.eml") << "From: a@example.org\r\nSubject: Hallo\r\nContent-Type: text/plain; "
                                          "charset=utf-8\r\n\r\nΓειά σου 😀\r\n";
    const test_support::Picture gif = test_support::DrawPicture(test_support::PictureKind::Gif89, 24, 16);
    std::ofstream(data() / "picture.gif", std::ios::binary)
        .write(reinterpret_cast<const char*>(gif.bytes.data()), static_cast<std::streamsize>(gif.bytes.size()));
  }
  void TearDown() override {
    EnvClearOverrides();
    HostOutsideTest::TearDown();
  }

  // A saved document with text in several scripts, an attachment and a
  // picture; an item on its Body with the Everything chunk and the picture's
  // chunk; a collection of it; then `steps`.
  int RunWith(const std::string& steps) {
    return Run("roots.json", std::string(R"({"steps": [
      {"document": {"db": "roots.rzd", "create": true, "items": {"Subject": ")") + kSubject + R"("}}, "as": "d1"},
      {"create": "KeldoRTItem", "as": "item"},
      {"call": "item.ConnectBackend", "args": ["$d1", "Body", true]},
      {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
      {"call": "all.AppendText", "args": [")" + kSubject + R"("]},
      {"call": "all.AppendFileAttachment", "args": ["note.txt", "note.txt"]},
      {"call": "all.AppendGraphic", "args": ["File", "picture.gif", ""]},
      {"call": "item.Save"},
      {"save": "d1"},
      {"call": "item.DefineChunk", "args": ["Graphic 1"], "as": "g"},
      {"call": "item.Export", "args": ["body.cd"]},
      {"create": "KeldoRTItem", "as": "mail"},
      {"create": "KeldoSession", "as": "session"},
      {"create": "KeldoCollection", "as": "c"},
      {"call": "c.AddByFormula", "args": ["", "roots.rzd", "SELECT @All"]},
      )" + steps + R"(,
      {"print": ["done"]}]})");
  }

  // Every file under `dir`, links left out.
  static int FilesUnder(const fs::path& dir) {
    int n = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir))
      if (!e.is_symlink() && e.is_regular_file()) ++n;
    return n;
  }
};

std::string StepFor(const Entry& e, const std::string& name, bool expectError) {
  std::string step = e.step;
  Replace(step, "NAME", Quoted(name));
  Replace(step, "RAW", Quoted(name).substr(1, Quoted(name).size() - 2));
  if (expectError) step.insert(step.size() - 1, R"(, "error": )" + std::to_string(e.error));
  return step;
}

TEST_F(FileRootsTest, EveryEntryRefusesNamesOutsideTheRootsAndSaysWhy) {
  for (const Entry& e : kEntries) {
    const std::string ext = std::string(".") + e.extension;
    // The link's own name is the file for entries that take the name as it
    // stands; those that name one file per document add to the name, so a
    // link to a folder that is not there leads them out.
    fs::create_symlink(outside_ / ("new" + ext), data() / ("new" + ext));
    fs::create_directory_symlink(outside_ / "door", data() / "door");
    const std::string names[] = {"../up" + ext, (outside_ / ("abs" + ext)).string(), "new" + ext, "door/new" + ext};
    const std::string prefix = e.error == kApiError ? "VORTA: Raziz C API error: '" : "VORTA: File to import not found: '";
    for (const std::string& name : names) {
      if (e.perDocument && name == "new" + ext) continue;
      SCOPED_TRACE(std::string(e.what) + " " + name);
      EXPECT_EQ(RunWith(StepFor(e, name, true)), 0) << err_.str() << out_.str();
      EXPECT_NE(out_.str().find(prefix + Stem(name)), std::string::npos) << out_.str();
      EXPECT_NE(out_.str().find(kOutside), std::string::npos) << out_.str();
      EXPECT_EQ(FilesUnder(outside_), 0);
      EXPECT_FALSE(fs::exists(dir_ / ("up" + ext)));
    }
    // The plain name works.
    SCOPED_TRACE(e.what);
    const std::string plain = e.source != nullptr ? e.source : "plain" + ext;
    EXPECT_EQ(RunWith(StepFor(e, plain, false)), 0) << err_.str() << out_.str();
    if (e.source == nullptr) {
      bool written = false;
      for (const auto& f : fs::directory_iterator(data()))
        written = written || (f.path().filename().string().rfind("plain", 0) == 0 && f.is_regular_file() &&
                              f.file_size() > 0);
      EXPECT_TRUE(written) << e.what;
    }
    fs::remove(data() / ("new" + ext));
    fs::remove(data() / "door");
  }
}

// While the output folder is swapped back and forth with a link to a
// folder outside the roots (the two names exchanged as fast as the system
// allows), each export of the table runs again and again, writing into
// that folder: it writes there or fails, and nothing appears outside.
TEST_F(FileRootsTest, NoExportWritesThroughAFolderSwappedForALink) {
  fs::create_directories(data() / "out");
  fs::create_directory_symlink(outside_, data() / "swap");
  const std::string out = (data() / "out").string(), swap = (data() / "swap").string();
  std::atomic<bool> stop{false};
  std::atomic<long> swaps{0};
  std::thread swapper([&] {
    while (!stop.load()) {
      if (renameat2(AT_FDCWD, out.c_str(), AT_FDCWD, swap.c_str(), RENAME_EXCHANGE) == 0) ++swaps;
    }
  });
  for (const Entry& e : kEntries) {
    if (e.source != nullptr) continue;
    const int before = FilesUnder(outside_);
    for (int i = 0; i < 6; ++i) RunWith(StepFor(e, "out/" + std::to_string(i) + kSubject + "." + e.extension, false));
    EXPECT_EQ(FilesUnder(outside_), before) << e.what << " wrote outside the roots";
  }
  stop = true;
  swapper.join();
  EXPECT_GT(swaps.load(), 0);
  for (const auto& f : fs::recursive_directory_iterator(outside_)) ADD_FAILURE() << "written outside: " << f.path();
  // The exports did write while the folders changed names: into the folder.
  EXPECT_GT(FilesUnder(fs::is_symlink(data() / "out") ? data() / "swap" : data() / "out"), 0);
}

// Every export given a name in folders that are not there yet makes them,
// inside the data directory, and writes its file there: one rule for all.
TEST_F(FileRootsTest, EveryExportMakesTheFoldersItsNameNames) {
  for (const Entry& e : kEntries) {
    if (e.source != nullptr) continue;  // an import reads a file that is there
    SCOPED_TRACE(e.what);
    const std::string folder = std::string("Νέα ") + e.extension + "/папка 中文 😀";
    ASSERT_EQ(RunWith(StepFor(e, folder + "/plain." + e.extension, false)), 0) << err_.str() << out_.str();
    bool written = false;
    if (fs::is_directory(data() / folder)) {
      for (const auto& f : fs::directory_iterator(data() / folder))
        written = written || (f.path().filename().string().rfind("plain", 0) == 0 && f.is_regular_file() &&
                              f.file_size() > 0);
    }
    EXPECT_TRUE(written) << out_.str();
  }
}

// The data exports refuse every kind of name the platform refuses, each
// with its own reason, instead of answering False in silence.
TEST_F(FileRootsTest, DataExportsGiveThePlatformsReason) {
  struct Name {
    std::string name;
    std::string reason;
  };
  const Name names[] = {
      {"..\\back", kOutside},
      {std::string(300, 'n'), "File name is too long"},
      {"q:\\drive", "No directory is mapped to that drive"},
  };
  for (const char* method : {"ExportToCSV", "ExportToJSON", "ExportToXML"}) {
    for (Name n : names) {
      n.name += std::string(".") + (method + 8);
      SCOPED_TRACE(std::string(method) + " " + n.name.substr(0, 20));
      const std::string step = R"({"call": "c.)" + std::string(method) + R"(", "args": [)" + Quoted(n.name) +
                               R"(, "Subject", ""], "error": 20014})";
      EXPECT_EQ(RunWith(step), 0) << err_.str() << out_.str();
      EXPECT_NE(out_.str().find("'" + n.name.substr(0, 20)), std::string::npos) << out_.str();
      EXPECT_NE(out_.str().find(n.reason), std::string::npos) << out_.str();
    }
  }
}

// A folder or file name holds at most 255 bytes, as the host's file names
// do: one byte more is refused as too long, by name, before the host is
// asked; a name of 255 bytes (Russian letters among them) is written.
TEST_F(FileRootsTest, ANamePartOverTheHostsLimitIsTooLong) {
  const std::string cyrillic = [] {
    std::string s;
    for (int i = 0; i < 124; ++i) s += "ж";  // two bytes each
    return s;
  }();
  struct Case {
    std::string name;
    bool written;
  };
  const Case cases[] = {
      {std::string(250, 'x') + ".html", true},
      {std::string(251, 'x') + ".html", false},
      {cyrillic + "ab.html", true},
      {cyrillic + "abc.html", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.substr(0, 12) + " of " + std::to_string(c.name.size()) + " bytes");
    const std::string step = R"({"call": "item.ExportToHTML", "args": [)" + Quoted(c.name) + R"(, "HTML", ""])" +
                             (c.written ? "" : R"(, "error": 20014)") + "}";
    ASSERT_EQ(RunWith(step), 0) << err_.str() << out_.str();
    if (c.written) continue;
    const std::string named = "'" + c.name + "': File name is too long";
    EXPECT_NE(out_.str().find(named), std::string::npos) << out_.str();
  }
}

// ExportToMailArchive and ExportToWebArchive of the item have no body: they
// fail naming the file rather than pass with nothing written.
TEST_F(FileRootsTest, ItemArchiveExportsSayTheyWriteNothing) {
  for (const char* method : {"ExportToMailArchive", "ExportToWebArchive"}) {
    SCOPED_TRACE(method);
    EXPECT_EQ(RunWith(R"({"call": "item.)" + std::string(method) + R"(", "args": ["arch.eml", "", "", ""], "error": 20030})"),
              0)
        << err_.str() << out_.str();
    EXPECT_NE(out_.str().find("'arch.eml': the item writes no archive itself"), std::string::npos) << out_.str();
    EXPECT_FALSE(fs::exists(data() / "arch.eml"));
  }
}

// A record naming a document that is not there, and a JSON text that breaks
// off, fail naming the id or the text; an empty array still adds nothing
// without an error, and a whole text adds its record.
TEST_F(FileRootsTest, JsonRecordsThatCannotBeUsedSayWhy) {
  struct Case {
    const char* what;
    std::string step;
    std::string said;  // empty: no error
  };
  const Case cases[] = {
      {"unknown id",
       R"({"call": "session.UpdateWithJSON", "args": ["", "roots.rzd", "Inline", "[{\"@unid\": \"0123456789ABCDEF0123456789ABCDEF\", \"Subject\": \"x\"}]", ""], "error": 20014})",
       "'@unid 0123456789ABCDEF0123456789ABCDEF': "},
      {"truncated records",
       R"({"call": "session.AddDocsWithJSON", "args": ["", "roots.rzd", "Inline", "[{\"Subject\": \"Grüße\"", ""], "error": 20014})",
       "'JSON': the text breaks off after its 22 bytes"},
      {"malformed records",
       R"({"call": "session.AddDocsWithJSON", "args": ["", "roots.rzd", "Inline", "[{\"Subject\" 1}]", ""], "error": 20014})",
       "'JSON': the text is malformed at byte 13"},
      {"no records",
       R"({"call": "session.AddDocsWithJSON", "args": ["", "roots.rzd", "Inline", "[]", ""], "as": "n"}, {"print": ["Added:", "$n"]})",
       ""},
      {"one record",
       R"({"call": "session.AddDocsWithJSON", "args": ["", "roots.rzd", "Inline", "[{\"Subject\": \"Москва 😀\"}]", ""], "as": "n"}, {"print": ["Added:", "$n"]})",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RunWith(c.step), 0) << err_.str() << out_.str();
    if (!c.said.empty()) {
      EXPECT_NE(out_.str().find("VORTA: Raziz C API error: " + c.said), std::string::npos) << out_.str();
    } else {
      EXPECT_EQ(out_.str().find("expected"), std::string::npos) << out_.str();
      EXPECT_EQ(Printed("Added: "), std::string(c.what) == "no records" ? "0" : "1");
    }
  }
}

// A JSON-RPC error says why besides the member: a file outside the setting's
// directory, and a document request with no document.
TEST_F(FileRootsTest, JsonRpcErrorsSayWhy) {
  EnvSetOverride("JsonRpcFileDirectory", data().string());
  std::ofstream(outside_ / "page.html") << "<p>Außen</p>";
  std::ofstream(data() / "page.html") << "<p>Innen Ελλάδα</p>";
  struct Case {
    std::string path;    // the document's database, empty for none
    std::string request;
    std::string message;  // empty: the request runs
  };
  const Case cases[] = {
      {"roots.rzd",
       R"({"jsonrpc":"2.0","method":"rtc.AppendHTML","params":["FILE",)" + Quoted((outside_ / "page.html").string()) +
           R"(],"id":1})",
       "Internal error while fulfilling JSON request: AppendHTML: '" + (outside_ / "page.html").string() +
           "': the file lies outside the directory of the setting JsonRpcFileDirectory"},
      {"roots.rzd",
       R"({"jsonrpc":"2.0","method":"rtc.AppendHTML","params":["FILE",)" + Quoted((data() / "page.html").string()) +
           R"(],"id":1})",
       ""},
      {"", R"({"jsonrpc":"2.0","method":"doc.ConnectRTItem","params":["Body"],"id":1})",
       "Internal error while fulfilling JSON request: ConnectRTItem: the request has no document"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    std::string request = c.request;
    const std::string step = R"({"save": "d1", "as": "id"},
      {"call": "session.JSONScript", "args": ["", )" + Quoted(c.path) + R"(, )" + (c.path.empty() ? "\"\"" : "\"$id\"") +
                             ", " + Quoted(request) + R"(, true], "as": "replies"},
      {"print": ["Replies:", "$replies"]})";
    ASSERT_EQ(RunWith(step), 0) << err_.str() << out_.str();
    const std::string replies = "[" + Printed("Replies: ") + "]";
    std::unique_ptr<cJSON, decltype(&cJSON_Delete)> parsed(cJSON_Parse(replies.c_str()), cJSON_Delete);
    ASSERT_NE(parsed, nullptr) << replies;
    const cJSON* error = cJSON_GetObjectItem(cJSON_GetArrayItem(parsed.get(), 0), "error");
    if (c.message.empty()) {
      EXPECT_EQ(error, nullptr) << replies;
    } else {
      ASSERT_NE(error, nullptr) << replies;
      EXPECT_EQ(cJSON_GetObjectItem(error, "code")->valueint, -32603);
      EXPECT_EQ(std::string(cJSON_GetObjectItem(error, "message")->valuestring), c.message);
    }
  }
}

}  // namespace
}  // namespace vorta
