// Mbox files into MIME part items: the mapped header items, the part
// items, and the message written back out, whose parts Python's email
// package reads as mailbox reads the file's first message.
#include "export/mimeread/mail_import.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "export/mimeread/mime_write.h"
#include "files/attach/attach_names.h"
#include "files/attach/attachments.h"
#include "foundation/base/status.h"
#include "platform/text/xlate.h"
#include "tests/export/mail_fixture.h"

namespace vorta::testing {
namespace {

class MailImportTest : public MailTest {
 protected:
  Status Import(const std::string& name) { return CreateMimeFromMailFile(session(), db_, note_, name.c_str()); }
  std::string Item(const char* name) {
    char text[1024] = {};
    ItemGetText(note_, name, text, sizeof text);
    return text;
  }
  std::vector<int> PartTypes() {
    std::vector<int> types;
    MimePart part;
    for (std::uint16_t i = 0; MimePartRead(note_, "Body", i, &part) == 0; ++i) types.push_back(part.partType);
    return types;
  }
  std::string Attachment(const std::string& name) {
    std::uint8_t* data = nullptr;
    std::uint32_t length = 0;
    EXPECT_EQ(ReadAttachmentToMemory(note_, name.c_str(), &data, &length, false), 0) << name;
    std::string bytes(reinterpret_cast<const char*>(data), length);
    std::free(data);
    return bytes;
  }
  MimePart Part(std::uint16_t index) {
    MimePart part;
    EXPECT_EQ(MimePartRead(note_, "Body", index, &part), 0);
    return part;
  }
  // "Body" written to a text-mode stream, parsed and compared with the
  // first message of the mbox file.
  void ExpectSameParts(const std::string& mbox) {
    std::FILE* f = nullptr;
    ASSERT_EQ(OsOpenFile("written.eml", "w", &f), 0);
    EXPECT_EQ(WriteMimeItemsToFile(session(), note_, "Body", f, 0), 0);
    std::fclose(f);
    std::string out;
    EXPECT_EQ(Check("compare " + Path("written.eml") + " " + Path(mbox), &out), 0)
        << out << "\n" << Read("written.eml");
  }
  void Fixture(const char* which) {
    std::string out;
    ASSERT_EQ(Check(std::string("mbox ") + which + " " + Path(std::string(which) + ".mbox"), &out), 0) << out;
  }
};

TEST_F(MailImportTest, MessagesWrittenByMailbox) {
  struct Case {
    const char* fixture;
    const char* subject;
    std::vector<int> types;
  };
  const std::vector<Case> cases = {
      {"alternative", "Plain and HTML", {1, 2, 2, 3}},
      {"mixed", "With a file", {1, 2, 2, 3}},
      {"single", "Just text", {2}},
      {"signature", "Signed", {1, 2, 2, 3}},
      {"indented", "Indented lines", {2}},
      {"two", "First of two", {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    NoteClose(note_);
    ASSERT_EQ(NoteCreate(db_, &note_), 0);
    Fixture(c.fixture);
    ASSERT_EQ(Import(std::string(c.fixture) + ".mbox"), 0);
    EXPECT_EQ(Item("Principal"), "Ann Lee <ann@example.com>");
    EXPECT_EQ(Item("SendTo"), "bob@example.com");
    EXPECT_EQ(Item("Subject"), c.subject);
    EXPECT_EQ(PartTypes(), c.types);
    ExpectSameParts(std::string(c.fixture) + ".mbox");
  }
  EXPECT_EQ(Item("CopyTo"), "");
}

TEST_F(MailImportTest, HeaderItemsAndBodyText) {
  Fixture("alternative");
  ASSERT_EQ(Import("alternative.mbox"), 0);
  EXPECT_EQ(Item("CopyTo"), "carl@example.com");
  NoteClose(note_);
  ASSERT_EQ(NoteCreate(db_, &note_), 0);
  Fixture("single");
  ASSERT_EQ(Import("single.mbox"), 0);
  EXPECT_EQ(Item("From"), "desk@example.com");
  // The body keeps its lines (and the blank line that ends the message in
  // the file) with CR LF line ends.
  EXPECT_EQ(Part(0).body, "One text part.\r\nTwo lines.\r\n\r\n");
  NoteClose(note_);
  ASSERT_EQ(NoteCreate(db_, &note_), 0);
  Fixture("indented");
  ASSERT_EQ(Import("indented.mbox"), 0);
  EXPECT_EQ(Part(0).body, "List:\r\n    first\r\n\tsecond\r\n  - third\r\n\r\n");
  NoteClose(note_);
  ASSERT_EQ(NoteCreate(db_, &note_), 0);
  Fixture("signature");
  ASSERT_EQ(Import("signature.mbox"), 0);
  EXPECT_EQ(Part(1).body, "Body text.\r\n-- \r\nAnn\r\n\r\n");
}

// Header values as a reader of the message sees them: encoded words of
// any set decoded, folds joined, raw 8-bit bytes read as UTF-8 or
// Windows-1252; the items hold them in the platform set.
TEST_F(MailImportTest, DecodedHeaderItems) {
  struct Case {
    const char* header;
    const char* item;
    const char* want;  // UTF-8
  };
  const std::vector<Case> cases = {
      {"Subject: =?UTF-8?B?w5xiZXIgzpHOuM6uzr3OsSDwn5iA?=", "Subject", "\xC3\x9C" "ber \xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1 \xF0\x9F\x98\x80"},
      {"Subject: =?iso-8859-1?q?Caf=E9_cr=E8me?=", "Subject", "Caf\xC3\xA9 cr\xC3\xA8me"},
      {"Subject: =?utf-8?q?a?= =?utf-8?q?b?=  and =?windows-1251?b?z/Do4uXy?=", "Subject", "ab  and \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
      {"Subject: =?ISO-2022-JP?B?GyRCRnxLXDhsGyhC?=", "Subject", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
      // Sets the table names in other spellings or not at all, found by
      // their IANA names and aliases.
      {"Subject: =?KOI8-R?B?8NLJ18XU?=", "Subject", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
      {"Subject: =?ISO-8859-2?B?o/NkvA==?=", "Subject", "\xC5\x81\xC3\xB3\x64\xC5\xBA"},
      {"Subject: =?iso-8859-5?B?wOPh4drY2Q==?=", "Subject", "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9"},
      {"Subject: =?ISO-8859-7?B?xevr5+3p6tw=?=", "Subject", "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC"},
      {"Subject: =?ISO-8859-15?B?pA==?=", "Subject", "\xE2\x82\xAC"},
      {"Subject: =?Shift_JIS?B?k/qWe4zq?=", "Subject", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
      {"Subject: =?CP932?B?h0CT+pZ7?=", "Subject", "\xE2\x91\xA0\xE6\x97\xA5\xE6\x9C\xAC"},
      {"Subject: =?EUC-JP?B?xvzL3Ljs?=", "Subject", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
      {"Subject: =?windows-874?B?ysfRyrTV?=", "Subject", "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5"},
      {"Subject: =?TIS-620?B?ysfRyrTV?=", "Subject", "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5"},
      // The table joins the 7-bit Korean form to EUC-KR: its escape tells it.
      {"Subject: =?ISO-2022-KR?B?GyQpQw5HUTE5Pm4P?=", "Subject", "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4"},
      // A name no set has: UTF-8 when the bytes are, else windows-1252.
      {"Subject: =?NONE?B?VEVTVA==?=", "Subject", "TEST"},
      {"Subject: =?x-unknown?q?kept?=", "Subject", "kept"},
      {"Subject: =?x-unknown?q?caf=E9_=80?=", "Subject", "caf\xC3\xA9 \xE2\x82\xAC"},
      {"Subject: =?unknown-8bit?q?=CE=91=CE=B8?=", "Subject", "\xCE\x91\xCE\xB8"},
      {"Subject: Stra\xC3\x9F" "e", "Subject", "Stra\xC3\x9F" "e"},
      {"Subject: Stra\xDF" "e", "Subject", "Stra\xC3\x9F" "e"},
      {"From: =?UTF-8?Q?J=C3=BCrgen_M=C3=BCller?= <j@example.de>", "Principal", "J\xC3\xBCrgen M\xC3\xBCller <j@example.de>"},
      {"To: a@example.com,\n b@example.com", "SendTo", "a@example.com, b@example.com"},
      {"Cc: =?utf-8?b?5byg5LiJ?= <z@example.cn>", "CopyTo", "\xE5\xBC\xA0\xE4\xB8\x89 <z@example.cn>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    NoteClose(note_);
    ASSERT_EQ(NoteCreate(db_, &note_), 0);
    Write("h.eml", std::string(c.header) + "\nContent-Type: text/plain\n\nx\n");
    ASSERT_EQ(Import("h.eml"), 0);
    EXPECT_EQ(FromPlatform(Item(c.item)), c.want);
  }
}

TEST_F(MailImportTest, HandWrittenFiles) {
  const std::string nested =
      "From someone Thu Dec 17 10:00:00 2026\n"
      "Subject: Folded\n\tsecond line\n"
      "Subject: a second one is not the subject\n"
      "From: a@example.com\n"
      "Content-Type: multipart/mixed;\n boundary=\"outer\"\n"
      "\n"
      "preamble text\n"
      "--outer\n"
      "Content-Type: multipart/alternative; boundary=\"inner\"\n"
      "\n"
      "--inner\n"
      "Content-Type: text/plain\n"
      "\n"
      "plain\n"
      "--inner\n"
      "Content-Type: text/html\n"
      "\n"
      "<p>html</p>\n"
      "--inner--\n"
      "\n"
      "--outer\n"
      "Content-Type: text/plain; name=\"note.txt\"\n"
      "Content-Disposition: attachment; filename=\"note.txt\"\n"
      "\n"
      "--not a boundary\n"
      "attached\n"
      "--outer--\n"
      "epilogue\n";
  Write("nested.mbox", nested);
  ASSERT_EQ(Import("nested.mbox"), 0);
  EXPECT_EQ(Item("Subject"), "Folded second line");
  EXPECT_EQ(PartTypes(), (std::vector<int>{1, 1, 2, 2, 3, 2, 3}));
  EXPECT_EQ(Part(1).headers, "Content-type: multipart/alternative;\r\n\tboundary=\"inner\"\r\n\r\n");
  // The attachment is a file of the note that its part names.
  EXPECT_EQ(Part(5).body, "note.txt");
  EXPECT_EQ(Part(5).flags & (kMimePartBodyInFile | kMimePartFileIsOwn), kMimePartBodyInFile | kMimePartFileIsOwn);
  EXPECT_EQ(Attachment("note.txt"), "--not a boundary\nattached");
  ExpectSameParts("nested.mbox");

  // A boundary of 200 characters is cut to 131, in its container header
  // and every boundary line alike.
  NoteClose(note_);
  ASSERT_EQ(NoteCreate(db_, &note_), 0);
  const std::string longBoundary(200, 'q');
  Write("long.mbox", "From x\nContent-Type: multipart/alternative; boundary=\"" + longBoundary +
                         "\"\n\n--" + longBoundary + "\nContent-Type: text/plain\n\ntext\n--" + longBoundary + "--\n");
  ASSERT_EQ(Import("long.mbox"), 0);
  EXPECT_EQ(Part(1).boundary, "--" + std::string(131, 'q') + "\r\n");
  ExpectSameParts("long.mbox");

  // multipart/signed splits at its boundary like mixed, its kind kept.
  NoteClose(note_);
  ASSERT_EQ(NoteCreate(db_, &note_), 0);
  Write("signed.mbox", "From x\nContent-Type: multipart/signed; boundary=\"s\"; protocol=\"application/pgp-signature\"\n\n"
                       "--s\nContent-Type: text/plain\n\nsigned text\n--s\nContent-Type: application/pgp-signature\n\n"
                       "SIG\n--s--\n");
  ASSERT_EQ(Import("signed.mbox"), 0);
  EXPECT_EQ(PartTypes(), (std::vector<int>{1, 2, 2, 3}));
  EXPECT_EQ(Part(0).headers, "Content-type: multipart/signed;\r\n\tboundary=\"s\"\r\n\r\n");
  ExpectSameParts("signed.mbox");
}

TEST_F(MailImportTest, RefusedAndOddFiles) {
  EXPECT_EQ(CreateMimeFromMailFile(session(), db_, note_, ""), st::kNotFound);
  EXPECT_EQ(CreateMimeFromMailFile(session(), db_, note_, nullptr), st::kNotFound);
  EXPECT_EQ(CreateMimeFromMailFile(session(), db_, 0, "x.mbox"), st::kNotFound);
  EXPECT_EQ(Import("missing.mbox"), lib::kFileNotOpened);

  // A file without a message is said to be one; one without an envelope
  // line is one message (an EML file), whose body line "From " is text.
  for (const char* empty : {"", "\n\n", "From x\n", " \n\t\n"}) {
    Write("empty.mbox", empty);
    EXPECT_EQ(Import("empty.mbox"), lib::kNoMessage) << empty;
  }
  // Text without headers is a message without any: its body is kept.
  Write("headerless.eml", "no header here\nFrom: late@example.com\n");
  EXPECT_EQ(Import("headerless.eml"), 0);
  EXPECT_EQ(Part(0).body, "no header here\r\nFrom: late@example.com\r\n");
  NoteClose(note_);
  ASSERT_EQ(NoteCreate(db_, &note_), 0);
  Write("noenvelope.eml", "From: a@example.com\nSubject: s\n\nbody\nFrom here\n>From there\n");
  EXPECT_EQ(Import("noenvelope.eml"), 0);
  EXPECT_EQ(Item("Principal"), "a@example.com");
  EXPECT_EQ(Part(0).body, "body\r\nFrom here\r\n>From there\r\n");

  // In an mbox file a quoted "From " line loses one quote (mboxrd), and the
  // next envelope line ends the message.
  NoteClose(note_);
  ASSERT_EQ(NoteCreate(db_, &note_), 0);
  Write("quoted.mbox", "From x\nSubject: q\n\n>From here\n>>From there\n>Fromage\nFrom y\nSubject: next\n\nb\n");
  EXPECT_EQ(Import("quoted.mbox"), 0);
  EXPECT_EQ(Part(0).body, "From here\r\n>From there\r\n>Fromage\r\n");
  EXPECT_EQ(Item("Subject"), "q");

  // CR-only line ends read as one line: the envelope, and no message.
  NoteClose(note_);
  ASSERT_EQ(NoteCreate(db_, &note_), 0);
  Write("cr.mbox", "From x\rSubject: s\r\rbody\r");
  EXPECT_EQ(Import("cr.mbox"), lib::kNoMessage);
  EXPECT_FALSE(ItemExists(note_, "Subject"));

  // NUL bytes and a line over 4,094 bytes are kept in the body.
  NoteClose(note_);
  ASSERT_EQ(NoteCreate(db_, &note_), 0);
  const std::string longLine(9000, 'w');
  Write("odd.mbox", std::string("From x\nSubject: odd\n\na\0b\n", 25) + longLine + "\n--" + longLine + "\n");
  EXPECT_EQ(Import("odd.mbox"), 0);
  EXPECT_EQ(Part(0).body, std::string("a\0b\r\n", 5) + longLine + "\r\n--" + longLine + "\r\n");

  // A body over the part's room goes whole into a file object that the
  // part names, its quoted-printable decoded; no attachment of the document.
  NoteClose(note_);
  ASSERT_EQ(NoteCreate(db_, &note_), 0);
  std::string big = "From x\nContent-Type: text/plain\nContent-Transfer-Encoding: quoted-printable\n\n";
  std::string lines;
  for (int i = 0; i < 700; ++i) {
    big.append(98, static_cast<char>('a' + i % 26)).append("=3D\n");
    lines.append(98, static_cast<char>('a' + i % 26)).append("=\r\n");
  }
  Write("big.mbox", big);
  EXPECT_EQ(Import("big.mbox"), 0);
  const MimePart part = Part(0);
  EXPECT_EQ(part.flags & (kMimePartBodyInFile | kMimePartFileIsOwn), kMimePartBodyInFile);
  EXPECT_NE(part.headers.find("Content-Transfer-Encoding: 8bit\r\n"), std::string::npos) << part.headers;
  EXPECT_EQ(Attachment(part.body), lines);
  EXPECT_EQ(HasListableAttachments(note_), 0);
}

}  // namespace
}  // namespace vorta::testing
