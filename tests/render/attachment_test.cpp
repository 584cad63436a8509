// Attachment hotspots in the default, DISK, NAME and REF modes, with
// caption wrappers and generated icons; names from the document never
// reach outside the attachment directory. Every page parses strictly with
// html5lib.
#include <gtest/gtest.h>

#include <filesystem>

#include "files/attach/attachments.h"
#include "platform/store/core/db.h"
#include "platform/store/core/note.h"
#include "render/base/render_work.h"
#include "tests/render/hotspot_records.h"
#include "tests/support/temp_store.h"
#include "tests/support/text_count.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

// Each test runs on its own store with one open note. Attach puts files on that note, AddFile
// builds the hotspot records, and Ready ties the note to the render context.
class Attachments : public HotspotFixture {
 protected:
  void SetUp() override {
    HotspotFixture::SetUp();
    store_ = test_support::OpenTempStore("attach");
    ASSERT_FALSE(store_.empty());
    ASSERT_EQ(DbCreate("att.rzd"), 0);
    ASSERT_EQ(DbOpen("att.rzd", &db_), 0);
    ASSERT_EQ(NoteCreate(db_, &note_), 0);
  }
  // The note and the database are closed before the store goes away, in the reverse order of
  // SetUp.
  void TearDown() override {
    NoteClose(note_);
    DbClose(db_);
    HotspotFixture::TearDown();
    test_support::CloseTempStore(store_);
  }
  void Attach(const std::string& name, const std::string& content) {
    ASSERT_EQ(AttachBufferAsFile(db_, note_, name.c_str(), content.data(), static_cast<std::uint32_t>(content.size())),
              0);
  }
  // Takes note_ as it is at this moment, so a test that replaces the note has to call Ready
  // afterwards.
  RenderContext& Ready(const std::string& options) {
    RenderContext& c = Prepare(options);
    c.run.currentNote = note_;
    return c;
  }
  // The hotspot of a file with its label and text.
  static void AddFile(RecordList& r, const std::string& name, const std::string& label, const char* text = "icon") {
    // Name and label are packed as two zero-ended strings. The zeros are added as characters,
    // because a string literal holding only a zero would count as empty and add nothing.
    AddHotspot(r, 0xFFA9, 4, 0, name + '\0' + label + '\0');
    r.text(text);
    AddEnd(r);
  }
  std::string Dir(const std::string& name) {
    const std::string d = store_ + "/" + name;
    fs::create_directories(d);
    return d;
  }
  // Paths are relative to root, so a file written one folder deeper shows up with its subfolder.
  // The list is sorted because a directory iterator has no fixed order.
  static std::vector<std::string> FilesBelow(const std::string& root) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
      if (e.is_regular_file()) out.push_back(fs::relative(e.path(), root).string());
    std::sort(out.begin(), out.end());
    return out;
  }

  std::string store_;
  DbHandle db_ = 0;
  NoteHandle note_ = 0;
};

TEST_F(Attachments, DefaultModeLinksTheServerCopy) {
  Ready("");
  RecordList r;
  AddFile(r, "report & co.pdf", "");
  // No file is attached to the note in this test; the link is made from the hotspot alone.
  const std::string text = RenderPage(r, {{"a", {}}});
  EXPECT_EQ(text, "icon");
  const std::string html = Pending();
  const std::size_t at = html.find("/0/");
  ASSERT_NE(at, std::string::npos) << html;
  EXPECT_EQ(html.find("//"), std::string::npos) << html;
  // The space becomes %20, while the & stays a plain character of the path and is escaped only for
  // the HTML attribute, as &amp;.
  EXPECT_NE(html.find("/$FILE/report%20&amp;%20co.pdf\"", at), std::string::npos) << html;
}

TEST_F(Attachments, ImagesGatheredAtTheBottom) {
  Ready("ImageAttachmentsAtBottom=Yes");
  RecordList r;
  AddFile(r, "photo.jpg", "photo.jpg");
  AddFile(r, "other.png", "other.png");
  std::string html;
  // Each image has a pair of anchors that point at each other: the icon in the text, named
  // photo-jpg-icon, leads to photo-jpg at the bottom, and an anchor there leads back. Dots in the
  // file name become hyphens.
  RenderPage(r, {{"a", {{"href", "#photo-jpg"}, {"name", "photo-jpg-icon"}}},
                 {"a", {{"href", "#other-png"}, {"name", "other-png-icon"}}},
                 {"a", {{"name", "photo-jpg"}}},
                 {"a", {{"href", "#photo-jpg-icon"}}},
                 {"a", {{"name", "other-png"}}},
                 {"a", {{"href", "#other-png-icon"}}}},
             &html);
  const std::size_t heading = html.find("<h2>Attached images</h2>");
  ASSERT_NE(heading, std::string::npos) << html;
  EXPECT_EQ(html.find("<h2>Attached images</h2>", heading + 1), std::string::npos) << html;
}

TEST_F(Attachments, DiskModeWritesInsideTheDirectory) {
  struct Case {
    const char* what;
    std::string stored;
    const char* file;  // as written below the directory
    const char* href;
  };
  const Case cases[] = {
      {"plain name", "notes.txt", "notes.txt", "files/notes.txt"},
      {"parent steps", "..\\..\\x", "x", "files/x"},
      {"root path", "/x", "x", "files/x"},
      {"drive", "C:x", "Cx", "files/Cx"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // A new note for each case keeps the attachment of the case before out of the way.
    NoteClose(note_);
    ASSERT_EQ(NoteCreate(db_, &note_), 0);
    Attach(k.stored, "content");
    const std::string base = Dir(std::string("disk_") + k.file);
    // The target lies two folders below base, so two parent steps would land on base/x and a
    // single one on base/inner/x. Both places get a file whose content would give that away.
    const std::string target = base + "/inner/attach";
    fs::create_directories(target);
    // A file outside the directory with the same name must stay as it is.
    WriteFile(base + "/x", "keep");
    WriteFile(base + "/inner/x", "keep");
    Ready("AttachmentHandling=DISK AttachmentTextInLink=Yes AttachmentURLDirectory=files AttachmentDirectory=" +
          target);
    RecordList r;
    AddFile(r, k.stored, "");
    RenderPage(r, {{"a", {{"href", k.href}}}});
    EXPECT_EQ(FilesBelow(target), std::vector<std::string>{k.file});
    EXPECT_EQ(ReadFile(target + "/" + k.file), "content");
    EXPECT_EQ(ReadFile(base + "/x"), "keep");
    EXPECT_EQ(ReadFile(base + "/inner/x"), "keep");
  }
}

TEST_F(Attachments, DiskModeWithoutDirectoryUsesThePagesFolder) {
  Attach("page.txt", "beside");
  const std::string base = Dir("beside");
  // With no AttachmentDirectory given, the file goes to the BasePathname folder and the link is
  // relative to the page, with "./" in front.
  Ready("AttachmentHandling=DISK BasePathname=" + base);
  RecordList r;
  AddFile(r, "page.txt", "");
  RenderPage(r, {{"a", {{"href", "./page.txt"}}}});
  EXPECT_EQ(ReadFile(base + "/page.txt"), "beside") << Pending();
}

TEST_F(Attachments, DiskModeVariants) {
  Attach("a b.txt", "body");
  struct Case {
    const char* what;
    const char* options;
    std::vector<Expected> want;
    const char* text;
  };
  const Case cases[] = {
      {"file reference", "UseFileReference=Yes", {{"!a", {}}}, "(Attached file: 'a b.txt')icon"},
      {"encoded URL", "URLEncodeFilenames=Yes AttachmentTextInLink=Yes", {{"a", {{"href", "u/a%20b.txt"}}}},
       "a b.txticon"},
      {"digest name", "AttachmentMD5AsName=Yes", {{"a", {}}}, "icon"},
      {"missing attachment still links", "", {{"a", {}}}, "icon"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // k is a reference into cases, so the pointer difference is the index of the case and gives
    // each one its own directory. With k as a copy the subtraction would be undefined.
    const std::string dir = Dir(std::string("variants_") + std::to_string(&k - cases));
    Ready(std::string("AttachmentHandling=DISK AttachmentURLDirectory=u AttachmentDirectory=") + dir + " " + k.options);
    RecordList r;
    // The label also steers the test: "missing" asks for a file that was never attached, and
    // "digest" turns on the checks below. Rewording a label can change what is tested.
    AddFile(r, std::string(k.what).find("missing") != std::string::npos ? "gone.txt" : "a b.txt", "");
    EXPECT_EQ(RenderPage(r, k.want), k.text);
    if (std::string(k.what).find("digest") != std::string::npos) {
      const std::vector<std::string> files = FilesBelow(dir);
      ASSERT_EQ(files.size(), 1u);
      // 32 characters of digest plus the four of ".txt", so the extension is kept. The link has to
      // use the same name as the file on disk.
      EXPECT_EQ(files[0].size(), 32u + 4u) << files[0];
      EXPECT_NE(Pending().find("href=\"u/" + files[0] + "\""), std::string::npos) << Pending();
    }
  }
}

TEST_F(Attachments, NameAndReferenceModes) {
  struct Case {
    const char* what;
    const char* options;
    std::uint32_t mime;
    std::vector<Expected> want;
    const char* text;
  };
  // The visible text keeps the name as it is, while the id turns the space into an underscore and
  // keeps the quotes. With the mail mode set, NAME writes a notice in the text instead of an id.
  const Case cases[] = {
      // An id holds no white space.
      {"name mode", "AttachmentHandling=NAME", 0, {{"div", {{"id", "My_\"file\".txt"}}}}, "icon"},
      {"name mode in mail", "AttachmentHandling=NAME", 1, {}, "(See attached file: 'My \"file\".txt')icon"},
      {"reference mode", "AttachmentHandling=REF", 0, {{"!a", {}}}, "(Attached file: 'My \"file\".txt')icon"},
      {"reference, web application", "AttachmentHandling=REF XPage=Yes UseAttachCaption=No", 1,
       {{"a", {{"href", "cid:My \"file\".txt"}, {"title", "My \"file\".txt"}}}, {"img", {{"alt", "My \"file\".txt"}}}},
       "icon"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    RenderContext& c = Ready(k.options);
    // Set after Ready, which prepares the context, and before RenderPage, which draws the page.
    c.mimeMode = k.mime;
    RecordList r;
    AddFile(r, "My \"file\".txt", "");
    std::string html;
    EXPECT_EQ(RenderPage(r, k.want, &html), k.text);
    // The caption wrapper closes only what it opened.
    for (const auto& [open, close] : {std::pair{"<table", "</table>"}, {"<a ", "</a>"}, {"<td", "</td>"}})
      EXPECT_EQ(test::Occurrences(html, open), test::Occurrences(html, close)) << close << " in " << html;
    if (std::string(k.what).find("web") != std::string::npos) {
      EXPECT_NE(html.find("src=\"data:image/gif;base64,R0lGOD"), std::string::npos) << html;
    }
  }
}

TEST_F(Attachments, CaptionWrappersClose) {
  struct Case {
    const char* what;
    const char* options;
    const char* wrapper;
  };
  const Case cases[] = {{"figure", "UseAttachCaption=Figure", "figure"}, {"table", "UseAttachCaption=Yes", "table"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Ready(k.options);
    RecordList r;
    AddFile(r, "cap.txt", "Caption");
    // Puts text behind the hotspot, so the page shows that content goes on normally once the
    // wrapper has ended.
    r.text(" after");
    std::string html;
    EXPECT_EQ(RenderPage(r, {{k.wrapper, {{"class", "RTAttach"}}}, {"a", {}}}, &html), "icon after");
  }
}

TEST_F(Attachments, SuppressedAndLongNames) {
  struct Case {
    const char* what;
    const char* options;
    std::string name;
    bool withEnd;
    const char* text;
  };
  // The two spaces in "before  after" come from the texts on either side of the dropped icon. The
  // 300-character name is longer than the 255 bytes common file systems allow. No such file is
  // attached, so this case checks the text alone.
  const Case cases[] = {
      {"suppressed", "SuppressAttachments=Yes", "s.txt", true, "before  after"},
      {"suppressed without its end", "SuppressAttachments=Yes", "s.txt", false, "before  after"},
      {"three hundred characters", "AttachmentHandling=DISK", std::string(300, 'n'), true, "before icon after"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const std::string dir = Dir(std::string("long_") + std::to_string(&k - cases));
    Ready(std::string(k.options) + " AttachmentDirectory=" + dir);
    RecordList r;
    r.text("before ");
    // Only the name is packed here, with no label string after it, unlike in AddFile.
    AddHotspot(r, 0xFFA9, 4, 0, k.name + '\0');
    r.text("icon");
    if (k.withEnd) AddEnd(r);
    else AddHotspot(r, 0xFFA9, 0, 0, "");  // the next hotspot's begin ends the group
    r.text(" after");
    EXPECT_EQ(RenderPage(r, {}), k.text);
  }
}

}  // namespace
}  // namespace vorta
