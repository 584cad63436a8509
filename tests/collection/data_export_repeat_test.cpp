// The repetitions of a data export: one record per chunk, attached file,
// field file or response, with their columns, digests and extracted
// files; rich-text fields and the values taken from chunks. Every output
// is read back by the format's own tool.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "collection/core/object/coll_add.h"
#include "collection/core/object/coll_events.h"
#include "collection/dataexport/engine/data_export.h"
#include "collection/dataexport/engine/dataexport_seams.h"
#include "collection/dataexport/items/export_items.h"
#include "collection/dataexport/engine/export_records.h"
#include "collection/dataexport/engine/export_repeat.h"
#include "collection/dataexport/fields/export_richtext.h"
#include "collection/dataexport/engine/export_run.h"
#include "export/install/install.h"
#include "files/codecs/escape.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "foundation/base/le_bytes.h"
#include "platform/store/content/attach.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/xlate.h"
#include "render/install.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/install/engine.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/para/unid_text.h"
#include "tests/collection/collection_fixture.h"
#include "tests/support/platform_seams.h"
#include "tests/support/run_command.h"

namespace vorta::testing {
namespace {

namespace fs = std::filesystem;

// Builds notes with rich text and attached files, exports them, and reads the result back with
// Python, xmllint or an HTML parser. The renderer, the operation engine and the document export
// are installed before each test, since rich-text fields are rendered during the run.
class DataExportRepeat : public CollectionTest {
 protected:
  void SetUp() override {
    CollectionTest::SetUp();
    InstallRenderer();
    InstallOperationEngine();
    InstallDocumentExport();
    c_ = NewCollection();
    // The log is cleared last, so that the checks on it see what the test itself caused.
    LogClear();
  }
  void TearDown() override {
    gExportRecordWriters = BuiltExportRecordWriters();
    CollectionTest::TearDown();
  }

  // A new note with a rich-text Body the callback fills; stored and added
  // to the collection. Its universal id text.
  std::string AddRich(const std::vector<std::pair<std::string, std::string>>& texts,
                      const std::function<void(KeldoRTChunk*)>& fill = nullptr, const char* field = "Body",
                      const std::function<void(NoteHandle)>& more = nullptr) {
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db_, &note), 0);
    for (const auto& [name, value] : texts) ItemSetText(note, name, value);
    // Without a callback the note gets no rich-text field at all. An empty callback is something
    // else: it gives a field that exists and has no content. Tests use both cases.
    if (fill) {
      KeldoRTItem* item = NewItem(0);
      EXPECT_EQ(ConnectItemToNote(item, note, field, 1), 0);
      EnsureDefaultChunk(item);
      fill(item->defaultChunk);
      // The field must be committed before the note is updated below; the update stores what the
      // note holds by then. The item is released as soon as its content has been committed.
      EXPECT_EQ(KeldoRTItem::Commit(item), 0);
      item->Destroy(1);
    }
    // Runs before the update, so files or further fields added here are stored together with the
    // rest of the note.
    if (more) more(note);
    EXPECT_EQ(NoteUpdate(note, 0), 0);
    EXPECT_EQ(CollectionAddDocument(c_, note), 1);
    char text[kUnidTextSize];
    // The id text is taken while the note is still open. Tests use it to predict file names and to
    // find a document's lines in a log.
    FormatNoteUnid(note, text);
    NoteClose(note);
    return text;
  }
  static void Tables(KeldoRTChunk* chunk, const std::vector<int>& rows) {
    for (int n : rows) {
      // Two cells in a row, "cell" and "two", so a row has two words. The tests rely on that: a
      // table of one row has 2 words, one of three rows 6. The pointers not named here are null.
      const char* columns[20] = {"cell", "two"};
      EXPECT_EQ(KeldoRTChunk::AppendTable(chunk, static_cast<std::uint16_t>(n), 2, 0, "", columns, 1), 0);
    }
  }
  static void Text(KeldoRTChunk* chunk, const std::string& text) {
    // The text goes in unchanged, with its length in bytes. Tests with letters beyond ASCII
    // convert it with ToPlatform before they call this.
    EXPECT_EQ(KeldoRTChunk::AppendText(chunk, text.c_str(), static_cast<std::uint32_t>(text.size()), nullptr), 0);
  }
  // A file of the store's directory attached under `name`.
  void Attach(NoteHandle note, const std::string& name, const std::string& content) {
    // The source file has a harmless numbered name, and the name under test is given just to the
    // attachment. Names such as "/abs" therefore never serve as a path while the test prepares its
    // files.
    const std::string path = Host("src-" + std::to_string(++files_));
    WriteFile(path, content);
    EXPECT_EQ(AttachFile(note, "$FILE", 5, path.c_str(), name.c_str(), 0), 0) << name;
  }

  // A whole run into the caller's buffer, or to a file of the store's directory.
  std::string Run(std::uint16_t mode, const std::string& options, const char* itemList,
                  const char* file = nullptr, CollectionTextCallback callback = nullptr) {
    // Several runs share one collection, so the status and error of the last one are cleared
    // before the next.
    c_->status = 0;
    c_->errorCode = 0;
    // Zeros again on every run, because the result is read up to the first zero byte.
    buffer_.assign(kDataExportOutputSize, '\0');
    const std::string path = file != nullptr ? Host(file) : "";
    ExportCollectionData(c_, {.path = file != nullptr ? path.c_str() : nullptr, .htmlType = "XHTML",
        .itemList = itemList, .mode = mode, .options = options.c_str(),
        .output = file != nullptr ? nullptr : buffer_.data(), .toFile = file != nullptr,
        .textCallback = callback});
    return file != nullptr ? ReadFile(path) : std::string(buffer_.data());
  }
  std::string Host(const std::string& name) const { return dir_ + "/" + name; }
  int Python(const std::string& script, const std::string& text, std::string* out) {
    // The status of the command comes back, so a failed assert or an uncaught parse error in the
    // script shows as a value other than 0.
    WriteFile(Host("check.py"), script);
    WriteFile(Host("check.in"), text);
    return test_support::RunCommand("/usr/bin/python3 " + Host("check.py") + " " + Host("check.in"), out);
  }
  // The records of a JSON text as Python sees them, one line each.
  std::string JsonRecords(const std::string& text) {
    std::string out;
    // The flavours wrap their records differently, so the script searches nested objects until it
    // meets the first list. The ids differ from run to run and are removed, and the keys are
    // sorted. The lines can then be compared with a fixed text; spacing and key order are
    // Python's, not the export's.
    EXPECT_EQ(Python("import json,sys\n"
                     "d=json.load(open(sys.argv[1],encoding='utf-8'))\n"
                     "def recs(v):\n"
                     "  if isinstance(v,list): return v\n"
                     "  for x in v.values():\n"
                     "    if isinstance(x,(list,dict)):\n"
                     "      r=recs(x)\n"
                     "      if r is not None: return r\n"
                     "  return None\n"
                     "for r in recs(d) or []:\n"
                     "  r.pop('UNID',None)\n"
                     "  print(json.dumps(r,sort_keys=True))\n",
                     text, &out),
              0)
        << out << "\n" << text;
    return out;
  }
  void ExpectXml(const std::string& text) {
    WriteFile(Host("check.xml"), text);
    std::string out;
    EXPECT_EQ(test_support::RunCommand("xmllint --noout --nonet " + Host("check.xml"), &out), 0) << out << "\n" << text;
  }
  std::string CsvRows(const std::string& text) {
    std::string out;
    // Line ends are left to the csv module, and a byte order mark is dropped if there is one. A
    // line break inside a cell is printed as it is, so one row can take several lines of the
    // result.
    EXPECT_EQ(Python("import csv,sys\nfor r in csv.reader(open(sys.argv[1],newline='',encoding='utf-8-sig')): "
                     "print('|'.join(r))\n",
                     text, &out),
              0)
        << out;
    return out;
  }
  void ExpectHtml5(const std::string& path) {
    std::string out;
    // A strict html5lib parser raises at the first parse error. An XML declaration or an XHTML
    // doctype would be such an error, so the script replaces them with the plain HTML doctype and
    // judges the markup that follows.
    const std::string script =
        "import html5lib,sys,re\n"
        "t=open(sys.argv[1],encoding='utf-8',errors='replace').read()\n"
        "t=re.sub(r'^\\s*<\\?xml[^>]*>\\s*','',t)\n"
        "t=re.sub(r'^\\s*<!DOCTYPE[^>]*>','<!DOCTYPE html>',t,flags=re.I)\n"
        "html5lib.HTMLParser(strict=True).parse(t)\n";
    WriteFile(Host("h5.py"), script);
    EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 " + Host("h5.py") + " " + path, &out), 0) << out << "\n"
                                                                                                 << ReadFile(path);
  }

  KeldoCollection* c_ = nullptr;
  std::vector<char> buffer_;
  // Counts the source files of Attach, so that each gets a path of its own within a test.
  int files_ = 0;
};

// --- chunks ------------------------------------------------------------------------

TEST_F(DataExportRepeat, ChunkRepetitionsNumberTheirDefinition) {
  AddRich({{"Subject", "three"}}, [](KeldoRTChunk* c) { Tables(c, {1, 3, 1}); });
  // A Body without a table and, on the next line, a document without a Body: neither may give a
  // record, so the name in every expected row is "three".
  AddRich({{"Subject", "none"}}, [](KeldoRTChunk* c) { Text(c, "no table here"); });
  AddRich({{"Subject", "missing body"}});
  struct Case {
    const char* options;
    const char* rows;
  };
  // "Table" and "Table *" have to number alike. The selection formula drops the chunk with more
  // than 3 words: the middle table has three rows of two words, 6 in all. The others keep their
  // numbers, so the rows read Table 1 and Table 3. IncludeRepeatInfo=No removes the two leading
  // columns.
  const Case cases[] = {
      {"RepeatBy=Chunk RepeatChunk='Table *'", "Body|Table 1|three\nBody|Table 2|three\nBody|Table 3|three\n"},
      {"RepeatBy=Chunk RepeatChunk=Table", "Body|Table 1|three\nBody|Table 2|three\nBody|Table 3|three\n"},
      {"RepeatBy=Chunk RepeatChunk='Table *' RepeatChunkSelection='@If(@ChunkNum(Words)>3;0;1)'",
       "Body|Table 1|three\nBody|Table 3|three\n"},
      {"RepeatBy=Chunk RepeatChunk='Table *' IncludeRepeatInfo=No", "three\nthree\nthree\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.options);
    EXPECT_EQ(CsvRows(Run(export_mode::kCsv, k.options, "Subject")), k.rows);
  }
}

TEST_F(DataExportRepeat, ChunkRecordsAreWholeObjectsAndElements) {
  AddRich({{"Subject", "a"}}, [](KeldoRTChunk* c) { Tables(c, {1, 1}); });
  AddRich({{"Subject", "b"}}, [](KeldoRTChunk* c) { Tables(c, {2}); });
  const std::string json = JsonRecords(Run(export_mode::kJson, "RepeatBy=Chunk RepeatChunk='Table *'", "Subject"));
  // In JSON the target is the definition as written followed by the number, "Table * 1", where CSV
  // fills in the star and gives "Table 1". The count starts again with every document, so the
  // third record has number 1.
  EXPECT_EQ(json,
            "{\"Subject\": \"a\", \"chunkdef\": {\"rtfield\": \"Body\", \"target\": \"Table * 1\"}}\n"
            "{\"Subject\": \"a\", \"chunkdef\": {\"rtfield\": \"Body\", \"target\": \"Table * 2\"}}\n"
            "{\"Subject\": \"b\", \"chunkdef\": {\"rtfield\": \"Body\", \"target\": \"Table * 1\"}}\n");
  const std::string xml = Run(export_mode::kXml, "RepeatBy=Chunk RepeatChunk=Table IncludeUNID=Yes", "Subject");
  ExpectXml(xml);
  EXPECT_NE(xml.find("chunkrtfield=\"Body\" chunktarget=\"Table 2\""), std::string::npos) << xml;
}

// --- attachments ---------------------------------------------------------------------

TEST_F(DataExportRepeat, AttachedFilesAndFieldFilesGiveOneRecordEach) {
  // The comma in the second file name is there for the name check below, and the text in Body
  // gives the field a file of its own.
  const std::string both = AddRich({{"Subject", "files"}}, [](KeldoRTChunk* c) { Text(c, "body text"); }, "Body",
                                   [&](NoteHandle n) {
                                     Attach(n, "one.txt", "first file");
                                     Attach(n, "a,b.pdf", "second file");
                                   });
  const std::string none = AddRich({{"Subject", "bare"}});
  // With no title row, every line read back is a record.
  const std::string options = "RepeatBy=attachments FieldTitles=No";
  const std::string rows = CsvRows(Run(export_mode::kCsv, options, "Subject, Body", "out.csv"));
  std::istringstream lines(rows);
  std::vector<std::string> got;
  // Keeps what stands before the third '|', that is name, position and count. The inner searches
  // find the first and the second bar. The cells behind them, the id and the listed items, are not
  // compared here.
  for (std::string line; std::getline(lines, line);) got.push_back(line.substr(0, line.find('|', line.find('|', line.find('|') + 1) + 1)));
  // A listed rich-text field is written for every document, also where the
  // item is missing (it is taken as a new, empty one).
  ASSERT_EQ(got.size(), 4u) << rows;
  // The count of 3 takes in the file made from Body next to the two attached ones, and it is
  // already complete in the first record.
  EXPECT_EQ(got[0], "one.txt|1|3");
  // The comma of the name "a,b.pdf" has become a hyphen.
  EXPECT_EQ(got[1], "a-b.pdf|2|3");
  EXPECT_EQ(got[2], both + "_Body.htm|3|3");
  EXPECT_EQ(got[3], none + "_Body.htm|1|1");
  EXPECT_TRUE(fs::exists(Host(both + "_Body.htm")));
  ExpectHtml5(Host(both + "_Body.htm"));
  // A document without attachments: a row only with IncludeNoAttachments=.
  const std::string withEmpty =
      CsvRows(Run(export_mode::kCsv, options + " IncludeNoAttachments=Yes IncludeHash=Yes", "Subject", "out.csv"));
  // The row for a document without files has a fixed name, 0 for position and count, 32 zeros
  // where the digest would be, and then the id and the listed item.
  EXPECT_NE(withEmpty.find("-NoAttachments-|0|0|00000000000000000000000000000000|" + none + "|bare"),
            std::string::npos)
      << withEmpty;
}

TEST_F(DataExportRepeat, SkipAttachmentOnlyFieldsLeavesAFieldOfFilesOut) {
  // This file goes into the rich-text field itself; "plain.txt" is attached to the note. So the
  // field holds nothing but a file.
  const std::string src = Host("inline.txt");
  WriteFile(src, "inline attachment");
  AddRich({{"Subject", "s"}},
          [&](KeldoRTChunk* c) { EXPECT_EQ(KeldoRTChunk::AppendFileAttachment(c, src.c_str(), "inline.txt", ""), 0); },
          "Files", [&](NoteHandle n) { Attach(n, "plain.txt", "plain"); });
  for (const char* skip : {"No", "Yes"}) {
    // With "No" there are three records: the inline file, the plain one and the field's own HTML
    // file. With "Yes" the last of these is left out and two remain.
    SCOPED_TRACE(skip);
    const std::string rows = CsvRows(Run(export_mode::kCsv, std::string("RepeatBy=attachments SkipAttachmentOnlyFields=") + skip,
                                         "Subject, Files", "out.csv"));
    const std::size_t count = std::count(rows.begin(), rows.end(), '\n');
    // The inline file is a "$FILE" item of its own; the field is one more with "No".
    EXPECT_EQ(count, std::string(skip) == "Yes" ? 2u : 3u) << rows;
  }
}

TEST_F(DataExportRepeat, ExtractedFilesMatchTheirDigestsAndStayInsideTheExportDirectory) {
  // The list covers parent directories, an absolute path, a drive, a zero byte, an overlong name
  // and a comma, with one ordinary name at the end. The length 8 keeps the zero byte in the
  // string.
  const std::vector<std::string> hostile = {"..\\..\\x", "/abs", "c:\\x", std::string("nul\0tail", 8),
                                            std::string(300, 'n'), "a,b.pdf", "plain.txt"};
  std::string unid = AddRich({{"Subject", "s"}}, nullptr, "Body", [&](NoteHandle n) {
    // Each file gets a content of its own. Files with mixed-up contents would then fail the digest
    // check.
    for (std::size_t i = 0; i < hostile.size(); ++i) Attach(n, hostile[i], "content " + std::to_string(i));
  });
  // Once with a folder for each document and once with the id in front of the file name. The two
  // runs write to directories of their own, made beforehand, so neither finds the other's files.
  for (const bool folder : {true, false}) {
    SCOPED_TRACE(folder);
    const std::string out = Host(folder ? "f" : "n");
    fs::create_directories(out);
    const std::string file = std::string(folder ? "f" : "n") + "/out.csv";
    const std::string options = std::string("RepeatBy=attachments SkipExtracts=No IncludeHash=Yes UNIDAsFolder=") +
                                (folder ? "Yes" : "No");
    const std::string rows = CsvRows(Run(export_mode::kCsv, options, "Subject", file.c_str()));
    std::istringstream lines(rows);
    int n = 0;
    for (std::string line; std::getline(lines, line); ++n) {
      std::vector<std::string> cells;
      std::stringstream cs(line);
      for (std::string cell; std::getline(cs, cell, '|');) cells.push_back(cell);
      // The cells used here are the name first and the digest fourth, after position and count.
      ASSERT_GE(cells.size(), 5u) << line;
      const std::string name = cells[0];
      EXPECT_EQ(name.find('/'), std::string::npos) << name;
      // Whatever the attachment was called, the exported name must not contain a slash or "..", as
      // it becomes part of a path.
      EXPECT_EQ(name.find(".."), std::string::npos) << name;
      // In the output the folder is set off with a backslash, while on disk it is a directory. The
      // prefix is therefore checked in the text first, and the path is then put together from what
      // follows it.
      const std::string prefix = folder ? unid + "\\" : unid + "_";
      ASSERT_EQ(name.rfind(prefix, 0), 0u) << name;
      const std::string onDisk = folder ? out + "/" + unid + "/" + name.substr(prefix.size()) : out + "/" + name;
      ASSERT_TRUE(fs::exists(onDisk)) << onDisk;
      std::string md5;
      EXPECT_EQ(test_support::RunCommand("md5sum '" + onDisk + "' | cut -c1-32", &md5), 0);
      // The command's output ends with a newline, which is why one is added to the cell. The
      // digest is compared with that of the file on disk, so the export's own sum is not taken on
      // trust.
      EXPECT_EQ(cells[3] + "\n", md5) << name;
    }
    // Seven attachments have to give seven records: a name that needs cleaning must not cost the
    // document its file.
    EXPECT_EQ(n, static_cast<int>(hostile.size()));
    // Nothing landed outside the run's directory.
    for (const auto& e : fs::recursive_directory_iterator(dir_)) {
      const std::string p = e.path().string();
      EXPECT_EQ(p.rfind(dir_, 0), 0u) << p;
    }
    EXPECT_FALSE(fs::exists("/abs"));
  }
}

TEST_F(DataExportRepeat, AttachmentRecordsParseInEveryFormat) {
  AddRich({{"Subject", "two"}}, nullptr, "Body", [&](NoteHandle n) {
    Attach(n, "x.txt", "x");
    // Quotes in a file name have to be escaped in each of the three formats, and reading the
    // output back has to restore them.
    Attach(n, "y \"q\".txt", "y");
  });
  AddRich({{"Subject", "none"}});
  const std::string options = "RepeatBy=attachments IncludeNoAttachments=Yes";
  // Here the count is 2, since no field is written as a file. The document without files still
  // gives a record, with the fixed name and two zeros.
  EXPECT_EQ(JsonRecords(Run(export_mode::kJson, options, "Subject")),
            "{\"Subject\": \"two\", \"attcount\": 2, \"attname\": \"x.txt\", \"attpos\": 1}\n"
            "{\"Subject\": \"two\", \"attcount\": 2, \"attname\": \"y \\\"q\\\".txt\", \"attpos\": 2}\n"
            "{\"Subject\": \"none\", \"attcount\": 0, \"attname\": \"-NoAttachments-\", \"attpos\": 0}\n");
  const std::string xml = Run(export_mode::kXml, options + " IncludeUNID=Yes", "Subject");
  ExpectXml(xml);
  const std::string csv = CsvRows(Run(export_mode::kCsv, options + " FieldTitles=Yes", "Subject"));
  EXPECT_NE(csv.find("y \"q\".txt|2|2|"), std::string::npos) << csv;
}

TEST_F(DataExportRepeat, HostileNamesBecomeOneFileName) {
  struct Case {
    std::string name;
    std::string safe;
  };
  // What remains is the last component, up to a zero byte, with the comma replaced; if nothing is
  // left the name is "file". The limit counts bytes but does not split a character. "café" takes 5
  // bytes, so that many fewer letters fit behind it, and a two-byte letter with one byte of room
  // is dropped whole.
  const Case cases[] = {
      {"..\\..\\x", "x"},
      {"/abs", "abs"},
      {"c:\\x", "x"},
      {std::string("nul\0tail", 8), "nul"},
      {std::string(300, 'n'), std::string(kAttachmentFileNameMax, 'n')},
      {"a,b.pdf", "a-b.pdf"},
      {"..", "file"},
      {"dir/", "dir"},
      {"", "file"},
      {"caf\xC3\xA9" + std::string(200, 'x'), "caf\xC3\xA9" + std::string(kAttachmentFileNameMax - 5, 'x')},
      {std::string(kAttachmentFileNameMax - 1, 'x') + "\xC3\xA9", std::string(kAttachmentFileNameMax - 1, 'x')},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name.substr(0, 40));
    EXPECT_EQ(SafeAttachmentName(k.name), k.safe);
  }
  // The unique field id's "%s" is replaced as text, never used as a format.
  EXPECT_EQ(FieldFileBaseName("doc%s", "Body"), "docBody");
  // The first "%s" becomes the field's name and the rest stays as text, including a second "%s".
  // Without any the name is joined with an underscore, "ABC_Body". Directories in front are
  // dropped, so "../../%s" gives "Body".
  EXPECT_EQ(FieldFileBaseName("%s%n%x%s", "Body"), "Body%n%x%s");
  EXPECT_EQ(FieldFileBaseName("ABC", "Body"), "ABC_Body");
  EXPECT_EQ(FieldFileBaseName("../../%s", "Body"), "Body");
  // A "$FILE" value: type word, file object, then its name; cut values fail.
  std::vector<std::uint8_t> value(2 + 36, 0);
  // The value is built by hand: 2 bytes for the type, 36 for the file object, then the name. The
  // word at offset 6 of the object is the name's length, 5, which makes 43 bytes in all.
  PutU16(value.data(), 0, item_type::kObject);
  PutU16(value.data(), 2 + 6, 5);
  for (char ch : std::string("a.txt")) value.push_back(static_cast<std::uint8_t>(ch));
  FileObject object;
  std::string name;
  EXPECT_TRUE(ReadAttachmentName(value.data(), static_cast<std::uint32_t>(value.size()), &object, &name));
  EXPECT_EQ(name, "a.txt");
  // Cuts at 0 and 1 fall within the type word, 2 and 30 leave the file object incomplete, and 40
  // leaves two of the name's five letters. The length stored inside must not be believed beyond
  // the real end.
  for (std::uint32_t cut : {0u, 1u, 2u, 30u, 40u}) {
    SCOPED_TRACE(cut);
    EXPECT_FALSE(ReadAttachmentName(value.data(), cut, &object, &name));
  }
  // The same complete value under another type has to be refused too, although its name could
  // still be read.
  PutU16(value.data(), 0, item_type::kText);
  EXPECT_FALSE(ReadAttachmentName(value.data(), static_cast<std::uint32_t>(value.size()), &object, &name));
}

// --- responses -----------------------------------------------------------------------

TEST_F(DataExportRepeat, ResponsesAreCappedAndFilteredByForm) {
  NoteHandle parent = 0;
  ASSERT_EQ(NoteCreate(db_, &parent), 0);
  ItemSetText(parent, "Subject", "parent");
  ASSERT_EQ(NoteUpdate(parent, 0), 0);
  OriginatorId oid;
  // The parent's id is read after it was stored. The responses point to it through their "$REF"
  // item.
  NoteGetHeader(parent, NoteMember::Originator, &oid);
  // The forms take turns, so 400 responses each have Memo, Rep and Other. The 1,200 are more than
  // the 1,000 that the repetition looks at.
  for (int i = 0; i < 1200; ++i) {
    NoteHandle r = 0;
    ASSERT_EQ(NoteCreate(db_, &r), 0);
    ItemSetText(r, "Form", i % 3 == 0 ? "Memo" : i % 3 == 1 ? "Rep" : "Other");
    // The reference is a word with the value 1 followed by one universal id, 16 bytes written as
    // four 32-bit words.
    std::uint8_t v[2 + 16] = {1, 0};
    for (int w = 0; w < 4; ++w) PutU32(v, 2 + 4 * w, oid.unid.w[w]);
    ASSERT_EQ(ItemAppend(r, item_flag::kSummary, "$REF", 4, item_type::kNoteRefs, v, sizeof v), 0);
    ASSERT_EQ(NoteUpdate(r, 0), 0);
    NoteClose(r);
  }
  // The collection holds the parent alone. The responses come in through the repetition, not as
  // entries of their own.
  ASSERT_EQ(CollectionAddDocument(c_, parent), 1);
  NoteClose(parent);
  struct Case {
    const char* options;
    std::size_t records;
  };
  // The count starts at 1,000 table entries and every response passed over
  // uses one up: the first 1,000 entries give the records that qualify.
  const Case cases[] = {
      {"RepeatBy=Response", 1000},
      // "Rep" occurs in the list, so it qualifies with Memo and Reply.
      {"RepeatBy=Response RestrictRelatedToForm='Memo;Reply'", 667},
      {"RepeatBy=Response RestrictRelatedToForm=Nothing", 1},
  };
  // Among the first 1,000 responses 334 have Memo and 333 have Rep, which gives the 667. When no
  // response qualifies, the parent still gives one record.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.options);
    const std::string out = Run(export_mode::kCsv, k.options, "Subject", "out.csv");
    EXPECT_EQ(static_cast<std::size_t>(std::count(out.begin(), out.end(), '\n')), k.records);
  }
  // The records are alike once their ids are removed, so the length of the text is enough to count
  // them: 333 lines, one for each Rep among the first 1,000 responses.
  EXPECT_EQ(JsonRecords(Run(export_mode::kJson, "RepeatBy=Response RestrictRelatedToForm=Rep", "Subject", "out.json"))
                .size(),
            333u * std::string("{\"Subject\": \"parent\"}\n").size());
}

// --- rich-text fields -----------------------------------------------------------------

TEST_F(DataExportRepeat, FieldFilesAreWholeDocuments) {
  const std::string unid = AddRich({{"Subject", "s"}}, [](KeldoRTChunk* c) { Text(c, "Body <text> & more"); });
  // Has a Body with nothing in it. The SkipEmptyRT run at the end of the test needs that.
  AddRich({{"Subject", "empty"}}, [](KeldoRTChunk*) {});
  struct Case {
    const char* options;
    const char* extension;
  };
  const Case cases[] = {{"RTFieldsToFiles=Yes", ".htm"}, {"RTFieldsToFiles=MHT", ".mht"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.options);
    // The formula's result is the text doc%s, in its own quotes inside the option's. With the
    // field's name put in, the file is docBody, in a directory named after the output file.
    const std::string rows = CsvRows(Run(export_mode::kCsv, std::string(k.options) + " UniqueFieldFormula='\"doc%s\"'",
                                         "Subject, Body", "out.csv"));
    // The unique field id is document data: its "%s" is the field's name, never a format.
    const std::string file = Host("out_files/docBody") + k.extension;
    EXPECT_NE(rows.find(file), std::string::npos) << rows;
    ASSERT_TRUE(fs::exists(file)) << file;
    if (std::string(k.extension) == ".htm") {
      ExpectHtml5(file);
    } else {
      std::string out;
      // Python's email parser raises no error for a damaged message but lists defects. The script
      // therefore checks the lists of the message and of all its parts.
      WriteFile(Host("mht.py"),
                "import email,sys\nfrom email import policy\n"
                "m=email.message_from_binary_file(open(sys.argv[1],'rb'),policy=policy.default)\n"
                "d=[x for p in m.walk() for x in p.defects]\nassert not m.defects and not d,(m.defects,d)\n");
      EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 " + Host("mht.py") + " " + file, &out), 0) << out;
    }
  }
  // SkipEmptyRT= writes no file for the empty field, and still gives its path.
  fs::remove_all(Host("out_files"));
  const std::string rows = CsvRows(Run(export_mode::kCsv, "RTFieldsToFiles=Yes SkipEmptyRT=Yes", "Subject, Body", "out.csv"));
  EXPECT_NE(rows.find("s|" + Host("out_files/" + unid + "_Body.htm")), std::string::npos) << rows;
  // The directory was removed before this run, so the file found now was written by it. Both
  // documents must still have their row.
  EXPECT_TRUE(fs::exists(Host("out_files/" + unid + "_Body.htm")));
  EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 2);
}

// A rendering that throws (here the script's ActOnResult handler, on the
// second document) is reported where the user and the log file see it, and
// the export goes on with the next document.
TEST_F(DataExportRepeat, ARenderingThatThrowsIsReportedAndTheExportGoesOn) {
  AddRich({{"Subject", "eins"}}, [](KeldoRTChunk* c) { Text(c, "first body"); });
  const std::string broken = AddRich({{"Subject", "zwei"}}, [](KeldoRTChunk* c) { Text(c, "second body"); });
  AddRich({{"Subject", "drei"}}, [](KeldoRTChunk* c) { Text(c, "third body"); });
  int results = 0;
  rt_.onEvent = [&](void*, std::uint32_t, std::uint16_t, RsxValue*) -> RsxStatus {
    // The second call throws a C++ exception out of the script's handler, in the middle of
    // rendering the document "zwei".
    if (++results == 2) throw std::runtime_error("handler failed");
    return 0;
  };
  const std::string csv = Run(export_mode::kCsv, "RichTextEvent=Yes Logging=Errors", "Subject, Body", "out.csv");
  // The handler refers to a local variable of this test and must not stay installed.
  rt_.onEvent = nullptr;
  // Three calls prove that the third document was still rendered after the failure.
  EXPECT_EQ(results, 3);
  EXPECT_TRUE(LogContains("Catastrophic error while generating HTML for Body field. Operation aborted. [Line"));
  // Matched letter for letter, with two blanks before "Body"; the line above has one. They are two
  // separate messages, and this one names the document.
  EXPECT_TRUE(LogContains("Catastrophic error while generating HTML for  Body field. UNID: " + broken));
  EXPECT_TRUE(LogContains("[INF]UNID: " + broken));
  EXPECT_NE(csv.find("first body"), std::string::npos) << csv;
  EXPECT_EQ(csv.find("second body"), std::string::npos) << csv;
  EXPECT_NE(csv.find("third body"), std::string::npos) << csv;
  // The failure stays visible in the status although the run went on and wrote the later document.
  EXPECT_EQ(c_->status, lib::kInvalid);
  const std::string log = ReadFile(Host("out.log"));
  EXPECT_NE(log.find("): Catastrophic error while generating HTML for Body field at "), std::string::npos) << log;
  // Only the failed document is logged, and as processed with errors.
  EXPECT_NE(log.find(broken + " ("), std::string::npos) << log;
  EXPECT_NE(log.find("): processed with errors"), std::string::npos) << log;
}

TEST_F(DataExportRepeat, AFieldFileThatCannotBeWrittenIsReported) {
  AddRich({{"Subject", "s"}}, [](KeldoRTChunk* c) { Text(c, "text"); });
  // A directory under a plain file cannot be made.
  WriteFile(Host("plain"), "x");
  // The path leads through a plain file, so creating the directory fails whatever rights the test
  // runs with.
  const std::string missing = Host("plain/dir/");
  const std::string rows =
      CsvRows(Run(export_mode::kCsv, "RTFieldsToFiles=Yes AttachmentDirectory='" + missing + "'", "Subject, Body"));
  // The record is still written, with the path it was meant to have.
  EXPECT_NE(rows.find("s|" + missing), std::string::npos) << rows;
  // The log message is the sole sign of the failure that is checked here; the row itself looks
  // like any other.
  EXPECT_TRUE(LogContains("Writing the field's HTML file failed for field 'Body'"));
}

TEST_F(DataExportRepeat, InlineRenderingsGiveTheirValues) {
  AddRich({{"Subject", "s"}}, [](KeldoRTChunk* c) { Text(c, "Plain & simple <words>"); });
  // JSON with inline XHTML: the document parses, and so does its content.
  const std::string json = Run(export_mode::kJson, "", "Subject, Body");
  std::string out;
  WriteFile(Host("content.py"),
            "import json,sys,html5lib,re\n"
            "d=json.load(open(sys.argv[1],encoding='utf-8'))\n"
            "def recs(v):\n"
            "  if isinstance(v,list): return v\n"
            "  for x in v.values():\n"
            "    if isinstance(x,(list,dict)):\n"
            "      r=recs(x)\n"
            "      if r is not None: return r\n"
            "for r in recs(d):\n"
            "  b=r['Body']\n"
            "  assert b['type']=='html'\n"
            "  t=re.sub(r'^<!DOCTYPE[^>]*>','<!DOCTYPE html>',b['content'])\n"
            "  html5lib.HTMLParser(strict=True).parse(t)\n"
            "  print(b['content'])\n");
  WriteFile(Host("x.json"), json);
  EXPECT_EQ(test_support::RunCommand("/usr/bin/python3 " + Host("content.py") + " " + Host("x.json"), &out), 0)
      << out << json;
  // The text is escaped as HTML inside the JSON string, so after decoding the JSON one "&amp;" has
  // to remain.
  EXPECT_NE(out.find("Plain &amp; simple"), std::string::npos) << out;
  // Plain text: the text itself.
  EXPECT_EQ(CsvRows(Run(export_mode::kCsv, "", "Subject, Body{T}")), "s|Plain & simple <words>\n");
  // Both ways of asking for plain text have to give the same cell, with none of the characters
  // escaped.
  EXPECT_EQ(CsvRows(Run(export_mode::kCsv, "", "Subject, Body[Plain Text]")), "s|Plain & simple <words>\n");
}

// A cut cell stops a run that raises the error after its document: the
// document's later limited cells are empty, no later document is written,
// and the error names the field. Without the option every cell gets its
// own limit and the run goes on.
TEST_F(DataExportRepeat, ALongRichTextCellKeepsTheCsvLimit) {
  // Just over 40,000 bytes, more than the limit of 32,667 for a cell. The text is plain ASCII, so
  // the lengths Python counts in characters are lengths in bytes as well.
  const std::string words = [] {
    std::string w;
    while (w.size() < 40000) w += "word ";
    return w;
  }();
  AddRich({{"Subject", "first"}}, [&](KeldoRTChunk* c) { Text(c, words); });
  AddRich({{"Subject", "second"}}, [&](KeldoRTChunk* c) { Text(c, words); });
  struct Case {
    const char* options;
    const char* rows;  // per row, the subject and the lengths of the two cells
    std::uint16_t error;
  };
  // With the option, the first document's text cell is cut, its HTML cell is left empty, and the
  // second document is missing. Without it, all four cells are cut at 32,667 and no error is set.
  const Case cases[] = {{"RaiseErrorOnFieldSizeLimit=Yes", "first 32667 0\n", 20034},
                        {"", "first 32667 32667\nsecond 32667 32667\n", 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.options);
    // Fetches whatever detail an earlier case left behind, so that the text read after the run
    // belongs to this one.
    TakeErrorDetail(session());
    const std::string out = Run(export_mode::kCsv, k.options, "Subject, Body{T}, Body", "long.csv");
    std::string rows;
    EXPECT_EQ(Python("import csv,sys\n"
                     "for r in csv.reader(open(sys.argv[1],newline='',encoding='utf-8')):\n"
                     "  print(r[0], len(r[1]), len(r[2]))\n",
                     out, &rows),
              0)
        << rows;
    EXPECT_EQ(rows, k.rows);
    EXPECT_EQ(c_->errorCode, k.error);
    const std::string detail = TakeErrorDetail(session());
    if (k.error != 0)
      EXPECT_EQ(detail, "'Body': a cell of more than 32667 bytes, cut there; the export stopped after its document");
    else
      EXPECT_EQ(detail, "");
  }
}

// A rendered body is one CSV field whatever the limit and the destination:
// opened and closed once, its quotes doubled, read back whole.
TEST_F(DataExportRepeat, ARichTextCellIsOneCsvFieldWithOrWithoutItsLimit) {
  const std::string text = "Er sagt \"Grüße\", Ελλάδα, Россия, 中文, مرحبا 😀 ";
  std::string longer;
  while (longer.size() < 70000) longer += text;
  // Short enough to stay below the limit. Its cell is the one compared between the runs; the long
  // document shows where a cell is cut.
  AddRich({{"Subject", "kurz"}}, [&](KeldoRTChunk* c) { Text(c, ToPlatform(text)); });
  AddRich({{"Subject", "lang"}}, [&](KeldoRTChunk* c) { Text(c, ToPlatform(longer)); });
  // Per row: the short cell as it reads back, the long one's length.
  const std::string script =
      "import csv,sys\n"
      "csv.field_size_limit(10**7)\n"
      "for r in csv.reader(open(sys.argv[1],newline='',encoding='utf-8')):\n"
      "  assert len(r)==2 and r[1].startswith('<div>'), r\n"
      "  print(r[1] if r[0]=='kurz' else len(r[1]))\n";
  // Two switches, the limit and the destination, make four runs. Turning the limit off has its
  // effect in a file; a run into the caller's buffer still cuts the cell.
  const struct {
    const char* options;
    const char* file;
    bool whole;
  } cases[] = {{"", nullptr, false}, {"", "limited.csv", false},
               {"CSVFieldSizeLimit=No", nullptr, false}, {"CSVFieldSizeLimit=No", "whole.csv", true}};
  std::string first;
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.options) + (k.file != nullptr ? " to a file" : " to the buffer"));
    const std::string out = Run(export_mode::kCsv, k.options, "Subject, Body", k.file);
    std::string rows;
    ASSERT_EQ(Python(script, out, &rows), 0) << rows << out.substr(0, 400);
    // The script prints two lines, first the short cell as it reads back and then the length of
    // the long one.
    std::istringstream lines(rows);
    std::string cell, length;
    std::getline(lines, cell);
    std::getline(lines, length);
    EXPECT_EQ(cell.find("<div><span style=\"font-size:10pt"), 0u) << cell;
    // Characters beyond ASCII arrive as decimal references and the text's own quotes as entities.
    // A quote doubled for CSV and not undone would show up here.
    EXPECT_NE(cell.find("Er sagt &quot;Gr&#252;&#223;e&quot;, &#917;"), std::string::npos) << cell;
    EXPECT_NE(cell.find("&#128512;"), std::string::npos) << cell;
    EXPECT_EQ(cell.substr(cell.size() - 6), "</div>") << cell;
    // The first run's cell is the measure for the other three: neither the limit nor the
    // destination may change a cell that fits.
    if (first.empty()) first = cell;
    EXPECT_EQ(cell, first);
    // Only a file without the limit takes the long cell whole.
    EXPECT_EQ(std::stoul(length) > longer.size(), k.whole) << length;
    // Cutting a cell is no error as long as the option that raises one is not given.
    EXPECT_EQ(c_->errorCode, 0);
  }
}

TEST_F(DataExportRepeat, EveryKindParsesInEveryFormat) {
  // A run without an output file writes the fields' HTML files of
  // RepeatBy=attachments to the temporary directory: this test's own.
  const char* previous = std::getenv("TMPDIR");
  // Copied into a string, because the pointer from getenv need not stay valid once the variable is
  // set anew.
  const std::string kept = previous != nullptr ? previous : "";
  ::setenv("TMPDIR", dir_.c_str(), 1);
  // Works through its destructor, so the variable is put back on every way out of the test. If
  // there was none before, it is removed again, which is not the same as setting it to an empty
  // text.
  struct Restore {
    const std::string& kept;
    bool had;
    ~Restore() { had ? ::setenv("TMPDIR", kept.c_str(), 1) : ::unsetenv("TMPDIR"); }
  } restore{kept, previous != nullptr};
  // The subject and the file name carry quotes, angle brackets and an ampersand, the characters
  // that each format has to escape in its own way.
  AddRich({{"Subject", "a \"quoted\" <one>"}}, [](KeldoRTChunk* c) { Tables(c, {1, 2}); }, "Body",
          [&](NoteHandle n) { Attach(n, "f&1.txt", "x"); });
  AddRich({{"Subject", "b, with comma"}});
  const char* kinds[] = {"RepeatBy=Chunk RepeatChunk='Table *'", "RepeatBy=attachments IncludeNoAttachments=Yes",
                         "RepeatBy=Response", ""};
  for (const char* kind : kinds) {
    SCOPED_TRACE(kind);
    const std::string list = "Subject, Body[Table 1#Row]=Rows";
    // The returned lines are not needed; the call itself fails the test if the text is not valid
    // JSON.
    JsonRecords(Run(export_mode::kJson, kind, list.c_str()));
    ExpectXml(Run(export_mode::kXml, std::string(kind) + " IncludeUNID=Yes", list.c_str()));
    // The second document has no Body, although the list asks for the rows of a table in it. It
    // must still give a row in every kind except the chunk one.
    const std::string rows = CsvRows(Run(export_mode::kCsv, std::string(kind) + " FieldTitles=Yes", list.c_str()));
    // A document without a Body has no chunk to give a record.
    EXPECT_EQ(rows.find("b, with comma") != std::string::npos, std::string(kind).find("Chunk") == std::string::npos)
        << rows;
  }
}

TEST_F(DataExportRepeat, MimeValuesNameTheCharsetTheyHave) {
  AddRich({{"Subject", "s"}}, [](KeldoRTChunk* c) { Text(c, "mime body"); });
  // JSON: the message as a JSON object; its parts say utf-8, as the output is.
  const std::string json = JsonRecords(Run(export_mode::kJson, "", "Subject, Body{M}"));
  EXPECT_NE(json.find("mime body"), std::string::npos) << json;
  // The quotes around the charset appear with a backslash because Python prints the record as JSON
  // again.
  EXPECT_NE(json.find("charset=\\\"utf-8\\\""), std::string::npos) << json;
  // XML: the message in the element, utf-8 as well.
  const std::string xml = Run(export_mode::kXml, "", "Subject, Body{M}");
  ExpectXml(xml);
  EXPECT_NE(xml.find("charset=\"utf-8\""), std::string::npos) << xml;
  // CSV: the message is one cell of its row.
  const std::string rows = CsvRows(Run(export_mode::kCsv, "", "Subject, Body{M}"));
  // A single bar means one row of two cells. The message contains line breaks, and if its quoting
  // failed it would fall apart into further rows.
  EXPECT_EQ(std::count(rows.begin(), rows.end(), '|'), 1) << rows;
  EXPECT_NE(rows.find("MIME-Version: 1.0"), std::string::npos) << rows;
}

TEST_F(DataExportRepeat, StoreOnlyFieldsCaptureTheirOwnText) {
  AddRich({{"Subject", "s"}}, [](KeldoRTChunk* c) { Text(c, "first field"); }, "Body",
          [&](NoteHandle n) {
            // AddRich fills one field, so the second is built here in the same steps: connect,
            // fill, commit, release.
            KeldoRTItem* item = NewItem(0);
            EXPECT_EQ(ConnectItemToNote(item, n, "Other", 1), 0);
            EnsureDefaultChunk(item);
            Text(item->defaultChunk, "second field");
            EXPECT_EQ(KeldoRTItem::Commit(item), 0);
            item->Destroy(1);
          });
  // Stored only: the captures reach their "$$" items, which a formula of
  // the same record reads.
  const std::string out =
      Run(export_mode::kCsv, "", "Subject, Body{TP}, Other{TP}, @Text($$Body) + \"/\" + @Text($$Other)");
  // Each capture must hold its own field's text. If the second rendering went into the first one's
  // capture, or replaced it, the joined text would differ.
  EXPECT_NE(CsvRows(out).find("first field/second field"), std::string::npos) << out;
}

// Global because the callback is a plain function without a pointer to any state of the test.
std::string gHeard;
std::int64_t Hear(KeldoCollection*, const char* text, std::uint32_t length) {
  // Appends by length, so text handed over in several calls comes together in order.
  gHeard.append(text, length);
  return 0;
}

// A field stored only collects its rendering in its capture through the
// collection's text callback, which is put back afterwards. With a text
// callback of the caller's and no event output, the caller's callback
// stays and takes the rendering: the field keeps none.
TEST_F(DataExportRepeat, StoreOnlyCaptureAndTheCallersCallback) {
  const std::string text = "Ελλάδα, Россия, 中文, مرحبا 😀";
  AddRich({{"Subject", "s"}}, [&](KeldoRTChunk* c) { Text(c, ToPlatform(text)); });
  const struct {
    const char* list;
    bool callback;
    const char* copied;  // in the record's Copy column
    // A null in either column means that nothing may arrive there. In every case exactly one side
    // gets the rendering: the record's copy, or the caller's callback. The {TP} cases give plain
    // text, the {P} ones HTML with the last character as a reference.
    const char* heard;   // in what the caller's callback took
  } cases[] = {
      {"Subject, Body{TP}, @Text($$Body)=Copy", false, "Ελλάδα, Россия, 中文, مرحبا 😀", nullptr},
      {"Subject, Body{TP}, @Text($$Body)=Copy", true, nullptr, "Ελλάδα, Россия, 中文, مرحبا 😀"},
      {"Subject, Body[Everything]{P}, @Text($$Body)=Copy", false, "&#128512;", nullptr},
      {"Subject, Body[Everything]{P}, @Text($$Body)=Copy", true, nullptr, "&#128512;"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.list) + (k.callback ? " with the caller's callback" : ""));
    gHeard.clear();
    const std::string rows = CsvRows(Run(export_mode::kCsv, "", k.list, nullptr, k.callback ? &Hear : nullptr));
    // Checked after the run: the callback the export used for its capture must be gone, and the
    // caller's own, if there was one, must be back or still in place.
    EXPECT_EQ(c_->textCallback, k.callback ? &Hear : nullptr);
    // Takes what follows the first bar. If there is none, adding 1 to npos gives 0 and the whole
    // text is taken, and the minimum keeps the start within the string.
    const std::string copy = rows.substr(std::min(rows.size(), rows.find('|') + 1));
    if (k.copied != nullptr) EXPECT_NE(copy.find(k.copied), std::string::npos) << rows;
    else EXPECT_EQ(copy, "\n") << rows;
    // The callback receives the text in the platform's own character set, so it is converted
    // before the comparison.
    const std::string heard = FromPlatform(gHeard);
    if (k.heard != nullptr) EXPECT_NE(heard.find(k.heard), std::string::npos) << heard;
    else EXPECT_EQ(heard, "");
    // The next case uses the same collection and must not inherit the callback.
    c_->textCallback = nullptr;
  }
}

TEST_F(DataExportRepeat, ActOnResultChangesReachTheExport) {
  AddRich({{"Subject", "s"}}, [](KeldoRTChunk* c) { Text(c, "before"); });
  rt_.onEvent = [&](void* object, std::uint32_t id, std::uint16_t, RsxValue*) -> RsxStatus {
    if (id != coll_event::kActOnResult) return 0;
    (void)object;
    return 0;
  };
  // The handler sees the item object; text appended to it is exported.
  c_->textCallback = nullptr;
  struct Appender {
    static void Append(KeldoRTItem* item) { Text(item->defaultChunk, " appended"); }
  };
  rt_.onEvent = [&](void*, std::uint32_t id, std::uint16_t count, RsxValue* args) -> RsxStatus {
    // Other events and calls without an object are passed over. The first argument of this event
    // is the rich-text item, and the text appended to its default chunk has to appear in the cell.
    if (id == coll_event::kActOnResult && count > 0 && args[0].v.object != nullptr)
      Appender::Append(static_cast<KeldoRTItem*>(args[0].v.object));
    return 0;
  };
  EXPECT_EQ(CsvRows(Run(export_mode::kCsv, "RichTextEvent=Yes", "Subject, Body{T}")), "s|before appended\n");
}

// --- values from chunks ------------------------------------------------------------------

TEST_F(DataExportRepeat, ChunkValues) {
  // The first table has two rows and the second one, so the number of tables and the number of
  // rows in Table 1 are both 2, while a count of sections gives 0.
  const std::string unid = AddRich({{"Subject", "s"}}, [](KeldoRTChunk* c) { Tables(c, {2, 1}); });
  struct Case {
    std::uint16_t mode;
    const char* list;
    const char* want;  // a piece of the output
  };
  // The letter in braces sets the shape: {A} a list of objects, {O} one object with numbered
  // members, {AR} a flat list of the values, and {B} true in place of 1. XML has no lists, so {A}
  // gives numbered elements there.
  const Case cases[] = {
      {export_mode::kCsv, "Body[%Table]", "2\n"},
      {export_mode::kCsv, "Body[%Section]", "0\n"},
      {export_mode::kCsv, "Body[Everything$Convertible]", "1\n"},
      {export_mode::kCsv, "Body[Everything$Convertible]{B}", "true\n"},
      {export_mode::kCsv, "Body[Table 1#Row]", "2\n"},
      {export_mode::kJson, "Body[Table 1; Row%Words;$Text]{A}=Rows",
       "\"Rows\": [{\"Text\": \"cell\", \"Words\": 2}, {\"Text\": \"cell\", \"Words\": 2}]"},
      {export_mode::kJson, "Body[Table 1; Row%Words;$Text]{O}=Rows",
       "\"Rows\": {\"Row_1\": {\"Text\": \"cell\", \"Words\": 2}, \"Row_2\": {\"Text\": \"cell\", \"Words\": 2}}"},
      {export_mode::kJson, "Body[Table 1; Row%Words;$Text]{AR}=Rows", "\"Rows\": [\"cell\", 2, \"cell\", 2]"},
      {export_mode::kXml, "Body[Table 1; Row%Words;$Text]{A}=Rows", "<Row_1><Text>cell</Text><Words>2</Words></Row_1>"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.list);
    const std::string out = Run(k.mode, "", k.list);
    // The JSON cases are compared after Python has read and printed them, so the expected text has
    // Python's spacing and sorted keys and not the export's own.
    if (k.mode == export_mode::kJson) {
      const std::string records = JsonRecords(out);
      EXPECT_NE(records.find(k.want), std::string::npos) << records << out;
    } else if (k.mode == export_mode::kXml) {
      ExpectXml(out);
      EXPECT_NE(out.find(k.want), std::string::npos) << out;
    } else {
      EXPECT_NE(CsvRows(out).find(k.want), std::string::npos) << out;
    }
  }
  // With the letter P the values are kept in "$$" lists of the open
  // document, in occurrence order, which a later formula of the same record
  // reads; the nested text itself is not exported. A second export gives
  // the same lists.
  for (int pass = 0; pass < 2; ++pass) {
    // The formula joins the two stored lists pair by pair: two rows, each with the text "cell" and
    // 2 words, give "cell/2|cell/2". If the second export added to the lists of the first, more
    // than two pairs would come out.
    const std::string out =
        Run(export_mode::kJson, "", "Body[Table 1; Row%Words;$Text]{AP}=Rows, "
                                   "@Implode(@GetField(\"$$Rows.Text\") + \"/\" + @Text(@GetField(\"$$Rows.Words\"));\"|\")");
    const std::string records = JsonRecords(out);
    EXPECT_NE(records.find("\"cell/2|cell/2\""), std::string::npos) << records;
    // No numbered row member may appear, since the letter P keeps the values out of the record
    // itself.
    EXPECT_EQ(records.find("Row_"), std::string::npos) << records;
  }
}

}  // namespace
}  // namespace vorta::testing
