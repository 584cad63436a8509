// The link event of a rendering run: the script sees a URL link's address
// or a doclink's ids and answers with the href. An empty answer writes no
// anchor at all; one left as it was keeps the address.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/base/member_ids.h"
#include "render/install.h"
#include "richtext/chunk/object/rtchunk.h"
#include "script/rendering/render_context.h"
#include "script/rendering/render_hooks.h"
#include "tests/render/hotspot_records.h"
#include "tests/richtext/chunk/chunk_recorder.h"

namespace vorta::testing {
namespace {

// Renders a short record list through ProcessXMLStream and compares the anchors in the HTML with
// what an event handler answered. A test first puts its handler in rt_.onEvent, then fills a
// RecordList and calls Render, which gives the context the fixture's session and chunk. The
// handler looks at its arguments through Read and changes them through AnswerArg; the test then
// checks the HTML, the captured arguments or the strings left in the chunk.
class LinkEventTest : public ChunkRecordingTest {
 protected:
  std::string Render(const std::string& options, RecordList& r) {
    InstallRenderer();
    RenderContext c;
    ParseRenderOptions(session(), &c, 0, 0, "HTML", options.c_str(), static_cast<std::uint16_t>(options.size()), 0,
                       nullptr);
    // One byte more than the 65406 given as capacity and limit, and zero-filled, so text that
    // fills the limit still ends in a null for the copy below.
    std::string buffer(65407, '\0');
    c.run.session = session();
    c.run.outputBuffer = c.run.outputPosition = buffer.data();
    c.run.outputCapacity = c.run.outputLimit = 65406;
    c.run.eventChunk = chunk_;
    c.run.currentRecord = r.first();
    c.run.lastRecord = r.last();
    EXPECT_EQ(ProcessXMLStream(&c, 0, 0, 0), 0);
    const std::string html(buffer.c_str());
    FreeRenderContext(session(), &c);
    return html;
  }
  static std::string Read(const RsxValue& a) {
    // An argument passed by reference only points at the value, so the string is taken from its
    // target; a plain argument holds it itself.
    return ChunkRuntime::Read((RsxIsByRef(a) ? a.v.ref : &a)->v.string);
  }
};

TEST_F(LinkEventTest, TheAnswerReplacesTheUrl) {
  struct Case {
    const char* what;
    const char* answer;  // null: the script gives none
    const char* href;    // null: no anchor
  };
  // In the first row the ampersand is escaped for HTML and the quotes are percent-encoded, so they
  // can't end the attribute: b="2" comes out as b=%222%22.
  const Case cases[] = {
      {"answered", "https://answer.example/?a=1&b=\"2\"", "href=\"https://answer.example/?a=1&amp;b=%222%22\""},
      {"left as asked", nullptr, "href=\"http://asked.example/\""},
      {"answered empty", "", nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::string seenUrl;
    std::int16_t seenType = 0;
    rt_.onEvent = [&](void*, std::uint32_t id, std::uint16_t, RsxValue* args) -> RsxStatus {
      if (id != chunk_member::kQueryLinkData) return 0;
      seenType = (RsxIsByRef(args[1]) ? args[1].v.ref : &args[1])->v.integer;
      seenUrl = Read(args[2]);
      // A null answer leaves the argument untouched, while an empty string is still an answer; the
      // last two rows depend on that difference.
      if (k.answer != nullptr) AnswerArg(rt_, args[2], k.answer);
      return 0;
    };
    RecordList r;
    AddHotspot(r, 0xFFAD, 11, 0x1000, "http://asked.example/");
    r.text("link");
    AddEnd(r);
    const std::string html = Render("RaiseLinkEvent=URL", r);
    EXPECT_EQ(seenType, 2);
    EXPECT_EQ(seenUrl, "http://asked.example/");
    if (k.href != nullptr) {
      EXPECT_NE(html.find(std::string("<a ") + k.href + ">link</a>"), std::string::npos) << html;
    } else {
      EXPECT_EQ(html.find("<a"), std::string::npos) << html;
      EXPECT_EQ(html.find("</a>"), std::string::npos) << html;
      EXPECT_NE(html.find(">link<"), std::string::npos) << html;
    }
  }
}

// A link with no pop-up text or server hint of its own passes none, so the
// event's defaults fill them: the default pop-up and the item's server for
// a URL link; a doclink's comment stays its pop-up.
TEST_F(LinkEventTest, ALinkWithoutAPopUpGetsTheDefaultOne) {
  std::free(item_->server);
  item_->server = strdup("Zentrale/Ελλάδα");
  rt_.onEvent = [](void*, std::uint32_t, std::uint16_t, RsxValue*) -> RsxStatus { return 0; };
  // Slots count from 1, so slot(4) reads eventRetStrings[3]. A null entry is turned into text
  // because a std::string can't be built from a null pointer.
  const auto slot = [&](int n) {
    const char* text = chunk_->eventRetStrings[n - 1];
    return std::string(text != nullptr ? text : "(none)");
  };
  RecordList url;
  AddHotspot(url, 0xFFAD, 11, 0x1000, "http://asked.example/");
  url.text("link");
  AddEnd(url);
  Render("RaiseLinkEvent=URL", url);
  EXPECT_EQ(slot(4), "Click here to view...");
  EXPECT_EQ(slot(5), "Zentrale/Ελλάδα");
  RecordList doclink;
  // The nulls are added as separate characters; inside the literal the first one would end the
  // string.
  doclink.add(0xFF92, LinkBytes(0xABCD, 0xBEE, 0xD0C) + "Titel" + '\0' + '\0');
  Render("RaiseLinkEvent=Doc", doclink);
  EXPECT_EQ(slot(4), "Titel");
}

TEST_F(LinkEventTest, DoclinksAskWithTheirIds) {
  std::string seenReplica, seenView, seenNote, seenPopup;
  rt_.onEvent = [&](void*, std::uint32_t id, std::uint16_t, RsxValue* args) -> RsxStatus {
    if (id != chunk_member::kQueryLinkData) return 0;
    seenReplica = Read(args[2]);
    seenView = Read(args[3]);
    seenNote = Read(args[4]);
    seenPopup = Read(args[5]);
    // Type 2 is what the URL test sees for a URL link, so the doclink is answered as a URL and
    // args[2] then carries the address instead of the replica id.
    RsxSetInteger(*args[1].v.ref, 2);
    AnswerArg(rt_, args[2], "/answered/doc.html");
    return 0;
  };
  RecordList r;
  r.add(0xFF92, LinkBytes(0xABCD, 0xBEE, 0xD0C) + "Title" + '\0' + '\0');
  const std::string html = Render("RaiseLinkEvent=Doc", r);
  // The ids given to LinkBytes return as hex digits: 0xABCD closes a 16-digit string, while 0xBEE
  // and 0xD0C close the first 16 of 32 digits.
  EXPECT_EQ(seenReplica, "111100000000ABCD");
  EXPECT_EQ(seenView, "2222000000000BEE4444000033330001");
  EXPECT_EQ(seenNote, "5555000000000D0C7777000066660001");
  EXPECT_EQ(seenPopup, "Title");
  EXPECT_NE(html.find("<a href=\"/answered/doc.html\">"), std::string::npos) << html;
}

}  // namespace
}  // namespace vorta::testing
