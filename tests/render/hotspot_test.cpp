// Hotspots: URL and formula links with their targets and attributes,
// pop-ups, computed text, action events, wiki links, and the handler's
// frame (empty hotspots, depth, ends, split anchors, bad input). Every
// page parses strictly with html5lib.
#include <gtest/gtest.h>

#include "render/hotspot/hotspot.h"
#include "render/base/render_work.h"
#include "tests/render/hotspot_records.h"

namespace vorta {
namespace {

constexpr std::uint16_t kCurrent = 0xFFAD, kOlder = 0xFFA9, kThird = 0xFF7E;
constexpr std::uint32_t kUrl = 0x1000, kFormula = 0x10, kDoclink = 0x1;

class Hotspots : public HotspotFixture {};

TEST_F(Hotspots, UrlLinksKeepTheirTextInTheHref) {
  struct Case {
    const char* what;
    const char* options;
    std::string data;
    std::uint32_t flags;
    const char* frame;
    Expected anchor;  // empty tag: no anchor at all
  };
  const Case cases[] = {
      {"quotes and ampersand", "", "http://a.example/?x=1&y=\"2\"<b>", kUrl, nullptr,
       {"a", {{"href", "http://a.example/?x=1&y=%222%22%3Cb%3E"}, {"!target", ""}}}},
      {"script scheme as written", "", "javascript:alert('x')", kUrl, nullptr,
       {"a", {{"href", "javascript:alert('x')"}}}},
      {"encoded file names", "URLEncodeFilenames=Yes", "C:\\My Files\\a&b.htm", kUrl, nullptr,
       {"a", {{"href", "C:/My%20Files/a&b.htm"}}}},
      {"frame target", "", "http://t.example/", kUrl, "_blank", {"a", {{"href", "http://t.example/"}, {"target", "_blank"}}}},
      {"frame outside the set", "", "http://t.example/", kUrl, "_main", {"a", {{"!target", ""}}}},
      {"formula value", "", Compiled("\"http://f.example/\" + \"p\""), kUrl | kFormula, nullptr,
       {"a", {{"href", "http://f.example/p"}}}},
      {"formula number", "", Compiled("3"), kUrl | kFormula, nullptr, {"a", {{"href", "3"}}}},
      {"formula list", "", Compiled("\"a\" : \"b\""), kUrl | kFormula, nullptr, {"a", {{"href", "a;b"}}}},
      {"formula text", "", "\"http://text.example/\"", kUrl | kFormula, nullptr,
       {"a", {{"href", "http://text.example/"}}}},
      {"formula that fails", "", "@Bad(((", kUrl | kFormula, nullptr, {}},
      {"links suppressed", "SuppressLinks=Yes", "http://s.example/", kUrl, nullptr, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Prepare(k.options);
    RecordList r;
    r.text("before ");
    AddHotspot(r, kCurrent, 11, k.flags, k.data);
    if (k.frame != nullptr) AddFrame(r, k.frame);
    r.text("link");
    AddEnd(r);
    r.text(" after");
    std::vector<Expected> want;
    if (!k.anchor.tag.empty()) want.push_back(k.anchor);
    std::string html;
    const std::string text = RenderPage(r, want, &html);
    EXPECT_EQ(text, "before link after");
    if (k.anchor.tag.empty()) {
      EXPECT_EQ(html.find("<a "), std::string::npos) << html;
      EXPECT_EQ(html.find("@Bad"), std::string::npos) << html;
    }
  }
}

TEST_F(Hotspots, AttributeRecordsAndTargetRecords) {
  Prepare("");
  RecordList r;
  AddHotspot(r, kCurrent, 11, kUrl, "http://x.example/");
  AddAttributes(r, {"top", "nav", "", "Go \"there\"", "", ""});
  r.text("one");
  AddEnd(r);
  r.text(" ");
  // A target record of a URL opens the anchor itself.
  AddHotspot(r, kThird, 0, 0, "");
  AddTarget(r, 1, "http://y.example/a b");
  AddFrame(r, "_top");
  r.text("two");
  AddEnd(r, 0xAE);
  const std::string text =
      RenderPage(r, {{"a", {{"href", "http://x.example/"}, {"id", "top"}, {"class", "nav"}, {"title", "Go \"there\""}}},
                     {"a", {{"href", "http://y.example/a%20b"}, {"target", "_top"}}}});
  EXPECT_EQ(text, "one two");
}

TEST_F(Hotspots, PopupsTitleAnAbbrElement) {
  struct Case {
    const char* what;
    const char* options;
    std::uint16_t type;
    std::uint32_t flags;
    std::string data;
    Expected abbr;
  };
  const Case cases[] = {
      {"plain", "", 1, 0, "Help",
       {"abbr", {{"bgcolor", "#c0c0c0"}, {"title", "Help"}, {"style", "text-decoration: none;border:1px solid black;"}}}},
      {"standard font tags", "StandardFontTags=Yes", 1, 0, "Help", {"abbr", {{"title", "Help"}, {"!style", ""}}}},
      {"highlighted", "", 22, 0x100000, "Hi",
       {"abbr", {{"bgcolor", "#ffff00"}, {"style", "text-decoration: none;background-color:#ffff00;"}}}},
      {"without border", "", 1, 0x8, "Bare",
       {"abbr", {{"!bgcolor", ""}, {"style", "text-decoration: none;"}}}},
      {"quotes and lines", "", 1, 0, std::string("a \"q\" <b>\r\nnext\0last", 20),
       {"abbr", {{"title", "a \"q\" <b>\nnext\nlast"}}}},
      {"formula", "", 1, kFormula, Compiled("\"From \" + \"formula\""), {"abbr", {{"title", "From formula"}}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Prepare(k.options);
    RecordList r;
    AddHotspot(r, kOlder, k.type, k.flags, k.data);
    r.text("word");
    AddEnd(r);
    EXPECT_EQ(RenderPage(r, {k.abbr}), "word");
  }
}

TEST_F(Hotspots, ComputedTextReplacesTheRunsText) {
  struct Case {
    const char* what;
    std::string formula;
    const char* text;
    const char* own = "own";  // the hotspot's run
  };
  const Case cases[] = {
      {"value", Compiled("\"computed <value>\""), "computed <value> after"},
      {"empty value", Compiled("\"\""), "own after"},
      {"no formula", "", "own after"},
      // The builder gives a computed text an empty run of its own.
      {"value over an empty run", Compiled("@Text(1 + 2)"), "3 after", ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Prepare("");
    RecordList r;
    AddHotspot(r, kOlder, 1, kFormula | 0x40000, k.formula);
    r.text(k.own);
    AddEnd(r);
    r.text(" after");
    EXPECT_EQ(RenderPage(r, {}), k.text);
    EXPECT_EQ(RunWork(context_.get())->section.hotspotDepth, 0);
  }
  // Without a formula flag the hotspot is passed over whole, and its depth goes.
  Prepare("");
  RecordList r;
  AddHotspot(r, kOlder, 1, 0x40000, "x");
  r.text("hidden");
  AddEnd(r);
  r.text("shown");
  EXPECT_EQ(RenderPage(r, {}), "shown");
  EXPECT_EQ(RunWork(context_.get())->section.hotspotDepth, 0);
}

TEST_F(Hotspots, ActionEventsBecomeAttributes) {
  Prepare("");
  RecordList r;
  AddHotspot(r, kCurrent, 2, 0x200000, "");
  AddEvent(r, 1, 4, "alert(1)");
  AddEvent(r, 5, 4, "go(\"a&b\");", 4);
  AddEvent(r, 3, 3, "Print \"razizscript\"");
  r.text("act");
  AddEnd(r);
  EXPECT_EQ(RenderPage(r, {{"a",
                            {{"href", ""},
                             {"onclick", "alert(1); return false;"},
                             {"onmouseover", "go(\"a&b\");return false;"},
                             {"!onmousedown", ""}}}}),
            "act");
}

TEST_F(Hotspots, EveryEventKindHasItsAttribute) {
  constexpr const char* kNames[] = {"onclick",   "onclick",   "ondblclick", "onmousedown", "onmouseup", "onmouseover",
                                    "onmousemove", "onmouseout", "onkeypress", "onkeydown",  "onkeyup",   "onfocus",
                                    "onblur",    "onload",    "onunload",   "header",      "onsubmit",  "onreset",
                                    "onchange",  "onerror",   "onhelp",     "onselect",    "onclick"};
  for (std::uint16_t kind = 1; kind <= 22; ++kind) {
    SCOPED_TRACE(kind);
    Prepare("");
    RecordList r;
    AddHotspot(r, kCurrent, 2, 0x200000, "");
    AddEvent(r, kind, 4, "f()");
    r.text("e");
    AddEnd(r);
    RenderPage(r, {{"a", {{kNames[kind], "f(); return false;"}}}});
  }
}

TEST_F(Hotspots, DisabledScriptNoteFollowsTheText) {
  Prepare("PlimLinks=Yes");
  RecordList r;
  AddHotspot(r, kCurrent, 2, 0x200000, "");
  AddEvent(r, 1, 4, "a()");
  AddEvent(r, 2, 3, "b");
  r.text("button");
  AddEnd(r);
  EXPECT_EQ(RenderPage(r, {}), "button (disabled JavaScript RazizScript script)");
}

TEST_F(Hotspots, WikiLinks) {
  struct Case {
    const char* what;
    const char* options;
    std::string title;
    Expected anchor;
  };
  const Case cases[] = {
      {"http form", "ResolveWiki=//wiki.example/w?", "Main Page & \"more\"",
       {"a", {{"href", "http://wiki.example/w?Main+Page+%26+%22more%22"}, {"class", "WikiLink"}, {"target", "_top"}}}},
      {"script form", "ResolveWiki=//wiki.example/ UseJavaScript=Yes", "\"); x(\"",
       {"a",
        {{"href", ""},
         {"onclick",
          "var newWin = window.open(\"//wiki.example/\"); newWin.document.getElementsByName(\"Subject\")[0].value = "
          "\"\\x22); x(\\x22\";; return false;"}}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Prepare(k.options);
    RecordList r;
    AddHotspot(r, kThird, 0, 0, "");
    AddTarget(r, 2, "");
    AddAttributes(r, {"", "WikiLink", "", k.title, "", ""});
    r.text("wiki");
    AddEnd(r, 0xAE);
    std::string html;
    EXPECT_EQ(RenderPage(r, {k.anchor}, &html), "wiki");
    EXPECT_EQ(html.find("I am inside"), std::string::npos) << html;
  }
}

TEST_F(Hotspots, EmptyThirdFormWritesNothing) {
  Prepare("");
  RecordList r;
  r.text("a");
  AddHotspot(r, kThird, 0, 0, "");
  r.text("");
  AddTarget(r, 1, "http://never.example/");
  AddEnd(r, 0xAE);
  r.text("b");
  std::string html;
  EXPECT_EQ(RenderPage(r, {}, &html), "ab");
  EXPECT_EQ(html.find("never"), std::string::npos) << html;
}

TEST_F(Hotspots, DepthRisesOncePerHotspotAndStaysInItsRange) {
  struct Case {
    const char* what;
    int nested;
    bool pairWithOlder;
    std::uint16_t deepest;
  };
  const Case cases[] = {{"current then older form", 1, true, 1}, {"fifty-one nested", 51, false, 49}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Prepare("");
    RecordList r;
    for (int i = 0; i < k.nested; ++i) {
      AddHotspot(r, kCurrent, 11, kUrl, "http://d.example/" + std::to_string(i));
      if (k.pairWithOlder) AddHotspot(r, kOlder, 0, 0, "");
    }
    RecordNode* inner = r.text("deep");
    // Two 0xAA records in a row end one hotspot: these end with 0x7F.
    for (int i = 0; i < k.nested; ++i) AddEnd(r, 0x7F);
    r.text(" out");
    // The depth at the innermost text, seen from the text's own record.
    context_->run.lastRecord = inner;
    WriteHead(kHtmlHead);
    context_->run.currentRecord = r.first();
    ProcessXMLStream(context_.get(), 0, 0, 1);
    EXPECT_EQ(RunWork(context_.get())->section.hotspotDepth, k.deepest);
    // The whole chain renders balanced, the depth back at 0.
    Prepare("");
    const std::string text = RenderPage(r, {});
    EXPECT_EQ(text, "deep out");
    EXPECT_EQ(RunWork(context_.get())->section.hotspotDepth, 0);
  }
}

TEST_F(Hotspots, EndRecordsInsideAHotspot) {
  Prepare("");
  RecordList r;
  r.begin(kCurrent);
  AddHotspot(r, kCurrent, 11, kUrl, "http://e.example/");
  r.begin(0xFF85);
  r.text("in");
  r.end(0xFF85);
  AddEnd(r, 0xAE);
  r.end(0xAE);
  r.text(" next");
  EXPECT_EQ(RenderPage(r, {{"a", {{"href", "http://e.example/"}}}}), "in next");
}

TEST_F(Hotspots, LinkAcrossParagraphsOpensAgain) {
  Prepare("");
  RecordList r;
  AddPab(r, Pab{});
  AddRef(r, 1);
  AddHotspot(r, kCurrent, 11, kUrl, "http://p.example/");
  r.text("first");
  r.paragraph();
  AddRef(r, 1);
  r.text("second");
  AddEnd(r);
  std::string html;
  const std::string text = RenderPage(r, {{"a", {{"href", "http://p.example/"}}}, {"a", {{"href", "http://p.example/"}}}}, &html);
  EXPECT_EQ(text, "firstsecond");
}

TEST_F(Hotspots, BadInputKeepsTagsBalanced) {
  struct Case {
    const char* what;
    std::uint16_t signature;
    std::uint16_t type;
    std::uint32_t flags;
    std::string data;
    std::uint16_t claimed;  // 0: the data's own length
  };
  const Case cases[] = {
      {"data shorter than its length word", kCurrent, 11, kUrl, "http://short", 4000},
      {"pop-up data shorter than its length word", kOlder, 1, 0, "tip", 900},
      {"doclink target without its record", kCurrent, 11, kDoclink, "", 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Prepare("");
    RecordList r;
    RecordNode* begin = AddHotspot(r, k.signature, k.type, k.flags, k.data);
    if (k.claimed != 0) {
      begin->data[12] = static_cast<std::uint8_t>(k.claimed);
      begin->data[13] = static_cast<std::uint8_t>(k.claimed >> 8);
    }
    r.text("text");
    AddEnd(r);
    r.text(" rest");
    EXPECT_EQ(RenderPage(r, {}).find("text rest"), 0u);
  }
}

}  // namespace
}  // namespace vorta

namespace vorta {
namespace {

// A section hotspot: its begin, the bar (style by flag bits 28-30, or by a
// title-bar variant record for styles 7 to 10), the content and its end.
void AddSectionHotspot(RecordList& r, std::uint32_t style, int variant, const std::string& title) {
  AddHotspot(r, 0xFFAD, 12, 0, "");
  std::string bar = Long((style << 28) | 0x2) + std::string{1, 0, 2, 10} + title + '\0';
  r.add(0xFFAC, bar);
  if (variant >= 0) {
    std::string v(14, '\0');
    PutWord(v, 2, 128);
    PutWord(v, 10, static_cast<std::uint16_t>(variant));
    r.addShort(98, v);
  }
  r.addShort(210, RecordList::Word(1) + std::string{'\x20', '\x40', '\x60', '\0'});
  r.text("content of " + title);
  AddEnd(r);
}

TEST_F(Hotspots, SectionBarsInEveryFormAndStyle) {
  struct Form {
    const char* options;
    const char* mark;  // in the page
  };
  const Form forms[] = {{"SectionIncludeTitle=Yes", "<h3>"},
                        {"SectionsInCSS=Yes", "expandCollapseSection(1)"},
                        {"PlimLinksSections=Yes", "class='RTSection"}};
  for (const Form& f : forms) {
    for (int style = 0; style <= 10; ++style) {
      SCOPED_TRACE(std::string(f.options) + " style " + std::to_string(style));
      Prepare(f.options);
      RecordList r;
      r.text("before ");
      AddSectionHotspot(r, style <= 6 ? static_cast<std::uint32_t>(style) : 0, style <= 6 ? -1 : style - 7,
                        "Budget---Q3---Draft");
      AddSectionHotspot(r, 2, -1, "Second");
      r.text(" after");
      std::string html;
      const std::string text = RenderPage(r, {}, &html);
      EXPECT_NE(html.find(f.mark), std::string::npos) << html;
      EXPECT_NE(text.find("content of Second"), std::string::npos) << text;
      EXPECT_NE(text.find(" after"), std::string::npos) << text;
      EXPECT_EQ(RunWork(context_.get())->section.hotspotDepth, 0);
    }
  }
}

}  // namespace
}  // namespace vorta
