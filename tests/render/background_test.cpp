// The page's background picture: taken from the document, else from its
// form, written as a data: URI, as the MIME part's name (the URI then kept
// in the note) or as an existing image resource's reference. Pages parse strictly
// with html5lib; a data: URI decodes to the stored picture.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "render/frame/page_look.h"
#include "render/base/render_work.h"
#include "script/session/design_create.h"
#include "richtext/engine/install/engine.h"
#include "tests/richtext/chunk/chunk_fixture.h"
#include "tests/richtext/engine/picture_fixture.h"
#include "render_fixture.h"

namespace vorta {
namespace {

using testing::Bytes;

// Parses strictly and prints the body's background-image URL; a data: URL
// is decoded into argv[2] and printed as "DATA <type>".
constexpr char kBackground[] = R"(import sys, re, base64, html5lib
data = open(sys.argv[1], 'rb').read().decode('latin-1')
doc = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(data)
m = re.search(r'background-image:url\(([^)]*)\)', doc.find('body').get('style', ''))
url = m.group(1) if m else '-'
if url.startswith('data:'):
    open(sys.argv[2], 'wb').write(base64.b64decode(url.split(',', 1)[1], validate=True))
    url = 'DATA ' + url[:url.index(',')]
sys.stdout.write(url)
)";

const test_support::Picture& Png() {
  static const auto p = test_support::DrawPicture(test_support::PictureKind::Png, 16, 8);
  return p;
}
const test_support::Picture& Gif() {
  static const auto p = test_support::DrawPicture(test_support::PictureKind::Gif89, 16, 8);
  return p;
}

// A PNG header is followed by its extension record.
std::vector<Bytes> PictureOf(std::uint16_t type, const std::vector<std::uint8_t>& bytes) {
  const auto size = static_cast<std::uint32_t>(bytes.size());
  std::vector<Bytes> out = {testing::BeginOf(153), testing::Picture(), testing::ImageHeader(type, 16, 8, size, 1)};
  if (type == 3) out.push_back(testing::HeaderExtension(size, 1));
  out.push_back(testing::ImageSegment(bytes));
  out.push_back(testing::EndOf(153));
  return out;
}
// A picture kept as a named image resource: a header without segments and
// the resource's reference.
std::vector<Bytes> ResourcePicture(bool formula, const std::string& name = "sky.png") {
  return {testing::BeginOf(153), testing::Picture(), testing::ImageHeader(3, 16, 8, 0, 0),
          testing::ImageResourceRef(name, formula), testing::EndOf(153)};
}

// The same picture whose reference carries the 16 bytes that its flag
// 0x1000 puts before the name.
std::vector<Bytes> ResourcePictureWithExtra(const std::string& name) {
  Bytes ref = testing::MemoryRecord(0xFFF6, 52, name);
  PutU32(ref.data(), 4, 0x1000);
  PutU16(ref.data(), 8, 3);
  PutU16(ref.data(), 10, 19);
  PutU16(ref.data(), 12, static_cast<std::uint16_t>(name.size()));
  std::memset(ref.data() + 36, 'x', 16);
  return {testing::BeginOf(153), testing::Picture(), testing::ImageHeader(3, 16, 8, 0, 0), ref, testing::EndOf(153)};
}

// The same picture whose reference names the database `file` by a replica
// id of its own.
std::vector<Bytes> ResourcePictureIn(const std::string& file, const std::string& name) {
  std::string tail = file + std::string(8, '\0') + name;
  Bytes ref = testing::MemoryRecord(0xFFF6, 28, tail);
  PutU16(ref.data(), 8, 3);
  PutU16(ref.data(), 10, 19);
  PutU16(ref.data(), 12, static_cast<std::uint16_t>(name.size()));
  PutU16(ref.data(), 16, static_cast<std::uint16_t>(file.size()));
  PutU32(ref.data(), 28 + static_cast<std::uint32_t>(file.size()), 0x1234);
  return {testing::BeginOf(153), testing::Picture(), testing::ImageHeader(3, 16, 8, 0, 0), ref, testing::EndOf(153)};
}

class Background : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    InstallChunkClass();
    InstallOperationEngine();
    dir_ = test_support::OpenTempStore("background");
    ASSERT_FALSE(dir_.empty());
    void* memory = RsxNewWithSession(rt_.context(), sizeof(RSXRsiSession));
    ASSERT_NE(memory, nullptr);
    owner_ = new (memory) RSXRsiSession(rt_.context());
    ASSERT_EQ(owner_->constructionStatus(), 0);
    ASSERT_EQ(DbCreate("bg.rzd", "Test"), 0);
    ASSERT_EQ(DbOpen("bg.rzd", &db_), 0);
    ASSERT_EQ(AddResource("bg.rzd", "sky.png"), 0);
  }
  Status AddResource(const char* database, const char* name) {
    return CreateDesignElementNote(owner_->data(), "Image Resource", "", database, name, nullptr, "$ImageData", 0, "");
  }
  void TearDown() override {
    ReleaseWork();
    for (NoteHandle n : notes_) NoteClose(n);
    owner_->Destroy(1);
    DbClose(db_);
    test_support::CloseTempStore(dir_);
    RenderFixture::TearDown();
  }
  // A note holding the stored records as the rich-text item `name` (none
  // when empty).
  NoteHandle NoteWith(const char* name, const std::vector<Bytes>& records) {
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db_, &note), 0);
    notes_.push_back(note);
    if (*name == '\0') return note;
    KeldoRTItem converter(owner_->data(), nullptr);
    Bytes value;
    for (const Bytes& r : records) testing::AppendStoredRecord(&converter, r, &value);
    EXPECT_EQ(ItemAppend(note, 0, name, static_cast<std::uint16_t>(std::strlen(name)), 1, value.data(),
                         static_cast<std::uint32_t>(value.size())),
              0);
    return note;
  }
  // The page of the note with one paragraph; the background URL as the
  // check prints it.
  // The run's work comes from the document's session: it goes back there
  // before the context or that session goes.
  void ReleaseWork() {
    if (context_ != nullptr && context_->run.work != nullptr) ReleaseRunWork(owner_->data(), context_.get());
  }
  std::string Page(NoteHandle note, bool mime, std::string* decoded) {
    ReleaseWork();
    Prepare("");
    context_->run.session = owner_->data();
    context_->run.currentNote = note;
    context_->mimeMode = mime ? 1 : 0;
    WriteHead(kHtmlHead);
    RecordList r;
    r.paragraph();
    r.text("body text");
    EXPECT_EQ(Render(r), 0);
    const std::string html = Pending();
    const std::string page = TempPath("bg.html"), picture = TempPath("bg.bin");
    std::remove(picture.c_str());
    WriteFile(page, html);
    std::string out;
    EXPECT_EQ(Python(kBackground, page + " " + picture, &out), 0) << out << "\n" << html.substr(0, 2000);
    *decoded = ReadFile(picture);
    return out;
  }
  NoteId Stored(NoteHandle note) {
    EXPECT_EQ(NoteUpdate(note, 1), 0);
    return NoteGetId(note);
  }

  testing::ChunkRuntime rt_;
  RSXRsiSession* owner_ = nullptr;
  std::string dir_;
  DbHandle db_ = 0;
  std::vector<NoteHandle> notes_;
};

std::string Text(const std::vector<std::uint8_t>& b) { return std::string(b.begin(), b.end()); }

TEST_F(Background, FromTheDocument) {
  struct Case {
    const char* what;
    const char* item;
    std::vector<Bytes> records;
    bool mime;
    const char* url;
    std::string picture;  // the decoded data: URI
    std::string used;     // start of $$BackgroundUsed ("" none)
  };
  const Case cases[] = {
      {"png body", "$BackgroundBody", PictureOf(3, Png().bytes), false, "DATA data:image/png;base64", Text(Png().bytes),
       ""},
      {"gif in the older item", "$Background", PictureOf(1, Gif().bytes), false, "DATA data:image/gif;base64",
       Text(Gif().bytes), ""},
      {"mime output names the part", "$BackgroundR5", PictureOf(3, Png().bytes), true, "cid:_background_image", "",
       "data:image/png;base64,"},
      {"image resource", "$BackgroundBody", ResourcePicture(false), false, "sky.png", "", ""},
      {"missing resource", "$BackgroundBody", ResourcePicture(false, "gone.png"), false, "-", "", ""},
      {"reference with bytes before its name", "$BackgroundBody", ResourcePictureWithExtra("sky.png"), false, "sky.png",
       "", ""},
      {"reference that would leave the attribute", "$BackgroundBody", ResourcePicture(false, "a');x"), false, "-", "",
       ""},
      {"image resource by formula", "$BackgroundBody", ResourcePicture(true), false, "-", "", ""},
      {"no picture in the item", "$BackgroundBody", {testing::TextRunOf("words")}, false, "-", "", ""},
      {"no background item", "", {}, false, "-", "", ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const NoteHandle note = NoteWith(k.item, k.records);
    std::string decoded;
    EXPECT_EQ(Page(note, k.mime, &decoded), k.url);
    EXPECT_EQ(decoded, k.picture);
    std::vector<char> used(65535, '\0');
    ItemGetText(note, "$$BackgroundUsed", used.data(), static_cast<std::uint16_t>(used.size() - 1));
    EXPECT_EQ(std::string(used.data()).substr(0, k.used.empty() ? std::string::npos : k.used.size()), k.used);
  }
}

// A reference that names a database is looked up there, not in the
// document's own one.
TEST_F(Background, ResourceOfAnotherDatabase) {
  ASSERT_EQ(DbCreate("art.rzd", "Art"), 0);
  ASSERT_EQ(AddResource("art.rzd", "sun.png"), 0);
  struct Case {
    const char* what;
    const char* file;
    const char* name;
    const char* url;
  };
  const Case cases[] = {
      {"found where named", "art.rzd", "sun.png", "sun.png"},
      {"only in the document's database", "art.rzd", "sky.png", "-"},
      {"database missing", "gone.rzd", "sky.png", "-"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::string decoded;
    EXPECT_EQ(Page(NoteWith("$BackgroundBody", ResourcePictureIn(k.file, k.name)), false, &decoded), k.url);
  }
}

// The form's picture serves only a document without any of its own, and is
// never handed to MIME output as the document's part.
TEST_F(Background, FromTheForm) {
  const NoteId form = Stored(NoteWith("$BackgroundR5", PictureOf(1, Gif().bytes)));
  const NoteId bare = Stored(NoteWith("", {}));
  struct Case {
    const char* what;
    const char* item;
    NoteId form;
    const char* start;  // "" none
  };
  const Case cases[] = {
      {"form picture", "", form, "data:image/gif;base64,"},
      {"own picture first", "$BackgroundBody", form, "cid:_background_image"},
      {"form without one", "", bare, ""},
      {"form not found", "", 0, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const NoteHandle note = NoteWith(k.item, PictureOf(3, Png().bytes));
    Prepare("");
    context_->mimeMode = 1;
    std::vector<char> out(kBackgroundTextSize, 'x');
    const std::uint32_t found = GetDocumentBackground(owner_->data(), note, k.form, context_.get(), out.data(), out.size());
    EXPECT_EQ(found, *k.start != '\0' ? 1u : 0u);
    EXPECT_EQ(std::string(out.data()).substr(0, std::strlen(k.start)), k.start);
    // Only the document's own picture is kept in the note for the part.
    const bool used = ItemInfo(note, "$$BackgroundUsed", 16, nullptr, nullptr, nullptr, nullptr) == 0;
    EXPECT_EQ(used, *k.item != '\0');
  }
  // A text that does not fit is not cut.
  char small[64] = "x";
  EXPECT_EQ(GetDocumentBackground(owner_->data(), NoteWith("$Background", PictureOf(3, Png().bytes)), 0, nullptr,
                                  small, sizeof small),
            0u);
}

}  // namespace
}  // namespace vorta
