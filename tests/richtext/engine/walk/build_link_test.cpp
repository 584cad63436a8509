// Links, pop-ups and sections written by whole runs over a stored note,
// and the link builders called on a run's state.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/base/member_ids.h"
#include "foundation/base/session_channels.h"
#include "platform/core/log.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/engine/walk/build_common.h"
#include "richtext/engine/walk/build_link.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/engine/builders/popup_text.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/writer/record_writer.h"
#include "tests/richtext/engine/builder_fixture.h"

namespace vorta::testing {
namespace {

using Sigs = std::vector<std::uint16_t>;

constexpr char kReplica[] = "0123456789ABCDEF";
constexpr char kView[] = "11111111222222223333333344444444";
constexpr char kNote[] = "AAAAAAAABBBBBBBBCCCCCCCCDDDDDDDD";

class LinkRunTest : public BuilderRunTest {
 protected:
  // AppendLink as its wrapper prepares it: the link parts in the result
  // slots, the link kind and the texts' lengths.
  Status AppendLink(const char* text, const std::vector<const char*>& slots, std::uint16_t kind,
                    std::uint32_t popupLength = 0, std::uint32_t hintLength = 0, std::uint32_t anchorLength = 0) {
    KeldoRTChunk* chunk = Chunk("Text 'two'");
    for (std::size_t i = 0; i < slots.size(); ++i)
      if (slots[i] != nullptr) SetResultSlot(chunk, static_cast<int>(i) + 1, slots[i], std::strlen(slots[i]));
    chunk->eventRetShort1 = kind;
    return Run(chunk, op::kAppendLink, static_cast<std::uint32_t>(std::strlen(text)), popupLength, text, nullptr,
               hintLength, anchorLength);
  }
};

TEST_F(LinkRunTest, UrlLinkAroundTextInTheUrlFont) {
  Options("Target=_blank HTMLClass='ext'");
  ASSERT_EQ(AppendLink("Vorta", {"http://vorta.example/"}, 4), 0);
  const std::vector<Rec> recs = From(221);
  SCOPED_TRACE(Dump());
  ASSERT_GE(recs.size(), 9u);
  EXPECT_EQ(recs[0].Construct(), 0xFFAD);
  EXPECT_EQ(recs[1].sig, 0xFF7E);
  EXPECT_EQ(recs[1].U16(4), 32);
  EXPECT_EQ(recs[1].U32(8), 8u);
  const Rec& action = recs[2];
  EXPECT_EQ(action.sig, 0xFFF6);
  EXPECT_EQ(action.U16(8), 1);
  EXPECT_EQ(action.U16(12), 21);
  EXPECT_EQ(action.Text(28, 21), "http://vorta.example/");
  const Rec& begin = recs[3];
  EXPECT_EQ(begin.sig, 0xFFAD);
  EXPECT_EQ(begin.U16(4), 11);
  EXPECT_EQ(begin.U32(8), 0x1008u);
  EXPECT_EQ(begin.U16(12), 22);
  // The text in BLUE +UNDERLINE, then the attributes and the target frame.
  const Rec run = Find(0xFF85, 2);
  EXPECT_EQ(run.Text(8, 5), "Vorta");
  EXPECT_EQ(run.data[5] & 0x04, 0x04);
  EXPECT_EQ(run.data[6], 4);  // blue
  EXPECT_EQ(Find(0xFF7A).Text(26, 3), "ext");
  EXPECT_EQ(Find(0xFFF2).Text(12, 6), "_blank");
  const Rec end = Find(174);
  EXPECT_EQ(end.data.size(), 2u);
  const std::vector<Rec> tail = From(174);
  ASSERT_GE(tail.size(), 2u);
  EXPECT_EQ(tail[1].sig, 222);
  EXPECT_EQ(tail[1].Construct(), 174);
}

TEST_F(LinkRunTest, FiveCharacterUrlRecordLengths) {
  ASSERT_EQ(AppendLink("x", {"a:b/c"}, 4), 0);
  EXPECT_EQ(Find(0xFFF6).U16(2), 33);
  const Rec begin = Find(0xFFAD);
  EXPECT_EQ(begin.U16(2), 24);
  EXPECT_EQ(begin.U16(12), 6);
  EXPECT_EQ(begin.Text(16, 5), "a:b/c");
}

TEST_F(LinkRunTest, DocumentLinkWithoutTextIsTheLinkAlone) {
  ASSERT_EQ(AppendLink("", {kReplica, kView, kNote}, 1), 0);
  const std::vector<Rec> recs = From(221);
  ASSERT_GE(recs.size(), 3u);
  EXPECT_EQ(SigsOf(recs, 3), (Sigs{221, 0xFF92, 222}));
  EXPECT_EQ(recs[0].Construct(), 0xFF92);
  EXPECT_EQ(Count(174), 0);
  EXPECT_EQ(Count(0xFFAD), 0);
  const Rec link = recs[1];
  EXPECT_EQ(link.U32(4), 0x89ABCDEFu);
  EXPECT_EQ(link.U32(8), 0x01234567u);
  EXPECT_EQ(link.U32(12), 0x22222222u);
  EXPECT_EQ(link.U32(16), 0x11111111u);
  EXPECT_EQ(link.U32(20), 0x44444444u);
  EXPECT_EQ(link.U32(24), 0x33333333u);
  EXPECT_EQ(link.U32(28), 0xBBBBBBBBu);
  EXPECT_EQ(link.U32(40), 0xCCCCCCCCu);
  // The default pop-up text (21 characters) and an empty hint.
  EXPECT_EQ(link.U16(2), 44 + 21 + 2);
  EXPECT_EQ(link.Text(44, 22), std::string("Click here to view...") + '\0');
}

TEST_F(LinkRunTest, DocumentLinkAroundTextWithItsParts) {
  ASSERT_EQ(AppendLink("see", {kReplica, "short", kNote, "Pop", "*none*", "Anchor1"}, 3, 3, 6, 7), 0);
  const std::vector<Rec> recs = From(221);
  SCOPED_TRACE(Dump());
  ASSERT_GE(recs.size(), 9u);
  EXPECT_EQ(recs[0].Construct(), 0xFFAD);
  EXPECT_EQ(recs[1].sig, 0xFF7E);
  const Rec& action = recs[2];
  EXPECT_EQ(action.sig, 0xFFF6);
  EXPECT_EQ(action.U32(4), 2u);
  EXPECT_EQ(action.U16(8), 2);
  EXPECT_EQ(action.U16(10), 1);
  EXPECT_EQ(action.U16(12), 7);  // the anchor
  EXPECT_EQ(action.U16(14), 0);  // "*none*" is no hint
  EXPECT_EQ(action.U16(16), 3);
  EXPECT_EQ(action.Text(28, 3), "Pop");
  // A view id of the wrong length stays zero; the document id is taken.
  EXPECT_EQ(action.U32(31 + 8), 0u);
  EXPECT_EQ(action.U32(31 + 24), 0xBBBBBBBBu);
  EXPECT_EQ(action.Text(31 + 40, 7), "Anchor1");
  const Rec& popup = recs[3];
  EXPECT_EQ(popup.sig, 0xFFA9);
  EXPECT_EQ(popup.U16(4), 11);
  EXPECT_EQ(popup.U32(8), 8u);
  EXPECT_EQ(popup.Text(16, 4), std::string("Pop") + '\0');
  EXPECT_EQ(recs[4].Construct(), 0xFF92);
  const Rec& link = recs[5];
  EXPECT_EQ(link.U16(2), 44 + 3 + 0 + 7 + 3);
  EXPECT_EQ(link.Text(44, 13), std::string("Pop\0\0Anchor1\0", 13));
  EXPECT_EQ(Texts()[2], "see");
  EXPECT_EQ(Count(174), 1);
}

// The link reads take back what the builder wrote: ids from the link data
// after the two texts, the anchor from the data part the length word counts.
TEST_F(LinkRunTest, ADocumentLinkReadsBackItsIdsAndTexts) {
  ASSERT_EQ(AppendLink("see", {kReplica, kView, kNote, "Pop", "srv", "Anchor1"}, 3, 3, 3, 7), 0);
  KeldoRTChunk* all = Chunk("Everything");
  const struct {
    std::uint32_t property;
    const char* text;
  } cases[] = {{chunk_member::kLinkNoteUniversalID, kNote}, {chunk_member::kLinkViewUniversalID, kView},
               {chunk_member::kLinkReplicaID, kReplica},    {chunk_member::kLinkAnchorText, "Anchor1"},
               {chunk_member::kLinkHintServer, "srv"},      {chunk_member::kLinkPopupText, "Pop"}};
  for (const auto& c : cases) {
    ResultText3(session_.get())[0] = '\0';
    ASSERT_EQ(Run(all, op::kLinkPropertyGet, c.property, 0, nullptr), 0) << c.property;
    EXPECT_STREQ(ResultText3(session_.get()), c.text) << c.property;
  }
}

TEST_F(LinkRunTest, ReplicaAloneGivesNoAnchor) {
  ASSERT_EQ(AppendLink("t", {kReplica, nullptr, nullptr, nullptr, nullptr, "Anchor"}, 3), 0);
  const Rec link = Find(0xFF92);
  for (int at = 12; at < 44; at += 4) EXPECT_EQ(link.U32(at), 0u) << at;
  EXPECT_EQ(link.U16(2), 44 + 21 + 2);
}

TEST_F(LinkRunTest, BadTargetsFailAndLeaveTheItem) {
  const std::vector<std::string> before = Texts();
  EXPECT_EQ(AppendLink("", {"0123"}, 1), lib::kInvalid);
  EXPECT_EQ(AppendLink("", {""}, 1), lib::kMissing);
  // A URL longer than the link action's record holds (4,067 bytes).
  const std::string longUrl = "http://" + std::string(4061, 'a');
  EXPECT_EQ(AppendLink("x", {longUrl.c_str()}, 4), lib::kRefused);
  EXPECT_EQ(Texts(), before);
}

using LinkStateTest = BuilderStateTest;

TEST_F(LinkStateTest, DocumentLinkLeftOpenForTheTarget) {
  state_->chunk = Chunk("Everything");
  SetResultSlot(state_->chunk, 1, kReplica, 16);
  ASSERT_EQ(BeginDocLinkHotspot(nullptr, 0, state_, 1), 0);
  EXPECT_EQ(SigsOf(Out()), (Sigs{221, 0xFF7E, 0xFFF6, 0xFFA9, 221, 0xFF92, 222}));
  ASSERT_EQ(AppendHotspotEnd(state_, 174, 0), 0);
  EXPECT_EQ(SigsOf(Out()), (Sigs{221, 0xFF7E, 0xFFF6, 0xFFA9, 221, 0xFF92, 222, 174, 222}));
}

// Texts that need not end in a NUL make the records their NUL-ended
// copies make: each ends at its first NUL, the URL's length is its own.
TEST_F(LinkStateTest, UrlHotspotOverTextsAsOverTheirCopies) {
  struct Case {
    std::string text, url;
    const char* options;
  };
  const Case cases[] = {
      {"Vorta", "http://vorta.example/", nullptr},
      {"", "http://vorta.example/", nullptr},
      {std::string("ab\0cd", 5), std::string("http://a/\0b", 11), "Target=_blank"},
      {"x", "", "HTMLClass='ext' Target=t2"},
      {"link", std::string(1100, 'u'), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " " + c.url.substr(0, 20));
    Options(c.options);
    const std::string text = c.text;
    const std::string url = c.url;
    const Status copied = AppendUrlHotspot(text.c_str(), static_cast<std::uint32_t>(text.size()), url.c_str(), 0, state_);
    const std::vector<Rec> first = Out();
    // The same texts in a buffer that goes on past them.
    const std::string buffer = c.text + "TAIL" + c.url + "TAIL";
    const std::string_view textView(buffer.data(), c.text.size());
    const std::string_view urlView(buffer.data() + c.text.size() + 4, c.url.size());
    EXPECT_EQ(AppendUrlHotspot(textView, urlView, state_), copied);
    const std::vector<Rec> all = Out();
    ASSERT_EQ(all.size(), 2 * first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
      EXPECT_EQ(all[first.size() + i].sig, first[i].sig) << i;
      EXPECT_EQ(all[first.size() + i].data, first[i].data) << i;
    }
    if (copied != 0) continue;
    // A fresh output for the next case.
    FreeParsedItem(session_.get(), item_->state->outputRecords);
    KeldoFree(session_.get(), __LINE__, "test", item_->state->outputRecords);
    item_->state->outputRecords = nullptr;
    ASSERT_EQ(BeginOutputSegment(&state_->writer), 0);
  }
  EXPECT_EQ(AppendUrlHotspot(std::string_view("a"), std::string_view("b"), nullptr), lib::kMissing);
}

// A URL too long for the hotspot begin is refused before anything is
// written; one that fits it but not the link action, once the hotspot
// group is open (its two records stay).
TEST_F(LinkStateTest, LongUrlsAreRefusedAtTheRecordThatCannotHoldThem) {
  struct Case {
    std::size_t urlLength;
    Sigs written;
  };
  const Case cases[] = {
      {4068, {221, 0xFF7E}},
      {4076, {221, 0xFF7E}},
      {4077, {}},
  };
  std::size_t before = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.urlLength);
    const std::string url(c.urlLength, 'u');
    EXPECT_EQ(AppendUrlHotspot("t", 1, url.c_str(), 0, state_), lib::kRefused);
    const Sigs all = SigsOf(Out());
    ASSERT_GE(all.size(), before);
    EXPECT_EQ(Sigs(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), c.written);
    before = all.size();
  }
}

// The link font is kept from link to link; a changed default font of the
// item must still show in the next link's text.
TEST_F(LinkStateTest, LinkFontFollowsTheItemsDefaultFont) {
  const BuilderFont first = DefaultLeadWithFont(state_, kDefaultLinkFont);
  EXPECT_EQ(first.header[6], 4);   // blue
  EXPECT_EQ(first.header[7], 10);  // the default size
  item_->state->defaultText[7] = 14;
  const BuilderFont second = DefaultLeadWithFont(state_, kDefaultLinkFont);
  EXPECT_EQ(second.header[6], 4);
  EXPECT_EQ(second.header[7], 14);
  EXPECT_EQ(second.header[5] & 0x04, first.header[5] & 0x04);
  EXPECT_EQ(DefaultLeadWithFont(state_, "").header[6], item_->state->defaultText[6]);
}

// A URL link's text and end go to the writer with its opening records;
// the records must stay those its pieces write one by one: in the URL font
// with or without a colour, for texts short enough to be made in place and
// for longer ones.
class UrlLinkPiecesTest : public LinkStateTest {
 protected:
  void TearDown() override {
    UrlFont(kDefaultLinkFont);
    LinkStateTest::TearDown();
  }
  // The item owns its URL font text.
  void UrlFont(const char* font) {
    if (item_->urlFont != kDefaultLinkFont) std::free(const_cast<char*>(item_->urlFont));
    item_->urlFont = font == kDefaultLinkFont ? kDefaultLinkFont : strdup(font);
  }
};

TEST_F(UrlLinkPiecesTest, RecordsAsTheirPiecesWriteThem) {
  const Sigs coloured = {221, 0xFF7E, 0xFFF6, 0xFFAD, 221, 0xFF85, 210, 222, 174, 222};
  const Sigs plain = {221, 0xFF7E, 0xFFF6, 0xFFAD, 0xFF85, 174, 222};
  struct Case {
    const char* font;
    std::size_t textLength;
    const Sigs& sigs;
  };
  const Case cases[] = {
      {kDefaultLinkFont, 5, coloured},   {kDefaultLinkFont, 0, coloured},    {kDefaultLinkFont, 504, coloured},
      {kDefaultLinkFont, 505, coloured}, {kDefaultLinkFont, 3000, coloured}, {"BLUE +UNDERLINE", 6, coloured},
      {"Red Bold", 7, coloured},         {"Bold", 5, plain},                 {"Bold", 1, plain},
      {"Bold", 504, plain},              {"Bold", 505, plain},
  };
  const std::string url = "http://vorta.example/a";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.font) + " " + std::to_string(c.textLength));
    UrlFont(c.font);
    std::string text(c.textLength, ' ');
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
    const std::size_t before = Out().size();
    ASSERT_EQ(AppendUrlHotspot(std::string_view(text), std::string_view(url), state_), 0);
    const std::size_t together = Out().size();
    ASSERT_EQ(BeginUrlHotspot(text.c_str(), 0, url.c_str(), 0, state_, 1), 0);
    ASSERT_EQ(AppendFontText(state_, text.data(), static_cast<std::uint32_t>(text.size()),
                             DefaultLeadWithFont(state_, c.font)),
              0);
    ASSERT_EQ(AppendHotspotEnd(state_, SigHotspotEnd3, 0), 0);
    const std::vector<Rec> all = Out();
    const std::vector<Rec> link(all.begin() + static_cast<std::ptrdiff_t>(before),
                                all.begin() + static_cast<std::ptrdiff_t>(together));
    EXPECT_EQ(SigsOf(link), c.sigs);
    ASSERT_EQ(all.size() - together, link.size());
    for (std::size_t i = 0; i < link.size(); ++i) {
      EXPECT_EQ(all[together + i].sig, link[i].sig) << i;
      EXPECT_EQ(all[together + i].data, link[i].data) << i;
    }
  }
}

// The target frame and HTML attributes come between the link text and the
// hotspot's end.
TEST_F(UrlLinkPiecesTest, OptionsComeBetweenTheTextAndTheEnd) {
  struct Case {
    const char* options;
    const char* font;
    Sigs sigs;
  };
  const Case cases[] = {
      {"Target=_blank", kDefaultLinkFont, {221, 0xFF7E, 0xFFF6, 0xFFAD, 221, 0xFF85, 210, 222, 0xFFF2, 174, 222}},
      {"Target=_blank", "Bold", {221, 0xFF7E, 0xFFF6, 0xFFAD, 0xFF85, 0xFFF2, 174, 222}},
      {"HTMLClass='x'", "Bold", {221, 0xFF7E, 0xFFF6, 0xFFAD, 0xFF85, 0xFF7A, 174, 222}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.options) + " " + c.font);
    Options(c.options);
    UrlFont(c.font);
    const std::size_t before = Out().size();
    ASSERT_EQ(AppendUrlHotspot(std::string_view("link"), std::string_view("http://a/"), state_), 0);
    const std::vector<Rec> all = Out();
    EXPECT_EQ(SigsOf(std::vector<Rec>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end())), c.sigs);
  }
}

// The memo of the last link font answers for the library's default font
// only when it was made from it.
TEST_F(UrlLinkPiecesTest, AnotherFontsMemoIsNotTakenForTheDefault) {
  const BuilderFont red = DefaultLeadWithFont(state_, "Red");
  const BuilderFont blue = DefaultLeadWithFont(state_, kDefaultLinkFont);
  EXPECT_EQ(blue.header[6], 4);
  EXPECT_NE(red.rgb, blue.rgb);
  const std::string copy = kDefaultLinkFont;
  const BuilderFont same = DefaultLeadWithFont(state_, copy.c_str());
  EXPECT_EQ(std::memcmp(same.header, blue.header, 8), 0);
  EXPECT_EQ(same.rgb, blue.rgb);
}

TEST_F(LinkStateTest, HypertextLinkWithoutOptions) {
  LinkMatchDatabase match;
  match.db = db_;
  match.replica[0] = 7;
  LinkMatchScope scope(&match);
  ASSERT_EQ(AddHypertextLink("match", "", noteId_, nullptr, state_), 0);
  const std::vector<Rec> out = Out();
  ASSERT_EQ(SigsOf(out), (Sigs{0xFFAD, 0xFF92, 0xFF85, 174}));
  EXPECT_EQ(out[0].Text(16, 6), std::string("match") + '\0');
  EXPECT_EQ(out[1].U16(2), 45 + 5);
  EXPECT_EQ(out[1].data[4], 7);
  EXPECT_EQ(out[1].U32(28), origin_.unid.w[0]);
  EXPECT_EQ(out[1].U32(40), origin_.unid.w[3]);
  EXPECT_EQ(out[2].Text(8, 5), "match");
}

TEST_F(LinkStateTest, HypertextLinkWithOptions) {
  LinkMatchDatabase match;
  match.db = db_;
  LinkMatchScope scope(&match);
  state_->text2 = "Topic";
  ASSERT_EQ(AddHypertextLink("word", "Shown", noteId_, "Anchor=sec Class=WikiLink$3 Title=$2", state_), 0);
  const std::vector<Rec> out = Out();
  ASSERT_EQ(SigsOf(out), (Sigs{221, 0xFF7E, 0xFFF6, 0xFFAD, 0xFF92, 0xFF85, 0xFF7A, 174, 222}));
  EXPECT_EQ(out[2].U16(16), 5);
  EXPECT_EQ(out[2].U16(12), 3);
  EXPECT_EQ(out[4].U16(2), 45 + 5 + 4);
  const Rec& html = out[6];
  EXPECT_EQ(html.U16(6), 13);
  EXPECT_EQ(html.U16(10), 5);
  EXPECT_EQ(html.Text(26, 18), "WikiLinkTopicShown");
}

TEST_F(LinkStateTest, HypertextLinkNeedsItsDatabase) {
  EXPECT_EQ(AddHypertextLink("x", nullptr, noteId_, nullptr, state_), lib::kMissing);
  LinkMatchDatabase match;
  match.db = db_;
  LinkMatchScope scope(&match);
  EXPECT_NE(AddHypertextLink("x", nullptr, 0x7FF0, nullptr, state_), 0);
  EXPECT_TRUE(Out().empty());
}

// Links to the documents a view holds under the text need the matching
// database and a view of it; without them nothing is written.
TEST_F(LinkStateTest, KeyDocumentLinksNeedTheirDatabaseAndView) {
  EXPECT_EQ(LinkTextToKeyDocuments("Schlüssel", "Grüße", nullptr, state_), lib::kMissing);
  LinkMatchDatabase match;
  match.db = db_;
  LinkMatchScope scope(&match);
  EXPECT_EQ(LinkTextToKeyDocuments(nullptr, "Grüße", nullptr, state_), lib::kMissing);
  EXPECT_EQ(LinkTextToKeyDocuments("Schlüssel", nullptr, nullptr, state_), lib::kMissing);
  LinkTextToKeyDocuments("Κανένα", "Grüße", "", state_);  // no such view: no document to link
  EXPECT_EQ(LinkTextToKeyDocuments("Schlüssel", std::string(5000, 'x').c_str(), nullptr, state_), lib::kRefused);
  EXPECT_TRUE(Out().empty());
}

TEST_F(LinkStateTest, PopupRecords) {
  struct Case {
    const char* options;
    const char* popup;
    std::uint16_t type;
    std::uint32_t flags;
    std::uint16_t length;
  };
  const Case cases[] = {
      {nullptr, "Note", 1, 0x4, 21},
      {"Hotspot=mouseover Style=highlight", "Note", 22, 0x00100008 | 0x4, 21},
      {"Style=None", "", 1, 0xC, 17},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    ASSERT_EQ(AppendPopupTextAndEnd("word", c.popup, c.options, state_), 0);
    const std::vector<Rec> out = Out();
    ASSERT_EQ(SigsOf(out), (Sigs{221, 0xFFA9, 0xFF85, 174, 222})) << (c.options ? c.options : "");
    EXPECT_EQ(out[1].U16(2), c.length);
    EXPECT_EQ(out[1].data.size(), (c.length + 1u) & ~1u);
    EXPECT_EQ(out[1].U16(4), c.type);
    EXPECT_EQ(out[1].U32(8), c.flags);
    EXPECT_EQ(out[1].U16(12), std::strlen(c.popup) + 1);
    EXPECT_EQ(out[2].Text(8, 4), "word");
  }
}

TEST_F(LinkStateTest, PopupLeftOpenWritesNoText) {
  ASSERT_EQ(AddPopupText("word", "p", nullptr, state_, 1), 0);
  EXPECT_EQ(SigsOf(Out()), (Sigs{221, 0xFFA9}));
}

}  // namespace
}  // namespace vorta::testing
