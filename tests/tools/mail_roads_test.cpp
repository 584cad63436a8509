// Mail imported through the host as a user imports it, each message a
// small file written for the case: its files found as the attachments of
// the document with their names, also by the data export, every common
// character set read, a text that fits no set it names read as its page
// shows it, no control character on the page, each alternative chosen
// alike whatever follows it, the page and the message written out again
// whole, and messages nested deeply read or refused by their depth.
// What goes out is read back by Python's email and html5lib.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/run_command.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

constexpr char kGreek[] = "Ελληνικά";
constexpr char kRussian[] = "Русский";
constexpr char kChinese[] = "中文";
constexpr char kArabic[] = "عربي";
constexpr char kEmoji[] = "😀";

std::string Base64(const std::string& bytes) {
  static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) |
                       (i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) << 8 : 0) |
                       (i + 2 < bytes.size() ? static_cast<unsigned char>(bytes[i + 2]) : 0);
    out += table[(n >> 18) & 63];
    out += table[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? table[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? table[n & 63] : '=';
  }
  return out;
}

// Base64 text in lines of 76 characters, as mail programs write it.
std::string Lines(const std::string& text) {
  std::string out;
  for (std::size_t at = 0; at < text.size(); at += 76) out += text.substr(at, 76) + "\n";
  return out;
}

std::string Head(const std::string& subject, const std::string& more = "") {
  return "From: Ann Lee <ann@example.com>\nTo: Bob Brown <bob@example.com>\nSubject: " + subject +
         "\nDate: Tue, 15 Dec 2026 10:00:00 +0100\nMIME-Version: 1.0\n" + more;
}

class MailRoadsTest : public HostRunTest {
 protected:
  fs::path Data() const { return dir_ / "data"; }
  void Write(const std::string& name, const std::string& bytes) {
    fs::create_directories(Data());
    std::ofstream(Data() / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Data() / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // The steps that import NAME into a saved document and connect `r` to
  // its Body again, as a script reading its mail does.
  static std::string Imported(const std::string& name) {
    return R"({"document": {"db": "mail.rzd", "create": true, "items": {"Form": "Memo"}}, "as": "doc"},
      {"create": "KeldoRTItem", "as": "imp"},
      {"call": "imp.CreateMimeBackend", "args": ["$doc", "Body", true, ")" + name + R"("]},
      {"save": "doc", "as": "id"},
      {"document": {"db": "mail.rzd", "note": "$id"}, "as": "again"},
      {"create": "KeldoRTItem", "as": "r"},
      {"call": "r.ConnectBackend", "args": ["$again", "Body", false]},)";
  }
  int RunSteps(const std::string& steps) {
    std::string script = "{\"steps\": [" + steps;
    while (!script.empty() && (script.back() == ',' || script.back() == '\n' || script.back() == ' ')) script.pop_back();
    return Run("mail.json", script + "]}");
  }
  // The text GetAsText gives of the message, and that of the page
  // GenerateHTML gives, as html5lib reads it: its title on the first line.
  void TextAndPage(const std::string& name, std::string* text, std::string* page) {
    ASSERT_EQ(RunSteps(Imported(name) + R"(
      {"call": "r.GetAsText", "args": [""], "as": "text"},
      {"print": ["BEGIN text"]}, {"print": ["$text"]}, {"print": ["END text"]},
      {"call": "r.DefineChunk", "args": ["Everything"], "as": "all"},
      {"call": "all.GenerateHTML", "args": ["", "HTML", ""], "as": "html"},
      {"print": ["BEGIN html"]}, {"print": ["$html"]}, {"print": ["END html"]})"),
              0)
        << err_.str() << out_.str();
    *text = Between("text");
    Write("page.out.html", Between("html"));
    EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 " VORTA_MAIL_READ_CHECK " pagetext '" +
                                           (Data() / "page.out.html").string() + "'",
                                       page),
              0)
        << *page;
  }
  // Python's reading of a message the library sent out.
  std::string Sent(const std::string& name) const {
    std::string out;
    EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 " VORTA_MAIL_READ_CHECK " sent '" + (Data() / name).string() + "'",
                                       &out),
              0)
        << out;
    return out;
  }
};

// A message of three files: a CSV named in RFC 2231's form, sent as text
// lines, a text named by encoded words, and bytes named in raw UTF-8; each
// with its name and bytes (the line end before a boundary is the
// boundary's).
struct SentFile {
  std::string name;
  std::string bytes;
  bool lines;  // sent as it stands: its lines go out again ending in CR LF
};

std::vector<SentFile> ThreeFiles() {
  return {{std::string(kGreek) + ".csv", std::string("Menge;Preis\n") + kGreek + ";3", true},
          {std::string(kRussian) + ".txt", std::string(kRussian) + " " + kArabic + " " + kEmoji + "\n", false},
          {std::string(kChinese) + ".bin", std::string("\x00\x01\xFF\xFE", 4) + kChinese, false}};
}

// The size of a file as a message sent out again carries it.
std::size_t SentSize(const SentFile& f) {
  return f.bytes.size() + (f.lines ? static_cast<std::size_t>(std::count(f.bytes.begin(), f.bytes.end(), '\n')) : 0);
}

std::string ThreeFilesMessage() {
  const std::vector<SentFile> f = ThreeFiles();
  const std::string russian = "=?UTF-8?B?" + Base64(f[1].name) + "?=";
  return Head("Files", "Content-Type: multipart/mixed; boundary=\"mix\"\n\n") +
         "--mix\nContent-Type: text/plain; charset=utf-8\n\nThree files, " + kGreek + ".\n"
         "--mix\nContent-Type: text/csv; charset=utf-8\n"
         "Content-Disposition: attachment; filename*=UTF-8''%CE%95%CE%BB%CE%BB%CE%B7%CE%BD%CE%B9%CE%BA%CE%AC.csv\n\n" +
         f[0].bytes + "\n--mix\nContent-Type: text/plain; charset=utf-8; name=\"" + russian +
         "\"\nContent-Disposition: attachment; filename=\"" + russian + "\"\nContent-Transfer-Encoding: base64\n\n" +
         Base64(f[1].bytes) + "\n--mix\nContent-Type: application/octet-stream\nContent-Disposition: attachment; filename=\"" +
         f[2].name + "\"\nContent-Transfer-Encoding: base64\n\n" + Base64(f[2].bytes) + "\n--mix--\n";
}

// Each file part is an attachment of the document that a File chunk finds,
// named as the message names it (RFC 2231 and encoded words decoded), and
// the message sent out again carries the same files byte for byte.
TEST_F(MailRoadsTest, FilesAreTheDocumentsAttachments) {
  Write("files.eml", ThreeFilesMessage());
  std::string steps = Imported("files.eml");
  for (int i = 1; i <= 4; ++i) {
    const std::string n = std::to_string(i);
    steps += R"({"call": "r.DefineChunk", "args": ["File )" + n + R"("], "as": "f)" + n + R"("},
      {"get": "f)" + n + R"(.Exists", "as": "e)" + n + R"("}, {"get": "f)" + n + R"(.FileName", "as": "n)" + n + R"("},
      {"print": ["File )" + n + R"(:", "$e)" + n + R"(", "$n)" + n + R"("]},)";
  }
  steps += R"({"call": "r.ExportToMime", "args": ["out.eml", "", "", ""]})";
  ASSERT_EQ(RunSteps(steps), 0) << err_.str() << out_.str();
  EXPECT_EQ(Printed("File 1: "), std::string("True ") + kGreek + ".csv") << out_.str();
  EXPECT_EQ(Printed("File 2: "), std::string("True ") + kRussian + ".txt") << out_.str();
  EXPECT_EQ(Printed("File 3: "), std::string("True ") + kChinese + ".bin") << out_.str();
  EXPECT_EQ(Printed("File 4: ").substr(0, 5), "False") << out_.str();
  const std::string sent = Sent("out.eml");
  for (const SentFile& f : ThreeFiles())
    EXPECT_NE(sent.find("File\t" + f.name + "\t" + std::to_string(SentSize(f)) + "\t"), std::string::npos) << f.name << "\n"
                                                                                                      << sent;
  // The part headers go out as the message wrote them: Python finds in
  // them what it finds in the message (an encoded word in quotes, a raw
  // name), and nothing more.
  const std::string original = Sent("files.eml");
  EXPECT_EQ(sent.substr(sent.find("Defects\t")), original.substr(original.find("Defects\t"))) << sent;
}

// The data export by attachments gives a row per file of an imported
// mail, under the name the message gives it and with the digest of its
// bytes, and extracts each file beside the CSV byte for byte.
TEST_F(MailRoadsTest, FilesInTheDataExport) {
  Write("files.eml", ThreeFilesMessage());
  ASSERT_EQ(RunSteps(Imported("files.eml") + R"(
      {"create": "KeldoCollection", "as": "c"},
      {"call": "c.AddByFormula", "args": ["", "mail.rzd", "SELECT @All"], "as": "added"},
      {"call": "c.ExportToCSV", "args": ["files.csv", "Subject",
        "RepeatBy=attachments SkipExtracts=No IncludeHash=Yes FieldTitles=Yes"], "as": "exported"},
      {"print": ["Exported:", "$exported"]})"),
            0)
      << err_.str() << out_.str();
  EXPECT_EQ(Printed("Exported: "), "True") << out_.str();
  // Each row as Python's csv reads it: name, position, count, digest, UNID,
  // Subject; a name after the folder it was extracted to.
  std::string rows;
  ASSERT_EQ(test_support::RunCommand("/usr/bin/python3 -c \"import csv,sys\nfor r in csv.reader(open(sys.argv[1],newline='',"
                                     "encoding='utf-8-sig')): print('|'.join(r))\" '" + (Data() / "files.csv").string() + "'",
                                     &rows),
            0)
      << rows;
  for (const SentFile& f : ThreeFiles()) {
    SCOPED_TRACE(f.name);
    const std::size_t at = rows.find("\\" + f.name + "|");
    ASSERT_NE(at, std::string::npos) << rows;
    const std::size_t begin = rows.rfind('\n', at) + 1;
    const std::string folder = rows.substr(begin, at - begin);
    EXPECT_EQ(Read(folder + "/" + f.name), f.bytes);
    std::string md5;
    EXPECT_EQ(test_support::RunCommand("md5sum '" + (Data() / folder / f.name).string() + "' | cut -c1-32", &md5), 0);
    EXPECT_NE(rows.find("|3|" + md5.substr(0, 32) + "|" + folder + "|Files\n", at), std::string::npos) << rows;
  }
}

// The page of an imported mail is written as HTML and XHTML, with the
// message's text, and read by html5lib and xmllint.
TEST_F(MailRoadsTest, PageOfAnImportedMail) {
  Write("page.eml", Head("Page", "Content-Type: text/html; charset=utf-8\n\n") + "<p>" + kGreek + " " + kRussian + " " +
                        kChinese + " " + kArabic + " " + kEmoji + "</p>\n");
  ASSERT_EQ(RunSteps(Imported("page.eml") + R"(
      {"call": "r.ExportToHTML", "args": ["page.html", "HTML", "Doctype='<!DOCTYPE html>'"]},
      {"create": "KeldoRTItem", "as": "x"},
      {"call": "x.ConnectBackend", "args": ["$again", "Body", false]},
      {"call": "x.ExportToHTML", "args": ["page.xhtml", "XHTML", ""]})"),
            0)
      << err_.str() << out_.str();
  for (const char* file : {"page.html", "page.xhtml"}) {
    SCOPED_TRACE(file);
    ASSERT_TRUE(fs::exists(Data() / file));
    std::string page;
    EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 " VORTA_MAIL_READ_CHECK " pagetext '" + (Data() / file).string() + "'",
                                       &page),
              0)
        << page;
    for (const char* word : {kGreek, kRussian, kChinese, kArabic, kEmoji})
      EXPECT_NE(page.find(word), std::string::npos) << word << "\n" << page;
  }
  std::string out;
  EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 -c \"import html5lib,sys; html5lib.HTMLParser(strict=True)"
                                     ".parse(open(sys.argv[1],'rb').read().decode())\" '" + (Data() / "page.html").string() + "'",
                                     &out),
            0)
      << out;
  EXPECT_EQ(test_support::RunCommand("xmllint --noout --nonet '" + (Data() / "page.xhtml").string() + "'", &out), 0) << out;
}

// A picture of the message that its HTML shows by cid: is packed into the
// EPUB of the document, as large as mail pictures are, and epubcheck
// finds every entry the package lists.
TEST_F(MailRoadsTest, PictureOfAnImportedMailInItsEpub) {
  std::string png;
  fs::create_directories(Data());
  ASSERT_EQ(test_support::RunCommand("/usr/bin/python3 " VORTA_MAIL_READ_CHECK " png '" + (Data() / "bay.png").string() + "'",
                                     &png),
            0)
      << png;
  png = Read("bay.png");
  ASSERT_GT(png.size(), 65536u);
  Write("picture.eml", Head("Bild " + std::string(kGreek), "Content-Type: multipart/related; boundary=\"rel\"\n\n") +
                           "--rel\nContent-Type: text/html; charset=utf-8\n\n<p>" + kRussian + " " + kEmoji +
                           " <img src=\"cid:bay@example.com\" alt=\"bay\"></p>\n--rel\nContent-Type: image/png\n"
                           "Content-ID: <bay@example.com>\nContent-Transfer-Encoding: base64\n\n" + Lines(Base64(png)) + "--rel--\n");
  ASSERT_EQ(RunSteps(Imported("picture.eml") + R"({"call": "r.ExportToEPub", "args": ["mail.epub", "", "dc:title='Mail'", ""]})"),
            0)
      << err_.str() << out_.str();
  std::string out;
  EXPECT_EQ(test_support::RunCommand(test_support::EpubCheckCommand((Data() / "mail.epub").string()), &out), 0) << out;
  EXPECT_EQ(test_support::RunCommand("unzip -l '" + (Data() / "mail.epub").string() + "' | grep '\\.png$'", &out), 0)
      << out;
  EXPECT_NE(out.find(std::to_string(png.size())), std::string::npos) << out;
}

struct SetCase {
  const char* charset;
  const char* bytes;  // the text in that set
  const char* text;   // the same in UTF-8
};

// A body and a subject in each set real mail uses, also under names the
// set table lacks, read as its text.
TEST_F(MailRoadsTest, BodiesInTheSetsMailUses) {
  const std::vector<SetCase> cases = {
      {"ISO-8859-2", "Za\xBF\xF3\xB3\xE6 g\xEA\xB6l\xB1", "Zażółć gęślą"},
      {"ISO-8859-5", "\xC0\xE3\xE1\xE1\xDA\xD8\xD9", kRussian},
      {"ISO-8859-7", "\xC5\xEB\xEB\xE7\xED\xE9\xEA\xDC", kGreek},
      {"ISO-8859-15", "\xA4 \xBD\xBE", "€ œŸ"},
      {"KOI8-R", "\xF2\xD5\xD3\xD3\xCB\xC9\xCA", kRussian},
      {"Shift_JIS", "\x93\xFA\x96\x7B\x8C\xEA", "日本語"},
      {"CP932", "\x87\x40\x93\xFA\x96\x7B", "①日本"},
      {"EUC-JP", "\xC6\xFC\xCB\xDC\xB8\xEC", "日本語"},
      {"windows-874", "\xCA\xC7\xD1\xCA\xB4\xD5", "สวัสดี"},
      {"TIS-620", "\xCA\xC7\xD1\xCA\xB4\xD5", "สวัสดี"},
      {"ISO-2022-KR", "\x1B$)C\x0EGQ19>n\x0F", "한국어"},
      {"windows-1251", "\xD0\xF3\xF1\xF1\xEA\xE8\xE9", kRussian},
  };
  for (const SetCase& c : cases) {
    SCOPED_TRACE(c.charset);
    Write("set.eml", Head(std::string("=?") + c.charset + "?B?" + Base64(c.bytes) + "?=",
                          std::string("Content-Type: text/plain; charset=") + c.charset + "\nContent-Transfer-Encoding: 8bit\n\n") +
                         "Text: " + c.bytes + "\n");
    std::string text, page;
    TextAndPage("set.eml", &text, &page);
    EXPECT_NE(text.find(std::string("Text: ") + c.text), std::string::npos) << text;
    EXPECT_EQ(text.find("\xEF\xBF\xBD"), std::string::npos) << text;
    EXPECT_NE(page.find(c.text), std::string::npos) << page;
    // The subject is the page's title.
    EXPECT_EQ(page.substr(0, page.find('\n')), c.text) << page;
  }
}

// A text whose bytes fit no set its part names (none, US-ASCII, UTF-8
// broken by bytes of another set) reads as the page shows it: its
// characters, never references or replacement characters.
TEST_F(MailRoadsTest, TextThatFitsNoSetItNames) {
  struct Case {
    const char* header;
    const char* body;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"Content-Type: text/plain\n", "cr\xE8me br\xFBl\xE9" "e", "crème brûlée"},
      {"Content-Type: text/plain; charset=us-ascii\n", "cr\xE8me br\xFBl\xE9" "e \x80", "crème brûlée €"},
      {"Content-Type: text/plain; charset=utf-8\n", "br\xFBl\xE9" "e, Ελλ \xF0\x9F\x98\x80", "brûlée, Ελλ 😀"},
      {"Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: quoted-printable\n",
       "br=FBl=E9e, =CE=95=CE=BB=\n=CE=BB \xE9t\xE9", "brûlée, Ελλ été"},
      {"Content-Type: text/plain; charset=x-no-such-set\n", "cr\xE8me", "crème"},
      {"Content-Type: text/plain; charset=x-no-such-set\n", "\xCE\x95\xCE\xBB", "Ελ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    Write("odd.eml", Head("Odd bytes", c.header) + "\n" + c.body + "\n");
    std::string text, page;
    TextAndPage("odd.eml", &text, &page);
    EXPECT_NE(text.find(c.text), std::string::npos) << text;
    EXPECT_EQ(text.find('&'), std::string::npos) << text;
    EXPECT_EQ(text.find("\xEF\xBF\xBD"), std::string::npos) << text;
    EXPECT_NE(page.find(c.text), std::string::npos) << page;
  }
}

// No control character of a message reaches its page (HTML takes none,
// raw or as a reference): neither DEL in its text nor U+0085, which a
// byte of ISO-8859-1 gives, in its subject or its text. html5lib reads
// the page in strict mode.
TEST_F(MailRoadsTest, ControlCharactersStayOffThePage) {
  Write("controls.eml", Head("=?iso-8859-1?b?" + Base64("en local\x85)") + "?= " + kGreek,
                             "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: 8bit\n\n") +
                            "Zeile\x7F" + kRussian + " \xC2\x85" + kEmoji + "\n");
  ASSERT_EQ(RunSteps(Imported("controls.eml") + R"(
      {"call": "r.DefineChunk", "args": ["Everything"], "as": "all"},
      {"call": "all.GenerateHTML", "args": ["", "HTML", "Doctype='<!DOCTYPE html>'"], "as": "html"},
      {"print": ["BEGIN html"]}, {"print": ["$html"]}, {"print": ["END html"]})"),
            0)
      << err_.str() << out_.str();
  Write("controls.html", Between("html"));
  std::string out;
  EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 -c \"import html5lib,sys; html5lib.HTMLParser(strict=True)"
                                     ".parse(open(sys.argv[1],'rb').read().decode())\" '" +
                                         (Data() / "controls.html").string() + "'",
                                     &out),
            0)
      << out << Read("controls.html");
  std::string page;
  EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 " VORTA_MAIL_READ_CHECK " pagetext '" + (Data() / "controls.html").string() + "'",
                                     &page),
            0)
      << page;
  EXPECT_EQ(page.substr(0, page.find('\n')).find("en local"), 0u) << page;
  for (const char* word : {kGreek, kRussian, kEmoji}) EXPECT_NE(page.find(word), std::string::npos) << word << "\n" << page;
}

// The HTML alternative is shown whether a forwarded message follows or
// not; the forward's own text follows it.
TEST_F(MailRoadsTest, AlternativeChosenWhateverFollows) {
  const std::string alternative = std::string("Content-Type: multipart/alternative; boundary=\"alt\"\n\n") +
                                  "--alt\nContent-Type: text/plain; charset=utf-8\n\nPlain side only\n"
                                  "--alt\nContent-Type: text/html; charset=utf-8\n\n<html><head><title>t</title></head>"
                                  "<body><p>HTML side " + kGreek + "</p></body></html>\n--alt--\n";
  const std::string forward = std::string("Content-Type: message/rfc822\n\nFrom: carl@example.com\nSubject: Inner ") +
                              kChinese + "\nDate: Mon, 14 Dec 2026 09:30:00 +0100\nContent-Type: text/plain; charset=utf-8\n\n"
                              "Forwarded " + kRussian + "\n";
  for (const bool forwarded : {false, true}) {
    SCOPED_TRACE(forwarded ? "with a forward" : "alone");
    Write("alt.eml", Head("Alternatives", "Content-Type: multipart/mixed; boundary=\"mix\"\n\n") + "--mix\n" + alternative +
                         (forwarded ? "--mix\n" + forward : "") + "--mix--\n");
    std::string text, page;
    TextAndPage("alt.eml", &text, &page);
    EXPECT_NE(page.find(std::string("HTML side ") + kGreek), std::string::npos) << page;
    EXPECT_EQ(page.find("Plain side only"), std::string::npos) << page;
    EXPECT_EQ(page.find("Forwarded " + std::string(kRussian)) != std::string::npos, forwarded) << page;
    // The alternative's own head is no text of the message.
    EXPECT_EQ(page.find("\nt "), std::string::npos) << page;
  }
}

// An HTML part that names no set in its header is read in the set its
// <meta> names, as a browser reads the page.
TEST_F(MailRoadsTest, MetaCharsetOfAnHtmlPart) {
  for (const char* meta : {"<meta charset=\"windows-1251\">",
                           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=koi8-r\">"}) {
    SCOPED_TRACE(meta);
    const bool koi = std::string(meta).find("koi8") != std::string::npos;
    Write("meta.eml", Head("Meta", "Content-Type: text/html\nContent-Transfer-Encoding: 8bit\n\n") + "<html><head>" + meta +
                          "</head><body><p>" + (koi ? "\xF2\xD5\xD3\xD3\xCB\xC9\xCA" : "\xD0\xF3\xF1\xF1\xEA\xE8\xE9") +
                          "</p></body></html>\n");
    std::string text, page;
    TextAndPage("meta.eml", &text, &page);
    EXPECT_NE(text.find(kRussian), std::string::npos) << text;
    EXPECT_NE(page.find(kRussian), std::string::npos) << page;
  }
}

// The addresses of an imported mail go out whole, however long their
// line; past the line's limit the list ends at a whole address.
TEST_F(MailRoadsTest, AddressesGoOutWhole) {
  for (const int count : {12, 300}) {
    SCOPED_TRACE(count);
    std::string to, cc;
    for (int i = 0; i < count; ++i) {
      to += (i ? ",\n " : "") + std::string("=?UTF-8?B?") + Base64(std::string(kGreek) + " " + std::to_string(i)) +
            "?= <person" + std::to_string(i) + "@example.com>";
      cc += (i ? ", " : "") + std::string("\"") + kChinese + std::to_string(i) + "\" <copy" + std::to_string(i) + "@example.cn>";
    }
    Write("to.eml", "From: Ann Lee <ann@example.com>\nTo: " + to + "\nCc: " + cc +
                        "\nSubject: Many\nDate: Tue, 15 Dec 2026 10:00:00 +0100\nContent-Type: text/plain\n\nTo many.\n");
    ASSERT_EQ(RunSteps(Imported("to.eml") + R"({"call": "r.ExportToMime", "args": ["out.eml", "", "UseMailFields='Yes'", ""]})"), 0)
        << err_.str() << out_.str();
    const std::string sent = Sent("out.eml");
    int to_seen = 0, cc_seen = 0;
    for (int i = 0; i < count; ++i) {
      const std::string n = std::to_string(i);
      to_seen += sent.find("To\t" + std::string(kGreek) + " " + n + " <person" + n + "@example.com>\n") != std::string::npos;
      cc_seen += sent.find("Cc\t" + std::string(kChinese) + n + " <copy" + n + "@example.cn>\n") != std::string::npos;
    }
    std::size_t lines = 0;
    for (std::size_t at = 0; (at = sent.find("\nTo\t", at)) != std::string::npos; ++at) ++lines;
    lines += sent.starts_with("To\t");
    // Every address Python reads is one of the message's, whole.
    EXPECT_EQ(static_cast<std::size_t>(to_seen), lines) << sent;
    if (count == 12) {
      EXPECT_EQ(to_seen, count) << sent;
      EXPECT_EQ(cc_seen, count) << sent;
    } else {
      EXPECT_GT(to_seen, 20) << sent;
      EXPECT_GT(cc_seen, 20) << sent;
    }
    EXPECT_NE(sent.find("Defects\t0"), std::string::npos) << sent;
  }
}

// A message saved by a mail program begins with its envelope line, which
// is no header; an encoded word of the set "NONE" reads as ASCII.
TEST_F(MailRoadsTest, EnvelopeLineAndAWordOfNoSet) {
  Write("saved.eml", std::string("From ann@example.com Tue Dec 15 10:00:00 2026\n") +
                         Head("=?NONE?B?VEVTVA==?= " + std::string(kGreek),
                              "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: 8bit\n\n") +
                         "First line " + kArabic + "\n\nAnd the last " + kEmoji + "\n");
  std::string text, page;
  TextAndPage("saved.eml", &text, &page);
  EXPECT_EQ(page.substr(0, page.find('\n')), std::string("TEST ") + kGreek) << page;
  EXPECT_NE(text.find(std::string("First line ") + kArabic), std::string::npos) << text;
  EXPECT_NE(text.find(std::string("And the last ") + kEmoji), std::string::npos) << text;
  EXPECT_EQ(text.find("From ann@"), std::string::npos) << text;
}

// Multiparts and messages nested in each other are read to any depth up
// to 100 levels; a deeper message is refused with an error naming the
// depth, and never read as text made of its boundaries.
TEST_F(MailRoadsTest, DeeplyNestedMessages) {
  struct Case {
    int depth;
    bool messages;  // message/rfc822 inside each other, else multiparts
    bool read;
  };
  for (const Case& c : std::vector<Case>{{20, false, true}, {99, false, true}, {150, false, false},
                                         {60, true, true}, {2000, true, false}}) {
    SCOPED_TRACE(std::to_string(c.depth) + (c.messages ? " messages" : " multiparts"));
    std::string inner = std::string("Content-Type: text/plain; charset=utf-8\n\nTief ") + kGreek + "\n";
    for (int i = c.depth; i > 0; --i) {
      const std::string b = "n" + std::to_string(i);
      inner = c.messages ? "Content-Type: message/rfc822\n\nSubject: level " + std::to_string(i) + "\n" + inner
                         : "Content-Type: multipart/mixed; boundary=\"" + b + "\"\n\n--" + b + "\n" + inner + "--" + b + "--\n";
    }
    Write("deep.eml", "From: ann@example.com\nSubject: Deep\nMIME-Version: 1.0\n" + inner);
    const int rc = RunSteps(Imported("deep.eml") + R"(
      {"call": "r.GetAsText", "args": [""], "as": "text"},
      {"print": ["BEGIN text"]}, {"print": ["$text"]}, {"print": ["END text"]})");
    if (c.read) {
      ASSERT_EQ(rc, 0) << err_.str() << out_.str();
      const std::string text = Between("text");
      EXPECT_NE(text.find(std::string("Tief ") + kGreek), std::string::npos) << text.substr(0, 400);
      EXPECT_EQ(text.find("--n"), std::string::npos) << text.substr(0, 400);
    } else {
      EXPECT_NE(rc, 0) << out_.str();
      EXPECT_NE((err_.str() + out_.str()).find("deep.eml': Mail message nested deeper than 100 levels"), std::string::npos)
          << err_.str() << out_.str();
    }
  }
}

}  // namespace
}  // namespace vorta
