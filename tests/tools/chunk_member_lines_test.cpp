// Members of the chunk run as their lines in docs/reference.md say, through
// the host: each does what its line says, and the line says it. Names, texts
// and addresses are Greek, Russian, Chinese and an emoji, and each comes back
// as it was given, from the member and from the HTML page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/pictures.h"
#include "tests/support/run_command.h"
#include "tests/tools/host_fixture.h"
#include "tools/reference.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

// Reads the printed lines back: "B64 <text>" decoded with Python's base64,
// "FILE <path>" described by file(1) (or "missing"), and the page between
// "BEGIN page" and "END page" parsed with html5lib strict, each link's
// address (unquoted; a document link's text, unless a line "HREFS" asks for
// its address and title), id, pop-up, table and cell title, cell class and
// picture address printed.
constexpr char kReader[] = R"(import os, subprocess, sys, base64, html5lib, urllib.parse
text = open(sys.argv[1], encoding='utf-8').read()
for line in text.splitlines():
    if line.startswith('B64 '):
        print('decoded:', base64.b64decode(line[4:]).decode('utf-8', 'replace'), end='')
    if line.startswith('FILE '):
        path = line[5:]
        print('file:', subprocess.run(['file', '-b', path], capture_output=True, text=True).stdout.strip()
              if os.path.exists(path) else 'missing')
if 'BEGIN page\n' in text:
    page = text.split('BEGIN page\n', 1)[1].split('\nEND page', 1)[0]
    doc = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(page)
    hrefs = 'HREFS' in text.splitlines()
    for a in doc.iter('a'):
        if a.get('href', '').endswith('?OpenDocument') and not hrefs:
            print('link:', ''.join(a.itertext()))
        elif a.get('href'):
            print('href:', urllib.parse.unquote(a.get('href')))
    for e in doc.iter():
        if e.get('id'):
            print('id:', e.get('id'))
        if e.tag in ('abbr', 'table', 'td') and e.get('title'):
            print('title:', e.get('title'))
        if hrefs and e.tag == 'a' and '?OpenDocument' in (e.get('href') or ''):
            print('document link title:', e.get('title'))
        if e.tag == 'td' and e.get('class'):
            print('class:', e.get('class'))
    for e in doc.iter('img'):
        print('img:', urllib.parse.unquote(e.get('src')))
)";

using ChunkMemberLinesTest = HostRunTest;

// The setup makes the files that several cases share and ends the test if one cannot be made, as
// the cases would then have nothing to compare with. The loop uses EXPECT, so one failing member
// does not hide the rest. A step with an "error" number is one that has to fail: the run still
// ends with 0, and the failure's message is in the output, where the cases look for it. A step
// reads an earlier value by "$" and the name that was given to it with "as".
TEST_F(ChunkMemberLinesTest, EachMemberDoesWhatItsLineSays) {
  // The shared files lie in dir_ itself, beside the data folder and not in it: the loop deletes
  // dir_ / "data" before each case, so a file kept there would be gone by the first one. The cases
  // attach this file under another name, such as "Отчёт.txt", so what FileName and
  // OriginalFileName answer can be told from the name on disk.
  const std::string file = (dir_ / "Αρχείο.txt").string();
  // The text is 25 bytes in UTF-8: 12 for the six Russian letters, 6 for the two Chinese signs, 4
  // for the emoji, 2 blanks and the line break. AttachmentMD5 expects that 25 as FileSize and
  // again as CompressedFileSize, and GetEncodedValue expects the text itself, so a change here has
  // to reach both cases. The stream is a temporary that closes at the end of the statement, so the
  // bytes are on disk when Python reads the file below.
  std::ofstream(file, std::ios::binary) << "Привет 北京 😀\n";
  // Several cases count on 40 by 30: GraphicRatio expects 40 / 30 as 1.3333, GraphicHeight expects
  // a width of 40 and, once the height is set to 0, the picture's own 30 again, and ExportGraphic
  // expects file(1) to say "40 x 30". The object has to live on after it is written out, because
  // the table takes the expected GraphicLen from picture.bytes.size().
  const test_support::Picture picture = test_support::DrawPicture(test_support::PictureKind::Png, 40, 30);
  // AppendResource and ResourceName paste this path into a step as it stands, inside
  // SourceFile='...', while the other cases pass it through Quoted. The path must therefore hold
  // no quote and no backslash: either would change how the JSON string or the option inside it is
  // read.
  const std::string png = (dir_ / "εικόνα.png").string();
  // write takes the length on its own, so the zero bytes inside a PNG do not cut the file short,
  // as they would in a C string. The casts only fit the stream's signature, which wants char
  // pointers and a signed count. The file then holds the same bytes as picture.bytes, so the
  // digest taken from the file and the length taken from the object speak of the same picture.
  std::ofstream(png, std::ios::binary)
      .write(reinterpret_cast<const char*>(picture.bytes.data()), static_cast<std::streamsize>(picture.bytes.size()));
  // What Python's md5 makes of the two files, as the digests should read.
  std::string fileDigest, pictureDigest;
  // The expected digest comes from Python, so the library is not compared with itself. The end=''
  // keeps the line break off, because the digest is put into the middle of an expected line:
  // "Attached: ", the digest, " 25 25 None". The path stands between single quotes in the command
  // and must hold none of its own. ASSERT ends the test here, since an empty digest would make
  // AttachmentMD5 fail for a reason that has nothing to do with that member.
  ASSERT_EQ(test_support::RunCommand("/usr/bin/python3 -c \"import hashlib,sys; print(hashlib.md5(open(sys.argv[1],'rb')"
                                     ".read()).hexdigest(), end='')\" '" + file + "'", &fileDigest), 0);
  // GraphicHeight reads GraphicMD5 and GraphicLen only after it has set several sizes. The match
  // with this digest therefore says two things: the picture went into the item byte for byte, and
  // setting its height or width does not touch the stored bytes.
  ASSERT_EQ(test_support::RunCommand("/usr/bin/python3 -c \"import hashlib,sys; print(hashlib.md5(open(sys.argv[1],'rb')"
                                     ".read()).hexdigest(), end='')\" '" + png + "'", &pictureDigest), 0);
  // A .CD file holding an embedded object whose file name is Russian,
  // Chinese and an emoji: the library's own export gives the name's bytes
  // in the platform's set (its one text run), Python writes the object's
  // record after it.
  const std::string cdFile = (dir_ / "объект.cd").string();
  {
    // The export gets the bare name "name.cd", and the file is picked up below from dir_ / "data":
    // a relative path ends up in the data folder. This block has to come before the loop, which
    // deletes that folder. The text set here is the name that the OLEFileName case expects back,
    // "Объект 北京 😀.doc", so the two change together. It has to be the item's only text, because
    // the script takes the first text record it finds as the name.
    ASSERT_EQ(Run("cd.json", R"({"steps": [
        {"document": {"db": "cd.rzd", "create": true, "items": {"Subject": "CD"}}, "as": "doc"},
        {"create": "KeldoRTItem", "as": "item"}, {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
        {"call": "item.SetAsText", "args": ["Объект 北京 😀.doc"]}, {"call": "item.Export", "args": ["name.cd"]}]})"),
              0) << err_.str();
    // The script lies in dir_ with the file it makes; only its input comes from the data folder.
    // Running it from a file also keeps its many single quotes out of the command line, where the
    // paths are put between such quotes. Inside the raw string below, a closing parenthesis right
    // before a double quote would end the text early, so the Python code keeps to single quotes.
    const std::string script = (dir_ / "ole.py").string();
    // Collects what the command prints. The script prints nothing of its own when it works, so
    // anything found here helps to explain a failure, and the assertion on the command shows it.
    std::string written;
    // Finds the first record that begins with the bytes 85 FF and reads its length n from the next
    // two, low byte first. n counts the 8 bytes before the text, so the name runs from at + 8 to
    // at + n. The new record is a head of 20 bytes and the name. Its length leaves out the pad
    // byte that makes the record even: a name of 21 bytes gives 41 and takes up 42. The word at 14
    // holds the name's length alone. What followed the text record is dropped. With no such
    // record, index raises and the command fails.
    std::ofstream(script) << R"(import struct, sys
d = open(sys.argv[1], 'rb').read()
at = d.index(b'\x85\xff')
n = struct.unpack_from('<H', d, at + 2)[0]
name = d[at + 8:at + n]
ole = bytearray(20) + name + b'\0' * (len(name) % 2)
struct.pack_into('<HH', ole, 0, 0xFFA7, 20 + len(name))
struct.pack_into('<H', ole, 14, len(name))
open(sys.argv[2], 'wb').write(d[:at + n] + b'\0' * (n % 2) + bytes(ole))
)";
    // The first path is the export to read, the second the file to write. The OLEFileName case
    // brings the result in with AppendImportFile and then attaches a plain file behind it. The
    // chunk over everything still answers with the object's name, although it covers the
    // attachment too, while the chunk over the attachment alone answers with nothing, which prints
    // as the empty pair of brackets at the end of that line.
    ASSERT_EQ(test_support::RunCommand("/usr/bin/python3 '" + script + "' '" + (dir_ / "data" / "name.cd").string() +
                                       "' '" + cdFile + "'", &written),
              0) << written;
  }
  // These steps open each case's run and give it three names: doc, item on the field Body, and
  // all, the chunk over everything. The text ends in a comma, so a case has to add at least one
  // step and must not begin with a comma. doc is not saved here; AppendMIMEPart saves it itself to
  // get a note id. Key documents go into the same lines.rzd, so the formulas and views pick them
  // by Form ("Key", "Page"), an item that doc is not given.
  const std::string body = R"js(
    {"document": {"db": "lines.rzd", "create": true, "items": {"Subject": "Ελλάδα"}}, "as": "doc"},
    {"create": "KeldoRTItem", "as": "item"},
    {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
    {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},)js";
  // A case pairs what the reference promises (said) with what a run shows (steps, and then once,
  // read and never). The cases are filled in by position, so a new field belongs at the end and
  // needs a default, or each of the cases below has to be changed.
  struct Case {
    // Used twice: to look up the member's line and to name the case when a check fails. The steps
    // often use further members: LinkURL also sets AnchorText and PopupText, and RegexReplace also
    // runs RegexKeywords, RegexLink and RegexPopup. Their results are checked in the same run, but
    // only the line of the member named here is compared with said.
    const char* member;
    // Looked for as a plain part of the line, so letters, quotes and punctuation have to be those
    // of the line, and a rewording there needs the same change here. The words should state what
    // the steps show. GetCount quotes "-1 for a word that names no kind": its steps ask a table of
    // 2 rows and 3 columns for "Cell" and get -1, while an empty kind gets 0. An empty text would
    // be found in any line and would check nothing.
    const char* said;                 // words of the member's line
    // Raw strings with the delimiter js, because steps hold a closing parenthesis right before a
    // quote, as in "@Command([FileSave])", which would end a raw string without one. Quoted brings
    // a path in together with its quotes, so none are written around it. Mind the numbers of text
    // runs: the first text a case appends is not "Text 1". UnformattedText reads its first,
    // "Москва ", as "Text 2", and ZoomIn reads its second, 北京, as "Text 3".
    std::string steps;                // after `body`
    // These are parts of the output, not whole lines: a message may be given only as far as it is
    // fixed, as in "'Нет.rzd': ", and a line break at the end pins the end of a printed line. The
    // count matters as much as the text. In EventRetShort2 the word "und" stands three times, but
    // the handler sets the value to 1 at the first, so "Acted on und" comes once. "Replacing
    // Москва" comes once too, from the call made after the value is back at 0.
    std::vector<std::string> once;    // each printed exactly once
    // The reader prints by kind, not strictly by place: decoded texts and file kinds first, then
    // the links, then ids, titles and classes in page order, and pictures last. So ChangeDoclinks
    // lists both addresses before both titles, and SetHTMLValue has the id, title and class of
    // Table 1 before the id of Table 3. A decoded text gets no line break from the reader; the one
    // GetEncodedValue expects is the last byte of the attached file. An empty text means that the
    // reader is not run.
    std::string read;                 // what the reader prints of the output
    // For things that must not happen. QueryExportNames sets a handler that would print "Named"
    // and answer with 北京.png. The event has to stay silent, so the word is listed here, and read
    // expects the page to show Body_0_8e.png instead. The default lets a case end after read.
    std::vector<std::string> never = {};  // printed nowhere
  };
  // The array comes after the setup because its cases take in the paths, both digests and the
  // picture's length. Two are hard to follow. In LinkMatching five keys give four answers: ΛΆΔΑ is
  // only the end of the word ΕΛΛΆΔΑ and does not count, while 北京市 does count inside 我爱北京市. In
  // GraphicHeight the numbers fit a 16-bit size with 1440 units to the inch: 65535 / 1440 is 45.5,
  // and 80 inches are 115200 units, which less 65536 leaves 49664, or 34.489 inches.
  const Case cases[] = {
      {"GetEncodedValue", "the file of its first attachment",
       R"js({"call": "all.AppendFileAttachment", "args": [)js" + Quoted(file) + R"js(, "Отчёт.txt"]},
          {"call": "item.DefineChunk", "args": ["File 1"], "as": "f"},
          {"call": "f.GetEncodedValue", "args": [0, "File", ""], "as": "encoded"}, {"print": ["B64", "$encoded"]})js",
       // The icon's picture was encoded in its place.
       {}, "decoded: Привет 北京 😀\n"},
      {"RenameAttachment", "the attached file keeps its name (FileName)",
       R"js({"call": "all.AppendFileAttachment", "args": [)js" + Quoted(file) + R"js(, "Отчёт 北京.txt"]},
          {"call": "item.DefineChunk", "args": ["File 1"], "as": "f"},
          {"call": "f.RenameAttachment", "args": ["Новое 😀.txt"]},
          {"get": "f.FileName"}, {"get": "f.OriginalFileName"})js",
       {"f.FileName = Отчёт 北京.txt\n", "f.OriginalFileName = Новое 😀.txt\n"}, ""},
      {"LinkURL", "The address of the link the chunk stands for",
       R"js({"call": "all.AppendText", "args": ["Москва "]},
          {"call": "all.AppendLink", "args": ["北京", "https://example.org/北京"]},
          {"call": "all.AppendAnchor", "args": ["start"]},
          {"call": "all.AppendHotspot", "args": ["Popup Text", "first", "", "Κείμενο"]},
          {"call": "item.DefineChunk", "args": ["URLLink 1"], "as": "link"}, {"get": "link.LinkURL"},
          {"set": "link.LinkURL", "value": "https://example.org/Ελλάδα"}, {"get": "link.LinkURL"},
          {"call": "item.DefineChunk", "args": ["Anchor 1"], "as": "anchor"},
          {"set": "anchor.AnchorText", "value": "κεφάλαιο"}, {"get": "anchor.AnchorText"},
          {"call": "item.DefineChunk", "args": ["Popup 1"], "as": "popup"},
          {"set": "popup.PopupText", "value": "Всплывающий 😀"}, {"get": "popup.PopupText"},
          {"call": "all.GenerateHTML", "args": ["", "HTML", "Doctype='<!DOCTYPE html>'"], "as": "page"},
          {"print": ["BEGIN page"]}, {"print": ["$page"]}, {"print": ["END page"]})js",
       // Read in the platform's set, they were bytes of another character.
       {"link.LinkURL = https://example.org/北京\n", "link.LinkURL = https://example.org/Ελλάδα\n",
        "anchor.AnchorText = κεφάλαιο\n", "popup.PopupText = Всплывающий 😀\n"},
       "href: https://example.org/Ελλάδα\nid: κεφάλαιο\ntitle: Всплывающий 😀\n"},
      {"ActionFormula", "The formula of the action hotspot",
       R"js({"call": "all.AppendHotspot", "args": ["Action", "@Command([FileSave])", "", "Δράση"]},
          {"call": "item.DefineChunk", "args": ["ActionHotspot 1"], "as": "action"},
          {"set": "action.ActionFormula", "value": "@SetField(\"Ελλάδα\"; \"北京 😀\")"}, {"get": "action.ActionFormula"})js",
       {"action.ActionFormula = @SetField(\"Ελλάδα\"; \"北京 😀\")\n"}, ""},
      {"RemoveFields", "whose names match FieldSpec (a wildcard",
       R"js({"call": "all.AppendText", "args": ["Поля: "]},
          {"call": "all.AppendField", "args": ["Имя", "Text", "Editable"]},
          {"call": "all.AppendField", "args": ["Όνομα", "Text", "Editable"]},
          {"call": "all.AppendField", "args": ["名字😀", "Text", "Editable"]},
          {"call": "all.AppendField", "args": ["Keep", "Text", "Editable"]},
          {"call": "all.RemoveFields", "args": ["ИМЯ"]}, {"call": "all.GetCount", "args": ["Field"], "as": "a"},
          {"call": "all.RemoveFields", "args": ["Όν*"]}, {"call": "all.GetCount", "args": ["Field"], "as": "b"},
          {"call": "all.RemoveFields", "args": ["名?😀"]}, {"call": "all.GetCount", "args": ["Field"], "as": "c"},
          {"print": ["Fields left:", "$a", "$b", "$c"]})js",
       // The pattern was compared in the platform's set with names kept in the script's: none matched.
       {"Fields left: 3 2 1\n"}, ""},
      {"FindNamedChunk", "or caption (a button's)",
       R"js({"call": "all.AppendTable", "args": [1, 1, "", "α"]},
          {"call": "all.AppendTable", "args": [1, 1, "TableHTMLID=zweite", "β"]},
          {"call": "all.AppendHotspot", "args": ["Button", "@Command([FileSave])", "", "Κουμπί ένα"]},
          {"call": "all.AppendHotspot", "args": ["Button", "@Command([FileSave])", "", "Второй"]},
          {"call": "all.FindNamedChunk", "args": [true, "Table", "zweite", "Exact"], "as": "table"},
          {"call": "all.FindNamedChunk", "args": [true, "Button", "ένα", "Ends"], "as": "first"},
          {"call": "all.FindNamedChunk", "args": [true, "Button", "Второй", "Exact"], "as": "second"},
          {"call": "all.FindNamedChunk", "args": [true, "Button", "nichts", "Exact"], "as": "none"},
          {"get": "table.Definition", "as": "t"}, {"get": "first.Definition", "as": "b1"},
          {"get": "second.Definition", "as": "b2"}, {"get": "first.ButtonText", "as": "caption"},
          {"print": ["Found:", "$t", "|", "$b1", "|", "$b2", "|", "$caption", "|", "$none"]})js",
       // A caption of an odd length was read with its pad byte.
       {"Found: Table 2 | Button 1 | Button 2 | Κουμπί ένα | Nothing\n"}, ""},
      {"SetHTMLValue", "fails with error 20020 naming the chunk on a table whose TableProperties",
       R"js({"call": "all.AppendTable", "args": [1, 2, "TableHTMLID='Πίνακας' TableHTMLTitle='Τίτλος 北京'", "α", "β"]},
          {"call": "all.AppendTable", "args": [1, 1, "", "γ"]},
          {"call": "all.AppendTable", "args": [1, 1, "BorderStyle=SOLID BorderThickness=1", "δ"]},
          {"call": "item.DefineChunk", "args": ["Table 3"], "as": "bordered"},
          {"call": "bordered.SetHTMLValue", "args": ["ID", "Τρίτος 北京", "Table"]},
          {"call": "item.DefineChunk", "args": ["Table 1"], "as": "table"},
          {"call": "table.SetHTMLValue", "args": ["Title", "Заголовок 😀", "Table"]},
          {"call": "item.DefineChunk", "args": ["Table 1; Row 1; Column 2"], "as": "cell"},
          {"call": "cell.SetHTMLValue", "args": ["Class", "κελί 😀", "Cell"]},
          {"call": "table.GetHTMLValue", "args": ["ID", "Table"], "as": "id"},
          {"call": "table.GetHTMLValue", "args": ["Title", "Table"], "as": "title"},
          {"call": "table.GetHTMLValue", "args": ["Class", ""], "as": "last"},
          {"call": "table.GetTargetProperties", "args": ["Table", "TableHTMLId"], "as": "property"},
          {"call": "all.FindNamedChunk", "args": [true, "Table", "Πίνακας", "Exact"], "as": "found"},
          {"get": "found.Definition", "as": "named"},
          {"call": "all.FindNamedChunk", "args": [true, "Table", "Τρίτος 北京", "Exact"], "as": "third"},
          {"get": "third.Definition", "as": "border"},
          {"print": ["Values:", "$id", "|", "$title", "|", "$last", "|", "$property", "|", "$named", "|", "$border"]},
          {"call": "item.DefineChunk", "args": ["Table 2"], "as": "plain"},
          {"call": "plain.SetHTMLValue", "args": ["ID", "δεύτερος", "Table"], "error": 20020},
          {"call": "all.GenerateHTML", "args": ["", "HTML", "Doctype='<!DOCTYPE html>'"], "as": "page"},
          {"print": ["BEGIN page"]}, {"print": ["$page"]}, {"print": ["END page"]})js",
       // Stored as the script's bytes, read as the platform's: the page
       // showed other characters and FindNamedChunk found nothing; the
       // table's ID read as the empty one of its cell's record; a change
       // of a table's value put a second record before the table's own,
       // and the plain table answered as if set.
       {"Values: Πίνακας | Заголовок 😀 | κελί 😀 | Πίνακας | Table 1 | Table 3\n",
        "'Table 2': SetHTMLValue: the table has no place for a table attribute"},
       "id: Πίνακας\ntitle: Заголовок 😀\nclass: κελί 😀\nid: Τρίτος 北京\n"},
      {"LanguageTag", "Setting it fails with error 20030 naming the chunk",
       R"js({"call": "all.AppendText", "args": ["Καλημέρα 北京 😀"]},
          {"set": "all.LanguageTag", "value": "el", "error": 20030},
          {"set": "all.LanguageStyle", "value": "Ελληνικά", "error": 20030},
          {"call": "all.ChangeLanguage", "args": ["el", "Ελληνικά"], "error": 20030},
          {"get": "all.LanguageTag", "as": "tag"}, {"get": "all.LanguageStyle", "as": "style"},
          {"call": "all.GetText", "args": [""], "as": "text"},
          {"print": ["Language:", "[", "$tag", "$style", "]", "$text"]})js",
       // The writes answered as if done; ChangeLanguage named no reason.
       {"'Everything': LanguageTag: the library keeps no language with the text it writes",
        "'Everything': LanguageStyle: the library keeps no language with the text it writes",
        "'Everything': ChangeLanguage: the library keeps no language with the text it writes",
        "Language: [   ] Καλημέρα 北京 😀\n"},
       ""},
      {"InsertRow", "on a whole table it fails with error 20020",
       R"js({"call": "all.AppendTable", "args": [1, 2, "", "α", "β"]},
          {"call": "item.DefineChunk", "args": ["Table 1"], "as": "table"},
          {"call": "table.InsertRow", "args": [false, 0, "Москва"], "error": 20020},
          {"call": "item.DefineChunk", "args": ["Table 1; Row 1"], "as": "row"},
          {"call": "row.InsertRow", "args": [false, 0, "北京 😀", "Ελλάδα"], "as": "done"},
          {"call": "table.GetCount", "args": ["Row"], "as": "rows"},
          {"call": "table.GetText", "args": ["Row 1; Column 2"], "as": "top"},
          {"print": ["Inserted:", "$done", "$rows", "$top"]})js",
       // The whole table's insert answered True and added nothing.
       {"'Table 1': a row is inserted before the chunk's row", "Inserted: True 2 Ελλάδα\n"}, ""},
      {"ExtractOLEFile", "Fails with error 20030 naming Pathname",
       R"js({"call": "all.AppendFileAttachment", "args": [)js" + Quoted(file) + R"js(, "Отчёт.txt"]},
          {"call": "item.DefineChunk", "args": ["File 1"], "as": "f"}, {"get": "f.FileName"},
          {"call": "f.ExtractOLEFile", "args": ["Ausgabe/объект.bin"], "error": 20030})js",
       // It answered the file name the read before had left, and succeeded.
       {"'Ausgabe/объект.bin': no embedded object"}, ""},
      {"UnformattedText", "The text of every run of the chunk joined",
       R"js({"call": "all.AppendText", "args": ["Москва "]},
          {"call": "all.AppendText", "args": ["北京 😀", "Bold"]},
          {"call": "all.AppendTabs", "args": [1]},
          {"call": "all.AppendText", "args": ["Ελλάδα"]},
          {"get": "all.UnformattedText", "as": "u"}, {"call": "all.GetUnformattedText", "args": [""], "as": "g"},
          {"call": "item.DefineChunk", "args": ["Text 2"], "as": "run"}, {"get": "run.Text", "as": "first"},
          {"print": ["Joined:", "$u", "|", "$g", "|", "$first"]})js",
       {"Joined: Москва 北京 😀\tΕλλάδα | Москва 北京 😀\tΕλλάδα | Москва \n"}, ""},
      {"GetCount", "-1 for a word that names no kind",
       R"js({"call": "all.AppendText", "args": ["Москва"]},
          {"call": "all.AppendTable", "args": [2, 3, "", "α", "β", "γ"]},
          {"call": "item.DefineChunk", "args": ["Table 1"], "as": "table"},
          {"call": "table.GetCount", "args": ["Row"], "as": "rows"}, {"call": "table.GetCount", "args": ["Column"], "as": "columns"},
          {"call": "table.GetCount", "args": ["Cell"], "as": "cells"}, {"call": "table.GetCount", "args": [""], "as": "none"},
          {"print": ["Counts:", "$rows", "$columns", "$cells", "$none"]})js",
       {"Counts: 2 3 -1 0\n"}, ""},
      {"GetPreviousTarget", "When there is none the chunk names nothing (Exists False)",
       R"js({"call": "all.AppendText", "args": ["Москва"]},
          {"call": "all.AppendText", "args": ["北京", "Bold"]},
          {"call": "item.DefineChunk", "args": ["Text 1"], "as": "run"},
          {"call": "run.GetPreviousTarget", "as": "before"}, {"get": "run.Exists", "as": "exists"},
          {"call": "run.GetNextTarget", "as": "back"}, {"call": "run.GetLastTarget", "as": "last"},
          {"get": "run.Definition", "as": "at"}, {"get": "run.Text", "as": "text"},
          {"print": ["Moved:", "$before", "$exists", "$back", "$last", "$at", "$text"]})js",
       {"Moved: False False True True Text 3 北京\n"}, ""},
      {"ZoomIn", "Definition then reads the two joined",
       R"js({"call": "all.AppendText", "args": ["Москва"]},
          {"call": "all.AppendText", "args": ["北京", "Bold"]},
          {"call": "all.ZoomIn", "args": ["Text 3"]}, {"get": "all.Definition", "as": "zoomed"},
          {"get": "all.UnzoomedDefinition", "as": "before"}, {"get": "all.Text", "as": "text"},
          {"call": "all.ZoomIn", "args": ["Nonsense 1"], "error": 20017},
          {"call": "all.ZoomOut"}, {"get": "all.Definition", "as": "out"},
          {"print": ["Zoom:", "$zoomed", "|", "$before", "|", "$text", "|", "$out"]})js",
       {"Zoom: Everything; Text 3 | Everything | 北京 | Everything\n"}, ""},
      {"DefineChunk", "Fails with error 20030 naming the member",
       R"js({"call": "all.DefineChunk", "args": ["$item", "Text 1"], "error": 20030})js",
       {"KeldoRTChunk.DefineChunk"}, ""},
      {"AppendFormBody", "a name no form bears fails naming it",
       R"js({"call": "all.AppendFormBody", "args": ["Счёт 北京"], "error": 20017},
          {"call": "all.AppendSubformBody", "args": ["Κεφαλίδα"], "error": 20017})js",
       // Nothing came in, and the call answered as if it had.
       {"'Счёт 北京': no form of the database", "'Κεφαλίδα': no subform of the database"}, ""},
      {"AppendMIMEPart", "a KeldoRTItem in place of the server, or a missing argument, fails naming it",
       R"js({"call": "all.AppendMIMEPart", "args": ["$item"], "error": 20017},
          {"call": "all.AppendMIMEPart", "args": ["", "lines.rzd"], "error": 20014},
          {"save": "doc", "as": "id"},
          {"call": "all.AppendMIMEPart", "args": ["", "lines.rzd", "$id", "Body"], "error": 20017})js",
       // The item, and a call without its header fragment, answered as if done.
       {"'ServerOrRTItem': an item is not taken", "'lines.rzd': the NoteID '' is no note id",
        "'HeaderFragment': required"}, ""},
      {"AppendFieldsWithJSON", "the label and the member's value as text",
       R"js({"call": "all.AppendFieldsWithJSON", "args": ["{\"Имя\": \"Иван\", \"город\": \"北京 😀\"}", ""], "as": "reply"},
          {"call": "item.GetAsText", "args": [""], "as": "text"}, {"print": ["Laid out: [", "$reply", "]", "$text"]})js",
       // A first letter of another script lost the byte that begins it.
       {"Laid out: [  ] Имя: Иван город: 北京 😀\n"}, ""},
      {"SortByRow", "by the text of the column numbered Row",
       R"js({"call": "all.AppendTable", "args": [3, 2, "", "", ""]},
          {"call": "item.DefineChunk", "args": ["Table 1"], "as": "t"},
          {"call": "t.SetText", "args": ["Row 1; Column 1", "Όνομα"]}, {"call": "t.SetText", "args": ["Row 1; Column 2", "Число"]},
          {"call": "t.SetText", "args": ["Row 2; Column 1", "γ"]}, {"call": "t.SetText", "args": ["Row 2; Column 2", "10"]},
          {"call": "t.SetText", "args": ["Row 3; Column 1", "α"]}, {"call": "t.SetText", "args": ["Row 3; Column 2", "9"]},
          {"call": "t.SortByRow", "args": [1, true]}, {"call": "item.GetAsText", "args": [""], "as": "byName"},
          {"call": "t.SortByRow", "args": [2, true, true, true]}, {"call": "item.GetAsText", "args": [""], "as": "byNumber"},
          {"print": ["Sorted:", "$byName", "|", "$byNumber"]})js",
       {"Sorted: ΌνομαЧислоα9γ10 | ΌνομαЧислоγ10α9\n"}, ""},
      {"GetTableProperties", "that one option as it stands there",
       R"js({"call": "all.AppendTable", "args": [1, 2, "", "α", "北京"]},
          {"call": "item.DefineChunk", "args": ["Table 1"], "as": "t"},
          {"call": "t.GetTableProperties", "args": ["RowDisplay"], "as": "one"},
          {"call": "t.GetTargetProperties", "args": ["Table", "RowDisplay"], "as": "value"},
          {"print": ["Properties: [", "$one", "] [", "$value", "]"]})js",
       {"Properties: [ RowDisplay=BASIC  ] [ BASIC ]\n"}, ""},
      {"AppendMatching", "a bare field name brings the Body of the key's document instead",
       R"js({"document": {"db": "lines.rzd", "create": true, "items": {"Form": "Key", "Subject": "alpha", "Note": "Erste"}}, "as": "k1"},
          {"save": "k1"},
          {"document": {"db": "lines.rzd", "create": true, "items": {"Form": "Key", "Subject": "Ελλάδα", "Note": "Χώρα 😀"}}, "as": "k2"},
          {"save": "k2"},
          {"call": "all.AppendText", "args": ["Über alpha und Ελλάδα heute."]},
          {"call": "all.KeywordMatching", "args": ["", "lines.rzd", "SELECT Form = \"Key\"", "Subject", "@Trim(Note)"], "as": "kw"},
          {"call": "all.KeywordMatching", "args": ["", "lines.rzd", "SELECT Form = \"Key\"", "Subject"], "error": 20017},
          {"call": "all.HighlightMatching", "args": ["", "lines.rzd", "SELECT Form = \"Key\"", "Subject"], "error": 20017},
          {"call": "all.AppendMatching", "args": ["", "lines.rzd", "SELECT Form = \"Key\"", "Subject", "Note"]},
          {"call": "item.GetAsText", "args": [""], "as": "kept"},
          {"call": "all.AppendMatching", "args": ["", "lines.rzd", "SELECT Form = \"Key\"", "Subject", "@Trim(Note)"]},
          {"call": "item.GetAsText", "args": [""], "as": "text"},
          {"print": ["Matched: [", "$kw", "]", "$kept", "|", "$text"]})js",
       // Without Fieldname2 the formula named no view: the calls answered
       // as if they had found nothing.
       {"Matched: [ Erste,Χώρα 😀 ] Über alpha und Ελλάδα heute. | Über alphaErste und ΕλλάδαΧώρα 😀 heute.\n"}, ""},
      {"LinkMatching", "in any script (ΕΛΛΆΔΑ matches the key ελλάδα)",
       R"js({"document": {"db": "lines.rzd", "create": true, "items": {"Form": "Key", "Subject": "ελλάδα", "Note": "Χώρα"}}, "as": "k1"},
          {"save": "k1"},
          {"document": {"db": "lines.rzd", "create": true, "items": {"Form": "Key", "Subject": "МОСКВА", "Note": "Город 😀"}}, "as": "k2"},
          {"save": "k2"},
          {"document": {"db": "lines.rzd", "create": true, "items": {"Form": "Key", "Subject": "北京市", "Note": "首都"}}, "as": "k3"},
          {"save": "k3"},
          {"document": {"db": "lines.rzd", "create": true, "items": {"Form": "Key", "Subject": "Alpha", "Note": "Erste"}}, "as": "k4"},
          {"save": "k4"},
          {"document": {"db": "lines.rzd", "create": true, "items": {"Form": "Key", "Subject": "ΛΆΔΑ", "Note": "Λάθος"}}, "as": "k5"},
          {"save": "k5"},
          {"create": "KeldoSession", "as": "s"},
          {"call": "s.AddViewWithJSON", "args": ["", "lines.rzd", "Ключи", "Inline", "{\"Subject\": \"x\"}", "Key='Subject' Form='Key'"]},
          {"call": "all.AppendText", "args": ["Über ΕΛΛΆΔΑ, Москва und 我爱北京市 heute ALPHA."]},
          {"call": "all.KeywordMatching", "args": ["", "lines.rzd", "SELECT Form = \"Key\"", "Subject", "@Trim(Note)"], "as": "kw"},
          {"call": "all.KeywordMatching", "args": ["", "lines.rzd", "Нет вида", "Subject", "@Trim(Note)"], "error": 20017},
          {"call": "all.LinkMatching", "args": ["", "lines.rzd", "SELECT Form = \"Key\"", "Subject"], "error": 20017},
          {"call": "all.LinkMatching", "args": ["", "Нет.rzd", "Ключи", "Subject"], "error": 20023},
          {"call": "all.LinkMatching", "args": ["", "lines.rzd", "Ключи", "Subject"]},
          {"call": "item.GetAsText", "args": [""], "as": "text"},
          {"call": "all.GenerateHTML", "args": ["", "HTML", "Doctype='<!DOCTYPE html>'"], "as": "page"},
          {"print": ["Keys: [", "$kw", "]", "$text"]},
          {"print": ["BEGIN page"]}, {"print": ["$page"]}, {"print": ["END page"]})js",
       // Greek and Russian keys of another case never matched, and a key
       // was taken for a whole word inside a Greek one; a missing view or
       // database, or a formula where the links need a view, answered as if
       // no key had matched.
       {"Keys: [ Χώρα,Город 😀,首都,Erste ] Über ΕΛΛΆΔΑ, Москва und 我爱北京市 heute ALPHA.\n",
        "'Нет вида': no view of that name in lines.rzd, nor a selection formula that runs",
        "'SELECT Form = \"Key\"': no view of that name in lines.rzd (without Fieldname2", "'Нет.rzd': "},
       "link: ΕΛΛΆΔΑ\nlink: Москва\nlink: 北京市\nlink: ALPHA\n"},
      {"GraphicRatio", "divided by its height",
       R"js({"call": "all.AppendGraphic", "args": ["FILE", )js" + Quoted(png) + R"js(]},
          {"call": "item.DefineChunk", "args": ["Graphic 1"], "as": "picture"},
          {"get": "picture.GraphicRatio", "as": "ratio"},
          {"set": "picture.GraphicWidth", "value": 2}, {"get": "picture.GraphicRatio", "as": "kept"},
          {"print": ["Ratio:", "$ratio", "$kept"]})js",
       {"Ratio: 1.3333 1.3333\n"}, ""},
      {"RegexReplace", "Replaces the text that matches a regular expression",
       R"js({"call": "all.AppendText", "args": ["Москва 北京 😀 Ελλάδα 42"]},
          {"call": "all.RegexKeywords", "args": ["[Α-Ωα-ωά-ώ]+|(?<=京 ).", "«$0»"], "as": "kw"},
          {"call": "all.RegexReplace", "args": ["Москва", "Санкт-Петербург"]},
          {"call": "all.RegexReplace", "args": ["(北京) (.)", "$$2 $1"]},
          {"call": "all.RegexLink", "args": ["Ελλάδα", "https://example.org/$0"]},
          {"call": "all.RegexPopup", "args": ["\\d+", "Ответ 😀"]},
          {"call": "item.GetAsText", "args": [""], "as": "text"},
          {"print": ["Regex: [", "$kw", "]", "$text"]},
          {"call": "all.GenerateHTML", "args": ["", "HTML", "Doctype='<!DOCTYPE html>'"], "as": "page"},
          {"print": ["BEGIN page"]}, {"print": ["$page"]}, {"print": ["END page"]})js",
       // Matched against the platform's bytes, a Greek or Russian literal
       // never matched and a dot or a class took single bytes.
       {"Regex: [ «😀»,«Ελλάδα» ] Санкт-Петербург 😀 北京 Ελλάδα 42\n"},
       "href: https://example.org/Ελλάδα\ntitle: Ответ 😀\n"},
      {"ExportGraphic", "fails with error 20014 naming it and the extensions the picture is written under",
       R"js({"call": "all.AppendGraphic", "args": ["FILE", )js" + Quoted(png) + R"js(]},
          {"call": "item.DefineChunk", "args": ["Graphic 1"], "as": "picture"},
          {"call": "picture.ExportGraphic", "args": [)js" + Quoted((dir_ / "Εικόνα.gif").string()) + R"js(], "error": 20014},
          {"call": "picture.ExportGraphic", "args": [)js" + Quoted((dir_ / "Εικόνα.PNG").string()) + R"js(], "as": "named"},
          {"call": "picture.ExportGraphic", "args": [)js" + Quoted((dir_ / "Картина").string()) + R"js(], "as": "added"},
          {"print": ["FILE", )js" + Quoted((dir_ / "Εικόνα.gif").string()) + R"js(]},
          {"print": ["FILE", "$named"]}, {"print": ["FILE", "$added"]})js",
       // The PNG picture's bytes went into a file named .gif.
       {"Εικόνα.gif': the picture is a PNG image and is written as it is stored, under a name ending in .png, not as a GIF",
        "Картина.png\n"},
       "file: missing\nfile: PNG image data, 40 x 30, 8-bit/color RGB, non-interlaced\n"
       "file: PNG image data, 40 x 30, 8-bit/color RGB, non-interlaced\n"},
      {"GenerateHTML", "empty or another word is HTML",
       R"js({"call": "all.AppendText", "args": ["Ελλάδα 北京 😀"]},
          {"call": "all.GenerateHTML", "args": ["", "HTML5"], "as": "html"},
          {"call": "all.GenerateHTML", "args": ["", "xhtml 1.0 strict"], "as": "page"},
          {"print": ["BEGIN html"]}, {"print": ["$html"]}, {"print": ["END html"]},
          {"print": ["BEGIN page"]}, {"print": ["$page"]}, {"print": ["END page"]})js",
       {"BEGIN html\n<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><html lang=\"en\">",
        "&Epsilon;&lambda;&lambda;&#940;&delta;&alpha; &#21271;", "<html xmlns=\"http://www.w3.org/1999/xhtml\""},
       ""},
      {"AppendResource", "a name no image resource there bears fails with error 20017 naming it",
       R"js({"create": "KeldoSession", "as": "s"},
          {"call": "s.CreateImageResource", "args": ["", "lines.rzd", "Bild-1.png", "SourceFile=')js" + png + R"js('"]},
          {"call": "all.AppendText", "args": ["Вот "]},
          {"call": "all.AppendResource", "args": ["IMAGE", "Bild-1.png"]},
          {"call": "all.AppendResource", "args": ["IMAGE", "Нет такого.gif"], "error": 20017},
          {"call": "item.DefineChunk", "args": ["Graphic 1"], "as": "picture"},
          {"call": "picture.ChangeResource", "args": ["IMAGE", "Картина.png"], "error": 20030},
          {"call": "all.GenerateHTML", "args": ["", "HTML", "Doctype='<!DOCTYPE html>'"], "as": "page"},
          {"print": ["BEGIN page"]}, {"print": ["$page"]}, {"print": ["END page"]})js",
       // The unknown name was referred to all the same, and ChangeResource
       // answered as if it had changed the reference.
       {"'Нет такого.gif': no image resource of that name in '",
        "'Картина.png': a resource reference is not changed by this library"},
       "img: /lines.rzd/Bild-1.png?OpenImageResource\n"},
      {"SplitCells", "holds none it fails with error 20020 naming the chunk",
       R"js({"call": "all.AppendText", "args": ["Москва 北京 😀"]},
          {"call": "all.AppendTable", "args": [2, 2, "", "α", "β", "γ", "δ"]},
          {"call": "item.DefineChunk", "args": ["Text 1"], "as": "text"},
          {"call": "text.SplitCells", "args": [], "error": 20020},
          {"call": "text.SetCellColor", "args": ["RED"], "error": 20020},
          {"call": "text.ChangeTable", "args": ["TableColorStyle=SOLID"], "error": 20020},
          {"call": "all.SetCellColor", "args": ["RED"]},
          {"call": "item.DefineChunk", "args": ["Table 1"], "as": "table"},
          {"call": "table.SplitCells", "args": []},
          {"call": "table.ChangeTable", "args": ["TableColorStyle=SOLID"]},
          {"call": "item.DefineChunk", "args": ["Table 1; Row 1"], "as": "row"},
          {"call": "row.SetCellColor", "args": ["BLUE"]},
          {"call": "table.GetTableProperties", "args": ["TableColorStyle"], "as": "style"},
          {"print": ["Table:", "$style"]})js",
       // Each answered as if done and changed nothing.
       {"'Text 1': SplitCells changes a table, and the chunk holds none",
        "'Text 1': SetCellColor changes a table, and the chunk holds none",
        "'Text 1': ChangeTable changes a table, and the chunk holds none", "Table: TableColorStyle=Solid"},
       ""},
      {"WikiMatching", "a target between \"((\" and \"))\"",
       R"js({"document": {"db": "lines.rzd", "create": true, "items": {"Form": "Page", "Subject": "Москва"}}, "as": "page"},
          {"save": "page"},
          {"create": "KeldoSession", "as": "session"},
          {"call": "session.AddViewWithJSON", "args": ["", "lines.rzd", "Страницы", "Inline", "{\"Subject\": \"\"}", "Key=Subject Form='Page'"]},
          {"call": "all.AppendText", "args": ["Siehe ((Москва)) und ((Ελλάδα 😀|Греция)) и [[北京]]."]},
          {"call": "all.WikiMatching", "args": ["", "", "Страницы", "Subject"]},
          {"call": "all.GetCount", "args": ["DocLink"], "as": "links"},
          {"call": "all.GetCount", "args": ["ActionHotspot"], "as": "composed"},
          {"call": "item.GetAsText", "args": [""], "as": "text"},
          {"print": ["Wiki:", "$links", "$composed", "$text"]},
          {"call": "all.WikiMatching", "args": ["", "", "", "Subject"], "error": 20017},
          {"call": "all.WikiMatching", "args": ["", "lines.rzd", "Нигде", "Subject"], "error": 20017},
          {"call": "all.WikiMatching", "args": ["", "нигде.rzd", "Страницы", "Subject"], "error": 20023})js",
       // Without its view or database the call answered as if it had looked.
       {"Wiki: 1 1 Siehe Москва und Греция и [[北京]].\n", "'ViewName': required, and not given",
        "'Нигде': no view of that name can be read in 'lines.rzd'", "'нигде.rzd': the database cannot be opened"},
       ""},
      {"ChangeDoclinks", "leads to the new target as it reads, on the page",
       R"js({"call": "all.AppendLink", "args": ["Москва", "0123456789ABCDEF", "00000000000000000000000000000001", "11111111111111111111111111111111", "Старый"]},
          {"call": "all.AppendLink", "args": ["北京", "0123456789ABCDEF", "00000000000000000000000000000001", "22222222222222222222222222222222", "Другой"]},
          {"call": "all.ChangeDoclinks", "args": ["FEDCBA9876543210", "", "", "Ελλάδα 😀", "", "", "", "", "Старый"]},
          {"call": "all.ChangeDoclinks", "args": ["0123456789ABCD", "", "33333333333333333333333333333333"]},
          {"call": "item.DefineChunk", "args": ["DocLink 1"], "as": "link"},
          {"get": "link.LinkReplicaID"}, {"get": "link.LinkPopupText"}, {"get": "link.LinkNoteUniversalID"},
          {"get": "link.LinkViewUniversalID"}, {"get": "link.LinkHintServer"},
          {"call": "all.GenerateHTML", "args": ["", "HTML", "Doctype='<!DOCTYPE html>'"], "as": "page"},
          {"print": ["HREFS"]}, {"print": ["BEGIN page"]}, {"print": ["$page"]}, {"print": ["END page"]})js",
       // The page and a click went on to the old replica with the old
       // pop-up; a replica id of 14 digits changes nothing, and the note id
       // of that call goes to every link.
       {"link.LinkReplicaID = FEDCBA9876543210\n", "link.LinkPopupText = Ελλάδα 😀\n",
        "link.LinkNoteUniversalID = 33333333333333333333333333333333\n",
        "link.LinkViewUniversalID = 00000000000000000000000000000001\n"},
       "href: /__FEDCBA9876543210.rzd/00000000000000000000000000000001/33333333333333333333333333333333?OpenDocument\n"
       "href: /__0123456789ABCDEF.rzd/00000000000000000000000000000001/33333333333333333333333333333333?OpenDocument\n"
       "document link title: Ελλάδα 😀\ndocument link title: Другой\n"},
      {"AppendRenderedNote", "each field showing the document's value",
       R"js({"create": "KeldoSession", "as": "session"},
          {"call": "session.CreateForm", "args": ["", "lines.rzd", "Notiz"], "as": "made"},
          {"create": "KeldoRTItem", "as": "form"},
          {"call": "form.ConnectFormBody", "args": ["", "lines.rzd", "Notiz"]},
          {"call": "form.DefineChunk", "args": ["Everything"], "as": "face"},
          {"call": "face.AppendText", "args": ["Тема: "]},
          {"call": "face.AppendField", "args": ["Subject", "Text", "Editable"]},
          {"call": "form.Save"},
          {"document": {"db": "lines.rzd", "create": true, "items": {"Form": "Notiz", "Subject": "北京 😀 Ελλάδα"}}, "as": "memo"},
          {"save": "memo"},
          {"document": {"db": "lines.rzd", "create": true, "items": {"Form": "Keine", "Subject": "α"}}, "as": "stray"},
          {"call": "all.AppendText", "args": ["Москва "]},
          {"call": "all.AppendRenderedNote", "args": ["$memo"]},
          {"call": "item.GetAsText", "args": [""], "as": "text"}, {"print": ["Rendered:", "$text"]},
          {"call": "all.AppendRenderedNote", "args": ["$stray"], "error": 20017},
          {"call": "all.AppendRenderedNote", "args": ["$memo", "Другая"], "error": 20017},
          {"call": "all.AppendRenderedNote", "args": [12345], "error": 20017})js",
       // Both documents hold a Subject: the form's field came in renamed
       // and showed nothing. A form that is not there, and a number that
       // is no document, answered as if rendered.
       {"Rendered: Москва Тема: 北京 😀 Ελλάδα\n", "'Keine': no form of the database can be read",
        "'Другая': no form of the database can be read", "'Handle': not the handle of an open document"},
       ""},
      {"GraphicHeight", "a size the picture cannot hold",
       R"js({"call": "all.AppendGraphic", "args": ["FILE", )js" + Quoted(png) + R"js(]},
          {"call": "item.DefineChunk", "args": ["Graphic 1"], "as": "picture"},
          {"get": "picture.GraphicWidth", "as": "own"}, {"get": "picture.GraphicUnit", "as": "ownUnit"},
          {"set": "picture.GraphicHeight", "value": 1.5}, {"get": "picture.GraphicHeight", "as": "inches"},
          {"get": "picture.GraphicUnit", "as": "inchUnit"},
          {"set": "picture.GraphicWidth", "value": 80, "error": 20017},
          {"set": "picture.GraphicHeight", "value": -1, "error": 20017},
          {"set": "picture.ImageInPixels", "value": true},
          {"set": "picture.GraphicHeight", "value": 300}, {"get": "picture.GraphicHeight", "as": "pixels"},
          {"get": "picture.GraphicUnit", "as": "pixelUnit"},
          {"set": "picture.GraphicHeight", "value": 70000, "error": 20017},
          {"set": "picture.GraphicHeight", "value": 0}, {"get": "picture.GraphicHeight", "as": "again"},
          {"get": "picture.GraphicMD5", "as": "md5"}, {"get": "picture.GraphicLen", "as": "length"},
          {"print": ["Sizes:", "$own", "$ownUnit", "$inches", "$inchUnit", "$pixels", "$pixelUnit", "$again", "$md5", "$length"]})js",
       // 80 inches wrapped to 34.489 in the picture's size word.
       {"Sizes: 40 pixels 1.5 inches 300 pixels 30 " + pictureDigest + " " + std::to_string(picture.bytes.size()) + "\n",
        "'GraphicWidth': a picture's size is 0 to 45.5 inches", "'GraphicHeight': a picture's size is 0 to 45.5 inches",
        "'GraphicHeight': a picture's size is 0 to 65535 pixels"},
       ""},
      {"WebJavaScript", "Setting it fails with error 20030",
       R"js({"call": "all.AppendHotspot", "args": ["Button JavaScript", "alert('Ελλάδα 😀')", "", "Κουμπί"]},
          {"call": "item.DefineChunk", "args": ["Button 1"], "as": "button"},
          {"get": "button.WebJavaScript", "as": "web"}, {"get": "button.ClientJavaScript", "as": "client"},
          {"print": ["Script: [", "$web", "] [", "$client", "]"]},
          {"set": "button.WebJavaScript", "value": "alert('北京')", "error": 20030},
          {"set": "button.ClientJavaScript", "value": "alert('北京')", "error": 20030})js",
       // The script read with its terminator and pad byte as two line
       // breaks, and a write answered as if the script had changed.
       {"Script: [ alert('Ελλάδα 😀') ] [  ]\n", "'WebJavaScript': a hotspot's script cannot be changed",
        "'ClientJavaScript': a hotspot's script cannot be changed"},
       ""},
      {"ParagraphType", "\"ul\" for a bulleted list item",
       R"js({"call": "all.AppendText", "args": ["Москва"]},
          {"call": "all.AppendParagraph", "args": ["BULLET"]}, {"call": "all.AppendText", "args": ["北京 😀"]},
          {"call": "all.AppendParagraph", "args": ["NUMBERED_LIST"]}, {"call": "all.AppendText", "args": ["Ελλάδα"]},
          {"call": "item.DefineChunk", "args": ["Paragraph 1"], "as": "p1"},
          {"call": "item.DefineChunk", "args": ["Paragraph 2"], "as": "p2"},
          {"call": "item.DefineChunk", "args": ["Paragraph 3"], "as": "p3"},
          {"call": "item.DefineChunk", "args": ["Text 3"], "as": "run"},
          {"get": "p1.ParagraphType", "as": "k1"}, {"get": "p2.ParagraphType", "as": "k2"}, {"get": "p3.ParagraphType", "as": "k3"},
          {"get": "p2.ListType", "as": "l2"}, {"get": "p3.ListType", "as": "l3"}, {"get": "run.ParagraphType", "as": "kr"},
          {"get": "p2.SimpleParagraphStyle", "as": "simple"}, {"get": "run.PABID", "as": "runId"},
          {"set": "p3.HideFormula", "value": "Subject = \"Ελλάδα 😀\""}, {"get": "p3.HideFormula", "as": "hide"},
          {"get": "p2.HideFormula", "as": "none"},
          {"print": ["Paragraphs:", "$k1", "$k2", "$k3", "$l2", "$l3", "[", "$kr", "]", "$simple", "$runId", "|", "$hide", "|", "$none", "|"]})js",
       {"Paragraphs: p ul ol disc decimal [  ] RightMarginPercent=\"100%\" Bullet 0 | Subject = \"Ελλάδα 😀\" |  |\n"},
       ""},
      {"Sort", "a \"Section *\" chunk its sections by their titles (each with its content)",
       R"js({"call": "all.AppendText", "args": ["Anfang"]}, {"call": "all.AppendParagraph", "args": [""]},
          {"call": "all.AppendText", "args": ["Содержание Ω"]}, {"call": "all.AppendParagraph", "args": [""]},
          {"call": "all.AppendText", "args": ["Содержание Α 😀"]}, {"call": "all.AppendParagraph", "args": [""]},
          {"call": "all.AppendText", "args": ["Ende"]},
          {"call": "item.DefineChunk", "args": ["Paragraph 3"], "as": "third"}, {"call": "third.MakeSection", "args": ["Άλφα"]},
          {"call": "item.DefineChunk", "args": ["Paragraph 2"], "as": "second"}, {"call": "second.MakeSection", "args": ["Ωμέγα"]},
          {"call": "item.DefineChunk", "args": ["Section *"], "as": "sections"},
          {"call": "sections.Sort", "args": [""]},
          {"call": "item.DefineChunk", "args": ["Section 1"], "as": "first"},
          {"get": "first.SectionTitle", "as": "title"}, {"get": "first.UnformattedText", "as": "content"},
          {"call": "sections.Sort", "args": ["SECTION", false, true]},
          {"call": "item.DefineChunk", "args": ["Section 1"], "as": "back"}, {"get": "back.SectionTitle", "as": "down"},
          {"print": ["Sections:", "$title", "$content", "|", "$down"]})js",
       {"Sections: Άλφα Содержание Α 😀 | Ωμέγα\n"}, ""},
      {"AttachmentMD5", "The MD5 digest of the attached file",
       R"js({"call": "all.AppendFileAttachment", "args": [)js" + Quoted(file) + R"js(, "Отчёт.txt"]},
          {"call": "item.DefineChunk", "args": ["File 1"], "as": "f"},
          {"get": "f.AttachmentMD5", "as": "md5"}, {"get": "f.FileSize", "as": "size"},
          {"get": "f.CompressedFileSize", "as": "stored"}, {"get": "f.FileCompression", "as": "how"},
          {"print": ["Attached:", "$md5", "$size", "$stored", "$how"]})js",
       {"Attached: " + fileDigest + " 25 25 None\n"}, ""},
      {"RegularExpression", "no search of the chunk takes its texts as regular expressions",
       R"js({"call": "all.AppendText", "args": ["Москва 42 北京"]},
          {"set": "all.RegularExpression", "value": true}, {"get": "all.RegularExpression", "as": "kept"},
          {"call": "all.ReplaceText", "args": ["[0-9]+", "Ελλάδα"]},
          {"call": "all.ReplaceText", "args": ["42", "😀"]},
          {"call": "item.GetAsText", "args": [""], "as": "text"}, {"print": ["Searched:", "$kept", "$text"]})js",
       {"Searched: True Москва 😀 北京\n"}, ""},
      {"OLEFileName", "The file name of the first embedded (OLE) object of the chunk that has one",
       R"js({"call": "all.AppendImportFile", "args": [)js" + Quoted(cdFile) + R"js(]},
          {"call": "all.AppendFileAttachment", "args": [)js" + Quoted(file) + R"js(, "Отчёт.txt"]},
          {"call": "item.DefineChunk", "args": ["OLEObject 1"], "as": "object"}, {"get": "object.OLEFileName", "as": "own"},
          {"get": "all.OLEFileName", "as": "first"},
          {"call": "item.DefineChunk", "args": ["File 1"], "as": "f"}, {"get": "f.OLEFileName", "as": "attached"},
          {"print": ["Objects: [", "$own", "] [", "$first", "] [", "$attached", "]"]})js",
       {"Objects: [ Объект 北京 😀.doc ] [ Объект 北京 😀.doc ] [  ]\n"}, ""},
      {"ResourceName", "the image resource a picture shows, or a named element; else the data of the chunk's first hotspot",
       R"js({"create": "KeldoSession", "as": "s"},
          {"call": "s.CreateImageResource", "args": ["", "lines.rzd", "Bild-1.png", "SourceFile=')js" + png + R"js('"]},
          {"call": "all.AppendText", "args": ["Вот "]},
          {"call": "all.AppendResource", "args": ["IMAGE", "Bild-1.png"]},
          {"call": "all.AppendLink", "args": ["北京", "https://example.org/北京"]},
          {"call": "all.AppendFileAttachment", "args": [)js" + Quoted(file) + R"js(, "Отчёт 北京.txt"]},
          {"call": "all.AppendHotspot", "args": ["Button", "@Command([FileSave])", "", "Κουμπί"]},
          {"call": "item.DefineChunk", "args": ["Graphic 1"], "as": "picture"}, {"get": "picture.ResourceName", "as": "p"},
          {"call": "item.DefineChunk", "args": ["URLLink 1"], "as": "link"}, {"get": "link.ResourceName", "as": "l"},
          {"call": "item.DefineChunk", "args": ["File 1"], "as": "f"}, {"get": "f.ResourceName", "as": "a"},
          {"call": "item.DefineChunk", "args": ["Button 1"], "as": "b"}, {"get": "b.ResourceName", "as": "c"},
          {"call": "item.DefineChunk", "args": ["Text 1"], "as": "t"}, {"get": "t.ResourceName", "as": "none"},
          {"print": ["Names:", "$p", "|", "$l", "|", "$a", "|", "$c", "|", "$none", "|"]})js",
       // The picture of an image resource answered nothing.
       {"Names: Bild-1.png | https://example.org/北京 | Отчёт 北京.txt | Formula: @Command([FileSave]) |  |\n"}, ""},
      {"InsertMIMEPart", "a field that is there with error 20030 naming it",
       R"js({"document": {"db": "lines.rzd", "create": true, "items": {"Subject": "Quelle"}}, "as": "source"},
          {"create": "KeldoRTItem", "as": "mail"}, {"call": "mail.ConnectBackend", "args": ["$source", "Body", true]},
          {"call": "mail.SetAsText", "args": ["Ελλάδα 北京 😀"]}, {"call": "mail.ConvertToMime", "args": ["Nachricht", "", "", "", ""]},
          {"save": "source", "as": "id"},
          {"call": "all.AppendText", "args": ["Москва"]}, {"call": "all.AppendText", "args": [" Ende", "Bold"]},
          {"call": "item.DefineChunk", "args": ["Text 3"], "as": "end"},
          {"call": "end.InsertMIMEPart", "args": ["", "lines.rzd", "$id", "Nachricht", ""], "error": 20030},
          {"call": "end.InsertMIMEPart", "args": ["", "lines.rzd", "$id", "Нет поля", ""], "error": 20017},
          {"call": "item.GetAsText", "args": [""], "as": "text"}, {"print": ["Brought in:", "$text"]})js",
       // It answered as if done and brought nothing.
       {"'Nachricht': a MIME field's parts are not brought into rich text by this library",
        "'Нет поля': no field of that name in note NT", "Brought in: Москва Ende\n"}, ""},
      {"InsertLayer", "Inserts a layer, like AppendLayer, before the chunk's target",
       R"js({"call": "all.AppendText", "args": ["Москва "]}, {"call": "all.AppendText", "args": ["北京 😀", "Bold"]},
          {"call": "item.DefineChunk", "args": ["Text 3"], "as": "second"},
          {"call": "second.InsertLayer", "args": ["10px", "", "", "", 2, "", "", ""]},
          {"call": "second.InsertLayer", "args": ["1 px", "", "", "", 2], "error": 20017},
          {"call": "all.AppendLayer", "args": ["", "5px;", "", "", 1], "error": 20017},
          {"call": "all.GetCount", "args": ["Layer"], "as": "layers"}, {"print": ["Layers:", "$layers"]},
          {"call": "all.GenerateHTML", "args": ["", "HTML", "Doctype='<!DOCTYPE html>'"], "as": "page"}, {"print": ["$page"]})js",
       // A position with a blank failed without saying which or why.
       {"Layers: 1\n", "'1 px': a layer's top holds no blank or semicolon", "'5px;': a layer's left holds no blank or semicolon",
        "&#1052;&#1086;&#1089;&#1082;&#1074;&#1072;&nbsp;</span><div style=\"position: absolute; top: 10px; left: auto; "
        "z-index: 2; width: 250px; height: 150px; \">"},
       ""},
      {"RegexHighlight", "Writes each match of the regular expression in the item's HighlightFont",
       R"js({"call": "all.AppendText", "args": ["Москва 北京 😀 Ελλάδα"]},
          {"call": "all.RegexHighlight", "args": ["北京", "", ""]},
          {"call": "all.RegexHighlight", "args": ["(Ελ)(λάδα)", "$$2$1", ""]},
          {"call": "all.RegexHighlight", "args": ["(Мос", "", ""], "error": 20017},
          {"call": "item.GetAsText", "args": [""], "as": "text"}, {"get": "item.HighlightFont", "as": "font"},
          {"call": "all.FindTextChunk", "args": [true, "北京", "Exact"], "as": "a"}, {"get": "a.Font", "as": "fa"},
          {"call": "all.FindTextChunk", "args": [true, "λάδαΕλ", "Exact"], "as": "b"}, {"get": "b.Font", "as": "fb"},
          {"call": "all.FindTextChunk", "args": [true, "Москва ", "Exact"], "as": "m"}, {"get": "m.Font", "as": "fm"},
          {"print": ["Highlighted:", "$text", "|", "$font", "|", "$fa", "|", "$fb", "|", "$fm"]})js",
       // An expression that does not compile failed naming neither it nor the reason.
       {"Highlighted: Москва 北京 😀 λάδαΕλ | RED +BOLD | Bold #ff0000 10pt Default Sans Serif | "
        "Bold #ff0000 10pt Default Sans Serif | Plain #000000 10pt Default Sans Serif\n",
        "'(Мос': the regular expression does not compile: Error in regex at offset"},
       ""},
      {"EventRetString1", "a script may set each, also inside a handler, and reads back what it set",
       R"js({"set": "all.EventRetShort1", "value": -2}, {"set": "all.EventRetShort2", "value": 7},
          {"set": "all.EventRetString1", "value": "Ελλάδα"}, {"set": "all.EventRetString2", "value": "Москва"},
          {"set": "all.EventRetString3", "value": "北京"}, {"set": "all.EventRetString4", "value": "😀"},
          {"set": "all.EventRetString5", "value": "Τρίτο 😀"}, {"set": "all.EventRetString6", "value": "Шесть"},
          {"get": "all.EventRetShort1", "as": "s1"}, {"get": "all.EventRetShort2", "as": "s2"},
          {"get": "all.EventRetString1", "as": "t1"}, {"get": "all.EventRetString2", "as": "t2"},
          {"get": "all.EventRetString3", "as": "t3"}, {"get": "all.EventRetString4", "as": "t4"},
          {"get": "all.EventRetString5", "as": "t5"}, {"get": "all.EventRetString6", "as": "t6"},
          {"print": ["Kept:", "$s1", "$s2", "$t1", "$t2", "$t3", "$t4", "$t5", "$t6"]})js",
       {"Kept: -2 7 Ελλάδα Москва 北京 😀 Τρίτο 😀 Шесть\n"}, ""},
      {"EventRetShort2", "while it is not 0, UserActOnText and LinkByData raise no more events and ActOnReplaceText",
       R"js({"call": "all.AppendText", "args": ["und Москва und 北京 und"]},
          {"on": "all.ActOnText", "steps": [{"print": ["Acted on", "$Text"]}, {"set": "all.EventRetShort2", "value": 1}]},
          {"call": "all.UserActOnText", "args": ["und"]}, {"get": "all.EventRetShort2", "as": "kept"},
          {"on": "all.ActOnReplaceText", "steps": [{"print": ["Replacing", "$SourceString"]}], "answer": {"ReplacementString": "Ελλάδα"}},
          {"call": "all.UserReplaceText", "args": ["Москва"]},
          {"call": "item.GetAsText", "args": [""], "as": "still"},
          {"set": "all.EventRetShort2", "value": 0},
          {"call": "all.UserReplaceText", "args": ["Москва"]},
          {"call": "item.GetAsText", "args": [""], "as": "text"},
          {"print": ["Stopped:", "$kept", "|", "$still", "|", "$text"]})js",
       {"Acted on und\n", "Replacing Москва\n",
        "Stopped: 1 | und Москва und 北京 und | und Ελλάδα und 北京 und\n"},
       ""},
      {"EventRetString2", "a font specification a handler of ActOnReplaceText puts here is given to the replacement",
       R"js({"call": "all.AppendText", "args": ["Москва und Москва"]},
          {"on": "all.ActOnReplaceText", "steps": [{"set": "all.EventRetString2", "value": "Bold"}], "answer": {"ReplacementString": "北京 😀"}},
          {"call": "all.UserReplaceText", "args": ["Москва"]},
          {"call": "item.GetAsText", "args": [""], "as": "text"},
          {"call": "all.FindTextChunk", "args": [true, "北京 😀", "Exact"], "as": "r"}, {"get": "r.Font", "as": "font"},
          {"print": ["Replaced:", "$text", "|", "$font"]})js",
       {"Replaced: 北京 😀 und 北京 😀 | Bold #000000 10pt Default Sans Serif\n"}, ""},
      {"ReplaceHTMLScripting", "the rest of the body stays",
       R"js({"call": "all.AppendText", "args": ["Москва "]},
          {"call": "all.AppendGraphic", "args": ["FILE", )js" + Quoted(png) + R"js(]},
          {"on": "all.ReplaceHTMLScripting", "steps": [
              {"print": ["Offered:", "$Tagname", "|", "$AttrName", "|", "$CodeType", "|", "$Code", "|", "$Properties", "|", "$Continue"]},
              {"set": "all.EventRetShort1", "value": 7},
              {"set": "all.EventRetString4", "value": "rect x1=1 y1=1 x2=3 y2=3"},
              {"set": "all.Text", "value": "nein", "error": 20019}],
           "answer": {"Continue": true, "Code": "alert('Ελλάδα 😀')"}},
          {"call": "all.AppendHTML", "args": ["Inline", "<p>Карта <img src='karte.gif' usemap='#m'></p><map name='m'><area shape='rect' coords='0,0,2,2' onmouseover=\"alert('北京')\"></map><p>Danach</p>", "UseForOnClick='onmouseover'"]},
          {"get": "all.EventRetShort1", "as": "s1"}, {"get": "all.EventRetString1", "as": "t1"},
          {"get": "all.EventRetString2", "as": "t2"}, {"get": "all.EventRetString3", "as": "t3"},
          {"call": "all.GetCount", "args": ["Graphic"], "as": "pictures"},
          {"call": "item.GetAsText", "args": [""], "as": "text"},
          {"print": ["Answers:", "$s1", "|", "$t1", "|", "$t2", "|", "$t3", "|", "$pictures", "|", "$text"]},
          {"call": "all.GenerateHTML", "args": ["", "HTML", "Doctype='<!DOCTYPE html>'"], "as": "page"}, {"print": ["$page"]})js",
       // The handler's Continue lost the body before the page, and the
       // area it answered was not read.
       {"Offered: area | onmouseover | Javascript | alert('北京') | UseForOnClick='onmouseover' | 0\n",
        "VORTA: Invalid method or property inside event",
        "Answers: 0 | Javascript | alert('Ελλάδα 😀') | UseForOnClick='onmouseover' | 2 | Москва Карта Danach\n",
        "<area style=\"cursor:pointer;\" shape=\"rect\""},
       ""},
      {"QueryExportNames", "the chunk's GenerateHTML switches RaiseNamesEvent= off",
       R"js({"call": "all.AppendText", "args": ["Вот "]},
          {"call": "all.AppendGraphic", "args": ["FILE", )js" + Quoted(png) + R"js(]},
          {"on": "all.QueryExportNames", "steps": [{"print": ["Named", "$Pathname"]}], "answer": {"URL": "北京.png"}},
          {"call": "all.GenerateHTML", "args": ["", "HTML", "Doctype='<!DOCTYPE html>' RaiseNamesEvent='All' ImageHandling='Disk'"], "as": "page"},
          {"print": ["BEGIN page"]}, {"print": ["$page"]}, {"print": ["END page"]})js",
       {}, "img: Body_0_8e.png\n", {"Named"}},
  };
  // Lies in dir_ so that it outlives the data folder, which is removed for each case. One script
  // serves all the cases: it goes by the lines it finds in the printed text, so a case asks for a
  // decoding, a file's kind or a look at the page by printing "B64", "FILE" or "BEGIN page" in its
  // steps.
  const fs::path reader = dir_ / "reader.py";
  // Written once, before the loop, and closed at the end of the statement, so Python finds the
  // whole script. Its imports come first, html5lib among them, so that package has to be installed
  // for /usr/bin/python3 even for a case that only decodes a text or asks for a file's kind.
  std::ofstream(reader) << kReader;
  // The cases leave nothing in the data folder for one another, so they can be moved about or
  // added to freely. They do share the fixture: out_ is read as the output of the latest Run
  // alone. If it added up over the runs, once and never would also search what earlier cases had
  // printed.
  for (const Case& c : cases) {
    // All the cases fail at the same few lines of this loop, so the line alone would not tell
    // which member is meant. The trace holds until the end of this turn and is added to each
    // failure reported before then.
    SCOPED_TRACE(c.member);
    // The wording and the behaviour are held together: the line is checked here, the run right
    // after it. A line that is reworded without its case fails even though the member still works
    // as before. The message prints the whole line, so the new wording can be compared with the
    // words looked for.
    EXPECT_NE(MemberNote("KeldoRTChunk", c.member).find(c.said), std::string_view::npos)
        << MemberNote("KeldoRTChunk", c.member);
    // Each case runs in a fresh data folder, whatever the one before did.
    fs::remove_all(dir_ / "data");
    // The pieces join to one object with a single "steps" array: the opening, body with its
    // closing comma, the case's own steps and the end. With EXPECT in place of ASSERT a failed run
    // is still searched below, which tells how far it came, and the cases after it still run. The
    // message shows the output next to the errors, because the output tells which steps had
    // printed before the failure.
    EXPECT_EQ(Run("lines.json", R"({"steps": [)" + body + c.steps + "]}"), 0) << err_.str() << out_.str();
    // Taken once, so that the searches, the positions found and the file for the reader all refer
    // to the same text.
    const std::string out = out_.str();
    // Each entry is searched for from the start of the output, so the order of the entries in a
    // case is not checked. Where order counts, a case prints its values in one line.
    // GetPreviousTarget does so with "False False True True Text 3 北京": nothing before "Text 1",
    // so Exists is False; then the moves to the next and to the last target both succeed, and the
    // chunk ends on the last run.
    for (const std::string& line : c.once) {
      const std::size_t at = out.find(line);
      // Compared with npos and not with 0, since an entry may stand at the very start of the
      // output. On a miss the whole output is shown along with the entry, so that what was printed
      // in its place can be seen.
      EXPECT_NE(at, std::string::npos) << line << "\n" << out;
      // After a miss there is nothing to count: at + 1 would wrap round from npos to 0 and search
      // the whole output again for a text already reported as not found.
      if (at != std::string::npos) {
        // The second search begins one byte behind the first hit and not behind its end, so a
        // repeat that overlaps the first is found too, as "aba" is found twice in "ababa". This
        // catches a step or an event that ran twice: ReplaceHTMLScripting has one area with one
        // event attribute, so its "Offered: area" line must come only once.
        EXPECT_EQ(out.find(line, at + 1), std::string::npos) << "twice: " << line;
      }
    }
    // A hit anywhere counts, in the printed page as well as in a handler's line, so an entry has
    // to be a text that the case would not print for another reason. A run that stopped early
    // would pass this check as well; it is the result of Run, checked above, that rules this out.
    for (const std::string& line : c.never) EXPECT_EQ(out.find(line), std::string::npos) << line << "\n" << out;
    // Python is started only for a case that expects something from it. Values that print as plain
    // text are covered by once. The reader is for what the output does not show as it was given:
    // encoded bytes, the kind of a written file, and a page, whose addresses are percent-encoded
    // and whose letters may stand as entities such as &Epsilon; until html5lib has read them.
    if (!c.read.empty()) {
      const fs::path printed = dir_ / "printed.txt";
      // Opening the file for writing empties it, so a shorter output leaves no tail of an earlier
      // one whose page or "FILE" lines would then be read again. Binary mode keeps the line breaks
      // as they were printed. The reader depends on them: it cuts the page out between "BEGIN
      // page" with its line break and a line break with "END page". The temporary stream closes
      // here, before Python opens the file.
      std::ofstream(printed, std::ios::binary) << out;
      // Made anew for each case, so the comparison sees what the reader printed for this case and
      // nothing from before.
      std::string read;
      // The exit code is a check of its own: in strict mode html5lib raises at the first parse
      // error, and the script then ends with a code other than 0, even if the page holds the
      // values looked for. An older document type is such an error, as with the HTML 4.01 one that
      // the GenerateHTML case gets when it names none. A case whose page goes to the reader
      // therefore has to ask for the plain html one through the Doctype option, as LinkURL and the
      // others do.
      EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 '" + reader.string() + "' '" + printed.string() + "'", &read),
                0);
      // The reader's whole text is compared, so a link, an id, a title or a picture too many fails
      // just like one too few. LinkMatching relies on this: it expects four "link:" lines, and a
      // fifth one for a key that should not match would show here. ExportGraphic expects three
      // "file:" lines in the order of its prints: "missing" for the refused .gif, which says that
      // nothing was written under that name, then the PNG under the name ending in .PNG and the
      // one that got its .png added.
      EXPECT_EQ(read, c.read);
    }
  }
}

}  // namespace
}  // namespace vorta
