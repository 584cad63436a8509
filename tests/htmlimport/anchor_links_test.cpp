/*
 * Runs ConvertHtmlAnchor on small HTML pages and checks the records it adds to the chain and the
 * flags it leaves in the import context. The fixture ties the import's item to a stored note in a
 * new database and replaces the image-view search with a stub steered by file-level variables.
 * Convert parses a page and hands its first a element to the handler; FirstLink, First and Texts
 * then decode the chain for comparison. Tests with a table of cases rebuild the fixture for each
 * row, because records and flags would otherwise pile up. The last test calls the icon drawing and
 * image measuring functions directly.
 */
#include <gd.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/attach/attachments.h"
#include "foundation/base/le_bytes.h"
#include "foundation/data/view_selection.h"
#include "htmlimport/handlers/anchor_links.h"
#include "htmlimport/handlers/anchor_work.h"
#include "htmlimport/handlers/element_handlers.h"
#include "htmlimport/handlers/image_notes.h"
#include "htmlimport/handlers/sibling_images.h"
#include "platform/annotate/annotate.h"
#include "platform/store/core/db.h"
#include "platform/text/xlate.h"
#include "platform/view/id_table.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/walk/build_common.h"
#include "richtext/records/chain/core/item_attachments.h"
#include "richtext/records/para/record_passes.h"
#include "richtext/records/para/unid_text.h"
#include "tests/htmlimport/import_handlers_fixture.h"

namespace vorta {
namespace {

// The eight-digit groups within each of the first three IDs differ from one another, so a word
// stored in the wrong place shows up in the comparison. kZeros is the note ID expected of a link
// that names only a view.
constexpr char kReplica[] = "0123456789ABCDEF";
constexpr char kView[] = "AAAABBBBCCCCDDDDEEEEFFFF00001111";
constexpr char kDoc[] = "22223333444455556666777788889999";
constexpr char kZeros[] = "00000000000000000000000000000000";

// What the chain says of the first link it holds.
struct Link {
  std::string kind;  // "doclink", "file", "url" or ""
  // Only the fields of the kind found are filled: these for "doclink", url for "url", names for
  // "file". The others stay empty.
  std::string replica, view, note, popup, hint, anchor;
  std::string url;
  std::string names[2];
};

// Each little-endian 32-bit word becomes eight digits, highest first: the bytes 78 56 34 12 give
// "12345678".
std::string Hex(const std::uint8_t* words, int count) {
  std::string out;
  char part[9];
  for (int i = 0; i < count; ++i) {
    std::snprintf(part, sizeof part, "%08X", GetU32(words, 4 * i));
    out += part;
  }
  return out;
}

// Stored words back to their texts: replica words swapped, universal ids
// in the order their texts are read.
std::string ReplicaText(const std::uint8_t* d) {
  const std::string h = Hex(d, 2);
  // The second stored word is read first: 89ABCDEF followed by 01234567 gives "0123456789ABCDEF".
  return h.substr(8) + h.substr(0, 8);
}
std::string UnidText(const std::uint8_t* d) {
  const std::string h = Hex(d, 4);
  // The words are swapped within each pair, so w0 w1 w2 w3 reads as w1 w0 w3 w2. For kView the
  // first stored word is CCCCDDDD and the second AAAABBBB.
  return h.substr(8, 8) + h.substr(0, 8) + h.substr(24, 8) + h.substr(16, 8);
}

// The stub is installed as a plain function pointer and cannot reach the fixture, so it talks to
// the tests through these. gImageNote is the answer it gives; the two strings record what it was
// asked.
NoteId gImageNote = 0;
std::string gViewKey;
std::string gViewName;
// Finds the same document whatever the view or key. With gImageNote at 0 it returns the status of
// making an empty table, so "no document" reaches the handler as an empty result and not as a
// failed search.
Status ImageViewLookup(KeldoSession*, DbHandle, const char* source, const char* key, NoteId, std::uint16_t*,
                       MemHandle* table, ViewNoteIdList*) {
  gViewName = source != nullptr ? source : "";
  gViewKey = key != nullptr ? key : "";
  if (gImageNote == 0) return IdTableCreate(0, table);
  const NoteId ids[1] = {gImageNote};
  return IdTableFromAscending(ids, table);
}

// Owns the note and the chunk; the item and the state, which come from the base class, only borrow
// them. SetUp and TearDown are complete in themselves, so a test may call them by hand to start
// over.
class AnchorLinksTest : public test_support::ImportHandlersTest {
 protected:
  void SetUp() override {
    ImportHandlersTest::SetUp();
    db_ = NewDb("links.rzd");
    ASSERT_EQ(NoteCreate(db_, &note_), st::kOk);
    // Stored at once, so that links to the note's universal ID and lookups of its note ID refer to
    // a note the database holds.
    ASSERT_EQ(NoteUpdate(note_, 0), st::kOk);
    FormatNoteUnid(note_, unid_);
    item_->dbHandle = db_;
    item_->noteHandle = note_;
    chunk_ = new KeldoRTChunk(session(), nullptr);
    chunk_->item = item_;
    state_->chunk = chunk_;
    ReplicaId replica{};
    ASSERT_EQ(DbReplicaId(db_, &replica), 0);
    FormatReplicaId(&replica, replica_);
    ImportHtmlContext& c = Context();
    c.resolveDoclinks = 1;
    c.autoAttachFiles = 1;
    // The variable outlives a test. Left alone, it would offer the next test a note ID from a
    // database that is no longer in use.
    gImageNote = 0;
    gViewKey.clear();
    InstallViewSelection(&ImageViewLookup);
  }
  // The borrowed handles and the chunk pointer are cleared before the chunk is deleted and the
  // note closed, so the base class's cleanup meets none of them.
  void TearDown() override {
    InstallViewSelection(nullptr);
    // Releases the entry that ItemAttachmentListNamesTheHotspot hands to the item's list, which is
    // why that test does not delete it.
    FreeItemAttachmentList(item_->state);
    item_->noteHandle = 0;
    item_->dbHandle = 0;
    state_->chunk = nullptr;
    delete chunk_;
    NoteClose(note_);
    ImportHandlersTest::TearDown();
  }

  // The default content is the four bytes "data", whatever the extension, so it suits files that
  // are looked up by name but not decoded as pictures. A failed assertion here leaves only this
  // helper; the calling test runs on.
  void Attach(NoteHandle note, const char* name, std::string_view bytes = "data") {
    ASSERT_EQ(AttachBufferAsFile(db_, note, name, bytes.data(), static_cast<std::uint32_t>(bytes.size())), 0);
  }
  bool HasAttachment(NoteHandle note, const char* name) {
    char buffer[256] = {};
    std::snprintf(buffer, sizeof buffer, "%s", name);
    return AttachmentExists(note, buffer, sizeof buffer, false, false) != 0;
  }
  // An image view document holding `file` and the icon of its view.
  NoteId ImageDocument(const char* file) {
    NoteHandle doc = 0;
    EXPECT_EQ(NoteCreate(db_, &doc), st::kOk);
    Attach(doc, file);
    const std::span<const std::uint8_t> icon(kBuiltinFileIcon);
    // icon.gif needs real GIF bytes, because its picture can end up in the chain as the link's
    // icon.
    Attach(doc, "icon.gif", std::string_view(reinterpret_cast<const char*>(icon.data()), icon.size()));
    return Save(doc);
  }

  std::string Html(std::string html) {
    // Replaces each occurrence of the six-character placeholder. The loop ends because the ID text
    // put in does not contain the placeholder itself.
    for (std::size_t at; (at = html.find("{unid}")) != std::string::npos;) html.replace(at, 6, unid_);
    return html;
  }
  // The page's first a element through the handler.
  Status Convert(const std::string& html) {
    // page_ owns the parsed tree and anchor_ points into it, so anchor_ is good only until the
    // next Convert replaces the page.
    page_ = Page(Html(html));
    anchor_ = Find(page_->parse.root, "a");
    // An ASSERT would not compile here: it returns without a value, and this function returns a
    // Status.
    EXPECT_NE(anchor_, nullptr) << html;
    return ConvertHtmlAnchor(state_, &Context(), anchor_, 0);
  }

  // skip counts matching records only, as the signature is compared before skip is decremented.
  // First(0xFF85, 1) gives the second text run, or null when there are fewer than two.
  const RecordNode* First(std::uint16_t signature, int skip = 0) const {
    for (const RecordNode* n = context_->chainHead; n != nullptr; n = n->next)
      if (n->signature == signature && skip-- == 0) return n;
    return nullptr;
  }
  // Stops at the first record it knows as a link and passes over all others. A kind that is still
  // empty means that the chain holds no link.
  Link FirstLink() const {
    Link link;
    for (const RecordNode* n = context_->chainHead; n != nullptr && link.kind.empty(); n = n->next) {
      const std::uint8_t* d = n->data;
      if (n->signature == 0xFF92) {
        link.kind = "doclink";
        // The parts lie back to back: 8 bytes of replica ID at 4, 16 of view at 12, 16 of note at
        // 28, and the texts from 44.
        link.replica = ReplicaText(d + 4);
        link.view = UnidText(d + 12);
        link.note = UnidText(d + 28);
        const char* texts = reinterpret_cast<const char*>(d + 44);
        const char* end = reinterpret_cast<const char*>(d + n->length);
        std::string* parts[3] = {&link.popup, &link.hint, &link.anchor};
        for (std::string* part : parts) {
          // A record may end before all three texts; the missing ones stay empty. The search for a
          // terminator is likewise bounded by the record's end.
          if (texts >= end) break;
          *part = std::string(texts, strnlen(texts, static_cast<std::size_t>(end - texts)));
          texts += part->size() + 1;
        }
      } else if (n->signature == anchor_link::kSigFileHotspot && GetU16(d, 4) == anchor_link::kFileHotspotType) {
        // The signature alone is not enough, as the type word at offset 4 must also say that this
        // is a file hotspot.
        link.kind = "file";
        const char* names = reinterpret_cast<const char*>(d + 16);
        link.names[0] = names;
        // The second name starts right behind the first one's terminator: after "report.pdf" at
        // 16, ten characters and a zero, it is at 27.
        link.names[1] = names + link.names[0].size() + 1;
      } else if (n->signature == 0xFFAD) {
        link.kind = "url";
        link.url = reinterpret_cast<const char*>(d + 16);
      }
    }
    return link;
  }
  // Collects the text runs in chain order. A run has 8 bytes before its text, so a record of
  // exactly 8 is an empty run and is left out.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const RecordNode* n = context_->chainHead; n != nullptr; n = n->next)
      if (n->signature == 0xFF85 && n->length > 8) out.emplace_back(reinterpret_cast<const char*>(n->data) + 8, n->length - 8);
    return out;
  }

  DbHandle db_ = 0;
  NoteHandle note_ = 0;
  char unid_[kUnidTextSize] = {};
  char replica_[kReplicaTextSize] = {};
  KeldoRTChunk* chunk_ = nullptr;
  std::unique_ptr<test_support::TextParse> page_;
  HtmlNode* anchor_ = nullptr;
};

TEST_F(AnchorLinksTest, LinkKinds) {
  struct Case {
    const char* name;
    const char* html;
    const char* basePath;
    const char* kind;
    // The words in quotes stand for values known only at run time and are resolved in the loop.
    // Any other text is compared as it is.
    const char* replica;  // "db": the import's database
    const char* view;     // "default": the default view's
    const char* note;     // "self": this note's
    const char* anchor;
    // Null in the rows of other kinds, so the names may be compared only after the link has turned
    // out to be a file hotspot.
    const char* names[2];
    const char* url;
    // Compared letter by letter, so order and case count: the view link expects "BLUE +UNDERLINE",
    // plain URLs "Blue +Underline". The sizes fit 0.75 point per pixel, rounded: 13px is 9.75 and
    // gives 10pt, 14px is 10.5 and gives 11pt.
    const char* fontWords;
    // A doclink around an image expects skipNextImage, one around text suppressAnchorText, and
    // file and URL links neither. hotspotOpen is 0 where the handler has already closed the link
    // itself, as for links within the same note.
    std::uint32_t hotspotOpen, skipNextImage, suppressAnchorText;
  } cases[] = {
      {"same note", "<a href='#top'>Top</a>", "", "doclink", "db", "default", "self", "top", {}, "", "", 0, 0, 1},
      {"fragment blanks", "<a href='#two%20words'>x</a>", "", "doclink", "db", "default", "self", "two words", {}, "",
       "", 0, 0, 1},
      {"form A", "<a href='/__0123456789ABCDEF.rzd/AAAABBBBCCCCDDDDEEEEFFFF00001111/22223333444455556666777788889999?OpenDocument'>Doc</a>",
       "", "doclink", kReplica, kView, kDoc, "", {}, "", "", 0, 0, 1},
      {"form B", "<a href='/__0123456789ABCDEF.rzd/0/22223333444455556666777788889999?OpenDocument'>Doc</a>", "",
       "doclink", kReplica, "default", kDoc, "", {}, "", "", 0, 0, 1},
      {"under the base path", "<a href='/base/db.rzd/aaaabbbbccccddddeeeeffff00001111/22223333444455556666777788889999#sec'><img src='x.gif'></a>",
       "base/db.rzd", "doclink", "db", kView, kDoc, "sec", {}, "", "", 0, 1, 0},
      {"notes URL to a view", "<a href='notes://server/0123456789ABCDEF/AAAABBBBCCCCDDDDEEEEFFFF00001111'>View</a>",
       "", "doclink", kReplica, kView, kZeros, "", {}, "", "BLUE +UNDERLINE", 1, 0, 1},
      {"notes URL to a note", "<a href='notes://server/0123456789ABCDEF/AAAABBBBCCCCDDDDEEEEFFFF00001111/22223333444455556666777788889999'><img src='i.gif'></a>",
       "", "doclink", kReplica, kView, kDoc, "", {}, "", "", 1, 1, 0},
      {"XPages attachment", "<a href='xsp/.ibmmodres/zuzudu/OpenAttachment/{unid}/$File/report.pdf'>r</a>", "",
       "file", "", "", "", "", {"report.pdf", "report.pdf"}, "", "", 1, 0, 0},
      {"XPages attachment, title", "<a title='Q3.pdf' href='xsp/.ibmmodres/zuzudu/OpenAttachment/{unid}/$File/report.pdf'>r</a>",
       "", "file", "", "", "", "", {"report.pdf", "Q3.pdf"}, "", "", 1, 0, 0},
      {"$File with a text", "<a href='/db.rzd/0/{unid}/$File/report.pdf'>Report</a>", "", "file", "", "", "", "",
       {"report.pdf", "Report"}, "", "", 1, 0, 0},
      {"URL", "<a href='http://example.org/a'>x</a>", "", "url", "", "", "", "", {}, "http://example.org/a",
       "Blue +Underline", 1, 0, 0},
      {"URL under the base path", "<a href='page.htm'>x</a>", "/site/", "url", "", "", "", "", {}, "/site/page.htm",
       "Blue +Underline", 1, 0, 0},
      {"no decoration", "<a href='http://x.org/' style='text-decoration:none'>x</a>", "", "url", "", "", "", "", {},
       "http://x.org/", "Blue -Underline -Strikethrough", 1, 0, 0},
      {"13px", "<a href='http://x.org/' style='font-size:13px'>x</a>", "", "url", "", "", "", "", {}, "http://x.org/",
       "Blue +Underline 10pt", 1, 0, 0},
      {"14px", "<a href='http://x.org/' style='font-size:14px'>x</a>", "", "url", "", "", "", "", {}, "http://x.org/",
       "Blue +Underline 11pt", 1, 0, 0},
      {"style words", "<a href='http://x.org/' style='color:red;text-decoration:line-through;font-size:1.5em;font-style:italic;font-weight:bold'>x</a>",
       "", "url", "", "", "", "", {}, "http://x.org/", "red +Strikethrough 15pt +italic +bold", 1, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The framework has already run SetUp once before the test body, so each round releases that
    // state first. The last round's state is left to the framework's own TearDown.
    TearDown();
    SetUp();
    // The file rows need an attachment that exists under the name in their href; the other rows do
    // not refer to it.
    Attach(note_, "report.pdf");
    std::snprintf(Context().basePath, sizeof Context().basePath, "%s", k.basePath);
    Context().basePathGiven = k.basePath[0] != '\0' ? 1 : 0;  // as BasePathname= gives it
    EXPECT_EQ(Convert(k.html), 0);
    const Link link = FirstLink();
    EXPECT_EQ(link.kind, k.kind);
    if (link.kind == "doclink") {
      EXPECT_EQ(link.replica, std::string(k.replica) == "db" ? std::string(replica_) : k.replica);
      EXPECT_EQ(link.view, std::string(k.view) == "default" ? std::string(Context().defaultViewUnid) : k.view);
      EXPECT_EQ(link.note, std::string(k.note) == "self" ? std::string(unid_) : k.note);
      EXPECT_EQ(link.anchor, k.anchor);
      // The same note's link names no server: "*NONE*" leaves the hint out.
      EXPECT_EQ(link.hint, "");
    }
    if (link.kind == "file") {
      EXPECT_EQ(link.names[0], k.names[0]);
      EXPECT_EQ(link.names[1], k.names[1]);
    }
    if (link.kind == "url") {
      EXPECT_EQ(link.url, k.url);
    }
    EXPECT_STREQ(Context().fontColourText, k.fontWords);
    EXPECT_EQ(Context().hotspotOpen, k.hotspotOpen);
    EXPECT_EQ(Context().skipNextImage, k.skipNextImage);
    EXPECT_EQ(Context().suppressAnchorText, k.suppressAnchorText);
    // The handler leaves the children to the converter even when it has written the text itself;
    // suppressAnchorText is what tells of the text already written.
    EXPECT_EQ(Context().skipChildren, 0u);
    // The chunk's link fields are clear again.
    for (int slot = 0; slot < kResultSlotCount; ++slot) EXPECT_EQ(chunk_->eventRetStrings[slot], nullptr);
  }
}

// A base path the import took from the database or the file is a path of
// the machine: relative and rooted URLs keep the target the page gives;
// a non-ASCII URL is held in the platform's set, as the renderer reads it.
TEST_F(AnchorLinksTest, UrlsKeepTheirTargetWithoutAGivenBasePath) {
  struct Case {
    const char* html;
    // Empty for the non-ASCII row, whose expected text depends on the platform's character set and
    // is built with ToPlatform below.
    const char* url;
  } cases[] = {{"<a href='page2.html'>x</a>", "page2.html"},
               {"<a href='/root.html'>x</a>", "/root.html"},
               {"<a href='../up/x.html'>x</a>", "../up/x.html"},
               {"<a href='http://example.org/\xC3\xA4.html'>x</a>", ""}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.html);
    TearDown();
    SetUp();
    // Unlike in LinkKinds, basePathGiven is not set along with the path. There "page.htm" became
    // "/site/page.htm"; here the href must come through unchanged.
    std::snprintf(Context().basePath, sizeof Context().basePath, "%s", "work/data/import.rzd");
    EXPECT_EQ(Convert(k.html), 0);
    const Link link = FirstLink();
    EXPECT_EQ(link.kind, "url");
    if (k.url[0] != '\0') EXPECT_EQ(link.url, k.url);
    else EXPECT_EQ(link.url, "http://example.org/" + ToPlatform("\xC3\xA4") + ".html");
  }
}

TEST_F(AnchorLinksTest, LinkTextsAreWrittenOnceInTheirFonts) {
  // A link to the same note writes its whole text inside the hotspot; the
  // converter then writes none of it again.
  ASSERT_EQ(Convert("<a href='#x'>Go <b>here</b> now</a>"), 0);
  // The b element changes the font, so the text is split into three runs, while the pop-up holds
  // it as one string.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Go ", "here", " now"}));
  EXPECT_EQ(FirstLink().popup, "Go here now");
  const RecordNode* bold = First(0xFF85, 1);
  ASSERT_NE(bold, nullptr);
  // Byte 5 of a text run holds the font attributes; skipping one run leads to "here", the bold
  // one.
  EXPECT_EQ(bold->data[5] & kAttrBold, kAttrBold);
  EXPECT_NE(First(0xAE), nullptr);  // closed here

  // A text longer than the link records hold still makes the link: only
  // its pop-up is cut.
  TearDown();
  SetUp();
  const std::string words(6000, 'w');
  ASSERT_EQ(Convert("<a href='#x'>" + words + "</a>"), 0);
  const Link link = FirstLink();
  EXPECT_EQ(link.kind, "doclink");
  // The pop-up keeps 1000 of the 6000 characters.
  EXPECT_EQ(link.popup, words.substr(0, 1000));
}

TEST_F(AnchorLinksTest, NamedAnchors) {
  ASSERT_EQ(Convert("<a name='n1' href='http://x.org/'>t</a>"), 0);
  ASSERT_NE(context_->chainHead, nullptr);
  // With both a name and an href the anchor record comes first, ahead of the link's own records.
  // Its name starts at offset 12, and the word at 4 counts the name's characters.
  EXPECT_EQ(context_->chainHead->signature, 0xFFCB);
  EXPECT_EQ(GetU16(context_->chainHead->data, 2), 14);  // 12 + 2
  EXPECT_EQ(GetU16(context_->chainHead->data, 4), 2);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(context_->chainHead->data) + 12, 2), "n1");
  EXPECT_EQ(FirstLink().kind, "url");
  EXPECT_EQ(Context().skipChildren, 0u);

  TearDown();
  SetUp();
  // Its text is the page's: the converter goes on into it.
  ASSERT_EQ(Convert("<a name='top'>Title</a>"), 0);
  EXPECT_EQ(Context().skipChildren, 0u);
  ASSERT_NE(First(0xFFCB), nullptr);
  // The stored length includes the padding: 12 + 3 is 15, rounded up to 16.
  EXPECT_EQ(GetU16(First(0xFFCB)->data, 2), 16);  // 12 + 3, even
  EXPECT_EQ(FirstLink().kind, "");
  EXPECT_EQ(Texts().size(), 0u);

  // Inside a link that is still open a bare name would split it.
  TearDown();
  SetUp();
  Context().hotspotOpen = 1;
  ASSERT_EQ(Convert("<a name='inner'>x</a>"), 0);
  EXPECT_EQ(context_->chainHead, nullptr);
  EXPECT_EQ(Context().skipChildren, 0u);
}

TEST_F(AnchorLinksTest, TargetFrameAndEmptyText) {
  ASSERT_EQ(Convert("<a href='http://x.org/' target='_blank'><img src='a.gif'></a>"), 0);
  const RecordNode* frame = First(0xFFF2);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(frame->data) + 12), "_blank");
  // No link text: an empty run in the item's default font keeps the link.
  const RecordNode* last = context_->chainTail;
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->signature, 0xFF85);
  // Exactly the 8 bytes that precede a run's text, which is why Texts would not list this run.
  EXPECT_EQ(last->length, 8u);
}

TEST_F(AnchorLinksTest, ImageViewFile) {
  ImportHtmlContext& c = Context();
  // The href repeats this path and then names the view set below; together they mark it as a link
  // to an image view document.
  std::snprintf(c.basePath, sizeof c.basePath, "%s", "base/db.rzd");
  std::snprintf(c.imageViewName, sizeof c.imageViewName, "%s", "imgview");
  gImageNote = ImageDocument("pic.gif");
  const std::string key(40, 'k');
  ASSERT_EQ(Convert("<a href='/base/db.rzd/imgview/" + key + "/$File/pic.gif'>Picture</a>"), 0);
  EXPECT_EQ(gViewName, "imgview");
  // Of the 40 characters in the href, the first 31 are passed to the lookup.
  EXPECT_EQ(gViewKey, key.substr(0, 31));
  const Link link = FirstLink();
  ASSERT_EQ(link.kind, "file");
  EXPECT_EQ(link.names[0], "pic.gif");
  EXPECT_EQ(link.names[1], "Picture");
  // Only the image document held pic.gif before, so finding it here shows that the handler copied
  // the file to the import's note.
  EXPECT_TRUE(HasAttachment(note_, "pic.gif"));
  // Without an image the built-in icon: picture, header and one segment.
  const RecordNode* picture = First(153);
  const RecordNode* header = First(125);
  const RecordNode* segment = First(124);
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(header, nullptr);
  ASSERT_NE(segment, nullptr);
  // Long forms: the signature word, then a 32-bit length.
  EXPECT_EQ(GetU32(picture->data, 4), 32u);
  EXPECT_EQ(picture->data[26], 2);  // version
  EXPECT_EQ(GetU32(header->data, 4), 32u);
  EXPECT_EQ(GetU16(header->data, 8), 1);  // GIF
  EXPECT_EQ(GetU16(header->data, 10), 13);
  EXPECT_EQ(GetU16(header->data, 12), 11);
  // The header gives the size of the whole GIF, 139 bytes, and then the number of segments that
  // carry it.
  EXPECT_EQ(GetU32(header->data, 16), 139u);
  EXPECT_EQ(GetU32(header->data, 20), 1u);
  // 12 bytes before the data plus 140 bytes of data. The GIF has 139, which the segment records at
  // offset 8, and one byte of padding makes the even 140 at offset 10.
  EXPECT_EQ(GetU32(segment->data, 4), 152u);
  EXPECT_EQ(GetU16(segment->data, 8), 139);
  EXPECT_EQ(GetU16(segment->data, 10), 140);
  EXPECT_EQ(First(124, 1), nullptr);
  const std::span<const std::uint8_t> icon(kBuiltinFileIcon);
  EXPECT_EQ(std::memcmp(segment->data + 12, icon.data(), icon.size()), 0);
  // The document is not touched without an image to replace.
  EXPECT_TRUE(c.imageNotesToDelete.empty());
}

TEST_F(AnchorLinksTest, BuiltinIconIsAGifThatDecodes) {
  const std::span<const std::uint8_t> icon(kBuiltinFileIcon);
  ASSERT_EQ(icon.size(), 139u);
  EXPECT_EQ(std::memcmp(icon.data(), "GIF89a", 6), 0);
  // A GIF keeps its width at offset 6 and its height at offset 8, both little-endian, so the sizes
  // can be checked without decoding the picture.
  EXPECT_EQ(GetU16(icon.data(), 6), 13);
  EXPECT_EQ(GetU16(icon.data(), 8), 11);
  gdImagePtr image = gdImageCreateFromGifPtr(static_cast<int>(icon.size()), const_cast<std::uint8_t*>(icon.data()));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(gdImageSX(image), 13);
  EXPECT_EQ(gdImageSY(image), 11);
  // The outline is black, the page white, the corner outside it blank.
  EXPECT_EQ(image->pixels[0][1], 1);
  EXPECT_EQ(image->pixels[4][4], 4);
  EXPECT_EQ(image->pixels[0][12], 0);
  gdImageDestroy(image);
}

TEST_F(AnchorLinksTest, ImageDocumentsAreDeletedOnceWhenTheImportEnds) {
  ImportHtmlContext& c = Context();
  std::snprintf(c.basePath, sizeof c.basePath, "%s", "base/db.rzd");
  std::snprintf(c.imageViewName, sizeof c.imageViewName, "%s", "imgview");
  gImageNote = ImageDocument("pic.gif");
  const std::string html = "<a href='/base/db.rzd/imgview/k1/$File/pic.gif'><img src='/icons/x.gif'>pic</a>";
  ASSERT_EQ(Convert(html), 0);
  EXPECT_NE(First(125), nullptr);  // the document's icon.gif
  // A later link of the same page still finds the document.
  ASSERT_EQ(ConvertHtmlAnchor(state_, &c, anchor_, 0), 0);
  // The first conversion already used the name pic.gif on this note, so the second copy gets a
  // number.
  EXPECT_TRUE(HasAttachment(note_, "pic_2.gif"));
  // Both conversions asked for the same document to be deleted, yet it is queued once.
  ASSERT_EQ(c.imageNotesToDelete.size(), 1u);
  NoteHandle still = 0;
  // Opening the note by its ID is the test for its existence, here and after each FinishImageNotes
  // below.
  ASSERT_EQ(NoteOpen(db_, gImageNote, 0, &still), 0);
  NoteClose(still);

  // A failed import keeps it; PreserveImageNotes= keeps it; else it goes.
  FinishImageNotes(&c, false);
  EXPECT_EQ(NoteOpen(db_, gImageNote, 0, &still), 0);
  NoteClose(still);
  // Queued again before each further round, so that every call has the document to decide about,
  // whatever the call before did with the queue.
  QueueImageNoteDeletion(&c, db_, gImageNote);
  c.importFlags |= import_html::kImageNotesFlag;
  FinishImageNotes(&c, true);
  EXPECT_EQ(NoteOpen(db_, gImageNote, 0, &still), 0);
  NoteClose(still);
  QueueImageNoteDeletion(&c, db_, gImageNote);
  QueueImageNoteDeletion(&c, db_, gImageNote);
  EXPECT_EQ(c.imageNotesToDelete.size(), 1u);
  c.importFlags = 0;
  FinishImageNotes(&c, true);
  // The first round with a successful import and no flag set, so now the document must be gone.
  EXPECT_NE(NoteOpen(db_, gImageNote, 0, &still), 0);
  EXPECT_TRUE(c.imageNotesToDelete.empty());
}

TEST_F(AnchorLinksTest, MendedCases) {
  struct Case {
    const char* name;
    const char* html;
    const char* kind;
    // Empty where the handler writes no text run itself, be it that the placeholder was dropped or
    // that the text is left to the converter.
    std::vector<std::string> texts;  // runs written by the handler
    bool placeholderGone;
  } cases[] = {
      // Only the whole placeholder text is dropped, ignoring case and trailing blanks.
      {"placeholder", "<a href='notes://s/0123456789ABCDEF/'><span>Link</span></a>", "doclink", {}, true},
      {"placeholder, case and blanks", "<a href='notes://s/0123456789ABCDEF/'>link  </a>", "doclink", {}, true},
      {"text beginning with it", "<a href='notes://s/0123456789ABCDEF/'>Links page</a>", "doclink", {"Links page"},
       false},
      // A failed image-view lookup leaves a URL link, never an empty file hotspot.
      {"no image document", "<a href='/base/db.rzd/imgview/none/$File/pic.gif'>p</a>", "url", {}, false},
      // The view naming the import's own note does not make it an image document.
      {"own note", "<a href='/base/db.rzd/imgview/self/$File/pic.gif'>p</a>", "url", {}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TearDown();
    SetUp();
    std::snprintf(Context().basePath, sizeof Context().basePath, "%s", "base/db.rzd");
    std::snprintf(Context().imageViewName, sizeof Context().imageViewName, "%s", "imgview");
    // The lookup now answers with the note being imported, which does hold the file. Taken for an
    // image document it would be queued and deleted at the end of the import, hence the check
    // below that the queue is empty.
    if (std::string(k.name) == "own note") {
      Attach(note_, "pic.gif");
      gImageNote = NoteGetId(note_);
    }
    EXPECT_EQ(Convert(k.html), 0);
    EXPECT_EQ(FirstLink().kind, k.kind);
    EXPECT_TRUE(Context().imageNotesToDelete.empty());
    EXPECT_EQ(Texts(), k.texts);
    if (k.placeholderGone) {
      // The placeholder is cut out of the page's tree, so nothing remains for suppressAnchorText
      // to hold back.
      EXPECT_EQ(anchor_->content, nullptr);
      EXPECT_EQ(Context().suppressAnchorText, 0u);
    }
  }
}

TEST_F(AnchorLinksTest, GeneratedIconsOnlyAreRemoved) {
  Attach(note_, "report.pdf");
  Attach(note_, "report.pdf.icon.gif");
  Attach(note_, "secret.pdf");
  // An icon src that names another attachment of the note removes nothing.
  ASSERT_EQ(Convert("<a href='/db.rzd/0/{unid}/$File/report.pdf'><img src='/x/.icon.gif/secret.pdf'></a>"), 0);
  EXPECT_TRUE(HasAttachment(note_, "secret.pdf"));
  TearDown();
  SetUp();
  Attach(note_, "report.pdf");
  Attach(note_, "report.pdf.icon.gif");
  ASSERT_EQ(Convert("<a href='xsp/.ibmmodres/zuzudu/OpenAttachment/{unid}/$File/report.pdf'>"
                    "<img src='/db.rzd/{unid}/$File/report.pdf.icon.gif' alt='Quarterly report'></a>"),
            0);
  // This src ends in the linked file's name followed by ".icon.gif", so that attachment goes,
  // while the linked file itself must stay.
  EXPECT_FALSE(HasAttachment(note_, "report.pdf.icon.gif"));
  EXPECT_TRUE(HasAttachment(note_, "report.pdf"));
  const Link link = FirstLink();
  ASSERT_EQ(link.kind, "file");
  // The link has no text or title, so the image's alt text becomes the second name.
  EXPECT_EQ(link.names[1], "Quarterly report");
}

TEST_F(AnchorLinksTest, CaptionedIconReplacesTheIconImage) {
  Attach(note_, "report.pdf");
  // The text repeats the file name, and the image is a file icon. One drawn picture with the name
  // as its caption takes the place of both.
  ASSERT_EQ(Convert("<a href='/db.rzd/0/{unid}/$File/report.pdf'><img src='/icons/fileatt.gif'>report.pdf</a>"), 0);
  EXPECT_EQ(FirstLink().kind, "file");
  EXPECT_EQ(Context().annotateFileIcon, 1u);
  const RecordNode* header = First(125);
  ASSERT_NE(header, nullptr);
  EXPECT_GT(GetU16(header->data, 10), 13);  // wider than the bare icon: it has its caption
  // The anchor's own icon image and text are gone.
  EXPECT_EQ(anchor_->content, nullptr);
  EXPECT_EQ(Context().hotspotOpen, 1u);
}

TEST_F(AnchorLinksTest, ItemAttachmentListNamesTheHotspot) {
  Attach(note_, "report.pdf");
  auto* entry = new ItemAttachment;
  std::snprintf(entry->fileName, sizeof entry->fileName, "%s", "stored.pdf");
  std::snprintf(entry->attachmentName, sizeof entry->attachmentName, "%s", "ATT1.pdf");
  // Matched against the href's "report.pdf" without regard to case.
  std::snprintf(entry->referencedName, sizeof entry->referencedName, "%s", "REPORT.PDF");
  // The item's list takes the entry over; TearDown frees it along with the list.
  item_->state->attachments = entry;
  ASSERT_EQ(Convert("<a href='/db.rzd/0/{unid}/$File/report.pdf'>Report</a>"), 0);
  const Link link = FirstLink();
  EXPECT_EQ(link.names[0], "stored.pdf");
  EXPECT_EQ(link.names[1], "ATT1.pdf");
  // With an entry in the list, the hotspot takes both of its names from there. The link text,
  // which is the second name in the matching LinkKinds row, goes to displayName instead.
  EXPECT_STREQ(entry->displayName, "Report");
  EXPECT_EQ(entry->used, 0u);
}

// A document link that cannot be written (no chunk holds its parts)
// fails and leaves its text to the converter.
TEST_F(AnchorLinksTest, FailedLinksLeaveTheirText) {
  // Only the state's pointer is cleared. chunk_ still holds the object, so TearDown can delete it.
  state_->chunk = nullptr;
  // The fixture is not rebuilt between these hrefs, so a link record or open hotspot left by one
  // failure would also show in the next round.
  for (const char* html : {"<a href='#x'>t</a>", "<a href='notes://s/0123456789ABCDEF/'>t</a>",
                           "<a href='/__0123456789ABCDEF.rzd/'>t</a>"}) {
    SCOPED_TRACE(html);
    EXPECT_NE(Convert(html), 0);
    EXPECT_EQ(Context().suppressAnchorText, 0u);
    EXPECT_EQ(Context().hotspotOpen, 0u);
    EXPECT_EQ(FirstLink().kind, "");
  }
}

// Hrefs that are cut short, too long or malformed end as URL links or a
// status, and leave the context's flags consistent with what was written.
TEST_F(AnchorLinksTest, BadHrefs) {
  // 13 + 5000 characters, the one row that expects no link at all.
  const std::string longHref = "http://x.org/" + std::string(5000, 'a');
  // A replica ID of four digits, or one with a Z in it, leaves the href a URL. Once the replica ID
  // is well formed, a missing server or a malformed view or note part still gives a doclink. File
  // names with a slash or backslash in them make no file hotspot.
  struct Case {
    std::string href;
    const char* kind;
  } cases[] = {
      {"/__0123.rzd/x", "url"},
      {"/__0123456789ABCDEZ.rzd/view", "url"},
      {"notes://", "url"},
      {"notes://server", "url"},
      {"notes:///0123456789ABCDEF", "doclink"},
      {"/__0123456789ABCDEF.rzd/SHORT/22223333?OpenDocument", "doclink"},
      {"/db.rzd/0/{unid}/$File/sub/report.pdf", "url"},
      {"/db.rzd/0/{unid}/$File/..\\report.pdf", "url"},
      {"/db.rzd/0/{unid}/$File/", "url"},
      {"xsp/.ibmmodres/zuzudu/OpenAttachment/{unid}/", "url"},
      {"#", "url"},  // names no place: the page's own link, not one to the note
      {"#top", "doclink"},
      {"", "url"},
      {longHref, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.href.substr(0, 60));
    TearDown();
    SetUp();
    Attach(note_, "report.pdf");
    const Status status = Convert("<a href='" + k.href + "'>t</a>");
    const Link link = FirstLink();
    EXPECT_EQ(link.kind, k.kind);
    if (link.kind.empty()) {
      // Without a link the handler must report failure and must not have written part of one: the
      // chain is empty and no hotspot is open.
      EXPECT_NE(status, 0);
      EXPECT_EQ(Context().hotspotOpen, 0u);
      EXPECT_EQ(context_->chainHead, nullptr);
    }
    if (link.kind == "doclink") {
      EXPECT_EQ(link.view.size(), 32u);
    }
  }
}

// The sibling library's contract as the import relies on it.
TEST_F(AnchorLinksTest, SiblingLibraryContract) {
  // Filled with 0xEE, so the signature and end byte checked below can only come from the call.
  std::vector<std::uint8_t> block(kIconBlockSize, 0xEE);
  // Goes in as the room available and comes back as the length of the GIF written.
  std::uint32_t size = kIconCapacity;
  std::uint16_t width = 0, height = 0;
  // The eleven arguments, in their order.
  ASSERT_EQ(AnnotateGifToBuffer(nullptr, "report.pdf", block.data(), &size, 1, kIconPointSize, ".pdf", nullptr,
                                "Arial", &width, &height),
            0u);
  ASSERT_GT(size, 6u);
  ASSERT_LE(size, kIconCapacity);
  EXPECT_EQ(std::memcmp(block.data(), "GIF8", 4), 0);
  // 0x3B is the trailer byte that closes every GIF.
  EXPECT_EQ(block[size - 1], 0x3B);  // the GIF ends where the size says
  std::uint16_t w = 0, h = 0;
  // The size in the GIF's own header must agree with the one returned through the arguments.
  ASSERT_EQ(GetGifDimensions(block.data(), size, &w, &h), 0);
  EXPECT_EQ(w, width);
  EXPECT_EQ(h, height);

  std::vector<std::uint8_t> gif;
  EXPECT_EQ(DrawCaptionedFileIcon(nullptr, "report.pdf", ".pdf", "", &gif, &width, &height), 0);
  // Drawn for the same name and extension, the wrapper's GIF is as long as the one from the direct
  // call.
  EXPECT_EQ(gif.size(), size);
  // A failure hands back no GIF and no size.
  EXPECT_NE(DrawCaptionedFileIcon("CUSTOM,!!!", "x", nullptr, nullptr, &gif, &width, &height), 0);
  EXPECT_TRUE(gif.empty());
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
  // Far too little room for the picture, which must end in an error and not in a cut GIF.
  size = 16;
  EXPECT_NE(AnnotateGifToBuffer(nullptr, "report.pdf", block.data(), &size, 1, 12, ".pdf", nullptr, "", nullptr,
                                nullptr),
            0u);

  // Sizes the caller zeroed stay 0 when the picture is unknown.
  width = height = 7;
  MeasureUrlImage("http://example.org/unknown.gif", &width, &height);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
  // The picture's bytes are in the URL itself, and the header with its two size words is enough to
  // measure it.
  MeasureUrlImage("data:image/gif;base64,R0lGODlhDQALAAAAAA==", &width, &height);  // a 13 x 11 GIF's header
  EXPECT_EQ(width, 13);
  EXPECT_EQ(height, 11);
}

}  // namespace
}  // namespace vorta
