/*
 * Stores pictures as named resource notes and checks that the same bytes come back as a file, a
 * digest, base64 text and an archive entry. PictureRecords builds a record chain by hand,
 * CreateImageResourceNote turns it into a note in the fixture's database, and the readers then
 * find that note by name, through db_ or through the path "test.rzd". Lookup and ImageDataItems go
 * around the readers and look at the note itself, so a fault in writing can be told from one in
 * reading. The archive test saves a file resource as well and needs the unzip command on the
 * machine.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/attach/md5.h"
#include "files/codecs/base64.h"
#include "files/zip/zipstor.h"
#include "foundation/base/le_bytes.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/store/lookup/design.h"
#include "richtext/item/connect/rtitem_text.h"
#include "richtext/item/design/file_resource.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/services/image_resource_io.h"
#include "richtext/item/services/resource_zip.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/para/image_resource_note.h"
#include "tests/richtext/chunk/chunk_fixture.h"
#include "tests/richtext/records/chain_builder.h"
#include "tests/support/pictures.h"
#include "tests/support/run_command.h"

namespace vorta {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Picture records in memory form: picture (with a displayed size), image
// header, segments of at most `piece` bytes, the last of odd length.
void PictureRecords(testing::ChainBuilder* chain, const Bytes& image, std::uint16_t type, std::size_t piece) {
  Bytes picture(32, 0);
  PutU16(picture.data(), 0, SigPicture);
  PutU32(picture.data(), 4, 32);
  // The displayed size is a made-up 640 by 480 that matches none of the drawn pictures. Being
  // nonzero, it lets the first test see that storing clears it.
  PutU16(picture.data(), 8, 640);
  PutU16(picture.data(), 10, 480);
  PutU16(picture.data(), 24, 1);
  picture[26] = 2;
  chain->Add(SigPicture, picture);
  Bytes header(32, 0);
  PutU16(header.data(), 0, SigImageHeader);
  PutU32(header.data(), 4, 32);
  PutU16(header.data(), 8, type);
  // This total counts picture bytes only. The pad bytes added to odd segments below are not part
  // of it.
  PutU32(header.data(), 16, static_cast<std::uint32_t>(image.size()));
  chain->Add(SigImageHeader, header);
  // An empty image adds no segment at all. A piece of 0 would never advance `at`, so callers must
  // pass a positive size.
  for (std::size_t at = 0; at < image.size(); at += piece) {
    const std::size_t n = std::min(piece, image.size() - at);
    // Twelve header bytes, the data, and one zero byte when the data length is odd. With n = 10239
    // the record takes 12 + 10239 + 1 = 10252 bytes.
    Bytes seg(12 + n + (n & 1), 0);
    PutU16(seg.data(), 0, SigImageSegment);
    PutU32(seg.data(), 4, static_cast<std::uint32_t>(seg.size()));
    PutU16(seg.data(), 8, static_cast<std::uint16_t>(n));
    // Offset 8 holds the true length and offset 10 the padded one, 10239 and 10240 in the example.
    // Both are 16-bit, so n may be at most 65534: 65535 would pad to 65536 and be stored as 0.
    PutU16(seg.data(), 10, static_cast<std::uint16_t>(n + (n & 1)));
    std::memcpy(seg.data() + 12, image.data() + at, n);
    chain->Add(SigImageSegment, seg);
  }
}

class ImageResourceTest : public testing::ChunkTest {
 protected:
  // Returns the raw values in item order, the two-byte type word still in front. That is why the
  // callers find the first record's signature at offset 2.
  std::vector<Bytes> ImageDataItems(NoteId id) {
    NoteHandle note = 0;
    EXPECT_EQ(NoteOpen(db_, id, 0, &note), 0);
    std::vector<Bytes> out;
    BlockId item, value;
    std::uint16_t type = 0;
    std::uint32_t length = 0;
    Status s = ItemInfo(note, "$ImageData", 10, &item, &type, &value, &length);
    while (s == 0) {
      const auto* p = static_cast<const std::uint8_t*>(ValueLock(value));
      // The bytes are copied while the value is locked, since the pointer must not be used after
      // ValueUnlock.
      out.emplace_back(p, p + length);
      ValueUnlock(value);
      s = ItemInfoNext(note, item, "$ImageData", 10, &item, &type, &value, &length);
    }
    NoteClose(note);
    return out;
  }
  NoteId Lookup(const char* name) {
    // A failed lookup becomes id 0, which the tests treat as "no such resource".
    NoteId id = 0;
    return DesignLookup(db_, name, 4, "+i", &id) == 0 ? id : 0;
  }
  static Bytes ReadFile(const std::string& path) {
    // A file that cannot be opened gives an empty result, so a comparison with picture bytes then
    // fails.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(ImageResourceTest, StoredPicturesComeBackWhole) {
  const Bytes gif = test_support::DrawPicture(test_support::PictureKind::Gif87, 400, 300).bytes;
  ASSERT_GT(gif.size(), 60000u);  // more than one "$ImageData" item
  testing::ChainBuilder chain;
  // The odd piece size gives each full segment a pad byte. More than 60,000 bytes make at least
  // six segments, so a reader that kept the padding would return a longer, shifted picture.
  PictureRecords(&chain, gif, 1, 10239);
  ASSERT_EQ(CreateImageResourceNote("logo.gif", chain.parsed()->firstRecord, db_, false), 0);
  const NoteId id = Lookup("logo.gif");
  ASSERT_NE(id, 0u);
  const std::vector<Bytes> items = ImageDataItems(id);
  ASSERT_GE(items.size(), 2u);
  for (const Bytes& v : items) {
    // The limit applies to the record bytes, and the type word adds the 2.
    EXPECT_LE(v.size(), 2u + kImageDataItemMax);
    EXPECT_EQ(GetU16(v.data(), 0), 1);  // composite
  }
  // The stored picture has lost its displayed size and resize flag.
  EXPECT_EQ(GetU16(items[0].data(), 2), SigPicture);
  EXPECT_EQ(GetU16(items[0].data(), 8), 0);
  EXPECT_EQ(GetU16(items[0].data(), 10), 0);
  // The second item starts with a segment record (stored long form).
  EXPECT_EQ(GetU16(items[1].data(), 2), SigImageSegment);

  // Written back, encoded and digested from the resource.
  const std::string out = dir_ + "/back.gif";
  ASSERT_EQ(SaveImageResourceToFile(session(), "", "test.rzd", "logo.gif", out.c_str()), 0);
  EXPECT_EQ(ReadFile(out), gif);
  EXPECT_TRUE(test_support::ToolAccepts(test_support::PictureKind::Gif87, out));
  EXPECT_EQ(SaveImageResourceToFile(session(), "", "test.rzd", "none.gif", out.c_str()), 1028);
  // The file written above stands where this path needs a directory, so it cannot be created. The
  // status is the same 1028 as for a missing resource.
  EXPECT_EQ(SaveImageResourceToFile(session(), "", "test.rzd", "logo.gif", (out + "/dir/x").c_str()), 1028);

  char digest[kMd5TextSize] = {};
  char expected[kMd5TextSize] = {};
  ASSERT_EQ(Md5OfImageResource(session(), db_, "logo.gif", digest), 0);
  // The expected digest is taken from the original picture, so hashing a pad byte or a record
  // header would show up here.
  ASSERT_EQ(Md5Digest(gif.data(), static_cast<std::uint32_t>(gif.size()), expected), 0);
  EXPECT_STREQ(digest, expected);
  EXPECT_EQ(Md5OfImageResource(session(), db_, "none.gif", digest) != 0, true);

  const auto n = static_cast<std::uint32_t>(gif.size());
  // One extra character leaves room for a terminator. The resize then cuts the string to the count
  // Base64Encode returns, so `text` holds encoded characters only.
  std::string text(Base64EncodedLength(n, 0, 1) + 1, '\0');
  text.resize(Base64Encode(text.data(), static_cast<std::uint32_t>(text.size()), gif.data(), n, nullptr, 0, 1));
  EXPECT_EQ(ImageResourceBase64Length(session(), db_, "logo.gif", 0, 1), text.size());
  std::uint32_t size = 0;
  // Starting at 7 proves that the call writes the flag itself. More than 60,000 bytes encode to
  // more than 80,000 characters, which is over the bound named below.
  std::uint32_t heap = 7;
  char* b64 = ImageResourceToBase64(session(), db_, "logo.gif", nullptr, &size, &heap, "CUSTOM,", 0, 1);
  ASSERT_NE(b64, nullptr);
  EXPECT_EQ(heap, 1u);  // well above 64,894 characters
  EXPECT_EQ(std::string(b64), "CUSTOM," + text);
  // The reported size leaves out the seven characters of the "CUSTOM," prefix, although the
  // returned string includes them.
  EXPECT_EQ(size, text.size());
  std::free(b64);
  b64 = ImageResourceToBase64(session(), db_, "logo.gif", nullptr, &size, nullptr, "", 0, 1);
  ASSERT_NE(b64, nullptr);
  EXPECT_EQ(std::string(b64), text);
  // The way to release the text differs between the two calls: the one reported with heap 1 goes
  // to std::free, the one asked for with a null heap pointer goes to KeldoFree.
  KeldoFree(session(), __LINE__, "test", b64);
  EXPECT_EQ(ImageResourceToBase64(session(), db_, "none.gif", nullptr, &size, nullptr, "", 0, 1), nullptr);
}

TEST_F(ImageResourceTest, ReplacingAndRefusing) {
  const Bytes first = test_support::DrawPicture(test_support::PictureKind::Png, 20, 20).bytes;
  const Bytes second = test_support::DrawPicture(test_support::PictureKind::Png, 30, 10).bytes;
  testing::ChainBuilder a, b;
  PictureRecords(&a, first, 3, 10240);
  PictureRecords(&b, second, 3, 10240);
  ASSERT_EQ(CreateImageResourceNote("p.png", a.parsed()->firstRecord, db_, false), 0);
  const NoteId id = Lookup("p.png");
  // Without the replace flag nothing changes.
  ASSERT_EQ(CreateImageResourceNote("p.png", b.parsed()->firstRecord, db_, false), 0);
  // The call above still returned 0, so the status alone does not tell a caller that the old
  // picture was kept.
  EXPECT_EQ(Lookup("p.png"), id);
  // Records that are not a picture: 1028, and the old resource stays.
  EXPECT_EQ(CreateImageResourceNote("p.png", b.parsed()->firstRecord->next, db_, true), 1028);
  EXPECT_EQ(Lookup("p.png"), id);
  // Replaced: the new picture, one resource of the name.
  ASSERT_EQ(CreateImageResourceNote("p.png", b.parsed()->firstRecord, db_, true), 0);
  // Replacing makes a new note with a new id, so an id kept from before no longer opens, as the
  // last check shows.
  EXPECT_NE(Lookup("p.png"), id);
  const std::string out = dir_ + "/p.png";
  ASSERT_EQ(SaveImageResourceToFile(session(), "", "test.rzd", "p.png", out.c_str()), 0);
  EXPECT_EQ(ReadFile(out), second);
  EXPECT_TRUE(test_support::ToolAccepts(test_support::PictureKind::Png, out));
  NoteHandle old = 0;
  EXPECT_NE(NoteOpen(db_, id, 0, &old), 0);
}

// Entries of an archive written through the zip library, read back by unzip.
std::string UnzipEntry(const std::string& archive, const std::string& entry) {
  // The -p switch writes just the entry's bytes to standard output, so they can be compared
  // directly. The single quotes keep the shell from splitting the names, which therefore must not
  // contain a quote themselves.
  return test_support::CommandOutput("unzip -p '" + archive + "' '" + entry + "'");
}

TEST_F(ImageResourceTest, ResourcesBecomeArchiveEntries) {
  // A picture over several "$ImageData" items in odd-sized segments.
  const Bytes gif = test_support::DrawPicture(test_support::PictureKind::Gif87, 400, 300).bytes;
  testing::ChainBuilder chain;
  PictureRecords(&chain, gif, 1, 10239);
  ASSERT_EQ(CreateImageResourceNote("logo.gif", chain.parsed()->firstRecord, db_, false), 0);
  // A file resource of three segments, stored by the item layer's writer.
  std::string css;
  // The running number makes the lines differ, so segments that were swapped or repeated would
  // change the text.
  for (int i = 0; css.size() < 25000; ++i) css += "p.c" + std::to_string(i) + " { margin: 0 }\n";
  NoteHandle note = NewNote();
  ASSERT_EQ(NoteSetClass(note, note_class::kForm), 0);
  ASSERT_EQ(ItemSetText(note, "$TITLE", "site.css"), 0);
  ASSERT_EQ(ItemSetText(note, "$Flags", "g"), 0);
  KeldoRTItem* writer = NewItem(note);
  // StoreFileResourceText takes no field name as an argument. The writer item carries it, so it
  // has to be set before the call.
  SetItemText(writer->fieldName, "$FileData");
  ASSERT_EQ(StoreFileResourceText(writer, "css", css.data(), static_cast<std::uint32_t>(css.size())), 0);
  writer->Destroy(1);
  // ZipAddFileResource gets a database path and a resource name, not this handle, so the note must
  // be saved before it can be found.
  ASSERT_EQ(NoteUpdate(note, 0), 0);

  ZipStorage* zip = ZipStorageCtor(new (std::nothrow) ZipStorage, session());
  ASSERT_EQ(ZipExportOpen(zip, 0, nullptr), 0);
  EXPECT_EQ(ZipAddImageResource(session(), zip, "images/logo.gif", "", "test.rzd", "logo.gif"), 0);
  EXPECT_EQ(ZipAddFileResource(session(), zip, "styles/site.css", "", "test.rzd", "site.css"), 0);
  // Missing resources, and a resource of the other kind, add nothing.
  const struct {
    bool image;
    const char* name;
  } missing[] = {{true, "none.gif"}, {false, "none.css"}, {true, "site.css"}, {false, "logo.gif"}};
  // The last two rows name resources that do exist, so only their kind can refuse them. The
  // failing calls share the entry name "x", which lets one look at the finished archive cover
  // them.
  for (const auto& m : missing) {
    const ZipStatus s = m.image ? ZipAddImageResource(session(), zip, "x", "", "test.rzd", m.name)
                                : ZipAddFileResource(session(), zip, "x", "", "test.rzd", m.name);
    EXPECT_EQ(s, 1028) << m.name;
  }
  EXPECT_EQ(ZipAddImageResource(session(), zip, "x", "", "nowhere.rzd", "logo.gif"), 1028);
  // The entries go in between open and close, and the archive is closed before it is saved to
  // disk.
  ASSERT_EQ(ZipExportClose(zip), 0);
  const std::string archive = dir_ + "/resources.zip";
  ASSERT_EQ(ZipExportSave(zip, archive.c_str()), 0);
  ZipStorageDeletingDtor(zip, 1);

  // The -t switch makes unzip check the stored checksums, apart from the byte comparisons that
  // follow.
  ASSERT_EQ(std::system(("unzip -tq '" + archive + "' >/dev/null 2>&1").c_str()), 0);
  EXPECT_EQ(UnzipEntry(archive, "images/logo.gif"), std::string(gif.begin(), gif.end()));
  EXPECT_EQ(UnzipEntry(archive, "styles/site.css"), css);
  EXPECT_EQ(UnzipEntry(archive, "x"), "");
}

}  // namespace
}  // namespace vorta
