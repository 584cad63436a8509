/*
 * Checks how a note's attachments come out as base64 and as plain text, against Python's decoder,
 * counted line lengths and results reached by a second route. Tests put stored, compressed or
 * deliberately inconsistent attachments into a note, run them through Encode or EncodeToFile,
 * which also check the reported count, and compare the texts. TMPDIR points into the test's own
 * directory meanwhile, so files left by a repair can be counted. Log lines and named buffers
 * outlast a call, so they are cleared where an earlier call could disturb a result.
 */
#include "files/attach/attach_base64.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/attach/attachments.h"
#include "files/disk/files_status.h"
#include "foundation/base/named_buffers.h"
#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "platform/store/core/note.h"
#include "platform/store/core/db.h"
#include "tests/files/attach_fixture.h"
#include "tests/support/platform_seams.h"
#include "tests/support/store_fixtures.h"

namespace vorta::testing {
namespace {

namespace fs = std::filesystem;

// TMPDIR belongs to the whole process, so the class saves it in SetUp and puts it back in
// TearDown; a test may redirect it again in between.
class AttachBase64Test : public AttachmentTest {
 protected:
  void SetUp() override {
    AttachmentTest::SetUp();
    temp_ = dir_ + "/tmp";
    fs::create_directories(temp_);
    const char* old = std::getenv("TMPDIR");
    // Copied into a string, because the pointer from getenv may not stay valid after setenv.
    oldTemp_ = old != nullptr ? old : "";
    setenv("TMPDIR", temp_.c_str(), 1);
  }
  void TearDown() override {
    // An empty oldTemp_ stands for a variable that was not set, which is then removed again.
    if (oldTemp_.empty()) unsetenv("TMPDIR");
    else setenv("TMPDIR", oldTemp_.c_str(), 1);
    AttachmentTest::TearDown();
  }

  // A compressed attachment whose object holds the bytes as they are: the
  // object is then not smaller than the file, the defect the repair mends.
  // `extra` makes the descriptor's size larger than the object.
  void AttachDefective(const std::string& name, const std::string& bytes, std::uint32_t extra = 0) {
    std::uint32_t id = 0;
    // The object is allocated and filled with the raw bytes before an item names it; the
    // descriptor then claims compression. With 600 bytes and `extra` 1 the object has 600 bytes
    // and the file size says 601.
    ASSERT_EQ(DbObjectAlloc(db_, static_cast<std::uint32_t>(bytes.size()), 0, &id), st::kOk);
    ASSERT_EQ(DbObjectWrite(db_, id, 0, bytes.data(), static_cast<std::uint32_t>(bytes.size())), st::kOk);
    AttachmentRecord desc;
    desc.objectId = id;
    desc.compression = 1;
    desc.nameLength = static_cast<std::uint16_t>(name.size());
    desc.fileSize = static_cast<std::uint32_t>(bytes.size()) + extra;
    ASSERT_EQ(AppendAttachmentItem(note_, desc, name.c_str()), st::kOk);
  }

  std::string Encode(const std::string& name, std::uint16_t mode, Status expect = st::kOk) {
    // 4 MiB is ample: the largest input here, 100,000 bytes, makes 133,336 digits plus line ends
    // and escapes.
    std::vector<char> out(4 << 20);
    // Starts at 99 so that a call which leaves it alone is noticed: a failed call must report 0
    // and leave an empty text.
    std::uint32_t count = 99;
    EXPECT_EQ(AttachmentToBase64(session_.get(), note_, out.data(), static_cast<std::uint32_t>(out.size()),
                                 name.c_str(), nullptr, nullptr, mode, &count),
              expect);
    EXPECT_EQ(std::string(out.data()).size(), count);
    return std::string(out.data(), count);
  }
  std::string EncodeToFile(const std::string& name, std::uint16_t mode) {
    const std::string path = dir_ + "/out.b64";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::uint32_t count = 0;
    EXPECT_EQ(AttachmentToBase64(session_.get(), note_, nullptr, 0, name.c_str(), nullptr, f, mode, &count),
              st::kOk);
    // Closed before reading, since stdio may still hold the last part in its buffer.
    std::fclose(f);
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str().size(), count);
    return ss.str();
  }
  static std::vector<std::string> Lines(const std::string& text, const std::string& end) {
    std::vector<std::string> lines;
    // The last line needs its line end too: "ab\ncd\n" gives two lines and pos stops at 6, the
    // size. Without the final line end pos would stop at 3 and the check below would fail.
    std::size_t pos = 0;
    for (std::size_t at; (at = text.find(end, pos)) != std::string::npos; pos = at + end.size())
      lines.push_back(text.substr(pos, at - pos));
    EXPECT_EQ(pos, text.size()) << "text after the last line end";
    return lines;
  }
  std::size_t TempFiles() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(temp_), fs::directory_iterator{}));
  }

  std::string temp_;
  std::string oldTemp_;
};

// Every mode, stored and compressed, at sizes around the line lengths:
// Python's base64 (after JSON unescaping in mode 3) gives the bytes back.
TEST_F(AttachBase64Test, EveryModeDecodesWithPythonToTheBytes) {
  const std::string cases = dir_ + "/cases";
  fs::create_directories(cases);
  int n = 0;
  // Sizes 1, 2 and 3 give two, one and no padding signs; 51 and 57 bytes exactly fill a line of 68
  // and of 76 digits, and 58 goes one byte beyond.
  for (std::size_t size : {1u, 2u, 3u, 51u, 57u, 58u, 5700u, 10241u, 100000u}) {
    const std::string bytes = Pattern(size, static_cast<unsigned>(size));
    for (bool compressed : {false, true}) {
      const std::string name = "f" + std::to_string(size) + (compressed ? "c" : "s") + ".bin";
      if (compressed) AttachCompressed(name, bytes);
      else Attach(name, bytes);
      for (std::uint16_t mode : {0, 1, 2, 3}) {
        // The mode ends the file name because the script recognises the JSON texts by "_3.b64"; n
        // keeps the names apart.
        const std::string stem = cases + "/" + std::to_string(n++) + "_" + std::to_string(mode);
        // The unnamed streams close at the end of their statements, so both files are complete
        // before Python opens them.
        std::ofstream(stem + ".bin", std::ios::binary) << bytes;
        std::ofstream(stem + ".b64", std::ios::binary) << Encode(name, mode);
      }
    }
  }
  const std::string script = dir_ + "/check.py";
  // Splitting and joining drops the line ends and the leading blanks of mode 2. With validate=True
  // a character outside the alphabet is an error; without it Python would skip the character
  // unnoticed.
  std::ofstream(script) << "import base64, glob, json, sys\n"
                           "bad = []\n"
                           "for p in glob.glob(sys.argv[1] + '/*.b64'):\n"
                           "    t = open(p, 'rb').read().decode('ascii')\n"
                           "    if p.endswith('_3.b64'): t = json.loads('\"' + t + '\"')\n"
                           "    if base64.b64decode(''.join(t.split()), validate=True) != "
                           "open(p[:-4] + '.bin', 'rb').read(): bad.append(p)\n"
                           "print(' '.join(bad)); sys.exit(1 if bad else 0)\n";
  EXPECT_EQ(std::system(("/usr/bin/python3 " + script + " " + cases).c_str()), 0);
}

TEST_F(AttachBase64Test, LinesFollowTheModeWhicheverWayTheContentComes) {
  const std::string bytes = Pattern(1000);
  Attach("s.bin", bytes);
  AttachCompressed("c.bin", bytes);
  for (const char* name : {"s.bin", "c.bin"}) {
    SCOPED_TRACE(name);
    // The stored object is read whole and the compressed one streamed, and in mode 3 the line
    // length depends on which.
    const bool whole = name[0] == 's';
    std::vector<std::string> lines = Lines(Encode(name, 0), "\r\n");
    ASSERT_EQ(lines.size(), 18u);  // 1000 bytes: 17 lines of 57 and 31 bytes
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i].size(), 76u);
    // The last 31 bytes are ten groups of three and one byte over: 40 digits, two more and "==",
    // 44 in all.
    EXPECT_EQ(lines.back(), lines.back().substr(0, 42) + "==");
    lines = Lines(Encode(name, 2), "\n");
    // A leading blank and at most 68 digits, the text of 51 bytes, make 69.
    for (const std::string& l : lines) {
      EXPECT_EQ(l[0], ' ');
      EXPECT_LE(l.size(), 69u);
    }
    EXPECT_EQ(lines[0].size(), 69u);
    // JSON: slashes escaped, the line end written as four characters; 76
    // digits for an object read whole, 68 for streamed content.
    const std::string json = Encode(name, 3);
    EXPECT_EQ(json.find('\r'), std::string::npos);
    lines = Lines(json, "\\r\\n");
    std::string first = lines[0];
    std::size_t digits = 0;
    // An escaped slash is two characters but one digit, so the inner ++i steps over the second:
    // "a\/b" counts as 3.
    for (std::size_t i = 0; i < first.size(); ++i, ++digits) {
      if (first[i] == '\\') {
        EXPECT_EQ(first[++i], '/');
      }
    }
    EXPECT_EQ(digits, whole ? 76u : 68u);
  }
}

TEST_F(AttachBase64Test, OneByteEmptyAndFoundByName) {
  Attach("One.txt", "A");
  Attach("empty.txt", "");
  // The letter A is 0x41, whose eight bits take two digits, QQ. Names match without regard to case
  // but in full: "One.tx" does not find "One.txt".
  EXPECT_EQ(Encode("one.TXT", 1), "QQ==\n");
  EXPECT_EQ(Encode("empty.txt", 0), "");
  EXPECT_EQ(Encode("One.tx", 0, files_status::kNotFound), "");
  std::uint32_t count = 0;
  char out[64];
  EXPECT_EQ(AttachmentToBase64(session_.get(), note_, out, sizeof out, "One.tx", nullptr, nullptr, 0, &count), 1028);
}

TEST_F(AttachBase64Test, FileOutputEqualsBufferOutputAndWritesAreChecked) {
  AttachCompressed("c.bin", Pattern(30000));
  Attach("s.bin", Pattern(30000));
  for (const char* name : {"s.bin", "c.bin"})
    for (std::uint16_t mode : {0, 2, 3}) EXPECT_EQ(EncodeToFile(name, mode), Encode(name, mode)) << name << mode;
  // Writes to this Linux device fail for lack of space. Without buffering the failure reaches the
  // write itself and not just the final fclose. The two attachments cover the streamed and the
  // whole-object route.
  std::FILE* full = std::fopen("/dev/full", "wb");
  ASSERT_NE(full, nullptr);
  std::setvbuf(full, nullptr, _IONBF, 0);
  std::uint32_t count = 0;
  EXPECT_EQ(AttachmentToBase64(session_.get(), note_, nullptr, 0, "c.bin", nullptr, full, 0, &count), st::kIoError);
  EXPECT_EQ(AttachmentToBase64(session_.get(), note_, nullptr, 0, "s.bin", nullptr, full, 0, &count), st::kIoError);
  std::fclose(full);
}

TEST_F(AttachBase64Test, ABufferTooSmallIsRefusedNotOverrun) {
  Attach("s.bin", Pattern(570));
  AttachCompressed("c.bin", Pattern(570));
  for (const char* name : {"s.bin", "c.bin"}) {
    // 570 bytes need ten lines of 78 characters, 780, but the call is told 100. The buffer is
    // really 200 long and filled with x: out[100] would show a write past the limit, and a length
    // under 100 shows that a terminator was written within it.
    std::vector<char> out(200, 'x');
    std::uint32_t count = 0;
    EXPECT_EQ(AttachmentToBase64(session_.get(), note_, out.data(), 100, name, nullptr, nullptr, 0, &count),
              st::kBufferTooSmall);
    EXPECT_EQ(out[100], 'x');
    EXPECT_LT(std::string(out.data()).size(), 100u);
  }
}

TEST_F(AttachBase64Test, AnUnreadableObjectGivesItsStatusAndALogLine) {
  Attach("gone.bin", Pattern(100));
  AttachmentMatch m;
  ASSERT_EQ(FindAttachment(note_, "gone.bin", &m), st::kOk);
  // Frees the object while the item still names it, so the attachment is found and then fails on
  // reading.
  ASSERT_EQ(DbObjectFree(db_, m.desc.objectId), st::kOk);
  std::vector<char> out(1000);
  std::uint32_t count = 0;
  const Status s =
      AttachmentToBase64(session_.get(), note_, out.data(), 1000, "gone.bin", nullptr, nullptr, 0, &count);
  EXPECT_NE(s, st::kOk);
  EXPECT_EQ(count, 0u);
  EXPECT_TRUE(LogContains("Error reading attached file gone.bin in "));
}

TEST_F(AttachBase64Test, ARepairGivesTheNormalTextBothLogLinesAndNoTemporaryFile) {
  // 29,184 is 512 times 57, so in mode 0 the block ends with a full line and needs no padding; the
  // 10 bytes left make the last, short line.
  const std::string bytes = Pattern(29194);  // one block of 29,184 bytes and a rest of 10
  Attach("good.bin", bytes);
  AttachDefective("bad.bin", bytes);
  for (std::uint16_t mode : {0, 1, 2}) {
    // Cleared for each mode, or lines of an earlier pass would satisfy the checks. good.bin is
    // stored uncompressed and adds no defect line.
    LogClear();
    EXPECT_EQ(Encode("bad.bin", mode), Encode("good.bin", mode)) << mode;
    EXPECT_TRUE(LogContains("Defect detected! Attachment with incorrect compression size."));
    EXPECT_TRUE(LogContains("Defect corrected! Attachment compression size fixed."));
    EXPECT_EQ(TempFiles(), 0u);
  }
  AttachDefective("short.bin", Pattern(5700));  // exactly 100 lines: one short block
  LogClear();
  Attach("short-good.bin", Pattern(5700));
  EXPECT_EQ(Encode("short.bin", 0), Encode("short-good.bin", 0));
  EXPECT_TRUE(LogContains("Defect corrected!"));
  EXPECT_EQ(TempFiles(), 0u);
}

TEST_F(AttachBase64Test, OnlyACompressedObjectNotSmallerThanItsFileIsRepaired) {
  // Both conditions have to hold. larger.bin is marked compressed, but its 600-byte object is
  // below its file size of 601; plain.bin is not marked compressed.
  AttachDefective("larger.bin", Pattern(600), 1);  // file one byte over its object: sound
  Attach("plain.bin", Pattern(600));
  LogClear();
  Encode("larger.bin", 0);
  Encode("plain.bin", 0);
  EXPECT_FALSE(LogContains("Defect"));
}

TEST_F(AttachBase64Test, ARepairWithoutATemporaryFileFallsBackToTheExtraction) {
  const std::string bytes = Pattern(3000);
  Attach("good.bin", bytes);
  AttachDefective("bad.bin", bytes);
  // With no directory to create the temporary file in, the repair can't be made, yet the text must
  // be the same. TearDown restores the variable.
  setenv("TMPDIR", (dir_ + "/no-such-dir").c_str(), 1);
  LogClear();
  EXPECT_EQ(Encode("bad.bin", 1), Encode("good.bin", 1));
  EXPECT_FALSE(LogContains("Defect corrected!"));
}

// A temporary file the system refuses to fill (here: over the process's
// file size limit) leaves the repair to the normal extraction, which gives
// the whole text; the defect is found and not corrected.
TEST_F(AttachBase64Test, ARepairWhoseFileCannotBeWrittenFallsBackToTheExtraction) {
  const std::string bytes = Pattern(29194);
  Attach("good.bin", bytes);
  AttachDefective("bad.bin", bytes);
  // Taken before the limit is lowered, so the expected text doesn't depend on it.
  const std::string want = Encode("good.bin", 0);
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // SIGXFSZ ends the process by default; with the signal ignored, a write over the limit fails
  // with an error instead.
  const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // The hard limit stays as it is, because an unprivileged process could not raise it again. At
  // 4096 the 29,194 bytes can't be written in full.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  LogClear();
  const std::string got = Encode("bad.bin", 0);
  // Limit and signal are put back before the checks, so that a report file gtest may write is not
  // subject to them.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldSignal);
  EXPECT_EQ(got, want);
  EXPECT_TRUE(LogContains("Defect detected! Attachment with incorrect compression size."));
  EXPECT_FALSE(LogContains("Defect corrected!"));
  EXPECT_EQ(TempFiles(), 0u);
}

TEST_F(AttachBase64Test, NamedTextAppendsTheStreamedLines) {
  const std::string bytes = Pattern(70000);
  AttachCompressed("c.bin", bytes);
  std::uint32_t count = 0;
  for (std::uint16_t mode : {0, 2, 3}) {
    // The call appends to the named buffer, so the text of the previous mode has to go first.
    FreeNamedBuffer(session_.get(), nullptr);
    // The 25-character name is cut to its first 15, under which the buffer is read back below.
    ASSERT_EQ(AttachmentToBase64NamedText(session_.get(), note_, "a-rather-long-buffer-name", "C.BIN", nullptr,
                                          mode, &count),
              st::kOk);
    std::string text(NamedBufferLength(session_.get(), "a-rather-long-b"), '\0');
    ReadNamedBuffer(session_.get(), static_cast<std::uint32_t>(text.size()), "a-rather-long-b", text.data());
    EXPECT_EQ(count, text.size());
    EXPECT_EQ(text, Encode("c.bin", mode)) << mode;
  }
  ASSERT_EQ(AttachmentToBase64NamedText(session_.get(), note_, nullptr, "c.bin", nullptr, 1, &count), st::kOk);
  // Text written with a null buffer name is found under "n/a".
  EXPECT_EQ(NamedBufferLength(session_.get(), "n/a"), count);
  EXPECT_EQ(AttachmentToBase64NamedText(session_.get(), note_, nullptr, "none", nullptr, 1, &count), 1028);
}

TEST_F(AttachBase64Test, TextExtractionTurnsCrLfIntoLf) {
  // The pair split across two extracted pieces is one line end too; a CR
  // on its own stays.
  std::string split(kAttachPiece + 10, 'x');
  // The CR takes the last byte of the first piece and the LF the first byte of the second; the
  // expected text is one byte shorter.
  split[kAttachPiece - 1] = '\r';
  split[kAttachPiece] = '\n';
  std::string splitWant = split;
  splitWant.erase(kAttachPiece - 1, 1);
  // "many.txt" has two pairs, a lone CR and another pair, so the CR before the last pair stays.
  // "lone.txt" ends in a CR with nothing after it, which must still be written.
  const struct {
    const char* name;
    std::string bytes;
    std::string want;
  } cases[] = {
      {"a.txt", "a\r\nb", "a\nb"},
      {"lone.txt", "a\rb\r", "a\rb\r"},
      {"many.txt", "\r\n\r\n\r\r\n", "\n\n\r\n"},
      {"split.txt", split, splitWant},
  };
  for (const auto& c : cases) {
    AttachCompressed(c.name, c.bytes);
    const std::string path = dir_ + "/" + c.name + ".out";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_EQ(ExtractAttachmentAsText(note_, c.name, nullptr, f), st::kOk);
    std::fclose(f);
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), c.want) << c.name;
    FreeNamedBuffer(session_.get(), kActOnTextBuffer);
    ASSERT_EQ(ExtractAttachmentToActOnText(session_.get(), note_, c.name, nullptr), st::kOk);
    std::string act(NamedBufferLength(session_.get(), kActOnTextBuffer), '\0');
    ReadNamedBuffer(session_.get(), static_cast<std::uint32_t>(act.size()), kActOnTextBuffer, act.data());
    EXPECT_EQ(act, c.want) << c.name;
  }
  std::FILE* f = std::fopen((dir_ + "/none.out").c_str(), "wb");
  EXPECT_EQ(ExtractAttachmentAsText(note_, "none.txt", nullptr, f), 1028);
  std::fclose(f);
}

// The two callbacks as the platform calls them, piece by piece: the same
// text reaches the file and "ActOnText", a CR LF across pieces included.
TEST_F(AttachBase64Test, TextCallbacksJoinLineEndsAcrossPieces) {
  // The CR ending the first piece joins the LF that opens the second. The CR ending the second is
  // followed by x and so is written before it. Letters of several bytes pass unchanged, as in
  // UTF-8 none of their bytes equals CR or LF.
  const std::vector<std::string> pieces = {"Ελληνικά\r\nрусский\r", "\n中文 عربي\r", "x😀\r\n", std::string(5000, 'y') + "\r"};
  const std::string want = "Ελληνικά\nрусский\n中文 عربي\rx😀\n" + std::string(5000, 'y');
  const std::string path = dir_ + "/pieces.out";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  // Each output has a state of its own, since heldCr carries over from one call to the next.
  AttachmentTextState toFile;
  toFile.file = f;
  FreeNamedBuffer(session_.get(), kActOnTextBuffer);
  AttachmentTextState toText;
  toText.session = session_.get();
  for (const std::string& piece : pieces) {
    EXPECT_EQ(AttachmentTextToFileCallback(piece.data(), static_cast<std::uint32_t>(piece.size()), &toFile), 0);
    EXPECT_EQ(AttachmentTextToActOnTextCallback(piece.data(), static_cast<std::uint32_t>(piece.size()), &toText), 0);
  }
  // The last CR waits for a piece that never comes: the extraction writes it.
  EXPECT_TRUE(toFile.heldCr);
  EXPECT_TRUE(toText.heldCr);
  std::fclose(f);
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), want);
  std::string act(NamedBufferLength(session_.get(), kActOnTextBuffer), '\0');
  ReadNamedBuffer(session_.get(), static_cast<std::uint32_t>(act.size()), kActOnTextBuffer, act.data());
  EXPECT_EQ(act, want);
}

// A note marked for encryption stores its attachment objects encrypted:
// even one stored as is goes through the extraction with the key, never
// read raw.
TEST_F(AttachBase64Test, AnEncryptedNotesStoredAttachmentEncodesItsClearBytes) {
  EnvSetOverride("SealKey", "a test key, not a real one");
  NoteHandle sealed = NewNote(db_, "Memo");
  ASSERT_EQ(NoteSetEncryption(sealed, true), st::kOk);
  const std::string bytes = Pattern(500);
  Attach("s.bin", bytes, sealed);
  // The note is saved, closed and opened again by its id, so the test works on what the store
  // holds and not on the note still in memory.
  ASSERT_EQ(NoteUpdate(sealed, 0), st::kOk);
  const NoteId id = NoteGetId(sealed);
  NoteClose(sealed);
  ASSERT_EQ(NoteOpen(db_, id, 0, &sealed), st::kOk);
  std::uint8_t key[8] = {};
  ASSERT_EQ(NoteDecrypt(sealed, 0, key), st::kOk);
  // The same bytes in the unencrypted note give the text to compare with.
  Attach("clear.bin", bytes);
  std::vector<char> out(2000);
  std::uint32_t count = 0;
  ASSERT_EQ(AttachmentToBase64(session_.get(), sealed, out.data(), 2000, "s.bin", key, nullptr, 1, &count), st::kOk);
  EXPECT_EQ(std::string(out.data(), count), Encode("clear.bin", 1));
  // Read whole without the key: refused, never the stored (encrypted) bytes.
  std::uint8_t* whole = nullptr;
  std::uint32_t length = 0;
  EXPECT_NE(ReadAttachmentToMemory(sealed, "s.bin", &whole, &length, false), st::kOk);
  EXPECT_EQ(whole, nullptr);
  NoteClose(sealed);
  // The override would otherwise outlast this test and reach those that run after it.
  EnvClearOverride("SealKey");
}

}  // namespace
}  // namespace vorta::testing
