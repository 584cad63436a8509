// The related and attached parts of a MIME export: pictures of the rich
// text, captioned attachment icons, built-in icons, the background,
// attached image files, image resources and attachments, on a stream (EML,
// MHT), as MIME part items, into the caller's buffer and as a JSON
// description. Every message goes through Python's email parser
// (policy=default, no defects, every cid: reference has its part), and
// every picture comes back byte for byte and decodes with libgd.
#include <gtest/gtest.h>

#include <cstring>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "export/mime/mime_export.h"
#include "export/mime/mime_icons.h"
#include "export/mime/mime_image_list.h"
#include "export/mime/mime_image_part.h"
#include "export/mime/mime_images.h"
#include "export/mime/mime_state.h"
#include "export/mimeread/mime_write.h"
#include "files/codecs/base64.h"
#include "files/attach/named_text_out.h"
#include "foundation/elements/names/lookups.h"
#include "foundation/base/named_buffers.h"
#include "platform/core/memory.h"
#include "platform/formula/formula.h"
#include "platform/store/content/mime_part.h"
#include "richtext/item/object/export_backends.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/para/image_resource_note.h"
#include "richtext/records/para/unid_text.h"
#include "script/classes/error_table.h"
#include "export_fixture.h"
#include "tests/richtext/engine/picture_fixture.h"
#include "tests/richtext/records/chain_builder.h"
#include "tests/support/pictures.h"
#include "tests/support/run_command.h"

namespace vorta {
namespace {

using testing::Bytes;
using test_support::DrawPicture;
using test_support::PictureKind;

constexpr char kHtmlHeader[] = "Content-Type: text/html; charset=\"us-ascii\"";

enum class Out { kEml, kMht, kItem, kBuffer, kJson };
const char* OutName(Out o) {
  switch (o) {
    case Out::kEml: return "eml";
    case Out::kMht: return "mht";
    case Out::kItem: return "item";
    case Out::kBuffer: return "buffer";
    case Out::kJson: return "json";
  }
  return "";
}

struct Leaf {
  std::string type, cid, disposition, filename;
  Bytes payload;
};

// A picture's records: BEGIN, graphic, image header, segments of at most
// 10,000 bytes, END.
std::vector<Bytes> PictureOf(const Bytes& data, std::uint16_t type) {
  std::vector<Bytes> out = {testing::BeginOf(153), testing::Picture(),
                            testing::ImageHeader(type, 16, 8, static_cast<std::uint32_t>(data.size()),
                                                 static_cast<std::uint32_t>((data.size() + 9999) / 10000))};
  for (std::size_t at = 0; at < data.size(); at += 10000)
    out.push_back(testing::ImageSegment(
        Bytes(data.begin() + static_cast<std::ptrdiff_t>(at),
              data.begin() + static_cast<std::ptrdiff_t>(std::min(at + 10000, data.size())))));
  out.push_back(testing::EndOf(153));
  return out;
}

class MimePartsTest : public ExportFixture {
 protected:
  void SetUp() override {
    ExportFixture::SetUp();
    gif_ = DrawPicture(PictureKind::Gif89, 40, 30).bytes;
    jpeg_ = DrawPicture(PictureKind::Jpeg, 60, 20).bytes;
  }

  // The body: text, a GIF, text, a JPEG, text, and `more` after it.
  void StorePictures(const std::vector<Bytes>& more = {}) {
    std::vector<Bytes> r{testing::PabOf(1), testing::ParagraphStart(), testing::PabRefOf(1), testing::TextRunOf("Look")};
    for (Bytes& b : PictureOf(gif_, 1)) r.push_back(std::move(b));
    r.push_back(testing::TextRunOf("and"));
    for (Bytes& b : PictureOf(jpeg_, 2)) r.push_back(std::move(b));
    r.push_back(testing::TextRunOf("end"));
    r.insert(r.end(), more.begin(), more.end());
    Restore(r);
  }
  void Restore(const std::vector<Bytes>& records) {
    StoreRecords(records);
    item_->Destroy(1);
    item_ = NewItem();
  }
  void Attach(const std::string& name, const std::string& content) {
    ASSERT_EQ(AttachBufferAsFile(db_, note_, name.c_str(), content.data(), static_cast<std::uint32_t>(content.size())), 0);
  }

  Status Method(const std::string& name, std::uint32_t toFile, const std::string& mime, const std::string& render) {
    const MimeExportWords words = {0, 0, 1, toFile, 0, 0, 0, 0, 0};
    return CurrentExportBackends().exportOneDocumentToMIME(item_, name.c_str(), kHtmlHeader, nullptr, "HTML",
                                                           mime.c_str(), static_cast<std::uint32_t>(mime.size()),
                                                           render.c_str(), static_cast<std::uint32_t>(render.size()),
                                                           words);
  }
  // The message text of one output (JSON: the description).
  std::string Export(Out out, const std::string& mime = "", const std::string& render = "",
                     const std::string& file = "") {
    item_->lastStatus = 0;
    switch (out) {
      case Out::kEml:
      case Out::kMht:
      case Out::kJson: {
        const std::string path = HostFile(!file.empty() ? file : std::string("m.") + (out == Out::kMht ? "mht" : "eml"));
        EXPECT_EQ(Method(path, 1, out == Out::kJson ? mime + " JSON='Yes'" : mime, render), 0) << item_->lastStatus;
        return ReadFile(path);
      }
      case Out::kItem: {
        EXPECT_EQ(Method("MimeOut", 0, mime + " Overwrite='Yes'", render), 0) << item_->lastStatus;
        const std::string path = HostFile("items.eml");
        std::FILE* f = std::fopen(path.c_str(), "wb");
        EXPECT_EQ(WriteMimeItemsToFile(session(), note_, "MimeOut", f, 0), 0);
        std::fclose(f);
        return "MIME-Version: 1.0\r\n" + ReadFile(path);
      }
      case Out::kBuffer: {
        FreeNamedBuffer(session(), kActOnTextBuffer);
        std::vector<char> buffer(65536);
        std::uint32_t length = static_cast<std::uint32_t>(buffer.size());
        MimeExport r;
        r.item = item_;
        r.htmlPartHeader = kHtmlHeader;
        r.htmlDialect = "HTML";
        r.mimeOptions = mime.c_str();
        r.renderOptions = render.c_str();
        r.callerBuffer = buffer.data();
        r.callerLength = &length;
        EXPECT_EQ(ExportDocumentToMIMEBuffer(r, 0), 0) << item_->lastStatus;
        const std::string path = HostFile("buffer.eml");
        std::FILE* f = std::fopen(path.c_str(), "wb");
        EXPECT_EQ(WriteNamedTextToFile(session(), note_, f, kActOnTextBuffer), 0);
        std::fclose(f);
        return ReadFile(path);
      }
    }
    return {};
  }
  // The leaves of a message (or the entries of a description) as the
  // checker saw them; the test fails on any defect.
  // The checker's tree of a message.
  std::string Structure(const std::string& text) {
    const std::string path = HostFile("structure.txt");
    WriteFile(path, text);
    std::string out;
    EXPECT_EQ(test_support::RunCommand(std::string("/usr/bin/python3 ") + VORTA_MIME_PARTS_CHECK + " structure " + path +
                                           " -",
                                       &out),
              0)
        << out << "\n" << text.substr(0, 3000);
    return out;
  }
  std::vector<Leaf> Leaves(const std::string& text, bool json = false, bool lax = false) {
    const std::string path = HostFile("check.txt"), dir = HostFile("leaves");
    WriteFile(path, text);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string out;
    const int rc = test_support::RunCommand(std::string("/usr/bin/python3 ") + VORTA_MIME_PARTS_CHECK + " " +
                                                (json ? "json " : lax ? "lax " : "message ") + path + " " + dir,
                                            &out);
    EXPECT_EQ(rc, 0) << out << "\n--- text ---\n" << text.substr(0, 6000);
    std::vector<Leaf> leaves;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
      std::vector<std::string> f;
      for (std::size_t at = 0;;) {
        const std::size_t tab = line.find('\t', at);
        f.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
        if (tab == std::string::npos) break;
        at = tab + 1;
      }
      if (f.size() < (json ? 4u : 6u)) continue;
      const std::string& index = f[0];
      Leaf leaf;
      leaf.type = f[1];
      leaf.cid = f[2];
      if (!json) {
        leaf.disposition = f[3];
        leaf.filename = f[4];
      }
      const std::string payload = ReadFile(dir + "/" + index);
      leaf.payload.assign(payload.begin(), payload.end());
      leaves.push_back(std::move(leaf));
    }
    return leaves;
  }
  static std::vector<Leaf> OfType(const std::vector<Leaf>& leaves, const std::string& prefix) {
    std::vector<Leaf> out;
    for (const Leaf& l : leaves)
      if (l.type.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
  static bool Decodes(const Bytes& bytes) {
    int w = 0, h = 0;
    return test_support::GdDecodes(bytes, &w, &h);
  }
  // The last 16 digits of the document's universal id.
  std::string UnidTail() {
    char unid[kUnidTextSize];
    return std::string(FormatNoteUnid(note_, unid)).substr(16);
  }

  Bytes gif_, jpeg_;
};

std::string AsText(const Bytes& b) { return std::string(b.begin(), b.end()); }

// The pictures of the body in every output: one related part each, their
// bytes as stored, their Content-IDs those the HTML refers to.
TEST_F(MimePartsTest, PicturesInEveryOutput) {
  StorePictures();
  for (Out out : {Out::kEml, Out::kMht, Out::kItem, Out::kBuffer, Out::kJson}) {
    SCOPED_TRACE(OutName(out));
    const std::string text = Export(out);
    const std::vector<Leaf> leaves = Leaves(text, out == Out::kJson);
    const std::vector<Leaf> gifs = OfType(leaves, "image/gif"), jpegs = OfType(leaves, "image/jpeg");
    ASSERT_EQ(gifs.size(), 1u) << text.substr(0, 3000);
    ASSERT_EQ(jpegs.size(), 1u);
    EXPECT_EQ(gifs[0].payload, gif_);
    EXPECT_EQ(jpegs[0].payload, jpeg_);
    EXPECT_TRUE(Decodes(gifs[0].payload) && Decodes(jpegs[0].payload));
    EXPECT_EQ(gifs[0].cid.rfind("<_1_000000", 0), 0u) << gifs[0].cid;
    EXPECT_EQ(jpegs[0].cid.rfind("<_2_000000", 0), 0u) << jpegs[0].cid;
    if (out == Out::kJson) {
      EXPECT_NE(gifs[0].cid.find("@VORTA>"), std::string::npos) << gifs[0].cid;
    }
  }
}

// The Content-ID's fields: kind, stored item (six digits), offset (six hex
// digits), the source note's last 16 digits, upper case.
TEST_F(MimePartsTest, PictureContentIdFormat) {
  MimeState s;
  s.sourceUnid = "0011223344556677" "89abcdef01234567";
  EXPECT_EQ(PictureContentId(s, 1, 0, 0x1a2b), "<_1_000000001A2B89ABCDEF01234567>");
  EXPECT_EQ(PictureContentId(s, 3, 12, 0xabcdef1), "<_3_000012ABCDEF189ABCDEF01234567>");
  s.jsonMode = true;
  EXPECT_EQ(PictureContentId(s, 2, 1, 0x10), "<_2_00000100001089ABCDEF01234567@VORTA>");
  // The upper-casing: ASCII letters of a short text; a text without its end
  // within 64 bytes is emptied.
  char shortText[64] = "<_1_abc@vorta>Ελλ";
  EXPECT_EQ(UppercaseShortText(shortText), shortText);
  EXPECT_STREQ(shortText, "<_1_ABC@VORTA>Ελλ");
  char longText[70];
  std::memset(longText, 'x', sizeof longText);
  EXPECT_EQ(UppercaseShortText(longText), nullptr);
  EXPECT_EQ(longText[0], '\0');
  EXPECT_EQ(UppercaseShortText(nullptr), nullptr);
}

// Two stored items of one rich text: equal offsets, distinct Content-IDs,
// and the ids follow the document's universal id.
TEST_F(MimePartsTest, PicturesInTwoStoredItemsGetDistinctIds) {
  KeldoRTItem converter(session(), nullptr);
  ItemDelete(note_, "Body", 4);
  for (const Bytes& picture : {gif_, jpeg_}) {
    std::vector<Bytes> records{testing::PabOf(1), testing::ParagraphStart(), testing::PabRefOf(1),
                               testing::TextRunOf("x")};
    for (Bytes& b : PictureOf(picture, picture == gif_ ? 1 : 2)) records.push_back(std::move(b));
    Bytes value;
    for (const Bytes& r : records) testing::AppendStoredRecord(&converter, r, &value);
    ASSERT_EQ(ItemAppend(note_, 0, "Body", 4, 1, value.data(), static_cast<std::uint32_t>(value.size())), 0);
  }
  item_->Destroy(1);
  item_ = NewItem();
  const std::vector<Leaf> images = OfType(Leaves(Export(Out::kEml)), "image/");
  ASSERT_EQ(images.size(), 2u);
  EXPECT_NE(images[0].cid, images[1].cid);
  EXPECT_EQ(images[0].cid.substr(4, 6), "000000");
  EXPECT_EQ(images[1].cid.substr(4, 6), "000001");
  EXPECT_EQ(images[0].cid.substr(10, 6), images[1].cid.substr(10, 6)) << "the same offset in each item";
  for (const Leaf& l : images) EXPECT_EQ(l.cid.substr(16), UnidTail() + ">") << l.cid;
}

// An attachment's icon is drawn with its caption in MHT files; mail files
// and AttachmentHandling=NAME carry the stored icon, which the text shows.
TEST_F(MimePartsTest, CaptionedIconsOnlyInMht) {
  Attach("report.pdf", "%PDF-1.4 not much");
  std::vector<Bytes> more{testing::AttachmentHotspot("report.pdf")};
  for (Bytes& b : PictureOf(gif_, 1)) more.push_back(std::move(b));
  more.push_back(testing::HotspotEnd());
  StorePictures(more);
  struct Case {
    Out out;
    const char* render;
    std::size_t gifs;
    bool drawn;
  } cases[] = {{Out::kMht, "", 2, true}, {Out::kEml, "", 2, false}, {Out::kMht, "AttachmentHandling='NAME'", 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(OutName(c.out)) + " " + c.render);
    const std::vector<Leaf> leaves = Leaves(Export(c.out, "", c.render));
    const std::vector<Leaf> gifs = OfType(leaves, "image/gif");
    ASSERT_EQ(gifs.size(), c.gifs);
    for (const Leaf& g : gifs) EXPECT_TRUE(Decodes(g.payload));
    // Attachment icons come first (the first pass), drawn with their
    // caption except in mail files.
    if (c.gifs == 2) {
      EXPECT_EQ(gifs[0].payload != gif_, c.drawn);
    }
    EXPECT_EQ(gifs.back().payload, gif_);
    const std::vector<Leaf> pdf = OfType(leaves, "application/pdf");
    // A web archive carries the attachment its body links, as a mail does;
    // NAME leaves it out of both.
    EXPECT_EQ(pdf.size(), c.render[0] == '\0' ? 1u : 0u);
  }
}

// The background the renderer left as a data URL: a JPEG part; values that
// are not a base64 image data URL give none.
TEST_F(MimePartsTest, BackgroundPart) {
  StorePictures();
  std::string b64;
  {
    std::vector<char> text(jpeg_.size() * 2 + 8);
    b64.assign(text.data(), Base64Encode(text.data(), static_cast<std::uint32_t>(text.size()), jpeg_.data(),
                                         static_cast<std::uint32_t>(jpeg_.size()), nullptr, 0, 0));
  }
  struct Case {
    std::string value;
    bool part;
  } cases[] = {
      {"data:image/jpeg;base64," + b64, true},
      {"data:image/jpeg," + b64, false},
      {"data:image/jpeg\r\nX-Evil: 1;base64," + b64, false},
      {"data:text/html;base64," + b64, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.substr(0, 30));
    ASSERT_EQ(ItemSetText(note_, "$$BackgroundUsed", c.value), 0);
    for (Out out : {Out::kEml, Out::kItem}) {
      const std::vector<Leaf> leaves = Leaves(Export(out));
      std::vector<Leaf> background;
      for (const Leaf& l : leaves)
        if (l.cid == "<_background_image>") background.push_back(l);
      ASSERT_EQ(background.size(), c.part ? 1u : 0u) << OutName(out);
      if (c.part) {
        EXPECT_EQ(background[0].type, "image/jpeg");
        EXPECT_EQ(background[0].payload, jpeg_);
      }
    }
  }
}

// A stream to write the icon parts of one state into, framed as a message.
class IconStream {
 public:
  IconStream(const std::string& path, KeldoRTItem* item, KeldoSession* session) : path_(path) {
    request_.item = item;
    s_.request = &request_;
    s_.item = item;
    s_.session = session;
    s_.output = MimeOutput::kStream;
    s_.eol = "\n";
    s_.fullExport = true;
    s_.relatedBoundary = "=_rel0 TEST_";
    s_.stream = std::fopen(path_.c_str(), "wb");
  }
  ~IconStream() {
    if (s_.stream != nullptr) std::fclose(s_.stream);
  }
  MimeState& state() { return s_; }
  std::string Message() {
    std::fputs("--=_rel0 TEST_--\n", s_.stream);
    std::fclose(s_.stream);
    s_.stream = nullptr;
    std::ifstream in(path_, std::ios::binary);
    return "MIME-Version: 1.0\nContent-Type: multipart/related; boundary=\"=_rel0 TEST_\"\n\n" +
           std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::string path_;
  MimeExport request_;
  MimeState s_;
};

// Link icons only when used, one collapse icon for twenty section bars,
// each checkbox once however many definitions ask for it.
TEST_F(MimePartsTest, BuiltInIconsOnlyWhenUsedAndOnce) {
  IconStream icons(HostFile("icons.eml"), item_, session());
  MimeState& s = icons.state();
  s.linkIcons[1] = 1;  // the view link only
  WriteUsedLinkIcons(s);
  for (int i = 0; i < 20; ++i) {
    if (i == 0) s.sectionIcons = 1;
    WriteCollapseIcon(s);
  }
  Bytes pab = testing::PabOf(1);
  pab.resize(92, 0);
  RecordNode definition;
  definition.signature = SigPabDefinition;
  definition.data = pab.data();
  definition.length = static_cast<std::uint32_t>(pab.size());
  for (std::uint16_t second : {0x2000, 0x0002, 0x2000, 0x0002, 0x2802}) {
    PutU16(pab.data(), 62, 0x0400);
    PutU16(pab.data(), 68, second);
    WriteCheckboxIcons(s, &definition);
  }
  const std::vector<Leaf> leaves = Leaves(icons.Message());
  std::vector<std::string> ids;
  for (const Leaf& l : leaves) {
    EXPECT_EQ(l.type, "image/gif");
    int w = 0, h = 0;
    EXPECT_TRUE(test_support::GdDecodes(l.payload, &w, &h)) << l.cid;
    const std::pair<int, int> size = l.cid == "<_a_viewlink>" ? std::pair{12, 14}
                                     : l.cid == "<_a_collapse>" ? std::pair{16, 16}
                                                                : std::pair{7, 7};
    EXPECT_EQ(std::make_pair(w, h), size) << l.cid;
    ids.push_back(l.cid);
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"<_a_viewlink>", "<_a_collapse>", "<_a_unchecked>", "<_a_checked>"}));
}

// Every built-in picture at the size it is drawn for.
TEST_F(MimePartsTest, BuiltInPictureSizes) {
  const std::map<std::string, std::pair<int, int>> sizes = {
      {"_a_doclink", {12, 14}}, {"_a_viewlink", {12, 14}}, {"_a_dblink", {12, 14}},   {"_an_anchorlink", {12, 14}},
      {"_a_collapse", {16, 16}}, {"_a_unchecked", {7, 7}},  {"_a_checked", {7, 7}}, {"_a_brokenlink", {21, 21}}};
  for (const BuiltInIcon& icon : BuiltInIcons()) {
    const std::string text = icon.picture;
    Bytes bytes(text.size());
    bytes.resize(Base64Decode(text.data(), bytes.data(), static_cast<std::uint32_t>(text.size()),
                              static_cast<std::uint32_t>(bytes.size())));
    int w = 0, h = 0;
    ASSERT_TRUE(test_support::GdDecodes(bytes, &w, &h)) << icon.contentId;
    EXPECT_EQ(std::make_pair(w, h), sizes.at(icon.contentId)) << icon.contentId;
    EXPECT_EQ(AsText(Bytes(bytes.begin(), bytes.begin() + 6)), "GIF89a") << icon.contentId;
  }
}

// The caller's buffer: a part that does not fit after the text already
// there goes after the hand-over; one that cannot fit an empty buffer is
// lost with 257, and nothing reaches the callback.
TEST_F(MimePartsTest, BufferRoomRule) {
  std::vector<std::string> handed;
  static std::vector<std::string>* sink = nullptr;
  sink = &handed;
  MimeExportContext context;
  context.textCallback = [](MimeExportContext*, const char* text, std::uint32_t length) -> Status {
    sink->emplace_back(text, length);
    return 0;
  };
  for (const std::uint32_t capacity : {132u, 200u, 4096u}) {
    SCOPED_TRACE(capacity);
    handed.clear();
    item_->lastStatus = 0;
    std::vector<char> buffer(capacity);
    MimeExport r;
    r.item = item_;
    r.exportContext = &context;
    MimeState s;
    s.request = &r;
    s.item = item_;
    s.session = session();
    s.output = MimeOutput::kBuffer;
    s.buffer = buffer.data();
    s.capacity = capacity;
    s.relatedBoundary = "=_rel0 TEST_";
    PutText(s, std::string(100, 'x'));
    ImagePart part;
    part.contentId = "<_a_checked>";
    part.type = "image/gif";
    part.data = "R0lGODlhAQABAAAAACw=\r\n";
    WriteImagePart(s, part);
    std::string all;
    for (const std::string& h : handed) all += h;
    if (capacity <= 200) {
      EXPECT_EQ(item_->lastStatus, lib::kInvalid);
      EXPECT_EQ(item_->errorToRaise, script_error::kApiError);
      EXPECT_EQ(all.find("Content-ID"), std::string::npos);
    } else {
      EXPECT_EQ(item_->lastStatus, 0);
      EXPECT_NE(all.find("--=_rel0 TEST_\r\nContent-Type: image/gif\r\n"), std::string::npos) << all;
      EXPECT_NE(all.find(part.data), std::string::npos);
    }
  }
}

// A message with the alternative level only: its one multipart header and
// nothing in its preamble, on a stream and in the caller's buffer.
TEST_F(MimePartsTest, AlternativeOnlyMessageOpensOneLevel) {
  for (Out out : {Out::kEml, Out::kBuffer}) {
    SCOPED_TRACE(OutName(out));
    const std::string text = Export(out);
    EXPECT_EQ(text.find("=_rel0"), std::string::npos) << text;
    EXPECT_EQ(Structure(text), "multipart/alternative preamble=0\n  text/html\n");
  }
  StorePictures();
  EXPECT_EQ(Structure(Export(Out::kEml)),
            "multipart/related preamble=0\n  multipart/alternative preamble=0\n    text/html\n  image/gif\n"
            "  image/jpeg\n");
}

// A file UseAttachedFile= names is the message's own, no attachment part
// of it; the other attachments stay parts. In buffer output the option
// does not apply.
TEST_F(MimePartsTest, UseAttachedFileIsNoAttachmentPart) {
  Attach("message.eml", "Subject: inner\r\n\r\ntext\r\n");
  Attach("listed.pdf", "%PDF-1.4 listed");
  for (const Out out : {Out::kEml, Out::kItem}) {
    SCOPED_TRACE(OutName(out));
    std::set<std::string> files;
    for (const Leaf& l : Leaves(Export(out, "UseAttachedFile='message.eml'")))
      if (l.disposition == "attachment") files.insert(l.filename);
    EXPECT_EQ(files, (std::set<std::string>{"listed.pdf"}));
  }
}

// Which attachments each output carries: the body's (a hotspot) and the
// note's only; AttachmentHandling= PLACE and DISK on streams, web archives
// as mail files, every one in the buffer and in part items. ".txt" files are
// text/plain; the counter counts skipped ones too.
TEST_F(MimePartsTest, AttachmentTable) {
  Attach("shown.txt", "shown text\n");
  Attach("listed.pdf", "%PDF-1.4 listed");
  std::vector<Bytes> r{testing::PabOf(1), testing::ParagraphStart(), testing::PabRefOf(1), testing::TextRunOf("See"),
                       testing::AttachmentHotspot("shown.txt"), testing::TextRunOf("shown.txt"), testing::HotspotEnd()};
  Restore(r);
  struct Case {
    Out out;
    const char* file;
    const char* handling;
    bool shown, listed;
  } cases[] = {
      {Out::kEml, "", "", true, true},         {Out::kEml, "", "PLACE", true, true},
      {Out::kEml, "", "DISK", false, true},    {Out::kEml, "m.msg", "PLACE", false, true},
      {Out::kEml, "m.msg", "DISK", true, true}, {Out::kEml, "m.msg", "NAME", false, false},
      {Out::kMht, "", "", true, true},         {Out::kItem, "", "", true, true},
      {Out::kBuffer, "", "", true, true},      {Out::kBuffer, "", "DISK", true, true},
      {Out::kJson, "", "", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(OutName(c.out)) + " " + c.file + " " + c.handling);
    const std::string render = c.handling[0] != '\0' ? std::string("AttachmentHandling='") + c.handling + "'" : "";
    const std::vector<Leaf> leaves = Leaves(Export(c.out, "", render, c.file), c.out == Out::kJson);
    std::map<std::string, Leaf> files;
    for (const Leaf& l : leaves)
      if (l.type == "text/plain" || l.type == "application/pdf") files[l.type] = l;
    EXPECT_EQ(files.count("text/plain"), c.shown ? 1u : 0u);
    EXPECT_EQ(files.count("application/pdf"), c.listed ? 1u : 0u);
    if (c.shown) {
      EXPECT_EQ(AsText(files["text/plain"].payload), "shown text\n");
      EXPECT_EQ(files["text/plain"].filename, c.out == Out::kJson ? "" : "shown.txt");
    }
    if (c.listed) {
      EXPECT_EQ(AsText(files["application/pdf"].payload), "%PDF-1.4 listed");
    }
  }
}

// Names a quoted value cannot hold, or that conversion changes, go in the
// extended parameter form; a reader gets them back as they were.
TEST_F(MimePartsTest, AttachmentNamesAreEncodedWhenNeeded) {
  Attach("say \"hi\".txt", "quoted\n");
  Attach("back\\slash.txt", "slashed\n");
  Attach("report.TXT", "upper\n");
  Attach(".txt", "dot only\n");
  for (Out out : {Out::kEml, Out::kItem, Out::kBuffer}) {
    SCOPED_TRACE(OutName(out));
    std::map<std::string, Leaf> byName;
    for (const Leaf& l : Leaves(Export(out)))
      if (l.disposition == "attachment") byName[l.filename] = l;
    ASSERT_EQ(byName.count("say \"hi\".txt"), 1u);
    EXPECT_EQ(AsText(byName["say \"hi\".txt"].payload), "quoted\n");
    EXPECT_EQ(byName.count("back\\slash.txt"), 1u);
    ASSERT_EQ(byName.count("report.TXT"), 1u);
    EXPECT_EQ(byName["report.TXT"].type, "text/plain");
    ASSERT_EQ(byName.count(".txt"), 1u);
    // Four characters are no ".txt" name: the type table decides.
    EXPECT_EQ(byName[".txt"].type, std::string(MimeTypeForExtension(".txt")));
  }
}

// The attachment counter: every hotspot and every listed attachment, also
// those an output leaves out.
TEST_F(MimePartsTest, AttachmentCounterCountsSkippedOnes) {
  Attach("a.txt", "a");
  Attach("b.txt", "b");
  std::uint16_t counter = 99;
  MimeExport r;
  r.item = item_;
  const std::string path = HostFile("counted.eml");
  r.outputName = path.c_str();
  r.htmlPartHeader = kHtmlHeader;
  r.renderOptions = "AttachmentHandling='NAME'";
  r.fullExport = 1;
  r.toFile = 1;
  r.attachmentCounter = &counter;
  ASSERT_EQ(ExportDocumentToMIME(r), 0);
  EXPECT_EQ(counter, 2u);
  EXPECT_TRUE(OfType(Leaves(ReadFile(path)), "text/plain").empty());
}

// UseAttachedImages=: the note's pictures as related parts named by their
// file names, at and over 21,802 bytes; the attachment stage leaves a.gif
// and b.jpeg out, but C.JPG (the extension compared as stored) goes both
// ways. In part items the large one names the attachment itself.
TEST_F(MimePartsTest, AttachedImages) {
  const Bytes small = DrawPicture(PictureKind::Gif89, 30, 30).bytes;
  Bytes large = DrawPicture(PictureKind::Png, 300, 200).bytes;
  ASSERT_GT(large.size(), 21802u);
  Bytes exact = small;
  exact.resize(21802, 0);  // trailing bytes after the GIF's end
  Attach("a.gif", AsText(small));
  Attach("b.jpeg", AsText(jpeg_));
  Attach("C.JPG", AsText(jpeg_));
  Attach("exact.gif", AsText(exact));
  Attach("large.png", AsText(large));
  StorePictures();
  for (Out out : {Out::kEml, Out::kItem, Out::kBuffer, Out::kJson}) {
    SCOPED_TRACE(OutName(out));
    const std::vector<Leaf> leaves = Leaves(Export(out, "UseAttachedImages='Yes'"), out == Out::kJson);
    std::map<std::string, std::vector<Leaf>> byId;
    for (const Leaf& l : leaves) byId[l.cid].push_back(l);
    const std::pair<const char*, const Bytes*> expected[] = {
        {"<a.gif>", &small}, {"<b.jpeg>", &jpeg_}, {"<C.JPG>", &jpeg_}, {"<exact.gif>", &exact}, {"<large.png>", &large}};
    for (const auto& [id, bytes] : expected) {
      ASSERT_EQ(byId[id].size(), std::string(id) == "<C.JPG>" && out != Out::kJson ? 2u : 1u) << id;
      EXPECT_EQ(byId[id][0].payload, *bytes) << id;
      EXPECT_TRUE(Decodes(byId[id][0].payload)) << id;
    }
    EXPECT_EQ(byId["<a.gif>"][0].type, "image/gif");
    EXPECT_EQ(byId["<C.JPG>"][0].type, "image/jpeg");
  }
  // In part items the large picture's part is the attachment itself.
  std::vector<MimePart> parts;
  MimePart part;
  for (std::uint16_t i = 0; MimePartRead(note_, "MimeOut", i, &part) == 0; ++i) parts.push_back(part);
  bool found = false;
  for (const MimePart& p : parts)
    if (p.headers.find("Content-ID: <large.png>") != std::string::npos) {
      found = true;
      EXPECT_EQ(p.flags, 15u);
      EXPECT_NE(p.headers.find("Content-Transfer-Encoding: binary"), std::string::npos);
      EXPECT_EQ(p.body, "large.png");
    } else if (p.headers.find("Content-ID: <exact.gif>") != std::string::npos) {
      EXPECT_EQ(p.flags, 3u);
    }
  EXPECT_TRUE(found);
}

// An image resource note of `db` named `name` holding `image`.
void StoreResource(DbHandle db, const char* name, const Bytes& image, std::uint16_t type) {
  testing::ChainBuilder chain;
  Bytes picture = testing::Picture(16, 8);
  chain.Add(SigPicture, picture);
  chain.Add(SigImageHeader, testing::ImageHeader(type, 16, 8, static_cast<std::uint32_t>(image.size()), 1));
  chain.Add(SigImageSegment, testing::ImageSegment(image));
  ASSERT_EQ(CreateImageResourceNote(name, chain.parsed()->firstRecord, db, true), 0) << name;
}

// A picture shown from a resource: its reference, with the replica id.
std::vector<Bytes> ResourcePicture(const std::string& name, bool formula, std::uint32_t replica = 0) {
  Bytes ref = testing::ImageResourceRef(name, formula);
  PutU32(ref.data(), 28, replica);
  return {testing::BeginOf(153), testing::Picture(16, 8), ref, testing::EndOf(153)};
}

std::string Compiled(const std::string& formula) {
  MemHandle handle = 0;
  std::uint16_t length = 0;
  EXPECT_EQ(FormulaCompile(formula.c_str(), static_cast<std::uint16_t>(formula.size()), nullptr, &handle, &length,
                           nullptr),
            0);
  const std::string out(static_cast<const char*>(MemLock(handle)), length);
  MemUnlock(handle);
  MemFree(handle);
  return out;
}

// Image resources: a text name with separators and a "|" label, a
// formula's name, one of a well-known replica (names.rzd), one from the
// database ResourcePath= names; ".svg" gives no part. A resource used twice
// is written twice on a MIME stream only.
TEST_F(MimePartsTest, ImageResources) {
  const Bytes png = DrawPicture(PictureKind::Png, 20, 10).bytes;
  const Bytes book = DrawPicture(PictureKind::Gif87, 12, 12).bytes;
  StoreResource(db_, "logos_main", gif_, 1);
  StoreResource(db_, "logo.png", png, 3);
  StoreResource(db_, "picture.svg", gif_, 1);
  ASSERT_EQ(DbCreate("names.rzd", "Names"), 0);
  DbHandle names = 0, pics = 0;
  ASSERT_EQ(DbOpen("names.rzd", &names), 0);
  StoreResource(names, "book.gif", book, 1);
  ASSERT_EQ(DbCreate("pics.rzd", "Pictures"), 0);
  ASSERT_EQ(DbOpen("pics.rzd", &pics), 0);
  StoreResource(pics, "logos_main", jpeg_, 2);
  std::vector<Bytes> r{testing::PabOf(1), testing::ParagraphStart(), testing::PabRefOf(1), testing::TextRunOf("x")};
  for (const auto& picture : {ResourcePicture("logos/main|Logo", false), ResourcePicture("logos/main|Logo", false),
                              ResourcePicture(Compiled("\"logo\" + \".png\""), true),
                              ResourcePicture("picture.svg", false), ResourcePicture("book.gif", false, 0x0E01)})
    r.insert(r.end(), picture.begin(), picture.end());
  Restore(r);
  // The HTML of these pictures is one long line: in the JSON form its
  // breaks stay inside the string, which Python's json reads.
  for (Out out : {Out::kEml, Out::kItem, Out::kBuffer, Out::kJson}) {
    SCOPED_TRACE(OutName(out));
    std::map<std::string, std::vector<Leaf>> byId;
    for (const Leaf& l : Leaves(Export(out), out == Out::kJson, true)) byId[l.cid].push_back(l);
    ASSERT_EQ(byId["<logos_main>"].size(), out == Out::kEml ? 2u : 1u);
    EXPECT_EQ(byId["<logos_main>"][0].payload, gif_);
    EXPECT_EQ(byId["<logos_main>"][0].type, "image/gif");
    ASSERT_EQ(byId["<logo.png>"].size(), 1u);
    EXPECT_EQ(byId["<logo.png>"][0].payload, png);
    EXPECT_EQ(byId["<logo.png>"][0].type, "image/png");
    ASSERT_EQ(byId["<book.gif>"].size(), 1u);
    EXPECT_EQ(byId["<book.gif>"][0].payload, book);
    EXPECT_EQ(byId.count("<picture.svg>"), 0u);
  }
  // ResourcePath= takes the text after "!!": the local pics.rzd.
  const std::vector<Leaf> leaves = Leaves(Export(Out::kEml, "ResourcePath='srv!!pics.rzd'"), false, true);
  std::vector<Leaf> main;
  for (const Leaf& l : leaves)
    if (l.cid == "<logos_main>") main.push_back(l);
  ASSERT_FALSE(main.empty());
  EXPECT_EQ(main[0].payload, jpeg_);
  EXPECT_EQ(main[0].type, "image/gif") << "the kind follows the name";
  DbClose(names);
  DbClose(pics);
}

// Part items: base64 of 32,700 characters stays in the item, 32,704 goes to
// a "$FILE" object named after the record and the document (flags 7); the
// picture comes back whole either way. (CR LF lines make every length even:
// 32,703 cannot occur.)
TEST_F(MimePartsTest, LargePictureSpillsToAnAttachment) {
  // With an attachment of its own the message has a mixed level: the
  // spilled body is still no attachment part.
  Attach("own.txt", "own");
  for (const std::size_t size : {std::size_t{23895}, std::size_t{23898}}) {
    SCOPED_TRACE(size);
    Bytes picture = gif_;
    picture.resize(size, 0);
    std::vector<Bytes> r{testing::PabOf(1), testing::ParagraphStart(), testing::PabRefOf(1), testing::TextRunOf("x")};
    for (Bytes& b : PictureOf(picture, 1)) r.push_back(std::move(b));
    Restore(r);
    const std::vector<Leaf> leaves = Leaves(Export(Out::kItem));
    const std::vector<Leaf> gifs = OfType(leaves, "image/gif");
    ASSERT_EQ(gifs.size(), 1u);
    EXPECT_EQ(OfType(leaves, "text/plain").size(), 1u);
    EXPECT_EQ(gifs[0].payload, picture);
    EXPECT_TRUE(Decodes(gifs[0].payload));
    MimePart part;
    bool found = false;
    for (std::uint16_t i = 0; MimePartRead(note_, "MimeOut", i, &part) == 0; ++i) {
      if (part.headers.find("image/gif") == std::string::npos) continue;
      found = true;
      const bool spilled = size == 23898;
      EXPECT_EQ(part.flags, spilled ? 7u : 3u);
      if (spilled) {
        EXPECT_EQ(part.body.rfind("mime", 0), 0u) << part.body;
        EXPECT_EQ(part.body.substr(part.body.size() - 13), "_" + UnidTail().substr(8) + ".gif") << part.body;
        AttachmentMatch match;
        EXPECT_EQ(FindAttachment(note_, part.body, &match), 0) << part.body;
      }
    }
    EXPECT_TRUE(found);
  }
}

// The image list: the eight icons, then the item's pictures, each with an
// element URL into the companion item at rising offsets; the note's
// attached pictures by their extension in any case.
TEST_F(MimePartsTest, ImageListAndElementUrls) {
  StorePictures();
  Attach("scan.PNG", AsText(DrawPicture(PictureKind::Png, 8, 8).bytes));
  Attach("notes.txt", "text");
  Attach("archive.jpg.zip", "zip");
  std::vector<ImageListNode> list;
  AddBuiltInIcons(&list);
  ASSERT_EQ(list.size(), 8u);
  EXPECT_EQ(list[0].name.substr(0, 16), std::string("_a_doclink     ") + '\0');
  void* memory = RsxNewWithSession(rt_.context(), sizeof(KeldoRTItem));
  auto* companion = new (memory) KeldoRTItem(session(), nullptr);
  ASSERT_EQ(ConnectOrCreateRichTextItem(companion, note_, "MimeOut_M$", 1), 0);
  bool found = false;
  ASSERT_EQ(BuildImageElementUrls(item_, companion, true, &found, &list), 0);
  EXPECT_TRUE(found);
  ASSERT_EQ(list.size(), 10u);
  char unid[kUnidTextSize];
  const std::string base = std::string("/doc.rzd/0/") + FormatNoteUnid(note_, unid) + "/MimeOut_M$/0.";
  std::uint32_t last = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string& url = list[i].url;
    ASSERT_EQ(url.rfind(base, 0), 0u) << url;
    const std::uint32_t offset = static_cast<std::uint32_t>(std::stoul(url.substr(base.size()), nullptr, 16));
    EXPECT_GT(offset, last);
    last = offset;
    const char* format = i == 9 ? "FieldElemFormat=jpeg" : "FieldElemFormat=gif";
    EXPECT_EQ(url.substr(url.find("?")), std::string("?OpenElement&amp;") + format);
  }
  EXPECT_TRUE(ItemExists(note_, "MimeOut_M$"));
  companion->Destroy(1);

  bool listed = false;
  std::vector<ImageListNode> attached;
  ASSERT_EQ(ListImageAttachments(note_, &listed, &attached), 0);
  ASSERT_EQ(attached.size(), 1u);
  EXPECT_TRUE(listed);
  EXPECT_EQ(attached[0].name, "scan.PNG");
  EXPECT_GT(attached[0].size, 0u);
  EXPECT_EQ(ListImageAttachments(note_, &listed, nullptr), lib::kMissing);
}

// A conversion into part items leaves the companion item in the note.
TEST_F(MimePartsTest, ItemOutputWritesTheCompanionItem) {
  StorePictures();
  Export(Out::kItem);
  EXPECT_TRUE(ItemExists(note_, "MimeOut_M$"));
  EXPECT_EQ(item_->lastStatus, 0);
}

// Collection markers: a database marker of a database in the context's
// table makes the pictures after it the marked note's; a handle the
// context does not hold, or a note marker of another database, changes
// nothing.
TEST_F(MimePartsTest, MarkersCountOnlyForTheContextsDatabases) {
  NoteHandle other = 0;
  ASSERT_EQ(NoteCreate(db_, &other), 0);
  ASSERT_EQ(NoteUpdate(other, 0), 0);
  char otherUnid[kUnidTextSize], ownUnid[kUnidTextSize];
  FormatNoteUnid(other, otherUnid);
  FormatNoteUnid(note_, ownUnid);
  ASSERT_EQ(DbCreate("foreign.rzd", "Foreign"), 0);
  DbHandle foreign = 0;
  ASSERT_EQ(DbOpen("foreign.rzd", &foreign), 0);
  NoteHandle stranger = 0;
  ASSERT_EQ(NoteCreate(foreign, &stranger), 0);
  static std::string collected;
  MimeExportContext context;
  context.textCallback = [](MimeExportContext*, const char* text, std::uint32_t length) -> Status {
    collected.append(text, length);
    return 0;
  };
  context.databases = &db_;
  context.databaseCount = 1;
  struct Case {
    std::string marker;
    std::string unid;
  } cases[] = {
      {"[<!--$hDB=" + std::to_string(db_) + "$unid=" + otherUnid + "-->Other]", otherUnid},
      {"[<!--$hDB=" + std::to_string(foreign) + "$unid=" + otherUnid + "-->Other]", ownUnid},
      {"[<!--$hDB=999999$unid=" + std::string(otherUnid) + "-->Other]", ownUnid},
      {"[<!--$hNote=" + std::to_string(stranger) + "-->]", ownUnid},
      {"[<!--$hNote=" + std::to_string(other) + "-->]", otherUnid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marker);
    std::vector<Bytes> r{testing::PabOf(1), testing::ParagraphStart(), testing::PabRefOf(1), testing::TextRunOf(c.marker)};
    for (Bytes& b : PictureOf(gif_, 1)) r.push_back(std::move(b));
    Restore(r);
    collected.clear();
    std::vector<char> buffer(65536);
    std::uint32_t length = static_cast<std::uint32_t>(buffer.size());
    MimeExport e;
    e.item = item_;
    e.htmlPartHeader = kHtmlHeader;
    e.callerBuffer = buffer.data();
    e.callerLength = &length;
    e.exportContext = &context;
    ASSERT_EQ(ExportDocumentToMIMEBuffer(e, 0), 0) << item_->lastStatus;
    const std::vector<Leaf> gifs = OfType(Leaves(collected, false, true), "image/gif");
    ASSERT_EQ(gifs.size(), 1u) << collected.substr(0, 2000);
    EXPECT_EQ(gifs[0].payload, gif_);
    EXPECT_EQ(gifs[0].cid.substr(gifs[0].cid.size() - 17), c.unid.substr(16) + ">");
  }
  NoteClose(stranger);
  NoteClose(other);
  DbClose(foreign);
}

}  // namespace
}  // namespace vorta
