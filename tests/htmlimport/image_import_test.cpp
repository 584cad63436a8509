// The image handler on parsed pages: each source of a picture, the linked
// image's options, the copy of an addressed graphic and the image map's
// regions, as records of the import's chain.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "files/attach/attachments.h"
#include "files/codecs/base64.h"
#include "files/codecs/mime_images.h"
#include "files/zip/zipstor.h"
#include "foundation/base/logging.h"
#include "foundation/data/view_selection.h"
#include "htmlimport/handlers/element_handlers.h"
#include "htmlimport/handlers/image_import.h"
#include "htmlimport/handlers/image_notes.h"
#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "platform/store/core/db.h"
#include "platform/store/lookup/profile.h"
#include "platform/view/id_table.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/para/unid_text.h"
#include "tests/htmlimport/import_handlers_fixture.h"
#include "tests/support/pictures.h"
#include "tests/support/platform_seams.h"

namespace vorta {
namespace {

using test_support::DrawPicture;
using test_support::PictureKind;
using Bytes = std::vector<std::uint8_t>;

// The fixture view: the note ids each (view, key) names.
struct ViewEntry {
  // Compared exactly, case included, with the view name the handler asks for, so "ImageView" and
  // "$AFIV" are separate tables here.
  std::string view;
  std::string key;
  NoteId id;
};
// Global because the view selection hook is a plain function and gets no test object. SetUp and
// TearDown empty it, so one case's documents cannot be found by the next.
std::vector<ViewEntry> gViewEntries;

// Stands in for the platform's view selection. The database and the other arguments are ignored,
// so a view and key are found whichever database is asked. A null key or a pair without an entry
// returns kNotFound and leaves the table untouched.
Status FixtureView(KeldoSession*, DbHandle, const char* source, const char* key, NoteId, std::uint16_t*,
                   MemHandle* table, ViewNoteIdList*) {
  std::vector<NoteId> ids;
  // Ids are collected in the order they were registered, without sorting. A test that puts several
  // documents under one key must therefore add them with rising ids, as the ascending builder
  // below expects.
  for (const ViewEntry& e : gViewEntries)
    if (e.view == source && key != nullptr && e.key == key) ids.push_back(e.id);
  if (ids.empty()) return st::kNotFound;
  return IdTableFromAscending(ids, table);
}

std::string Base64(const Bytes& bytes) {
  // Base64 needs four characters for three bytes, so twice the size leaves room, and the extra
  // eight cover the padding of very short input. Nine bytes need 12 characters and get 26; one
  // byte needs 4 and gets 10.
  std::string out(bytes.size() * 2 + 8, '\0');
  const std::uint32_t n = Base64Encode(out.data(), static_cast<std::uint32_t>(out.size()), bytes.data(),
                                       static_cast<std::uint32_t>(bytes.size()), nullptr, 0, 0);
  // Cuts the string to the encoded length; otherwise the unused zero bytes would end up inside the
  // src attribute of the test page.
  out.resize(n);
  return out;
}

// Fixture for one import into one open note: state_ holds the rich text item being written,
// context_ holds the options and the record chain the handler appends to. A test sets context
// fields, runs Convert and compares Signatures(). Table tests that need a clean state call
// TearDown and SetUp themselves between cases, so both must work in the middle of a test.
class ImageImportTest : public test_support::ImportHandlersTest {
 protected:
  void SetUp() override {
    ImportHandlersTest::SetUp();
    db_ = NewDb("images.rzd");
    note_ = NewNote(db_, "Memo");
    // The item, the database and the note in state_ have to name the same target: cases with
    // "$File/..." attach to note_ and expect the handler to find the file through this state.
    ASSERT_EQ(ConnectItemToNote(item_, note_, "Body", 1), 0);
    state_->itemDatabase = db_;
    state_->itemNote = note_;
    // Three pictures of different formats and sizes. They are drawn again at each SetUp, so a
    // pointer into these buffers is good just until the next reset.
    gif_ = DrawPicture(PictureKind::Gif89, 12, 8).bytes;
    jpeg_ = DrawPicture(PictureKind::Jpeg, 20, 10).bytes;
    png_ = DrawPicture(PictureKind::Png, 6, 4).bytes;
    // Installed for each run and taken out again in TearDown, so a view lookup in another test
    // never reaches this fixture's table.
    InstallViewSelection(&FixtureView);
    gViewEntries.clear();
  }
  // Undoes SetUp and whatever a case added. Pointers are nulled and handles zeroed as they are
  // released, because the fixture may be set up again at once and a stale value would be used or
  // freed twice.
  void TearDown() override {
    InstallViewSelection(nullptr);
    gViewEntries.clear();
    // The state lets go of the chunk before it is deleted, so it never points at freed memory.
    // Deleting a null chunk_ is harmless, which covers cases that never called Chunk().
    state_->chunk = nullptr;
    delete chunk_;
    chunk_ = nullptr;
    if (session()->state->packageArchive != nullptr) ZipStorageDeletingDtor(session()->state->packageArchive, 1);
    session()->state->packageArchive = nullptr;
    // The chain belongs to context_ and is freed while the context still exists; the base TearDown
    // comes last for that reason.
    FreeImportChain(context_.get());
    state_->writer.importContext = nullptr;
    // The item was connected to note_ in SetUp, so it goes before the note is closed.
    delete item_;
    item_ = nullptr;
    state_->item = nullptr;
    if (note_ != 0) NoteClose(note_);
    note_ = 0;
    // The handle is forgotten, not closed here. Zero is what makes the next call of Resource()
    // create a database for the new case.
    resources_ = 0;
    ImportHandlersTest::TearDown();
  }

  // The element's records, each as a short word: BEGIN and END as B and E
  // with their construct, other records as their signature in hex.
  std::string Signatures() const {
    std::string out;
    for (const RecordNode* n = context_->chainHead; n != nullptr; n = n->next) {
      // The longest word is a letter and four hex digits, such as BFFF4, so 16 bytes hold it with
      // its terminator.
      char word[16];
      // 221 and 222 are BEGIN and END. Their construct word stands at byte 4, after the signature
      // and length part, so a BEGIN around a picture (0x99) prints as B99 and its END as E99.
      if (n->signature == 221 || n->signature == 222)
        std::snprintf(word, sizeof word, "%c%X", n->signature == 221 ? 'B' : 'E', GetU16(n->data, 4));
      else
        std::snprintf(word, sizeof word, "%X", n->signature);
      if (!out.empty()) out += ' ';
      out += word;
    }
    return out;
  }
  // Walks the chain from its head and returns the earliest record of that signature, or null. With
  // two pictures in the chain only the first can be inspected this way.
  const RecordNode* First(std::uint16_t signature) const {
    for (const RecordNode* n = context_->chainHead; n != nullptr; n = n->next)
      if (n->signature == signature) return n;
    return nullptr;
  }
  std::string TextAt(std::uint16_t signature, std::size_t at, std::size_t length) const {
    const RecordNode* n = First(signature);
    // A missing or too short record gives a visible word, so the comparison fails with a readable
    // message and nothing is read past the record's end.
    if (n == nullptr || n->length < at + length) return "(none)";
    return std::string(reinterpret_cast<const char*>(n->data) + at, length);
  }
  int Word(std::uint16_t signature, std::size_t at) const {
    const RecordNode* n = First(signature);
    // A 16-bit word is never negative, so -1 can mean that the record is absent or too short. The
    // case tables use it to demand that a record was not written.
    return n != nullptr && n->length >= at + 2 ? GetU16(n->data, at) : -1;
  }

  // Runs the handler on the page's first img (or `element`).
  Status Convert(const std::string& html, const char* element = "img") {
    // Drops the previous result first, so Signatures() afterwards shows this element's records and
    // no older ones.
    FreeImportChain(context_.get());
    page_ = Page(html);
    // The handler gets the img node, but an image map may stand anywhere in the page; the root
    // lets it be searched for from the top.
    context_->tree = page_->parse.root;
    HtmlNode* node = Find(page_->parse.root, element);
    EXPECT_NE(node, nullptr) << html;
    // EXPECT_NE has already failed the test here. The early return just avoids passing a null node
    // on; its 0 is no sign of success.
    if (node == nullptr) return 0;
    // Has to stay alive until ConvertHtmlImage returns, hence a named local and not a temporary.
    const ImportContextScope builders(&context_->builder);
    const Status s = ConvertHtmlImage(state_, context_.get(), node, 1);
    // The next call replaces page_ and frees this tree, so the context must not keep the pointer.
    context_->tree = nullptr;
    return s;
  }

  // Builds a real archive with one entry, saves it to disk and opens it again through a second
  // storage, so the handler reads what a stored package would give it. An ASSERT that fails in
  // here leaves this helper only; the test goes on.
  void Package(const std::string& name, const Bytes& data) {
    ZipStorage* z = ZipStorageCtor(new (std::nothrow) ZipStorage, session());
    ASSERT_EQ(ZipExportOpen(z, 0, nullptr), 0);
    ASSERT_EQ(ZipAddFile(z, name.c_str(), data.data(), static_cast<std::uint32_t>(data.size()), true, true, false), 0);
    ASSERT_EQ(ZipExportClose(z), 0);
    const std::string path = dir_ + "/package.zip";
    ASSERT_EQ(ZipExportSave(z, path.c_str()), 0);
    ZipStorageDeletingDtor(z, 1);
    ZipStorage* r = ZipStorageCtor(new (std::nothrow) ZipStorage, session());
    ASSERT_EQ(ZipLoadFile(r, path.c_str()), 0);
    ASSERT_EQ(ZipArchiveOpen(r), 0);
    ZipListEntries(r);
    // The session holds the reader from now on. TearDown destroys it there, so it must not be
    // deleted here.
    session()->state->packageArchive = r;
  }
  // An image resource design note in the resource database.
  void Resource(const char* name) {
    // The database is made on the first call in a case and reused after that, so several resources
    // can share it. The context is pointed at it each time.
    if (resources_ == 0) resources_ = NewDb("resources.rzd");
    Design(resources_, 4, name, "i");
    context_->resourceDb = resources_;
  }
  NoteId ImageDocument(DbHandle db, const char* file, const Bytes& bytes) {
    NoteHandle note = NewNote(db, "Image");
    // EXPECT, not ASSERT: an ASSERT returns without a value and cannot stand in a function that
    // returns an id.
    EXPECT_EQ(AttachBufferAsFile(db, note, file, bytes.data(), static_cast<std::uint32_t>(bytes.size())), 0);
    return Save(note);
  }
  // Opening the note by id is the test itself. The handle is closed at once, so a check made
  // during an import leaves no open note behind.
  bool NoteExists(DbHandle db, NoteId id) {
    NoteHandle note = 0;
    if (NoteOpen(db, id, 0, &note) != 0) return false;
    NoteClose(note);
    return true;
  }
  // Made on first use, because most sources need no chunk. Cases use it to hang a list of message
  // parts on its side data; TearDown deletes it.
  KeldoRTChunk* Chunk() {
    if (chunk_ == nullptr) chunk_ = new KeldoRTChunk(session(), nullptr);
    state_->chunk = chunk_;
    return chunk_;
  }
  void Options(const std::string& text) {
    // The capacity counts the terminating zero: "LoadType='Immediate'" has 20 characters, so 21
    // bytes are allocated, declared and copied.
    context_->optionsCapacity = static_cast<std::uint32_t>(text.size() + 1);
    context_->options = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(context_->options.get(), text.c_str(), text.size() + 1);
  }
  void Attach(const char* name, const Bytes& bytes) {
    // The file goes onto the note that is open for the import, which is not saved here; the
    // handler has to find it through the open note.
    ASSERT_EQ(AttachBufferAsFile(db_, note_, name, bytes.data(), static_cast<std::uint32_t>(bytes.size())), 0);
  }
  // A base longer than the context's field would be cut to fit, always with a terminator.
  void Base(const char* base) { std::snprintf(context_->basePath, sizeof context_->basePath, "%s", base); }

  DbHandle db_ = 0;
  DbHandle resources_ = 0;
  NoteHandle note_ = 0;
  KeldoRTChunk* chunk_ = nullptr;
  // Owns the parsed tree. HtmlNode pointers from Find point into it and die when page_ is assigned
  // again.
  std::unique_ptr<test_support::TextParse> page_;
  Bytes gif_, jpeg_, png_;
  std::string html_;  // a page a case's set-up makes
};

// The image header's type word.
constexpr std::size_t kImageType = 8;

TEST_F(ImageImportTest, LinkedImageOptions) {
  // The tail expected whenever the element has no border: zero on all four sides, and the style is
  // still written.
  const std::string none =
      " BorderThicknessBottom='0' BorderThicknessTop='0' BorderThicknessLeft='0' BorderThicknessRight='0'"
      " BorderStyle='SOLID'";
  struct Case {
    const char* html;
    const char* options;  // the caller's
    // When set, the picture's own size may be read from its data to fill in dimensions the element
    // lacks.
    std::uint32_t retrieve;
    std::uint32_t zeroSize;
    std::string want;
  };
  // The picture measures 400 by 300. With retrieve set a missing side follows in proportion: width
  // 200 gives 200 * 300 / 400 = 150, and height 60 gives 60 * 400 / 300 = 80. Without it the given
  // side alone is written, and the HTML class records it, as WBase200 or HBase30, or NBase when
  // there is none. A LoadType from the caller replaces the Deferred default.
  const Case cases[] = {
      {"<img src='data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAZAAAAEsCAYAAAA='>", "", 0, 0, " LoadType='Deferred' ImageHTMLClass='NBase;'" + none},
      {"<img src='data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAZAAAAEsCAYAAAA='>", "LoadType='Immediate'", 0, 0,
       " LoadType='Immediate' ImageHTMLClass='NBase;'" + none},
      {"<img src='data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAZAAAAEsCAYAAAA='>", "", 1, 0, " LoadType='Deferred' ImageWidth='400' ImageHeight='300'" + none},
      {"<img src='data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAZAAAAEsCAYAAAA=' width=200>", "", 1, 0,
       " LoadType='Deferred' ImageWidth='200' ImageHeight='150'" + none},
      {"<img src='data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAZAAAAEsCAYAAAA=' style='height:60px'>", "", 1, 0,
       " LoadType='Deferred' ImageWidth='80' ImageHeight='60'" + none},
      {"<img src='data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAZAAAAEsCAYAAAA=' width=200>", "", 0, 0,
       " LoadType='Deferred' ImageHTMLClass='WBase200;' ImageWidth='200'" + none},
      {"<img src='data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAZAAAAEsCAYAAAA=' height=30>", "", 0, 0,
       " LoadType='Deferred' ImageHTMLClass='HBase30;' ImageHeight='30'" + none},
      // A share of the container is no size of the picture's own: none,
      // not a hundred pixels.
      {"<img src='data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAZAAAAEsCAYAAAA=' width='50%'>", "", 0, 0,
       " LoadType='Deferred' ImageHTMLClass='NBase;'" + none},
      {"<img src='data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAZAAAAEsCAYAAAA=' width=300 style='width:auto'>", "",
       0, 0, " LoadType='Deferred' ImageHTMLClass='WBase300;' ImageWidth='300'" + none},
      {"<img src='data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAZAAAAEsCAYAAAA=' width=0>", "", 0, 1,
       " LoadType='Deferred' ImageHTMLClass='NBase;' ImageWidth='0'" + none},
      // Without AllowZeroSize= a zero length takes the conversion's default.
      {"<img src='data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAZAAAAEsCAYAAAA=' width=0>", "", 0, 0,
       " LoadType='Deferred' ImageHTMLClass='WBase100;' ImageWidth='100'" + none},
      {"<img src='http://nowhere/a.png'>", "", 1, 0, " LoadType='Deferred' ImageHTMLClass='NBase;'" + none},
      {"<img src='data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAZAAAAEsCAYAAAA=' border=2>", "", 0, 0,
       " LoadType='Deferred' ImageHTMLClass='NBase;' BorderThicknessBottom='2' BorderThicknessTop='2'"
       " BorderThicknessLeft='2' BorderThicknessRight='2' BorderStyle='SOLID'"},
  };
  for (const Case& c : cases) {
    page_ = Page(c.html);
    // The caller's options and both switches are set again for each case, since the context is
    // shared by the whole loop and would otherwise carry the last case's values along.
    Options(c.options);
    context_->retrieveUrlImages = c.retrieve;
    context_->allowZeroSize = c.zeroSize;
    ImageDescription image;
    // These are the two steps by which a linked image gets its options; no conversion runs, so the
    // record chain stays out of this test.
    ReadImageDescription(context_.get(), Find(page_->parse.root, "img"), &image);
    EXPECT_EQ(LinkedImageOptions(context_.get(), image), c.want) << c.html << " " << c.options;
  }
}

// A picture without a size in a table cell takes the cell's width: a
// narrow cell always, a wide one only when the picture is all it holds.
TEST_F(ImageImportTest, LinkedImageInACell) {
  struct Case {
    const char* html;
    std::string want;
  };
  // The cell's width is used for both sides, as the picture's own proportions are not known for a
  // plain link.
  const std::string square = " LoadType='Deferred' ImageHTMLClass='NBase;' ImageWidth='32' ImageHeight='32'";
  // Pixels count whether they come from the attribute or the style, and the style's 32px wins over
  // width='40%'. A percentage alone gives no width to take. In the 150 pixel cell the picture gets
  // 150 by 150 when alone, and nothing when text stands beside it. A picture with height=10 takes
  // 32 as its width and keeps its height.
  const Case cases[] = {
      {"<table><tr><td width=32><img src='http://x/a.png'></td></tr></table>", square},
      {"<table><tr><td style='width:32px'><img src='http://x/a.png'></td></tr></table>", square},
      {"<table><tr><td width='40%' style='width:32px'><img src='http://x/a.png'></td></tr></table>", square},
      {"<table><tr><td width='40%'><img src='http://x/a.png'></td></tr></table>",
       " LoadType='Deferred' ImageHTMLClass='NBase;'"},
      {"<table><tr><td width=150><img src='http://x/a.png'></td></tr></table>",
       " LoadType='Deferred' ImageHTMLClass='NBase;' ImageWidth='150' ImageHeight='150'"},
      {"<table><tr><td width=150>Text <img src='http://x/a.png'></td></tr></table>",
       " LoadType='Deferred' ImageHTMLClass='NBase;'"},
      {"<table><tr><td width=32><img src='http://x/a.png' height=10></td></tr></table>",
       " LoadType='Deferred' ImageWidth='32' ImageHeight='10'"},
  };
  for (const Case& c : cases) {
    page_ = Page(c.html);
    // No table is converted here, so the nesting level that tells the option code it is inside a
    // cell is set by hand.
    context_->tableLevel = 1;
    ImageDescription image;
    ReadImageDescription(context_.get(), Find(page_->parse.root, "img"), &image);
    const std::string options = LinkedImageOptions(context_.get(), image);
    // Compares only the part before the border options, which do not depend on the cell. If no
    // border were written, find returns npos and substr keeps the whole text.
    EXPECT_EQ(options.substr(0, options.find(" Border")), c.want) << c.html;
  }
}

// Each case prepares one kind of source, converts one img and checks both the status and the
// records. Status 0 with records means a picture, a resource reference or a link was written;
// status 0 with no records means the element was dropped on purpose. The cases with any other
// status leave the chain empty.
TEST_F(ImageImportTest, Sources) {
  struct Case {
    const char* name;
    // Runs after the fixture was rebuilt for the case, so it sees the new database, note, pictures
    // and context through its reference capture.
    std::function<void()> setUp;
    // Left empty when the address is known only at run time; setUp then puts the page into html_.
    std::string html;
    Status status;
    std::string records;  // the chain's signatures
    int imageType = 0;    // the image header's type, when a picture is written
  };
  // Picture, image header and image segment. PNG from a package, a data address, a drive or a
  // message part has a 0x52 record before the segment, while the PNG attachment is expected
  // without it. Alt text adds the B99 and E99 wrapper with 0xFFCA inside.
  const std::string inline12 = "99 7D 7C";
  const std::string kResource = "B99 99 7D FFF6 E99";  // the builder's resource reference
  const Case cases[] = {
      {"package entry", [&] { Package("pics/a.gif", gif_); }, "<img src='pics/a.gif'>", 0, inline12, 1},
      {"package entry with alt", [&] { Package("pics/a.png", png_); }, "<img src='./pics/a.png' alt='Pic'>", 0,
       "B99 99 7D 52 7C FFCA FFFC E99", 3},
      {"package entry of no known name", [&] { Package("pics/a.bin", jpeg_); }, "<img src='pics/a.bin'>", 0,
       inline12, 2},
      {"package miss goes on to a link", [&] { Package("pics/a.gif", gif_); }, "<img src='http://x/pics/a.gif'>", 0,
       "FF85 B99 99 FFC4 95 FF7A FFFC E99"},
      {"data gif", [] {}, "<img src='data:image/gif;base64," + Base64(gif_) + "'>", 0, inline12, 1},
      {"data jpeg", [] {}, "<img src=' data:image/jpeg;base64," + Base64(jpeg_) + "'>", 0, inline12, 2},
      {"data png", [] {}, "<img src='data:image/png;base64," + Base64(png_) + "'>", 0, "99 7D 52 7C", 3},
      {"data of no named type", [] {}, "<img src='data:image/x-icon;base64," + Base64(gif_) + "'>", 0, inline12, 1},
      {"data of no known bytes", [] {}, "<img src='data:image/x-icon;base64,AAAAAAAAAAAA'>", 257, ""},
      {"data too short for its type", [] {}, "<img src='data:image/gif;base64,AAAAAAAAAAAA'>", 263, ""},
      {"data decoding to nothing", [] {}, "<img src='data:image/gif;base64,!!!'>", 0, ""},
      {"data without image/", [] {}, "<img src='data:text/plain;base64,AAAA'>", 0, ""},
      {"data without comma", [] {}, "<img src='data:image/png;base64'>", 0, ""},
      {"link icon inside a link", [&] { context_->hotspotOpen = 1; }, "<a href='x'><img src='/icons/doclink.gif'></a>",
       0, ""},
      {"link kind icon as a part", [&] { context_->hotspotOpen = 1; }, "<a href='x'><img src='cid:_a_viewlink'></a>", 0,
       ""},
      {"file icon resource inside a link",
       [&] {
         // An icon inside an open link is normally dropped, as the two cases above show. With
         // local resources resolved and the icon present as a resource, a reference to it is
         // written.
         context_->hotspotOpen = 1;
         context_->resolveLocalResources = 1;
         Resource("icons/fileatt.gif");
       },
       "<a href='x'><img src='/icons/fileatt.gif'></a>", 0, kResource},
      {"small file icon with a captioned icon drawn",
       [&] {
         context_->hotspotOpen = 1;
         context_->resolveLocalResources = 1;
         // The link and the resource are prepared as in the case before; this extra flag is what
         // makes the expected chain empty, as the captioned icon takes the place of the small one.
         context_->annotateFileIcon = 1;
         Resource("icons/fileattsm.gif");
       },
       "<a href='x'><img src='/icons/vwicn005.gif'></a>", 0, ""},
      {"resource database",
       [&] {
         Resource("logo.gif");
         // The first segment of the address has to equal this name for the rest, logo.gif, to be
         // looked up in the resource database.
         context_->dbResourceName = "res.rzd";
       },
       "<img src='/res.rzd/logo.gif' width=30 height=20>", 0, kResource},
      {"local resource prefix",
       [&] {
         Resource("logo.gif");
         context_->resolveLocalResources = 1;
         // Removed from the front of the address: what remains of /CKeditor/logo.gif is logo.gif,
         // the name of the resource.
         context_->localResourcePrefix = "/CKeditor/";
       },
       "<img src='/CKeditor/logo.gif'>", 0, kResource},
      {"image resource under the base path",
       [&] {
         Resource("logo.gif");
         context_->resolveLocalResources = 1;
         // The base has no leading slash while the address has one, and the two are still expected
         // to match.
         Base("app/mine.rzd");
       },
       "<img src='/app/mine.rzd/logo.gif?OpenImageResource'>", 0, kResource},
      {"image resource by replica", [] {}, "<img src='/__0123456789ABCDEF.rzd/logo.gif?OpenImageResource'>", 0,
       kResource},
      {"image resource by replica cut short", [] {}, "<img src='/__0123?OpenImageResource'>", 257, ""},
      {"editor copy of a resource", [&] { context_->editorMode = 1; },
       "<img src='cid:logo.gif' alt='logo.gif from __0123456789ABCDEF.rzd/more'>", 0, kResource},
      {"local file under a drive",
       [&] {
         // The file must really exist: c:\pics\a.png is mapped through the Drive.C setting to
         // drive/pics/a.png under the test directory, with the backslashes turned into slashes.
         std::filesystem::create_directories(dir_ + "/drive/pics");
         std::ofstream(dir_ + "/drive/pics/a.png", std::ios::binary)
             .write(reinterpret_cast<const char*>(png_.data()), static_cast<std::streamsize>(png_.size()));
         EnvSetOverride("Drive.C", dir_ + "/drive");
         // A base on a drive is needed for the picture to be read from disk. With a database as
         // base, the same address becomes a link, as a later case shows.
         Base("c:\\base\\");
       },
       "<img src='c:\\pics\\a.png'>", 0, "99 7D 52 7C", 3},
      {"local file leaving its drive",
       [&] {
         // The drive is mapped as before, but the two steps up lead out of its directory. The case
         // expects 259 and no records, not even a link in place of the picture.
         EnvSetOverride("Drive.C", dir_ + "/drive");
         Base("c:\\base\\");
       },
       "<img src='c:\\..\\..\\etc\\passwd.png'>", 259, ""},
      {"local file without a local base", [&] { Base("db.rzd"); }, "<img src='c:\\pics\\a.png'>", 0,
       "FF85 B99 99 FFC4 95 FF7A FFFC E99"},
      {"mime part",
       [&] {
         // Static because the chunk keeps a pointer to the node after this function has returned;
         // a local would be gone before Convert runs. Its data points into png_, which stays
         // unchanged until the next reset.
         static MimeImageNode part;
         part.data = png_.data();
         part.length = static_cast<std::uint32_t>(png_.size());
         part.kind = 3;
         // The page asks for PART1@mail, so the content id is compared without regard to case.
         static char cid[] = "part1@mail";
         part.contentId = cid;
         Chunk()->side->mimeImageParts = &part;
       },
       "<img src='cid:PART1@mail'>", 0, "99 7D 52 7C", 3},
      {"mime part not found",
       [&] {
         // The list is not empty, so the case shows that an unknown id ends in 1028 and is not
         // turned into a link.
         static MimeImageNode part;
         static char cid[] = "part1@mail";
         part.contentId = cid;
         Chunk()->side->mimeImageParts = &part;
       },
       "<img src='cid:other'>", 1028, ""},
      {"link kind part name",
       [&] {
         // The id equals the address and the part holds a complete GIF, so the 1028 comes from the
         // form of the name alone: names beginning like the link kind icons are not taken as
         // picture parts.
         static MimeImageNode part;
         part.data = gif_.data();
         part.length = static_cast<std::uint32_t>(gif_.size());
         part.kind = 1;
         static char cid[] = "_a_mine";
         part.contentId = cid;
         Chunk()->side->mimeImageParts = &part;
       },
       "<img src='cid:_a_mine'>", 1028, ""},
      {"persisted mime part",
       [&] {
         static MimeImageNode part;
         part.data = gif_.data();
         part.length = static_cast<std::uint32_t>(gif_.size());
         part.kind = 1;
         // This part has no content id. It is found by its attachment name, which is the last
         // segment of the address, img7.gif, without the extension.
         static char name[] = "img7";
         part.attachmentName = name;
         Chunk()->side->mimeImageParts = &part;
       },
       "<img src='/xsp/.ibmmodres/persistence/ZuzuduDoc-12/img7.gif'>", 0, inline12, 1},
      {"linked attachment", [] {}, "<img src='/db.rzd/0/$File/a.gif?OpenElement' width=10>", 0,
       "FF85 B99 99 FFC4 95 E99"},
      {"hotspot image of a part", [&] { context_->hotspotOpen = 1; }, "<a href='y'><img src='/x/M1.gif'></a>", 0,
       ""},
      {"another note's picture",
       [&] {
         // The picture sits in a second note of the same database, which must be saved before the
         // import, as the handler opens it by the id in the address.
         NoteHandle other = NewNote(db_, "Memo");
         ASSERT_EQ(AttachBufferAsFile(db_, other, "shot.gif", gif_.data(), static_cast<std::uint32_t>(gif_.size())), 0);
         ItemSetText(other, "AttachKey", "abcdef");
         char text[kUnidTextSize] = {};
         FormatNoteUnid(other, text);
         Save(other);
         // The same file name as in the address, so that the address counts as pointing into the
         // database being written.
         Base("images.rzd");
         // The id is created with the note, so the address cannot stand in the table and is passed
         // through html_.
         html_ = std::string("<img src='/images.rzd/0/") + text + "/$File/shot.gif'>";
       },
       "", 0, inline12, 1},
      {"another note not hexadecimal", [&] { Base("images.rzd"); },
       "<img src='/images.rzd/0/XYZ45678901234567890123456789012/$File/a.gif'>", 257, ""},
      {"own attachment", [&] { Attach("pic.gif", gif_); }, "<img src='$File/pic.gif'>", 0, inline12, 1},
      {"own attachment, dot form", [&] { Attach("pic.png", png_); }, "<img src='./$File/pic.png'>", 0, inline12, 3},
      {"own attachment missing", [] {}, "<img src='$File/none.gif'>", 1028, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Full rebuild, because cases leave flags, a chunk, an archive or attachments behind. The
    // framework has run SetUp before the first case and runs TearDown after the last, so the pair
    // has to stand in this order.
    TearDown();
    SetUp();
    // SetUp does not reset html_. Without this, the page of "another note's picture" would be used
    // for the cases after it.
    html_.clear();
    c.setUp();
    const std::string html = html_.empty() ? c.html : html_;
    EXPECT_EQ(Convert(html), c.status) << html;
    EXPECT_EQ(Signatures(), c.records) << html;
    // Zero marks cases without a picture of their own, where there is no image header to read;
    // Word would give -1.
    if (c.imageType != 0) {
      EXPECT_EQ(Word(SigImageHeader, kImageType), c.imageType);
    }
  }
}


// Image documents found through a view: the picture of each img that names
// one is written, and the documents are deleted once, when the import
// ends, unless PreserveImageNotes= keeps them.
TEST_F(ImageImportTest, ImageDocuments) {
  struct Case {
    const char* name;
    bool resourceDatabase;  // through "$AFIV" of the resource database, else the item's view
    bool preserve;
    // Documents are deleted only after a successful import; after a failed one they are still
    // needed for another attempt.
    bool succeeded;  // how the import ended
  };
  const Case cases[] = {
      {"item database", false, false, true},
      {"resource database", true, false, true},
      {"kept by PreserveImageNotes=", false, true, true},
      {"import that failed", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // Naming the view turns the lookup on: an address whose second segment equals this name is
    // read as view, key and file.
    std::snprintf(context_->imageViewName, sizeof context_->imageViewName, "%s", "ImageView");
    DbHandle db = db_;
    std::string html;
    if (c.resourceDatabase) {
      // Called to create the resource database; the resource itself plays no part in this case.
      Resource("unused");
      db = resources_;
      context_->dbResourceName = "res.rzd";
      html = "<img src='/res.rzd/ImageView/key1/$File/pic.gif' alt='A'><img src='/res.rzd/ImageView/key1/$File/pic.gif'>";
    } else {
      Base("images.rzd");
      html = "<img src='/images.rzd/ImageView/key1/$File/pic.gif'><img src='/images.rzd/ImageView/key1/$File/pic.gif'>";
    }
    // Added with OR, so other import flags that are already set stay as they are.
    if (c.preserve) context_->importFlags |= import_html::kImageNotesFlag;
    const NoteId id = ImageDocument(db, "pic.gif", gif_);
    // In the resource database the lookup goes to "$AFIV" although the address says ImageView; in
    // the item's database the view named in the address is asked.
    gViewEntries.push_back({c.resourceDatabase ? "$AFIV" : "ImageView", "key1", id});
    // The two images are converted by hand and not through Convert, which would free the first
    // image's records before the second one is written.
    FreeImportChain(context_.get());
    page_ = Page(html);
    // Both img elements find the document: it is not deleted while the import runs.
    for (int n = 0; n < 2; ++n) {
      HtmlNode* img = Find(page_->parse.root, "img", n);
      ASSERT_NE(img, nullptr);
      EXPECT_EQ(ConvertHtmlImage(state_, context_.get(), img, 1), 0);
      EXPECT_TRUE(NoteExists(db, id));
    }
    const std::string picture = "99 7D 7C";
    // In the resource case the first img has an alt text, so the chain is B99 99 7D 7C FFCA E99
    // and then 99 7D 7C. In the item case it is the plain picture twice.
    EXPECT_EQ(Signatures(), (c.resourceDatabase ? "B99 " + picture + " FFCA E99 " : "") + picture +
                                (c.resourceDatabase ? "" : " " + picture));
    // Both images used the same document, so it may have been noted twice; it is removed here,
    // after the last use.
    FinishImageNotes(context_.get(), c.succeeded);
    EXPECT_EQ(NoteExists(db, id), c.preserve || !c.succeeded);
  }
}

// Misses of the image documents: nothing deleted, nothing written.
TEST_F(ImageImportTest, ImageDocumentMisses) {
  std::snprintf(context_->imageViewName, sizeof context_->imageViewName, "%s", "ImageView");
  Base("images.rzd");
  // The document and its view entry are real, so each miss comes from the address and not from an
  // empty view.
  const NoteId id = ImageDocument(db_, "pic.gif", gif_);
  gViewEntries.push_back({"ImageView", "key1", id});
  struct Case {
    const char* src;
    Status status;
  };
  // The second address does find the document and fails only at the file, so it also checks that a
  // document is not marked for deletion before its picture has been read.
  const Case cases[] = {
      {"/images.rzd/ImageView/other/$File/pic.gif", 1028},  // no document under the key
      {"/images.rzd/ImageView/key1/$File/none.gif", 1028},  // no such attachment
      {"/images.rzd/ImageView/$File/pic.gif", 1028},        // no key
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Convert(std::string("<img src='") + c.src + "'>"), c.status) << c.src;
    EXPECT_EQ(Signatures(), "") << c.src;
  }
  // Finished as a success, the outcome that deletes used documents. That the note survives shows
  // that none of the three misses put it on the list.
  FinishImageNotes(context_.get(), true);
  EXPECT_TRUE(NoteExists(db_, id));
}


TEST_F(ImageImportTest, ElementDescription) {
  // Replaces an alt attribute that is present but empty. The other cases have no alt attribute and
  // expect an empty text, so absence and emptiness are kept apart.
  context_->blankAltString = "*";
  struct Case {
    std::string html;
    const char* element;
    std::uint32_t editor;
    std::string want;  // width height alt|align|src
  };
  // A style length wins over the attribute: width is 40, not 10, while height=5 stays. A float on
  // the element or on the div around it becomes the alignment. With the editor flag the leading
  // steps up collapse into one slash, so ../../pics/a.gif becomes /pics/a.gif. For v:imagedata the
  // first w:wrap after it decides, across text: square means left, tight means none, and the
  // element's own align wins.
  const Case cases[] = {
      {"<img src='a.gif' alt=''>", "img", 0, "0 0 *||a.gif"},
      {"<img src=' \r\n a.gif' width=10 style='width:40px' height=5>", "img", 0, "40 5 ||a.gif"},
      {"<div style='float:right'><img src='a.gif' align=left></div>", "img", 0, "0 0 |right|a.gif"},
      {"<img src='a.gif' style='float: left'>", "img", 0, "0 0 |left|a.gif"},
      {"<img src='a.gif' align=middle>", "img", 0, "0 0 |middle|a.gif"},
      {"<img src='../../pics/a.gif'>", "img", 1, "0 0 ||/pics/a.gif"},
      {"<img src='../pics/a.gif'>", "img", 1, "0 0 ||/pics/a.gif"},
      {"<img src='../pics/a.gif'>", "img", 0, "0 0 ||../pics/a.gif"},
      {"<v:imagedata src='a.png'></v:imagedata><w:wrap type=square></w:wrap>", "v:imagedata", 0, "0 0 |left|a.png"},
      {"<v:imagedata src='a.png'></v:imagedata>x<w:wrap type=square></w:wrap>", "v:imagedata", 0, "0 0 |left|a.png"},
      {"<v:imagedata src='a.png'></v:imagedata><w:wrap type=tight></w:wrap><w:wrap type=square></w:wrap>",
       "v:imagedata", 0, "0 0 ||a.png"},
      {"<v:imagedata src='a.png' align=right></v:imagedata><w:wrap type=square></w:wrap>", "v:imagedata", 0,
       "0 0 |right|a.png"},
  };
  for (const Case& c : cases) {
    page_ = Page(c.html);
    // Assigned, not added, so the editor flag of one case does not carry over to the next.
    context_->importFlags = c.editor;
    HtmlNode* node = Find(page_->parse.root, c.element);
    ASSERT_NE(node, nullptr) << c.html;
    ImageDescription image;
    ReadImageDescription(context_.get(), node, &image);
    // Joins the fields into one string, so a failure shows the whole description at once and not
    // just the first field that differs.
    const std::string got = std::to_string(image.width) + " " + std::to_string(image.height) + " " + image.alt + "|" +
                            image.align + "|" + std::string(image.src);
    EXPECT_EQ(got, c.want) << c.html;
  }
}

// An img without a picture address writes nothing, and its map is not
// converted either.
TEST_F(ImageImportTest, EmptySourceWritesNothing) {
  const std::string map = "<map name=m><area href='http://x/' shape=rect coords='0,0,5,5'></map>";
  // The three forms are no src, an empty one, and one that is empty once blanks and line ends are
  // trimmed. The map after the img is valid, so records from it would show up in the chain.
  for (const char* img : {"<img usemap='#m'>", "<img src='' usemap='#m'>", "<img src=' \r\n ' usemap='#m'>"}) {
    EXPECT_EQ(Convert(std::string(img) + map), 0) << img;
    EXPECT_EQ(Signatures(), "") << img;
  }
}

// A source rich text held by hand: records with their stored places.
struct SourceRecords {
  // Three parallel vectors: index i in each describes the same record. They grow during Add, which
  // can move their elements, so the nodes get no pointers until Link.
  std::vector<Bytes> data;
  std::vector<RecordNode> nodes;
  std::vector<PositionExtra> places;
  ParsedItem parsed;

  void Add(std::uint16_t signature, Bytes bytes, bool placed = false) {
    data.push_back(std::move(bytes));
    RecordNode node;
    node.signature = signature;
    node.length = static_cast<std::uint32_t>(data.back().size());
    nodes.push_back(node);
    // The place is segment 1, position 0x2a, written as 1.2a in an element address. A record that
    // is not placed keeps a default entry, which Link turns into a null pointer.
    places.push_back(placed ? PositionExtra{0x2a, 1} : PositionExtra{});
  }
  // Call it after the last Add, since a later Add could move the nodes it has tied together. The
  // result points into this object, so the object must stay alive and unchanged while the context
  // uses it.
  ParsedItem* Link(const char* itemName) {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      nodes[i].data = data[i].data();
      // A segment index of zero means that the record has no stored place, so no address can match
      // it.
      nodes[i].extra = places[i].segmentIndex != 0 ? &places[i] : nullptr;
      nodes[i].previous = i > 0 ? &nodes[i - 1] : nullptr;
      nodes[i].next = i + 1 < nodes.size() ? &nodes[i + 1] : nullptr;
    }
    parsed.itemName = itemName;
    // An empty source gives a null first record, which is an item with nothing to search.
    parsed.firstRecord = nodes.empty() ? nullptr : &nodes[0];
    return &parsed;
  }
};

// Header of two words, signature and length, with the rest of the record zeroed. The length is 16
// bits wide, so longer records need another form.
Bytes WordForm(std::uint16_t signature, std::size_t length) {
  Bytes b(length, 0);
  PutU16(b.data(), 0, signature);
  PutU16(b.data(), 2, static_cast<std::uint16_t>(length));
  return b;
}
// Short form: one byte of signature, one byte of length, here 6, and the construct word at byte 4,
// where Signatures() reads it.
Bytes Construct(std::uint16_t signature, std::uint16_t construct) {
  Bytes b = {static_cast<std::uint8_t>(signature), 6, 0, 0, 0, 0};
  PutU16(b.data(), 4, construct);
  return b;
}
// The picture record in its memory form: the long header.
Bytes Picture(std::uint16_t width, std::uint16_t height) {
  // The length is a 32-bit number at byte 4, width and height are the words at 8 and 10. Byte 26
  // starts as 1 so that a test can see it change when the picture is resized.
  Bytes b(32, 0);
  PutU16(b.data(), 0, SigPicture);
  PutU32(b.data(), 4, 32);
  PutU16(b.data(), 8, width);
  PutU16(b.data(), 10, height);
  b[26] = 1;
  return b;
}
// A 12 byte header with the text length at byte 4, then the text. "Old" gives a record of 15
// bytes, with its text at 12, where the tests read it.
Bytes AltText(const std::string& text) {
  Bytes b = WordForm(SigAltText, 12 + text.size());
  PutU16(b.data(), 4, static_cast<std::uint16_t>(text.size()));
  std::copy(text.begin(), text.end(), b.begin() + 12);
  return b;
}
// The fixed part is 26 bytes, with the lengths of the two texts at 12 and 14 and the texts behind
// it in that order. The whole is padded to an even size and the length word written again. The
// spacing text of 22 characters and "pic" make 26 + 22 + 3 = 51, padded to 52.
Bytes Attributes(const std::string& other, const std::string& name) {
  Bytes b = WordForm(SigHtmlAttributes, 26);
  PutU16(b.data(), 12, static_cast<std::uint16_t>(other.size()));
  PutU16(b.data(), 14, static_cast<std::uint16_t>(name.size()));
  b.insert(b.end(), other.begin(), other.end());
  b.insert(b.end(), name.begin(), name.end());
  if (b.size() % 2 != 0) b.push_back(0);
  PutU16(b.data(), 2, static_cast<std::uint16_t>(b.size()));
  return b;
}
// Four bytes in all: signature, length 4 and one value word at byte 2.
Bytes Small(std::uint16_t signature, std::uint16_t value) {
  Bytes b = {static_cast<std::uint8_t>(signature), 4, 0, 0};
  PutU16(b.data(), 2, value);
  return b;
}

class GraphicReuseTest : public ImageImportTest {
 protected:
  // The element address of the stored picture 1.2a of "Body".
  static std::string Address(const std::string& unid = "00112233445566778899AABBCCDDEEFF") {
    // The 1.2a matches the place that SourceRecords gives a placed record. The ampersand is
    // written as an entity because the address goes through the HTML parser first.
    return "/db.rzd/0/" + unid + "/Body/1.2a?OpenElement&amp;FieldElemFormat=gif";
  }
  std::string OtherText(const RecordNode* r) const {
    // Four other texts may stand before this one, with their lengths in the words at 4 to 10. They
    // are zero in the records built here, so the text starts at 26, but adding them finds it in
    // any layout.
    return std::string(reinterpret_cast<const char*>(r->data) + 26 + GetU16(r->data, 4) + GetU16(r->data, 6) +
                           GetU16(r->data, 8) + GetU16(r->data, 10),
                       GetU16(r->data, 12));
  }
  // A member, as context_->itemSource points into it while Convert runs.
  SourceRecords source_;
};

// A picture without BEGIN and END (shape A) is wrapped, sized and given the
// element's alt text and alignment; the run that ends it is not copied.
TEST_F(GraphicReuseTest, BarePictureIsWrappedAndPatched) {
  struct Case {
    std::string attributes;
    std::string records;
    int valign;  // the 223 record's word, -1 none
    int side;    // the 224 record's word, -1 none
  };
  // The source has a 0xDF record with value 1. Middle writes 1 and baseline 0 into it; left
  // removes it and adds 0xE0 with value 1 instead. Without an align attribute the source's own
  // value stays, as the last case shows. Spacing adds the 0xFF7A record.
  const Case cases[] = {
      {"width=40 height=30 alt='New' align=middle", "B99 99 7D 7C FFCA DF FFFC E99", 1, -1},
      {"width=40 height=30 align=left", "B99 99 7D 7C FFCA FFFC E0 E99", -1, 1},
      {"align=baseline", "B99 99 7D 7C FFCA DF FFFC E99", 0, -1},
      {"hspace=4", "B99 99 7D 7C FFCA DF FFFC FF7A E99", 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    source_ = SourceRecords();
    source_.Add(SigPicture, Picture(10, 10), true);
    source_.Add(SigImageHeader, Bytes{125, 16, 0, 0, 0, 0, 0, 0, 1, 0, 10, 0, 10, 0, 0, 0});
    source_.Add(SigImageSegment, Bytes{124, 8, 0, 0, 'G', 'I', 'F', '8'});
    source_.Add(SigAltText, AltText("Old"));
    source_.Add(0xDF, Small(0xDF, 1));
    source_.Add(SigTextRun, Bytes{0x85, 0xFF, 8, 0, 1, 0, 0, 10});
    context_->itemSource = source_.Link("Body");
    // Equal to the first segment of the address, which makes the address one of this database and
    // starts the search in the source records.
    Base("db.rzd");
    EXPECT_EQ(Convert("<img src='" + Address() + "' " + c.attributes + ">"), 0);
    EXPECT_EQ(Signatures(), c.records);
    EXPECT_EQ(Word(0xDF, 2), c.valign);
    EXPECT_EQ(Word(0xE0, 2), c.side);
    const RecordNode* picture = First(SigPicture);
    ASSERT_NE(picture, nullptr);
    // A size on the element goes into the picture record: the words at 8 and 10 become 40 and 30,
    // word 24 becomes 1, byte 26 goes from 1 to 2 and bit 0 of byte 27 is set. Without one, the
    // copied 10 and 1 are left alone.
    if (c.attributes.find("width") != std::string::npos) {
      EXPECT_EQ(GetU16(picture->data, 8), 40);
      EXPECT_EQ(GetU16(picture->data, 10), 30);
      EXPECT_EQ(GetU16(picture->data, 24), 1);
      EXPECT_EQ(picture->data[26], 2);
      EXPECT_EQ(picture->data[27] & 1, 1);
    } else {
      EXPECT_EQ(GetU16(picture->data, 8), 10);
      EXPECT_EQ(picture->data[26], 1);
    }
    // The element's alt text replaces the stored one; without the attribute the source's text is
    // kept.
    const std::string alt = c.attributes.find("alt=") != std::string::npos ? "New" : "Old";
    EXPECT_EQ(TextAt(SigAltText, 12, 3), alt);
  }
}

// A picture held by BEGIN and END (shape B) is copied whole; its HTML
// attributes take the element's spacing and keep their name text.
TEST_F(GraphicReuseTest, WrappedPictureKeepsItsGroup) {
  struct Case {
    std::string attributes;
    std::string other;  // the other-attributes text afterwards
  };
  // The source says hspace 2 and vspace 1. A value that is unchanged keeps its place; a changed
  // one is removed and added at the end, so hspace=5 vspace=1 gives vspace first. A value the
  // element no longer has is dropped, which is why an element without attributes leaves the text
  // empty. The order on the element does not matter.
  const Case cases[] = {
      {"hspace=5", "hspace=\"5\" "},
      {"hspace=5 vspace=1", "vspace=\"1\" hspace=\"5\" "},
      {"hspace=2 vspace=1", "hspace=\"2\" vspace=\"1\" "},
      {"vspace=1 hspace=2", "hspace=\"2\" vspace=\"1\" "},
      {"", ""},
      {"vspace=7", "vspace=\"7\" "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    source_ = SourceRecords();
    source_.Add(SigBegin, Construct(SigBegin, SigPicture));
    source_.Add(SigPicture, Picture(10, 10), true);
    source_.Add(SigImageHeader, Bytes{125, 16, 0, 0, 0, 0, 0, 0, 1, 0, 10, 0, 10, 0, 0, 0});
    source_.Add(SigHtmlAttributes, Attributes("hspace=\"2\" vspace=\"1\" ", "pic"));
    source_.Add(SigEnd, Construct(SigEnd, SigPicture));
    source_.Add(SigTextRun, Bytes{0x85, 0xFF, 8, 0, 1, 0, 0, 10});
    context_->itemSource = source_.Link("Body");
    Base("db.rzd");
    EXPECT_EQ(Convert("<img src='" + Address() + "' " + c.attributes + ">"), 0);
    EXPECT_EQ(Signatures(), "B99 99 7D FF7A FFFC E99");
    const RecordNode* attributes = First(SigHtmlAttributes);
    ASSERT_NE(attributes, nullptr);
    EXPECT_EQ(OtherText(attributes), c.other);
    // The name follows directly behind the other text, so it has to move when that text changes
    // length: it starts at byte 48 with 22 characters of spacing and at 26 with none.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(attributes->data) + 26 + c.other.size(), 3), "pic");
    // The record must be padded again after the change: 26 + 11 + 3 is already 40, while 26 + 22 +
    // 3 = 51 needs one more byte.
    EXPECT_EQ(attributes->length % 2, 0u);
  }
}

// Above debug level 2 the stage traces its search: where it looked, what
// it found and the size it wrote. A field the other note lacks finds
// nothing, and the item's own records are not searched in its place.
TEST_F(GraphicReuseTest, TracesFollowTheSearch) {
  source_.Add(SigPicture, Picture(10, 10), true);
  source_.Add(SigImageHeader, Bytes{125, 16, 0, 0, 0, 0, 0, 0, 1, 0, 10, 0, 10, 0, 0, 0});
  const NoteHandle other = NewNote(db_, "Memo");
  // The note is written to the database so that it can be opened by its id. It has no Body field,
  // which is the point of the second case.
  ASSERT_EQ(NoteUpdate(other, 0), 0);
  char otherUnid[kUnidTextSize] = {};
  FormatNoteUnid(other, otherUnid);
  struct Case {
    std::string src;
    std::vector<std::string> traces;
    bool copied;
  };
  // The first address is answered from the item's source records, the second from the other note.
  // The 2a in the update trace is the position of the picture that was found.
  const Case cases[] = {
      {Address(),
       {"Resolved another way", "Resolved another way #1", "Resolved another way #2", "Looking for graphic record #1",
        "Looking for graphic record #3", "Resolved another way #4 found=True",
        "Looking for graphic record #4 width=40 height=30", "Updating graphic record #2a width=40 height=30",
        "Resolved another way #7 found=True"},
       true},
      {Address(otherUnid),
       {"Resolved another way #1", "Resolved another way #3", "Looking for graphic record #1",
        "Resolved another way #4 found=False", "Resolved another way #7 found=False"},
       false},
  };
  // The debug level is global, so it is put back right after the conversion, before any check, and
  // other tests do not start to trace.
  const std::uint16_t saved = DebugLevel;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.src);
    context_->itemSource = source_.Link("Body");
    Base("db.rzd");
    // Without this, traces left by the first case could satisfy the expectations of the second.
    LogClear();
    DebugLevel = 3;
    const Status status = Convert("<img src='" + c.src + "' width=40 height=30>");
    DebugLevel = saved;
    EXPECT_EQ(status, 0);
    for (const std::string& trace : c.traces) EXPECT_TRUE(LogContains("Vorta: " + trace)) << trace;
    // A copied picture starts with its BEGIN and the picture record, while a linked image starts
    // with FF85, so the first seven characters tell them apart.
    EXPECT_EQ(Signatures().substr(0, 7) == "B99 99 ", c.copied) << Signatures();
  }
}

// Addresses that find no picture fall back to a linked image.
TEST_F(GraphicReuseTest, UnmatchedAddressesLinkTheImage) {
  // The id of the note that is being written. Its own item cannot serve as a source for itself, so
  // without source records nothing is found.
  char own[kUnidTextSize] = {};
  FormatNoteUnid(note_, own);
  source_.Add(SigPicture, Picture(10, 10), true);
  struct Case {
    const char* name;
    std::string src;
    bool withSource;
  };
  // Each address breaks one thing the search relies on: the position 2b beside the stored 2a, the
  // item name, the field part as a whole, or an X in the id.
  const Case cases[] = {
      {"the item being written, no source records", Address(own), false},
      {"another position", "/db.rzd/0/00112233445566778899AABBCCDDEEFF/Body/1.2b?OpenElement&FieldElemFormat=gif",
       true},
      {"another item", "/db.rzd/0/00112233445566778899AABBCCDDEEFF/Other/1.2a?OpenElement&FieldElemFormat=gif",
       true},
      {"no field", "/db.rzd/0/00112233445566778899AABBCCDDEEFF?OpenElement&FieldElemFormat=gif", true},
      {"not hexadecimal", "/db.rzd/0/0011223344556677889XAABBCCDDEEFF/Body/1.2c?OpenElement&FieldElemFormat=gif",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    context_->itemSource = c.withSource ? source_.Link("Body") : nullptr;
    Base("db.rzd");
    EXPECT_EQ(Convert("<img src='" + c.src + "'>"), 0);
    // Compares the common start of a linked image up to the first digit of the 95 record. The
    // records after it depend on the element and are left out.
    EXPECT_EQ(Signatures().substr(0, 18), "FF85 B99 99 FFC4 9");
  }
}


TEST_F(ImageImportTest, ImageMapRegions) {
  // A link needs no picture data, so what the cases compare comes down to the fixed records of the
  // image and the regions of its map.
  const std::string img = "<img src='http://x/a.gif' usemap='#Map1'>";
  const std::string areas =
      "<area href='http://x/1' shape=rect coords='0,0,5,5'><area href='http://x/2' shape=circle coords='5,5,3'>"
      "<area href='http://x/3' shape=rect coords='1,1,2,2'>";
  // One map group: the first region begins it, the last one ends it.
  const std::string regions =
      "BFFF4 FFF4 BFFF5 FFF5 FFF6 EFFF5 BFFF5 FFF5 FFF6 EFFF5 BFFF5 FFF5 FFF6 EFFF5 EFFF4";
  const std::string picture = "FF85 B99 99 FFC4 95 FF7A FFFC E99";
  struct Case {
    const char* name;
    std::string html;
    std::string records;
  };
  // The map name is compared without regard to case, so #Map1 finds map1, but over its full
  // length, so #Map does not find Map1. A usemap without the # names no map. Text or other
  // elements among the areas neither end the map early nor add regions.
  const Case cases[] = {
      {"three areas", img + "<map name=map1>" + areas + "</map>", picture + " " + regions},
      {"last area before text", img + "<map name=Map1>" + areas + " text</map>", picture + " " + regions},
      {"areas among other elements", img + "<map name=Map1><b>x</b>" + areas + "</map>", picture + " " + regions},
      {"usemap without #", "<img src='http://x/a.gif' usemap='Map1'><map name=Map1>" + areas + "</map>", picture},
      {"no such map", "<img src='http://x/a.gif' usemap='#Map2'><map name=Map1>" + areas + "</map>", picture},
      {"a longer name only", "<img src='http://x/a.gif' usemap='#Map'><map name=Map1>" + areas + "</map>", picture},
      {"map deeper in the page", img + "<div><p><map name=Map1>" + areas + "</map></p></div>",
       picture + " " + regions},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Convert(c.html), 0);
    EXPECT_EQ(Signatures(), c.records);
  }
}

// A map of thousands of areas: every region is written into the one map.
TEST_F(ImageImportTest, LargeImageMap) {
  std::string html = "<img src='http://x/a.gif' usemap='#big'><map name=big>";
  // Large enough that a group begun or ended per area, or a limit on the number of regions, would
  // show in the counts below.
  constexpr int kAreas = 3000;
  for (int i = 0; i < kAreas; ++i)
    html += "<area href='http://x/" + std::to_string(i) + "' shape=rect coords='0,0," + std::to_string(i) + ",5'>";
  html += "</map>";
  EXPECT_EQ(Convert(html), 0);
  const std::string sigs = Signatures();
  std::size_t regions = 0;
  // Counts region starts by searching on from just behind the last hit. The E and plain FFF5 words
  // do not match, as the B is part of the pattern.
  for (std::size_t at = sigs.find("BFFF5"); at != std::string::npos; at = sigs.find("BFFF5", at + 1)) ++regions;
  EXPECT_EQ(regions, static_cast<std::size_t>(kAreas));
  // The first and the last map start are at the same place, so there is no second one.
  EXPECT_EQ(sigs.find("BFFF4"), sigs.rfind("BFFF4"));
}


// The profile call of another note's picture looks the profile document up
// and never makes one.
TEST_F(ImageImportTest, ProfileLookupMakesNothing) {
  // Counts the notes in the database with a scan. The callback captures nothing because it is
  // passed as a plain function, so the counter travels through the void pointer.
  const auto documents = [&] {
    int n = 0;
    DbScanNotes(db_, 1, [](NoteId, const OriginatorId&, std::uint16_t, void* count) -> Status {
      ++*static_cast<int*>(count);
      return 0;
    }, &n);
    return n;
  };
  const int before = documents();
  EXPECT_EQ(ProfileNoteLookup(db_, "abc"), 1028);
  // An empty profile name is answered as not found, like an unknown one.
  EXPECT_EQ(ProfileNoteLookup(db_, ""), 1028);
  EXPECT_EQ(documents(), before);
  NoteHandle profile = NewNote(db_, "Profile");
  // Stored in capitals and looked up in small letters, so the second lookup also shows that case
  // is ignored.
  ItemSetText(profile, "$ProfileName", "ABC");
  Save(profile);
  EXPECT_EQ(ProfileNoteLookup(db_, "abc"), 0);
  // The one additional note is the profile saved above; the lookups, found or not, have added
  // nothing.
  EXPECT_EQ(documents(), before + 1);
}

}  // namespace
}  // namespace vorta
