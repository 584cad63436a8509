// Mbox files into MIME part items: the mapped header items, the part
// items, and the message written back out, whose parts Python's email
// package reads as mailbox reads the file's first message.
#include "export/mail_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/mime_write.h"
#include "foundation/base/status.h"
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
      {"alternative", "Plain and HTML\n", {1, 2, 2, 3}},
      {"mixed", "With a file\n", {1, 2, 2, 3}},
      {"single", "Just text\n", {2}},
      {"signature", "Signed\n", {1, 2, 2, 3}},
      {"indented", "Indented lines\n", {2}},
      {"two", "First of two\n", {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    NoteClose(note_);
    ASSERT_EQ(NoteCreate(db_, &note_), 0);
    Fixture(c.fixture);
    ASSERT_EQ(Import(std::string(c.fixture) + ".mbox"), 0);
    EXPECT_EQ(Item("Principal"), "Ann Lee <ann@example.com>\n");
    EXPECT_EQ(Item("SendTo"), "bob@example.com\n");
    EXPECT_EQ(Item("Subject"), c.subject);
    EXPECT_EQ(PartTypes(), c.types);
    ExpectSameParts(std::string(c.fixture) + ".mbox");
  }
  EXPECT_EQ(Item("CopyTo"), "");
}

TEST_F(MailImportTest, HeaderItemsAndBodyText) {
  Fixture("alternative");
  ASSERT_EQ(Import("alternative.mbox"), 0);
  EXPECT_EQ(Item("CopyTo"), "carl@example.com\n");
  NoteClose(note_);
  ASSERT_EQ(NoteCreate(db_, &note_), 0);
  Fixture("single");
  ASSERT_EQ(Import("single.mbox"), 0);
  EXPECT_EQ(Item("From"), "desk@example.com\n");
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

TEST_F(MailImportTest, HandWrittenFiles) {
  const std::string nested =
      "From someone Thu Dec 17 10:00:00 2026\n"
      "Subject: Folded\n\tsecond line\n"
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
  EXPECT_EQ(Item("Subject"), "Folded\nsecond line\n");
  EXPECT_EQ(PartTypes(), (std::vector<int>{1, 1, 2, 2, 3, 2, 3}));
  EXPECT_EQ(Part(1).headers, "Content-type: multipart/alternative;\r\n\tboundary=\"inner\"\r\n\r\n");
  EXPECT_EQ(Part(5).body, "--not a boundary\r\nattached\r\n");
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

  // multipart/signed fills no boundary: the message is one body part.
  NoteClose(note_);
  ASSERT_EQ(NoteCreate(db_, &note_), 0);
  Write("signed.mbox", "From x\nContent-Type: multipart/signed; boundary=\"s\"; protocol=\"application/pgp-signature\"\n\n"
                       "--s\nContent-Type: text/plain\n\nsigned text\n--s\nContent-Type: application/pgp-signature\n\n"
                       "SIG\n--s--\n");
  ASSERT_EQ(Import("signed.mbox"), 0);
  EXPECT_EQ(PartTypes(), (std::vector<int>{2}));
  ExpectSameParts("signed.mbox");
}

TEST_F(MailImportTest, RefusedAndOddFiles) {
  EXPECT_EQ(CreateMimeFromMailFile(session(), db_, note_, ""), st::kNotFound);
  EXPECT_EQ(CreateMimeFromMailFile(session(), db_, note_, nullptr), st::kNotFound);
  EXPECT_EQ(CreateMimeFromMailFile(session(), db_, 0, "x.mbox"), st::kNotFound);
  EXPECT_EQ(Import("missing.mbox"), lib::kFileNotOpened);

  // No envelope line: nothing stored, 0.
  Write("noenvelope.mbox", "From: a@example.com\nSubject: s\n\nbody\n");
  EXPECT_EQ(Import("noenvelope.mbox"), 0);
  EXPECT_FALSE(ItemExists(note_, "Principal"));
  EXPECT_FALSE(ItemExists(note_, "Body"));

  // CR-only line ends read as one line: the envelope; an empty body part.
  Write("cr.mbox", "From x\rSubject: s\r\rbody\r");
  EXPECT_EQ(Import("cr.mbox"), 0);
  EXPECT_FALSE(ItemExists(note_, "Subject"));

  // NUL bytes and a line over 4,094 bytes are kept in the body.
  NoteClose(note_);
  ASSERT_EQ(NoteCreate(db_, &note_), 0);
  const std::string longLine(9000, 'w');
  Write("odd.mbox", std::string("From x\nSubject: odd\n\na\0b\n", 25) + longLine + "\n--" + longLine + "\n");
  EXPECT_EQ(Import("odd.mbox"), 0);
  EXPECT_EQ(Part(0).body, std::string("a\0b\r\n", 5) + longLine + "\r\n--" + longLine + "\r\n");

  // A body over the part's room keeps the lines that fit; the status says so.
  NoteClose(note_);
  ASSERT_EQ(NoteCreate(db_, &note_), 0);
  std::string big = "From x\nContent-Type: text/plain\n\n";
  for (int i = 0; i < 700; ++i) big += std::string(98, 'a' + i % 26) + "\n";
  Write("big.mbox", big);
  EXPECT_EQ(Import("big.mbox"), lib::kNoRoom);
  const MimePart part = Part(0);
  EXPECT_LE(part.body.size(), 63358u);
  EXPECT_EQ(part.body.size() % 100, 0u);
  EXPECT_GT(part.body.size(), 63000u);
}

}  // namespace
}  // namespace vorta::testing
