/*
 * Renders pages from hand-built record chains that hold pictures and checks the img, map and area
 * tags that come out, along with the files and image resources some modes leave behind. Each test
 * gets a temporary store with its own database. Page renders a chain for an item of that database,
 * and Parse runs the result through a strict Python parser whose lines come back as fields. The
 * drawn pictures keep their bytes, so output can be compared with input, and libgd reads written
 * files independently. In every test Prepare has to run before the context is changed, and the
 * changes have to be made before Render.
 */
#include <gd.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/core/db.h"
#include "platform/store/lookup/design.h"
#include "render/images/graphic.h"
#include "render/images/picture_group.h"
#include "richtext/item/services/image_resource_io.h"
#include "richtext/records/chain/core/item_state.h"
#include "tests/render/picture_records.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_store.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;
using test_support::DrawPicture;
using test_support::Picture;
using test_support::PictureKind;
using test_support::PictureType;

// Parses strictly and prints one line per img: its src (a data: source is
// decoded into argv[2] + N and that file named instead), width and height;
// and one line per map and area.
constexpr char kPictures[] = R"(import sys, base64, html5lib
data = open(sys.argv[1], 'rb').read().decode('latin-1')
doc = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False).parse(data)
n = 0
for e in doc.iter():
    if e.tag == 'img':
        src = e.get('src', '')
        if src.startswith('data:'):
            n += 1
            name = sys.argv[2] + str(n) + '.' + src[11:src.index(';')]
            open(name, 'wb').write(base64.b64decode(src.split(',', 1)[1], validate=True))
            src = 'DATA ' + name
        print('img', src, e.get('width', '-'), e.get('height', '-'), e.get('usemap', '-'), sep='\t')
    elif e.tag == 'map':
        print('map', e.get('name'), sep='\t')
    elif e.tag == 'area':
        print('area', *[k + '=' + v for k, v in sorted(e.attrib.items())], sep='\t')
)";

// Turns the script's output into one list of fields for each line. A last line without a newline
// still counts, and an empty line gives a single empty field.
std::vector<std::vector<std::string>> Lines(const std::string& text) {
  std::vector<std::vector<std::string>> out;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::vector<std::string> fields;
    std::size_t f = at;
    // The test is <= and not <, so a tab at the end of a line still yields its empty last field.
    while (f <= end) {
      std::size_t tab = text.find('\t', f);
      // A tab beyond the end belongs to a later line, so the field stops at the newline instead.
      if (tab == std::string::npos || tab > end) tab = end;
      fields.push_back(text.substr(f, tab - f));
      f = tab + 1;
    }
    out.push_back(fields);
    at = end + 1;
  }
  return out;
}

// Keeps a drawn picture together with the graphic record that stands for it, so a test can compare
// the rendered result with the exact bytes and size.
struct Fixture {
  Picture picture;
  RecordNode* graphic;
};

class GraphicTest : public RenderFixture {
 protected:
  // The base fixture comes first, then the store and the database. The item is tied to the
  // database and to the field name Body, both of which turn up in the expected addresses. The
  // image directory is only named here, not created.
  void SetUp() override {
    RenderFixture::SetUp();
    store_ = test_support::OpenTempStore("render-img");
    ASSERT_FALSE(store_.empty());
    ASSERT_EQ(DbCreate("pictures.rzd"), 0);
    ASSERT_EQ(DbOpen("pictures.rzd", &db_), 0);
    item_.fieldName = itemName_;
    item_.dbHandle = db_;
    images_ = store_ + "/images";
  }
  // Undoes SetUp in reverse: the base fixture first, the store last.
  void TearDown() override {
    RenderFixture::TearDown();
    test_support::CloseTempStore(store_);
  }

  // The item is set after Prepare and before anything is written, since picture addresses are
  // built from it. The same records can be rendered again with other options, as the server and
  // resource test does.
  std::string Page(const std::string& options, RecordList& records) {
    Prepare(options, "HTML", 8 << 20);
    context_->run.renderItem = &item_;
    WriteHead(kHtmlHead);
    EXPECT_EQ(Render(records), 0);
    return Pending();
  }
  // The img, map and area lines of a strictly parsed page.
  std::vector<std::vector<std::string>> Parse(const std::string& html) {
    const std::string path = TempPath("pictures.html");
    WriteFile(path, html);
    std::string out;
    // A parse error makes the script exit with a failure, so each call also checks that the page
    // is strict HTML. Decoded data sources are numbered from 1, as in data1.gif, so a later call
    // overwrites the files of an earlier one; read them before parsing again.
    EXPECT_EQ(Python(kPictures, path + " " + TempPath("data"), &out), 0) << out << "\n" << html.substr(0, 3000);
    return Lines(out);
  }
  // A text run between pictures ends each picture's group.
  std::vector<Fixture> AddFixtures(RecordList& r) {
    // Five kinds in two sizes make ten pictures. Their order is the order of the img lines, which
    // lets the tests match the two lists by index.
    std::vector<Fixture> out;
    for (PictureKind kind : {PictureKind::Gif87, PictureKind::Gif89, PictureKind::Jpeg, PictureKind::JpegProgressive,
                             PictureKind::Png})
      for (const auto& [w, h] : {std::pair{40, 30}, std::pair{230, 170}}) {
        Picture p = DrawPicture(kind, w, h);
        RecordNode* g = AddGraphic(r);
        AddImage(r, PictureType(kind), static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h), p.bytes);
        r.text("x");
        // The picture is moved away last, because AddImage still reads its bytes above.
        out.push_back({std::move(p), g});
      }
    return out;
  }

  std::string store_, images_;
  DbHandle db_ = 0;
  char itemName_[8] = "Body";
  ItemBase item_;
};

// libgd's reading of a file: its size, or -1 when it cannot open it.
std::pair<int, int> GdSize(const std::string& path) {
  // libgd picks the decoder by the file name's extension, so a picture saved under the wrong one
  // reads as -1 too.
  gdImagePtr im = gdImageCreateFromFile(path.c_str());
  if (im == nullptr) return {-1, -1};
  const std::pair<int, int> size{gdImageSX(im), gdImageSY(im)};
  gdImageDestroy(im);
  return size;
}

TEST_F(GraphicTest, DataSourcesDecodeToThePictures) {
  // Each limit with the largest picture it inlines; a limit above 65,406
  // is still a limit.
  for (const auto& [options, limit] : {std::pair{"DataImages=Max", ~std::size_t{0}},
                                       std::pair{"DataImages=70000", std::size_t{70000}},
                                       std::pair{"DataImages=Yes", std::size_t{8192}}}) {
    RecordList r;
    const std::vector<Fixture> fixtures = AddFixtures(r);
    // The text after each picture keeps the groups apart, so there is one line for each fixture
    // and index i means the same in both lists.
    const auto lines = Parse(Page(options, r));
    ASSERT_EQ(lines.size(), fixtures.size()) << options;
    for (std::size_t i = 0; i < fixtures.size(); ++i) {
      const Picture& p = fixtures[i].picture;
      // A picture of exactly the limit's size is still inlined.
      const bool inline_ = p.bytes.size() <= limit;
      const std::string& src = lines[i][1];
      // Checked in both directions: a picture over the limit must keep an ordinary address.
      ASSERT_EQ(src.rfind("DATA ", 0) == 0, inline_) << options << " " << i << " " << src;
      EXPECT_EQ(lines[i][2], std::to_string(p.width));
      EXPECT_EQ(lines[i][3], std::to_string(p.height));
      if (!inline_) continue;
      const std::string file = src.substr(5);
      // The bytes must match exactly, so drawing the picture anew in the same format would not
      // pass.
      EXPECT_EQ(ReadFile(file), std::string(p.bytes.begin(), p.bytes.end())) << i;
      EXPECT_EQ(GdSize(file), (std::pair{p.width, p.height})) << i;
    }
  }
}

TEST_F(GraphicTest, DiskModeWritesEveryNamedFile) {
  // The empty entry stands for the default names; the others each add one naming option to the
  // same page.
  for (const std::string naming : {"", " ImageMD5AsName=Yes", " ImageUNIDAsPrefix=Yes", " ImageUNIDAsFolder=Yes"}) {
    RecordList r;
    const std::vector<Fixture> fixtures = AddFixtures(r);
    const auto lines = Parse(Page("ImageHandling=DISK ImageDirectory=" + images_ + naming, r));
    ASSERT_EQ(lines.size(), fixtures.size()) << naming;
    for (std::size_t i = 0; i < fixtures.size(); ++i) {
      const std::string& src = lines[i][1];
      EXPECT_EQ(src.find(".."), std::string::npos) << src;
      const std::string file = images_ + "/" + src;
      const Picture& p = fixtures[i].picture;
      // Two pictures given the same name would show up here, since the second would have replaced
      // the first one's bytes.
      EXPECT_EQ(ReadFile(file), std::string(p.bytes.begin(), p.bytes.end())) << naming << " " << src;
    }
    // Cleared after each round, so that a file left by one naming can't make the next one pass.
    fs::remove_all(images_);
  }
}

TEST_F(GraphicTest, ServerAndResourceSources) {
  RecordList r;
  const std::vector<Fixture> fixtures = AddFixtures(r);
  auto lines = Parse(Page("", r));
  ASSERT_EQ(lines.size(), fixtures.size());
  for (const auto& l : lines)
    EXPECT_EQ(l[1].rfind("/pictures.rzd/0/00000000000000000000000000000000/Body/0.", 0), 0u) << l[1];

  // The second rendering uses the same records, now with the pictures stored as image resources in
  // the database.
  lines = Parse(Page("ImageHandling=RESOURCE", r));
  ASSERT_EQ(lines.size(), fixtures.size());
  for (std::size_t i = 0; i < fixtures.size(); ++i) {
    const std::string& src = lines[i][1];
    ASSERT_EQ(src.rfind("00000000000000000000000000000000_Body_0_", 0), 0u) << src;
    // The resource is stored under the bare name; the part from the question mark on belongs to
    // the address only.
    const std::string name = src.substr(0, src.find('?'));
    NoteId id = 0;
    // A result of 0 means that the name was found, so the rendering did add the resource.
    EXPECT_EQ(DesignLookup(db_, name, 4, "+i", &id), 0) << name;
  }
}

// One picture group; the img tag of its page.
std::string ImgTag(const std::string& html) {
  // Takes the first img tag up to and including its closing bracket, or an empty string if there
  // is none. The first > ends the tag, so the expected attribute values must hold it only in
  // escaped form.
  const std::size_t at = html.find("<img");
  return at == std::string::npos ? "" : html.substr(at, html.find('>', at) + 1 - at);
}

TEST_F(GraphicTest, TagAttributes) {
  struct Case {
    const char* options;
    std::function<void(RecordList&)> build;
    const char* tag;
  };
  // The lambdas below capture this by reference, so it has to be declared before the table and
  // live as long.
  const std::vector<std::uint8_t> gif = DrawPicture(PictureKind::Gif89, 4, 4).bytes;
  const Case cases[] = {
      {"",
       [&](RecordList& r) {
         // The size is in twentieths of a point, 1440 to the inch: 1440 by 720 gives 1.0 by 0.5
         // inches in the style and 96 by 48 pixels in the attributes.
         AddGraphic(r, 1440, 720, 1);
         AddImage(r, 1, 0, 0, gif);
       },
       "<img src=\"/pictures.rzd/0/00000000000000000000000000000000/Body/0.28?OpenElement&amp;FieldElemFormat=gif\""
       " height=\"48\" width=\"96\" style=\"height:0.5in;width:1.0in;border:none;\">"},
      {"",
       [&](RecordList& r) {
         // With the second flag the same fields are pixels, so 30 and 20 are written as they are.
         AddGraphic(r, 30, 20, 1, 1);
         AddImage(r, 1, 4, 4, gif);
       },
       "<img src=\"/pictures.rzd/0/00000000000000000000000000000000/Body/0.28?OpenElement&amp;FieldElemFormat=gif\""
       " height=\"20\" width=\"30\" style=\"height:20px;width:30px;border:none;\">"},
      {"DataImages=Max",
       [&](RecordList& r) {
         // Neither the graphic nor the image has a size, so the style falls back to 100 pixels
         // each way. With no bytes to encode, the server address is used although DataImages asks
         // for inline data.
         AddGraphic(r);
         AddImage(r, 1, 0, 0, {});
       },
       "<img src=\"/pictures.rzd/0/00000000000000000000000000000000/Body/0.28?OpenElement&amp;FieldElemFormat=gif\""
       " style=\"border:none;height:100px;width:100px;\">"},
      // A header claiming far more than its segments hold is never encoded.
      {"DataImages=Max",
       [&](RecordList& r) {
         AddGraphic(r);
         // The header is changed after the segments have been added, so the two disagree. The tag
         // then names the server address and keeps the size of 4 by 4.
         RecordNode* header = AddImage(r, 1, 4, 4, gif);
         header->data[16] = 0;
         header->data[19] = 0x50;
       },
       "<img src=\"/pictures.rzd/0/00000000000000000000000000000000/Body/0.28?OpenElement&amp;FieldElemFormat=gif\""
       " height=\"4\" width=\"4\" style=\"border:none;\">"},
      {"StandardFontTags=Yes",
       [&](RecordList& r) {
         AddGraphic(r);
         // The first part needs its length given, because it holds zero bytes that would end a
         // plain literal. The word 7 is the length of the file name, whose quote must come out
         // escaped.
         r.add(0xFFC4, std::string("\x04\0\0\0\0\0", 6) + RecordList::Word(7) + std::string(12, '\0') + "a\"b.gif");
       },
       "<img src=\"a&quot;b.gif\" border=\"0\" height=\"100\" width=\"100\">"},
      {"BlankAltString=none AutoQuoteHTMLParams=Yes",
       [&](RecordList& r) {
         // Here several sources compete. The width of 100 from the attributes replaces the image's
         // 5 while the height stays 6, the alternate text equals the BlankAltString value and
         // becomes empty, and the unquoted title is quoted and escaped.
         AddGraphic(r);
         AddImage(r, 3, 5, 6, gif);
         AddAltText(r, "none");
         AddAttributes(r, {"", "", "", "", "width=100 title=a<b", ""});
         r.addShort(224, RecordList::Word(1));
       },
       "<img src=\"/pictures.rzd/0/00000000000000000000000000000000/Body/0.28?OpenElement&amp;FieldElemFormat=png\""
       " width=\"100\" height=\"6\" alt=\"\" title=\"a&lt;b\" align='left' style=\"border:none;\">"},
      {"AutoQuoteHTMLParams=Yes",
       [&](RecordList& r) {
         // There is no image record, so the address comes from the attributes. They give a height
         // but no width, and only the width falls back to 100 pixels.
         AddGraphic(r);
         AddAttributes(r, {"p1", "", "", "", "src=x.png height=5", ""});
         r.addShort(223, RecordList::Word(2));
       },
       "<img src=\"x.png\" height=\"5\" id=\"p1\"  align='top' style=\"border:none;width:100px;\">"},
  };
  for (const Case& k : cases) {
    RecordList r;
    k.build(r);
    // The picture's group has to be ended by a record of another kind.
    r.text("x");
    const std::string html = Page(k.options, r);
    EXPECT_EQ(ImgTag(html), k.tag) << k.options;
    Check(html);
  }
}

TEST_F(GraphicTest, PicturesWithoutASourceLeaveNoTag) {
  struct Case {
    const char* options;
    bool textAfter;
  };
  // The disk and resource modes have no image data to store. In the last case the graphic is also
  // the final record, so there is nothing after it to look at.
  for (const Case& k : {Case{"ImageHandling=DISK", true}, Case{"ImageHandling=RESOURCE", true}, Case{"", false}}) {
    RecordList r;
    r.text("a");
    AddGraphic(r);
    if (k.textAfter) r.text("b");
    const std::string html = Page(k.options, r);
    EXPECT_EQ(html.find("<img"), std::string::npos) << k.options << html;
    Check(html);
  }
}

TEST_F(GraphicTest, IgnoreAndSuppressMoveTheCursor) {
  struct Case {
    const char* options;
    bool image;             // header and segment after the picture
    std::uint16_t stopper;  // 0: the chain ends after the picture
    int expected;           // records after the picture where the cursor ends
  };
  const Case cases[] = {
      {"ImageHandling=IGNORE", true, 0xA4, 0},
      {"SuppressImages=Yes", true, 0xA4, 2},  // before the cell
      {"SuppressImages=Yes", true, 0xDE, 2},  // before the END
      {"SuppressImages=Yes", true, 0, 2},     // the last record, not back again
      {"SuppressImages=Yes", false, 0, 0},
  };
  for (const Case& k : cases) {
    RecordList r;
    r.text("a");
    RecordNode* g = AddGraphic(r);
    // Adds two records, a header and one segment, which is where the 2 in the table comes from.
    if (k.image) AddImage(r, 1, 1, 1, std::vector<std::uint8_t>(20, 1));
    if (k.stopper != 0) r.add(k.stopper, RecordList::Word(0));
    Prepare(k.options);
    // The handler is called directly with the cursor on the graphic, without a head or a loop
    // around it, so the cursor it leaves can be seen.
    context_->run.currentRecord = g;
    EXPECT_EQ(ProcessXMLGraphic(context_.get(), 0, 1), 0);
    const RecordNode* expected = g;
    // Walks the chain from the graphic. Two steps reach the segment, so the cursor rests on the
    // last record of the picture and the stopper is still to be handled by the loop.
    for (int i = 0; i < k.expected; ++i) expected = expected->next;
    EXPECT_EQ(context_->run.currentRecord, expected) << k.options << " " << k.stopper;
    EXPECT_EQ(Pending(), "");
    // The loop goes on past the picture.
    EXPECT_EQ(Page(k.options, r).find("<img"), std::string::npos);
  }
}

TEST_F(GraphicTest, HostileNamesStayInTheImageDirectory) {
  const std::vector<std::uint8_t> gif = DrawPicture(PictureKind::Gif87, 3, 3).bytes;
  // The length of 3 keeps the zero byte inside the name. The name of 600 letters is longer than
  // common file systems allow.
  for (const std::string& name : {std::string("..\\..\\x"), std::string("/x"), std::string("a:b"), std::string("a\0b", 3),
                                 std::string("../../../etc"), std::string(600, 'n')}) {
    for (const char* mode : {"DISK", "RESOURCE"}) {
      RecordList r;
      AddGraphic(r);
      AddImage(r, 1, 3, 3, gif);
      AddAttributes(r, {"", "", "", "", "", name});
      r.text("x");
      // The lines are not needed here; the call still checks that the names leave the page strict
      // HTML.
      Parse(Page(std::string("ImageHandling=") + mode + " ImageUseName=Yes ImageDirectory=" + images_, r));
    }
  }
  std::vector<std::string> outside;
  for (const auto& e : fs::recursive_directory_iterator(store_)) {
    const std::string p = e.path().string();
    // Any file that is neither below the image directory nor part of the database counts as
    // outside.
    if (e.is_regular_file() && p.rfind(images_ + "/", 0) != 0 && p.find("pictures.rzd") == std::string::npos) outside.push_back(p);
    if (e.is_regular_file() && p.rfind(images_ + "/", 0) == 0) {
      // The parent must be the image directory itself, so a slash in a name may not create a
      // folder either.
      EXPECT_EQ(e.path().parent_path().string(), images_) << p;
    }
  }
  // The message is evaluated only on failure, so front() is never called on an empty list.
  EXPECT_TRUE(outside.empty()) << outside.front();
}


// Builds a map record of 32 bytes with the name's length at offset 4, followed by the name. An
// empty name is allowed; the renderer then makes one up.
RecordNode* AddMap(RecordList& r, const std::string& name) {
  std::string b(32, '\0');
  PutWord(b, 4, static_cast<std::uint16_t>(name.size()));
  return r.add(0xFFF4, b + name);
}
// shape 1 rect, 2 circle (as its box), 3 poly, 4 default.
RecordNode* AddArea(RecordList& r, std::uint16_t shape, std::vector<std::int32_t> values) {
  std::string b(28, '\0');
  PutWord(b, 4, shape);
  // Only a polygon has a variable number of points, so the count goes in front of its values: six
  // values give the word 3 and a record of 28 + 2 + 24 = 54 bytes.
  if (shape == 3) {
    b += RecordList::Word(static_cast<std::uint16_t>(values.size() / 2));
  }
  for (std::int32_t v : values) {
    std::string four(4, '\0');
    PutLong(four, 0, static_cast<std::uint32_t>(v));
    b += four;
  }
  // The other shapes have room for exactly four values, 28 + 16 = 44 bytes. Missing ones are
  // filled with zeros, as for the default shape, which has none.
  if (shape != 3) b.resize(44, '\0');
  return r.add(0xFFF5, b);
}
RecordNode* AddUrl(RecordList& r, const std::string& url) { return AddReference(r, 1, 0, url); }
// The length of the frame name is the first word of an 8-byte header, and the name follows it.
RecordNode* AddTarget(RecordList& r, const std::string& frame) {
  std::string b(8, '\0');
  PutWord(b, 0, static_cast<std::uint16_t>(frame.size()));
  return r.add(0xFFF2, b + frame);
}

TEST_F(GraphicTest, ImageMapsAndTheirAreas) {
  RecordList r;
  AddGraphic(r);
  AddImage(r, 1, 3, 3, DrawPicture(PictureKind::Gif87, 3, 3).bytes);
  RecordNode* map = AddMap(r, "");
  r.begin(0xFFF5);
  // The box from 10,20 to 30,40 has its centre at 20,30 and a radius of 10, which gives the coords
  // 20,30,10.
  AddArea(r, 2, {10, 20, 30, 40});
  AddUrl(r, "a.html?x=1&y=\"2\"");
  AddAltText(r, "<b>\"");
  // This target is expected to be dropped, while the _blank of the next area is kept.
  AddTarget(r, "_new");
  r.end(0xFFF5);
  AddArea(r, 3, {1, 2, 3, 4, 5, 6});
  AddUrl(r, "p.html");
  AddTarget(r, "_blank");
  // An area without a link gets neither href nor alt in HTML.
  AddArea(r, 1, {1, 2, 3, 4});
  AddArea(r, 4, {});
  AddAttributes(r, {"d1", "", "", "", "", ""});
  AddUrl(r, "d.html");
  r.text("x");
  ReplicaId replica;
  ASSERT_EQ(DbReplicaId(db_, &replica), 0);
  char name[64];
  // A map without a name is called after the replica id, high word first, the item and its own
  // record number, so the expected name can only be made once the record exists.
  std::snprintf(name, sizeof name, "m%08X%08X-Body-%u", replica.w[1], replica.w[0], map->recordNumber);
  const auto lines = Parse(Page("", r));
  // The script sorts the attributes, so they are listed by name here and not in the order they are
  // written.
  const std::vector<std::vector<std::string>> expected = {
      {"map", name},
      {"area", "alt=<b>\"", "coords=20,30,10", "href=a.html?x=1&y=\"2\"", "shape=circle", "style=cursor:pointer;"},
      {"area", "alt=p.html", "coords=1,2,3,4,5,6", "href=p.html", "shape=poly", "style=cursor:pointer;", "target=_blank"},
      {"area", "coords=1,2,3,4", "shape=rect", "style=cursor:pointer;"},
      {"area", "alt=d.html", "href=d.html", "id=d1", "shape=default", "style=cursor:pointer;"},
  };
  // The extra line is the img. It comes after its map, which is why it is read with back() below.
  ASSERT_EQ(lines.size(), expected.size() + 1);
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << i;
  EXPECT_EQ(lines.back()[4], std::string("#") + name);
}

// XHTML 1.0 gives every area an alternate text, one without a link too.
TEST_F(GraphicTest, XhtmlAreasHaveAlternateTexts) {
  RecordList r;
  AddGraphic(r);
  AddImage(r, 1, 3, 3, DrawPicture(PictureKind::Gif87, 3, 3).bytes);
  AddMap(r, "m");
  AddArea(r, 1, {1, 2, 3, 4});
  AddArea(r, 1, {5, 6, 7, 8});
  AddUrl(r, "p.html");
  r.text("x");
  Prepare("", "XHTML", 8 << 20);
  context_->run.renderItem = &item_;
  // No head is written and the result is compared as text, because Parse reads pages as HTML.
  ASSERT_EQ(Render(r), 0);
  const std::string html = Pending();
  EXPECT_NE(html.find("coords=\"1,2,3,4\" alt=\"\" />"), std::string::npos) << html;
  EXPECT_NE(html.find("href=\"p.html\" alt=\"p.html\" />"), std::string::npos) << html;
}

TEST_F(GraphicTest, NamedMapAfterTheGroup) {
  RecordList r;
  // The picture is enclosed in a group of its own and the map follows after its end. The two must
  // still be linked, and the quote in the name must survive in both places.
  r.begin(153);
  AddGraphic(r);
  AddImage(r, 1, 3, 3, DrawPicture(PictureKind::Gif87, 3, 3).bytes);
  r.end(153);
  AddMap(r, "nav\"1");
  AddArea(r, 1, {0, 0, 5, 5});
  r.text("x");
  const auto lines = Parse(Page("", r));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0][1], "nav\"1");
  EXPECT_EQ(lines[2][4], "#nav\"1");
}

TEST_F(GraphicTest, ImageResourceReferences) {
  struct Case {
    const char* options;
    std::uint32_t replica;
    bool mime;
    const char* tag;
    // The default lets most rows leave it out.
    std::uint32_t flags = 0;  // 1: the name is a formula
  };
  const Case cases[] = {
      {"", 0, false, "<img src=\"/pictures.rzd/logo.gif?OpenImageResource\" style=\"border:none;height:100px;width:100px;\">"},
      // A formula that cannot be computed names the resource by its text.
      {"DataImages=Max", 0, false,
       "<img src=\"/pictures.rzd/logo.gif|Logo?OpenImageResource\" style=\"border:none;height:100px;width:100px;\">", 1},
      {"WAICompliant=Yes", 0xE01, true,
       "<img src=\"cid:logo.gif\" alt=\"logo.gif from address book\" style=\"border:none;height:100px;width:100px;\">"},
      {"WAICompliant=Yes", 0, true,
       "<img src=\"cid:logo.gif\" alt=\"logo.gif\" style=\"border:none;height:100px;width:100px;\">"},
      {"DBResource=/res", 0, false,
       "<img src=\"/pictures.rzd//res/logo.gif\" style=\"border:none;height:100px;width:100px;\">"},
  };
  for (const Case& k : cases) {
    RecordList r;
    AddGraphic(r);
    // The part after the bar is an alias: logo.gif|Logo is addressed as logo.gif, unless the name
    // is a formula, whose text is kept whole. The replica decides whether the alternate text
    // mentions the address book.
    AddReference(r, 3, 19, "logo.gif|Logo", k.replica, k.flags);
    r.text("x");
    // Page is not used because the MIME mode has to be set between Prepare and the head.
    Prepare(k.options, "HTML", 1 << 20);
    context_->run.renderItem = &item_;
    context_->mimeMode = k.mime ? 1 : 0;
    WriteHead(kHtmlHead);
    ASSERT_EQ(Render(r), 0);
    EXPECT_EQ(ImgTag(Pending()), k.tag) << k.options;
    Check(Pending());
  }
}

TEST_F(GraphicTest, ResourceSavedToDiskUnderItsOwnName) {
  for (const std::string name : {"..\\..\\evil.gif", "../up", "ok.png"}) {
    RecordList r;
    AddGraphic(r);
    AddReference(r, 3, 19, name, 0xE01);
    r.text("x");
    const auto lines = Parse(Page("ImageHandling=DISK ImageResourceToDisk=Yes ImageDirectory=" + images_, r));
    ASSERT_EQ(lines.size(), 1u);
    // Whatever path the resource's name holds, the page may refer only to a plain file name.
    EXPECT_EQ(lines[0][1].find('/'), std::string::npos) << lines[0][1];
    EXPECT_EQ(lines[0][1].find(".."), std::string::npos) << lines[0][1];
  }
  // One step up from the image directory is the store, so this is where the first name would have
  // landed.
  EXPECT_FALSE(fs::exists(store_ + "/evil.gif"));
}


TEST_F(GraphicTest, ServerSourceForms) {
  struct Case {
    const char* options;
    bool mime, epub, stored, bitmap;
    const char* src;
  };
  const Case cases[] = {
      {"", false, false, true, false,
       "/pictures.rzd/0/00000000000000000000000000000000/Body/1.2b?OpenElement&amp;FieldElemFormat=png"},
      {"ImageRelativeToPage=Yes", false, false, false, false, "/pictures.rzd/Body/0.28?OpenElement&amp;FieldElemFormat=png"},
      {"ImageRelativeToPage=Yes", false, false, true, false, "/pictures.rzd/Body/1.2b?OpenElement&amp;FieldElemFormat=png"},
      {"", false, true, true, false, "../images/00000000000000000000000000000000-Body1_2b.png"},
      {"", true, false, true, false, "cid:_3_00000100002B0000000000000000"},
      {"", false, false, false, true, "/pictures.rzd/0/00000000000000000000000000000000/Body/0.28?OpenElement&amp;FieldElemFormat=gif"},
  };
  for (const Case& k : cases) {
    RecordList r;
    RecordNode* g = AddGraphic(r);
    // A stored position is used in place of the computed one: these values give 1.2b in the
    // address, the offset in hexadecimal, where pictures without it have 0.28.
    PositionExtra at{0x2b, 1};
    if (k.stored) g->extra = &at;
    if (k.bitmap) {
      // A bitmap has no image record, and its address asks for gif where the others ask for png.
      std::string b(24, '\0');
      PutWord(b, 4, 3);
      PutWord(b, 6, 2);
      r.add(149, b);
    } else {
      AddImage(r, 3, 2, 3, DrawPicture(PictureKind::Png, 2, 3).bytes);
    }
    r.add(0xFFFC, std::string(46, '\0'));  // a border record: style none
    r.text("x");
    Prepare(k.options, "HTML", 1 << 20);
    context_->run.renderItem = &item_;
    context_->mimeMode = k.mime ? 1 : 0;
    if (k.epub) context_->flags5 |= rf5::kEpubPage;
    WriteHead(kHtmlHead);
    ASSERT_EQ(Render(r), 0);
    const std::string tag = ImgTag(Pending());
    // The opening <img src=" is 10 characters long, so the search from there finds the quote that
    // ends the address. The rest of the tag is left out of the comparison.
    EXPECT_EQ(tag.substr(0, tag.find('"', 10) + 1), std::string("<img src=\"") + k.src + "\"") << k.options;
    Check(Pending());  // one border attribute, also after a bitmap's own
    // The position is a local declared after the list and is destroyed before it, so the record
    // must not go on pointing to it.
    g->extra = nullptr;
  }
}

TEST_F(GraphicTest, CaptionedAttachmentIconSavedAsItsOwnGif) {
  for (const char* naming : {"", " ImageMD5AsName=Yes"}) {
    RecordList r;
    AddGraphic(r);
    AddImage(r, 1, 8, 8, DrawPicture(PictureKind::Gif89, 8, 8).bytes);
    r.add(0xFF76, "");
    r.text("x");
    Prepare(std::string("ImageHandling=DISK UseAttachCaption=No ImageDirectory=") + images_ + naming, "HTML", 1 << 20);
    context_->run.renderItem = &item_;
    // The work data belongs to the context, so it can be fetched only after Prepare, and the
    // attachment must be entered before rendering.
    RenderWork* w = RunWork(context_.get());
    ASSERT_NE(w, nullptr);
    w->attachmentInHotspot = 1;
    w->attachmentLabel = w->attachmentLabelHtml = "report.pdf";
    WriteHead(kHtmlHead);
    ASSERT_EQ(Render(r), 0);
    const auto lines = Parse(Pending());
    ASSERT_EQ(lines.size(), 1u) << naming;
    // The script prints a dash for a missing attribute.
    EXPECT_EQ(lines[0][2], "-");  // no size attributes for the icon
    EXPECT_EQ(lines[0][1].substr(lines[0][1].size() - 4), ".gif");
    // The default name is made of the item and the position 0.28 with underscores. An MD5 name has
    // 32 hexadecimal digits and the extension, 36 characters in all.
    EXPECT_EQ(lines[0][1].size(), naming[0] == 0 ? std::strlen("Body_0_28.gif") : 36u) << lines[0][1];
    const std::pair<int, int> size = GdSize(images_ + "/" + lines[0][1]);
    // The picture alone is 8 pixels wide, so a greater width shows that the label was drawn into
    // the file.
    EXPECT_GT(size.first, 8) << naming << " " << lines[0][1];  // the picture and its caption
  }
}
}  // namespace
}  // namespace vorta
