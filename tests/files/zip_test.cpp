/*
 * Checks the zip storage from building an archive to reading it back. A storage is opened for
 * export, filled, closed and saved, and a second storage loads the result, opens it and lists its
 * entries; unzip, zipinfo, zip and Python serve as outside judges. Further tests cover copying
 * between storages, damaged archives and dangerous names, the growth of the memory image, and
 * entries made from disk files, base64 text and attachments. The fixture owns the storages it
 * hands out and destroys them at the end.
 */
#include "files/zip/zipstor.h"

#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/attach/attachments.h"
#include "files/codecs/base64.h"
#include "platform/core/settings.h"
#include "platform/text/platform_set.h"
#include "tests/files/attach_fixture.h"
#include "tests/support/run_command.h"

namespace vorta::testing {
namespace {

namespace fs = std::filesystem;

class ZipTest : public AttachmentTest {
 public:
  // The storage goes on the list that TearDown empties, so a test must not destroy it itself.
  ZipStorage* New() {
    ZipStorage* z = ZipStorageCtor(new (std::nothrow) ZipStorage, session_.get());
    stores_.push_back(z);
    return z;
  }
  void TearDown() override {
    // The storages go before the base fixture is taken down, because they hold a pointer to its
    // session. The 1 asks for the memory to be freed too.
    for (ZipStorage* z : stores_) ZipStorageDeletingDtor(z, 1);
    AttachmentTest::TearDown();
  }

  static bool UnzipTests(const std::string& path) {
    // The exit status of unzip is 0 when its test found nothing to complain about. The path stands
    // in single quotes, so it must not contain one.
    return std::system(("unzip -tq '" + path + "' >/dev/null 2>&1").c_str()) == 0;
  }
  // Opens a written image for reading, as a loaded package is.
  ZipStorage* Reopen(const std::string& path) {
    // Load, open and list must run in this order, as each step works on what the one before left.
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    ZipStorage* z = New();
    EXPECT_EQ(ZipLoadFile(z, path.c_str()), st::kOk);
    EXPECT_EQ(ZipArchiveOpen(z), 0);
    ZipListEntries(z);
    return z;
  }
  // Gives the content, or "<missing>" when the entry is not found or cannot be read. The search
  // takes a writable path, hence the copy, and the bytes are copied out before the entry's data is
  // released.
  std::string Read(ZipStorage* z, const std::string& name) {
    std::vector<char> path(name.begin(), name.end());
    path.push_back('\0');
    ZipStorageEntry* e = ZipFindEntry(z, path.data());
    if (e == nullptr || ZipReadEntryByName(z, e, true) != 0) return "<missing>";
    std::string s(reinterpret_cast<const char*>(e->data), e->size);
    ZipEntryClearData(e);
    return s;
  }
  // The same n gives the same bytes, so a test can build the expected text again instead of
  // keeping it. The number in each line jumps, 0, 7919, 15838 and so on, which keeps the lines
  // from being plain repeats. The last line is cut at n.
  static std::string Text(std::size_t n) {
    std::string s;
    s.reserve(n + 64);
    for (std::size_t i = 0; s.size() < n; ++i) s += "line " + std::to_string(i * 7919 % 100003) + " of the text\n";
    s.resize(n);
    return s;
  }
  std::vector<ZipStorage*> stores_;
};

constexpr char kMimetype[] = "application/epub+zip";

// The two flags after the length mark the first and last piece of an entry, and the last flag asks
// for storing without compression. An ASSERT that fails here leaves this helper but not the test
// that called it.
void WriteBigArchive(ZipStorage* z, const std::string& big) {
  ASSERT_EQ(ZipAddFile(z, "mimetype", kMimetype, 20, true, true, true), 0);
  // A name ending in a slash, with no bytes, makes a directory entry.
  ASSERT_EQ(ZipAddFile(z, "dir/", "", 0, true, true, false), 0);
  for (int i = 0; i < 1000; ++i) {
    // Entry i carries i % 50 letters after its number: none for entry 0, 49 for entry 999.
    const std::string body = "entry " + std::to_string(i) + std::string(i % 50, 'x');
    ASSERT_EQ(ZipAddFile(z, ("dir/e" + std::to_string(i) + ".txt").c_str(), body.data(),
                         static_cast<std::uint32_t>(body.size()), true, true, false),
              0);
  }
  // The large entry in pieces.
  const std::uint32_t piece = 1 << 20;
  for (std::size_t at = 0; at < big.size(); at += piece) {
    const auto n = static_cast<std::uint32_t>(std::min<std::size_t>(piece, big.size() - at));
    // 30 MiB goes in as 30 pieces of 1 MiB. The first call opens the entry and the one that
    // reaches the end closes it; a size that is no multiple would make the last piece shorter.
    ASSERT_EQ(ZipAddFile(z, "big.bin", big.data() + at, n, at == 0, at + n == big.size(), false), 0);
  }
  ASSERT_EQ(ZipExportClose(z), 0);
}

void CheckBigArchive(ZipTest* t, ZipStorage* r, const std::string& big, const std::string& path) {
  EXPECT_EQ(t->Read(r, "mimetype"), kMimetype);
  EXPECT_EQ(t->Read(r, "dir/e0.txt"), "entry 0");
  EXPECT_EQ(t->Read(r, "dir/e999.txt"), "entry 999" + std::string(49, 'x'));
  EXPECT_EQ(t->Read(r, "big.bin"), big);
  int count = 0;
  for (ZipStorageEntry* e = r->entries; e != nullptr; e = e->next) ++count;
  // The mimetype, the directory, 1000 small entries and the large one.
  EXPECT_EQ(count, 1003);
  EXPECT_TRUE(ZipTest::UnzipTests(path));
  std::istringstream listing(test_support::CommandOutput("zipinfo '" + path + "'"));
  std::string line;
  std::getline(listing, line);  // the archive's name
  std::getline(listing, line);  // its size and entry count
  // The third line describes the first entry. An EPUB reader expects mimetype there, uncompressed.
  std::getline(listing, line);
  EXPECT_NE(line.find("stor"), std::string::npos) << line;
  EXPECT_NE(line.find("mimetype"), std::string::npos) << line;
}

TEST_F(ZipTest, ArchiveBuiltInMemoryPassesUnzipAndReadsBack) {
  const std::string big = Text(30u << 20);
  ZipStorage* z = New();
  // A null path keeps the archive in memory until ZipExportSave writes it out.
  ASSERT_EQ(ZipExportOpen(z, 0, nullptr), 0);
  WriteBigArchive(z, big);
  const std::string path = dir_ + "/memory.zip";
  ASSERT_EQ(ZipExportSave(z, path.c_str()), 0);
  CheckBigArchive(this, Reopen(path), big, path);
}

TEST_F(ZipTest, ArchiveWrittenToAFilePassesUnzipAndReadsBack) {
  const std::string big = Text(30u << 20);
  const std::string path = dir_ + "/direct.zip";
  ZipStorage* z = New();
  ASSERT_EQ(ZipExportOpen(z, 0, path.c_str()), 0);
  WriteBigArchive(z, big);
  // An archive that went straight to its file has nothing left to save: the call succeeds and
  // makes no second file.
  EXPECT_EQ(ZipExportSave(z, (dir_ + "/other.zip").c_str()), 0);
  EXPECT_FALSE(fs::exists(dir_ + "/other.zip"));
  CheckBigArchive(this, Reopen(path), big, path);
}

// A name beyond ASCII is stored in UTF-8 with the language-encoding flag,
// as Python's zipfile reads it; a copy keeps it so.
TEST_F(ZipTest, NamesBeyondAsciiAreUtf8WithTheirFlag) {
  const std::string name = Utf16ToPlatform(u"Gr\u00fc\u00dfe/\u041f\u0440\u0438\u0432\u0435\u0442 \U0001F389.txt");
  const std::string path = dir_ + "/names.zip", copy = dir_ + "/copy.zip";
  ZipStorage* z = New();
  ASSERT_EQ(ZipExportOpen(z, 0, nullptr), 0);
  // A plain ASCII name goes in beside the other, to show that the flag is set for each name and
  // not for the whole archive.
  ASSERT_EQ(ZipAddFile(z, "plain.txt", "a", 1, true, true, false), 0);
  ASSERT_EQ(ZipAddFile(z, name.c_str(), "b", 1, true, true, false), 0);
  ASSERT_EQ(ZipExportClose(z), 0);
  ASSERT_EQ(ZipExportSave(z, path.c_str()), 0);
  ZipStorage* target = New();
  ASSERT_EQ(ZipExportOpen(target, 0, copy.c_str()), 0);
  // No switch entry occurs in this archive, so with true both entries are copied.
  ASSERT_EQ(ZipCopyEntries(Reopen(path), target, true), 0);
  ASSERT_EQ(ZipExportClose(target), 0);
  for (const std::string& archive : {path, copy}) {
    const std::string listing =
        test_support::CommandOutput("/usr/bin/python3 -c \"import sys,zipfile; [print(i.filename, "
                                    "hex(i.flag_bits & 0x800)) for i in zipfile.ZipFile(sys.argv[1]).infolist()]\" '" +
                                    archive + "'");
    EXPECT_EQ(listing, "plain.txt 0x0\nGr\u00fc\u00dfe/\u041f\u0440\u0438\u0432\u0435\u0442 \U0001F389.txt 0x800\n") << archive;
    EXPECT_TRUE(UnzipTests(archive)) << archive;
  }
}

// Copying goes from one storage's reader to another's writer; the switch
// entry is never copied and turns copying on or off.
TEST_F(ZipTest, CopiedEntriesPassUnzipAndReadBack) {
  const std::string big = Text(200000);
  ZipStorage* w = New();
  ASSERT_EQ(ZipExportOpen(w, 0, nullptr), 0);
  ASSERT_EQ(ZipAddFile(w, "mimetype", kMimetype, 20, true, true, true), 0);
  ASSERT_EQ(ZipAddFile(w, "meta/", "", 0, true, true, false), 0);
  ASSERT_EQ(ZipAddFile(w, "meta/a.xml", "<a/>", 4, true, true, false), 0);
  // This is the switch entry. With true the three entries ahead of it are copied, with false the
  // two behind it.
  ASSERT_EQ(ZipAddFile(w, "Content.XML", "<c/>", 4, true, true, false), 0);
  ASSERT_EQ(ZipAddFile(w, "after.bin", big.data(), static_cast<std::uint32_t>(big.size()), true, true, false), 0);
  ASSERT_EQ(ZipAddFile(w, "empty.txt", "", 0, true, true, false), 0);
  ASSERT_EQ(ZipExportClose(w), 0);
  const std::string source = dir_ + "/source.zip";
  ASSERT_EQ(ZipExportSave(w, source.c_str()), 0);

  for (bool before : {true, false}) {
    SCOPED_TRACE(before);
    ZipStorage* r = Reopen(source);
    ZipStorage* out = New();
    // A storage cannot be copied into itself.
    EXPECT_EQ(ZipCopyEntries(r, r, before), -104);
    ASSERT_EQ(ZipExportOpen(out, 0, nullptr), 0);
    ASSERT_EQ(ZipCopyEntries(r, out, before), 0);
    ASSERT_EQ(ZipExportClose(out), 0);
    const std::string path = dir_ + (before ? "/before.zip" : "/after.zip");
    ASSERT_EQ(ZipExportSave(out, path.c_str()), 0);
    EXPECT_TRUE(UnzipTests(path));
    ZipStorage* c = Reopen(path);
    std::vector<std::string> names;
    for (ZipStorageEntry* e = c->entries; e != nullptr; e = e->next) names.emplace_back(e->name);
    if (before) {
      EXPECT_EQ(names, (std::vector<std::string>{"mimetype", "meta/", "meta/a.xml"}));
      EXPECT_EQ(Read(c, "meta/a.xml"), "<a/>");
      // The copy keeps mimetype uncompressed, as in the source.
      EXPECT_NE(test_support::CommandOutput("zipinfo '" + path + "' mimetype").find("stor"), std::string::npos);
    } else {
      EXPECT_EQ(names, (std::vector<std::string>{"after.bin", "empty.txt"}));
      EXPECT_EQ(Read(c, "after.bin"), big);
      EXPECT_EQ(Read(c, "empty.txt"), "");
    }
  }
}

// An entry whose headers claim far more bytes than its stored data can
// give is refused before anything is allocated for it (found by fuzzing:
// the claim of nearly 4 GB was allocated whole).
TEST_F(ZipTest, AClaimedSizeTheDataCannotGiveIsRefused) {
  const std::string hex =
      "504b030414000000000000002100c241243503000000f0ffffff03000000626967616263504b0102140314000000000000002100c2"
      "41243503000000f0ffffff030000000000000000000000800100000000626967504b0506000000000100010031000000240000000000";
  std::string bytes;
  // Each pair of hex digits becomes one byte.
  for (std::size_t i = 0; i < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  ZipStorage* z = New();
  ASSERT_EQ(ZipLoadMemory(z, bytes.data(), static_cast<std::uint32_t>(bytes.size())), 0);
  ASSERT_EQ(ZipArchiveOpen(z), 0);
  ZipListEntries(z);
  ASSERT_NE(z->entries, nullptr);
  // The list still shows the entry; it is reading it that fails, and data stays null.
  EXPECT_EQ(ZipReadEntryByName(z, z->entries, true), 1);
  EXPECT_EQ(z->entries->data, nullptr);

  // A local header offset past the image: the reader's seek fails instead
  // of growing the image to that offset (found by fuzzing too).
  const std::string found = dir_ + "/found.zip";
  fs::copy_file(fs::path(VORTA_FUZZ_CORPUS) / "zip_read/claimed-size-oom", found);
  ZipStorage* f = Reopen(found);
  // Taken once the archive is open, so that the loop of reads is what gets measured. Their results
  // are ignored, since an entry may well be unreadable here.
  const std::uint32_t capacity = f->io.capacity;
  for (ZipStorageEntry* e = f->entries; e != nullptr; e = e->next) {
    ZipReadEntryByName(f, e, true);
    ZipEntryClearData(e);
  }
  EXPECT_EQ(f->io.capacity, capacity);
}

TEST_F(ZipTest, ReadsAnArchiveMadeByZip) {
  fs::create_directories(dir_ + "/src/sub");
  std::ofstream(dir_ + "/src/a.txt") << "alpha";
  std::ofstream(dir_ + "/src/sub/b.txt") << Text(100000);
  // zip runs inside the source directory, so the names are stored relative to it.
  ASSERT_EQ(std::system(("cd '" + dir_ + "/src' && zip -qr ../made.zip .").c_str()), 0);
  ZipStorage* r = Reopen(dir_ + "/made.zip");
  EXPECT_EQ(Read(r, "./a.txt"), "alpha");
  // Letter case and the kind of slash do not matter when looking for this entry.
  EXPECT_EQ(Read(r, "SUB\\B.TXT"), Text(100000));
  fs::create_directories(dir_ + "/out");
  // The target ends in a slash. Its subdirectory is not made beforehand, so extraction has to
  // create it.
  ASSERT_EQ(ZipExtractAll(r, true, (dir_ + "/out/").c_str()), 0);
  std::ifstream in(dir_ + "/out/sub/b.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), Text(100000));
}

// An archive with the names given, written by the zip library itself; a
// '|' in a name becomes a NUL in the stored archive.
std::string HostileArchive(const std::string& path, const std::vector<std::string>& names) {
  zipFile zf = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
  for (const auto& n : names) {
    zipOpenNewFileInZip(zf, n.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6);
    zipWriteInFileInZip(zf, "evil", 4);
    zipCloseFileInZip(zf);
  }
  // zipClose writes the central directory, so the file cannot be read back for patching before
  // this.
  zipClose(zf, nullptr);
  std::ifstream in(path, std::ios::binary);
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  // One byte replaces another, so the lengths and offsets recorded in the archive stay right.
  for (auto& c : bytes)
    if (c == '|') c = '\0';
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

TEST_F(ZipTest, HostileEntryNamesAreRefusedAndNothingIsWritten) {
  // Upward paths with either slash, absolute paths, a drive letter, a climb hidden in the middle,
  // a NUL inside the name, and a name longer than the 255 bytes that common Linux file systems
  // allow.
  const std::vector<std::string> hostile = {"../x", "..\\x", "/abs", "C:\\x", "a/../../x", "a|b.txt",
                                            std::string(300, 'n')};
  // The target lies one level down, so that a file escaping through "../" would land in parent,
  // where the listing below finds it.
  const std::string target = dir_ + "/parent/target/";
  fs::create_directories(target);
  for (const auto& name : hostile) {
    // The harmless fine.txt comes first in the archive, yet the target must stay empty: one bad
    // name refuses the whole extraction.
    const std::string zip = HostileArchive(dir_ + "/hostile.zip", {"fine.txt", name});
    ZipStorage* r = Reopen(zip);
    EXPECT_NE(ZipExtractAll(r, true, target.c_str()), 0) << name;
    std::vector<std::string> inParent;
    for (const auto& e : fs::directory_iterator(dir_ + "/parent")) inParent.push_back(e.path().filename());
    EXPECT_EQ(inParent, std::vector<std::string>{"target"}) << name;
    EXPECT_TRUE(fs::is_empty(target)) << name;
  }
}

TEST_F(ZipTest, MemoryLayerGrowsSeeksAndReadsByItsRules) {
  ZipStorage* z = New();
  ASSERT_EQ(ZipExportOpen(z, 0, nullptr), 0);
  ZipMemoryBuffer& b = z->io;
  zlib_filefunc_def t;
  FillMemoryFileFuncs(&t);
  const std::string chunk(16384, 'a');
  // Starts from an empty image, so that the counts below do not depend on what opening left there.
  b.cursor = b.base;
  b.used = 0;
  EXPECT_EQ(ZipIoWrite(&b, nullptr, chunk.data(), 16384), 16384u);
  EXPECT_EQ(b.capacity, 16384u);  // ends exactly at the capacity
  EXPECT_EQ(ZipIoWrite(&b, nullptr, "b", 1), 1u);
  // The image was exactly full, so one more byte makes it grow by half: 16384 + 8192 = 24576.
  EXPECT_EQ(b.capacity, 24576u);
  EXPECT_EQ(ZipIoWrite(&b, nullptr, chunk.data(), 8192), 8192u);
  // 16385 + 8192 = 24577 bytes is one too many for 24576, so it grows by half again, to 36864.
  EXPECT_EQ(b.capacity, 36864u);
  const std::uint32_t used = b.used;
  // Origin 2 counts from the end of the used bytes, origin 0 from the start.
  EXPECT_EQ(ZipIoSeek(&b, nullptr, 0, 2), 0);
  EXPECT_EQ(b.used, used);
  EXPECT_EQ(ZipIoTell(&b, nullptr), static_cast<long>(used));
  // Seeking past the end moves the cursor but not the used size. The write that follows puts one
  // byte at used + 100, which makes the size used + 101.
  EXPECT_EQ(ZipIoSeek(&b, nullptr, used + 100, 0), 0);
  EXPECT_EQ(b.used, used);
  EXPECT_EQ(ZipIoWrite(&b, nullptr, "c", 1), 1u);
  EXPECT_EQ(b.used, used + 101);
  EXPECT_EQ(ZipIoSeek(&b, nullptr, 0, 7), -1);
  EXPECT_EQ(ZipIoSeek(&b, nullptr, used - 2, 0), 0);
  char out[4];
  // From used - 2 to the end at used + 101 there are 103 bytes. Asking for 104 gives nothing at
  // all instead of a short read and leaves the cursor alone, which is why a 4-byte buffer is
  // enough.
  EXPECT_EQ(ZipIoRead(&b, nullptr, out, 104), 0u);
  EXPECT_EQ(ZipIoTell(&b, nullptr), static_cast<long>(used - 2));
  EXPECT_EQ(ZipIoRead(&b, nullptr, out, 1), 1u);
  EXPECT_EQ(ZipIoSeek(&b, nullptr, 40000 + 10, 0), 0);
  // A seek beyond the capacity grows the image just to the offset, 36864 + 3146 = 40010, and not
  // by half as a write does.
  EXPECT_EQ(b.capacity, 36864u + 3146u);
}

TEST_F(ZipTest, FindsEntriesByRelativePath) {
  ZipStorage* z = New();
  ASSERT_EQ(ZipExportOpen(z, 0, nullptr), 0);
  for (const char* n : {"images/a.png", "x\\y.png"}) ASSERT_EQ(ZipAddFile(z, n, "d", 1, true, true, false), 0);
  ASSERT_EQ(ZipExportClose(z), 0);
  ASSERT_EQ(ZipExportSave(z, (dir_ + "/f.zip").c_str()), 0);
  ZipStorage* r = Reopen(dir_ + "/f.zip");
  struct Case {
    const char* path;
    const char* found;
  };
  // Leading "./" and "../" steps are ignored and case does not count. In this archive, which has
  // names with forward slashes, "x/y.png" does not find the entry stored with a backslash.
  const Case cases[] = {{"./images/a.png", "images/a.png"}, {"../../images/a.png", "images/a.png"},
                        {"IMAGES\\A.PNG", "images/a.png"},  {"images/b.png", nullptr},
                        {"x/y.png", nullptr}};
  for (const Case& c : cases) {
    // A fresh copy for each case, as the search takes a writable path.
    std::string path = c.path;
    ZipStorageEntry* e = ZipFindEntry(r, path.data());
    EXPECT_EQ(e != nullptr ? std::string(e->name) : "", c.found != nullptr ? c.found : "") << c.path;
  }
  ZipStorage* plain = New();
  ASSERT_EQ(ZipExportOpen(plain, 0, nullptr), 0);
  ASSERT_EQ(ZipAddFile(plain, "x\\y.png", "d", 1, true, true, false), 0);
  ASSERT_EQ(ZipExportClose(plain), 0);
  ASSERT_EQ(ZipExportSave(plain, (dir_ + "/g.zip").c_str()), 0);
  ZipStorage* g = Reopen(dir_ + "/g.zip");
  std::string path = "x\\y.png";
  EXPECT_NE(ZipFindEntry(g, path.data()), nullptr);  // the archive uses backslashes
  (void)plain;
}

TEST_F(ZipTest, EntriesReadOnceOrReplacedAndEmptyEntriesRead) {
  ZipStorage* z = New();
  ASSERT_EQ(ZipExportOpen(z, 0, nullptr), 0);
  ASSERT_EQ(ZipAddFile(z, "a.txt", "abc", 3, true, true, false), 0);
  ASSERT_EQ(ZipAddFile(z, "empty", "", 0, true, true, false), 0);
  ASSERT_EQ(ZipAddFile(z, "dir/", "", 0, true, true, false), 0);
  // Differs from the first name only in case, so the list keeps three entries instead of four.
  ASSERT_EQ(ZipAddFile(z, "A.TXT", "abcd", 4, true, true, false), 0);
  EXPECT_EQ(z->entries->position, 1);
  EXPECT_EQ(z->entries->next->next->next, nullptr);  // A.TXT reused a.txt's entry
  ASSERT_EQ(ZipExportClose(z), 0);
  ASSERT_EQ(ZipExportSave(z, (dir_ + "/r.zip").c_str()), 0);
  ZipStorage* r = Reopen(dir_ + "/r.zip");
  ZipStorageEntry* a = r->entries;
  ASSERT_EQ(ZipReadEntryByName(r, a, true), 0);
  // Reading an entry that is already in memory succeeds when the last argument is true. With false
  // it gives 1 below, and the content stays as it was.
  ASSERT_EQ(ZipReadEntryByName(r, a, true), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(a->data), a->size), "abc");
  EXPECT_EQ(ZipReadEntryByName(r, a, false), 1);
  EXPECT_EQ(a->size, 3u);
  ZipStorageEntry* empty = a->next;
  ASSERT_EQ(ZipReadEntryByName(r, empty, true), 0);
  // An empty entry has null data even after reading, so this flag is what tells it from one not
  // yet read.
  EXPECT_NE(empty->flags & zip_entry_flag::kInMemory, 0);
  EXPECT_EQ(empty->data, nullptr);
  ASSERT_EQ(unzLocateFile(r->io.reader, "dir/", 0), UNZ_OK);
  unz_file_info info;
  ASSERT_EQ(unzGetCurrentFileInfo(r->io.reader, &info, nullptr, 0, nullptr, 0, nullptr, 0), UNZ_OK);
  EXPECT_EQ(info.external_fa, 16u);
  // An entry that the archive does not hold gives 2, apart from the 1 for other refusals.
  ZipStorageEntry stranger;
  char name[] = "none";
  stranger.name = name;
  EXPECT_EQ(ZipReadEntryByName(r, &stranger, true), 2);
}

TEST_F(ZipTest, DiskFilesBase64TextAndAttachmentsBecomeEntries) {
  // Creates a file of no bytes, which is refused below and leaves no entry behind.
  std::ofstream(dir_ + "/empty.txt");
  std::ofstream(dir_ + "/exact.bin", std::ios::binary) << Text(65341);
  ZipStorage* z = New();
  ASSERT_EQ(ZipExportOpen(z, 0, nullptr), 0);
  EXPECT_EQ(ZipAddDiskFile(session_.get(), z, "empty.txt", (dir_ + "/empty.txt").c_str()), -1);
  EXPECT_EQ(z->entries, nullptr);
  EXPECT_EQ(ZipAddDiskFile(session_.get(), z, "exact.bin", (dir_ + "/exact.bin").c_str()), 0);
  EXPECT_EQ(ZipAddBase64Text(session_.get(), z, "b64.txt", "YWJj", true, true, false), 0);
  const std::string large = Text(100000);
  // 100000 bytes make 133336 base64 characters, so there is ample room for line breaks and the
  // terminator.
  std::vector<char> encoded(200000);
  Base64Encode(encoded.data(), static_cast<std::uint32_t>(encoded.size()), large.data(),
               static_cast<std::uint32_t>(large.size()), nullptr, 0, 1);
  EXPECT_EQ(ZipAddBase64Text(session_.get(), z, "large.txt", encoded.data(), true, true, false), 0);
  Attach("inner.zip", "already packed");
  Attach("notes.txt", Text(5000));
  // A null entry name keeps the attachment's own name. The last argument decides whether the
  // attachment is removed from the note once it is packed, as happens to notes.txt in the next
  // call.
  EXPECT_EQ(ZipAddAttachment(note_, "inner.zip", nullptr, z, false), 0);
  EXPECT_EQ(ZipAddAttachment(note_, "notes.txt", "renamed.txt", z, true), 0);
  EXPECT_EQ(Names(), std::vector<std::string>{"inner.zip"});
  ASSERT_EQ(ZipExportClose(z), 0);
  ASSERT_EQ(ZipSaveAsAttachment(z, db_, note_, "archive.zip"), st::kOk);
  ZipStorage* r = New();
  // The attachment is found although its name is written in another case.
  ASSERT_EQ(ZipLoadAttachment(r, note_, "ARCHIVE.ZIP"), st::kOk);
  ASSERT_EQ(ZipArchiveOpen(r), 0);
  ZipListEntries(r);
  EXPECT_EQ(Read(r, "exact.bin"), Text(65341));
  EXPECT_EQ(Read(r, "b64.txt"), "abc");
  EXPECT_EQ(Read(r, "large.txt"), large);
  EXPECT_EQ(Read(r, "renamed.txt"), Text(5000));
  struct Case {
    const char* name;
    uLong method;
  };
  // Method 0 means stored: inner.zip goes in uncompressed, while the text is deflated.
  for (const Case& c : {Case{"inner.zip", 0}, Case{"renamed.txt", Z_DEFLATED}}) {
    ASSERT_EQ(unzLocateFile(r->io.reader, c.name, 0), UNZ_OK);
    unz_file_info info;
    ASSERT_EQ(unzGetCurrentFileInfo(r->io.reader, &info, nullptr, 0, nullptr, 0, nullptr, 0), UNZ_OK);
    EXPECT_EQ(info.compression_method, c.method) << c.name;
  }
}

// A disk path that will not open is looked for again under the session's
// temporary directory; one that opens is taken as it is.
TEST_F(ZipTest, DiskFileNotFoundIsTriedUnderTheTemporaryDirectory) {
  const std::string temp = dir_ + "/temp";
  fs::create_directories(temp);
  // The override is not tied to the fixture, so it has to be cleared again further down.
  EnvSetOverride("$VortaTempDirectory", temp);
  const std::string greek = "Ελληνικά και русский, 中文, عربي 😀\n";
  std::ofstream(temp + "/notes.txt", std::ios::binary) << greek;
  std::ofstream(dir_ + "/here.txt", std::ios::binary) << "in the data directory";
  // The same name with other content in the second place shows which of the two files was taken.
  std::ofstream(temp + "/here.txt", std::ios::binary) << "in the temporary directory";
  const std::string path = dir_ + "/retry.zip";
  ZipStorage* z = New();
  ASSERT_EQ(ZipExportOpen(z, 0, nullptr), 0);
  EXPECT_EQ(ZipAddDiskFileInDir(session_.get(), z, "notes.txt", "notes.txt"), 0);
  EXPECT_EQ(ZipAddDiskFileInDir(session_.get(), z, "here.txt", "here.txt"), 0);
  // Found in neither place: as ZipAddDiskFile, and no entry.
  EXPECT_EQ(ZipAddDiskFileInDir(session_.get(), z, "none.txt", "none.txt"), -1);
  ASSERT_EQ(ZipExportClose(z), 0);
  ASSERT_EQ(ZipExportSave(z, path.c_str()), st::kOk);
  EnvClearOverride("$VortaTempDirectory");
  EXPECT_TRUE(UnzipTests(path));
  ZipStorage* r = Reopen(path);
  EXPECT_EQ(Read(r, "notes.txt"), greek);
  EXPECT_EQ(Read(r, "here.txt"), "in the data directory");
  EXPECT_EQ(Read(r, "none.txt"), "<missing>");
}

// The storage made in memory of its own and given back by the two forms of
// its destructor: the plain one leaves the memory to its owner.
TEST_F(ZipTest, ConstructedInPlaceAndDestroyedEitherWay) {
  EXPECT_EQ(ZipStorageCtor(nullptr, session_.get()), nullptr);
  // Kept off the fixture's list, since the test destroys it itself and TearDown would do so a
  // second time.
  ZipStorage local;
  ASSERT_EQ(ZipStorageCtor(&local, session_.get()), &local);
  EXPECT_EQ(local.io.session, session_.get());
  EXPECT_FALSE(local.created == TimeDate{});
  ASSERT_EQ(ZipExportOpen(&local, 0, nullptr), 0);
  ASSERT_EQ(ZipAddFile(&local, "a.txt", "abc", 3, true, true, false), 0);
  // Gives the storage a name, so that the destructor has one to release along with the image and
  // the entry.
  ZipStorageSetName(&local, "name.zip");
  ZipStorageDtor(&local);
  EXPECT_EQ(local.io.base, nullptr);
  EXPECT_EQ(local.fileName, nullptr);
  EXPECT_EQ(local.entries, nullptr);
  ZipStorage* heap = ZipStorageCtor(new (std::nothrow) ZipStorage, session_.get());
  ASSERT_EQ(ZipExportOpen(heap, 0, nullptr), 0);
  ZipStorageDeletingDtor(heap, 1);  // LeakSanitizer sees whether it went
}

TEST_F(ZipTest, RefusesMissingArguments) {
  ZipStorage* z = New();
  EXPECT_EQ(ZipLoadFile(z, nullptr), 257);
  EXPECT_EQ(ZipLoadFile(z, (dir_ + "/none.zip").c_str()), 257);
  EXPECT_EQ(ZipLoadMemory(z, "x", 0), 257);
  // The loads above failed, so there is no image to open.
  EXPECT_EQ(ZipArchiveOpen(z), -1);
  ASSERT_EQ(ZipExportOpen(z, 0, nullptr), 0);
  EXPECT_EQ(ZipAddFile(z, nullptr, "x", 1, true, true, false), -104);
  // Null data is refused even with length 0; an empty entry needs a pointer to an empty string.
  EXPECT_EQ(ZipAddFile(z, "x", nullptr, 0, true, true, false), -104);
  EXPECT_EQ(ZipExportSave(z, nullptr), 257);
}

}  // namespace
}  // namespace vorta::testing
