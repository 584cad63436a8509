/*
 * Checks how a mail part's raw header block and transfer-encoded body are read, using tables of
 * input and wanted output. The type and the parameters are tried first, then the file name and the
 * sent or inline verdicts drawn from the same kind of block. The last test turns bodies back into
 * file bytes. A failed row prints its input, so a new row needs no message of its own.
 */
#include "files/codecs/mime_fields.h"

#include <gtest/gtest.h>

#include <string>

#include "files/codecs/transfer_decode.h"

namespace vorta {
namespace {

// A type without a slash, an empty value or an absent field falls back to text/plain. The
// Content-Description row has "text/html" inside another field, which must not be mistaken for the
// type, and the multipart row has its value on a folded line.
TEST(MimeFields, TypeComesFromContentTypeAlone) {
  struct Case {
    const char* block;
    const char* type;
  } cases[] = {
      {"Content-Type: Text/HTML; charset=utf-8\r\n", "text/html"},
      {"Content-Transfer-Encoding: 7bit\r\n", "text/plain"},
      {"Content-Type: text\r\n", "text/plain"},
      {"Content-Type: \r\n", "text/plain"},
      {"Content-Description: a text/html body\r\nContent-Type: message/rfc822\r\n", "message/rfc822"},
      {"Content-type:\r\n\tmultipart/mixed;\r\n\tboundary=x\r\n", "multipart/mixed"},
      {"", "text/plain"},
  };
  for (const Case& c : cases) EXPECT_EQ(MediaType(c.block), c.type) << c.block;
  // The second argument replaces text/plain as the answer when the block has no Content-Type.
  EXPECT_EQ(MediaType("X-A: b\r\n", "message/rfc822"), "message/rfc822");
}

// Values start with the blank that follows the colon. A fold inside quotes shrinks to one space,
// so "b1", line break, tab, "tail" gives "b1 tail". A semicolon inside quotes does not end the
// value, and asking for "name" must not match the end of "filename". The starred forms carry a
// charset and percent escapes: %F6 in iso-8859-1 comes back as the UTF-8 bytes C3 B6.
TEST(MimeFields, ParametersInTheFormsMailProgramsWrite) {
  struct Case {
    const char* value;
    const char* name;
    const char* want;
  } cases[] = {
      {" multipart/mixed; boundary=\"b1\"", "boundary", "b1"},
      {" multipart/mixed; boundary=\r\n\t\"b1\"", "boundary", "b1"},
      {" multipart/mixed; boundary= \"b1\"", "boundary", "b1"},
      {" multipart/mixed; boundary=\"b1\r\n\ttail\"", "boundary", "b1 tail"},
      {" multipart/mixed; boundary=plain;charset=x", "boundary", "plain"},
      {" text/plain; name=\"a;b.txt\"; charset=utf-8", "charset", "utf-8"},
      {" attachment; filename=\"say \\\"hi\\\".txt\"", "filename", "say \"hi\".txt"},
      {" attachment; filename=\"file.txt\"", "name", ""},
      {" multipart/signed; boundary*=us-ascii''EeQf", "boundary", "EeQf"},
      {" attachment; filename*=iso-8859-1''Fr%F6sche.bin", "filename", "Fr\xC3\xB6sche.bin"},
      {" text/plain", "charset", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(HeaderParameter(c.value, c.name), c.want) << c.value;
}

// Sent and shown are separate verdicts, and both can be false, as for an image with a Content-ID
// or a named message/rfc822 part. A bare attachment disposition is enough for sent, even with no
// name.
TEST(MimeFields, FilesOfTheMessage) {
  struct Case {
    const char* block;
    const char* name;
    bool sent, shown;
  } cases[] = {
      {"Content-Type: application/pdf\r\nContent-Disposition: attachment\r\n", "", true, false},
      {"Content-Type: application/octet-stream\r\nContent-Disposition: inline; "
       "filename=\"=?iso-8859-1?Q?Fr=F6sche.bin?=\"\r\n",
       "Fr\xC3\xB6sche.bin", false, true},
      {"Content-Type: image/png; name=a.png\r\nContent-Disposition: inline\r\n", "a.png", false, false},
      {"Content-Type: image/png; name=a.png\r\nContent-ID: <a>\r\n", "a.png", false, false},
      {"Content-Type: image/png; name=a.png\r\n", "a.png", true, false},
      {"Content-Type: message/rfc822; name=f.eml\r\n", "f.eml", false, false},
      {"Content-Type: text/plain\r\n", "", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PartFileName(c.block), c.name) << c.block;
    EXPECT_EQ(IsSentAsFile(c.block), c.sent) << c.block;
    EXPECT_EQ(IsInlineFile(c.block), c.shown) << c.block;
  }
}

// With beforeDelimiter set, the last line break belongs to the delimiter and is dropped; without
// it "kept" keeps its break as LF. One CR goes from the end of a line, so CR CR LF becomes CR LF.
TEST(MimeFields, FileBodiesAsTheMessageFileHeldThem) {
  struct Case {
    const char* body;
    const char* encoding;
    bool beforeDelimiter;
    std::string want;
  } cases[] = {
      {"line one\r\nline two\r\n", " quoted-printable", true, "line one\nline two"},
      {"Fr=F6sche\r\n", " quoted-printable", true, "Fr\xF6sche"},
      {"one\r\r\ntwo\r\r\nend\r\n", " binary", true, "one\r\ntwo\r\nend"},
      {"bGluZQ==\r\n", " base64", true, "line"},
      {"", " base64", true, ""},
      {"kept\r\n", " 7bit", false, "kept\n"},
      {"begin 644 u.bin\r\n#86)C\r\n`\r\nend\r\n", " x-uuencode", true, "abc"},
  };
  for (const Case& c : cases) {
    std::string name;
    EXPECT_EQ(DecodeFileBody(c.body, c.encoding, c.beforeDelimiter, &name), c.want) << c.body;
  }
  std::string name;
  // The name runs from after the mode to the end of the line, blanks included.
  DecodeUuencoded("begin 600 with space.txt\n!80``\n`\nend\n", &name);
  EXPECT_EQ(name, "with space.txt");
  EXPECT_EQ(DecodeUuencoded("no block here\n"), "");
}

}  // namespace
}  // namespace vorta
