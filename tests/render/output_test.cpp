// The output back end: each encoding written through several flushes to a
// text-mode file decodes back with Python's own codecs.
#include <gtest/gtest.h>

#include "files/zip/zipstor.h"
#include "platform/os/os_file.h"
#include "platform/text/platform_set.h"
#include "platform/text/xlate.h"
#include "render/output/output_steps.h"
#include "render/base/output_text.h"
#include "foundation/base/memory.h"
#include "render_fixture.h"
#include "tests/support/run_command.h"

namespace vorta {
namespace {

constexpr char kDecode[] = R"(import sys, quopri, base64, json, csv, io
mode, path, expected = sys.argv[1], sys.argv[2], open(sys.argv[3], 'rb').read()
data = open(path, 'rb').read()
assert b'\n' not in data.replace(b'\r\n', b''), 'bare LF on disk'
if mode == 'qp':
    got = quopri.decodestring(data.replace(b'\r\n', b'\n'))
elif mode == 'base64':
    got = base64.b64decode(data.replace(b'\r\n', b''), validate=True)
elif mode == 'json':
    got = json.loads(data.decode('utf-8') + '"').encode('utf-8')
elif mode == 'json-lines':
    # Wrapped lines: the breaks are escaped inside the string.
    got = json.loads(data.decode('utf-8') + '"').replace('\n', '').encode('utf-8')
elif mode == 'csv':
    data = data.replace(b'\r\n', b'\n')
    rows = list(csv.reader(io.StringIO(data.decode('utf-8'), newline='')))
    assert len(rows) == 1 and len(rows[0]) == 1, rows[:2]
    got = rows[0][0].encode('utf-8')
elif mode == 'ics':
    lines = data.split(b'\r\n')
    assert max(len(l) for l in lines) <= 75, max(len(l) for l in lines)
    got = data.replace(b'\r\n ', b'')
    got = got.replace(b'\\n', b'\n').replace(b'\\,', b',').replace(b'\\;', b';')
else:
    got = data.replace(b'\r\n', b'\n')
if got != expected:
    print(repr(got[:200]), repr(expected[:200]), len(got), len(expected))
    sys.exit(1)
)";

class Output : public RenderFixture {
 protected:
  // Writes `pieces` copies of the text through a small buffer into a file,
  // then decodes the file with `mode` and compares it with `expected`.
  void RoundTrip(const std::string& options, const std::string& mode, const std::string& utf8, int pieces,
                 const std::string& expected, bool collection = false, std::uint32_t mime = 0) {
    RenderContext& c = Prepare(options, "HTML", 4096);
    c.mimeMode = mime;
    c.run.valueStartPending = 1;
    int marker = 0;
    if (collection) {
      c.run.exportCollection = &marker;
    }
    const std::string path = TempPath(mode + ".out");
    std::FILE* f = nullptr;
    ASSERT_EQ(OsOpenFile(path, "w", &f), 0);
    c.run.outputFile = f;
    const std::string text = ToPlatform(utf8);
    for (int i = 0; i < pieces; ++i) {
      Emit(&c, text);
      if (FlushDue(&c)) {
        ASSERT_EQ(RunOutputProtocol(&c, 0), 0);
      }
    }
    ASSERT_EQ(RunOutputProtocol(&c, 1), 0);
    std::fclose(f);
    c.run.outputFile = nullptr;
    const std::string expectedPath = TempPath(mode + ".expected");
    WriteFile(expectedPath, expected);
    std::string out;
    EXPECT_EQ(Python(kDecode, mode + " " + path + " " + expectedPath, &out), 0) << mode << ": " << out;
  }
  static std::string Times(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
  }
};

const std::string kText = "From here, a=b; \"quoted\" \xC3\xA9\xE2\x82\xAC\xE2\x84\xA2\xE4\xB8\xAD\xE6\x96\x87 back\\slash\n";

TEST_F(Output, EachEncodingDecodesBack) {
  struct Case {
    const char* options;
    const char* mode;
    bool collection;
    std::uint32_t mime;
  } cases[] = {
      {"Translation=Yes Charset=UTF-8 ContentTransferEncoding=quoted-printable", "qp", false, 0},
      {"Translation=Yes Charset=UTF-8 ContentTransferEncoding=base64", "base64", false, 0},
      {"Translation=Yes Charset=UTF-8 ContentTransferEncoding=base64", "base64", false, 1},
      {"Translation=Yes Charset=UTF-8 JSON=Yes", "json", true, 0},
      {"Translation=Yes Charset=UTF-8 CSV=Yes", "csv", true, 0},
      {"Translation=Yes Charset=UTF-8", "plain", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    RoundTrip(c.options, c.mode, kText, 300, Times(kText, 300), c.collection, c.mime);
  }
}

TEST_F(Output, JsonEscapesControlBytesAndLaterLeadingQuotes) {
  const std::string text = "\"a\x01\tb\x1f";
  // Without a collection no opening quote is written: the value's own first
  // quote stands for it, and every later one is escaped.
  RoundTrip("Translation=Yes Charset=UTF-8 JSON=Yes", "json", text, 2000, Times(text, 2000).substr(1), false);
}

TEST_F(Output, FoldedCalendarLinesUnfoldToTheValue) {
  const std::string text = "Meeting: room 4, floor 2; bring notes\nand a long line of words to fold ";
  RoundTrip("ICS=Yes", "ics", text, 200, Times(text, 200), false);
}

TEST_F(Output, CsvFieldOverTheLimitRaisesTheError) {
  RenderContext& c = Prepare("CSV=Yes", "HTML", 4096);
  int marker = 0;
  c.run.exportCollection = &marker;
  c.run.valueStartPending = 1;
  const std::string path = TempPath("limit.csv");
  std::FILE* f = nullptr;
  ASSERT_EQ(OsOpenFile(path, "w", &f), 0);
  c.run.outputFile = f;
  for (int i = 0; i < 4000; ++i) {
    Emit(&c, "0123456789");
    if (FlushDue(&c)) RunOutputProtocol(&c, 0);
  }
  RunOutputProtocol(&c, 1);
  std::fclose(f);
  EXPECT_EQ(c.run.collectionError, 20034);
  EXPECT_LE(ReadFile(path).size(), 32668u);
}

TEST_F(Output, QuotedPrintableRows) {
  struct Case {
    const char* text;
    const char* encoded;
  } cases[] = {
      {"From me", "=46rom me"}, {"Frame", "Frame"}, {"From", "From"}, {"a=b", "a=3Db"}, {"\x82", "=82"},
  };
  for (const Case& k : cases) {
    RenderContext& c = Prepare("ContentTransferEncoding=quoted-printable");
    Emit(&c, k.text);
    EXPECT_EQ(RunOutputProtocol(&c, 1), 0);
    EXPECT_EQ(Pending(), k.encoded) << k.text;
  }
}

TEST_F(Output, KeptTextIsEncodedOnce) {
  RenderContext& c = Prepare("ContentTransferEncoding=quoted-printable");
  Emit(&c, "a=b ");
  RunOutputProtocol(&c, 0);
  Emit(&c, "c=d");
  RunOutputProtocol(&c, 1);
  EXPECT_EQ(Pending(), "a=3Db c=3Dd");
}

TEST_F(Output, PartFilesAreCreatedExclusively) {
  RenderContext& c = Prepare("");
  c.mimeMode = 1;
  const std::string dir = ::testing::TempDir();
  c.run.tempDirectory = dir.c_str();
  c.run.partNumber = 77;
  Emit(&c, "<p>one</p>\n");
  ASSERT_EQ(RunOutputProtocol(&c, 0), 0);
  ASSERT_NE(c.run.partFile, nullptr);
  const std::string first = c.run.partFilePath;
  std::fclose(c.run.partFile);
  c.run.partFile = nullptr;
  Emit(&c, "<p>two</p>\n");
  ASSERT_EQ(RunOutputProtocol(&c, 0), 0);
  ASSERT_NE(c.run.partFile, nullptr);
  EXPECT_NE(first, c.run.partFilePath);
  std::fclose(c.run.partFile);
  c.run.partFile = nullptr;
  EXPECT_EQ(ReadFile(first), "<p>one</p>\r\n");
  EXPECT_EQ(ReadFile(c.run.partFilePath), "<p>two</p>\r\n");
  std::remove(first.c_str());
  std::remove(c.run.partFilePath);
}

TEST_F(Output, FailedFileWriteIsReturned) {
  RenderContext& c = Prepare("");
  std::FILE* f = std::fopen("/dev/full", "w");
  ASSERT_NE(f, nullptr);
  std::setvbuf(f, nullptr, _IONBF, 0);
  c.run.outputFile = f;
  Emit(&c, "text");
  EXPECT_NE(RunOutputProtocol(&c, 1), 0);
  std::fclose(f);
}

// A package entry written piece by piece across flushes, read back by unzip.
TEST_F(Output, FlushesWriteOneArchiveEntry) {
  ZipStorage* zip = ZipStorageCtor(new (std::nothrow) ZipStorage, session_.get());
  ASSERT_EQ(ZipExportOpen(zip, 0, nullptr), 0);
  RenderContext& c = Prepare("", "HTML", 4096);
  c.run.targetArchive = zip;
  c.run.archiveEntryName = "OEBPS/page.xhtml";
  c.run.zipEntryStart = 1;
  std::string expected;
  for (int i = 0; i < 400; ++i) {
    const std::string line = "<p>paragraph " + std::to_string(i) + "</p>";
    Emit(&c, line);
    expected += line;
    if (FlushDue(&c)) {
      ASSERT_EQ(RunOutputProtocol(&c, 0), 0);
    }
  }
  ASSERT_EQ(RunOutputProtocol(&c, 1), 0);
  EXPECT_EQ(c.run.zipEntryStart, 0u);
  ASSERT_EQ(ZipAddFile(zip, "OEBPS/page.xhtml", "", 0, false, true, false), 0);
  ASSERT_EQ(ZipExportClose(zip), 0);
  const std::string path = TempPath("package.zip");
  ASSERT_EQ(ZipExportSave(zip, path.c_str()), 0);
  ZipStorageDeletingDtor(zip, 1);
  c.run.targetArchive = nullptr;
  ASSERT_EQ(std::system(("unzip -tq '" + path + "' >/dev/null 2>&1").c_str()), 0);
  EXPECT_EQ(test_support::CommandOutput("unzip -p '" + path + "' OEBPS/page.xhtml"), expected);
}

// Lines end where the page reads the same: never inside a quoted value or
// between two tags (a space between inline elements), at the last blank or
// tag end within the limit, else at the first one after it.
TEST_F(Output, LinesBreakWhereThePageReadsTheSame) {
  RenderContext& c = Prepare("");
  struct Case {
    const char* name;
    std::string text;
    std::uint32_t length;
    std::string expected;
  } cases[] = {
      {"value with blanks stays whole", "<a title=\"one two three four\">x</a>", 12,
       "<a \r\ntitle=\"one two three four\"\r\n>x</a>"},
      {"long address stays whole", "<a href=\"https://example.org/a/very/long/address\">link</a>", 20,
       "<a \r\nhref=\"https://example.org/a/very/long/address\"\r\n>link</a>"},
      {"text breaks after a blank", "word word word word", 10, "word word \r\nword word"},
      {"no break between inline tags", "<b>x</b><i>y</i>", 6, "<b\r\n>x</b\r\n><i\r\n>y</i>"},
      {"a text without a place stays whole", "abcdefghijklmnop", 5, "abcdefghijklmnop"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const std::string out = SplitOutputLines(&c, k.text, k.length);
    EXPECT_EQ(out, k.expected);
    std::string joined = out;
    for (std::size_t at; (at = joined.find("\r\n")) != std::string::npos;) joined.erase(at, 2);
    EXPECT_EQ(joined, k.text);
  }
}

// Inside a JSON string a line end is written escaped: the string stays
// one JSON value, and decoded it reads as the text with its breaks.
TEST_F(Output, JsonLinesBreakEscaped) {
  RenderContext& c = Prepare("JSON=Yes");
  struct Case {
    const char* name;
    std::uint32_t lineFlags;
    std::string expected;
  } cases[] = {
      {"buffer", 0, "word word \\r\\nword word"},
      {"break points of AddNewlines", rf1::kLf, "word word \\r\\nword word"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    c.flags1 = (c.flags1 & ~rf1::kLf) | k.lineFlags;
    EXPECT_EQ(SplitOutputLines(&c, "word word word word", 10), k.expected);
  }
  c.flags1 &= ~rf1::kLf;
  // Written through a file with flushes, the text decodes back with
  // Python's json; the breaks are its only additions.
  const std::string words = "one two three four five six seven ";
  RoundTrip("Translation=Yes Charset=UTF-8 JSON=Yes MaxLineLength=40", "json-lines", words, 500, Times(words, 500),
            true);
}

// Text past the scratch buffer each step rewrites it through, written into
// a large buffer, comes back whole (a character beyond the BMP is two
// platform characters that a piece never splits). A caller's buffer of
// fixed size that fills: each write past it is dropped and marked as
// overflow, and the text kept is the start of what the large buffer holds,
// once, whatever the encoding's growth: a write never waits for room that
// no delivery can make.
TEST_F(Output, LargeAndFixedBuffersKeepWholeCharacters) {
  const std::string utf8 = "Καλημέρα, κόσμε; Привет 你好 مرحبا \xF0\x9F\x8E\x89\n";
  const std::string word = ToPlatform(utf8);
  const struct {
    const char* options;
    bool asUtf8;  // the large buffer holds the text in UTF-8, as it was
  } cases[] = {
      {"Translation=Yes Charset=UTF-8", true},
      {"ICS=Yes Translation=Yes Charset=UTF-8", false},
      {"ICS=Yes", false},
      {"Translation=Yes Charset=UTF-8 ContentTransferEncoding=quoted-printable", false},
      {"Translation=Yes Charset=UTF-8 JSON=Yes", false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.options);
    std::string whole;
    for (const std::uint32_t capacity : {1u << 20, 4096u}) {
      RenderContext& c = Prepare(k.options, "Plain Text", capacity);
      c.run.valueStartPending = 1;
      for (int i = 0; i < 1000; ++i) Emit(&c, word);
      RunOutputProtocol(&c, 1);
      if (capacity != 4096u) {
        ASSERT_EQ(c.run.overflow, 0u);
        whole = Pending();
        if (k.asUtf8) {
          EXPECT_EQ(whole, Times(utf8, 1000));
        }
        continue;
      }
      EXPECT_EQ(c.run.overflow, 1u);
      const std::string kept = Pending();
      EXPECT_GT(kept.size(), 1000u);
      EXPECT_LT(kept.size(), 4096u);
      std::size_t same = 0;
      while (same < kept.size() && same < whole.size() && kept[same] == whole[same]) ++same;
      EXPECT_EQ(same, kept.size()) << "kept " << kept.size() << " bytes, from " << same << ": "
                                   << kept.substr(same, 40);
    }
  }
}

// A page past the output buffer comes back whole when the buffer is the
// run's own: the kept text makes it grow.
TEST_F(Output, OwnBufferGrowsWithKeptText) {
  RenderContext& c = Prepare("", "HTML", 4096);
  auto* own = static_cast<char*>(KeldoAllocate(session_.get(), __LINE__, "test", 4096, 1));
  ASSERT_NE(own, nullptr);
  c.run.outputBuffer = c.run.outputPosition = own;
  c.run.growableBuffer = 1;
  c.run.session = session_.get();
  std::string expected;
  for (int i = 0; i < 2000; ++i) {
    const std::string line = "<p>paragraph " + std::to_string(i) + "</p>";
    Emit(&c, line);
    expected += line;
    if (FlushDue(&c)) {
      ASSERT_EQ(RunOutputProtocol(&c, 0), 0);
    }
  }
  ASSERT_EQ(RunOutputProtocol(&c, 1), 0);
  EXPECT_EQ(c.run.overflow, 0u);
  EXPECT_EQ(std::string(c.run.outputBuffer, PendingLength(&c)), expected);
  KeldoFree(session_.get(), __LINE__, "test", c.run.outputBuffer);
  c.run.outputBuffer = c.run.outputPosition = nullptr;
}

}  // namespace
}  // namespace vorta
