// MIME part items written out as message text, to a stream and to the
// "ActOnText" buffer; stream output parsed by Python's email package.
#include "export/mimeread/mime_write.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "files/attach/attachments.h"
#include "files/codecs/base64.h"
#include "foundation/base/status.h"
#include "platform/store/core/item.h"
#include "tests/export/mail_fixture.h"

namespace vorta::testing {
namespace {

// The stored headers end in CRLF and carry their own blank line, so a body appended after them
// starts at once.
constexpr char kText[] = "Content-Type: text/plain; charset=\"utf-8\"\r\n\r\n";
constexpr char kHtml[] = "Content-Type: text/html; charset=\"utf-8\"\r\n\r\n";

// Runs the parts of one note through both writers. What the buffer holds with CRLF, the stream
// gets with a bare LF, so expected texts differ between the two helpers in their line ends.
class MimeWriteTest : public MailTest {
 protected:
  // The walk to a stream opened in `mode` ("wb" shows the LF the code writes).
  std::string ToStream(std::uint32_t htmlOnly = 0, const char* mode = "wb", Status expect = 0) {
    std::FILE* f = nullptr;
    EXPECT_EQ(OsOpenFile("out.eml", mode, &f), 0);
    if (f == nullptr) return {};
    // The status is compared here rather than returned, and the text comes back even from a walk
    // that fails, so a test can look at what was written despite the error.
    EXPECT_EQ(WriteMimeItemsToFile(session(), note_, "Body", f, htmlOnly), expect);
    // Closing flushes the stream; reading the file back before that could miss its end.
    std::fclose(f);
    return Read("out.eml");
  }
  std::string ToBuffer(std::uint32_t htmlOnly = 0, Status expect = 0) {
    // Emptied first, so that the returned text comes from this walk alone and a test may call the
    // helper repeatedly.
    FreeNamedBuffer(session(), kActOnTextBuffer);
    EXPECT_EQ(WriteMimeItemsToBuffer(session(), note_, "Body", htmlOnly), expect);
    return ActOnText();
  }
  // The delimiter is built from the note's own id, word 3 before word 2, each as eight hex digits:
  // words 0x1A and 0x2B give "_alt1 0000001A0000002B_". A test that replaces note_ must ask again.
  // The array holds the 16 digits and the ending NUL.
  std::string Boundary() {
    OriginatorId origin;
    EXPECT_EQ(NoteGetHeader(note_, NoteMember::Originator, &origin), 0);
    char id[17];
    std::snprintf(id, sizeof id, "%08X%08X", origin.unid.w[3], origin.unid.w[2]);
    return std::string("_alt1 ") + id + "_";
  }
  // The stream text parsed by Python: its leaf parts, no defects.
  std::string Parsed(const std::string& text) {
    Write("parse.eml", text);
    std::string out;
    EXPECT_EQ(Check("message " + Path("parse.eml"), &out), 0) << out << "\n" << text;
    return out;
  }
};

TEST_F(MimeWriteTest, OneBodyPartGetsItsEnvelope) {
  // The empty second text means that the part brings no delimiter of its own, which is the case
  // where the writer has to supply a multipart envelope.
  AppendPart("Body", kMimePartBody, "", kText, "Hello\r\nthere\r\n");
  const std::string b = Boundary();
  const std::string expected = "Content-type: multipart/alternative; \n\tBoundary=\"" + b + "\"\n\n--" + b +
                               "\nContent-Type: text/plain; charset=\"utf-8\"\n\nHello\nthere\n--" + b + "--";
  EXPECT_EQ(ToStream(), expected);
  // Python's body lacks the last line end because, in a multipart message, the line end before a
  // delimiter belongs to the delimiter.
  EXPECT_EQ(Parsed(ToStream(0, "w")), "text/plain b'Hello\\nthere'\n");
  std::string crlf = expected;
  // Each insertion moves the LF one place on, so the search resumes two places later. A step of
  // one would find the same LF again and never finish.
  for (std::size_t at = 0; (at = crlf.find('\n', at)) != std::string::npos; at += 2) crlf.insert(at, "\r");
  EXPECT_EQ(ToBuffer(), crlf);
  // The closing delimiter starts a line even after a body without a line end.
  NoteClose(note_);
  ASSERT_EQ(NoteCreate(db_, &note_), 0);
  AppendPart("Body", kMimePartBody, "", kText, "No end");
  // Without an added line end the text would run on as "No end--" and the parser would not see the
  // closing delimiter.
  EXPECT_EQ(Parsed(ToStream(0, "w")), "text/plain b'No end'\n");
}

// One part item converted on its own: the envelope opens only for the
// first part of a walk (a counter of 0), the part follows.
TEST_F(MimeWriteTest, OnePartItemConvertsWithOrWithoutTheEnvelope) {
  AppendPart("Body", kMimePartBody, "", kText, "Grüße, Ωμέγα 😀\r\n");
  BlockId item, value;
  std::uint32_t length = 0;
  // Fetches the value of the first "Body" item (4 is the length of the name), since the conversion
  // takes a value and its length instead of a note and a name.
  ASSERT_EQ(ItemInfo(note_, "Body", 4, &item, nullptr, &value, &length), 0);
  std::uint16_t counter = 0;
  FreeNamedBuffer(session(), kActOnTextBuffer);
  EXPECT_EQ(ConvertMimeParts(session(), note_, value, length, &counter, nullptr, 0), 0);
  const std::string first = ActOnText();
  // A match at position 0 with the search limited to 0 means that the text starts with the
  // envelope.
  EXPECT_EQ(first.rfind("Content-type: multipart/alternative; ", 0), 0u) << first;
  EXPECT_NE(first.find("Content-Type: text/plain; charset=\"utf-8\"\r\n\r\nGrüße, Ωμέγα 😀"), std::string::npos)
      << first;
  EXPECT_NE(counter, 0);
  // The counter keeps its nonzero value, but the buffer must go: the first envelope left in it
  // would fail the check below.
  FreeNamedBuffer(session(), kActOnTextBuffer);
  EXPECT_EQ(ConvertMimeParts(session(), note_, value, length, &counter, nullptr, 0), 0);
  const std::string later = ActOnText();
  EXPECT_EQ(later.find("multipart/alternative"), std::string::npos) << later;
  EXPECT_NE(later.find("Grüße, Ωμέγα 😀"), std::string::npos) << later;
  EXPECT_EQ(ConvertMimeParts(nullptr, note_, value, length, &counter, nullptr, 0), lib::kInvalid);
}

TEST_F(MimeWriteTest, HtmlBodyOnlyModeWritesTheHtmlBodyAlone) {
  AppendPart("Body", kMimePartBody, "", "Content-Type: text/html\r\n", "<p>x</p>\r\n");
  EXPECT_EQ(ToStream(1), "<p>x</p>\n");
  EXPECT_EQ(ToBuffer(1), "<p>x</p>\r\n");
  NoteClose(note_);
  ASSERT_EQ(NoteCreate(db_, &note_), 0);
  AppendPart("Body", kMimePartBody, "", "Content-Type: text/plain\r\n", "plain\r\n");
  AppendPart("Body", kMimePartProlog, "", "Content-Type: text/html\r\n", "prolog\r\n");
  AppendPart("Body", kMimePartBody, "", "", "no headers\r\n");
  // Neither the plain body nor the prolog is written, although the prolog is labelled text/html. A
  // body without any headers counts as HTML here.
  EXPECT_EQ(ToStream(1), "no headers\n");
}

TEST_F(MimeWriteTest, AMultipartRunComesOutPartByPart) {
  // The prolog declares the boundary and every later part brings its delimiter as its third
  // argument, so no second envelope may appear in the output.
  AppendPart("Body", kMimePartProlog, "", "Content-Type: multipart/alternative;\r\n\tboundary=\"b1\"\r\n\r\n",
             "\r\n");
  AppendPart("Body", kMimePartBody, "--b1\r\n", kText, "Plain text\r\n");
  AppendPart("Body", kMimePartBody, "--b1\r\n", kHtml, "<p>HTML</p>\r\n");
  AppendPart("Body", kMimePartEpilog, "--b1--\r\n", "", "\r\n");
  // Another type under the name is passed over.
  const std::uint8_t other[] = {1, 2};
  ASSERT_EQ(ItemAppend(note_, 0, "Body", 4, item_type::kComposite, other, sizeof other), 0);
  EXPECT_EQ(ToStream(), "Content-Type: multipart/alternative;\n\tboundary=\"b1\"\n\n\n--b1\n"
                        "Content-Type: text/plain; charset=\"utf-8\"\n\nPlain text\n--b1\n"
                        "Content-Type: text/html; charset=\"utf-8\"\n\n<p>HTML</p>\n--b1--\n\n");
  EXPECT_EQ(Parsed(ToStream(0, "w")), "text/plain b'Plain text'\ntext/html b'<p>HTML</p>'\n");
  EXPECT_EQ(ToStream(1), "<p>HTML</p>\n");
}

TEST_F(MimeWriteTest, BinaryPartsGoOutAsBase64) {
  std::string bytes;
  // The values 0 to 199 include NUL, CR and LF, so any text cleaning applied before the encoding
  // would show. They make 268 base64 characters, which fit the array with their line ends.
  for (int i = 0; i < 200; ++i) bytes += static_cast<char>(i);
  char encoded[400];
  Base64Encode(encoded, sizeof encoded, bytes.data(), static_cast<std::uint32_t>(bytes.size()), nullptr,
               base64_mode::kLf, 1);
  struct Case {
    const char* header;
    const char* written;
    bool encoded;
  };
  // The header name and the word "binary" match in any case, and only the value is replaced: the
  // lower-case name stays as stored. The same word in another header changes nothing.
  const Case cases[] = {
      {"Content-Type: application/octet-stream\r\nContent-Transfer-Encoding: binary\r\n\r\n",
       "Content-Type: application/octet-stream\nContent-Transfer-Encoding: base64\n\n", true},
      {"Content-Type: application/octet-stream\r\ncontent-transfer-encoding: BINARY\r\n\r\n",
       "Content-Type: application/octet-stream\ncontent-transfer-encoding: base64\n\n", true},
      {"Content-Type: text/plain\r\nContent-Transfer-Encoding: 7bit\r\nX-Note: binary\r\n\r\n",
       "Content-Type: text/plain\nContent-Transfer-Encoding: 7bit\nX-Note: binary\n\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    NoteClose(note_);
    ASSERT_EQ(NoteCreate(db_, &note_), 0);
    AppendPart("Body", kMimePartBody, "--b\r\n", c.header, c.encoded ? bytes : "seven bit\r\n");
    const std::string out = ToStream();
    EXPECT_EQ(out, "--b\n" + std::string(c.written) + (c.encoded ? std::string(encoded) : "seven bit\n"));
    if (c.encoded) {
      // Measures the first encoded line, from just after the blank line to its LF: 76 characters.
      EXPECT_EQ(out.find('\n', out.find("\n\n") + 2) - (out.find("\n\n") + 2), 76u);
      const std::string buffered = ToBuffer();
      EXPECT_NE(buffered.find("base64\r\n\r\n"), std::string::npos);
      EXPECT_EQ(buffered.substr(buffered.size() - 2), "\r\n");
      // The first LF directly follows the CR of the first CRLF, so no bare LF comes before it.
      EXPECT_EQ(buffered.find('\n') , buffered.find("\r\n") + 1);
    }
  }
}

TEST_F(MimeWriteTest, CleaningPerTarget) {
  // The explicit length of 10 keeps the bytes after the embedded NUL. In both targets the NUL
  // becomes a blank and the lone CR stays; only the CRLF pairs differ, written as LF to the
  // stream.
  AppendPart("Body", kMimePartBody, "--b\r\n", "Content-Type: image/png\r\n\r\n",
             std::string("a\0b\r\nc\rd\r\n", 10));
  EXPECT_EQ(ToStream(), "--b\nContent-Type: image/png\n\na b\nc\rd\n");
  EXPECT_EQ(ToBuffer(), std::string("--b\r\nContent-Type: image/png\r\n\r\na b\r\nc\rd\r\n"));
}

TEST_F(MimeWriteTest, AttachedBodies) {
  const std::string content = "line one\r\nline two\r\n";
  ASSERT_EQ(AttachBufferAsFile(db_, note_, "doc.txt", content.data(), static_cast<std::uint32_t>(content.size())),
            0);
  // With this flag the body text is the name of an attachment, and the content comes from there.
  // Three parts share one file to compare the plain, base64 and binary encodings.
  AppendPart("Body", kMimePartBody, "--b\r\n", "Content-Type: text/plain\r\n\r\n", "doc.txt", kMimePartBodyInFile);
  AppendPart("Body", kMimePartBody, "--b\r\n",
             "Content-Type: application/octet-stream\r\nContent-Transfer-Encoding: base64\r\n\r\n", "doc.txt",
             kMimePartBodyInFile);
  AppendPart("Body", kMimePartBody, "--b\r\n",
             "Content-Type: application/octet-stream\r\nContent-Transfer-Encoding: binary\r\n\r\n", "doc.txt",
             kMimePartBodyInFile);
  char encoded[200];
  // Encodes the file's 20 bytes with their CRLF pairs intact, which gives 28 characters. The parts
  // declared base64 and binary must both come out as this text.
  Base64Encode(encoded, sizeof encoded, content.data(), static_cast<std::uint32_t>(content.size()), nullptr,
               base64_mode::kLf, 1);
  const std::string typeHeader = "Content-Type: application/octet-stream\nContent-Transfer-Encoding: base64\n\n";
  // The line end before a delimiter is the delimiter's: a file's own last
  // line end stays its own.
  EXPECT_EQ(ToStream(), "--b\nContent-Type: text/plain\n\nline one\nline two\n\n--b\n" + typeHeader + encoded +
                            "--b\n" + typeHeader + encoded);

  // Called for the blocks it leaves behind; the returned text is not needed.
  ToBuffer();
  std::vector<std::uint16_t> tags;
  std::vector<std::string> names;
  // A null block starts the search, and passing the last one found continues it.
  for (const NamedBufferBlock* b = FindNamedBufferBlock(session(), kActOnTextBuffer, nullptr); b != nullptr;
       b = FindNamedBufferBlock(session(), kActOnTextBuffer, b))
    if (b->tag != 0) {
      // The buffer holds a tagged block with the file's name for each attached body, in part
      // order. The binary part has tag 2, the other two tag 1.
      tags.push_back(b->tag);
      names.emplace_back(reinterpret_cast<const char*>(b->data));
    }
  EXPECT_EQ(tags, (std::vector<std::uint16_t>{1, 1, 2}));
  EXPECT_EQ(names, (std::vector<std::string>{"doc.txt", "doc.txt", "doc.txt"}));
}

TEST_F(MimeWriteTest, AFailedExtractionIsReportedAfterEveryPart) {
  AppendPart("Body", kMimePartBody, "--b\r\n", "Content-Type: text/plain\r\n\r\n", "missing.txt", kMimePartBodyInFile);
  AppendPart("Body", kMimePartBody, "--b\r\n", "Content-Type: text/plain\r\n\r\n", "after\r\n");
  // The first part's missing file decides the status, yet the walk goes on and the second part is
  // still written.
  const std::string out = ToStream(0, "wb", st::kNotFound);
  EXPECT_NE(out.find("after\n"), std::string::npos) << out;
  // A damaged value is reported too, and passed over.
  const std::uint8_t damaged[] = {2, 0, 2, 0, 0, 0, 2, 0, 0xFF, 0xFF};
  // The last two bytes give a byte count of 65535 in a value of ten bytes, so trusting it would
  // read far past the end.
  ASSERT_EQ(ItemAppend(note_, 0, "Other", 5, item_type::kMimePart, damaged, sizeof damaged), 0);
  std::FILE* f = nullptr;
  ASSERT_EQ(OsOpenFile("other.eml", "wb", &f), 0);
  EXPECT_NE(WriteMimeItemsToFile(session(), note_, "Other", f, 0), 0);
  std::fclose(f);
  EXPECT_EQ(ToStream(0, "wb", st::kNotFound).empty(), false);
  EXPECT_EQ(WriteMimeItemsToFile(session(), note_, "None", nullptr, 0), lib::kInvalid);
}

}  // namespace
}  // namespace vorta::testing
