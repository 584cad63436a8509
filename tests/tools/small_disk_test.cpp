// Exports and saves on a file system that fills, and into a read-only
// folder: each call fails naming the file and the system's reason, no cut
// file is left under an output's name, and the store reads back whole.
// The file systems are tmpfs mounts in a mount namespace of the test's own
// process; where it cannot make one the test is skipped, saying why.
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "host_fixture.h"
#include "tests/support/html_pages.h"
#include "platform/store/core/db.h"
#include "platform/store/core/note.h"
#include "platform/store/base/store_status.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

// Each test mounts a small tmpfs under the fixture's directory, runs JSON scripts through the
// host's `Run`, and compares the printed error, the exit code and the files left behind. The
// exports write from a roomy data directory into the mounted folder, while the save tests point
// `options_.dataDir` at the mount so that the store itself meets the limit. `SetUp` must have
// given the process private mounts before `Mount` is called, and `TearDown` takes back what
// `mounts_` lists. Helpers build documents of fixed-seed noise, so sizes repeat from run to run. A
// host that may not mount ends in a skip, with `reason_` carrying the system's message out of
// `Mount`.
class SmallDiskTest : public HostRunTest {
 protected:
  void SetUp() override {
    HostRunTest::SetUp();
    fs::create_directories(dir_ / "data");
    // Creating a mount namespace needs privilege, so an ordinary user's run usually ends here. A
    // skip in `SetUp` leaves out the test body, but `TearDown` still runs, with `mounts_` empty.
    if (unshare(CLONE_NEWNS) != 0) GTEST_SKIP() << "no mount namespace of its own: " << std::strerror(errno);
    // A new namespace starts with the propagation settings of the old one. Where the root is
    // shared, a tmpfs mounted later would also appear in the system's own namespace, so the whole
    // tree is made private first.
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      GTEST_SKIP() << "mounts cannot be made private: " << std::strerror(errno);
  }
  void TearDown() override {
    // Databases opened on a mount are closed before it goes away, including the one a test body
    // leaves open.
    DbCloseAll();
    // The last mount comes off first, so one made inside another would not be hidden by it.
    // MNT_DETACH takes the mount out of the tree even while something still holds a file on it.
    for (auto it = mounts_.rbegin(); it != mounts_.rend(); ++it) umount2(it->c_str(), MNT_DETACH);
    HostRunTest::TearDown();
  }

  // A tmpfs of `size` at `dir` (made), read-only when asked.
  bool Mount(const fs::path& dir, const char* size, bool readOnly = false) {
    fs::create_directories(dir);
    const std::string options = std::string("size=") + size;
    if (mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      // The reason is stored, not skipped on here: GTEST_SKIP returns from the function it stands
      // in without a value, so it belongs in the test body, which uses it when this returns false.
      reason_ = std::string("tmpfs cannot be mounted: ") + std::strerror(errno);
      return false;
    }
    // Recorded before the read-only step, so that `TearDown` also unmounts a tmpfs whose remount
    // failed.
    mounts_.push_back(dir.string());
    if (readOnly && mount("tmpfs", dir.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, options.c_str()) != 0) {
      reason_ = std::string("tmpfs cannot be made read-only: ") + std::strerror(errno);
      return false;
    }
    return true;
  }

  // Texts that hardly compress, so that a packed export fills the disk too.
  static std::string Noise(std::mt19937& random, std::size_t n) {
    // Exactly 64 characters, so `% 64` reaches each one evenly and a character carries 6 bits:
    // 3000 characters cannot on average be packed below about 2250 bytes. None needs escaping in
    // JSON, which lets the text be pasted straight into a script. They are also the base64
    // alphabet, which the mail test relies on.
    static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < n; ++i) text += kAlphabet[random() % 64];
    return text;
  }

  // `count` documents in docs.rzd, each with a Subject and a Body of noise.
  void MakeDocuments(int count, std::size_t bodySize) {
    // The fixed seed gives the same documents each time. One `item` object serves all of them,
    // connected anew to each document's Body.
    std::mt19937 random(7);
    std::string steps = R"({"create": "KeldoRTItem", "as": "item"})";
    for (int i = 0; i < count; ++i) {
      const std::string n = std::to_string(i);
      // Region gets as much noise as the Body, so exports of fields alone grow large too. The
      // Subject ends in the document's index, as in "😀 1" for the second.
      steps += R"(, {"document": {"db": "docs.rzd", "create": true, "items": {"Subject": "Grüße Ελληνικά 文档 😀 )" + n +
               R"(", "Region": ")" + Noise(random, bodySize) + R"("}}, "as": "d)" + n + R"("},
        {"call": "item.ConnectBackend", "args": ["$d)" + n + R"(", "Body", true]},
        {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
        {"call": "all.AppendText", "args": [")" + Noise(random, bodySize) + R"("]},
        {"call": "item.Save"}, {"save": "d)" + n + R"("})";
    }
    // A fatal failure here leaves this helper but not the test that called it, so callers check
    // `HasFatalFailure()` before going on.
    ASSERT_EQ(Run("make.json", "{\"steps\": [" + steps + "]}"), 0) << err_.str();
  }

  // No file of the folder is cut: a hidden part is never left, and what
  // stands under an export's name reads whole.
  static void ExpectNothingCut(const fs::path& folder) {
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
      const std::string name = e.path().filename().string();
      // Checked before the test for regular files, so a leftover folder with such a name is caught
      // as well.
      EXPECT_EQ(name.find(".part"), std::string::npos) << e.path();
      if (!e.is_regular_file()) continue;
      const std::string body = test_support::ReadWholeFile(e.path());
      if (e.path().extension() == ".html" || e.path().extension() == ".htm") {
        // The closing tag comes at the end of a page, so its absence shows a page that stopped
        // early. Files of other kinds are judged by name alone here.
        EXPECT_NE(body.find("</html>"), std::string::npos) << e.path() << " is cut";
      }
    }
  }

  // Used in failure messages: the sizes show what took up the space.
  static std::string Listing(const fs::path& folder) {
    std::string text = "\nin " + folder.string() + ":";
    for (const auto& e : fs::recursive_directory_iterator(folder))
      text += "\n  " + e.path().string() + (e.is_regular_file() ? " " + std::to_string(e.file_size()) : "");
    return text;
  }

  std::string Expected(const std::string& what) const {
    const std::string out = out_.str();
    // The result runs from the first "expected error" to the end of the output. Without one it is,
    // for example, "no error for x.csv", which itself contains the name asked for. A check for the
    // name therefore needs the check for the system's reason beside it.
    const std::size_t at = out.find("expected error");
    return at == std::string::npos ? "no error for " + what : out.substr(at);
  }

  // In the order mounted, which `TearDown` walks backwards.
  std::vector<std::string> mounts_;
  std::string reason_;
};

TEST_F(SmallDiskTest, ExportsOnAFullDiskFailAndLeaveNoCutFile) {
  if (!Mount(dir_ / "data" / "full", "64k")) GTEST_SKIP() << reason_;
  // The Region fields alone come to 40 × 3000 = 120,000 characters, against 65,536 bytes of disk.
  // Packed to 6 bits a character they would still need about 90,000, and the same holds for the
  // bodies. Fewer or shorter documents could let an export fit.
  MakeDocuments(40, 3000);
  if (HasFatalFailure()) return;
  // An old file under the CSV's name stays as it was.
  std::ofstream(dir_ / "data" / "full" / "x.csv") << "old\n";
  // `call` is a piece of JSON that continues after `"call": ` and brings its own args; `file` is
  // what the error must mention. For the HTML export that is just "x", which matches both x.html
  // and a path under a folder x.
  struct Case {
    const char* call;
    const char* file;
  };
  const Case cases[] = {
      {R"("collection.ExportToCSV", "args": ["full/x.csv", "Subject,Region", "FieldTitles='Yes'"])", "x.csv"},
      {R"("collection.ExportToJSON", "args": ["full/x.json", "Subject,Region", ""])", "x.json"},
      {R"("collection.ExportToEPub", "args": ["full/x.epub", "RenderWithForm='No' dc:title='Voll'"])", "x.epub"},
      {R"("collection.ExportToHTML", "args": ["full/x.html", "HTML", "IncludeTOC='Yes' UseSubdirectory='Yes'"])",
       "x"},
  };
  // The cases share one mount that is not emptied between them, so each check of the folder also
  // covers what earlier cases left.
  for (const Case& t : cases) {
    SCOPED_TRACE(t.file);
    const int rc = Run("export.json", std::string(R"({"steps": [{"create": "KeldoCollection", "as": "collection"},
        {"call": "collection.AddByFormula", "args": ["", "docs.rzd", "SELECT @All"]},
        {"call": )") + t.call + R"(, "error": true, "as": "r"}]})");
    // With `"error": true` a failing step does not fail the run, so the code is 0 and the message
    // is looked for in the output instead.
    EXPECT_EQ(rc, 0) << err_.str();
    const std::string answer = Expected(t.file);
    EXPECT_NE(answer.find(t.file), std::string::npos) << answer;
    EXPECT_NE(answer.find("No space left on device"), std::string::npos) << answer << Listing(dir_ / "data" / "full");
    ExpectNothingCut(dir_ / "data" / "full");
  }
  // A failed export must not have truncated or replaced the file that was there. JSON and EPUB had
  // no earlier file, so nothing may stand under their names. HTML has no such check, since
  // complete pages may remain.
  EXPECT_EQ(test_support::ReadWholeFile(dir_ / "data" / "full" / "x.csv"), "old\n");
  EXPECT_FALSE(fs::exists(dir_ / "data" / "full" / "x.json"));
  EXPECT_FALSE(fs::exists(dir_ / "data" / "full" / "x.epub"));
}

TEST_F(SmallDiskTest, SavesOnAFullDataDirectoryFailAndTheStoreReadsBackWhole) {
  const fs::path data = dir_ / "data" / "small";
  if (!Mount(data, "1m")) GTEST_SKIP() << reason_;
  // The store's own files now live on the 1 MiB disk, unlike in the export test, where the
  // database lies beside the mount.
  options_.dataDir = data.string();
  std::mt19937 random(11);
  std::string records;
  // 2000 records of 1000 noise characters make about 2,000,000 bytes, nearly twice the disk. Their
  // quotes are written as `\"` because the whole array is a string inside the script's JSON.
  for (int i = 0; i < 2000; ++i)
    records += std::string(i == 0 ? "" : ",") + R"({\"Subject\": \"Запись )" + std::to_string(i) + R"(\", \"Text\": \")" +
               Noise(random, 1000) + R"(\"})";
  const int rc = Run("json.json", R"({"steps": [{"document": {"db": "d.rzd", "create": true, "items": {"Subject": "First"}}, "as": "d"},
      {"save": "d"},
      {"create": "KeldoSession", "as": "session"},
      {"call": "session.AddDocsWithJSON", "args": ["", "d.rzd", "INLINE", "[)" + records + R"(]", ""], "error": true, "as": "n"}]})");
  EXPECT_EQ(rc, 0) << err_.str();
  std::string answer = Expected("AddDocsWithJSON");
  EXPECT_NE(answer.find("d.rzd"), std::string::npos) << answer;
  EXPECT_NE(answer.find("not added"), std::string::npos) << answer;
  EXPECT_NE(answer.find("No space left on device"), std::string::npos) << answer;

  // A save of a document too large for what is left names the database.
  const int saved = Run("save.json", R"({"steps": [{"document": {"db": "d.rzd", "create": true, "items": {"Subject": "Big"}}, "as": "b"},
      {"create": "KeldoRTItem", "as": "item"},
      {"call": "item.ConnectBackend", "args": ["$b", "Body", true]},
      {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
      {"call": "all.AppendText", "args": [")" + Noise(random, 60000) + R"("]},
      {"call": "item.Save", "error": true}]})");
  EXPECT_EQ(saved, 0) << err_.str();
  answer = Expected("item.Save");
  EXPECT_NE(answer.find("d.rzd"), std::string::npos) << answer;
  EXPECT_NE(answer.find("No space left on device"), std::string::npos) << answer;
  // The general phrase must not end its line: the cause has to follow it.
  EXPECT_EQ(answer.find("Raziz C API error\n"), std::string::npos) << answer;

  // So does a mail read into a document.
  fs::copy_file(fs::path(VORTA_EXAMPLES_DIR) / "mail.mbox", dir_ / "mail.mbox");
  // The mailbox was copied outside the small disk, so reading it needs no room there and the
  // failure comes from storing it.
  const int mailed = Run("mail.json", R"({"steps": [{"document": {"db": "d.rzd", "create": true, "items": {"Subject": "Post"}}, "as": "m"},
      {"create": "KeldoRTItem", "as": "item"},
      {"call": "item.CreateMimeBackend", "args": ["$m", "Body", true, )" + Quoted((dir_ / "mail.mbox").string()) + R"(], "error": true}]})");
  EXPECT_EQ(mailed, 0) << err_.str();
  answer = Expected("CreateMimeBackend");
  EXPECT_NE(answer.find("d.rzd"), std::string::npos) << answer;
  EXPECT_NE(answer.find("No space left on device"), std::string::npos) << answer;

  // A new database that does not fit: the reason, and no file left of it.
  EXPECT_EQ(Run("new.json", R"({"steps": [{"document": {"db": "neu.rzd", "create": true}, "as": "n"}]})"), 1);
  // This step does not announce an error, so the run itself fails with 1 and the message goes to
  // `err_`, not to the output that `Expected` searches.
  EXPECT_NE(err_.str().find("neu.rzd"), std::string::npos) << err_.str();
  EXPECT_NE(err_.str().find("No space left on device"), std::string::npos) << err_.str();
  // `rfind` at position 0 tests for a prefix, so side files such as a SQLite journal, named after
  // the database with a suffix, count as leftovers too.
  for (const auto& e : fs::directory_iterator(data))
    EXPECT_EQ(e.path().filename().string().rfind("neu.rzd", 0), std::string::npos) << e.path();

  // The file holds together and every note it lists reads.
  sqlite3* raw = nullptr;
  // Opened with SQLite directly and read-only, so the integrity check and the list of ids do not
  // depend on the store's code and change nothing.
  ASSERT_EQ(sqlite3_open_v2((data / "d.rzd").c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  std::vector<NoteId> ids;
  sqlite3_stmt* q = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(raw, "PRAGMA integrity_check", -1, &q, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), "ok");
  sqlite3_finalize(q);
  ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT id FROM notes", -1, &q, nullptr), SQLITE_OK);
  while (sqlite3_step(q) == SQLITE_ROW) ids.push_back(static_cast<NoteId>(sqlite3_column_int64(q, 0)));
  sqlite3_finalize(q);
  sqlite3_close(raw);
  // Keeps the loop below from passing on an empty or nearly empty list.
  EXPECT_GT(ids.size(), 1u);
  SetDataDirectory(data.string());
  DbHandle db = 0;
  // The handle stays open at the end of the test; `DbCloseAll` in `TearDown` closes it before the
  // unmount.
  ASSERT_EQ(DbOpen("d.rzd", &db), st::kOk);
  for (const NoteId id : ids) {
    NoteHandle note = 0;
    EXPECT_EQ(NoteOpen(db, id, 0, &note), st::kOk) << id;
    NoteClose(note);
  }
}

TEST_F(SmallDiskTest, AReadOnlyFolderIsNamedWithTheReason) {
  if (!Mount(dir_ / "data" / "ro", "64k", true)) GTEST_SKIP() << reason_;
  MakeDocuments(2, 100);
  if (HasFatalFailure()) return;
  std::ofstream(dir_ / "data" / "att.txt") << "Anhang Ελληνικά\n";
  // `steps` is spliced into the common script, and `named` is the start of the path as the error
  // quotes it: "ro" is searched for as "'ro".
  const struct {
    const char* name;
    std::string steps;
    const char* named;
  } cases[] = {
      {"CSV", R"({"call": "collection.ExportToCSV", "args": ["ro/x.csv", "Subject", ""], "error": true})", "ro/x.csv"},
      {"EPUB", R"({"call": "collection.ExportToEPub", "args": ["ro/x.epub", "RenderWithForm='No'"], "error": true})",
       "ro/x.epub"},
      {"MIME", R"({"call": "item.ExportToMime", "args": ["ro/x.eml", "", "", ""], "error": true})", "ro/x.eml"},
      {"attachment folder", R"({"call": "all.AppendFileAttachment", "args": ["att.txt", "att.txt"]},
        {"call": "all.GenerateHTML", "args": ["", "HTML", "AttachmentHandling='Disk' AttachmentDirectory='ro'"], "error": true})",
       "ro"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    // The script prepares a collection as well as a document with an open chunk, so a case can use
    // whichever its steps need. No step saves the document.
    const int rc = Run("ro.json", R"({"steps": [{"create": "KeldoCollection", "as": "collection"},
        {"call": "collection.AddByFormula", "args": ["", "docs.rzd", "SELECT @All"]},
        {"document": {"db": "docs.rzd", "create": true, "items": {"Subject": "Eins"}}, "as": "doc"},
        {"create": "KeldoRTItem", "as": "item"},
        {"call": "item.ConnectBackend", "args": ["$doc", "Body", true]},
        {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
        {"call": "all.AppendText", "args": ["Text"]}, )" + t.steps + "]}");
    EXPECT_EQ(rc, 0) << err_.str();
    const std::string answer = Expected(t.name);
    EXPECT_NE(answer.find(std::string("'") + t.named), std::string::npos) << answer;
    EXPECT_NE(answer.find("Read-only file system"), std::string::npos) << answer;
  }
  // Even an empty output file or a subfolder would fail this.
  EXPECT_TRUE(fs::is_empty(dir_ / "data" / "ro"));
}

// A data directory that cannot be written: its database opens for reads
// (a collection of its documents, a document's text), and each kind of
// save says the database is read-only, naming it.
TEST_F(SmallDiskTest, AReadOnlyDataDirectoryIsReadAndRefusesSaves) {
  const fs::path data = dir_ / "data" / "kept";
  if (!Mount(data, "1m")) GTEST_SKIP() << reason_;
  options_.dataDir = data.string();
  // The documents are written while the disk still takes them. That is why the read-only remount
  // follows here and is not asked of `Mount`.
  MakeDocuments(2, 100);
  if (HasFatalFailure()) return;
  if (mount("tmpfs", data.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m") != 0)
    GTEST_SKIP() << "tmpfs cannot be made read-only: " << std::strerror(errno);
  // The reads come first, and `item.Save` is marked as an expected error, so the run goes on to
  // the last step. That plain save is not marked, and its failure gives exit code 1.
  const int rc = Run("read.json", R"({"steps": [{"create": "KeldoCollection", "as": "collection"},
      {"call": "collection.AddByFormula", "args": ["", "docs.rzd", "SELECT @All"], "as": "n"},
      {"print": ["documents", "$n"]},
      {"call": "collection.GenerateCSV", "args": ["Subject", ""], "as": "csv"},
      {"print": ["BEGIN csv"]}, {"print": ["$csv"]}, {"print": ["END csv"]},
      {"document": {"db": "docs.rzd", "note": 4}, "as": "d"},
      {"create": "KeldoRTItem", "as": "item"},
      {"call": "item.ConnectBackend", "args": ["$d", "Body", true]},
      {"call": "item.DefineChunk", "args": ["Everything"], "as": "all"},
      {"get": "all.Text", "as": "text"}, {"print": ["body", "$text"]},
      {"call": "all.AppendText", "args": ["Ещё"]},
      {"call": "item.Save", "error": true},
      {"document": {"db": "docs.rzd", "create": true, "items": {"Subject": "Neu"}}, "as": "n1"},
      {"save": "n1"}]})");
  EXPECT_EQ(rc, 1) << err_.str();
  EXPECT_EQ(Printed("documents "), "2") << out_.str() << err_.str();
  EXPECT_NE(Between("csv").find("Grüße Ελληνικά 文档 😀 1"), std::string::npos) << out_.str();
  // The noise is ASCII, so 100 characters are 100 bytes. The text was fetched before the append,
  // which therefore does not count.
  EXPECT_EQ(Printed("body ").size(), 100u) << out_.str();
  const std::string refused = Expected("item.Save");
  EXPECT_NE(refused.find("docs.rzd"), std::string::npos) << refused;
  EXPECT_NE(refused.find("read-only"), std::string::npos) << refused;
  // The unmarked save reports through `err_`, so both kinds of save are checked, each in its own
  // stream.
  EXPECT_NE(err_.str().find("docs.rzd"), std::string::npos) << err_.str();
  EXPECT_NE(err_.str().find("read-only"), std::string::npos) << err_.str();
}

// A mail whose file the store has no room for, on a disk with room for its
// text: the import says the disk is full, naming the database, where it
// said the result did not fit its buffer.
TEST_F(SmallDiskTest, AMailFileTheFullDiskCannotTakeSaysTheDiskIsFull) {
  const fs::path data = dir_ / "data" / "mail";
  if (!Mount(data, "1m")) GTEST_SKIP() << reason_;
  options_.dataDir = data.string();
  // The database is created while there is room, so the later failure concerns the mail and not a
  // new file.
  ASSERT_EQ(Run("make.json", R"({"steps": [{"document": {"db": "d.rzd", "create": true, "items": {"Subject": "Erste"}}, "as": "d"},
      {"save": "d"}]})"),
            0)
      << err_.str();
  std::mt19937 random(5);
  std::string mail =
      "From: =?utf-8?b?zobOvc69zrE=?= <anna@example.org>\r\nTo: b@example.org\r\nSubject: Anhang\r\n"
      "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n--b1\r\n"
      "Content-Type: text/plain; charset=utf-8\r\n\r\nΓειά σου 😀 Привет 中文 مرحبا\r\n--b1\r\n"
      "Content-Type: application/octet-stream\r\nContent-Disposition: attachment; filename=\"Daten.bin\"\r\n"
      "Content-Transfer-Encoding: base64\r\n\r\n";
  // 400 kB of noise in base64 lines: more than the disk has left, once
  // the rest is filled below 200 kB.
  for (int line = 0; line < 7000; ++line) mail += Noise(random, 76) + "\r\n";
  // 7000 lines of 76 characters are 532,000 in base64. Each line is 19 groups of four and decodes
  // to 57 bytes, 399,000 in all, with no padding needed.
  mail += "--b1--\r\n";
  std::ofstream(dir_ / "big.eml", std::ios::binary) << mail;
  const std::uintmax_t free = fs::space(data).available;
  // The subtraction below is unsigned and would wrap round to a huge length if less than 204,800
  // bytes were free.
  ASSERT_GT(free, 200u << 10);
  // With 900,000 bytes free, say, the filler takes 695,200 and leaves 204,800: room for the mail's
  // short text, but not for its 399,000-byte attachment. The temporary stream closes at the end of
  // the statement, so the space is taken before the import runs.
  std::ofstream(data / "fill", std::ios::binary) << std::string(free - (200u << 10), 'x');
  ASSERT_EQ(Run("mail.json", R"({"steps": [{"document": {"db": "d.rzd", "create": true, "items": {"Subject": "Post"}}, "as": "m"},
      {"create": "KeldoRTItem", "as": "item"},
      {"call": "item.CreateMimeBackend", "args": ["$m", "Body", true, )" + Quoted((dir_ / "big.eml").string()) + R"(], "error": true}]})"),
            0)
      << err_.str();
  const std::string answer = Expected("CreateMimeBackend");
  EXPECT_NE(answer.find("'d.rzd'"), std::string::npos) << answer;
  EXPECT_NE(answer.find("No space left on device"), std::string::npos) << answer;
  EXPECT_EQ(answer.find("does not fit its buffer"), std::string::npos) << answer;
}

}  // namespace
}  // namespace vorta
