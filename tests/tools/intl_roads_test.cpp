// Texts in German, Greek, Russian, Chinese and Arabic, with combining marks
// and an emoji beyond the BMP, through the roads where text comes in or goes
// out beside the bodies: the item's and the collection's JSON (values over
// 64 KB too), a CSV export without a character set, paragraphs whose last
// character ends in the byte 0xA0 in UTF-8, page files in other character
// sets, text files imported with the text filter, EPUB titles, tables of
// contents and the sort of a collection. Every output is read back by its
// own reader (intl_roads_check.py) and every text must come back equal
// after NFC.
#include <gtest/gtest.h>
#include <unicode/ucol.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/run_command.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

// One text per script; the checks compare after NFC.
const std::vector<std::string>& Texts() {
  static const std::vector<std::string> texts = {
      "Grüße aus Köln – Straße",
      "Καλημέρα κόσμε",
      "Привет, мир",
      "你好，世界",
      "مرحبا بالعالم",
      "Cafe\u0301 Zoe\u0308 n\u0303",
      "Party 🎉 😀",
  };
  return texts;
}

// The texts as a JSON array, for the checker.
std::string TextsJson(const std::vector<std::string>& texts) {
  std::string out = "[";
  for (std::size_t i = 0; i < texts.size(); ++i) out += (i > 0 ? "," : "") + Quoted(texts[i]);
  return out + "]";
}

class IntlRoadsTest : public HostRunTest {
 protected:
  std::filesystem::path data() const { return dir_ / "data"; }

  // Documents of db, one a text, each with the text as its Subject.
  static std::string DocumentSteps(const std::string& db, const std::vector<std::string>& texts) {
    std::string steps;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const std::string name = "d" + std::to_string(i);
      steps += R"({"document": {"db": ")" + db + R"(", "create": true, "items": {"Form": "Memo", "Subject": )" +
               Quoted(texts[i]) + R"(}}, "as": ")" + name + R"("}, {"save": ")" + name + R"("},)";
    }
    return steps;
  }

  void WriteFile(const std::string& name, const std::string& text, const std::filesystem::path& folder = {}) const {
    std::ofstream((folder.empty() ? dir_ : folder) / name, std::ios::binary) << text;
  }

  // Runs the checker's `mode` over `folder` (the test's own by default).
  void Check(const std::string& mode, const std::filesystem::path& folder = {}) {
    std::string out;
    EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 " VORTA_TESTS_DIR "/intl_roads_check.py " + mode + " '" +
                                           (folder.empty() ? dir_ : folder).string() + "'",
                                       &out),
              0)
        << out;
  }
};

// GetJSON of each document's item and GenerateJSON of the collection give
// every Subject as it was stored, not its UTF-8 read as the platform's set.
TEST_F(IntlRoadsTest, JsonReadersGiveEveryTextBack) {
  const std::vector<std::string>& texts = Texts();
  std::string steps = DocumentSteps("json.rzd", texts) + R"({"create": "KeldoRTItem", "as": "item"},)";
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string n = std::to_string(i);
    steps += R"({"call": "item.ConnectBackend", "args": ["$d)" + n + R"(", "Body", true]},
      {"call": "item.GetJSON", "args": ["Subject", ""], "as": "j"},
      {"print": ["BEGIN item)" + n + R"("]}, {"print": ["$j"]}, {"print": ["END item)" + n + R"("]},)";
  }
  steps += R"({"create": "KeldoCollection", "as": "coll"},
    {"call": "coll.AddByFormula", "args": ["", "json.rzd", "SELECT @All"]},
    {"call": "coll.GenerateJSON", "args": ["Subject", ""], "as": "g"},
    {"print": ["BEGIN collection"]}, {"print": ["$g"]}, {"print": ["END collection"]})";
  ASSERT_EQ(Run("json.json", "{\"steps\": [" + steps + "]}"), 0) << err_.str() << out_.str();
  WriteFile("texts.json", TextsJson(texts));
  for (std::size_t i = 0; i < texts.size(); ++i)
    WriteFile("item" + std::to_string(i) + ".json", Between("item" + std::to_string(i)));
  WriteFile("collection.json", Between("collection"));
  Check("json");
}

// An attachment's chunk names its file as the script named it, in every
// script, not in the platform's own set.
TEST_F(IntlRoadsTest, AttachmentChunksNameTheirFilesAsGiven) {
  const std::vector<std::string>& texts = Texts();
  std::filesystem::create_directories(data());
  std::ofstream(data() / "source.txt", std::ios::binary) << "Inhalt\n";
  std::string steps = DocumentSteps("files.rzd", {"Files"}) + R"({"create": "KeldoRTItem", "as": "item"},
    {"call": "item.ConnectBackend", "args": ["$d0", "Body", true]},
    {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},)";
  for (const std::string& text : texts)
    steps += R"({"call": "all.AppendFileAttachment", "args": ["source.txt", )" + Quoted(text + ".txt") + R"(]},)";
  steps += R"({"call": "item.Save"},)";
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    steps += R"({"call": "item.DefineChunk", "args": ["File )" + n + R"("], "as": "f"},
      {"get": "f.FileName", "as": "name"}, {"print": ["BEGIN file)" + n + R"("]}, {"print": ["$name"]}, {"print": ["END file)" + n + R"("]},)";
  }
  steps.pop_back();
  ASSERT_EQ(Run("files.json", "{\"steps\": [" + steps + "]}"), 0) << err_.str() << out_.str();
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(Between("file" + std::to_string(i + 1)), texts[i] + ".txt");
}

// Without Charset= a CSV export is UTF-8, as every reader takes it; the
// attachment names of a CSV export by attachments are converted as the
// values beside them are.
TEST_F(IntlRoadsTest, CsvExportsAreUtf8) {
  const std::vector<std::string>& texts = Texts();
  std::filesystem::create_directories(data());
  std::ofstream(data() / "source.txt", std::ios::binary) << "Inhalt\n";
  std::string steps = DocumentSteps("csv.rzd", texts);
  steps += R"({"create": "KeldoRTItem", "as": "item"},
    {"call": "item.ConnectBackend", "args": ["$d0", "Body", true]},
    {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
    {"call": "all.AppendFileAttachment", "args": ["source.txt", )" + Quoted(texts[1] + " " + texts[3] + ".txt") +
           R"(]},
    {"call": "item.Save"}, {"save": "d0"},
    {"create": "KeldoCollection", "as": "coll"},
    {"call": "coll.AddByFormula", "args": ["", "csv.rzd", "SELECT @All"]},
    {"call": "coll.ExportToCSV", "args": ["plain.csv", "Subject", ""]},
    {"call": "coll.ExportToCSV", "args": ["attachments.csv", "Subject", "Charset=UTF-8 FieldTitles=Yes RepeatBy=attachments"]},
    {"call": "coll.ExportToCSV", "args": ["attachments-plain.csv", "Subject", "FieldTitles=Yes RepeatBy=attachments"]})";
  ASSERT_EQ(Run("csv.json", "{\"steps\": [" + steps + "]}"), 0) << err_.str() << out_.str();
  WriteFile("texts.json", TextsJson(texts), data());
  WriteFile("attachment.json", TextsJson({texts[1] + " " + texts[3] + ".txt"}), data());
  Check("csv", data());
}

// A paragraph, cell, list item or heading whose last character ends in the
// byte 0xA0 (à, 章, ℠, ठ, Ġ) keeps it; a trailing no-break space still goes.
TEST_F(IntlRoadsTest, LastCharactersOfBlocksStayWhole) {
  const std::vector<std::string> endings = {"voilà", "第一章", "Marke℠", "पाठ", "Ġ"};
  const std::string page = "<p>" + endings[0] + "</p><table><tr><td>" + endings[1] + "</td></tr></table><ul><li>" +
                           endings[2] + "</li></ul><h2>" + endings[3] + "</h2><p>" + endings[4] +
                           "&nbsp;</p><p>" + Texts()[4] + "\u00a0</p>";
  ASSERT_EQ(Run("endings.json", R"({"steps": [
    {"document": {"db": "endings.rzd", "create": true, "items": {"Subject": "Endings"}}, "as": "doc"},
    {"create": "KeldoRTItem", "as": "item"},
    {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
    {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
    {"call": "all.AppendHTML", "args": ["Inline", )" + Quoted(page) + R"(, ""]},
    {"call": "item.Save"},
    {"save": "doc", "as": "id"},
    {"document": {"db": "endings.rzd", "note": "$id"}, "as": "again"},
    {"create": "KeldoRTItem", "as": "reader"},
    {"call": "reader.ConnectBackend", "args": ["$again", "Body", false]},
    {"call": "reader.GetAsText", "as": "text"},
    {"print": ["BEGIN text"]}, {"print": ["$text"]}, {"print": ["END text"]}]})"),
            0)
      << err_.str() << out_.str();
  std::vector<std::string> wanted = endings;
  wanted.push_back(Texts()[4]);
  WriteFile("texts.json", TextsJson(wanted));
  WriteFile("blocks.txt", Between("text"));
  Check("blocks");
}

// Face names of a page's style sheet and style attributes in other scripts
// keep every letter: the face is added to the note's fonts whole and the
// rendering names it so.
TEST_F(IntlRoadsTest, FaceNamesKeepTheirLetters) {
  const std::vector<std::string> faces = {"Schrift Ü", "Γραμματοσειρά", "Шрифт Пример", "宋体", "خط عربي"};
  std::string sheet, body;
  for (std::size_t i = 0; i < faces.size(); ++i) {
    const std::string n = std::to_string(i);
    if (i + 1 < faces.size()) {
      sheet += ".f" + n + " { font-family: '" + faces[i] + "', serif } ";
      body += "<p><span class=\"f" + n + "\">Text " + faces[i] + "</span></p>";
    } else {
      body += "<p><span style=\"font-family: '" + faces[i] + "'\">Text " + faces[i] + "</span></p>";
    }
  }
  const std::string page = "<html><head><style>" + sheet + "</style></head><body>" + body + "</body></html>";
  ASSERT_EQ(Run("faces.json", R"({"steps": [
    {"document": {"db": "faces.rzd", "create": true, "items": {"Subject": "Faces"}}, "as": "doc"},
    {"create": "KeldoRTItem", "as": "item"},
    {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
    {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
    {"call": "all.AppendHTML", "args": ["Inline", )" + Quoted(page) + R"(, ""]},
    {"call": "item.Save"},
    {"save": "doc"},
    {"call": "item.ExportToHTML", "args": ["faces.html", "HTML", ""]}]})"),
            0)
      << err_.str() << out_.str();
  WriteFile("texts.json", TextsJson(faces), data());
  Check("faces", data());
}

// A UTF-8 text file imported with the text filter, as it is, with its
// mark and CR LF line ends, and as one long line the filter's LineLength=
// cuts into pieces: every character comes back, none cut in two, and each
// line of the file is a paragraph.
TEST_F(IntlRoadsTest, TextFilesReadAsUtf8) {
  std::string lines, marked = "\xEF\xBB\xBF", longLine;
  for (const std::string& text : Texts()) {
    lines += (lines.empty() ? "" : "\n") + text;
    marked += text + "\r\n";
    longLine += text + " ";
  }
  WriteFile("lines.txt", lines);
  WriteFile("marked.txt", marked);
  WriteFile("long.txt", longLine);
  std::string imports;
  for (const auto& [file, filter] : {std::pair{"lines.txt", "Keldo.txt"}, std::pair{"marked.txt", "Keldo.txt"},
                                     std::pair{"long.txt", "Keldo LineLength=7 .txt"}})
    imports += R"({"call": "all.AppendImportFile", "args": [)" + Quoted((dir_ / file).string()) + ", " +
               Quoted(filter) + "]},";
  ASSERT_EQ(Run("text-files.json", R"({"steps": [
    {"document": {"db": "texts.rzd", "create": true, "items": {"Subject": "Text files"}}, "as": "doc"},
    {"create": "KeldoRTItem", "as": "item"},
    {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
    {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
    )" + imports + R"(
    {"call": "item.Save"},
    {"save": "doc", "as": "id"},
    {"document": {"db": "texts.rzd", "note": "$id"}, "as": "again"},
    {"create": "KeldoRTItem", "as": "reader"},
    {"call": "reader.ConnectBackend", "args": ["$again", "Body", false]},
    {"call": "reader.GetAsText", "args": ["SpaceForParagraphs=Yes"], "as": "text"},
    {"print": ["BEGIN text"]}, {"print": ["$text"]}, {"print": ["END text"]}]})"),
            0)
      << err_.str() << out_.str();
  std::vector<std::string> wanted = Texts();
  for (int copy = 0; copy < 2; ++copy) wanted.insert(wanted.end(), Texts().begin(), Texts().end());
  WriteFile("texts.json", TextsJson(wanted));
  const std::string text = Between("text");
  WriteFile("blocks.txt", text);
  Check("blocks");
  // The files' lines, each a paragraph, read back with a space for each
  // break (two files meet in one paragraph).
  EXPECT_NE(text.find(Texts()[1] + " " + Texts()[2] + " " + Texts()[3]), std::string::npos) << text;
}

// A page file in another character set, imported through AppendHTML
// ("File", ...): its text is what html5lib reads from the same bytes (and
// the option's set, which html5lib takes as the transport's); UTF-16
// without a byte-order mark is known by its NUL bytes, as browsers know it. The checker
// writes each file from the page's UTF-8 (intl_roads_check.py encode).
struct FileCase {
  const char* name;
  const char* encoding;  // Python's codec
  bool bom;
  const char* meta;      // the set a meta element declares, or ""
  const char* charset;   // the Charset= option, or ""
  std::string text;
  // The set a browser sniffs from the bytes alone (UTF-16 by its NUL
  // pattern), which html5lib, which does not sniff it, is given as the
  // transport's; "" for the others.
  const char* sniffed = "";
};

std::vector<FileCase> FileCases() {
  const std::vector<std::string>& t = Texts();
  std::string all;
  for (const std::string& text : t) all += "<p>" + text + "</p>";
  const std::string russian = "<p>" + t[2] + "</p><p>Съешь же ещё этих мягких французских булок</p>";
  const std::string japanese = "<p>日本語のテキスト、漢字とかな</p><p>東京 - ｶﾀｶﾅ ＡＢＣ</p>";
  return {
      {"windows1251_meta", "cp1251", false, "windows-1251", "", russian},
      {"windows1251_option", "cp1251", false, "", "windows-1251", russian},
      {"shift_jis_meta", "shift_jis", false, "shift_jis", "", japanese},
      {"utf16le_bom", "utf-16-le", true, "", "", all},
      {"utf16be_bom", "utf-16-be", true, "", "", all},
      {"utf16le_option", "utf-16-le", false, "", "UTF-16LE", all},
      {"utf16be_option", "utf-16-be", false, "", "UTF-16BE", all},
      {"utf16le_sniffed", "utf-16-le", false, "", "", all, "UTF-16LE"},
      {"utf16be_sniffed", "utf-16-be", false, "", "", all, "UTF-16BE"},
      {"utf8_bom", "utf-8", true, "", "", all},
      {"utf8_malformed", "utf-8", false, "utf-8", "", "<p>vor [MALFORMED] nach " + t[0] + "</p>"},
  };
}

TEST_F(IntlRoadsTest, PageFilesInOtherSetsReadAsHtml5libReadsThem) {
  std::filesystem::create_directories(data());
  const std::vector<FileCase> cases = FileCases();
  std::string list = "[";
  std::string steps;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const FileCase& k = cases[i];
    const std::string meta = k.meta[0] != '\0' ? std::string("<meta charset=\"") + k.meta + "\">" : "";
    WriteFile(std::string(k.name) + ".utf8.html",
              "<!DOCTYPE html><html><head>" + meta + "<title>t</title></head><body>" + k.text + "</body></html>",
              data());
    list += std::string(i > 0 ? "," : "") + R"({"name": ")" + k.name + R"(", "encoding": ")" + k.encoding +
            R"(", "bom": )" + (k.bom ? "true" : "false") + R"(, "transport": ")" +
            (k.sniffed[0] != '\0' ? k.sniffed : k.charset) + R"("})";
    const std::string options = k.charset[0] != '\0' ? std::string("Charset='") + k.charset + "'" : "";
    const std::string n = std::to_string(i);
    steps += R"({"document": {"db": "files.rzd", "create": true, "items": {"Subject": "File"}}, "as": "doc)" + n +
             R"("}, {"create": "KeldoRTItem", "as": "item)" + n + R"("},
      {"call": "item)" + n + R"(.ConnectBackend", "args": ["$doc)" + n + R"(", "Body", true]},
      {"call": "item)" + n + R"(.DefineChunk", "args": ["Everything"], "as": "all)" + n + R"("},
      {"call": "all)" + n + R"(.AppendHTML", "args": ["File", )" + Quoted((data() / (std::string(k.name) + ".html")).string()) +
             ", " + Quoted(options) + R"(]},
      {"call": "item)" + n + R"(.GetAsText", "as": "text)" + n + R"("},
      {"print": ["BEGIN )" + k.name + R"("]}, {"print": ["$text)" + n + R"("]}, {"print": ["END )" + k.name + R"("]},)";
  }
  WriteFile("cases.json", list + "]", data());
  WriteFile("texts.json", "[]", data());
  Check("encode", data());
  steps.pop_back();
  ASSERT_EQ(Run("files.json", "{\"steps\": [" + steps + "]}"), 0) << err_.str() << out_.str();
  for (const FileCase& k : cases) WriteFile(std::string(k.name) + ".text.txt", Between(k.name), data());
  Check("html", data());
}

// EPUB titles from options and from the Subject, checked by epubcheck and
// read from the package document; the table of contents of a collection
// holds every title whole (a sort key counts characters).
TEST_F(IntlRoadsTest, TitlesKeepTheirCharacters) {
  const std::vector<std::string>& texts = Texts();
  const std::string title = "Grüße Γειά Привет 你好 مرحبا 🎉 e\u0301 – " + texts[6];
  const std::string option = texts[0] + " " + texts[3];
  const std::string creator = "Jürgen 王芳 Иванова";
  std::vector<std::string> titles = texts;
  titles.push_back(title);
  const std::string options = "dc:title='" + option + "' dc:creator='" + creator +
                              "' dc:description='" + texts[1] + "'";
  std::string steps = DocumentSteps("titles.rzd", titles) +
                      R"({"document": {"db": "one.rzd", "create": true, "items": {"Form": "Memo", "Subject": )" +
                      Quoted(title) + R"(}}, "as": "single"}, {"save": "single"},
    {"create": "KeldoRTItem", "as": "item"},
    {"call": "item.ConnectBackend", "args": ["$single", "Body", true]},
    {"call": "item.ExportToEPub", "args": ["item-subject.epub", "", "", ""]},
    {"call": "item.ConnectBackend", "args": ["$single", "Body", true]},
    {"call": "item.ExportToEPub", "args": ["item-option.epub", "", )" + Quoted(options) + R"(, ""]},
    {"create": "KeldoCollection", "as": "one"},
    {"call": "one.AddByFormula", "args": ["", "one.rzd", "SELECT @All"]},
    {"call": "one.ExportToEPub", "args": ["coll-subject.epub", "RenderWithForm='No'"]},
    {"call": "one.ExportToEPub", "args": ["coll-option.epub", )" + Quoted("RenderWithForm='No' " + options) + R"(]},
    {"create": "KeldoCollection", "as": "all"},
    {"call": "all.AddByFormula", "args": ["", "titles.rzd", "SELECT @All"]},
    {"call": "all.ExportToHTML", "args": ["toc.html", "HTML", "IncludeTOC='Yes' Title='Subject'"]})";
  ASSERT_EQ(Run("titles.json", "{\"steps\": [" + steps + "]}"), 0) << err_.str() << out_.str();
  WriteFile("texts.json", TextsJson(titles), data());
  WriteFile("epubs.json",
            R"({"item-subject.epub": )" + Quoted(title) + R"(, "item-option.epub": )" + Quoted(option) +
                R"(, "coll-subject.epub": )" + Quoted(title) + R"(, "coll-option.epub": )" + Quoted(option) +
                R"(, "creator": )" + Quoted(creator) + "}",
            data());
  Check("titles", data());
  for (const char* epub : {"item-subject.epub", "item-option.epub", "coll-subject.epub", "coll-option.epub"}) {
    std::string out;
    EXPECT_EQ(test_support::RunCommand(test_support::EpubCheckCommand((data() / epub).string()), &out), 0)
        << epub << "\n"
        << out;
  }
}

// A value over 64 KB comes whole through the item's GetJSON, the
// collection's GenerateJSON and GetFirstDoc, and a JSON file export.
TEST_F(IntlRoadsTest, LongValuesComeWhole) {
  std::string text;
  for (std::size_t i = 0; text.size() < 70 * 1024; ++i) text += Texts()[i % Texts().size()] + " " + std::to_string(i) + "; ";
  const std::string steps = DocumentSteps("long.rzd", {text}) + R"(
    {"create": "KeldoRTItem", "as": "item"},
    {"call": "item.ConnectBackend", "args": ["$d0", "Body", true]},
    {"call": "item.GetJSON", "args": ["Subject", ""], "as": "j"},
    {"print": ["BEGIN item"]}, {"print": ["$j"]}, {"print": ["END item"]},
    {"create": "KeldoCollection", "as": "coll"},
    {"call": "coll.AddByFormula", "args": ["", "long.rzd", "SELECT @All"]},
    {"call": "coll.GenerateJSON", "args": ["Subject", ""], "as": "g"},
    {"print": ["BEGIN generate"]}, {"print": ["$g"]}, {"print": ["END generate"]},
    {"call": "coll.GetFirstDoc", "args": ["Subject", ""], "as": "f"},
    {"print": ["BEGIN first"]}, {"print": ["$f"]}, {"print": ["END first"]},
    {"call": "coll.ExportToJSON", "args": ["long.json", "Subject", ""]})";
  ASSERT_EQ(Run("long.json", "{\"steps\": [" + steps + "]}"), 0) << err_.str();
  WriteFile("texts.json", "[]");
  WriteFile("long.txt", text);
  for (const char* name : {"item", "generate", "first"}) WriteFile(std::string("long-") + name + ".json", Between(name));
  std::filesystem::copy_file(data() / "long.json", dir_ / "long-file.json");
  Check("json");
}

// SortCollection orders Subjects beyond ASCII as the platform's collation
// (ICU's, root locale) orders them: "Äpfel" beside "Apfel", not before "A".
TEST_F(IntlRoadsTest, SortFollowsTheCollation) {
  const std::vector<std::string> subjects = {"Äpfel", "北京", "Ørsted", "Łódź", "Birnen", "Café Müller", "Apfelbaum",
                                             "Zoë", "Ελλάδα", "Москва", "مرحبا", "Zebra", "cafe", "Émile",
                                             "Ärger", "Oslo", "Lima", "Ende"};
  const std::string steps = DocumentSteps("sort.rzd", subjects) + R"(
    {"create": "KeldoCollection", "as": "coll"},
    {"call": "coll.AddByFormula", "args": ["", "sort.rzd", "SELECT @All"]},
    {"call": "coll.SortCollection", "args": ["Subject"]},
    {"call": "coll.GenerateJSON", "args": ["Subject", ""], "as": "g"},
    {"print": ["BEGIN sorted"]}, {"print": ["$g"]}, {"print": ["END sorted"]})";
  ASSERT_EQ(Run("sort.json", "{\"steps\": [" + steps + "]}"), 0) << err_.str() << out_.str();
  const std::string json = Between("sorted");
  std::vector<std::string> got = subjects;
  std::sort(got.begin(), got.end(), [&](const std::string& a, const std::string& b) {
    return json.find("\"" + a + "\"") < json.find("\"" + b + "\"");
  });
  for (const std::string& s : subjects) ASSERT_NE(json.find("\"" + s + "\""), std::string::npos) << s << "\n" << json;
  UErrorCode err = U_ZERO_ERROR;
  UCollator* collator = ucol_open("", &err);
  ASSERT_TRUE(U_SUCCESS(err)) << u_errorName(err);
  ucol_setStrength(collator, UCOL_SECONDARY);
  std::vector<std::string> wanted = subjects;
  std::stable_sort(wanted.begin(), wanted.end(), [&](const std::string& a, const std::string& b) {
    UErrorCode e = U_ZERO_ERROR;
    return ucol_strcollUTF8(collator, a.data(), static_cast<std::int32_t>(a.size()), b.data(),
                            static_cast<std::int32_t>(b.size()), &e) == UCOL_LESS;
  });
  ucol_close(collator);
  EXPECT_EQ(got, wanted);
}

}  // namespace
}  // namespace vorta
