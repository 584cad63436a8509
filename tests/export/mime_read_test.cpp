// The MIME readers over mails that Python's email generator writes and the
// mail import stores as part items: the text each reads against Python's
// get_content(), the charset left for the import, remote images, images
// and inline files, damaged parts, and the conversion of a MIME item into
// rich text with a recording stand-in of the HTML import.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "export/mimeread/mail_import.h"
#include "export/mimeread/mime_body_prepare.h"
#include "export/mimeread/mime_convert.h"
#include "export/mimeread/mime_read_parts.h"
#include "export/mimeread/mime_text.h"
#include "foundation/base/status.h"
#include "foundation/data/database.h"
#include "htmlimport/convert/import_drivers.h"
#include "platform/store/content/mime_part.h"
#include "platform/text/xlate.h"
#include "richtext/item/design/file_resource.h"
#include "richtext/item/object/item_hooks.h"
#include "richtext/item/object/rtitemi.h"
#include "tests/export/note_fixture.h"
#include "tests/support/import_seams.h"
#include "tests/support/platform_seams.h"
#include "tests/support/run_command.h"

namespace vorta {
namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Line ends as LF, and in HTML read as blanks; no-break spaces as blanks
// (the reader's rule for them in raw text). The line ends at the very end
// do not count: the stored body keeps the one before the mail's boundary
// or its mbox separator.
std::string Normalised(std::string text, bool html) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "\xC2\xA0") == 0) {
      out += ' ';
      ++i;
    } else if (text[i] == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += html ? ' ' : '\n';
    } else if (text[i] == '\n') {
      out += html ? ' ' : '\n';
    } else {
      out += text[i];
    }
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

// The stored bodies of the mails below end in the line end before their
// boundary or mbox separator, which reads as one more break.
class MimeReadTest : public NoteFixture {
 protected:
  int Check(const std::string& args, std::string* out = nullptr) const {
    std::string ignored;
    return test_support::RunCommand(std::string("/usr/bin/python3 ") + VORTA_MIME_CHECK + " " + args,
                                    out != nullptr ? out : &ignored);
  }
  // A new note holding the fixture mail as part items "Body"; *expect gets
  // Python's get_content() of its text part.
  NoteHandle Mail(const std::string& which, std::string* expect = nullptr) {
    const std::string mbox = which + ".mbox";
    std::string out;
    std::remove(HostFile(mbox).c_str());
    EXPECT_EQ(Check("mbox " + which + " " + HostFile(mbox) + " " + HostFile(which + ".txt"), &out), 0) << out;
    if (expect != nullptr) *expect = Slurp(HostFile(which + ".txt"));
    NoteHandle note = NewNote();
    EXPECT_EQ(CreateMimeFromMailFile(session(), db_, note, mbox.c_str()), 0) << which;
    return note;
  }
  std::string Read(NoteHandle note, const char* wanted, std::uint32_t allowRemote, std::uint32_t fromPlain,
                   Status* status) {
    char* text = nullptr;
    std::uint32_t length = 0;
    *status = ReadMimeTextPart(note, "Body", wanted, allowRemote, fromPlain, &text, &length);
    std::string out = text != nullptr ? std::string(text, length) : std::string();
    if (text != nullptr) {
      EXPECT_EQ(text[length], '\0');
    }
    std::free(text);
    return out;
  }
  bool PassesHtml5(const std::string& text) {
    std::ofstream(HostFile("page.htm"), std::ios::binary) << text;
    std::string out;
    const int rc = Check("html5 " + HostFile("page.htm"), &out);
    EXPECT_EQ(rc, 0) << out << "\n" << text;
    return rc == 0;
  }
};

TEST_F(MimeReadTest, TextOfEachMailAsPythonReadsIt) {
  struct Case {
    const char* mail;
    bool html;  // the HTML part is the one read
    const char* charset;
  };
  const Case cases[] = {
      {"html_after_plain", true, "Charset='utf-8'"},
      {"html_first", true, "Charset='utf-8'"},
      {"plain_only", false, "Charset='utf-8'"},
      {"qp_latin1", false, "CharEncoding='utf8' "},
      {"base64_utf8", true, "Charset='utf-8'"},
      {"nbsp_utf8", false, "Charset='utf-8'"},
      {"nbsp_latin1", false, "CharEncoding='utf8' "},
      {"lone_cr", false, "Charset='utf-8'"},
      // An unquoted name ends at its ";": the text is Latin-1, converted.
      {"format_flowed", false, "CharEncoding='utf8' "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mail);
    std::string expect;
    const NoteHandle note = Mail(c.mail, &expect);
    Status status = 1;
    const std::string text = Read(note, "text/html", 1, 0, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Normalised(text, c.html), Normalised(expect, c.html));
    EXPECT_EQ(MimeCharsetOption(), c.charset);
    // Read as HTML, the text makes a valid page.
    const std::string html = Read(note, "text/html", 1, 1, &status);
    EXPECT_EQ(status, 0);
    PassesHtml5(html);
  }
}

// The import of a decoded text takes the decode's charset through its
// keywords, unless they name an encoding or a charset of their own.
TEST_F(MimeReadTest, TheDecodesCharsetJoinsTheImportsKeywords) {
  struct Case {
    const char* decoded;
    const char* keywords;
    const char* expected;
  };
  const Case cases[] = {
      {"Charset='iso-8859-1'", "", "Charset='iso-8859-1'"},
      {"Charset='iso-8859-1'", "indent", "indent Charset='iso-8859-1'"},
      {"Charset='iso-8859-1'", "Charset='koi8-r'", "Charset='koi8-r'"},
      {"Charset='iso-8859-1'", "CharEncoding='utf8'", "CharEncoding='utf8'"},
      {"CharEncoding='utf8' ", "indent", "indent"},
      {"", "indent", "indent"},
  };
  for (const Case& c : cases) {
    MimeCharsetOption() = c.decoded;
    EXPECT_EQ(MimeImportKeywords(c.keywords), c.expected) << c.decoded << " / " << c.keywords;
  }
  MimeCharsetOption().clear();
}

TEST_F(MimeReadTest, PlainTextReadAsHtml) {
  const NoteHandle note = Mail("plain_only");
  Status status = 1;
  EXPECT_EQ(Read(note, "text/plain", 1, 1, &status), "Just text <br />second line &lt; &amp; &gt; <br /> <br />");
  EXPECT_EQ(status, 0);
  // In quoted-printable text a line break is a blank; Latin-1 is made UTF-8.
  EXPECT_EQ(Read(Mail("qp_latin1"), "text/plain", 1, 1, &status), "caf\xC3\xA9 au lait  ");
  // =A0 of a Latin-1 body is a no-break space and the byte after it stays.
  EXPECT_EQ(Read(Mail("nbsp_latin1"), "text/plain", 1, 1, &status), "a&nbsp;b  ");
  // =C2=A0 of a UTF-8 body stays the two bytes.
  EXPECT_EQ(Read(Mail("nbsp_utf8"), "text/plain", 1, 1, &status), "a\xC2\xA0" "b caf\xC3\xA9  ");
}

TEST_F(MimeReadTest, RemoteImagesNeedTheNotesLeave) {
  const NoteHandle note = Mail("remote_image");
  Status status = 1;
  // Not allowed and no "$DelayedImagesOK": the plain part, read as HTML.
  EXPECT_EQ(Read(note, "text/html", 0, 1, &status), "plain instead <br /> <br />");
  EXPECT_EQ(status, 0);
  // Allowed, or left to the note: the HTML part.
  EXPECT_NE(Read(note, "text/html", 1, 1, &status).find("http://example.com/x.png"), std::string::npos);
  ASSERT_EQ(ItemSetText(note, "$DelayedImagesOK", "OK"), 0);
  EXPECT_NE(Read(note, "text/html", 0, 1, &status).find("<img"), std::string::npos);
  EXPECT_EQ(status, 0);
  // The HTML part alone, refused.
  ASSERT_EQ(ItemSetText(note, "$DelayedImagesOK", "no"), 0);
  MimePart html;
  ASSERT_EQ(MimePartRead(note, "Body", 2, &html), 0);
  const NoteHandle single = NewNote();
  ASSERT_EQ(MimePartAppend(single, "Body", html), 0);
  EXPECT_EQ(Read(single, "text/html", 0, 1, &status), "");
  EXPECT_EQ(status, lib::kRemoteImages);
}

TEST_F(MimeReadTest, ImagesOfTheMessage) {
  Status status = 1;
  MimeImageNode* images = ReadMimeImageParts(Mail("two_png"), "Body", nullptr, &status, session());
  EXPECT_EQ(status, 0);
  std::vector<std::string> ids;
  for (const MimeImageNode* n = images; n != nullptr; n = n->next) {
    EXPECT_EQ(n->kind, kMimeImagePng);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(n->data), 4), "\x89PNG");
    EXPECT_STREQ(n->secondName, n->contentId);
    ids.push_back(n->contentId != nullptr ? n->contentId : "");
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"one@x", "two@x"}));
  EXPECT_EQ(images != nullptr && images->next != nullptr ? images->next->length - images->length : 0u, 1u);
  FreeMimeImageList(images);
  // SVG and BMP refuse the conversion; the text is still there to read.
  for (const char* mail : {"svg", "bmp"}) {
    SCOPED_TRACE(mail);
    const NoteHandle note = Mail(mail);
    status = 0;
    images = ReadMimeImageParts(note, "Body", nullptr, &status, session());
    EXPECT_EQ(status, lib::kMimeRefused);
    EXPECT_EQ(images, nullptr);
    FreeMimeImageList(images);
    EXPECT_NE(Read(note, "text/html", 1, 1, &status).find("cid:pic@x"), std::string::npos);
  }
}

TEST_F(MimeReadTest, InlineFilesBecomeAttachmentsOrFiles) {
  struct Case {
    const char* mail;
    std::vector<std::string> files;  // name=content
  };
  const Case cases[] = {
      {"pdf_2047", {"r\xC3\xA9sum\xC3\xA9.pdf=%PDF-1.4 one"}},
      // The name is one component, never a path.
      {"dotdot", {"x.pdf=%PDF-1.4 two"}},
      // Nameless parts do not overwrite each other.
      {"nameless", {"file001=first", "file002=second"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mail);
    NoteHandle note = Mail(c.mail);
    EXPECT_EQ(ReadMimeAttachmentParts(note, "Body", nullptr, session()), 0);
    std::vector<std::string> attached;
    for (const std::string& a : Attachments(note)) attached.push_back(FromPlatform(a));
    EXPECT_EQ(attached, c.files);
    // Into a directory instead.
    const std::string dir = std::string("files_") + c.mail;
    note = Mail(c.mail);
    EXPECT_EQ(ReadMimeAttachmentParts(note, "Body", dir.c_str(), session()), 0);
    EXPECT_TRUE(Attachments(note).empty());
    for (const std::string& f : c.files) {
      const std::size_t eq = f.find('=');
      EXPECT_EQ(Slurp(HostFile(dir + "/" + f.substr(0, eq))), f.substr(eq + 1));
    }
  }
  EXPECT_TRUE(Slurp(HostFile("x.pdf")).empty());
}

// Part values as received mail may hold them: each is read, skipped or
// refused, and nothing is read past the value.
TEST_F(MimeReadTest, DamagedPartsGiveAStatusOrNothing) {
  struct Case {
    const char* what;
    std::string headers, body;
    Status text;  // ReadMimeTextPart with any type
  };
  const std::string longName(400, 'n');
  const Case cases[] = {
      {"header without value", "Content-Type:\r\nContent-Transfer-Encoding:\r\n", "plain", 0},
      {"unterminated charset", "Content-Type: text/plain; charset=", "x", 0},
      {"charset name too long", "Content-Type: text/html; charset=abcdefghijklmnopqrstuvwxyz", "x", 0},
      {"bad base64", "Content-Type: text/html\r\nContent-Transfer-Encoding: base64\r\n", "!!!*\xFF==", 0},
      {"bad quoted-printable", "Content-Type: text/html\r\nContent-Transfer-Encoding: quoted-printable\r\n",
       "=Z=\r=4", 0},
      {"later header names base64", "Content-Type: text/plain\r\nContent-Transfer-Encoding: 7bit\r\n"
                                    "Content-Disposition: inline; filename=base64.txt\r\n", "plain text", 0},
      {"unended encoded name", "Content-Type: application/pdf\r\nContent-Disposition: inline; "
                               "filename==?UTF-8?B?abc", "x", 0},
      {"long name", "Content-Type: application/pdf\r\nContent-Disposition: inline; filename=" + longName, "x", 0},
      {"tiff", "Content-Type: image/tiff\r\nContent-Transfer-Encoding: base64\r\n", "AAAA", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const NoteHandle note = NewNote();
    MimePart part;
    part.flags = kMimePartHasHeaders;
    part.headers = c.headers;
    part.body = c.body;
    ASSERT_EQ(MimePartAppend(note, "Body", part), 0);
    Status status = 1;
    Read(note, "", 1, 1, &status);
    EXPECT_EQ(status, c.text);
    MimeImageNode* images = ReadMimeImageParts(note, "Body", nullptr, &status, session());
    FreeMimeImageList(images);
    EXPECT_EQ(ReadMimeAttachmentParts(note, "Body", nullptr, session()), 0);
    for (const std::string& a : Attachments(note)) {
      EXPECT_LE(a.find('='), 255u) << a;
    }
  }
  // The transfer encoding is that header's own.
  const NoteHandle note = NewNote();
  MimePart part;
  part.headers = "Content-Type: text/plain\r\nContent-Transfer-Encoding: 7bit\r\nX-Note: base64\r\n";
  part.body = "aGVsbG8=";
  ASSERT_EQ(MimePartAppend(note, "Body", part), 0);
  Status status = 1;
  EXPECT_EQ(Read(note, "text/plain", 1, 0, &status), "aGVsbG8=");
  // A value whose lengths pass its end is no part.
  std::vector<std::uint8_t> value(2 + kMimePartStructSize, 0);
  value[0] = 25;
  value[2] = 2;             // version
  value[8] = kMimePartBody;  // part type
  value[10] = 0xFF;         // byte count far past the value
  const NoteHandle damaged = NewNote();
  ASSERT_EQ(ItemAppend(damaged, 0, "Body", 4, 25, value.data() + 2, static_cast<std::uint32_t>(value.size() - 2)),
            0);
  EXPECT_EQ(Read(damaged, "", 1, 1, &status), "");
  EXPECT_NE(status, 0);
  EXPECT_EQ(DecodeMimeTextPart(damaged, value, "", 1, 1, nullptr, nullptr), lib::kInvalid);
  // No item of the name: no text, and no failure.
  EXPECT_EQ(Read(NewNote(), "text/html", 1, 1, &status), "");
  EXPECT_EQ(status, 0);
}

// The HTML import stands in: the trial parse and the import are recorded.
class MimeConvertTest : public MimeReadTest {
 protected:
  static inline std::vector<std::string> parsed;
  static inline std::vector<std::string> imported;
  static inline Status parseAnswer = 0;
  void SetUp() override {
    MimeReadTest::SetUp();
    parsed.clear();
    imported.clear();
    parseAnswer = 0;
    saved_ = CurrentItemHooks();
    ImportDrivers drivers;
    drivers.parseText = [](const char* text, std::uint32_t length, const char*, std::uint32_t, ImportHtmlContext*,
                           OperationState*) -> Status {
      parsed.emplace_back(text, length);
      return parseAnswer;
    };
    InstallImportDrivers(drivers);
    ItemHooks hooks;
    hooks.appendHtmlAtChunk = [](KeldoRTChunk*, const char* kind, const char* source, const char* options) -> Status {
      imported.push_back(std::string(kind) + "|" + source + "|" + options);
      return 0;
    };
    InstallItemHooks(hooks);
  }
  void TearDown() override {
    InstallItemHooks(saved_);
    ResetImportDrivers();
    MimeReadTest::TearDown();
  }
  // An item over the note's MIME item, not converted.
  KeldoRTItem* NewItemFor(NoteHandle note) {
    KeldoRTItem* item = NewMimeItem(note, "Body");
    EXPECT_EQ(item->isConnected, 1);
    items_.push_back(item);
    return item;
  }
  ItemHooks saved_;
};

// A body too long for one part item comes whole into the import, and the
// file object it was kept in goes with the parts.
TEST_F(MimeConvertTest, LongBodiesComeWholeAndTheirFilesGo) {
  std::string mbox = "From x\nSubject: long\nContent-Type: text/plain; charset=utf-8\n\n";
  for (int i = 0; i < 4000; ++i) mbox += "Zeile " + std::to_string(i) + " Gr\xC3\xBC\xC3\x9F" "e\n";
  std::ofstream(HostFile("long.mbox"), std::ios::binary) << mbox;
  const NoteHandle note = NewNote();
  ASSERT_EQ(CreateMimeFromMailFile(session(), db_, note, "long.mbox"), 0);
  ASSERT_EQ(Attachments(note).size(), 1u);
  KeldoRTItem* item = ItemOn(note, "Body");
  EXPECT_EQ(item->isConnected, 1);
  ASSERT_EQ(parsed.size(), 1u);
  EXPECT_NE(parsed[0].find("Zeile 0 Gr\xC3\xBC\xC3\x9F" "e"), std::string::npos);
  EXPECT_NE(parsed[0].find("Zeile 3999 Gr\xC3\xBC\xC3\x9F" "e"), std::string::npos);
  EXPECT_TRUE(Attachments(note).empty());
}

// The native MIME connect takes the parts as they are; an item of another
// type is refused with a message that names its type.
TEST_F(MimeConvertTest, NativeMimeConnectLeavesThePartsAsTheyAre) {
  std::string expect;
  const NoteHandle note = Mail("html_after_plain", &expect);
  auto fresh = [&] {
    void* memory = RsxNewWithSession(rt_.context(), sizeof(KeldoRTItem));
    items_.push_back(new (memory) KeldoRTItem(session(), nullptr));
    return items_.back();
  };
  KeldoRTItem* item = fresh();
  EXPECT_EQ(ConnectMimeItem(item, note, "Body"), 0);
  EXPECT_EQ(item->isConnected, 1);
  EXPECT_EQ(GetItemType(note, "Body"), kItemTypeMimePart);
  EXPECT_TRUE(parsed.empty()) << "nothing converted";
  ASSERT_EQ(ItemSetText(note, "Betreff", "Grüße"), 0);
  LogClear();
  KeldoRTItem* text = fresh();
  EXPECT_EQ(ConnectMimeItem(text, note, "Betreff"), 0);
  EXPECT_EQ(text->isConnected, 0);
  const std::string refused =
      "Cannot connect to item of type " + std::to_string(GetItemType(note, "Betreff")) + ".  Not MIME!";
  EXPECT_TRUE(LogContains(refused.c_str())) << refused;
  EXPECT_EQ(ConnectMimeItem(fresh(), note, ""), lib::kInvalid);
}

TEST_F(MimeConvertTest, ConnectingConvertsTheMail) {
  std::string expect;
  const NoteHandle note = Mail("html_after_plain", &expect);
  Attach(note, "mime.htm", "<html>stored body</html>");
  Attach(note, "report.txt", "kept");
  KeldoRTItem* item = ItemOn(note, "Body");
  EXPECT_EQ(item->isConnected, 1);
  EXPECT_EQ(GetItemType(note, "Body"), kItemTypeRichText);
  ASSERT_NE(item->defaultChunk, nullptr);
  ASSERT_EQ(parsed.size(), 1u);
  EXPECT_EQ(Normalised(parsed[0], true), Normalised(expect, true));
  // The charset the reader found serves when the caller gives no options.
  ASSERT_EQ(imported.size(), 1u);
  EXPECT_EQ(imported[0], "IN|" + parsed[0] + "|CharEncoding='utf8' ");
  // The stored body goes; the mail's own attachment stays.
  EXPECT_EQ(Attachments(note), std::vector<std::string>{"report.txt=kept"});
}

TEST_F(MimeConvertTest, InlineFilesAreAttachedAndPlainTextIsImportedAsHtml) {
  const NoteHandle note = Mail("pdf_2047");
  KeldoRTItem* item = ItemOn(note, "Body");
  EXPECT_EQ(item->isConnected, 1);
  ASSERT_EQ(imported.size(), 1u);
  EXPECT_EQ(imported[0], "IN|see the file <br /> <br />|CharEncoding='utf8' ");
  ASSERT_EQ(Attachments(note).size(), 1u);
  EXPECT_EQ(FromPlatform(Attachments(note)[0]), "r\xC3\xA9sum\xC3\xA9.pdf=%PDF-1.4 one");
}

TEST_F(MimeConvertTest, RefusalsLeaveTheItemMime) {
  // An unsupported image, and HTML the trial parse refuses.
  for (const char* mail : {"bmp", "html_first"}) {
    SCOPED_TRACE(mail);
    parseAnswer = std::string(mail) == "bmp" ? 0 : lib::kMimeRefused;
    imported.clear();
    const NoteHandle note = Mail(mail);
    KeldoRTItem* item = NewItemFor(note);
    EXPECT_EQ(ConvertFromMIMEBackend(item, note, "Body", "", 0, "", 0), lib::kMimeRefused);
    EXPECT_EQ(item->isConnected, 0);
    EXPECT_EQ(GetItemType(note, "Body"), kItemTypeMimePart);
    EXPECT_TRUE(imported.empty());
  }
  // Another failure of the trial parse is no empty body either: it is
  // logged and answers the refusal; the item stays MIME, with the status
  // kept.
  parseAnswer = lib::kNotBuilt;
  const NoteHandle note = Mail("html_first");
  KeldoRTItem* item = NewItemFor(note);
  EXPECT_EQ(ConvertFromMIMEBackend(item, note, "Body", "", 0, "", 0), lib::kMimeRefused);
  EXPECT_EQ(item->lastStatus, lib::kNotBuilt);
  EXPECT_EQ(GetItemType(note, "Body"), kItemTypeMimePart);
}

TEST_F(MimeConvertTest, CallersOptionsGoToTheImport) {
  const NoteHandle note = Mail("qp_latin1");
  KeldoRTItem* item = NewItemFor(note);
  EXPECT_EQ(ConvertFromMIMEBackend(item, note, "Body", "CSID=0 AllowRemoteImages=no", 0, "", 0), 0);
  EXPECT_EQ(item->isConnected, 1);
  ASSERT_EQ(imported.size(), 1u);
  EXPECT_EQ(imported[0], "IN|caf\xC3\xA9 au lait  |CSID=0 AllowRemoteImages=no");
}

// The HTML of another field, with a style sheet longer than the import's
// first block; the prefix extends the options.
TEST_F(MimeConvertTest, HtmlOfAFieldWithItsStyleSheet) {
  std::string css;
  for (int i = 0; css.size() < 6000; ++i) css += "p.c" + std::to_string(i) + "{margin:0}";
  const NoteHandle resource = NewNote();
  ASSERT_EQ(NoteSetClass(resource, note_class::kForm), 0);
  ASSERT_EQ(ItemSetText(resource, "$TITLE", "big.css"), 0);
  ASSERT_EQ(ItemSetText(resource, "$Flags", "g"), 0);
  KeldoRTItem* writer = ItemOn(resource, "$FileData");
  ASSERT_EQ(StoreFileResourceText(writer, "css", css.data(), static_cast<std::uint32_t>(css.size())), 0);
  ASSERT_EQ(NoteUpdate(resource, 0), 0);
  const NoteHandle note = NewNote();
  ASSERT_EQ(ItemSetText(note, "Source", "<p>Hello</p>"), 0);
  KeldoRTItem* item = ItemOn(note, "Body");
  EXPECT_EQ(ConvertFromHTMLBackend(item, note, "Source", "UseStyleSheet=big.css", 0, nullptr, 0), 0);
  ASSERT_EQ(imported.size(), 1u);
  // The field's text goes to the import in UTF-8, and the import is told.
  EXPECT_EQ(imported[0], "IN|<style>" + css + "</style><p>Hello</p>|UseStyleSheet=big.css Charset='UTF-8'");
  EXPECT_EQ(item->isConnected, 1);
  ASSERT_NE(item->defaultChunk, nullptr);
  imported.clear();
  EXPECT_EQ(ConvertFromHTMLBackend(item, note, "Source", "Charset=x and more", 9, "/res", 4), 0);
  ASSERT_EQ(imported.size(), 1u);
  EXPECT_EQ(imported[0], "IN|<p>Hello</p>|Charset=x LocalResourcePrefix='/res'");
  // No such source: nothing is imported.
  imported.clear();
  EXPECT_EQ(ConvertFromHTMLBackend(item, note, "Missing", "", 0, nullptr, 0), lib::kInvalid);
  EXPECT_TRUE(imported.empty());
  EXPECT_STREQ(DefaultAttachmentIconUrl(item, ""), "/icons/fileatt.gif");
  EXPECT_EQ(NoAttachmentIconUrl(item, "x"), 0);
}

// The body of a MIME document readied for the export: its inline file in
// the export's directory; the rewrite of the links is the import's (here
// over a parse that made no tree), whose status comes through.
TEST_F(MimeConvertTest, MimeBodyForTheExport) {
  const NoteHandle note = Mail("pdf_2047");
  KeldoRTItem* item = NewItemFor(note);
  std::uint32_t converted = 7;
  EXPECT_EQ(ConvertMimeBodyForExport(item, "export_dir", &converted), 0);
  EXPECT_EQ(converted, 1u);
  EXPECT_EQ(Slurp(HostFile("export_dir/r\xC3\xA9sum\xC3\xA9.pdf")), "%PDF-1.4 one");
  ASSERT_EQ(parsed.size(), 1u);
  EXPECT_EQ(parsed[0], "see the file <br /> <br />");
  EXPECT_TRUE(Attachments(note).empty());
  // Without a text part: the read's status, nothing parsed.
  parsed.clear();
  const NoteHandle empty = NewNote();
  MimePart part;
  part.headers = "Content-Type: image/png\r\n";
  part.body = "x";
  ASSERT_EQ(MimePartAppend(empty, "Body", part), 0);
  EXPECT_EQ(ConvertMimeBodyForExport(NewItemFor(empty), "", &converted), lib::kMissing);
  EXPECT_TRUE(parsed.empty());
  EXPECT_EQ(RenderNoteWithNamedForm(item, 0, "", ""), lib::kMissing);
}

}  // namespace
}  // namespace vorta
