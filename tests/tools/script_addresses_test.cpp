// HTML imported with links and sources that would run a script where a
// reader follows or loads them (javascript:, vbscript:, a data: page),
// written every way a browser still reads as one: the import keeps their
// text and no target, its log says how many it left out, and no export of
// the document (rendered page, HTML file, mail and web archive, EPUB,
// a collection's pages, mail and web archives) carries one; a plain link
// stays.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/platform_seams.h"
#include "tests/support/run_command.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

struct Address {
  const char* markup;  // as the page writes it (inside a JSON text)
  const char* text;    // what the reader sees of it
};

// Each link's text is its own, so that each is found again.
const Address kScripts[] = {
    {R"(<a href='javascript:alert(1)'>Σύνδεσμος</a>)", "Σύνδεσμος"},
    {R"(<a href='&#106;avascript:alert(2)'>Ссылка</a>)", "Ссылка"},
    {R"(<a href='&#x6A;ava&#x09;script&#58;alert(3)'>链接</a>)", "链接"},
    {R"(<a href='\u0001javascript:alert(4)'>رابط</a>)", "رابط"},
    {R"(<a href='java\nscript:alert(5)'>Verknüpfung 😀</a>)", "Verknüpfung 😀"},
    {R"(<a href='  JaVaScRiPt:alert(6)'>Großbuchstaben</a>)", "Großbuchstaben"},
    {R"(<a href='vbscript:msgbox(7)'>Βασικό</a>)", "Βασικό"},
    {R"(<a href='data:text/html;base64,PHNjcmlwdD5hbGVydCg4KTwvc2NyaXB0Pg=='>Данные</a>)", "Данные"},
    {R"(<img src='javascript:alert(9)' alt='Bild'> 图片)", "图片"},
    {R"(<a href='https://example.org/Ελλάδα'>Bleibt</a>)", "Bleibt"},
};
constexpr int kScriptCount = 9;

// The address as a browser reads its scheme: no ASCII controls or blanks,
// letters in lower case.
bool RunsAScript(const std::string& value) {
  std::string s;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value.compare(i, 2, "\\n") == 0 || value.compare(i, 2, "\\r") == 0) {
      ++i;
      continue;
    }
    const auto c = static_cast<unsigned char>(value[i]);
    if (c > 0x20 && c != 0x7F) s += static_cast<char>(std::tolower(c));
  }
  return s.rfind("javascript:", 0) == 0 || s.rfind("vbscript:", 0) == 0 || s.rfind("data:text/html", 0) == 0;
}

class ScriptAddressesTest : public HostRunTest {};

TEST_F(ScriptAddressesTest, AreLeftOutOfEveryExportWithTheirTextKept) {
  std::string page = "<html><body>";
  for (const Address& a : kScripts) page += std::string("<p>") + a.markup + "</p>";
  page += "</body></html>";
  fs::create_directories(dir_ / "data" / "out");
  const std::size_t logged = LogLines().size();
  const int rc = Run("links.json", R"({"steps": [
      {"document": {"db": "links.rzd", "create": true, "items": {"Form": "Memo", "Subject": "Verweise Αναφορές"}}, "as": "d"},
      {"create": "KeldoRTItem", "as": "item"},
      {"call": "item.ConnectBackend", "args": ["$d", "Body", true]},
      {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
      {"call": "all.AppendHTML", "args": ["Inline", ")" + page + R"(", ""]},
      {"call": "item.Save"}, {"save": "d"},
      {"call": "all.GenerateHTML", "args": ["", "HTML", ""], "as": "html"},
      {"print": ["BEGIN html"]}, {"print": ["$html"]}, {"print": ["END html"]},
      {"call": "item.ExportToHTML", "args": ["out/item.html", "HTML", ""]},
      {"call": "item.ConnectBackend", "args": ["$d", "Body", true]},
      {"call": "item.ExportToMime", "args": ["out/item.eml", "", "", ""]},
      {"call": "item.ConnectBackend", "args": ["$d", "Body", true]},
      {"call": "item.ExportToMime", "args": ["out/item.mht", "", "", ""]},
      {"call": "item.ConnectBackend", "args": ["$d", "Body", true]},
      {"call": "item.ExportToEPub", "args": ["out/item.epub", "", "", ""]},
      {"create": "KeldoCollection", "as": "c"},
      {"call": "c.AddByFormula", "args": ["", "links.rzd", "SELECT @All"]},
      {"call": "c.ExportToHTML", "args": ["out/c.html", "HTML", "IncludeTOC='Yes'"]},
      {"call": "c.ExportToMailArchive", "args": ["out/c.eml", "", "", ""]},
      {"call": "c.ExportToWebArchive", "args": ["out/c.mht", "", "", ""]},
      {"call": "c.ExportToEPub", "args": ["out/c.epub", ""]}]})");
  ASSERT_EQ(rc, 0) << err_.str();

  // The import's log names the count.
  std::string log;
  const std::vector<std::string> lines = LogLines();
  for (std::size_t i = logged; i < lines.size(); ++i) log += lines[i] + "\n";
  EXPECT_NE(log.find(std::to_string(kScriptCount) + " link or source address(es) that would run a script"),
            std::string::npos)
      << log;

  std::vector<std::string> files = {(dir_ / "rendered.html").string()};
  std::ofstream(files[0]) << Between("html");
  for (const auto& e : fs::recursive_directory_iterator(dir_ / "data" / "out"))
    if (e.is_regular_file()) files.push_back(e.path().string());
  std::string command = "/usr/bin/python3 " VORTA_TESTS_DIR "/page_addresses.py";
  for (const std::string& f : files) command += " " + Quoted(f);
  std::string read;
  ASSERT_EQ(test_support::RunCommand(command, &read), 0) << read;

  std::istringstream in(read);
  std::string kind, file, rest;
  std::map<std::string, std::string> texts;
  std::map<std::string, int> kept;
  int addresses = 0;
  while (in >> kind >> file && std::getline(in, rest)) {
    if (kind == "ADDR") {
      // The attribute's name, then its value.
      const std::string value = rest.substr(rest.find(' ', 1) + 1);
      EXPECT_FALSE(RunsAScript(value)) << file << ":" << rest;
      ++addresses;
      if (value.find("https://example.org/") != std::string::npos) ++kept[file.substr(0, file.find('!'))];
    } else if (kind == "TEXT") {
      texts[file.substr(0, file.find('!'))] += rest;
    }
  }
  // Every file that holds the document's body keeps every link's text,
  // and the plain link.
  int bodies = 0;
  for (const auto& [name, text] : texts) {
    if (text.find("Bleibt") == std::string::npos) continue;  // a table of contents, a cover
    ++bodies;
    for (const Address& a : kScripts) EXPECT_NE(text.find(a.text), std::string::npos) << name << ": " << a.text;
    EXPECT_GT(kept[name], 0) << name << " lost the plain link";
  }
  EXPECT_GE(bodies, 9) << read;
  EXPECT_GT(addresses, bodies) << read;
}

// A name a tag gives twice keeps its first value, as HTML reads it: the
// link leads where its first href says, whatever a later one says.
TEST_F(ScriptAddressesTest, ARepeatedAttributeKeepsItsFirstValue) {
  const int rc = Run("twice.json", R"({"steps": [
      {"document": {"db": "twice.rzd", "create": true}, "as": "d"},
      {"create": "KeldoRTItem", "as": "item"},
      {"call": "item.ConnectBackend", "args": ["$d", "Body", true]},
      {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
      {"call": "all.AppendHTML", "args": ["Inline", "<p><a href='https://example.org/erste' HREF='https://example.org/zweite' href='javascript:alert(1)' title='Ελληνικά' title='Русский'>中文 😀</a></p>", ""]},
      {"call": "all.GenerateHTML", "args": ["", "HTML", ""], "as": "html"},
      {"print": ["BEGIN html"]}, {"print": ["$html"]}, {"print": ["END html"]}]})");
  ASSERT_EQ(rc, 0) << err_.str();
  const std::string html = Between("html");
  EXPECT_NE(html.find("https://example.org/erste"), std::string::npos) << html;
  EXPECT_EQ(html.find("zweite"), std::string::npos) << html;
  EXPECT_EQ(html.find("javascript"), std::string::npos) << html;
  // The link's text, as the renderer writes characters beyond its set.
  EXPECT_NE(html.find("&#20013;&#25991; &#128512;"), std::string::npos) << html;
}

}  // namespace
}  // namespace vorta
