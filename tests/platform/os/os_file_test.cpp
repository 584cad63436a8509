// File services: text mode, directories, file times, temporary files.
#include "platform/os/os_file.h"

#include <set>
#include <thread>

#include "tests/platform/os/os_fixture.h"

namespace vorta::testing {
namespace {

class OsFileTest : public OsSandbox {
 protected:
  // Writes through OsOpenFile, so the mode's line-end conversion applies; WriteRaw and ReadRaw are
  // used where the tests want the bytes on disk. fwrite must report the caller's byte count, not
  // the converted one. fclose is checked because buffered output may fail only there.
  void WriteWith(const std::string& name, const char* mode, std::string_view text) {
    std::FILE* f = nullptr;
    ASSERT_EQ(OsOpenFile(name, mode, &f), st::kOk);
    ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), f), text.size());
    ASSERT_EQ(std::fclose(f), 0);
  }
  std::string ReadWith(const std::string& name, const char* mode) {
    std::FILE* raw = nullptr;
    EXPECT_EQ(OsOpenFile(name, mode, &raw), st::kOk);
    OsFilePtr f(raw);
    std::string r;
    char buf[1000];
    // Skips the loop if the open failed, since EXPECT lets the function go on. The file is closed
    // by its owner on return.
    for (std::size_t n; raw != nullptr && (n = std::fread(buf, 1, sizeof buf, raw)) > 0;) r.append(buf, n);
    return r;
  }
};

TEST_F(OsFileTest, TextModeStoresCrLfAndReadsLf) {
  WriteWith("t.txt", "w", "a\nb");
  EXPECT_EQ(ReadRaw(Data() + "/t.txt"), "a\r\nb");
  EXPECT_EQ(ReadWith("t.txt", "r"), "a\nb");
  EXPECT_EQ(ReadWith("t.txt", "rb"), "a\r\nb");

  // Appending converts too; a CR LF already in the text gains a CR, as the
  // host's runtime does; a lone CR stays.
  WriteWith("t.txt", "a", "\nc\r\nd\re");
  // The text's CR LF became CR CR LF on disk, because the LF is converted without regard to what
  // stands before it.
  EXPECT_EQ(ReadRaw(Data() + "/t.txt"), "a\r\nb\r\nc\r\r\nd\re");
  // Reading takes away one CR per LF, so CR CR LF comes back as the CR LF that was written.
  EXPECT_EQ(ReadWith("t.txt", "r"), "a\nb\nc\r\nd\re");
  WriteWith("b.bin", "wb", "x\ny");
  EXPECT_EQ(ReadRaw(Data() + "/b.bin"), "x\ny");
}

TEST_F(OsFileTest, TextReadJoinsCrLfAcrossBlockBorders) {
  // CR LF pairs, and one lone CR, that straddle the borders of every
  // likely block size of the stream.
  std::string raw(20000, 'x');
  // At 1023, for example, the CR is the last byte of a 1024-byte block and its LF the first of the
  // next, so the reader has to hold the CR back until it sees more.
  for (std::size_t at : {1023u, 4095u, 8191u, 16383u}) {
    raw[at] = '\r';
    raw[at + 1] = '\n';
  }
  // 12287 is 3 x 4096 - 1. This CR also ends a block, but an x follows, so it must be delivered
  // and not lost.
  raw[12287] = '\r';
  std::string want;
  for (std::size_t i = 0; i < raw.size(); ++i)
    if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')) want += raw[i];
  WriteRaw(Data() + "/long.txt", raw);
  EXPECT_EQ(ReadWith("long.txt", "r"), want);

  // Reads the same file again by lines, so that small requests are shown to join the pairs as well
  // as large ones.
  std::FILE* f = nullptr;
  ASSERT_EQ(OsOpenFile("long.txt", "r", &f), st::kOk);
  OsFilePtr owner(f);
  char line[100];
  std::string lines;
  while (std::fgets(line, sizeof line, f) != nullptr) lines += line;
  EXPECT_EQ(lines, want);
}

TEST_F(OsFileTest, RefusesUnknownModesAndMissingFiles) {
  std::FILE* f = nullptr;
  for (const char* mode : {"", "x", "rw", "wq"})
    EXPECT_EQ(OsOpenFile("m.txt", mode, &f), st::kOsBadMode) << mode;
  EXPECT_EQ(OsOpenFile("missing.txt", "rb", &f), st::kOsNotFound);
  // None of the refused opens may leave a stream behind.
  EXPECT_EQ(f, nullptr);
  EXPECT_EQ(OsDeleteFile("missing.txt"), st::kOsNotFound);
}

TEST_F(OsFileTest, DirectoriesAreMadeOneLevelAtATime) {
  EXPECT_FALSE(OsDirectoryExists("c:\\out"));
  EXPECT_EQ(OsMakeDirectory("c:\\out"), st::kOk);
  EXPECT_TRUE(OsDirectoryExists("c:\\out"));
  EXPECT_TRUE(OsDirectoryExists(Drive() + "/out"));
  EXPECT_EQ(OsMakeDirectory("c:\\out"), st::kOsExists);
  int error = 0;
  // The parent is missing, and the call must fail instead of creating both levels. The system's
  // own error number comes back through the second argument.
  EXPECT_EQ(OsMakeDirectory("c:\\no\\such", &error), st::kOsNotFound);
  EXPECT_EQ(error, ENOENT);
  WriteWith("c:\\out\\f.txt", "wb", "x");
  EXPECT_TRUE(OsFileExists("c:/out/f.txt"));
  EXPECT_FALSE(OsDirectoryExists("c:/out/f.txt"));
}

TEST_F(OsFileTest, FileInfoGivesLengthAndTimes) {
  WriteWith("f.bin", "wb", std::string(1234, 'z'));
  OsFileInfo info;
  ASSERT_EQ(OsGetFileInfo("f.bin", &info), st::kOk);
  EXPECT_EQ(info.length, 1234u);
  EXPECT_NE(info.modified, 0);
  EXPECT_NE(info.created, 0);
  EXPECT_EQ(OsGetFileInfo("none.bin", &info), st::kOsNotFound);
}

TEST_F(OsFileTest, TemporaryPathEndsWithASeparator) {
  char path[256];
  std::size_t len = 0;
  ASSERT_EQ(OsTempPath(path, sizeof path, &len), st::kOk);
  EXPECT_EQ(std::string(path), Temp() + "/");
  EXPECT_EQ(len, Temp().size() + 1);
  // len leaves out the terminating zero, so a buffer of exactly len bytes is one too small.
  EXPECT_EQ(OsTempPath(path, len, nullptr), st::kBufferTooSmall);
}

TEST_F(OsFileTest, ConcurrentTemporaryFilesAreDistinctAndExist) {
  char dir[256];
  ASSERT_EQ(OsTempPath(dir, sizeof dir), st::kOk);
  constexpr int kCount = 100;
  std::vector<std::string> names(kCount);
  // Starts at a value other than OK, so a slot no thread has filled fails the check below.
  std::vector<Status> results(kCount, 1);
  {
    // The vector's end of scope joins the threads, so all results are in before they are read. No
    // lock is needed: both result vectors have their full size beforehand and each thread writes
    // only its own index.
    std::vector<std::jthread> threads;
    for (int i = 0; i < kCount; ++i) {
      threads.emplace_back([&, i] {
        char name[300];
        results[i] = OsTempFileName(dir, "PMX", name, sizeof name);
        if (results[i] == st::kOk) names[i] = name;
      });
    }
  }
  std::set<std::string> distinct;
  for (int i = 0; i < kCount; ++i) {
    ASSERT_EQ(results[i], st::kOk);
    EXPECT_TRUE(OsFileExists(names[i]));
    const std::string base = names[i].substr(names[i].rfind('/') + 1);
    EXPECT_EQ(base.substr(0, 3), "PMX");
    EXPECT_EQ(base.substr(base.size() - 4), ".tmp");
    distinct.insert(names[i]);
  }
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kCount));

  char small[8];
  EXPECT_EQ(OsTempFileName(dir, "PM", small, sizeof small), st::kBufferTooSmall);
  // The buffer is too small here as well, so this status shows that the prefix is checked before
  // the size.
  EXPECT_EQ(OsTempFileName(dir, "P/M", small, sizeof small), st::kOsBadName);
}

}  // namespace
}  // namespace vorta::testing
