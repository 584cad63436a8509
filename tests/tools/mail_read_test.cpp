// Messages read the way a user reads them: each imported with
// CreateMimeBackend into a new document, then read back through a second
// item (GetAsText, a chunk's UnformattedText, GenerateHTML, none of which
// converts the message; then an edit that does, so that the Save stores
// the rich text: the header items and the posted date, the note's files,
// the document sent out again with ExportToMime, with the default options
// and with the mail fields) and
// compared with what Python's email package reads from the same file
// (mail_read_check.py): a table of message kinds (forwards, reports,
// digests, parts without a full type, boundary forms, inline and encoded
// files, long headers, byte-order marks, dates), the library's own EML and
// MBOX exports, and the messages of Python's own email tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/attach/attach_names.h"
#include "files/attach/attachments.h"
#include "foundation/base/datetext.h"
#include "foundation/base/session.h"
#include "platform/core/settings.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/charset_ids.h"
#include "platform/text/xlate.h"
#include "tests/support/corpus_counts.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_store.h"
#include "tests/tools/host_fixture.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

constexpr char kPythonTests[] = "/usr/lib/python3.11/test/test_email/data";
// Another mail library's test messages (CC0), kept beside this test.
constexpr char kCorpus[] = VORTA_MAIL_CORPUS;
// A mailing-list archiver's test messages, as its Debian package installs
// them (python3-django-hyperkitty).
constexpr char kArchiverTests[] = "/usr/lib/python3/dist-packages/hyperkitty/tests/testdata";

class MailReadTest : public HostRunTest {
 protected:
  fs::path Data() const { return dir_ / "data"; }

  void WriteFile(const fs::path& path, const std::string& text) const {
    std::ofstream(path, std::ios::binary) << text;
  }

  // Imports NAME.msg and writes what the library reads of it beside it.
  void ReadMessage(const std::string& name) {
    SCOPED_TRACE(name);
    const std::string script = R"({"steps": [
      {"document": {"db": "mail.rzd", "create": true, "items": {"Form": "Memo"}}, "as": "doc"},
      {"create": "KeldoRTItem", "as": "import"},
      {"call": "import.CreateMimeBackend", "args": ["$doc", "Body", true, ")" + name + R"(.msg"]},
      {"save": "doc", "as": "id"},
      {"print": ["NOTE", "$id"]},
      {"document": {"db": "mail.rzd", "note": "$id"}, "as": "again"},
      {"create": "KeldoRTItem", "as": "reader"},
      {"call": "reader.ConnectBackend", "args": ["$again", "Body", false]},
      {"call": "reader.GetAsText", "args": [""], "as": "text"},
      {"print": ["BEGIN text"]}, {"print": ["$text"]}, {"print": ["END text"]},
      {"call": "reader.DefineChunk", "args": ["Everything"], "as": "all"},
      {"get": "all.UnformattedText", "as": "chunk"},
      {"print": ["BEGIN chunk"]}, {"print": ["$chunk"]}, {"print": ["END chunk"]},
      {"call": "all.GenerateHTML", "args": ["", "HTML", "Doctype='<!DOCTYPE html>'"], "as": "html"},
      {"print": ["BEGIN html"]}, {"print": ["$html"]}, {"print": ["END html"]},
      {"call": "all.AppendText", "args": [""]},
      {"call": "reader.Save"},
      {"create": "KeldoRTItem", "as": "mailer"},
      {"call": "mailer.ConnectBackend", "args": ["$again", "Body", false]},
      {"call": "mailer.ExportToMime", "args": [")" + name + R"(.fields.eml", "", "UseMailFields='Yes'", ""]},
      {"call": "reader.ExportToMime", "args": [")" + name + R"(.out.eml", "", "", ""]},
      {"save": "again"}
    ]})";
    // A message the library refuses is no message it came through: the
    // check counts it as not whole.
    if (Run(name + ".json", script) != 0) {
      WriteFile(Data() / (name + ".refused"), err_.str() + out_.str());
      return;
    }
    WriteFile(Data() / (name + ".text"), Between("text"));
    WriteFile(Data() / (name + ".html"), Between("html"));
    WriteFile(Data() / (name + ".chunk"), Between("chunk"));
    WriteNoteReading(name, static_cast<NoteId>(std::stoul(Printed("NOTE "))));
  }

  // The header items and the note's files of the imported document.
  void WriteNoteReading(const std::string& name, NoteId id) {
    SetDataDirectory(Data().string());
    DbHandle db = 0;
    ASSERT_EQ(DbOpen("mail.rzd", &db), 0);
    NoteHandle note = 0;
    ASSERT_EQ(NoteOpen(db, id, 0, &note), 0);
    std::string headers;
    for (const char* item : {"Subject", "Principal", "SendTo", "CopyTo", "From"})
      headers += std::string(item) + "\t" + FromPlatform(WholeText(note, item)) + "\n";
    TimeDate posted{};
    char date[kDateTextSize] = {};
    std::uint16_t length = 0;
    if (ItemGetTime(note, "PostedDate", &posted) && FormatIsoDateTime(&posted, date, &length, iso_layout::kSecondsUtc))
      headers += std::string("PostedDate\t") + date + "\n";
    WriteFile(Data() / (name + ".headers"), headers);
    const fs::path files = Data() / (name + ".files");
    fs::create_directories(files);
    auto session = test_support::NewSession();
    AttachmentNameNode* list = nullptr;
    EXPECT_EQ(CollectAttachmentNames(session.get(), note, kCharsetUtf8, &list, false), 0);
    int index = 0;
    std::string names;
    for (const AttachmentNameNode* n = list; n != nullptr; n = n->next) {
      names += FromPlatform(n->storedName) + "\n";
      std::uint8_t* bytes = nullptr;
      std::uint32_t length = 0;
      EXPECT_EQ(ReadAttachmentToMemory(note, n->storedName, &bytes, &length, false), 0) << n->storedName;
      WriteFile(files / std::to_string(++index), std::string(reinterpret_cast<const char*>(bytes), length));
      std::free(bytes);
    }
    FreeAttachmentNames(list);
    WriteFile(Data() / (name + ".names"), names);
    SessionTeardown(session.get());
    NoteClose(note);
    DbClose(db);
  }

  // A text item's value whole, however long; a list's entries joined.
  static std::string WholeText(NoteHandle note, const char* name) {
    BlockId item{}, value{};
    std::uint16_t type = 0;
    std::uint32_t length = 0;
    if (ItemInfo(note, name, static_cast<std::uint16_t>(std::strlen(name)), &item, &type, &value, &length) != 0)
      return {};
    std::string text;
    if (type == item_type::kText) {
      const auto* bytes = static_cast<const char*>(ValueLock(value));
      if (bytes != nullptr && length >= 2) text.assign(bytes + 2, length - 2);
      if (bytes != nullptr) ValueUnlock(value);
      return text;
    }
    for (std::uint16_t i = 0; i < ItemEntryCount(note, name); ++i) {
      std::string entry(65535, '\0');
      entry.resize(ItemGetEntry(note, name, i, entry.data(), static_cast<std::uint16_t>(entry.size())));
      text += (i == 0 ? "" : ", ") + entry;
    }
    return text;
  }

  // mail_read_check.py over the data directory; its report in *out.
  int Check(std::string* out) const {
    std::string command("/usr/bin/python3 ");
    command.append(VORTA_MAIL_READ_CHECK).append(" check ").append(Data().string());
    return test_support::RunCommand(command, out);
  }

  // The line of TEXT that holds the place AT; empty for npos.
  static std::string LineOf(const std::string& text, std::size_t at) {
    if (at == std::string::npos) return {};
    const std::size_t begin = text.rfind('\n', at) + 1;  // npos + 1 is 0
    return text.substr(begin, text.find('\n', at) - begin);
  }

  // Reads every message of FOLDER whose file name starts with PREFIX and
  // ends with EXTENSION; the number read.
  int ReadFolder(const fs::path& folder, const std::string& prefix, const std::string& extension) {
    fs::create_directories(Data());
    int count = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
      if (!e.path().filename().string().starts_with(prefix) || e.path().extension() != extension) continue;
      fs::copy_file(e.path(), Data() / (e.path().stem().string() + ".msg"));
      ReadMessage(e.path().stem().string());
      ++count;
    }
    return count;
  }

  // Checks the COUNT messages read: each whole, also as sent out again; the
  // counts go to the test log under the corpus's NAME.
  void ExpectAllWhole(const std::string& name, int count) {
    std::string out;
    EXPECT_EQ(Check(&out), 0) << out;
    const std::string all = std::to_string(count);
    const std::string whole = LineOf(out, out.find(" messages whole, Date included"));
    const std::string sent = LineOf(out, out.find(" sent out again whole ("));
    EXPECT_TRUE(whole.starts_with(all + " of " + all + " messages whole")) << out;
    EXPECT_TRUE(sent.starts_with(all + " of " + all + " sent out again whole")) << out;
    // What did not come through, and how many did, for the record of the run.
    std::printf("%s", out.c_str());
    test_support::ReportCorpusCounts("mail corpus " + name + ": " + whole + "; " + sent);
  }
};

// A rich document with non-ASCII text, a picture and an attachment, sent
// out as EML and as MBOX by the library itself.
constexpr char kOwnExport[] = R"({"steps": [
  {"document": {"db": "own.rzd", "create": true, "items": {"Subject": "Source"}}, "as": "src"},
  {"create": "KeldoRTItem", "as": "source"},
  {"call": "source.ConnectBackend", "args": ["$src", "Body", true]},
  {"call": "source.DefineChunk", "args": ["Everything"], "as": "sourceAll"},
  {"call": "sourceAll.AppendText", "args": ["Notizen: Grüße und Ελληνικά."]},
  {"call": "source.Save"},
  {"call": "source.Export", "args": ["notes.txt"]},
  {"call": "sourceAll.AppendFileAttachment", "args": ["notes.txt", "notes.txt"]},
  {"call": "source.DefineChunk", "args": ["Graphic 1"], "as": "sourcePicture"},
  {"call": "sourcePicture.ExportGraphic", "args": ["picture.gif"]},
  {"document": {"db": "own.rzd", "create": true, "items": {"Form": "Memo", "Subject": "Meeting notes"}}, "as": "doc"},
  {"create": "KeldoRTItem", "as": "item"},
  {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
  {"set": "item.ImportNativeImages", "value": true},
  {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
  {"call": "all.AppendText", "args": ["The picture of the day, Grüße:"]},
  {"call": "all.AppendGraphic", "args": ["File", "picture.gif", ""]},
  {"call": "all.AppendText", "args": ["From here on the notes: Русский 中文"]},
  {"call": "all.AppendFileAttachment", "args": ["notes.txt", "notes.txt"]},
  {"call": "item.Save"},
  {"save": "doc", "as": "id"},
  {"call": "item.ExportToMime", "args": ["own_mbox.mbox", "", "", ""]},
  {"document": {"db": "own.rzd", "note": "$id"}, "as": "again"},
  {"create": "KeldoRTItem", "as": "eml"},
  {"call": "eml.ConnectBackend", "args": ["$again", "Body", false]},
  {"call": "eml.GetAsText", "args": [""], "as": "text"},
  {"call": "eml.ExportToMime", "args": ["own_eml.eml", "", "", ""]},
  {"print": ["BEGIN source"]}, {"print": ["$text"]}, {"print": ["END source"]}
]})";

TEST_F(MailReadTest, MessagesOfEveryKindReadAsPythonReadsThem) {
  fs::create_directories(Data());
  std::string out;
  std::string command("/usr/bin/python3 ");
  command.append(VORTA_MAIL_READ_CHECK).append(" make ").append(Data().string());
  ASSERT_EQ(test_support::RunCommand(command, &out), 0) << out;
  ASSERT_EQ(Run("own.json", kOwnExport), 0) << err_.str() << out_.str();
  const std::string source = Between("source");
  fs::copy_file(Data() / "own_mbox.mbox", Data() / "own_mbox.msg");
  fs::copy_file(Data() / "own_eml.eml", Data() / "own_eml.msg");
  for (const fs::directory_entry& e : fs::directory_iterator(Data()))
    if (e.path().extension() == ".msg") ReadMessage(e.path().stem().string());
  int messages = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(Data())) messages += e.path().extension() == ".msg";
  ExpectAllWhole("of the project's own kinds", messages);

  // The round trip document -> MBOX -> document gives the text, the
  // subject and the attached file back (the file's bytes: the check above).
  std::ifstream in(Data() / "own_mbox.text", std::ios::binary);
  const std::string back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const char* word : {"Grüße:", "From here on the notes:", "Русский", "中文"}) {
    EXPECT_NE(source.find(word), std::string::npos) << word << "\n" << source;
    EXPECT_NE(back.find(word), std::string::npos) << word << "\n" << back;
  }
  std::ifstream headers(Data() / "own_mbox.headers");
  std::string subject;
  std::getline(headers, subject);
  EXPECT_EQ(subject, "Subject\tMeeting notes");
}

TEST_F(MailReadTest, PythonsOwnTestMessages) {
  if (!fs::is_directory(kPythonTests)) GTEST_SKIP() << kPythonTests << " is missing (libpython3.11-testsuite)";
  const int count = ReadFolder(kPythonTests, "msg_", ".txt");
  EXPECT_EQ(count, 47);
  // Every one comes through whole, also those Python reads with defects
  // (msg_38 puts its outer boundaries, padded with a blank, at the start of
  // lines inside a text part: they end the multiparts inside, whose
  // boundaries are text from there on).
  ExpectAllWhole("of Python's email tests", count);
}

// The test messages of another mail library (well-formed mail of every
// kind, and its "low quality" ones: bad boundaries, broken headers, sets
// it does not know), each whole as Python's email reads it.
TEST_F(MailReadTest, AnotherLibrarysTestMessages) {
  const int count = ReadFolder(kCorpus, "", ".raw");
  ASSERT_GT(count, 0) << kCorpus;
  ExpectAllWhole("of another mail library's tests", count);
}

// The messages a mailing-list archiver tests itself with: posts as lists
// pass them on, with headers and bodies in sets they do not name, dates
// of odd zones, bad folding, attachments.
TEST_F(MailReadTest, MailingListArchiversTestMessages) {
  if (!fs::is_directory(kArchiverTests)) GTEST_SKIP() << kArchiverTests << " is missing (python3-django-hyperkitty)";
  const int count = ReadFolder(kArchiverTests, "", ".txt");
  ASSERT_GT(count, 0) << kArchiverTests;
  ExpectAllWhole("of a mailing-list archiver's tests", count);
}

}  // namespace
}  // namespace vorta
